--@lua
-- CreateCreditsText keeps the logo animation that a scene object owns.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.a = play_field:GetObject("Key"):GetAnimation()
V.c = CreateCreditsText(V.a)
play_field:DeleteObject("Key")
--@frames 3
