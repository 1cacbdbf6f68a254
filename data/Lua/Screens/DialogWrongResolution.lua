-- The game application's message: the desktop is too small for a window, so the game runs full
-- screen. A window over everything with the warning and one OK button (Enter presses it); its
-- texts are the table's own keys, as the start-up warnings' keys always give English. Like
-- every screen script it runs again whenever its screen regains the focus, so it only defines
-- functions and keeps its state in DialogWrongResolution.

DialogWrongResolution = DialogWrongResolution or {}

DialogWrongResolution.enterKey = 13
-- Above the level's panel and pause overlay, below the cursor.
DialogWrongResolution.layer = 60000
DialogWrongResolution.textWidth = 440
DialogWrongResolution.textHeight = 90
-- Horizontally and vertically centred in the box.
DialogWrongResolution.centred = 2 + 8

function OnSceneLoad(screen)
    DialogWrongResolution.screen = screen
    screen:SetLayer(DialogWrongResolution.layer)

    local window = CreateAnimationEntity()
    window:SetAnimRef("DialogWindow")
    window:SetXY(512, 384)
    window:SetZ(1)
    window:AttachTo(screen)

    local caption = CreateTextEntity("Comics", GetString("MESSAGE_CAPTION"))
    caption:SetXY(512, 300)
    caption:SetZ(2)
    caption:AttachTo(screen)

    -- Wrapped into a box inside the window, centred both ways.
    -- Light letters for the dark window (the Bookman18 ink is for parchment).
    local message = CreateTextEntity("System", GetString("MESSAGE_NO_WINDOW"))
    message:SetBorderSize(DialogWrongResolution.textWidth, DialogWrongResolution.textHeight)
    message:SetTextAlignment(DialogWrongResolution.centred)
    message:SetXY(512 - DialogWrongResolution.textWidth / 2, 320)
    message:SetZ(2)
    message:AttachTo(screen)

    local button = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", "OK", screen)
    button:SetXY(512, 440)
    button:SetZ(2)
    button:AttachTo(screen)
    local label = button:GetCaption()
    label:SetFont("Options")
    label:SetText(GetString("DIALOG_OK"))
    button:SetHotKey(DialogWrongResolution.enterKey)
end

-- The screen takes no more input once its destruction starts, so one press is all it hears.
function OnButtonPress(name)
    PlaySound("MenuButtonClick")
    if name == "OK" then
        -- The application may open the next message from now on.
        if GetGameApp then
            GetGameApp():OnMessageHide()
        end
        DialogWrongResolution.screen:ScreenDestroy()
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
