--@lua
V.a = load_screen("Q.lua")
--@frames 1
V.a:Destroy()
--@frames 2
SetFocusTo(V.a)
--@frames 2
