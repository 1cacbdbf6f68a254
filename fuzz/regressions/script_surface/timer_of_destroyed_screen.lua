--@lua
V.a = load_screen("Q.lua")
--@frames 1
V.t = V.a:GetTimer()
V.a:Destroy()
--@frames 2
Timer("X", 0, V.t)
--@frames 2
