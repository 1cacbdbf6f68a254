// luabind's operator dispatch takes for granted that the left operand is one of its objects
// when neither operand defines the operator: a script's `1 - obj` or `"a" .. obj` then ends the
// program. GuardOperators wraps every operator of luabind's instance metatable so that such an
// expression is an ordinary script error.
#pragma once

struct lua_State;

// Call once per state, right after luabind::open.
void GuardOperators(lua_State* L);
