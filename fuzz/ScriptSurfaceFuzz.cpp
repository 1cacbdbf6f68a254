// The script surface: the input bytes choose the statements of a Lua program (not Lua text; raw
// text is do_string's), which runs against the whole game on the Null backend (engine object,
// entity manager, game manager with its start-up script, fonts, sounds, the sample data, and,
// as the first byte asks, the sample level, the menu or the intro), with frames and injected
// input between its statements. The programs make objects of every script class, destroy them,
// collect garbage, re-parent them (deep chains and cycles), and call every bound method and
// global function with hostile arguments on live, destroyed and collected objects.
//
// The classes, their methods and attributes and the global functions are read from the
// state at start-up (luabind's class registry and the global table), so a class registered
// later is covered without a change here. A choice by bytes goes through a hash ring of the
// names, so a name added later takes over only a small share of the byte values: a stored input
// keeps most of its meaning.
//
// Each input is decoded into a program text: one Lua statement per line, each run as a chunk
// of its own by the script host (an error is reported, as the game reports it, and the next
// line runs), and lines "--@..." that drive the frames (see RunProgram). With
// SCRIPT_SURFACE_SHOW set in the environment every line is written to standard error as it
// runs, which turns a finding into a readable program whose last line is the one that failed;
// SCRIPT_SURFACE_LOG names a file (an absolute path) for the game's log, the scripts' errors
// among its rows. In the replay build (the test run) an
// input that starts with "--@lua" is taken as such a text itself: the regression programs.
//
// Errors from Lua are fine; a crash, a sanitizer report or a leak is a finding.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/luabind.hpp>

#include "Base/GameManager/GameManager.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Entity.h"
#include "Framework/FontRegistry.h"
#include "Framework/GameLog.h"
#include "Framework/EntityManager.h"
#include "Framework/StringManager.h"
#include "FuzzSupport.h"
#include "Game/GameResources.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Platform/Video/Null/NullBackend.h"
#include "ScriptSandbox.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

void RegisterGameApp(lua_State* L);

using TessikFramework::CEntity;

namespace {

// Bounds of one input, the harness's and not the game's.
const long kMaxThousandInstructions = 5000;
const int kMaxStatements = 48;
const int kMaxFrames = 240;
const int kSlots = 4;
const size_t kMaxWalk = 100000;

const char kLevel[] = "data/Lua/Levels/Level1.lua";
const char kMenu[] = "data/Lua/Screens/Menu.lua";
const char kIntro[] = "data/Lua/Screens/Intro.lua";

// A screen script of the harness's own, in the scratch folder: one scene object over the middle
// of the screen, and none of the screen callbacks, so the globals of earlier screens answer.
const char kFixtureScreen[] = R"lua(
function OnSceneLoad(screen)
  screen:CreateObject("Thing", GetAnimation("MenuBackground"), 512, 384, 0, 0, 1, 1)
end
)lua";

