--@lua
-- The class table hands out __init too: called with a self that is no fresh instance.
vector_string.__init(nil)
vector_string.__init(1)
AnimEntity.__init(CreateAutoRegisterEntity())
