local d = XMLDocument("Root") local r = d:GetRootElement()
r:AddAttribute("a", "1") r:SetText("text") local s = r:GetString("")
