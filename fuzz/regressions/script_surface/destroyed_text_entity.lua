--@lua
V.t = CreateTextEntity("Bookman18", "x")
V.t:Destroy()
--@frames 2
V.t:GetText()
