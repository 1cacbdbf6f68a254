#include "Script/ScriptManager.h"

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
            status = luaL_loadbuffer(L, bytes.data() + start, bytes.size() - start, chunkName.c_str());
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
    if (luaL_loadbuffer(L, kMethodCaller, sizeof kMethodCaller - 1, "=method call") == 0)
        m_methodCaller = luaL_ref(L, LUA_REGISTRYINDEX);
    else
        lua_pop(L, 1);
    m_state = L;
}

void CScriptManager::PushMethodCaller() { lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_methodCaller); }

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
    int status = luaL_loadbuffer(L, code.data(), code.size(), code.c_str());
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
