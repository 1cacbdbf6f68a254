/*
 * Runs a probe application on the Null video backend and checks how it starts, switches between
 * windowed and full screen, leaves its run loop and routes input. The fixture puts a fake desktop
 * size behind the application's query, so what a test writes into two globals decides whether a
 * windowed start is allowed. The probe counts its callbacks and then hands most of them on to
 * CApplication, so the real behaviour still runs while it is observed. Input arrives either as
 * backend events, which pass through the engine and the run loop, or as a CInputEvent given
 * straight to OnInputEvent. Message boxes and log lines collected by the fixture serve as further
 * evidence, including for the order of shutdown.
 */
#include "Framework/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Support/EngineStart.h"
#include "Framework/Engine/HGE_Impl.h"
#include "Framework/RenderContext.h"
#include "Framework/StringManager.h"

namespace {

// Shared by all tests in the file, so SetUp puts both back to 1280 by 1024. A test that needs
// another size writes it before Start, or before the focus gain that is to notice it.
int g_desktopWidth = 1280;
int g_desktopHeight = 1024;

// Reads the globals at call time, so a later query sees a desktop that was changed while the
// application was running.
bool FakeDesktop(int& width, int& height) {
    width = g_desktopWidth;
    height = g_desktopHeight;
    return true;
}

Video::BackendEvent Event(Video::BackendEvent::Type type, int key = 0, float x = 0, float y = 0) {
    Video::BackendEvent e;
    e.type = type;
    e.key = key;
    e.x = x;
    e.y = y;
    return e;
}

// Records what the run loop and the responder chain hand it.
class ProbeApp : public CApplication {
public:
    // The count goes up before the hook runs, so the hook receives the number of the current
    // frame, starting from 1. The hook also runs before the base class update, so an exit flag set
    // in it belongs to that same frame.
    bool Update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate(updates);
        return CApplication::Update(dt);
    }
    bool Render() override {
        ++renders;
        return CApplication::Render();
    }
    // Pairs the code with the update count to show in which frame an event was dispatched. An
    // event handled after the second update is stored as {2, code}.
    void OnInputEvent(CRunLoop* loop, const CInputEvent& event) override {
        events.push_back({updates, event.code});
        CApplication::OnInputEvent(loop, event);
    }
    void OnRunLoopStop(CRunLoop* loop) override {
        ++stops;
        updatesAtStop = updates;
        CApplication::OnRunLoopStop(loop);
    }
    void OnWindowedModeChanged() override { ++modeChanges; }
    // Counts left presses that reach the application itself. One taken by an element or swallowed
    // by a capture must leave this count alone.
    bool OnLeftButtonDown(const CInputEvent&) override {
        ++ownLeftDowns;
        return false;
    }

    std::function<void(int)> onUpdate;
    // updatesAtStop starts at -1, a value no real count can have, so a stop before the first
    // update would still differ from no stop.
    int updates = 0, renders = 0, stops = 0, updatesAtStop = -1, modeChanges = 0, ownLeftDowns = 0;
    std::vector<std::pair<int, int>> events;  // (update count when dispatched, code)
};

class ApplicationTest : public TestSupport::EngineStartTest {
protected:
    // The desktop query is installed here because Init, called later from Start, already compares
    // the desktop with the screen size.
    void SetUp() override {
        EngineStartTest::SetUp();
        g_desktopWidth = 1280;
        g_desktopHeight = 1024;
        CApplication::SetDesktopSizeQuery(&FakeDesktop);
        StringManager::Instance()->Load("data\\Text\\English.txt");
    }
    void TearDown() override {
        // The application goes first, while the fake query and the engine fixture are still in
        // place. Resetting is harmless if the test already did it, since an empty unique_ptr does
        // not call its deleter.
        app.reset();
        CApplication::SetDesktopSizeQuery(nullptr);
        EngineStartTest::TearDown();
    }

    // A 1024 by 768 application on the Null backend; ini holds the settings file's text.
    bool Start(const std::string& ini = "[SYSTEM]\nWindowed=1\n") {
        // The settings file and the screen size must be in place before Init. The result is that
        // of Init, so a test can also check a failed start.
        WriteFile("app.ini", ini);
        app.reset(new ProbeApp);
        app->SetSaveFolder(saveFolder);
        app->SetScreenSize(1024, 768);
        return app->Init();
    }

