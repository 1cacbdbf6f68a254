// The start-up logos: the white backdrop and the logo stretched over the screen at the screen's
// opacity, the fade, the switch after 3 seconds or at a key (once), the chain's order and names,
// a logo without its sprite, and the window's close button quitting at once while they run.
#include "Screens/Common/LogoScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/ScriptTracked.h"
#include "Framework/GameLog.h"
#include "Support/EntityFixtures.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TestSupport::DrawnQuad;

namespace {

// The screen after the logos; notes the names it was built with.
class EndScreen : public CScreenEx {
public:
    explicit EndScreen(const std::string& name) : CScreenEx(name) { Built().push_back(name); }
    static std::vector<std::string>& Built() {
        static std::vector<std::string> built;
        return built;
    }
};

// The engine object that counts the questions its exit callback would ask.
class LogoTestEngine : public TestSupport::ResourceTestEngine {
public:
    using ResourceTestEngine::ResourceTestEngine;
    bool OnExit() override {
        ++exitQuestions;
        return false;
    }
    int exitQuestions = 0;
};

const float kDt = 1.0f / 60.0f;

class LogoScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndScreen::Built().clear();
        TessikFramework::g_ExitConfirmation = true;
        hge.WriteFile("logo.png", TestSupport::EncodePng(8, 6, TestSupport::SolidImage(8, 6, 0xFF3060A0)));
        std::string script;
        for (const char* name : {"VantorLogo", "DistrLogo", "DalmorLogo"})
            script += std::string("Sprite ") + name + "\n{\n\ttexture = LogoTexture\n\trect = 0,0,8,6\n}\n";
        LoadScript(script);
        hge.OnRender([this] { engine.Manager().Render(); });
    }

    void TearDown() override {
        TessikFramework::g_ExitConfirmation = true;
        GetGameLog()->SetPath("");
    }

    void LoadScript(const std::string& sprites) {
        engine.LoadResources(
            hge.WriteFile("logos.res", "Texture LogoTexture\n{\n\tfilename = " + hge.Path("logo.png") + "\n}\n" + sprites));
        HTEXTURE texture = 0;
        if (hgeSprite* sprite = engine.GetResourceManager()->GetSprite("VantorLogo")) texture = sprite->GetTexture();
        logoTexture = static_cast<uint32_t>(texture);
    }

    // Frames of the real loop, each updating the entities by dt; the records are the last frame's.
    void Frames(int count, float dt = kDt) {
        const auto frame = [this, dt](int) { engine.Manager().Update(dt); };
        if (count > 1) hge.RunFrames(count - 1, frame);
        hge.ClearRecords();
        hge.RunFrames(1, frame);
    }

    // A screen built outside an update joins the entities at the end of the next one, unmoved.
    void Adopt() { Frames(1, 0.0f); }

    // Frames until the current screen changes; the number of the frame that changed it.
    int FramesUntilSwitch(int limit, float dt) {
        CScreenEntity* before = GameManager::GetInstance()->GetCurrentScreen();
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1, dt);
            if (GameManager::GetInstance()->GetCurrentScreen() != before) return frame;
        }
        return -1;
    }

    // Whether the manager still holds the entity the link names; one deleted is never compared,
    // as a new entity may have its address.
    bool Listed(const ScriptTracking::CWeakTracked<TessikFramework::CEntity>& link) {
        const TessikFramework::CEntity* entity = link.Get();
        if (!entity) return false;
        const auto& all = engine.Manager().GetEntities();
        const auto& pending = engine.Manager().GetPending();
        return std::find(all.begin(), all.end(), entity) != all.end() ||
               std::find(pending.begin(), pending.end(), entity) != pending.end();
    }

    std::string CurrentName() const {
        CScreenEntity* current = GameManager::GetInstance()->GetCurrentScreen();
        return current ? current->GetName() : "";
    }

    static bool CoversScreen(const DrawnQuad& q) {
        return std::fabs(q.v[0].x) < 0.01f && std::fabs(q.v[0].y) < 0.01f && std::fabs(q.v[2].x - 1024) < 0.01f &&
               std::fabs(q.v[2].y - 768) < 0.01f;
    }

    TestSupport::NullEngine hge;
    LogoTestEngine engine{hge.hge()};
    uint32_t logoTexture = 0;
};

