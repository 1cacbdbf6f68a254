--@lua
-- Made and never handed on: the collector must free them.
for i = 1, 5 do CreateAnimationByTextureName("data/Images/star.png") end
for i = 1, 5 do CreateCompositionElement("data/Images/star.png") CreateCompositionSequence() end
collectgarbage("collect")
