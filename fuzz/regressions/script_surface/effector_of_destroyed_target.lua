--@lua
-- An effector whose target was destroyed (the effector goes with it).
V.e = CreateAutoRegisterEntity()
V.f = CreateAnimationEffector()
V.f:AttachTo(V.e)
V.f:SetKey(4, 1, 0)
V.e:Destroy()
--@frames 2
V.f:Play()
