--@lua
V.d = XMLDocument("r")
V.e = V.d:GetRootElement()
V.e.AddElement(nil, V.e)
