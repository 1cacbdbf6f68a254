--@lua
-- A constructor reached through an instance, on an object of another class.
AnimEntity().__init(GetEngine())
AnimEntity().__init(CreateAutoRegisterEntity())
