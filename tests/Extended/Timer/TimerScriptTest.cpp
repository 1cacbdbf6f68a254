// The script class "Timer": scripts get timers that the program owns and can only clear them.
#include <gtest/gtest.h>

#include <string>

#include "Extended/Timer/Timer.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Support/ScriptLog.h"

namespace {

class TimerScriptTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        RunScriptRegistrations();
        host = CScriptManager::GetInstance();
        ASSERT_NE(nullptr, host->GetState());
        host->SetGlobal("timer", &timer);
        // The console that the first script error makes asks for its commands: none here.
        host->DoString("function RegisterConsoleCommands() end");
    }
    void TearDown() override {
        host->DoString("timer = nil ClearIt = nil collectgarbage()");
        ScriptLogTest::TearDown();
    }

    CScriptManager* host = nullptr;
    Timer timer;
};

}  // namespace

TEST_F(TimerScriptTest, AScriptClearsATimerFromInsideItsTick) {
    int runs = 0;
    host->DoString("function ClearIt() timer:Clear() end");
    timer.AddAction(MakeScriptCall("ClearIt"), 0.0f, ACTION_LABEL);
    timer.AddAction([&] { ++runs; }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    timer.AddAction([&] { ++runs; }, 0.5f, ACTION_LABEL);
    timer.Update(0.25f);
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_EQ(1, runs);  // the due action after the clear still ran in that tick
    timer.Update(0.25f);
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(TimerScriptTest, ScriptsCannotMakeOrMisuseTimers) {
    timer.AddAction([] {}, 1.0f, ACTION_LABEL);
    host->DoString("Timer()");
    host->DoString("timer.Clear()");
    host->DoString("timer:Clear(1)");
    ASSERT_EQ(3u, ErrorRows().size());
    EXPECT_EQ(1u, timer.GetActionCount());
    // The script's reference does not own the timer: collecting it leaves the timer alone.
    host->DoString("timer = nil collectgarbage()");
    EXPECT_EQ(1u, timer.GetActionCount());
}
