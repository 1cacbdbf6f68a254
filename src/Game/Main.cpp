// Entry point. The program reads no command line. Until the game's own application object takes
// over, CScriptedApplication with the game's identity runs the whole start-up (the start-up
// scripts first), the frame loop and the shut-down.
#include <string>

#include "Framework/StringManager.h"
#include "Game/ScriptedApplication.h"
#include "Platform/System/KnownFolders.h"
#include "Platform/System/MessageBox.h"
#include "Script/Registrations.h"

namespace {

const char kStorageSubPath[] = "Dalmor Quenby\\Tobbel the Skellan 2\\";

// The user's data folder with the game's sub-path; empty (the working folder) when it cannot be
// written.
std::string FindStorageFolder() {
    std::string folder = GetSpecialFolderPath(kStorageSubPath, Platform::FolderAppData);
    if (IsFolderWritable(folder)) return folder;
    Platform::ShowMessageBox(nullptr, "Unable to find suitable folder to save data", "Storage path error",
                             Platform::MessageBoxIcon::Information);
    return std::string();
}

}  // namespace

int main() {
    // Every script class exists before anything else runs.
    RunScriptRegistrations();

    // The start-up warnings take their texts from the string table.
    StringManager::Instance()->Load("data\\Text\\English.txt");

    CApplication* app = new CScriptedApplication();
    app->SetTitle("Skellan Tobbel 2: Ostrel Kamby");
    app->SetVersion("");
    app->SetSaveFolder(FindStorageFolder());
    app->SetResourceScript("data\\Resource\\main.res");
    app->SetScreenSize(1024, 768);

    const bool started = app->Init();
    if (started) app->Run();
    // Deleted through its counted base whether or not it started; the shut-down logs either way.
    static_cast<CRefCounter*>(app)->DeleteThis();
    return started ? 0 : 1;
}
