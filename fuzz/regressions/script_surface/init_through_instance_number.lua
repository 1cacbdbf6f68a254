--@lua
AnimEntity().__init(1)
