/*
 * Keeps one engine and one scratch folder in file-level variables for the life of the process.
 * Engine and WriteFile both go through ScratchDir first, so relative names resolve inside the
 * folder whichever is called first. EndInput trims what the engine gathers between inputs, and the
 * exit handlers undo the setup.
 */
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Framework/Engine/HGE_Impl.h"
#include "Platform/Video/Null/NullBackend.h"

namespace FuzzSupport {

namespace {

std::string g_scratch;
HGE* g_hge = nullptr;
const char kEngineLog[] = "engine.log";
// Beyond this the engine log starts again empty: millions of inputs each log a line or two.
const off_t kMaxLogBytes = 1 << 20;

void RemoveScratch() {
    if (g_scratch.empty()) return;
    // The process leaves the folder before deleting it; if that fails, the folder stays.
    if (chdir("/") != 0) return;
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
}

void ShutDownEngine() {
    if (!g_hge) return;
    g_hge->System_Shutdown();
    g_hge->Release();
    g_hge = nullptr;
    Video::SetBackendFactory(nullptr);
}

}  // namespace

const std::string& ScratchDir() {
    if (g_scratch.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "skellan-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, which then
        // holds the real path.
        if (!mkdtemp(&pattern[0])) Fail("cannot make a scratch folder");
        g_scratch = pattern;
        if (chdir(g_scratch.c_str()) != 0) Fail("cannot enter the scratch folder " + g_scratch);
        std::atexit(&RemoveScratch);
    }
    return g_scratch;
}

HGE* Engine() {
    if (!g_hge) {
        // Must come before the engine starts: the log and ini names are relative. It also
        // registers RemoveScratch ahead of ShutDownEngine, and exit handlers run in reverse, so
        // the engine stops before its folder goes.
        ScratchDir();
        Video::SetBackendFactory(Video::CreateNullBackend);
        g_hge = hgeCreate(HGE_VERSION);
        g_hge->System_SetState(HGE_LOGFILE, kEngineLog);
        g_hge->System_SetState(HGE_INIFILE, "engine.ini");
        g_hge->System_SetState(HGE_TITLE, "Fuzz");
        g_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        g_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        g_hge->System_SetState(HGE_WINDOWED, true);
        g_hge->System_SetState(HGE_USESOUND, false);
        if (!g_hge->System_Initiate()) Fail("the engine does not start on the Null backend");
        std::atexit(&ShutDownEngine);
    }
    return g_hge;
}

std::string WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    ScratchDir();
    std::filesystem::path path(name);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (size) out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so the check below also catches a late write error, as well as a
    // failed open.
    out.close();
    if (!out) Fail("cannot write " + name + " in the scratch folder");
    return name;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    return WriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Does nothing when no target has started the engine.
void EndInput() {
    if (!g_hge) return;
    // The backend keeps every draw until told to forget them.
    if (auto* backend = dynamic_cast<Video::NullBackend*>(static_cast<HGE_Impl*>(g_hge)->GetBackend()))
        backend->ClearRecords();
    struct stat st;
    // Setting the log again starts it empty.
    if (stat(kEngineLog, &st) == 0 && st.st_size > kMaxLogBytes) g_hge->System_SetState(HGE_LOGFILE, kEngineLog);
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz: %s\n", message.c_str());
    std::fflush(stderr);
    // abort skips the exit handlers, so the scratch folder and the input in it stay on disk.
    std::abort();
}

}  // namespace FuzzSupport
