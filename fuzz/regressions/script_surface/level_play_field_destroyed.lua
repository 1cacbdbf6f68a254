--@lua
-- The level, its panel and its task list keep pointers to the play field a script destroyed.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
play_field:Destroy()
--@frames 3
--@moveto L1_KEY 10 3
--@frames 3
--@move 600 400
--@down 1
--@frames 1
--@up 1
--@frames 3
