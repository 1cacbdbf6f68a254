-- The level panel, 128 pixels wide at the left of the screen: its background (whose parchment
-- for the task list reaches past the panel's edge), the cigar box that holds the hint cigar, the
-- cigar's glowing tip and ashes (shown by the panel while the hint countdown runs), and the Hint
-- and Pause buttons. The panel runs this file once when a level
-- opens; it finds the objects by their names, so the names are fixed. State lives in PanelScreen.

PanelScreen = PanelScreen or {}

-- Seconds until the next hint once a hint has been given.
PanelScreen.hintDelay = 60
-- The Hint button's look while the cigar burns and it cannot be pressed.
PanelScreen.spentOpacity = 0.4

PanelScreen.buttons = {
    { name = "Hint", sprite = "Hint", x = 64, y = 48 },
    { name = "Pause", sprite = "Pause", x = 64, y = 92 },
}

function PanelOnSceneLoad(panel)
    PanelScreen.panel = panel

    panel:CreateObject("PanelBackground", GetAnimation("PanelBackground"), 100, 384, 0, 0, 1, 1)
    -- The panel's own cigar entity shows a copy of this one, lying in the box.
    local cigar = panel:CreateObject("CigarUp", GetAnimation("CigarUp"), 113, 591, 2, 0, 1, 1)
    cigar:SetVisible(false)
    panel:CreateObject("CigarBoxUp", GetAnimation("CigarBoxUp"), 64, 596, 1, 0, 1, 1)
    -- The tip is moved along the burning end by the panel; it glows over the cigar (depth 105).
    local smolder = panel:CreateObject("smolder", GetAnimation("smolder"), 113, 591, 106, 0, 1, 1)
    smolder:SetVisible(false)
    local ashes = panel:CreateObject("ashes", GetAnimation("ashes"), 100, 612, 3, 0, 1, 1)
    ashes:SetVisible(false)

    PanelScreen.hintButton = nil
    for _, entry in ipairs(PanelScreen.buttons) do
        local button = CButtonExEntity(entry.sprite .. "Up", entry.sprite .. "Over", entry.sprite .. "Down",
                                       entry.name, panel)
        button:SetXY(entry.x, entry.y)
        button:SetZ(4)
        button:AttachTo(panel)
        if entry.name == "Hint" then
            PanelScreen.hintButton = button
        end
    end
end

-- The next hint waits for the cigar: the button takes no press until the countdown ends.
function PanelSetHintReady(ready)
    local button = PanelScreen.hintButton
    if button == nil then
        return
    end
    button:SetEnabled(ready)
    if ready then
        button:SetOpacity(1)
    else
        button:SetOpacity(PanelScreen.spentOpacity)
    end
end

function PanelOnCigarClicked()
    PanelScreen.panel:SetHintDelay(PanelScreen.hintDelay)
    PanelSetHintReady(false)
end

function HintTimeEnded()
    Log("Panel: the hint is ready again")
    PanelSetHintReady(true)
end

function PanelButtonPress(name)
    Log("Panel: " .. name)
end

function PanelButtonEnter(name)
end

function PanelButtonLeave(name)
end

-- A dropped tool (put down on the wrong object, or failed): the play field fades it out over
-- 0.3 seconds and then puts it back where it was taken from, still transparent; this fades it in
-- again there, so it can be taken once more. Its first keys are those of the play field's fade,
-- so the two agree while both run.
function ToolBackHome(tool)
    local effector = CreateAnimationEffector()
    if effector == nil then
        return nil
    end
    effector:AttachTo(tool)
    effector:SetKey(4, 0, tool:GetOpacity())
    effector:SetKey(4, 0.3, 0)
    effector:SetKey(4, 0.6, 1)
    effector:Play()
    return effector
end

-- The play field puts the tool back where it was taken from.
function ToolFail(tool)
    Log("Panel: tool failed - " .. tool:GetName())
    ToolBackHome(tool)
end
