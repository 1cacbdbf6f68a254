-- The main menu: the game's title and five buttons over the dusk backdrop.
-- The screen runs this file when it opens and again every time it regains the focus (all screen
-- scripts share the callback names), so the file only defines functions and keeps its state in
-- MenuScreen; what it builds, it builds in OnSceneLoad.

MenuScreen = MenuScreen or {}

-- The captions are string-table keys; Windowed and Volume write theirs from the present state.
MenuScreen.buttons = {
    { name = "Play", caption = "MENU_PLAY" },
    { name = "Credits", caption = "MENU_CREDITS" },
    { name = "Windowed" },
    { name = "Volume" },
    { name = "Exit", caption = "MENU_EXIT" },
}

-- The volume steps of the Volume button, for sounds and music alike; after the last comes the
-- first.
MenuScreen.volumes = { 0, 0.25, 0.5, 0.75, 1 }

MenuScreen.firstButtonY = 330
-- A caption wider than this is drawn smaller, so it stays on its 160 pixel button.
MenuScreen.captionWidth = 136
MenuScreen.buttonStep = 66
MenuScreen.escapeKey = 27

-- A composition beside the title: five small stars on a ring around a large one, all carried by
-- the sequence, which turns once in its four seconds while the stars pulse and twinkle.
-- Effector tracks: 3 angle, 4 opacity, 5 scale; mode 4 loops.
MenuScreen.starRays = 5
MenuScreen.starRadius = 42

function MenuScreen.BuildStar(screen)
    local figure = CreateCompositionSequence()
    figure:SetName("MenuStar")
    figure:SetXY(830, 150)
    figure:SetZ(1)
    figure:SetDuration(4)
    figure:SetCyclic(true)
    local turn = figure:GetEffector()
    turn:SetKey(3, 0, 0)
    turn:SetKey(3, 4, 2 * math.pi)
    turn:SetMode(4)

    local core = CreateCompositionElement("data/Images/star.png")
    core:SetName("core")
    core:SetHotSpot(16, 16)
    core:SetParentElement(figure)
    figure:AddElement(core)
    local pulse = core:GetEffector()
    pulse:SetKey(5, 0, 1.4)
    pulse:SetKey(5, 2, 1.8)
    pulse:SetKey(5, 4, 1.4)

    for ray = 1, MenuScreen.starRays do
        local angle = 2 * math.pi * (ray - 1) / MenuScreen.starRays
        local star = CreateCompositionElement("data/Images/star.png")
        star:SetName("ray" .. ray)
        star:SetHotSpot(16, 16)
        star:SetXY(MenuScreen.starRadius * math.sin(angle), -MenuScreen.starRadius * math.cos(angle))
        star:SetScale(0.6)
        star:SetParentElement(figure)
        figure:AddElement(star)
        local twinkle = star:GetEffector()
        twinkle:SetKey(4, 0, 1)
        twinkle:SetKey(4, 2, 0.35)
        twinkle:SetKey(4, 4, 1)
    end

    -- Attached, the screen's entity tree holds it: it fades and dies with the menu.
    figure:AttachTo(screen)
    figure:Play()
end

function OnSceneLoad(screen)
    MenuScreen.screen = screen

    local background = CreateAnimationEntity()
    background:SetAnimRef("MenuBackground")
    background:SetXY(512, 384)
    background:SetScale(2)
    background:SetZ(0)
    background:AttachTo(screen)

    local title = CreateTextEntity("SchoolbookBI31", GetString("MENU_TITLE"))
    title:SetXY(512, 150)
    title:SetZ(1)
    title:AttachTo(screen)
    local subtitle = CreateTextEntity("Comics", GetString("MENU_SUBTITLE"))
    subtitle:SetXY(512, 205)
    subtitle:SetZ(1)
    subtitle:AttachTo(screen)

    MenuScreen.BuildStar(screen)

    MenuScreen.captions = {}
    for index, entry in ipairs(MenuScreen.buttons) do
        -- The screen is the buttons' listener: their presses come back as OnButtonPress.
        local button = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", entry.name, screen)
        button:SetXY(512, MenuScreen.firstButtonY + (index - 1) * MenuScreen.buttonStep)
        button:AttachTo(screen)
        local caption = button:GetCaption()
        caption:SetFont("Options")
        MenuScreen.captions[entry.name] = caption
        if entry.caption then
            MenuScreen.SetCaption(entry.name, GetString(entry.caption))
        end
        if entry.name == "Exit" then
            button:SetHotKey(MenuScreen.escapeKey)
        end
    end
    MenuScreen.ShowWindowMode()
    MenuScreen.ShowVolume()
