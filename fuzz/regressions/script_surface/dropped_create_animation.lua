--@lua
-- Animations made by CreateAnimation and CreateAnimationByPath and dropped: nothing keeps or frees them.
CreateAnimation('data/Images/star.png', 0, 0, 8, 8, 1, 0)
CreateAnimationByPath('data/Images/star.png')
collectgarbage('collect')
