#include "ScriptSandbox.h"

#include <string>

#include "FuzzSupport.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace FuzzSupport {

namespace {

const int kHookEvery = 1000;
const size_t kMemoryHeadroom = size_t(64) << 20;
// Growth summed over one input: a loop that makes and drops big strings spends its time in the
// allocator, where the count hook never looks.
const size_t kGrowthBudget = size_t(512) << 20;

long g_maxTicks = 0;
long g_ticks = 0;
int g_restoreRef = LUA_NOREF;

struct CappedAllocator {
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    size_t used = 0;
    size_t cap = 0;
    size_t grown = 0;
};
CappedAllocator g_alloc;

void* CappedAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
    CappedAllocator* a = static_cast<CappedAllocator*>(ud);
    if (!block) oldSize = 0;
    // Shrinking and freeing must always succeed.
    if (newSize > oldSize && (a->used + (newSize - oldSize) > a->cap ||
                              a->grown + (newSize - oldSize) > kGrowthBudget))
        return nullptr;
    void* out = a->inner(a->innerData, block, oldSize, newSize);
    if (out || newSize == 0) {
        a->used = a->used - oldSize + newSize;
        if (newSize > oldSize) a->grown += newSize - oldSize;
    }
    return out;
}

void CountHook(lua_State* L, lua_Debug*) {
    // Raised again every time after the limit, so a pcall in a loop cannot outlast it.
    if (++g_ticks > g_maxTicks) luaL_error(L, "fuzz harness: instruction limit reached");
}

const char kGuards[] = R"lua(
local function refused() error("fuzz harness: refused", 2) end
os.exit, os.execute, os.remove, os.rename, os.tmpname = refused, refused, refused, refused, refused
for name in pairs(io) do io[name] = refused end
io.stdin, io.stdout, io.stderr = nil, nil, nil
dofile, loadfile, require = refused, refused, refused
package.loadlib = refused
debug.sethook, debug.debug, debug.getregistry = refused, refused, refused
print = function() end
local rep, error, type, tostring = string.rep, error, type, tostring
string.rep = function(s, n, ...)
  if type(n) == "number" and n > 0 and (#tostring(s) + 1) * n > 16777216 then
    error("fuzz harness: string.rep result too large", 2)
  end
  return rep(s, n, ...)
end
)lua";

// Returns a function that puts the globals, the tables among them and the metatables of the
// value types back as they are now.
const char kSnapshot[] = R"lua(
local next, type, rawset = next, type, rawset
local dget, dset = debug.getmetatable, debug.setmetatable
local G = _G
local function copy(t) local c = {} for k, v in next, t do c[k] = v end return c end
local saved = { [G] = { copy(G), dget(G) } }
for _, v in next, G do
  if type(v) == "table" and v ~= G then saved[v] = { copy(v), dget(v) } end
end
local stringMeta = dget("")
if stringMeta and not saved[stringMeta] then saved[stringMeta] = { copy(stringMeta), dget(stringMeta) } end
local samples = { false, 0, print, coroutine.create(function() end) }
local function put(t, s)
  dset(t, nil)
  for k in next, t do if s[1][k] == nil then rawset(t, k, nil) end end
  for k, v in next, s[1] do rawset(t, k, v) end
  dset(t, s[2])
end
return function()
  for t, s in next, saved do put(t, s) end
  dset("", stringMeta)
  dset(nil, nil)
  for _, v in next, samples do dset(v, nil) end
end
)lua";

}  // namespace

bool RunScriptChunk(lua_State* L, const char* code, int args, int results) {
    if (luaL_loadstring(L, code) != 0) return false;
    lua_insert(L, -1 - args);
    return lua_pcall(L, args, results, 0) == 0;
}

void SandboxScriptState(lua_State* L, long maxThousandInstructions) {
    g_maxTicks = maxThousandInstructions;
    if (!RunScriptChunk(L, kGuards, 0, 0)) Fail(std::string("guards: ") + lua_tostring(L, -1));
    if (!RunScriptChunk(L, kSnapshot, 0, 1)) Fail(std::string("snapshot: ") + lua_tostring(L, -1));
    g_restoreRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_gc(L, LUA_GCCOLLECT, 0);
    g_alloc.inner = lua_getallocf(L, &g_alloc.innerData);
    g_alloc.used = size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L, LUA_GCCOUNTB, 0));
    g_alloc.cap = g_alloc.used + kMemoryHeadroom;
    lua_setallocf(L, &CappedAlloc, &g_alloc);
}

void BeginScriptInput(lua_State* L) {
    g_ticks = 0;
    g_alloc.grown = 0;
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kHookEvery);
}

void EndScriptInput(lua_State* L) {
    lua_sethook(L, nullptr, 0, 0);
    // The input's garbage goes first, so putting the globals back has the memory it needs.
    lua_gc(L, LUA_GCCOLLECT, 0);
    g_alloc.grown = 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, g_restoreRef);
    if (lua_pcall(L, 0, 0, 0) != 0) Fail(std::string("restoring the globals: ") + lua_tostring(L, -1));
    lua_gc(L, LUA_GCCOLLECT, 0);
}

}  // namespace FuzzSupport