    // Joins caption and text with a bar, so one comparison covers the number of boxes, their order
    // and their wording.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes) texts.push_back(box.caption + "|" + box.text);
        return texts;
    }

    struct Deleter {
        // The application is reference counted, so it is destroyed through CRefCounter's
        // DeleteThis instead of a plain delete.
        void operator()(ProbeApp* a) const { static_cast<CRefCounter*>(a)->DeleteThis(); }
    };
    std::unique_ptr<ProbeApp, Deleter> app;
};

const std::string kForcing = "Warning!|Your screen resolution is not supported for windowed game mode.\n"
                             "Game will be automatically switched to full screen.";
const std::string kCannot = "Warning!|The game cannot be switched to windowed mode\n"
                            "because your screen resolution is not supported.";

struct DesktopCase {
    int width, height;
    bool forced;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter when a case
// fails.
void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << (c.forced ? " forced" : " not forced");
}

class ForcedFullScreenTest : public ApplicationTest, public ::testing::WithParamInterface<DesktopCase> {};

// The screen is 1024 by 768. A desktop of 1280 by 768 is wider but no taller, so full screen is
// forced; 1280 by 1024 exceeds both sizes and stays windowed. The flag, the application's answer
// and the backend's state must agree, and kForcingFullScreen must be clear again once the start is
// over.
TEST_P(ForcedFullScreenTest, WindowedStartAgainstTheDesktopSize) {
    g_desktopWidth = GetParam().width;
    g_desktopHeight = GetParam().height;
    ASSERT_TRUE(Start());
    EXPECT_EQ((app->GetFlags() & CApplication::kFullScreenForced) != 0, GetParam().forced);
    EXPECT_EQ(app->IsFullScreen(), GetParam().forced);
    EXPECT_EQ(Video::NullBackend::Current()->Windowed(), !GetParam().forced);
    if (GetParam().forced)
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kForcing});
    else
        EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app->GetFlags() & CApplication::kForcingFullScreen, 0u);
}

// Equal in either dimension is enough to force full screen.
INSTANTIATE_TEST_SUITE_P(, ForcedFullScreenTest,
                         ::testing::Values(DesktopCase{1024, 768, true}, DesktopCase{1280, 768, true},
                                           DesktopCase{1024, 1024, true}, DesktopCase{1280, 1024, false},
                                           DesktopCase{800, 600, true}),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique, hence the "x" between the two sizes.
                             return "Desktop" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(ApplicationTest, ShrunkDesktopIsSeenAtTheNextFocusGain) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app->IsFullScreen());
    // The desktop shrinks while the window is inactive. The focus gain has to query the size
    // again, because the 1280 by 1024 read at the start would still allow a window.
    app->OnFocusLost();
    EXPECT_EQ(app->GetFlags() & CApplication::kWindowActive, 0u);
    g_desktopWidth = 1024;
    g_desktopHeight = 768;
    app->OnFocusGain();
    EXPECT_NE(app->GetFlags() & CApplication::kWindowActive, 0u);
    EXPECT_EQ(app->GetDesktopWidth(), 1024);
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kForcing});
}

TEST_F(ApplicationTest, WindowedIsRefusedWhileFullScreenIsForced) {
    g_desktopWidth = 1024;
    g_desktopHeight = 768;
    ASSERT_TRUE(Start("[SYSTEM]\nWindowed=0\n"));
    EXPECT_TRUE(boxes.empty());  // already full screen: nothing to force
    // A baseline, because the start may already have switched the backend. Asking for full screen
    // when it is already on must not add to it.
    const int switches = Video::NullBackend::Current()->SetWindowedCount();

    app->SetFullScreen(true);
    EXPECT_EQ(Video::NullBackend::Current()->SetWindowedCount(), switches);
    app->SetFullScreen(false);
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kCannot});

    // The engine's own switch (Alt+Enter) asks first and is vetoed the same way.
    EXPECT_FALSE(HGE_Impl::Instance()->ToggleWindowedMode());
    EXPECT_TRUE(app->IsFullScreen());
    // The refused SetFullScreen and the vetoed toggle show one box each. The mode never changed,
    // so the application was not notified.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(app->modeChanges, 0);
}

