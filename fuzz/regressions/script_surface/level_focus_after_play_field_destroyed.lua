--@lua
-- A screen over the level closes after a script destroyed the play field: the level gains the
-- focus and passes it to the freed play field.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.q = load_screen("Q.lua")
--@frames 3
play_field:Destroy()
V.q:Destroy()
--@frames 3
