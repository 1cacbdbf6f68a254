// Entry point. The program reads no command line: the game application does the whole start-up,
// the frame loop and the shut-down.
#include "Game/GameApp.h"
#include "Script/Registrations.h"

int main() {
    // Every script class exists before anything else runs.
    RunScriptRegistrations();

    GameApp* app = new GameApp();
    const bool started = app->Init();
    if (started) app->Run();
    // Deleted through its counted base whether or not it started; the shut-down logs either way.
    static_cast<CRefCounter*>(app)->DeleteThis();
    // A start-up that failed is not reported as success.
    return started ? 0 : 1;
}
