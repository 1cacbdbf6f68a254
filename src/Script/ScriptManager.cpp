#include "Script/ScriptManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Framework/GameLog.h"
#include "Platform/System/DataPath.h"
#include "Script/ScriptAllocator.h"
#include "Script/ScriptCall.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

CScriptManager* g_host = nullptr;

// Looks the method up inside the protected call, so a value without it is an ordinary error.
const char kMethodCaller[] =
    "local self, name = ...\n"
    "local method = self[name]\n"
    "if method == nil then error(\"attempt to call method '\" .. tostring(name) .. \"' (a nil value)\", 0) end\n"
    "return method(self, select(3, ...))\n";

const char kBinaryChunkMessage[] = "attempt to load a binary chunk";

// Lua 5.1 loads precompiled chunks without checking them, and a crafted one writes past its
// memory; the game's scripts are text, so a chunk that starts with the signature byte is refused.
bool IsBinaryChunk(const char* bytes, size_t size) { return size > 0 && bytes[0] == LUA_SIGNATURE[0]; }

// luaL_loadbuffer for text chunks only: a binary one leaves a message that begins with shown.
int LoadTextBuffer(lua_State* L, const char* bytes, size_t size, const char* chunkName, const char* shown) {
    if (IsBinaryChunk(bytes, size)) {
        lua_pushfstring(L, "%s: %s", shown, kBinaryChunkMessage);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, bytes, size, chunkName);
}

// Pushes the compiled file or an error message; answers the status of luaL_loadbuffer. The file
// is read through the data-path resolver; the chunk name is the path as given. Nothing here
// throws or jumps while a C++ object is alive.
int LoadScriptFile(lua_State* L, const char* path) {
    int status = 0;
    bool pushed = false;
    try {
        std::vector<char> bytes;
        const std::string name = path;
        errno = 0;
        if (!Platform::ReadDataFile(name, bytes)) {
            // The library's own wording, reason included.
            const int reason = errno ? errno : ENOENT;
            std::string message = "cannot open " + name + ": " + std::strerror(reason);
            lua_pushlstring(L, message.data(), message.size());
            status = LUA_ERRFILE;
        } else {
            // Like the library's loader: a first line starting with '#' is skipped, its line
            // break kept so the line numbers stay right.
            size_t start = 0;
            if (!bytes.empty() && bytes[0] == '#') {
                while (start < bytes.size() && bytes[start] != '\n') ++start;
            }
            const std::string chunkName = "@" + name;
            status = LoadTextBuffer(L, bytes.data() + start, bytes.size() - start, chunkName.c_str(), path);
        }
        pushed = true;
    } catch (...) {
    }
    if (!pushed) {
        lua_pushliteral(L, "not enough memory");
        status = LUA_ERRMEM;
    }
    return status;
}

// Pushes the path resolved for an open, or the path itself when resolving fails.
void PushResolvedPath(lua_State* L, const char* path) {
    bool pushed = false;
    try {
        const std::string resolved = Platform::ResolvePathOrNormalize(path);
        lua_pushlstring(L, resolved.data(), resolved.size());
        pushed = true;
    } catch (...) {
    }
    if (!pushed) lua_pushstring(L, path);
}

