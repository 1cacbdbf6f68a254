-- The exit question: a window over the screen below with "Yes" and "No" (their captions from the
-- string table). Enter answers yes, Escape no. Like every screen script it runs again whenever
-- its screen regains the focus, so it only defines functions and keeps its state in DialogYesNo.

DialogYesNo = DialogYesNo or {}

DialogYesNo.enterKey = 13
DialogYesNo.escapeKey = 27

function OnSceneLoad(screen)
    DialogYesNo.screen = screen
    -- Over the screen that opened it.
    screen:SetLayer(1)

    local window = CreateAnimationEntity()
    window:SetAnimRef("DialogWindow")
    window:SetXY(512, 384)
    window:SetZ(1)
    window:AttachTo(screen)

    local question = CreateTextEntity("Comics", GetString("EXIT_QUESTION"))
    question:SetXY(512, 340)
    question:SetZ(2)
    question:AttachTo(screen)

    local answers = {
        { name = "Yes", caption = "DIALOG_YES", x = 412, key = DialogYesNo.enterKey },
        { name = "No", caption = "DIALOG_NO", x = 612, key = DialogYesNo.escapeKey },
    }
    for _, answer in ipairs(answers) do
        local button = CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", answer.name, screen)
        button:SetXY(answer.x, 430)
        button:SetZ(2)
        button:AttachTo(screen)
        local caption = button:GetCaption()
        caption:SetFont("Options")
        caption:SetText(GetString(answer.caption))
        button:SetHotKey(answer.key)
    end
end

-- The screen takes no more input once its destruction starts, so one answer is all it hears.
function OnButtonPress(name)
    PlaySound("MenuButtonClick")
    if name == "Yes" then
        -- The game application's exit saves the profiles and ends the program; without it the
        -- dialog only closes.
        if GetGameApp then
            GetGameApp():DoExit(true)
        else
            Log("DialogYesNo: the program has no exit for scripts yet")
        end
    end
    DialogYesNo.screen:ScreenDestroy()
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
