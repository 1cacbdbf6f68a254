// The script host: the input is code handed to CScriptManager::DoString on the game's own
// state, with every class registration the game makes.
//
// The harness, not the game, bounds each run (ScriptSandbox.h): a count hook raises an error
// after a few million instructions, the state's allocator refuses memory past a cap, string.rep
// refuses results past a size (its loop runs in C, out of the hook's reach), and the library
// functions that would leave the process, start programs, touch files or wait for standard
// input raise an error. After each input the globals and the standard library tables are put
// back as they were, so one input cannot change how the next one runs.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ScriptSandbox.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"

namespace {

const long kMaxThousandInstructions = 3000;  // three million instructions

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Engine();
    RunScriptRegistrations();
    lua_State* L = CScriptManager::GetInstance()->GetState();
    if (!L) FuzzSupport::Fail("the script state does not open");
    FuzzSupport::SandboxScriptState(L, kMaxThousandInstructions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CScriptManager* host = CScriptManager::GetInstance();
    lua_State* L = host->GetState();
    if (!L) return 0;
    FuzzSupport::BeginScriptInput(L);
    host->DoString(std::string(reinterpret_cast<const char*>(data), size));
    FuzzSupport::EndScriptInput(L);
    FuzzSupport::EndInput();
    return 0;
}
