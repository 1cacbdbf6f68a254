-- The scripts' entry point: the program runs this file once at start-up, after every script
-- class and global function exists and before the engine window opens.

-- The players' profiles. The program hands over the storage folder and the players' file, then
-- asks for the profiles to be loaded; saving happens on the way out.
ProfileManager = {
    storagePath = "",
    playersFile = "",
    players = {},
    current = nil,
    introSeen = false,
}

function ProfileManager:SetStoragePath(path)
    self.storagePath = path
end

-- The game's template of the players' file; the players' own copy lives in the storage folder
-- under the same file name.
function ProfileManager:SetPlayersFile(file)
    self.playersFile = file
end

function ProfileManager:GetPlayersPath()
    local name = string.match(self.playersFile, "([^\\/]+)$") or self.playersFile
    return self.storagePath .. name
end

local function FileExists(path)
    local probe = io.open(path, "r")
    if probe then
        probe:close()
        return true
    end
    return false
end

-- <players current="name" introSeen="0|1"><player name="..."/>...</players>
function ProfileManager:ReadPlayers(path)
    local document = XMLDocument("players")
    if not document:Load(path) then
        return false
    end
    local root = document:GetRootElement()
    local list = root:GetElements()
    for i = 0, list:size() - 1 do
        local name = list:get(i):GetAttribute("name")
        if name then
            table.insert(self.players, name.value)
        end
    end
    local current = root:GetAttribute("current")
    if current then
        self.current = current.value
    end
    local introSeen = root:GetAttribute("introSeen")
    self.introSeen = introSeen ~= nil and introSeen.value == "1"
    return true
end

-- A storage copy that does not read is moved aside before the template's first save can take
-- its place; the newest such copy is kept.
function ProfileManager:SetAsideUnreadable(path)
    local aside = path .. ".bad"
    local moved, reason = os.rename(path, aside)
    if moved then
        LogWarning("The players' file \"" .. path .. "\" does not read; it was moved to \"" .. aside .. "\"")
    else
        LogWarning("The players' file \"" .. path .. "\" does not read and could not be moved aside: "
            .. tostring(reason))
    end
end

-- The storage copy; on the first run (no copy yet) the game's template.
function ProfileManager:LoadProfiles()
    self.players = {}
    self.current = nil
    self.introSeen = false
    local own = self:GetPlayersPath()
    for _, path in ipairs({ own, self.playersFile }) do
        if path ~= "" and FileExists(path) then
            if self:ReadPlayers(path) then
                break
            end
            -- A copy that does not read leaves the template to fall back on.
            if path == own and own ~= self.playersFile then
                self:SetAsideUnreadable(own)
            end
        end
    end
    Log("Profiles loaded: " .. #self.players .. " player(s)")
end

function ProfileManager:SaveProfiles()
    local document = XMLDocument("players")
    local root = document:GetRootElement()
    if self.current then
        root:AddAttribute("current", self.current)
    end
    root:AddAttribute("introSeen", self.introSeen and "1" or "0")
    for _, name in ipairs(self.players) do
        local player = XMLElement("player")
        player:AddAttribute("name", name)
        root:AddElement(player)
    end
    document:Save(self:GetPlayersPath())
end

function ProfileManager:IsIntroSeen()
    return self.introSeen
end

-- Saved at once, so the next start opens the menu even if this run ends badly.
function ProfileManager:SetIntroSeen()
    self.introSeen = true
    self:SaveProfiles()
end

function ProfileManager:AddPlayer(name)
    table.insert(self.players, name)
    self.current = name
end

function GetProfileManager()
    return ProfileManager
end

-- The program's questions at start-up and its notices from the game application.

-- The loading screen opens the menu on true and the intro on false: the intro plays until a
-- player has seen it once.
function IsIntroMustBeShown()
    return ProfileManager:IsIntroSeen()
end

-- The menu's images come from the resource script, which loads each on first use, and the menu
-- is small: nothing to load ahead.
function PrecacheMenuResources()
end

function IsCustomCursorVisible()
    return true
end

-- No script keeps the window mode, so there is nothing to bring up to date.
function OnWindowedModeChanged()
end

-- The program has switched to full screen on its own (the desktop is too small for a window);
-- the wrong-resolution dialog is telling the player.
FullScreenForced = false

function ForceFullScreenSetting(forced)
    FullScreenForced = forced == true
end

-- Helpers for the screens' scripts. Entities need the entity manager, which does not exist
-- while this file runs: call them from screens. Each answers nil while there is none.

-- The resource script's looping spinner, playing at (x, y).
function MakeSpinner(x, y)
    local spinner = CreateAnimationEntity()
    if spinner == nil then
        return nil
    end
    spinner:SetAnimRef("Spinner")
    spinner:SetXY(x, y)
    spinner:Play()
    return spinner
end

-- The entity's scale swells from 1 to peak and back once every period seconds, for ever.
function Pulse(entity, peak, period)
    local effector = CreateAnimationEffector()
    if effector == nil then
        return nil
    end
    effector:AttachTo(entity)
    effector:SetKey(5, 0, 1)
    effector:SetKey(5, period * 0.5, peak)
    effector:SetKey(5, period, 1)
    effector:SetMode(4)
    effector:Play()
    return effector
end

-- The entity fades in over seconds, starting after delay; it stays transparent until then.
function FadeIn(entity, delay, seconds)
    local effector = CreateAnimationEffector()
    if effector == nil then
        return nil
    end
    effector:AttachTo(entity)
    effector:SetKey(4, 0, 0)
    effector:SetKey(4, seconds, 1)
    effector:PlayAt(delay)
    return effector
end

-- The developer console: the commands that Tab completes, and the answer to each typed line
-- (the text the console shows).
ConsoleCommandNames = { "help", "mouse" }

function RegisterConsoleCommands()
    for _, name in ipairs(ConsoleCommandNames) do
        Console:RegisterCommand(name)
    end
end

function ProcessConsoleCommand(console, line)
    local command = string.match(line, "^(%S+)")
    if command == "help" then
        return "Commands: " .. table.concat(ConsoleCommandNames, ", ")
    elseif command == "mouse" then
        local position = GetMousePos()
        return "Mouse at " .. position.x .. ", " .. position.y
    end
    return "Unknown command: " .. line
end

Log("GameInit.lua: start-up script done")
