--@lua
-- The intro keeps IntroScreen.screen and leaves its OnObjectMouseDown behind; a screen that
-- defines none (the harness own Q.lua, one scene object in the middle) hears a click with it.
load_screen("data/Lua/Screens/Intro.lua")
--@frames 5
IntroScreen.screen:ScreenDestroy()
--@frames 60
load_screen("Q.lua")
--@frames 60
--@move 512 384
--@frames 1
--@down 1
--@frames 1
--@up 1
--@frames 2
