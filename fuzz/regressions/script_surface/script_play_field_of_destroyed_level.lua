--@lua
-- A play field made by a script for the level outlives it and hands it out.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.f = PlayField(play_field:GetLevelScreen())
play_field:GetLevelScreen():Destroy()
--@frames 3
V.f:GetLevelScreen():GetName()
