--@lua
-- The level keeps its pointer to the task list a script destroyed, and refills it.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
play_field:GetLevelScreen():GetTaskList():Destroy()
--@frames 3
play_field:GetLevelScreen():ClearTasks()
play_field:GetLevelScreen():AddTask(Task("L1_KEY"))
--@frames 3
