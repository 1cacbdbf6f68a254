--@lua
-- A chain of 60,000 entities under a screen: the walks recurse per level.
V.s = load_screen("Q.lua")
--@frames 1
V.p = V.s for i = 1, 60000 do local e = CreateAutoRegisterEntity() e:AttachTo(V.p) V.p = e end
--@frames 2
