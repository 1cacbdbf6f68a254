--@lua
-- The button hands out its caption after a script destroyed it.
V.b = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", "B", nil)
V.b:GetCaption():Destroy()
--@frames 2
V.b:GetCaption():SetText("x")
--@frames 1
