--@lua
V.a = CreateAnimationEntity()
V.a:Destroy()
--@frames 2
V.a:SetAnimRef("Spinner")
