--@lua
-- A call on an entity the manager has deleted: e:GetX() two frames after e:Destroy().
V.e = CreateAutoRegisterEntity()
V.e:Destroy()
--@frames 2
V.e:GetX()