TEST_F(ApplicationTest, NotForcedSwitchesBothWaysAndTellsTheApplication) {
    ASSERT_TRUE(Start());
    app->SetFullScreen(true);
    EXPECT_TRUE(app->IsFullScreen());
    app->SetFullScreen(false);
    EXPECT_FALSE(app->IsFullScreen());
    EXPECT_TRUE(HGE_Impl::Instance()->ToggleWindowedMode());
    EXPECT_TRUE(app->IsFullScreen());
    // Three switches took place but the count is 1, so a notification does not follow every
    // switch.
    EXPECT_EQ(app->modeChanges, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ApplicationTest, InitSetsUnlimitedFramesAndKeepsOneEngineReference) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->GetHGE()->System_GetState(HGE_FPS), HGEFPS_UNLIMITED);
    EXPECT_NE(GetRenderContext(), nullptr);
    app.reset();
    // Every reference taken during start-up was given back: the engine object is gone.
    EXPECT_EQ(HGE_Impl::Instance(), nullptr);
}

TEST_F(ApplicationTest, FailedEngineStartAnswersFalseAndReleasesTheEngine) {
    // Must be set before Start, which opens the backend. The application object exists even after
    // a failed Init, so it is still reset before the engine is checked.
    Video::NullBackend::FailNextOpen(true);
    EXPECT_FALSE(Start());
    app.reset();
    EXPECT_EQ(HGE_Impl::Instance(), nullptr);
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"ERORR: Error HGE creating.", "----HINT: HGE is destroyed."}), "");
}

TEST_F(ApplicationTest, WithoutSoundDeviceTwoBoxesComeFirstLocalizedThenTheEngines) {
    RemoveSoundDevice();
    ASSERT_TRUE(Start());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(BoxTexts()[0], "Warning!|Sound card not detected. The game will continue without audio.");
    EXPECT_EQ(boxes[0].icon, Platform::MessageBoxIcon::Warning);
    EXPECT_EQ(BoxTexts()[1], "Warning|Sound Card not detected. The game will continue without audio.");
}

// Exit requested during frame N: frame N is completed (its events dispatched) and drawn; frame
// N + 1 only stops the loop.
TEST_F(ApplicationTest, ExitDuringFrameNStopsTheLoopAtFrameNPlusOne) {
    ASSERT_TRUE(Start());
    // The key pressed in update 2 is recorded with count 3, so an injected event waits for the
    // next frame. The exit flag is set during update 3, before that dispatch, and yet the key
    // still arrives and the third render still happens.
    app->onUpdate = [this](int n) {
        if (n == 2) Video::NullBackend::Current()->InjectEvent(Event(Video::BackendEvent::KeyDown, HGEK_A));
        if (n == 3) app->SetExitFlag(true);
    };
    app->Run();
    EXPECT_EQ(app->updates, 3);
    EXPECT_EQ(app->renders, 3);
    EXPECT_EQ(app->stops, 1);
    EXPECT_EQ(app->updatesAtStop, 3);
    ASSERT_EQ(app->events.size(), 1u);
    EXPECT_EQ(app->events[0], std::make_pair(3, int(CInputEvent::kKeyDown)));
    EXPECT_FALSE(app->GetRunLoop()->IsRunning());
    EXPECT_TRUE(GetRunningLoops().empty());
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheRunAndTheLoopLeavesTheStack) {
    ASSERT_TRUE(Start());
    app->onUpdate = [](int n) {
        if (n == 2) Video::NullBackend::Current()->InjectEvent(Event(Video::BackendEvent::CloseRequested));
    };
    app->Run();
    EXPECT_EQ(app->updates, 2);
    // Unlike the exit flag, a close request ends the run without OnRunLoopStop, and no third
    // update follows.
    EXPECT_EQ(app->stops, 0);
    EXPECT_FALSE(app->GetRunLoop()->IsRunning());
    EXPECT_TRUE(GetRunningLoops().empty());
    app.reset();
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"----HINT: StringManager is destroyed.", "----HINT: HGE is destroyed."}),
              "");
}

struct CodeCase {
    int type, key;
    int code;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << "type " << c.type << " key " << c.key << " -> code " << c.code;
}

class InputEventCodeTest : public ::testing::TestWithParam<CodeCase> {};

