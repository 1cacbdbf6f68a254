// The start-up registrations: every script class the program has is registered with the one
// script state, in one fixed order, before the first script runs. The list itself is in
// Registrations.cpp.
//
// A registration function lives in the file of its class and has the form
//     void RegisterSomething(lua_State* L);
// It declares its classes (bases before the classes derived from them) on the state it is given.
#pragma once

#include <cstddef>

struct lua_State;

struct ScriptRegistration {
    const char* name;
    void (*run)(lua_State* L);
};

namespace ScriptTracking {
// The binding layer's guards (Script/BindingGuards.cpp): destroyed-object errors keep the
// script's position, a constructor is never reached through an instance, and a method whose self
// is taken as a pointer refuses nil. Covers every class registered so far; a later run covers
// the classes registered since. Every registration ends with it.
void GuardScriptClasses(lua_State* L);
}  // namespace ScriptTracking

// The rows in their order; the count through size.
const ScriptRegistration* GetScriptRegistrations(size_t& size);

// Runs every row once on the script host's state, then builds the remaining start-up globals.
// Later calls do nothing.
void RunScriptRegistrations();
bool ScriptRegistrationsDone();