// What the programs call. __fz.class and __fz.method come from C++ below; the tables of names
// are filled in at start-up.
const char kPrelude[] = R"lua(
__fz = { methods = {}, attributes = {}, pairs = {}, skip = {} }
local F = __fz
local type, next, tostring, sort = type, next, tostring, table.sort
-- Starts programs: never from the fuzzer.
OpenURL = function() error("fuzz harness: refused", 2) end
local function sorted(t)
  local keys = {}
  for k in next, t do if type(k) == "string" then keys[#keys + 1] = k end end
  sort(keys)
  return keys
end
-- The object's own methods when it has a class, any method of any class otherwise.
function F.call(obj, sel, ...)
  local cls = F.class(obj)
  local list = cls and F.methods[cls]
  if list and #list > 0 then
    local name = list[sel % #list + 1]
    return obj[name](obj, ...)
  end
  local pair = F.pairs[sel % #F.pairs + 1]
  return F.method(pair[1], pair[2])(obj, ...)
end
function F.attr(obj, sel, write, value)
  local cls = F.class(obj)
  local list = cls and F.attributes[cls]
  if not list or #list == 0 then return nil end
  local name = list[sel % #list + 1]
  if write then obj[name] = value return nil end
  return obj[name]
end
-- The script objects the globals hold now, and those one table down (IntroScreen.screen).
function F.global(sel)
  local found = {}
  for _, k in ipairs(sorted(_G)) do
    local v = _G[k]
    if not F.skip[k] and k ~= "V" then
      if F.class(v) then found[#found + 1] = v
      elseif type(v) == "table" and v ~= _G then
        for _, j in ipairs(sorted(v)) do if F.class(v[j]) then found[#found + 1] = v[j] end end
      end
    end
  end
  if #found == 0 then return nil end
  return found[sel % #found + 1]
end
-- A global function the scripts defined since start-up (callbacks of screens and levels) or
-- any other that is not the standard library's or the harness's.
function F.gcall(sel, ...)
  local list = {}
  for _, k in ipairs(sorted(_G)) do
    if type(_G[k]) == "function" and not F.skip[k] then list[#list + 1] = k end
  end
  if #list == 0 then return nil end
  return _G[list[sel % #list + 1]](...)
end
function F.chain(root, depth, make)
  local p = root
  for _ = 1, depth do
    local e = make()
    if e == nil then break end
    if p ~= nil then e:AttachTo(p) end
    p = e
  end
  return p
end
)lua";

// ---------------------------------------------------------------------------------------------
// The dictionary, read from the registrations.

struct ClassInfo {
    std::string name;
    std::vector<std::string> methods;
    std::vector<std::string> attributes;
};

// A name ring: a value picks the first name whose hash is at or past it.
class Ring {
public:
    void Add(const std::string& name) { m_entries.emplace_back(Hash(name), name); }
    void Seal() { std::sort(m_entries.begin(), m_entries.end()); }
    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }
    const std::string& Pick(uint16_t value) const {
        const uint32_t key = uint32_t(value) << 16;
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), std::make_pair(key, std::string()));
        if (it == m_entries.end()) it = m_entries.begin();
        return it->second;
    }

private:
    static uint32_t Hash(const std::string& s) {
        uint32_t h = 2166136261u;
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
        return h;
    }
    std::vector<std::pair<uint32_t, std::string>> m_entries;
};

struct Dictionary {
    std::map<std::string, ClassInfo> classes;
    Ring classRing;     // class names
    Ring methodRing;    // "Class.method"
    Ring globalRing;    // registered global functions
    Ring makerRing;     // those among them that make objects by their names ("Create...", "load_...")
    Ring stringRing;    // strings worth passing: data files, resource names, texts
};

Dictionary g_dict;

// Members that wait for a person at the keyboard (the console's blocking question runs its own
// frames until it is answered): a program cannot answer, so they are left out.
const std::set<std::string> kWaiting = {"BlockExecution"};

// The methods and attributes of a class with those of its bases.
void CollectMembers(lua_State* L, luabind::detail::class_rep* crep, std::set<std::string>& methods,
                    std::set<std::string>& attributes, int depth) {
    if (!crep || depth > 32) return;
    crep->get_table(L);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(L, -2);
            if (lua_type(L, -1) == LUA_TFUNCTION) {
                if (lua_tocfunction(L, -1) == &luabind::detail::property_tag)
                    attributes.insert(key);
                else if (!kWaiting.count(key))
                    methods.insert(key);
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    for (luabind::detail::class_rep* base : crep->bases()) CollectMembers(L, base, methods, attributes, depth + 1);
}

luabind::detail::class_rep* FindClass(lua_State* L, const std::string& name) {
    for (const auto& entry : luabind::detail::class_registry::get_registry(L)->get_classes())
        if (entry.second && entry.second->name() && name == entry.second->name()) return entry.second;
    return nullptr;
}

void BuildDictionary(lua_State* L, const std::set<std::string>& standard) {
    for (const auto& entry : luabind::detail::class_registry::get_registry(L)->get_classes()) {
        luabind::detail::class_rep* crep = entry.second;
        if (!crep || !crep->name() || !*crep->name()) continue;
        ClassInfo info;
        info.name = crep->name();
        std::set<std::string> methods, attributes;
        CollectMembers(L, crep, methods, attributes, 0);
        info.methods.assign(methods.begin(), methods.end());
        info.attributes.assign(attributes.begin(), attributes.end());
        g_dict.classRing.Add(info.name);
        for (const std::string& m : info.methods) g_dict.methodRing.Add(info.name + "." + m);
        g_dict.classes[info.name] = info;
    }
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION) {
            const std::string name = lua_tostring(L, -2);
            if (!standard.count(name) && name != "OpenURL") {
                g_dict.globalRing.Add(name);
                if (name.compare(0, 6, "Create") == 0 || name.compare(0, 5, "load_") == 0) g_dict.makerRing.Add(name);
            }
        }
        lua_pop(L, 1);
    }
    g_dict.classRing.Seal();
    g_dict.methodRing.Seal();
    g_dict.globalRing.Seal();
    g_dict.makerRing.Seal();
}

// Files of the sample data, the names of the resource script, and the harness's screen.
void BuildStrings() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data", ec))
        if (entry.is_regular_file()) g_dict.stringRing.Add(entry.path().generic_string());
    std::ifstream res("data/Resource/main.res");
    const std::set<std::string> commands = {"Texture", "Sprite", "Animation", "Font", "Particle", "StringTable"};
    std::string line;
    while (std::getline(res, line)) {
        std::istringstream words(line);
        std::string command, name;
        if (words >> command >> name && commands.count(command)) g_dict.stringRing.Add(name);
    }
    for (const char* s : {"Q.lua", "Spinner", "Key", "Bookman18", "Comics", "X", "L1_KEY", "Hammer", "NailBox"})
        g_dict.stringRing.Add(s);
    g_dict.stringRing.Seal();
}

// Fills __fz.methods, __fz.attributes (by class) and __fz.pairs ({class, method}).
void PublishDictionary(lua_State* L) {
    lua_getglobal(L, "__fz");
    lua_getfield(L, -1, "methods");
    lua_getfield(L, -2, "attributes");
    lua_getfield(L, -3, "pairs");
    int pair = 1;
    for (const auto& entry : g_dict.classes) {
        const ClassInfo& info = entry.second;
        lua_newtable(L);
        for (size_t i = 0; i < info.methods.size(); ++i) {
            lua_pushstring(L, info.methods[i].c_str());
            lua_rawseti(L, -2, int(i) + 1);
            lua_newtable(L);
            lua_pushstring(L, info.name.c_str());
            lua_rawseti(L, -2, 1);
            lua_pushstring(L, info.methods[i].c_str());
            lua_rawseti(L, -2, 2);
            lua_rawseti(L, -3, pair++);
        }
        lua_setfield(L, -4, info.name.c_str());
        lua_newtable(L);
        for (size_t i = 0; i < info.attributes.size(); ++i) {
            lua_pushstring(L, info.attributes[i].c_str());
            lua_rawseti(L, -2, int(i) + 1);
        }
        lua_setfield(L, -3, info.name.c_str());
    }
    lua_pop(L, 4);
}

// __fz.class(value): the script class name of a bound object, nil for anything else.
int LuaClassOf(lua_State* L) {
    luabind::detail::object_rep* obj = lua_type(L, 1) == LUA_TUSERDATA ? luabind::detail::get_instance(L, 1) : nullptr;
    if (!obj || !obj->crep() || !obj->crep()->name()) return 0;
    lua_pushstring(L, obj->crep()->name());
    return 1;
}

// __fz.method(class, name): the function a class (or one of its bases) binds under the name.
int LuaMethodOf(lua_State* L) {
    const char* cls = luaL_checkstring(L, 1);
    const char* name = luaL_checkstring(L, 2);
    std::vector<luabind::detail::class_rep*> todo = {FindClass(L, cls)};
    for (size_t i = 0; i < todo.size() && i < 64; ++i) {
        if (!todo[i]) continue;
        todo[i]->get_table(L);
        lua_getfield(L, -1, name);
        if (lua_type(L, -1) == LUA_TFUNCTION) return 1;
        lua_pop(L, 2);
        for (luabind::detail::class_rep* base : todo[i]->bases()) todo.push_back(base);
    }
    return luaL_error(L, "fuzz harness: %s has no method %s", cls, name);
}

// ---------------------------------------------------------------------------------------------
// The game.

// The engine object over the fuzzing engine interface with the sample data's resource script,
// an audio manager on a recording device, and an entity manager made again for every input.
class FuzzEngine : public TessikFramework::CEngine {
public:
    explicit FuzzEngine(HGE* hge) {
        m_hge = hge;
        SetScreenSize(1024, 768);
        m_entityManager = new EntityManager();
        m_resourceManager = new hgeResourceManager("data\\Resource\\main.res");
        m_audioManager = new AudioManager();
        m_audioManager->OpenDevice();
    }
    ~FuzzEngine() override { m_hge = nullptr; }
    void RenewEntities() {
        delete m_entityManager;
        m_entityManager = new EntityManager();
    }
    EntityManager& Manager() { return *m_entityManager; }
};

FuzzEngine* g_engine = nullptr;
CScriptManager* g_host = nullptr;
lua_State* g_L = nullptr;

Video::NullBackend* Backend() {
    return dynamic_cast<Video::NullBackend*>(static_cast<HGE_Impl*>(FuzzSupport::Engine())->GetBackend());
}

// Every entity of the manager's trees, roots first, at most kMaxWalk.
std::vector<CEntity*> AllEntities() {
    std::vector<CEntity*> all;
    for (CEntity* e : g_engine->Manager().GetEntities())
        if (e) all.push_back(e);
    for (size_t i = 0; i < all.size() && all.size() < kMaxWalk; ++i)
        for (CEntity* child : all[i]->GetChildren())
            if (child && all.size() < kMaxWalk) all.push_back(child);
    return all;
}

int g_frames = 0;

void RunFrames(int count, std::vector<Video::BackendEvent>& events) {
    count = std::min(count, kMaxFrames - g_frames);
    if (count <= 0) return;
    g_frames += count;
    Video::NullBackend* backend = Backend();
    for (const Video::BackendEvent& e : events) backend->InjectEvent(e);
    events.clear();
    static_cast<HGE_Impl*>(FuzzSupport::Engine())->RunFrames(count);
    g_engine->SetExitFlag(false);
}

// Runs the program text: every line a chunk of its own, except the directives
//   --@frames N          N frames, the queued input reaching the first of them
//   --@move X Y          the mouse to (X, Y)
//   --@moveto K          the mouse to the K-th entity of the trees (modulo their number)
//   --@moveto NAME DX DY the mouse to (DX, DY) from the first entity of that name
//   --@down B, --@up B   a mouse button (1 left, 2 right) pressed or released
//   --@key K             a key (virtual-key code) pressed and released
//   --@wheel N           the wheel turned
// and comments ("--" lines) and blank lines, which are skipped.
void RunProgram(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::vector<Video::BackendEvent> events;
    g_frames = 0;
    const bool show = std::getenv("SCRIPT_SURFACE_SHOW") != nullptr;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (show) std::fprintf(stderr, "%s\n", line.c_str());
        if (line.compare(0, 3, "--@") == 0) {
            std::istringstream args(line.substr(3));
            std::string word;
            args >> word;
            Video::BackendEvent e;
            if (word == "frames") {
                int n = 1;
                args >> n;
                RunFrames(n, events);
            } else if (word == "move") {
                e.type = Video::BackendEvent::MouseMove;
                args >> e.x >> e.y;
                events.push_back(e);
            } else if (word == "moveto") {
                std::string which;
                float dx = 0, dy = 0;
                args >> which >> dx >> dy;
                const std::vector<CEntity*> all = AllEntities();
                CEntity* target = nullptr;
                if (!which.empty() && std::isdigit(static_cast<unsigned char>(which[0]))) {
                    if (!all.empty()) target = all[std::strtoul(which.c_str(), nullptr, 10) % all.size()];
                } else {
                    for (CEntity* candidate : all)
                        if (candidate->GetName() == which) {
                            target = candidate;
                            break;
                        }
                }
                if (!target) continue;
                e.type = Video::BackendEvent::MouseMove;
                e.x = target->GetScrX() + dx;
                e.y = target->GetScrY() + dy;
                if (std::isfinite(e.x) && std::isfinite(e.y)) events.push_back(e);
            } else if (word == "down" || word == "up") {
                e.type = word == "down" ? Video::BackendEvent::MouseButtonDown : Video::BackendEvent::MouseButtonUp;
                args >> e.key;
                events.push_back(e);
            } else if (word == "key") {
                e.type = Video::BackendEvent::KeyDown;
                args >> e.key;
                events.push_back(e);
                e.type = Video::BackendEvent::KeyUp;
                events.push_back(e);
            } else if (word == "wheel") {
                e.type = Video::BackendEvent::MouseWheel;
                args >> e.wheel;
                events.push_back(e);
            }
            continue;
        }
        if (line.empty() || line.compare(0, 2, "--") == 0) continue;
        g_host->DoString(line);
    }
}

// ---------------------------------------------------------------------------------------------
// The generator: bytes to program text.

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t Word() {
        const uint16_t hi = Byte();
        return uint16_t(hi << 8 | Byte());
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string Slot(Bytes& in) { return "V[" + std::to_string(in.Byte() % kSlots + 1) + "]"; }

std::string Value(Bytes& in) {
    const uint8_t kind = in.Byte();
    switch (kind % 30) {
    case 0: return "nil";
    case 1: return "true";
    case 2: return "false";
    case 3: return "0";
    case 4: return "-1";
    case 5: return "1";
    case 6: return "0/0";
    case 7: return "1/0";
    case 8: return "-1/0";
    case 9: return "1e308";
    case 10: return "-1e308";
    case 11: return "2147483648";
    case 12: return "-2147483649";
    case 13: return "9007199254740993";
    case 14: return "4294967296";
    case 15: return std::to_string(int(in.Byte()) - 128);
    case 16: return std::to_string(int(in.Byte()) * 4);
    case 17: return "''";
    case 18:
    case 19: return g_dict.stringRing.Empty() ? "'x'" : Quote(g_dict.stringRing.Pick(in.Word()));
    case 20: return "string.rep('A', 65536)";
    case 21: return "'%s%n%d\\0x'";
    case 22:
    case 23:
    case 24: return Slot(in);
    case 25: return "{}";
    case 26: return "function() end";
    case 27: return g_dict.classRing.Empty() ? "nil" : g_dict.classRing.Pick(in.Word());
    case 28: return "__fz.global(" + std::to_string(in.Byte()) + ")";
    default: return std::to_string(in.Byte() / 16.0);
    }
}

std::string Args(Bytes& in, bool leadingComma) {
    const int count = in.Byte() % 5;
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0 || leadingComma) out += ", ";
        out += Value(in);
    }
    return out;
}

// "local r = <expression> if r ~= nil then <slot> = r end": a call's answer is kept.
std::string Keep(const std::string& slot, const std::string& expression) {
    return "local r = " + expression + " if r ~= nil then " + slot + " = r end";
}

const int kKeys[] = {0x1B, 0x0D, 0x20, 0x41, 0x70, 0x09, 0x08, 0x25, 0x26, 0x27, 0x28, 0x2E};

void FrameStep(Bytes& in, std::string& out) {
    const int events = in.Byte() % 4;
    for (int i = 0; i < events; ++i) {
        switch (in.Byte() % 7) {
        case 0: out += "--@move " + std::to_string(in.Byte() * 4) + " " + std::to_string(in.Byte() * 3) + "\n"; break;
        case 1: out += "--@moveto " + std::to_string(in.Byte()) + "\n"; break;
        case 2: out += "--@down " + std::to_string(in.Byte() % 2 + 1) + "\n"; break;
        case 3: out += "--@up " + std::to_string(in.Byte() % 2 + 1) + "\n"; break;
        case 4: out += "--@key " + std::to_string(kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])]) + "\n"; break;
        default: out += "--@wheel " + std::string(in.Byte() % 2 ? "1" : "-1") + "\n"; break;
        }
    }
    const uint8_t n = in.Byte();
    out += "--@frames " + std::to_string(n >= 0xF0 ? 60 : n % 8 + 1) + "\n";
}

