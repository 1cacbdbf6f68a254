-- The first level: a study with a shelf, a window and a table. Thirteen things to find, among
-- them three coins, a ring whose middle shows the coin beneath it, and a box of nails that only
-- opens to the hammer. The play field runs this file when the level opens and again whenever the
-- level's panel regains the focus (all scripts share one set of globals), so the file only
-- defines functions and keeps its state in L1; the scene itself is made in OnScenePreLoad.

L1 = L1 or {}

function OnScenePreLoad(field)
    L1.allFound = 0
    L1.box = nil
    LoadData()

    -- Singular key, plural key (or nil), the objects of the task.
    local tasks = {
        { "L1_KEY", nil, { "Key" } },
        { "L1_COIN", "L1_COINS", { "Coin1", "Coin2", "Coin3" } },
        { "L1_CUP", nil, { "Cup" } },
        { "L1_BOOK", nil, { "Book" } },
        { "L1_CANDLE", nil, { "Candle" } },
        { "L1_APPLE", nil, { "Apple" } },
        { "L1_BELL", nil, { "Bell" } },
        { "L1_FEATHER", nil, { "Feather" } },
        { "L1_RING", nil, { "Ring" } },
        { "L1_BOTTLE", nil, { "Bottle" } },
        { "L1_CLOCK", nil, { "Clock" } },
        { "L1_SHELL", nil, { "Shell" } },
        { "L1_NAILBOX", nil, { "NailBox" } },
    }
    local level = field:GetLevelScreen()
    for _, entry in ipairs(tasks) do
        local task
        if entry[2] then
            task = Task(entry[1], entry[2])
        else
            task = Task(entry[1])
        end
        for _, name in ipairs(entry[3]) do
            task:AddObject(name)
        end
        level:AddTask(task)
    end

    -- The key's task line shows the key's dark outline.
    field:RegisterObjectSilhouette("Key", "KeySilhouette")
end

function DefaultOnSceneFree()
    L1.box = nil
    FreeData()
end

-- The box of nails is found by applying the hammer to it; the hammer is used up.
function IsToolTarget(name)
    return name == "NailBox"
end

function OnObjectMouseDown(object)
    local name = object:GetName()
    if name == "Hammer" then
        play_field:SetTool(object)
        return false
    end
    if not IsToolTarget(name) and play_field:GetLevelScreen():IsTaskObject(name) then
        play_field:OnObjectFound(object)
        return false
    end
    -- A wrong click: a red cross where the player pressed.
    play_field:ShowWrongObjectEffect()
    return true
end

function OnToolApply(tool, object)
    if tool:GetName() == "Hammer" and IsToolTarget(object:GetName()) then
        L1.box = object
        play_field:OnToolFound(tool, object)
    else
        ToolBackHome(tool)
    end
end

function OnToolFound(tool)
    tool:Destroy()
    local box = L1.box
    L1.box = nil
    if box then
        play_field:OnObjectFound(box)
    end
end

function OnSetTool(tool)
end

function OnObjectMouseUp(object)
end

function OnObjectMouseEnter(object)
end

function OnObjectMouseLeave(object)
end

function DefaultOnObjectMouseEnter(object)
end

function OnMouseMove(from, to)
end

function OnUpdate(dt)
end

-- Hints go to the task objects still in the scene; the box of nails is hinted through the hammer.
function GetFindableObjects(names, findable)
    local level = play_field:GetLevelScreen()
    for i = 0, names:size() - 1 do
        local name = names:get(i)
        if not IsToolTarget(name) and level:IsTaskObject(name) then
            findable:push_back(name)
        end
    end
end

function GetAdditionalHintObjects(names)
    if play_field:HasObject("Hammer") then
        names:push_back("Hammer")
    elseif play_field:HasObject("NailBox") then
        names:push_back("NailBox")
    end
end

function StartExtraHint()
end

function DefaultOnScreenShown()
end

function OnButtonPress(name)
end

function DefaultOnObjectWillBeFound(object)
end

function OnObjectWasFound(object)
    Log("Level1: found " .. object:GetName())
end

-- The finished list stays on the panel for a few seconds before the menu comes back, under a
-- caption that tells the player the level is done.
L1.menuDelay = 4

function OnAllItemsFound()
    L1.allFound = L1.allFound + 1
    Log("Level1: every object is found")
    local done = CreateTextEntity("Comics", GetString("L1_DONE"))
    -- Over the middle of the room and above everything the scene shows.
    done:SetXY(576, 360)
    done:SetZ(500)
    done:SetOpacity(0)
    done:AttachTo(play_field)
    -- It fades in over half a second (track 4 is the opacity).
    local fade = CreateAnimationEffector()
    if fade then
        fade:AttachTo(done)
        fade:SetKey(4, 0, 0)
        fade:SetKey(4, 0.5, 1)
        fade:Play()
    end
    PlaySound("Award_final")
    -- On the level's own timer, so the call dies with the level should it close first.
    Timer("Level1BackToMenu", L1.menuDelay, play_field:GetLevelScreen():GetTimer())
end

-- The menu opens over the level, which fades out under it.
function Level1BackToMenu()
    Log("Level1: back to the menu")
    play_field:GetLevelScreen():ScreenDestroy()
    load_screen("data/Lua/Screens/Menu.lua")
end

function DefaultOnMetaObjectWillBeFound(object)
end

function DefaultMetaObjectWasFound(object)
end

function CanSilhouetteBeShown()
    return true
end

function HideMMSCover()
end

-- CLEAR_ON_SAVE_BEGIN
-- Do not edit code listed below (generated by the editor on each save)
function LoadData()
	local anim = CreateAnimation('data/Images/level1.png',0,0,896,768,1,0)
	anim:SetHotSpot(448,384)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Background',anim,576,384,0,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',192,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Book',anim,250,205,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',64,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Coin1',anim,282,208,2,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',64,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Bottle',anim,336,200,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',256,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Candle',anim,420,198,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',128,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Clock',anim,722,296,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',192,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Shell',anim,862,300,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',128,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Cup',anim,470,400,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',320,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Apple',anim,560,402,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',64,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Coin2',anim,668,408,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',0,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Ring',anim,652,402,2,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',384,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Bell',anim,250,560,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',448,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Feather',anim,566,598,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',64,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Coin3',anim,430,690,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',0,0,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Key',anim,772,662,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',384,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('KeySilhouette',anim,772,662,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',256,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('Hammer',anim,936,566,1,0,1,1)
	local anim = CreateAnimation('data/Images/levelobjects.png',320,64,64,64,1,0)
	anim:SetHotSpot(32,32)
	anim:SetBlendMode(2)
	anim:SetColor('0xFFFFFFFF')
	play_field:CreateObject('NailBox',anim,190,690,1,0,1,1)
end

function FreeData()
end
-- CLEAR_ON_SAVE_END
