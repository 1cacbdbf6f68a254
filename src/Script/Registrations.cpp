#include "Script/Registrations.h"

#include <exception>
#include <string>

#include "Entities/AnimExEntity.h"
#include "Entities/Animation.h"
#include "Entities/AnimationEffectorEx.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/AutoRegisterEntity.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/CompositionElement.h"
#include "Entities/CompositionSequence.h"
#include "Entities/ParticleSystemEntity.h"
#include "Entities/RenderClipper.h"
#include "Entities/ScreenEntity.h"
#include "Entities/SoundEntity.h"
#include "Entities/TextEntity.h"
#include "Extended/Timer/Timer.h"
#include "Framework/FontRegistry.h"
#include "Framework/RunLoop.h"
#include "Framework/StringManager.h"
#include "Framework/XMLDocument.h"
#include "Screens/Common/CreditsText.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Common/ScriptedScreen.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/Task.h"
#include "Screens/Level/TaskList.h"
#include "Script/Console.h"
#include "Script/Profiler.h"
#include "Script/ScriptManager.h"

namespace {

// The font registry's map is built at its place in the order, so it goes after the later
// globals at exit.
void BuildFontRegistry(lua_State*) { FontRegistry::Instance(); }

// The order in which the classes reach the scripts. A class whose script base comes from
// another row must come after that row. Rows for classes added later go in at their place.
const ScriptRegistration kRegistrations[] = {
    {"RegisterXMLBindings", &RegisterXMLBindings},
    {"FontRegistry", &BuildFontRegistry},
    {"RegisterProfiler", &RegisterProfiler},
    {"RegisterTimer", &RegisterTimer},
    {"RegisterAnimationBindings", &RegisterAnimationBindings},
    {"RegisterEntityBindings", &RegisterEntityBindings},
    {"RegisterAnimEntity", &RegisterAnimEntity},
    {"RegisterCTextEntity", &RegisterCTextEntity},
    {"RegisterCButtonExEntity", &RegisterCButtonExEntity},
    {"RegisterAnimationEffector", &RegisterAnimationEffector},
    {"RegisterAutoRegAnimationEffector", &RegisterAutoRegAnimationEffector},
    {"RegisterGameObject", &RegisterGameObject},
    {"RegisterScreenEntity", &RegisterScreenEntity},
    {"RegisterScreenEx", &RegisterScreenEx},
    {"RegisterConsole", &RegisterConsole},
    {"RegisterScriptedScreen", &RegisterScriptedScreen},
    {"RegisterTask", &RegisterTask},
    {"RegisterTaskList", &RegisterTaskList},
    {"RegisterPlayField", &RegisterPlayField},
    {"RegisterLevelScreen", &RegisterLevelScreen},
    {"RegisterPanel", &RegisterPanel},
    {"RegisterCParticleSystemEntity", &RegisterCParticleSystemEntity},
    {"RegisterRenderClipper", &RegisterRenderClipper},
    {"RegisterCompositionElement", &RegisterCompositionElement},
    {"RegisterCompositionSequence", &RegisterCompositionSequence},
    {"RegisterSoundEntity", &RegisterSoundEntity},
    {"RegisterCreditsText", &RegisterCreditsText},
};

bool g_done = false;

}  // namespace

const ScriptRegistration* GetScriptRegistrations(size_t& size) {
    size = sizeof kRegistrations / sizeof kRegistrations[0];
    return kRegistrations;
}

void RunScriptRegistrations() {
    if (g_done) return;
    g_done = true;
    // The first use makes the host and its state.
    lua_State* L = CScriptManager::GetInstance()->GetState();
    if (L) {
        for (const ScriptRegistration& row : kRegistrations) {
            // A row that fails costs its own classes only.
            try {
                row.run(L);
            } catch (const std::exception& e) {
                CScriptManager::GetInstance()->ReportErrorMessage(std::string(row.name) + ": " + e.what());
            }
        }
        ScriptTracking::GuardScriptClasses(L);
    }
    // The globals built after the registrations: the string table with its built-in texts,
    // then the running-loop stack.
    StringManager::Instance();
    GetRunningLoops();
}

bool ScriptRegistrationsDone() { return g_done; }
