-- The main menu: the game's title and five buttons over the dusk backdrop.
-- The screen runs this file when it opens and again every time it regains the focus (all screen
-- scripts share the callback names), so the file only defines functions and keeps its state in
-- MenuScreen; what it builds, it builds in OnSceneLoad.

MenuScreen = MenuScreen or {}

MenuScreen.buttons = {
    { name = "Play", caption = "Play" },
    { name = "Credits", caption = "Credits" },
    { name = "Windowed", caption = "Windowed" },
    { name = "Volume", caption = "Volume" },
    { name = "Exit", caption = "Exit" },
}

MenuScreen.firstButtonY = 330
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

    local title = CreateTextEntity("SchoolbookBI31", "Skellan Tobbel 2")
    title:SetXY(512, 150)
    title:SetZ(1)
    title:AttachTo(screen)
    local subtitle = CreateTextEntity("Comics", "Ostrel Kamby")
    subtitle:SetXY(512, 205)
    subtitle:SetZ(1)
    subtitle:AttachTo(screen)

    MenuScreen.BuildStar(screen)

    for index, entry in ipairs(MenuScreen.buttons) do
        -- The screen is the buttons' listener: their presses come back as OnButtonPress.
        local button = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", entry.name, screen)
        button:SetXY(512, MenuScreen.firstButtonY + (index - 1) * MenuScreen.buttonStep)
        button:AttachTo(screen)
        local caption = button:GetCaption()
        caption:SetFont("Options")
        caption:SetText(entry.caption)
        if entry.name == "Exit" then
            button:SetHotKey(MenuScreen.escapeKey)
        end
    end
end

function OnButtonPress(name)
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
        Log("Menu: Windowed")
    elseif name == "Volume" then
        Log("Menu: Volume")
    elseif name == "Exit" then
        load_screen("data/Lua/Screens/DialogYesNo.lua")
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
function OnUpdate(dt) end
function OnObjectMouseDown(object) end
function OnObjectMouseUp(object) end
function OnObjectRightMouseDown(object) end
function OnObjectRightMouseUp(object) end
function OnToolApply(tool, object) end
function OnSetTool(tool) end
