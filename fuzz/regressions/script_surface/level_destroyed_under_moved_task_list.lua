--@lua
-- The task list moved out of the level tree outlives the level and is refilled.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
V.o = CreateAutoRegisterEntity()
V.t = play_field:GetLevelScreen():GetTaskList()
V.t:AttachTo(V.o)
play_field:GetLevelScreen():Destroy()
--@frames 3
V.t:FillTaskList()
--@frames 2
