// The real program, started as a player starts it (working folder at the repo root, storage
// folder under XDG_DATA_HOME) on the offscreen GL driver, stopped with SIGTERM while it runs its
// frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Framework/GameLog.h"
#include "Support/GameProgram.h"
#include "Support/LogRows.h"
#include "Support/ScriptLog.h"

#ifdef SKELLAN_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace fs = std::filesystem;

using TestSupport::CountOf;
using TestSupport::ReadWholeFile;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Empty when expected occurs in this order; otherwise the first expected item not found.
std::string MissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at] != want) ++at;
        if (at == lines.size()) return want;
        ++at;
    }
    return std::string();
}

// The rows after position from, as "Info: text".
std::vector<std::string> Rows(const std::string& text, size_t from) {
    return TestSupport::LogPageRows(text.substr(from));
}

const std::vector<std::string> kStartLines = {
    "----HINT: HGE is created.",
    "----HINT: AudioManager is created.",
    "----HINT: Audio device is created.",
    "----HINT: ResourceManager is created. Resource file: data\\Resource\\main.res",
    "----HINT: Init resource group is loaded.",
    "----HINT: EntityManager is created.",
    "----HINT: StringManager is created.",
};
const std::vector<std::string> kStopLines = {
    "----HINT: StringManager is destroyed.",   "----HINT: EntityManager is destroyed (0).",
    "----HINT: AudioManager is destroyed (0).", "----HINT: ResourceManager is destroyed.",
    "----HINT: HGE is destroyed.",
};

class StartStopTest : public TestSupport::GameProgramTest {
protected:
    StartStopTest() : GameProgramTest("startstop") {}

    void Spawn(const std::string& videoDriver, const std::string& display = std::string()) {
        std::vector<std::string> set = {"SDL_VIDEODRIVER=" + videoDriver};
        if (!display.empty()) set.push_back("DISPLAY=" + display);
        // Under X the leak check stays off, as in tools/screens.sh: its tracer now and then dies at
        // exit among the X GL driver's threads and the status is then 1. The offscreen starts
        // check leaks.
        if (videoDriver == "x11") set.push_back("ASAN_OPTIONS=detect_leaks=0");
        ASSERT_TRUE(GameProgramTest::Spawn(SKELLAN_SOURCE_DIR, set));
    }

    // Waits up to two minutes for the text to appear in the file; false when the child ended first.
    bool WaitForText(const fs::path& file, const std::string& text, int& status) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end && ReadWholeFile(file).find(text) == std::string::npos) {
            if (WaitForExit(status, std::chrono::seconds(0))) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
};

TEST_F(StartStopTest, RunsFramesAndShutsDownInOrderOnSigterm) {
    // Six earlier runs: only the last five of them may stay.
    fs::create_directories(storage);
    for (int run = 1; run <= 6; ++run) {
        CGameLog log;
        log.SetMachineDescriber([run] {
            MachineDescription m;
            m.computerName = "earlier-" + std::to_string(run);
            return m;
        });
        log.SetPath((storage / "Log.html").string());
        log.WriteHeader();
        log.Info("row of earlier-" + std::to_string(run));
    }

    Spawn("offscreen");
    ASSERT_GT(child, 0);

    // Wait for the end of the start-up, then let it run frames for a while.
    int status = 0;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        if (AppLog().find("----HINT: StringManager is created.") != std::string::npos) break;
        if ((ended = WaitForExit(status, std::chrono::seconds(0)))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended && AppLog().find("ERORR: Error HGE creating.") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL on this machine:\n" << AppLog();
    ASSERT_FALSE(ended) << "the program ended by itself, status " << status << "\n" << AppLog();
    ASSERT_NE(AppLog().find("----HINT: StringManager is created."), std::string::npos) << AppLog();
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Still running its frame loop: SIGTERM becomes a close request that the loop handles.
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    ASSERT_TRUE(WaitForExit(status, std::chrono::seconds(60))) << "no exit after SIGTERM\n" << AppLog();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> expectedLines = kStartLines;
    expectedLines.insert(expectedLines.end(), kStopLines.begin(), kStopLines.end());
    const std::vector<std::string> lines = Lines(AppLog());
    EXPECT_EQ(MissingInOrder(lines, expectedLines), "") << AppLog();
    EXPECT_EQ(lines.back(), "----HINT: HGE is destroyed.");

    const std::string html = ReadWholeFile(storage / "Log.html");
    EXPECT_EQ(CountOf(html, "Computername:"), 6u);
    EXPECT_EQ(CountOf(html, "Computername: earlier-1<"), 0u);
    for (int run = 2; run <= 6; ++run)
        EXPECT_EQ(CountOf(html, "Computername: earlier-" + std::to_string(run) + "<"), 1u) << run;
    EXPECT_EQ(CountOf(html, "</body></html>"), 1u);
    EXPECT_EQ(html.compare(html.size() - CGameLog::Footer().size(), std::string::npos, CGameLog::Footer()), 0);

    // This run's block is the last one, and its rows follow it.
    const size_t block = html.rfind("Computername: ");
    ASSERT_NE(block, std::string::npos);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(html.compare(block, 14 + std::strlen(host) + 1, "Computername: " + std::string(host) + "<"), 0);
    std::vector<std::string> expectedRows;
    for (const std::vector<std::string>* list : {&kStartLines, &kStopLines})
        for (const std::string& line : *list) expectedRows.push_back("Info: " + line.substr(10));
    for (std::string& row : expectedRows) {
        if (row == "Info: EntityManager is destroyed (0).") row = "Info: EntityManager is destroyed: 0";
        if (row == "Info: AudioManager is destroyed (0).") row = "Info: AudioManager is destroyed: 0";
    }
    expectedRows.insert(expectedRows.begin(), "Info: Production name: Skellan Tobbel 2: Ostrel Kamby ( version:  )");
    // The start-up script runs before the engine starts; its rows waited for the log file.
    expectedRows.insert(expectedRows.begin(),
                        {"Info: Lua: GameInit.lua: start-up script done", "Info: Lua: Profiles loaded: 0 player(s)"});
    EXPECT_EQ(MissingInOrder(Rows(html, block), expectedRows), "");
}

TEST_F(StartStopTest, FailedStartUpEndsWithNonZeroStatusAndKeepsTheLog) {
    // The dummy video driver has no GL: the engine window cannot be made.
    Spawn("dummy");
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_TRUE(WaitForExit(status, std::chrono::seconds(120))) << AppLog();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(MissingInOrder(Lines(AppLog()), {"ERORR: Error HGE creating.", "----HINT: StringManager is destroyed.",
                                               "----HINT: HGE is destroyed."}),
              "")
        << AppLog();
    EXPECT_NE(ReadWholeFile(storage / "Log.html").find(CGameLog::ErrorLabel() + "Error HGE creating."), std::string::npos);
}

}  // namespace