// Middle button and unknown types give code 0, but position and wheel are copied whatever the
// type.
TEST_P(InputEventCodeTest, EngineEventGivesItsCode) {
    hgeInputEvent e{};
    e.type = GetParam().type;
    e.key = GetParam().key;
    e.x = 12.5f;
    e.y = 7;
    e.wheel = -2;
    CInputEvent event(e);
    EXPECT_EQ(event.code, GetParam().code);
    EXPECT_FLOAT_EQ(event.x, 12.5f);
    EXPECT_FLOAT_EQ(event.y, 7);
    EXPECT_EQ(event.wheel, -2);
}

INSTANTIATE_TEST_SUITE_P(
    , InputEventCodeTest,
    ::testing::Values(CodeCase{INPUT_KEYDOWN, HGEK_A, 7}, CodeCase{INPUT_KEYUP, HGEK_A, 8},
                      CodeCase{INPUT_MBUTTONDOWN, HGEK_LBUTTON, 1}, CodeCase{INPUT_MBUTTONDOWN, HGEK_RBUTTON, 3},
                      CodeCase{INPUT_MBUTTONUP, HGEK_LBUTTON, 2}, CodeCase{INPUT_MBUTTONUP, HGEK_RBUTTON, 4},
                      CodeCase{INPUT_MOUSEMOVE, 0, 5}, CodeCase{INPUT_MOUSEWHEEL, 0, 6},
                      CodeCase{INPUT_MBUTTONDOWN, HGEK_MBUTTON, 0}, CodeCase{INPUT_MBUTTONUP, HGEK_MBUTTON, 0},
                      CodeCase{0, 0, 0}, CodeCase{99, 0, 0}),
    [](const ::testing::TestParamInfo<CodeCase>& info) {
        return "Type" + std::to_string(info.param.type) + "Key" + std::to_string(info.param.key);
    });

TEST_F(ApplicationTest, ButtonEventsWithoutElementsReachOnlyTheApplication) {
    ASSERT_TRUE(Start());
    Video::NullBackend* backend = Video::NullBackend::Current();
    // Events injected before Run are dispatched in the first frame after its update, so all three
    // are recorded with count 1 and in the order of injection.
    backend->InjectEvent(Event(Video::BackendEvent::MouseMove, 0, 50, 60));
    backend->InjectEvent(Event(Video::BackendEvent::MouseButtonDown, HGEK_MBUTTON));
    backend->InjectEvent(Event(Video::BackendEvent::MouseButtonDown, HGEK_LBUTTON));
    app->onUpdate = [this](int n) {
        if (n == 1) app->SetExitFlag(true);
    };
    app->Run();
    EXPECT_EQ(app->events, (std::vector<std::pair<int, int>>{{1, 5}, {1, 0}, {1, 1}}));
    // The middle button reached nobody; the left button ended at the application's responder.
    EXPECT_EQ(app->ownLeftDowns, 1);
    EXPECT_EQ(app->GetHoverElement(), nullptr);
}

class BoxElement : public CElement {
public:
    // The upper bounds are exclusive: 10 is inside and 20 is not. The hover test uses 15 for a hit
    // and 30 for a miss.
    bool HitTest(float x, float y) override { return x >= 10 && x < 20 && y >= 10 && y < 20; }
    bool OnMouseEnter(const CInputEvent&) override {
        journal += "enter ";
        return true;
    }
    bool OnMouseLeave(const CInputEvent&) override {
        journal += "leave ";
        return true;
    }
    bool OnLeftButtonDown(const CInputEvent&) override {
        journal += "down ";
        return true;
    }
    std::string journal;
};

TEST_F(ApplicationTest, HoverFollowsTheMouseAndButtonsGoToTheHoverElement) {
    ASSERT_TRUE(Start());
    // The test keeps its own reference, so the journal can be read whatever the tree does with the
    // child.
    CPointer<BoxElement> box(new BoxElement);
    app->AddChild(box.get());
    HGE* hge = app->GetHGE();
    CInputEvent move;
    move.code = CInputEvent::kMouseMove;
    CInputEvent down;
    down.code = CInputEvent::kLeftButtonDown;

    // The position is set on the engine and the event carries only a code, so hovering depends on
    // the engine's mouse position. The first press goes to the box, which takes it; the second
    // comes after the box was left and ends at the application, giving ownLeftDowns 1.
    hge->Input_SetMousePos(15, 15);
    app->OnInputEvent(nullptr, move);
    EXPECT_EQ(app->GetHoverElement(), box.get());
    app->OnInputEvent(nullptr, down);
    hge->Input_SetMousePos(30, 30);
    app->OnInputEvent(nullptr, move);
    EXPECT_EQ(app->GetHoverElement(), nullptr);
    app->OnInputEvent(nullptr, down);
    EXPECT_EQ(box->journal, "enter down leave ");
    EXPECT_EQ(app->ownLeftDowns, 1);
}

