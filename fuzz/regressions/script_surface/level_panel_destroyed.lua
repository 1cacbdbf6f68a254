--@lua
-- The level keeps its pointer to the panel a script destroyed; a screen over the level closes,
-- so the level is shown again.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
play_field:GetLevelScreen():GetPanel():Destroy()
--@frames 3
V.q = load_screen("Q.lua")
--@frames 3
V.q:ScreenDestroy()
--@frames 60
--@moveto L1_KEY 10 3
--@frames 3