#ifdef SKELLAN_HAVE_X11
namespace {

// An X server of our own for the length of a test.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the number and its line feed separately, and dies of SIGPIPE if the pipe
        // is closed in between: read up to the line feed.
        std::string number;
        char c = 0;
        for (;;) {
            ssize_t n = ::read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~Xvfb() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    std::string display;
};

// The top-level window whose name contains title, or 0.
Window FindWindow(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = std::string(name).find(title) != std::string::npos;
        XFree(name);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

TEST_F(StartStopTest, ClosingTheWindowUnderXEndsWithStatusZero) {
    Xvfb server;
    if (server.display.empty()) GTEST_SKIP() << "Xvfb is not available";
    Display* d = XOpenDisplay(server.display.c_str());
    ASSERT_NE(d, nullptr);

    Spawn("x11", server.display);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_TRUE(WaitForText(storage / "app.log", "----HINT: StringManager is created.", status))
        << "ended by itself\n" << AppLog();
    ASSERT_NE(AppLog().find("Mode: 1024 x 768"), std::string::npos) << AppLog();
    std::this_thread::sleep_for(std::chrono::seconds(1));

    Window w = FindWindow(d, DefaultRootWindow(d), "Skellan Tobbel 2");
    ASSERT_NE(w, 0u);
    XWindowAttributes attrs;
    ASSERT_TRUE(XGetWindowAttributes(d, w, &attrs));
    EXPECT_GE(attrs.width, 1024);
    EXPECT_GE(attrs.height, 768);

    // What a window manager sends when the user closes the window.
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);

    ASSERT_TRUE(WaitForExit(status, std::chrono::seconds(60))) << "no exit after closing\n" << AppLog();
    XCloseDisplay(d);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Lines(AppLog()).back(), "----HINT: HGE is destroyed.");
}

// A players' file in the storage folder that does not read (its closing tag is missing) is moved
// aside at start, replacing an older unreadable copy; the save on the way out then writes the
// template's players in its place. A key ends the loading screen, after which closing the window
// saves the profiles.
TEST_F(StartStopTest, AnUnreadablePlayersFileIsKeptBesideTheNewOne) {
    const std::string broken = "<players current=\"Tereza\" introSeen=\"1\"><player name=\"Tereza\"/>";
    fs::create_directories(storage);
    TestSupport::WriteWholeFile(storage / "users.xml", broken);
    TestSupport::WriteWholeFile(storage / "users.xml.bad", "an older unreadable copy");

    Xvfb server;
    if (server.display.empty()) GTEST_SKIP() << "Xvfb is not available";
    Display* d = XOpenDisplay(server.display.c_str());
    ASSERT_NE(d, nullptr);
    Spawn("x11", server.display);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_TRUE(WaitForText(storage / "Log.html", "Loading done", status)) << "ended by itself\n" << AppLog();
    Window w = FindWindow(d, DefaultRootWindow(d), "Skellan Tobbel 2");
    ASSERT_NE(w, 0u);
    for (int type : {KeyPress, KeyRelease}) {
        XEvent key = {};
        key.xkey.type = type;
        key.xkey.window = w;
        key.xkey.root = DefaultRootWindow(d);
        key.xkey.keycode = XKeysymToKeycode(d, XK_space);
        key.xkey.same_screen = True;
        XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    ASSERT_TRUE(WaitForExit(status, std::chrono::seconds(60))) << "no exit after SIGTERM\n" << AppLog();
    XCloseDisplay(d);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(ReadWholeFile(storage / "users.xml.bad"), broken);
    EXPECT_EQ(ReadWholeFile(storage / "users.xml"), ReadWholeFile(fs::path(SKELLAN_SOURCE_DIR) / "data" / "users.xml"));
    // The sample game's own Warning rows (sounds it does not ship) are not about the file.
    const std::string html = ReadWholeFile(storage / "Log.html");
    std::vector<std::string> warnings;
    for (const std::string& row : Rows(html, html.rfind("Computername: ")))
        if (row.compare(0, 9, "Warning: ") == 0 && row.find("users.xml") != std::string::npos) warnings.push_back(row);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find((storage / "users.xml.bad").string()), std::string::npos) << warnings[0];
}
#endif
