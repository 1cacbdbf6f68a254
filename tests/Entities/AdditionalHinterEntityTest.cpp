// The extra hinter: asks its predicate every 15 seconds of its own unpaused updates and calls
// "StartExtraHint" when it answers true; paused time does not count, and a Go after a pause (its
// own or its parent's) waits the whole 15 seconds again.
#include "Entities/AdditionalHinterEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EntityProbe.h"
#include "Support/ScriptHost.h"

using TessikFramework::CEntity;

namespace {

// Frames of a quarter second add up to 15 exactly: the 60th frame is the one.
const float kFrame = 0.25f;

class AdditionalHinterEntityTest : public TestSupport::ScriptHostTest<AdditionalHinterEntityTest> {
public:
    void RegisterBindings() {}

protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        host->DoString("hints = {} frame = 0 function StartExtraHint() hints[#hints + 1] = frame end");
    }
    void TearDown() override {
        host->DoString("StartExtraHint = nil hints = nil frame = nil");
        ScriptHostTest::TearDown();
    }

    AdditionalHinterEntity* Hinter(bool answer = true) {
        auto* hinter = new AdditionalHinterEntity();
        hinter->SetPredicate([this, answer] {
            ++asked;
            return answer;
        });
        engine.Frame(0);  // adopted: counted from the next frame on
        return hinter;
    }

    // Frames numbered on from the last run; the script notes the number of each call.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            host->DoString("frame = " + std::to_string(frame));
            engine.Frame(kFrame);
        }
    }

    std::string Hints() {
        host->DoString("result = table.concat(hints, ',')");
        lua_getglobal(L, "result");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    int frame = 0;
    int asked = 0;
    TestSupport::EntityTestEngine engine;
};

TEST_F(AdditionalHinterEntityTest, ATruePredicateStartsTheExtraHintEvery15Seconds) {
    Hinter();
    Run(59);
    EXPECT_EQ(Hints(), "");
    EXPECT_EQ(asked, 0);
    Run(181);  // 60 s in all
    EXPECT_EQ(Hints(), "60,120,180,240");
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(AdditionalHinterEntityTest, AFalseOrMissingPredicateNeverCallsTheScript) {
    Hinter(false);
    auto* bare = new AdditionalHinterEntity();
    engine.Frame(0);
    Run(130);
    EXPECT_EQ(Hints(), "");
    EXPECT_EQ(asked, 2);
    bare->CheckHint();
    EXPECT_EQ(Hints(), "");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(AdditionalHinterEntityTest, PausedTimeDoesNotCountAndGoWaitsTheWhole15SecondsAgain) {
    AdditionalHinterEntity* hinter = Hinter();
    Run(40);  // 10 s
    hinter->Stop();
    Run(100);
    EXPECT_EQ(Hints(), "");
    EXPECT_FLOAT_EQ(hinter->GetElapsed(), 10);

    hinter->Go();  // frame 140
    EXPECT_FLOAT_EQ(hinter->GetElapsed(), 0);
    Run(59);
    EXPECT_EQ(Hints(), "");
    Run(1);
    EXPECT_EQ(Hints(), "200");

    // A Go while running changes nothing.
    Run(20);
    hinter->Go();
    EXPECT_FLOAT_EQ(hinter->GetElapsed(), 5);
    Run(40);
    EXPECT_EQ(Hints(), "200,260");
}

TEST_F(AdditionalHinterEntityTest, AGoUnderAPausedParentRestartsTheWaitToo) {
    CEntity* parent = engine.Add(new CEntity());
    AdditionalHinterEntity* hinter = Hinter();
    hinter->AttachTo(parent);
    Run(40);
    parent->Stop();
    Run(100);
    EXPECT_FLOAT_EQ(hinter->GetElapsed(), 10);
    hinter->Go();
    parent->Go();
    EXPECT_FLOAT_EQ(hinter->GetElapsed(), 0);
    Run(60);
    EXPECT_EQ(Hints(), "200");
}

}  // namespace