typedef CLogoScreen<EndScreen, 2> LastLogo;

TEST_F(LogoScreenTest, ABuiltLogoFadesInFromAFifthAndLetsTheWindowCloseAtOnce) {
    LastLogo* logo = new LastLogo("DalmorLogo");
    Adopt();
    EXPECT_FALSE(TessikFramework::g_ExitConfirmation);
    EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), logo);
    EXPECT_TRUE(logo->IsFocused());
    EXPECT_FLOAT_EQ(logo->GetOpacity(), 0.2f);
    EXPECT_TRUE(logo->IsFadingIn());

    // Fade rate 2 per second: 0.2 + 2 * 0.1.
    Frames(6, kDt);
    EXPECT_NEAR(logo->GetOpacity(), 0.4f, 1e-4f);
    Frames(30, kDt);
    EXPECT_FLOAT_EQ(logo->GetOpacity(), 1.0f);
    EXPECT_FALSE(logo->IsFadingIn());

    // Closing the window quits without asking the application (no exit dialog, no profile save).
    EXPECT_TRUE(TessikFramework::CEngine::ExitFunc());
    EXPECT_EQ(engine.exitQuestions, 0);
    TessikFramework::g_ExitConfirmation = true;
    EXPECT_FALSE(TessikFramework::CEngine::ExitFunc());
    EXPECT_EQ(engine.exitQuestions, 1);
}

TEST_F(LogoScreenTest, TheBackdropAndTheLogoAreStretchedOverTheScreenAtTheScreensOpacity) {
    LastLogo* logo = new LastLogo("VantorLogo");
    ASSERT_NE(logoTexture, 0u);
    const struct {
        float opacity;
        uint32_t alpha;
    } cases[] = {{0.2f, 51}, {0.5f, 127}, {1.0f, 255}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        logo->SetOpacity(c.opacity);
        hge.ClearRecords();
        hge.DrawScene([&] { logo->Render(); });
        const std::vector<DrawnQuad> quads = hge.Quads();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].tex, 0u);
        EXPECT_EQ(quads[1].tex, logoTexture);
        for (const DrawnQuad& q : quads) {
            EXPECT_TRUE(CoversScreen(q));
            for (const hgeVertex& v : q.v) EXPECT_EQ(v.col, (c.alpha << 24) | 0xFFFFFFu);
        }
    }
}

TEST_F(LogoScreenTest, ALogoWithoutItsSpriteDrawsOnlyTheBackdropAndTheChainGoesOn) {
    LoadScript("Sprite VantorLogo\n{\n\ttexture = LogoTexture\n\trect = 0,0,8,6\n}\n");
    LastLogo* logo = new LastLogo("DistrLogo");
    Adopt();
    Frames(2);
    std::vector<DrawnQuad> quads = hge.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tex, 0u);
    EXPECT_TRUE(CoversScreen(quads[0]));

    EXPECT_GT(FramesUntilSwitch(400, kDt), 0);
    EXPECT_EQ(EndScreen::Built(), std::vector<std::string>{"Skellan2Logo"});
    EXPECT_TRUE(logo->IsFadingOut());
}