// Calls the library's own function (upvalue 1) with the present arguments.
int CallOriginal(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// dofile through the resolver (without a name it reads standard input, as the library does).
int ResolvedDofile(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return CallOriginal(L);
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (LoadScriptFile(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// loadfile through the resolver: the chunk, or nil and the message.
int ResolvedLoadfile(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return CallOriginal(L);
    const char* path = luaL_checkstring(L, 1);
    if (LoadScriptFile(L, path) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// io.open with the path resolved; for a new file the folder part is resolved.
int ResolvedIoOpen(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    PushResolvedPath(L, path);
    lua_replace(L, 1);
    return CallOriginal(L);
}

// Replaces the argument at index by its resolved path when it is a path; anything else is left
// for the library's own checks.
void ResolvePathArgument(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) return;
    PushResolvedPath(L, lua_tostring(L, index));
    lua_replace(L, index);
}

// io.lines and os.remove: the first argument is a path (io.lines without one reads standard
// input, as the library does).
int ResolvedFirstPath(lua_State* L) {
    ResolvePathArgument(L, 1);
    return CallOriginal(L);
}

// os.rename: both arguments are paths.
int ResolvedTwoPaths(lua_State* L) {
    ResolvePathArgument(L, 1);
    ResolvePathArgument(L, 2);
    return CallOriginal(L);
}

// loadstring of text only: a binary chunk gives nil and the message, as a failed load does.
int TextLoadstring(lua_State* L) {
    size_t size = 0;
    const char* code = luaL_checklstring(L, 1, &size);
    if (!IsBinaryChunk(code, size)) return CallOriginal(L);
    lua_pushnil(L);
    lua_pushfstring(L, "[string]: %s", kBinaryChunkMessage);
    return 2;
}

// The reader that load gets in place of the script's own (upvalue 1): the first piece must not
// start a binary chunk (upvalue 2 is true once a piece has passed). An error here ends the load
// with nil and the message.
int TextOnlyReader(lua_State* L) {
    lua_settop(L, 0);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, 1);
    if (!lua_toboolean(L, lua_upvalueindex(2)) && lua_type(L, 1) == LUA_TSTRING && lua_objlen(L, 1) > 0) {
        if (lua_tostring(L, 1)[0] == LUA_SIGNATURE[0]) return luaL_error(L, "%s", kBinaryChunkMessage);
        lua_pushboolean(L, 1);
        lua_replace(L, lua_upvalueindex(2));
    }
    return 1;
}

int TextLoad(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_pushvalue(L, 1);
    lua_pushboolean(L, 0);
    lua_pushcclosure(L, &TextOnlyReader, 2);
    lua_replace(L, 1);
    return CallOriginal(L);
}

// Splits the template list path at ';' and yields each template with '?' replaced by name.
const char* NextTemplate(lua_State* L, const char* path) {
    while (*path == ';') ++path;
    if (*path == '\0') return nullptr;
    const char* end = std::strchr(path, ';');
    if (!end) end = path + std::strlen(path);
    lua_pushlstring(L, path, static_cast<size_t>(end - path));
    return end;
}

// True when path names a regular file that the resolver finds.
bool IsReadableDataFile(const char* path) {
    try {
        std::string resolved;
        struct stat st;
        return Platform::ResolveDataPath(path, resolved) && stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (...) {
        return false;
    }
}

// require's searcher of Lua modules, as the library's own (package.path, '.' in the name
// separating folders) but finding files through the resolver and loading text only.
int ResolvedLuaSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, LUA_ENVIRONINDEX, "path");
    const char* path = lua_tostring(L, -1);
    if (!path) return luaL_error(L, "'package.path' must be a string");
    const char* moduleName = luaL_gsub(L, name, ".", "/");
    const int tried = lua_gettop(L) + 1;
    lua_pushliteral(L, "");
    const char* filename = nullptr;
    while ((path = NextTemplate(L, path)) != nullptr) {
        filename = luaL_gsub(L, lua_tostring(L, -1), "?", moduleName);
        lua_remove(L, -2);
        if (IsReadableDataFile(filename)) break;
        lua_pushfstring(L, "\n\tno file '%s'", filename);
        lua_remove(L, -2);
        lua_concat(L, 2);
        filename = nullptr;
    }
    if (!filename) {
        lua_settop(L, tried);
        return 1;  // what the library's searcher answers: where it looked
    }
    if (LoadScriptFile(L, filename) != 0)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), filename,
                          lua_tostring(L, -1));
    return 1;
}

// Puts the resolving searcher in the place of the library's searcher of Lua files.
void RerouteLuaSearcher(lua_State* L) {
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -2);
            lua_pushcclosure(L, &ResolvedLuaSearcher, 0);
            // The library's searchers take package as their environment; so does this one.
            lua_insert(L, -2);
            lua_setfenv(L, -2);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Looks the global up and calls it with the arguments below the name, inside the protected
// call: a raising __index of the global table is then an ordinary script error.
int CallGlobal(lua_State* L) {
    lua_pushvalue(L, 1);
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Assigns the value (argument 2) to the global named by argument 1, honouring __newindex.
int AssignGlobal(lua_State* L) {
    lua_settop(L, 2);
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

// Replaces table[name] (a global when table is null) by f with the old value as its upvalue.
void Reroute(lua_State* L, const char* table, const char* name, lua_CFunction f) {
    if (table) {
        lua_getglobal(L, table);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return;
        }
    } else {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, f, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

}  // namespace

CScriptManager* CScriptManager::GetInstance() {
    if (!g_host) {
        // Published before the state exists: anything reported while it opens finds this host
        // instead of making a second one.
        g_host = new CScriptManager();
        g_host->Open();
        std::atexit(&CScriptManager::DestroyAtExit);
    }
    return g_host;
}

void CScriptManager::DestroyAtExit() {
    CScriptManager* host = g_host;
    g_host = nullptr;
    delete host;
}

CScriptManager::~CScriptManager() { Close(); }

void CScriptManager::Open() {
    lua_State* L = NewScriptState();
    if (!L) {
        GetGameLog()->Error("Lua error: the script state cannot be created");
        m_closed = true;
        return;
    }
    luabind::set_pcall_callback(&ScriptErrorCallback);
    Reroute(L, nullptr, "dofile", &ResolvedDofile);
    Reroute(L, nullptr, "loadfile", &ResolvedLoadfile);
    Reroute(L, "io", "open", &ResolvedIoOpen);
    Reroute(L, "io", "lines", &ResolvedFirstPath);
    Reroute(L, "os", "remove", &ResolvedFirstPath);
    Reroute(L, "os", "rename", &ResolvedTwoPaths);
    Reroute(L, nullptr, "loadstring", &TextLoadstring);
    Reroute(L, nullptr, "load", &TextLoad);
    RerouteLuaSearcher(L);
    if (luaL_loadbuffer(L, kMethodCaller, sizeof kMethodCaller - 1, "=method call") == 0)
        m_methodCaller = luaL_ref(L, LUA_REGISTRYINDEX);
    else
        lua_pop(L, 1);
    lua_pushcfunction(L, &CallGlobal);
    m_globalCaller = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, &ScriptErrorCallback);
    m_errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
    m_state = L;
}

void CScriptManager::PushMethodCaller() { lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_methodCaller); }

void CScriptManager::PushGlobalCaller() { lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_globalCaller); }

