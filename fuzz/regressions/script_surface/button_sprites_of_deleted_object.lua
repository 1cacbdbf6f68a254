--@lua
-- CreateButton keeps sprite pointers into an animation that a scene object owns.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.a = play_field:GetObject("Key"):GetAnimation()
V.b = CreateButton(V.a, V.a, V.a, "B", nil)
V.b:SetXY(300, 300)
play_field:DeleteObject("Key")
--@frames 3
--@move 300 300
--@frames 3
