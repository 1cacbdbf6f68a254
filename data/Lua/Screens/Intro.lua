-- The intro: three captions fade in one after another over the dusk backdrop. A click, a key
-- (Space and Enter too) or the end of the captions opens the menu, and the intro counts as seen
-- from then on (the loading screen opens the menu directly on later starts). Like every screen
-- script it runs again whenever its screen regains the focus, so it only defines functions and
-- keeps its state in IntroScreen; what it builds, it builds in OnSceneLoad.

IntroScreen = IntroScreen or {}

IntroScreen.captions = {
    { key = "INTRO_1", y = 300, delay = 0.5 },
    { key = "INTRO_2", y = 384, delay = 2.5 },
    { key = "INTRO_3", y = 468, delay = 4.5 },
}
IntroScreen.fadeSeconds = 1
-- The last caption stands for a few seconds before the menu comes.
IntroScreen.length = 9
IntroScreen.menu = "data/Lua/Screens/Menu.lua"
-- GetChar answers 0 for Space and Enter: two hidden buttons take them as hot keys.
IntroScreen.skipKeys = { SkipSpace = 32, SkipEnter = 13 }

function OnSceneLoad(screen)
    IntroScreen.screen = screen
    IntroScreen.time = 0
    IntroScreen.leaving = false
    PlayMusic("intro")

    -- A scene object, so that a click anywhere on it reaches OnObjectMouseDown.
    local backdrop = CreateAnimation("data/Images/menubackground.png", 0, 0, 512, 384, 1, 0)
    backdrop:SetHotSpot(256, 192)
    screen:CreateObject("Backdrop", backdrop, 512, 384, 0, 0, 2, 2)

    for _, caption in ipairs(IntroScreen.captions) do
        local text = CreateTextEntity("Calisto_MT_31", GetString(caption.key))
        text:SetXY(512, caption.y)
        text:SetZ(1)
        text:SetOpacity(0)
        text:AttachTo(screen)
        FadeIn(text, caption.delay, IntroScreen.fadeSeconds)
    end

    for name, key in pairs(IntroScreen.skipKeys) do
        local skip = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", name, screen)
        skip:SetXY(-1000, -1000)
        skip:SetOpacity(0)
        skip:SetHotKey(key)
        skip:AttachTo(screen)
    end
end

-- Once only: a click and a key in the same frame open one menu.
function IntroScreenLeave()
    if IntroScreen.leaving then
        return
    end
    IntroScreen.leaving = true
    GetProfileManager():SetIntroSeen()
    -- The menu gets the music the loading screen gives it when there is no intro.
    PlayMusic("music2")
    IntroScreen.screen:ScreenDestroy()
    load_screen(IntroScreen.menu)
    -- Nothing of the intro outlives it: no reference to its screen, and none of its callbacks
    -- that the next screen's script did not replace.
    IntroScreen.screen = nil
    IntroScreenForgetCallbacks()
end

function OnUpdate(dt)
    IntroScreen.time = IntroScreen.time + dt
    -- GetChar reports letters, digits, Backspace and Escape.
    if GetChar() ~= 0 or IntroScreen.time >= IntroScreen.length then
        IntroScreenLeave()
    end
end

function OnObjectMouseDown(object)
    IntroScreenLeave()
end

function OnButtonPress(name)
    if IntroScreen.skipKeys[name] then
        IntroScreenLeave()
    end
end

function OnGainFocus() end
function OnLostFocus() end
function OnScreenShown() end
function OnButtonMouseEnter(name) end
function OnButtonMouseLeave(name) end
function OnMouseMove(from, to) end
function OnObjectMouseEnter(object) end
function OnObjectMouseLeave(object) end
function OnObjectMouseUp(object) end
function OnObjectRightMouseDown(object) end
function OnObjectRightMouseUp(object) end
function OnToolApply(tool, object) end
function OnSetTool(tool) end

-- The callbacks this file defines, as it defined them on its last run.
IntroScreen.callbacks = {}
for _, name in ipairs({ "OnSceneLoad", "OnUpdate", "OnObjectMouseDown", "OnButtonPress", "OnGainFocus", "OnLostFocus",
                        "OnScreenShown", "OnButtonMouseEnter", "OnButtonMouseLeave", "OnMouseMove",
                        "OnObjectMouseEnter", "OnObjectMouseLeave", "OnObjectMouseUp", "OnObjectRightMouseDown",
                        "OnObjectRightMouseUp", "OnToolApply", "OnSetTool" }) do
    IntroScreen.callbacks[name] = _G[name]
end

-- Each global callback that is still the intro's own goes.
function IntroScreenForgetCallbacks()
    for name, callback in pairs(IntroScreen.callbacks) do
        if _G[name] == callback then
            _G[name] = nil
        end
    end
end