// Exact binary steps show that 3.0 s itself is not yet enough.
TEST_F(LogoScreenTest, WithoutInputTheNextScreenOpensOnceAfterMoreThanThreeSeconds) {
    const struct {
        float dt;
        int switchFrame;
    } cases[] = {{0.5f, 7}, {0.25f, 13}, {0.125f, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        EndScreen::Built().clear();
        LastLogo* logo = new LastLogo("DalmorLogo");
        const ScriptTracking::CWeakTracked<TessikFramework::CEntity> logoLink(logo);
        Adopt();
        EXPECT_EQ(FramesUntilSwitch(100, c.dt), c.switchFrame);
        EXPECT_FLOAT_EQ(logo->GetElapsed(), c.dt * c.switchFrame);
        EXPECT_TRUE(logo->IsFadingOut());
        // It fades out below the new screen and is then gone; nothing more opens.
        Frames(static_cast<int>(1.0f / c.dt) + 2, c.dt);
        EXPECT_FALSE(Listed(logoLink));
        EXPECT_EQ(EndScreen::Built(), std::vector<std::string>{"Skellan2Logo"});
        GameManager::GetInstance()->GetCurrentScreen()->Destroy();
        Frames(1);
    }

    // At 60 frames a second the switch comes at the 181st update, give or take float rounding.
    new LastLogo("DalmorLogo");
    Adopt();
    const int frame = FramesUntilSwitch(400, kDt);
    EXPECT_GE(frame, 180);
    EXPECT_LE(frame, 181);
}

TEST_F(LogoScreenTest, AKeyOpensTheNextScreenAtOnceAndAKeyDuringTheFadeOutNothingMore) {
    LastLogo* logo = new LastLogo("VantorLogo");
    const ScriptTracking::CWeakTracked<TessikFramework::CEntity> logoLink(logo);
    Adopt();
    Frames(9);
    EXPECT_TRUE(EndScreen::Built().empty());
    hge.Key(HGEK_SPACE);
    Frames(1);
    EXPECT_EQ(EndScreen::Built(), std::vector<std::string>{"Skellan2Logo"});
    EXPECT_TRUE(logo->IsFadingOut());
    EXPECT_NEAR(logo->GetElapsed(), 10 * kDt, 1e-5f);

    Frames(1);
    hge.Key(HGEK_ESCAPE);
    Frames(2);
    EXPECT_EQ(EndScreen::Built().size(), 1u);
    Frames(60);
    EXPECT_FALSE(Listed(logoLink));
    EXPECT_EQ(EndScreen::Built().size(), 1u);
}

TEST_F(LogoScreenTest, TheChainShowsTheThreeLogosInOrderThenTheScreenAfterThem) {
    CLogoChain<EndScreen>* first = new CLogoChain<EndScreen>(LogoChain::ScreenName(0));
    const ScriptTracking::CWeakTracked<TessikFramework::CEntity> firstLink(first);
    first->SetLayer(1.0f);
    Adopt();
    std::vector<std::string> shown{CurrentName()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(FramesUntilSwitch(400, kDt), 0);
        shown.push_back(CurrentName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"VantorLogo", "DistrLogo", "DalmorLogo", "Skellan2Logo"}));
    EXPECT_EQ(EndScreen::Built().size(), 1u);
    EXPECT_FALSE(Listed(firstLink));

    // A key skips one logo at a time: the new logo is not updated in the frame that built it.
    EndScreen::Built().clear();
    GameManager::GetInstance()->GetCurrentScreen()->Destroy();
    Frames(60);
    new CLogoChain<EndScreen>("VantorLogo");
    Adopt();
    Frames(2);
    hge.Key(HGEK_SPACE);
    Frames(1);
    EXPECT_EQ(CurrentName(), "DistrLogo");
    Frames(3);
    EXPECT_EQ(CurrentName(), "DistrLogo");
    EXPECT_TRUE(EndScreen::Built().empty());
}

// The sample data's logos, each a sprite named as its screen.
TEST_F(LogoScreenTest, TheSampleResourceScriptHoldsTheThreeLogos) {
    engine.LoadResources("data\\Resource\\main.res");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(LogoChain::ScreenName(i));
        hgeSprite* sprite = engine.GetResourceManager()->GetSprite(LogoChain::ScreenName(i));
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->GetTexture(), 0u);
        EXPECT_FLOAT_EQ(sprite->GetWidth(), 256.0f);
        EXPECT_FLOAT_EQ(sprite->GetHeight(), 192.0f);
    }
    EXPECT_STREQ(LogoChain::ScreenName(3), "Skellan2Logo");
}

}  // namespace