end

function MenuScreen.SetCaption(name, text)
    local caption = MenuScreen.captions[name]
    caption:SetText(text)
    caption:SetScale(1)
    local width = caption:GetWidth()
    if width > MenuScreen.captionWidth then
        caption:SetScale(MenuScreen.captionWidth / width)
    end
end

-- The game application; nil where a program runs the menu without one.
function MenuScreen.App()
    if GetGameApp then
        return GetGameApp()
    end
    return nil
end

function MenuScreen.SoundVolume()
    local app = MenuScreen.App()
    if app then
        return app:GetSoundVolume()
    end
    return 0.5
end

-- Windowed names the mode a press switches to.
function MenuScreen.ShowWindowMode()
    local app = MenuScreen.App()
    local key = "MENU_WINDOWED"
    if app and not app:IsFullScreen() then
        key = "MENU_FULL_SCREEN"
    end
    MenuScreen.SetCaption("Windowed", GetString(key))
end

function MenuScreen.ShowVolume()
    local percent = math.floor(MenuScreen.SoundVolume() * 100 + 0.5)
    MenuScreen.SetCaption("Volume", GetString("MENU_VOLUME") .. " " .. percent .. " %")
end

-- The next step above the present sound volume, or the first one after the loudest.
function MenuScreen.NextVolume()
    local present = MenuScreen.SoundVolume()
    for _, volume in ipairs(MenuScreen.volumes) do
        if volume > present + 0.01 then
            return volume
        end
    end
    return MenuScreen.volumes[1]
end

function OnButtonPress(name)
    local app = MenuScreen.App()
    if name == "Volume" then
        local volume = MenuScreen.NextVolume()
        Log("Menu: Volume " .. volume)
        if app then
            app:SetSoundVolume(volume)
            app:SetMusicVolume(volume)
        end
        MenuScreen.ShowVolume()
        -- The click comes after the change, so it sounds at the new volume.
        PlaySound("MenuButtonClick")
        return
    end
    PlaySound("MenuButtonClick")
    if name == "Play" then
        Log("Menu: Play")
        -- The level takes the whole screen; the menu fades out under it.
        MenuScreen.screen:ScreenDestroy()
        load_level("data/Lua/Levels/Level1.lua")
    elseif name == "Credits" then
        Log("Menu: Credits")
        -- Over the menu, which takes the focus back when the credits close.
        load_screen("data/Lua/Screens/Credits.lua")
    elseif name == "Windowed" then
        if app then
            app:SetFullScreen(not app:IsFullScreen())
            -- The switch may be refused (a desktop too small for a window): the caption follows
            -- the mode the game is in.
            Log("Menu: Windowed - full screen " .. tostring(app:IsFullScreen()))
        else
            Log("Menu: Windowed - no game application")
        end
        MenuScreen.ShowWindowMode()
    elseif name == "Exit" then
        load_screen("data/Lua/Screens/DialogYesNo.lua")
    end
end

-- Back from a dialog. The game application stops the menu when it refuses a window and opens
-- its message over it; the message has closed, so the menu goes on.
function OnGainFocus()
    if MenuScreen.screen:IsPaused() then
        MenuScreen.screen:Go()
    end
    MenuScreen.ShowWindowMode()
    MenuScreen.ShowVolume()
end
function OnLostFocus() end
function OnScreenShown() end
function OnButtonMouseEnter(name) end
function OnButtonMouseLeave(name) end
function OnMouseMove(from, to) end
function OnObjectMouseEnter(object) end
function OnObjectMouseLeave(object) end
function OnUpdate(dt) end
function OnObjectMouseDown(object) end
function OnObjectMouseUp(object) end
function OnObjectRightMouseDown(object) end
function OnObjectRightMouseUp(object) end
function OnToolApply(tool, object) end
function OnSetTool(tool) end
