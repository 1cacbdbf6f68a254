// The engine object's life, states, log, timer, random numbers and resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(HgeCreate, OnlyVersion180GivesTheOneCountedObject) {
    EXPECT_EQ(hgeCreate(0x170), nullptr);
    HGE* a = hgeCreate(HGE_VERSION);
    HGE* b = hgeCreate(HGE_VERSION);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    b->Release();
    EXPECT_EQ(HGE_Impl::Instance(), a);  // one reference left
    a->Release();
    EXPECT_EQ(HGE_Impl::Instance(), nullptr);
}

TEST(HgeSystem, FailedInitiateLogsAndShutdownIsSafe) {
    NullEngine::Options o;
    o.initiate = false;
    NullEngine engine(o);
    Video::NullBackend::FailNextOpen(true);
    EXPECT_FALSE(engine.hge()->System_Initiate());
    EXPECT_TRUE(engine.LogContains("Can't create window"));
    EXPECT_STRNE(engine.hge()->System_GetErrorMessage(), "");
    engine.hge()->System_Shutdown();
    engine.hge()->System_Shutdown();
    EXPECT_FALSE(engine.hge()->System_Start());  // no window: refuses, does not crash
    EXPECT_EQ(engine.hge()->Texture_Create(4, 4), 0u);
    EXPECT_FALSE(engine.hge()->Gfx_BeginScene());
}

TEST(HgeSystem, LogIsUsableAsSoonAsItsFileIsSetAndStartsEmpty) {
    NullEngine::Options o;
    o.initiate = false;
    NullEngine engine(o);
    const std::string path = engine.Path("other.log");
    engine.WriteFile("other.log", std::string("old run\n"));
    engine.hge()->System_SetState(HGE_LOGFILE, path.c_str());
    engine.hge()->System_Log("%s", "100% of a data text");
    engine.hge()->System_Log("value %d", 7);
    EXPECT_EQ(ReadAll(path), "100% of a data text\nvalue 7\n");
    EXPECT_STREQ(engine.hge()->System_GetState(HGE_LOGFILE), path.c_str());
}

TEST(HgeSystem, AddedStatesReadAsTheirTableSays) {
    NullEngine engine;
    HGE* hge = engine.hge();
    hge->System_SetState(HGE_FRAMEPACING, true);
    EXPECT_FALSE(hge->System_GetState(HGE_FRAMEPACING));  // write-only
    hge->System_SetState(HGE_TEXTURECLAMP, true);
    EXPECT_TRUE(hge->System_GetState(HGE_TEXTURECLAMP));

    struct Callbacks {
        static bool Yes() { return true; }
    };
    hge->System_SetState(HGE_WINDOWEDCHANGEDFUNC, &Callbacks::Yes);
    hge->System_SetState(HGE_CANSWITCHWINDOWEDFUNC, &Callbacks::Yes);
    hge->System_SetState(HGE_EXITFUNC, &Callbacks::Yes);
    EXPECT_EQ(hge->System_GetState(HGE_WINDOWEDCHANGEDFUNC), nullptr);
    EXPECT_EQ(hge->System_GetState(HGE_CANSWITCHWINDOWEDFUNC), nullptr);
    EXPECT_EQ(hge->System_GetState(HGE_EXITFUNC), &Callbacks::Yes);

    EXPECT_EQ(hge->System_GetState(HGE_SCREENWIDTH), 1024);
    hge->System_SetState(HGE_SCREENWIDTH, 640);  // fixed once the window exists
    EXPECT_EQ(hge->System_GetState(HGE_SCREENWIDTH), 1024);
    EXPECT_NE(hge->System_GetState(HGE_HWND), nullptr);
}

TEST(HgeSystem, TitleReachesTheWindowAsUtf8) {
    NullEngine engine;
    engine.hge()->System_SetState(HGE_TITLE, "Tobb\xE8l");  // Windows-1250 c with caron
    EXPECT_EQ(engine.backend().Title(), "Tobb\xC4\x8Dl");
    EXPECT_STREQ(engine.hge()->System_GetState(HGE_TITLE), "Tobb\xE8l");
}

