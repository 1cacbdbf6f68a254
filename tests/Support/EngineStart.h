// Fixture for tests that run the engine object's real start-up and shut-down: the Null video
// backend, a recording audio device as the default device, recorded message boxes, and a
// storage folder of its own (unique per process and test) that holds app.ini, app.log and
// Log.html.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/GameLog.h"
#include "Support/LogRows.h"
#include "ScopedEnv.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Platform/System/MessageBox.h"
#include "Platform/Video/Backend.h"
#include "Platform/Video/Null/NullBackend.h"

namespace TestSupport {

class EngineStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterised tests have a "/" in their names.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder = std::filesystem::temp_directory_path() / ("enginestart-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        saveFolder = folder.string() + "/";
        Video::SetBackendFactory(&Video::CreateNullBackend);
        Platform::SetMessageBoxSink(&boxes);
        device = new audiere::RecordingDevice;
        audiere::SetDefaultDeviceOverride(device.get());
    }

    void TearDown() override {
        audiere::SetDefaultDeviceOverride(nullptr);
        device = nullptr;
        Platform::SetMessageBoxSink(nullptr);
        Video::SetBackendFactory(nullptr);
        // The log is process-wide; it must not go on writing into a removed folder.
        GetGameLog()->SetPath("");
        std::filesystem::remove_all(folder);
    }

    // No sound device: the default device is the real one, on an SDL driver that does not exist.
    void RemoveSoundDevice() {
        audiere::SetDefaultDeviceOverride(nullptr);
        device = nullptr;
        env.Set("SDL_AUDIODRIVER", "no-such-driver");
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }

    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::vector<std::string> AppLogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile("app.log"));
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }

    // The Info, Warning and Error rows' messages of Log.html, in order, as "Info: text".
    std::vector<std::string> HtmlRows() const { return LogPageRows(ReadFile("Log.html")); }

    // Empty when expected occurs in lines in this order (other lines may come between);
    // otherwise the first expected line that was not found in its place.
    static std::string MissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
        size_t at = 0;
        for (const std::string& want : expected) {
            while (at < lines.size() && lines[at] != want) ++at;
            if (at == lines.size()) return want;
            ++at;
        }
        return std::string();
    }

    std::filesystem::path folder;
    std::string saveFolder;
    std::vector<Platform::RecordedMessageBox> boxes;
    audiere::RefPtr<audiere::RecordingDevice> device;
    ScopedEnv env;
};

}  // namespace TestSupport