// Writes to a list and a counter owned by the test, which must outlive the recorder. The counter
// rises in the destructor, so it shows when the application has released a handler.
class PointRecorder : public CInvocationArg<Point> {
public:
    explicit PointRecorder(std::vector<Point>* points, int* deaths) : m_points(points), m_deaths(deaths) {}
    ~PointRecorder() override { ++*m_deaths; }
    void Invoke(Point p) override { m_points->push_back(p); }

private:
    std::vector<Point>* m_points;
    int* m_deaths;
};

TEST_F(ApplicationTest, CaptureTakesMovesWhileTheLeftButtonIsHeld) {
    ASSERT_TRUE(Start());
    std::vector<Point> moves, ends;
    int deaths = 0;
    HGE* hge = app->GetHGE();
    // Hold the left button: the engine learns it from the window system during a frame.
    Video::NullBackend::Current()->InjectEvent(Event(Video::BackendEvent::MouseMove, 0, 5, 6));
    Video::NullBackend::Current()->InjectEvent(Event(Video::BackendEvent::MouseButtonDown, HGEK_LBUTTON));
    // The injected press is not visible in the key state until the engine has run a frame. Without
    // it the button would count as up and the capture would end at the next event.
    HGE_Impl::Instance()->RunFrames(1);
    ASSERT_TRUE(hge->Input_GetKeyState(HGEK_LBUTTON));

    app->BeginCapture(new PointRecorder(&moves, &deaths), new PointRecorder(&ends, &deaths));
    EXPECT_NE(app->GetFlags() & CApplication::kInputCaptured, 0u);
    ASSERT_EQ(moves.size(), 1u);  // at once, with the present position
    EXPECT_EQ(moves[0], Point(5, 6));

    CInputEvent move;
    move.code = CInputEvent::kMouseMove;
    hge->Input_SetMousePos(8, 9);
    app->OnInputEvent(nullptr, move);
    CInputEvent down;
    down.code = CInputEvent::kLeftButtonDown;
    app->OnInputEvent(nullptr, down);  // ignored while captured
    EXPECT_EQ(app->ownLeftDowns, 0);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], Point(8, 9));

    CInputEvent up;
    up.code = CInputEvent::kLeftButtonUp;
    // The end handler gets the engine's current position, (8, 9), since the event itself was given
    // none.
    app->OnInputEvent(nullptr, up);
    EXPECT_EQ(app->GetFlags() & CApplication::kInputCaptured, 0u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], Point(8, 9));
    EXPECT_EQ(deaths, 2);  // both handlers let go
}

TEST_F(ApplicationTest, CaptureEndsAtAnyEventOnceTheButtonIsUp) {
    ASSERT_TRUE(Start());
    std::vector<Point> moves, ends;
    int deaths = 0;
    // No button is held here, yet the start still reports one move. The key event then ends the
    // capture: the end handler runs once, no second move is sent and both handlers are released.
    app->BeginCapture(new PointRecorder(&moves, &deaths), new PointRecorder(&ends, &deaths));
    CInputEvent key;
    key.code = CInputEvent::kKeyDown;
    app->OnInputEvent(nullptr, key);
    EXPECT_EQ(app->GetFlags() & CApplication::kInputCaptured, 0u);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(deaths, 2);
}

TEST_F(ApplicationTest, RenderCountsFramesAndDrawsTheTree) {
    ASSERT_TRUE(Start());
    // Render is called without the run loop, and the counter is compared with its value after the
    // start, so the starting number does not matter.
    const int before = GetRenderContext()->GetFrame();
    app->Render();
    app->Render();
    EXPECT_EQ(GetRenderContext()->GetFrame(), before + 2);
}

}  // namespace
