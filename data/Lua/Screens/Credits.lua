-- The credits: a window over the menu's backdrop, through which the program scrolls the list of
-- the people who made the game, and a Back button. The program asks GetWindow where the window
-- stands and draws the object "LogoMini" (kept invisible here) as the game's small logo in the
-- list. Like every screen script, this file only defines functions and keeps its state in
-- CreditsScreen; what it builds, it builds in OnSceneLoad.

CreditsScreen = CreditsScreen or {}

CreditsScreen.escapeKey = 27

function OnSceneLoad(screen)
    CreditsScreen.screen = screen
    -- Over the menu that opened it, whose buttons would otherwise cover the window and the list.
    screen:SetLayer(1)

    local background = CreateAnimationEntity()
    background:SetAnimRef("MenuBackground")
    background:SetXY(512, 284)
    background:SetScale(2)
    background:SetZ(0)
    background:AttachTo(screen)

    -- The window's top edge is where the list's clip begins (the screen stands 100 pixels down).
    -- It stays at depth 0 with the backdrop, so the list (made after this script) is drawn over it.
    local frame = CreateAnimation('data/Images/dialogwindow.png', 0, 0, 520, 240, 1, 0)
    frame:SetHotSpot(260, 2)
    CreditsScreen.window = screen:CreateObject('Window', frame, 512, 100, 0, 0, 1.35, 1.75)

    local logo = CreateAnimation('data/Images/logosmini.png', 128, 0, 128, 80, 1, 0)
    logo:SetHotSpot(64, 40)
    local logoObject = screen:CreateObject('LogoMini', logo, 512, 60, 2, 0, 1, 1)
    logoObject:SetOpacity(0)

    local back = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", "Back", screen)
    -- The screen stands 100 pixels down: this is 680 on the screen.
    back:SetXY(512, 580)
    back:SetZ(3)
    back:AttachTo(screen)
    local caption = back:GetCaption()
    caption:SetFont("Options")
    caption:SetText(GetString("CREDITS_BACK"))
    back:SetHotKey(CreditsScreen.escapeKey)
end

function GetWindow()
    return CreditsScreen.window
end

function OnButtonPress(name)
    PlaySound("MenuButtonClick")
    if name == "Back" then
        -- The menu underneath takes the focus back when this screen has faded out.
        CreditsScreen.screen:ScreenDestroy()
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