TEST(HgeSystem, SnapshotWritesTheFrameAsBmp) {
    NullEngine engine;
    engine.DrawScene([&] { engine.hge()->Gfx_Clear(0xFF336699); });
    const std::string path = engine.Path("shot.bmp");
    engine.hge()->System_Snapshot(path.c_str());
    HTEXTURE shot = engine.hge()->Texture_Load(path.c_str());
    ASSERT_NE(shot, 0u);
    EXPECT_EQ(engine.hge()->Texture_GetWidth(shot), 1024);
    DWORD* p = engine.hge()->Texture_Lock(shot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF336699u);
    engine.hge()->Texture_Unlock(shot);
}

TEST(HgeTimer, DeltaStaysTheSameThroughoutAFrame) {
    NullEngine engine;  // frames of 10 ms
    float before = -1, after = -2;
    engine.RunFrames(3, [&](int) {
        before = engine.hge()->Timer_GetDelta();
        engine.AdvanceTime(5);
        after = engine.hge()->Timer_GetDelta();
    });
    EXPECT_EQ(before, after);
    // The 5 ms of work fall within the next frame's 10 ms.
    EXPECT_FLOAT_EQ(before, 0.010f);
    EXPECT_NEAR(engine.hge()->Timer_GetTime(), 0.030f, 1e-5);
}

TEST(HgeTimer, FpsZeroRunsUnlimited) {
    NullEngine::Options o;
    o.fps = HGEFPS_UNLIMITED;
    NullEngine engine(o);
    std::vector<float> deltas;
    engine.RunFrames(5, [&](int) { deltas.push_back(engine.hge()->Timer_GetDelta()); });
    ASSERT_EQ(deltas.size(), 5u);
    // Nothing waits but the engine's shortest step of one millisecond.
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 0.001f);
}

TEST(HgeRandom, FixedSeedRepeatsAndRangesHold) {
    NullEngine engine;
    HGE* hge = engine.hge();
    std::vector<int> first, second;
    hge->Random_Seed(42);
    for (int i = 0; i < 50; ++i) first.push_back(hge->Random_Int(0, 1000));
    hge->Random_Seed(42);
    for (int i = 0; i < 50; ++i) second.push_back(hge->Random_Int(0, 1000));
    EXPECT_EQ(first, second);

    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = hge->Random_Int(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        sawMin |= v == -3;
        sawMax |= v == 3;
        float f = hge->Random_Float(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(hge->Random_Int(5, 5), 5);
    int wide = hge->Random_Int(INT_MIN, INT_MAX);  // the full range must not overflow
    (void)wide;
    hge->Random_Seed(0);  // from the clock; just must not fail
    hge->Random_Int(0, 1);
}

TEST(HgeResource, LoadsWholeFilesThroughTheResolver) {
    NullEngine engine;
    engine.WriteFile("Data/Lua/X.lua", std::string("print(1)\0z", 10));
    std::string name = engine.Dir() + "\\data\\LUA\\x.LUA";
    DWORD size = 0;
    void* data = engine.hge()->Resource_Load(name.c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), std::string("print(1)\0z", 10));
    engine.hge()->Resource_Free(data);

    engine.WriteFile("empty.bin", std::string());
    data = engine.hge()->Resource_Load(engine.Path("empty.bin").c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    engine.hge()->Resource_Free(data);

    size = 99;
    EXPECT_EQ(engine.hge()->Resource_Load(engine.Path("missing.bin").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(engine.LogContains("Can't open file: " + engine.Path("missing.bin")));
    EXPECT_FALSE(engine.hge()->Resource_AttachPack("data.pak", "secret"));
}

TEST(HgeResource, EnumeratesFilesAndFoldersByWildcard) {
    NullEngine engine;
    engine.WriteFile("fonts/A.fnt", std::string("a"));
    engine.WriteFile("fonts/b.FNT", std::string("b"));
    engine.WriteFile("fonts/c.png", std::string("c"));
    engine.WriteFile("fonts/sub/d.fnt", std::string("d"));
    std::vector<std::string> files;
    for (char* n = engine.hge()->Resource_EnumFiles((engine.Dir() + "\\Fonts\\*.fnt").c_str()); n;
         n = engine.hge()->Resource_EnumFiles())
        files.push_back(n);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"A.fnt", "b.FNT"}));
    char* folder = engine.hge()->Resource_EnumFolders((engine.Dir() + "/fonts/*").c_str());
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(folder, "sub");
    EXPECT_EQ(engine.hge()->Resource_EnumFolders(), nullptr);
}

}  // namespace
