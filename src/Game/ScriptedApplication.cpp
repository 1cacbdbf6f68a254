#include "Game/ScriptedApplication.h"

#include <string>

#include "Base/GameManager/GameManager.h"
#include "Framework/FontRegistry.h"
#include "Game/GameResources.h"
#include "Script/ScriptCall.h"

namespace {

const char kPlayersFile[] = "data\\users.xml";

}  // namespace

CScriptedApplication::CScriptedApplication() : m_profileManager(new luabind::object()) {}

CScriptedApplication::~CScriptedApplication() {
    // The last reference into the state goes first; then the state is closed, before the
    // entity manager and the other managers are deleted by the base classes.
    *m_profileManager = luabind::object();
    CScriptManager::GetInstance()->Close();
    // The fonts free their images through the engine interface, which is still there now.
    FontRegistry::DeleteAll();
}

bool CScriptedApplication::Init() {
    // The engine interface exists before the first script, so the scripts' engine functions
    // work while the start-up script runs.
    if (!m_hge) m_hge = hgeCreate(HGE_VERSION);

    GameManager::GetInstance()->Init();

    CScriptManager* host = CScriptManager::GetInstance();
    *m_profileManager = host->CallFunction<luabind::object>("GetProfileManager");
    if (m_profileManager->is_valid() && luabind::type(*m_profileManager) != LUA_TNIL) {
        host->CallMethod(*m_profileManager, "SetStoragePath", GetSaveFolder());
        host->CallMethod(*m_profileManager, "SetPlayersFile", std::string(kPlayersFile));
        host->CallMethod(*m_profileManager, "LoadProfiles");
    }

    if (!CApplication::Init()) return false;

    // The game's fonts and sounds, in the order the game application loads them.
    LoadGameFonts(GameFontSet::Early);
    LoadGameAudio(GetAudioManager());
    LoadGameFonts(GameFontSet::Late);
    return true;
}

bool CScriptedApplication::Update(float dt) {
    GameManager::GetInstance()->GetTimer().Update(dt);
    return CApplication::Update(dt);
}
