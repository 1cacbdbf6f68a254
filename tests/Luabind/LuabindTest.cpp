// The binding library is built from source against Lua 5.1; this checks the three things the
// script host relies on: bound classes, calls by function name, and Lua errors as exceptions.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "Script/ScriptAllocator.h"

#include <cstdint>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

class Counter {
public:
    explicit Counter(int start) : m_value(start) {}
    void Add(int n) { m_value += n; }
    int Get() const { return m_value; }

private:
    int m_value;
};

// On the script host's allocator, which keeps luabind's userdata 16-byte aligned.
class LuaState {
public:
    LuaState() : m_L(lua_newstate(&ScriptAllocate, nullptr)) {
        luaL_openlibs(m_L);
        luabind::open(m_L);
    }
    ~LuaState() { lua_close(m_L); }
    operator lua_State*() const { return m_L; }

private:
    lua_State* m_L;
};

// The message a failed call left on the stack, popped.
std::string TakeError(const luabind::error& e) {
    lua_State* L = e.state();
    const char* message = lua_tostring(L, -1);
    std::string out = message ? message : "";
    lua_pop(L, 1);
    return out;
}

}  // namespace

TEST(LuabindTest, BindsAClassCallsByNameAndReportsLuaErrors) {
    LuaState L;
    ASSERT_EQ(reinterpret_cast<uintptr_t>(lua_newuserdata(L, 16)) % 16, 0u);
    lua_pop(L, 1);
    luabind::module(L)[luabind::class_<Counter>("Counter")
                           .def(luabind::constructor<int>())
                           .def("Add", &Counter::Add)
                           .def("Get", &Counter::Get)];
    ASSERT_EQ(luaL_dostring(L,
                            "function Bump(counter, n) counter:Add(n) return counter:Get() end\n"
                            "function Fresh() local c = Counter(40) c:Add(2) return c:Get() end\n"
                            "function Fail() error('scripted failure') end\n"
                            "function IsLua51()\n"
                            "  return _VERSION == 'Lua 5.1' and type(setfenv) == 'function'\n"
                            "     and table.getn({1, 2, 3}) == 3\n"
                            "end\n"),
              0)
        << lua_tostring(L, -1);

    // A C++ object handed to Lua by pointer is changed in place.
    // (The call's result is a proxy that runs the call when converted.)
    Counter counter(5);
    int bumped = luabind::call_function<int>(L, "Bump", &counter, 3);
    EXPECT_EQ(bumped, 8);
    EXPECT_EQ(counter.Get(), 8);
    int fresh = luabind::call_function<int>(L, "Fresh");
    EXPECT_EQ(fresh, 42);
    bool lua51 = luabind::call_function<bool>(L, "IsLua51");
    EXPECT_TRUE(lua51);

    try {
        luabind::call_function<void>(L, "Fail");
        ADD_FAILURE() << "no error";
    } catch (const luabind::error& e) {
        EXPECT_NE(TakeError(e).find("scripted failure"), std::string::npos);
    }
    // Calling a function the scripts do not define is a Lua error too.
    try {
        luabind::call_function<void>(L, "NoSuchFunction");
        ADD_FAILURE() << "no error";
    } catch (const luabind::error& e) {
        EXPECT_FALSE(TakeError(e).empty());
    }
    EXPECT_EQ(lua_gettop(L), 0);
}
