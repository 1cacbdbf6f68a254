-- The scripts' entry point: the program runs this file once at start-up, after every script
-- class and global function exists and before the engine window opens.

-- The players' profiles. The program hands over the storage folder and the players' file, then
-- asks for the profiles to be loaded; saving happens on the way out.
ProfileManager = {
    storagePath = "",
    playersFile = "",
    players = {},
    current = nil,
}

function ProfileManager:SetStoragePath(path)
    self.storagePath = path
end

function ProfileManager:SetPlayersFile(file)
    self.playersFile = file
end

function ProfileManager:GetPlayersPath()
    return self.storagePath .. self.playersFile
end

-- <players current="name"><player name="..."/>...</players>
function ProfileManager:LoadProfiles()
    self.players = {}
    self.current = nil
    local path = self:GetPlayersPath()
    -- No file yet on the first run: no players.
    local probe = io.open(path, "r")
    if probe then
        probe:close()
        local document = XMLDocument("players")
        if document:Load(path) then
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
    for _, name in ipairs(self.players) do
        local player = XMLElement("player")
        player:AddAttribute("name", name)
        root:AddElement(player)
    end
    document:Save(self:GetPlayersPath())
end

function ProfileManager:AddPlayer(name)
    table.insert(self.players, name)
    self.current = name
end

function GetProfileManager()
    return ProfileManager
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

-- The first frame of the game runs this, on the game manager's global timer. Until the game's
-- own start-up screens exist, the menu opens there.
GTimerDoString("GameStarted = true load_screen('data/Lua/Screens/Menu.lua')", 0)

Log("GameInit.lua: start-up script done")
