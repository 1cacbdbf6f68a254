--@lua
-- The panel moved out of the level tree outlives the level; its Pause button is pressed.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.o = CreateAutoRegisterEntity()
V.p = play_field:GetLevelScreen():GetPanel()
V.p:AttachTo(V.o)
play_field:GetLevelScreen():Destroy()
--@frames 3
--@move 64 92
--@frames 1
--@down 1
--@frames 1
--@up 1
--@frames 3
