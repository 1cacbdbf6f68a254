--@lua
-- The Pause button opens the pause screen; the level dies under it; a key closes it.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
--@move 64 92
--@frames 1
--@down 1
--@frames 1
--@up 1
--@frames 5
play_field:GetLevelScreen():Destroy()
--@frames 3
--@key 32
--@frames 3