const int kDepths[] = {1, 2, 3, 10, 100, 999, 1000, 1001, 1500, 5000, 20000, 70000};

std::string Maker(Bytes& in) {
    if (in.Byte() % 2 && !g_dict.classRing.Empty()) return g_dict.classRing.Pick(in.Word());
    return g_dict.makerRing.Empty() ? "CreateAutoRegisterEntity" : g_dict.makerRing.Pick(in.Word());
}

std::string Generate(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    std::string out = "--@lua\n";
    switch (in.Byte() % 4) {
    case 1: out += std::string("load_level('") + kLevel + "')\n--@frames 3\n"; break;
    case 2: out += std::string("load_screen('") + kMenu + "')\n--@frames 3\n"; break;
    case 3: out += std::string("load_screen('") + kIntro + "')\n--@frames 3\n"; break;
    default: break;
    }
    for (int statement = 0; statement < kMaxStatements && !in.Done(); ++statement) {
        const uint8_t op = in.Byte();
        std::string line;
        switch (op % 16) {
        case 0: {
            const std::string slot = Slot(in);
            const std::string cls = g_dict.classRing.Empty() ? "CEntity" : g_dict.classRing.Pick(in.Word());
            line = Keep(slot, cls + "(" + Args(in, false) + ")");
            break;
        }
        case 1: {
            const std::string slot = Slot(in);
            const Ring& ring = in.Byte() % 2 && !g_dict.makerRing.Empty() ? g_dict.makerRing : g_dict.globalRing;
            const std::string fn = ring.Empty() ? "Log" : ring.Pick(in.Word());
            line = Keep(slot, fn + "(" + Args(in, false) + ")");
            break;
        }
        case 2:
        case 3: {
            const std::string slot = Slot(in);
            const std::string self = Slot(in);
            const std::string sel = std::to_string(in.Word());
            line = Keep(slot, "__fz.call(" + self + ", " + sel + Args(in, true) + ")");
            break;
        }
        case 4: {
            if (g_dict.methodRing.Empty()) break;
            const std::string slot = Slot(in);
            const std::string pair = g_dict.methodRing.Pick(in.Word());
            const size_t dot = pair.find('.');
            const std::string self = in.Byte() % 4 ? Slot(in) : Value(in);
            line = Keep(slot, "__fz.method(" + Quote(pair.substr(0, dot)) + ", " + Quote(pair.substr(dot + 1)) +
                                  ")(" + self + Args(in, true) + ")");
            break;
        }
        case 5: {
            // Often followed by the frames that delete it and a call on what is left.
            const std::string slot = Slot(in);
            line = slot + ":Destroy()";
            const uint8_t then = in.Byte();
            if (then % 2) {
                out += line + "\n--@frames " + std::to_string(then % 4 + 1) + "\n";
                line = Keep(Slot(in), "__fz.call(" + slot + ", " + std::to_string(in.Word()) + Args(in, true) + ")");
            }
            break;
        }
        case 6: {
            // Often collected at once, with frames after: what the collector owned is gone.
            const std::string slot = Slot(in);
            line = slot + " = nil";
            const uint8_t then = in.Byte();
            if (then % 2) {
                out += line + "\ncollectgarbage('collect')\n";
                line = "--@frames " + std::to_string(then % 4 + 1);
            }
            break;
        }
        case 7: line = "collectgarbage('collect')"; break;
        case 8: {
            const std::string child = Slot(in);
            line = child + ":AttachTo(" + Slot(in) + ")";
            break;
        }
        case 9: line = Slot(in) + ":Detach()"; break;
        case 10: {
            const std::string slot = Slot(in);
            const std::string root = Slot(in);
            const int depth = kDepths[in.Byte() % (sizeof kDepths / sizeof kDepths[0])];
            line = slot + " = __fz.chain(" + root + ", " + std::to_string(depth) + ", " + Maker(in) + ")";
            break;
        }
        case 11: {
            const std::string a = Slot(in);
            const std::string b = Slot(in);
            out += a + ":AttachTo(" + b + ")\n";
            line = b + ":AttachTo(" + a + ")";
            break;
        }
        case 12: line = Keep(Slot(in), "__fz.global(" + std::to_string(in.Byte()) + ")"); break;
        case 13: {
            const std::string slot = Slot(in);
            const std::string self = Slot(in);
            const std::string sel = std::to_string(in.Byte());
            if (in.Byte() % 2)
                line = "__fz.attr(" + self + ", " + sel + ", true, " + Value(in) + ")";
            else
                line = Keep(slot, "__fz.attr(" + self + ", " + sel + ")");
            break;
        }
        case 14: {
            const std::string slot = Slot(in);
            const std::string self = Slot(in);
            line = Keep(slot, self + ".__init(" + Value(in) + Args(in, true) + ")");
            break;
        }
        default:
            if (op & 0x10) {
                line = Keep(Slot(in), "__fz.gcall(" + std::to_string(in.Byte()) + Args(in, true) + ")");
            } else {
                FrameStep(in, out);
                continue;
            }
            break;
        }
        if (!line.empty()) out += line + "\n";
    }
    // Whatever is pending runs its course, then everything is destroyed as the program ends.
    out += "--@frames 3\n";
    return out;
}

