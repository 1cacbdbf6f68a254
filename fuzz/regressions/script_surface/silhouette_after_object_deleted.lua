--@lua
-- The key's task line is hovered, so the panel draws the silhouette object's animation; the
-- object is deleted.
load_level("data/Lua/Levels/Level1.lua")
--@frames 50
--@moveto L1_KEY 10 3
--@frames 2
play_field:DeleteObject("KeySilhouette")
--@frames 3
