--@lua
-- A button never attached to its listener screen outlives it; hover, click and hot key.
V.s = load_screen("Q.lua")
--@frames 2
V.b = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", "B", V.s)
V.b:SetXY(300, 300)
V.b:SetHotKey(13)
V.s:Destroy()
--@frames 3
--@move 300 300
--@frames 2
--@down 1
--@frames 1
--@up 1
--@key 13
--@frames 3