// ---------------------------------------------------------------------------------------------

// The end of every input: the trees destroyed as the game destroys them, the frames that delete
// them, the globals put back, the garbage collected, then a new entity manager for anything
// that is still there and the game manager's timer emptied.
void EndProgram() {
    std::vector<Video::BackendEvent> none;
    for (CEntity* e : std::vector<CEntity*>(g_engine->Manager().GetEntities()))
        if (e && g_engine->Manager().Holds(e)) g_engine->Manager().DestroyEntity(e);
    g_frames = 0;
    RunFrames(2, none);
    FuzzSupport::EndScriptInput(g_L);
    g_engine->RenewEntities();
    GameManager::GetInstance()->GetTimer().Clear();
    if (Video::NullBackend* backend = Backend()) backend->ClearRecords();
}

// At exit, while the engine interface still exists (FuzzSupport shuts it down after this). The
// state closes first, as the game's own exit closes it, so what the collector should have freed
// and did not is a leak the replay reports.
void ShutDownGame() {
    g_host->Close();
    g_L = nullptr;
    FontRegistry::DeleteAll();
    FontRegistry::Instance().clear();
    delete g_engine;
    g_engine = nullptr;
    audiere::SetDefaultDeviceOverride(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HGE* hge = FuzzSupport::Engine();
    hge->System_SetState(HGE_FPS, 100);
    hge->System_SetState(HGE_DONTSUSPEND, true);
    // Draws are counted, not kept: a program may draw a great many.
    Backend()->SetRecording(false);
    // A copy of the sample data: scripts may write files by any name.
    std::error_code ec;
    std::filesystem::copy(std::string(SKELLAN_SOURCE_DIR) + "/data", "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) FuzzSupport::Fail("cannot copy the sample data: " + ec.message());
    FuzzSupport::WriteFile("Q.lua", kFixtureScreen);

    if (const char* log = std::getenv("SCRIPT_SURFACE_LOG")) {
        GetGameLog()->SetPath(log);
        GetGameLog()->WriteHeader();
    }
    g_host = CScriptManager::GetInstance();
    g_L = g_host->GetState();
    if (!g_L) FuzzSupport::Fail("the script state does not open");
    std::set<std::string> standard;
    lua_pushnil(g_L);
    while (lua_next(g_L, LUA_GLOBALSINDEX)) {
        if (lua_type(g_L, -2) == LUA_TSTRING) standard.insert(lua_tostring(g_L, -2));
        lua_pop(g_L, 1);
    }

    audiere::SetDefaultDeviceOverride(new audiere::RecordingDevice);
    g_engine = new FuzzEngine(hge);
    hge->System_SetState(HGE_FRAMEFUNC, &TessikFramework::CEngine::FrameFunc);
    hge->System_SetState(HGE_RENDERFUNC, &TessikFramework::CEngine::RenderFunc);
    StringManager::Instance()->Load("data\\Text\\English.txt");
    RunScriptRegistrations();
    RegisterGameApp(g_L);
    GameManager::GetInstance()->Init();
    LoadGameFonts(GameFontSet::Early);
    LoadGameFonts(GameFontSet::Late);
    LoadGameAudio(g_engine->GetAudioManager());

    if (!FuzzSupport::RunScriptChunk(g_L, kPrelude, 0, 0)) FuzzSupport::Fail(std::string("prelude: ") + lua_tostring(g_L, -1));
    lua_getglobal(g_L, "__fz");
    lua_pushcfunction(g_L, &LuaClassOf);
    lua_setfield(g_L, -2, "class");
    lua_pushcfunction(g_L, &LuaMethodOf);
    lua_setfield(g_L, -2, "method");
    lua_getfield(g_L, -1, "skip");
    for (const std::string& name : standard) {
        lua_pushboolean(g_L, 1);
        lua_setfield(g_L, -2, name.c_str());
    }
    for (const char* name : {"__fz", "V", "OpenURL"}) {
        lua_pushboolean(g_L, 1);
        lua_setfield(g_L, -2, name);
    }
    lua_pop(g_L, 2);
    BuildDictionary(g_L, standard);
    BuildStrings();
    PublishDictionary(g_L);
    std::fprintf(stderr, "script_surface: %zu classes, %zu methods, %zu global functions, %zu strings\n",
                 g_dict.classRing.Size(), g_dict.methodRing.Size(), g_dict.globalRing.Size(),
                 g_dict.stringRing.Size());
    FuzzSupport::SandboxScriptState(g_L, kMaxThousandInstructions);
    std::atexit(&ShutDownGame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_L) return 0;
    std::string program;
#ifdef SKELLAN_FUZZ_REPLAY
    static const char kText[] = "--@lua";
    if (size >= sizeof kText - 1 && std::memcmp(data, kText, sizeof kText - 1) == 0)
        program.assign(reinterpret_cast<const char*>(data), size);
#endif
    if (program.empty()) program = Generate(data, size);
    FuzzSupport::BeginScriptInput(g_L);
    g_host->DoString("V = {}");
    RunProgram(program);
    EndProgram();
    FuzzSupport::EndInput();
    return 0;
}