int CScriptManager::PushErrorHandler() {
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_errorHandler);
    return lua_gettop(m_state);
}

bool CScriptManager::PushGlobalFunction(const std::string& name) {
    lua_State* L = m_state;
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_isfunction(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

void CScriptManager::AssignGlobalFromTop(const std::string& name) {
    lua_State* L = m_state;
    const int value = lua_gettop(L);
    lua_pushcfunction(L, &ScriptErrorCallback);
    lua_pushcfunction(L, &AssignGlobal);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, value);
    // A failure has been reported by the handler.
    lua_pcall(L, 2, 0, value + 1);
    lua_settop(L, value - 1);
}

void CScriptManager::Close() {
    lua_State* L = m_state;
    // Cleared first: whatever the collected objects do while the state closes runs nothing.
    m_state = nullptr;
    m_closed = true;
    if (L) lua_close(L);
}

void CScriptManager::RunLoadedChunk(int status, int top) {
    lua_State* L = m_state;
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status != 0) {
        try {
            ReportError();
        } catch (...) {
        }
    }
    lua_settop(L, top);
}

void CScriptManager::DoString(const std::string& code) {
    lua_State* L = m_state;
    if (!L) return;
    const int top = lua_gettop(L);
    int status = LoadTextBuffer(L, code.data(), code.size(), code.c_str(), "[string]");
    RunLoadedChunk(status, top);
}

void CScriptManager::DoFile(const std::string& path) {
    lua_State* L = m_state;
    if (!L) return;
    const int top = lua_gettop(L);
    int status = LoadScriptFile(L, path.c_str());
    RunLoadedChunk(status, top);
}

std::string CScriptManager::ErrorText(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        // A copy: converting a number in place would change the error value itself.
        lua_pushvalue(L, index);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string out(text, length);
        lua_pop(L, 1);
        return out;
    }
    return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}

void CScriptManager::ReportError() {
    if (!m_state) return;
    ReportErrorMessage(ErrorText(m_state, -1));
}

void CScriptManager::ReportErrorMessage(const std::string& message) {
    // A listener that fails a script call while it shows this report (a console still being
    // built, say) must not be asked again: the inner report goes to the log only.
    if (m_listener && !m_reporting) {
        m_reporting = true;
        try {
            m_listener->OnScriptError(message);
        } catch (...) {
        }
        m_reporting = false;
    }
    GetGameLog()->Error("Lua error: " + message);
}

void CScriptManager::ReportQuietly(const char* message) noexcept {
    try {
        ReportErrorMessage(message ? message : "");
    } catch (...) {
    }
}

int ScriptErrorCallback(lua_State* L) {
    // Runs inside Lua: nothing may be thrown out of here.
    try {
        const std::string message = CScriptManager::ErrorText(L, -1);
        if (g_host)
            g_host->ReportErrorMessage(message);
        else
            GetGameLog()->Error("Lua error: " + message);
    } catch (...) {
    }
    return 1;
}

std::function<void()> MakeScriptCall(const std::string& name) {
    return [name] { CScriptManager::GetInstance()->CallFunction(name); };
}
