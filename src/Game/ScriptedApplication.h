// The application object of the program until the game's own takes over: the game's start-up
// content before the engine starts (the game manager with its start-up script, the scripts'
// profile manager) and after it (fonts, music, sounds), the global timer ticked every frame, and
// the script state closed while the application's managers still exist.
#pragma once

#include <memory>

#include <luabind/object_fwd.hpp>

#include "Framework/Application.h"

class CScriptedApplication : public CApplication {
public:
    CScriptedApplication();
    ~CScriptedApplication() override;

    // Runs the start-up scripts, hands the profile manager its folder and file, starts the
    // engine, then loads the game's fonts, music and sounds. False when the engine did not start.
    bool Init() override;
    bool Update(float dt) override;

    // The scripts' profile manager (empty when the scripts gave none).
    const luabind::object& GetProfileManager() const { return *m_profileManager; }

private:
    std::unique_ptr<luabind::object> m_profileManager;
};
