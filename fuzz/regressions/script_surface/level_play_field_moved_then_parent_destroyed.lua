--@lua
-- The play field leaves the level tree for a parent of the script's, which is destroyed.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.o = CreateAutoRegisterEntity()
play_field:AttachTo(V.o)
V.o:Destroy()
--@frames 3
--@moveto L1_KEY 10 3
--@frames 3
