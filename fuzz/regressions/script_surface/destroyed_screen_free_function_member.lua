--@lua
-- A member bound as a free function (ScreenExBindings) called on a destroyed screen.
V.s = load_screen("Q.lua")
--@frames 1
V.s:Destroy()
--@frames 2
V.s:SetAllowInput(false)
