// The credits on the Null backend: the list placed under the script's window, its scroll, wrap,
// clip and fade, scripts without the window or the small logo, the logo object dying under the
// list, the script class, and the shared "Main" font left as the list found it.
#include "Screens/Common/CreditsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Entities/TextEntity.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/FontRegistry.h"
#include "Framework/hgeFontEx.h"
#include "Screens/Common/CreditsText.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/ScriptCall.h"
#include "Support/EntityFixtures.h"
#include "Support/GameScriptTest.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TestSupport::DrawnQuad;

namespace {

// Drives a scripted credits screen on a null renderer and judges the text list by the quads,
// batches and scissor calls that were recorded. Most screen tests hand animations to Lua, load a
// script through Open, then alternate updates with Draw, which clears the records first so that
// each check sees one render. Other tests build a CCreditsText directly, leaving its position free
// of any screen or window. The tests share one registered "Main" font and one small texture, both
// set up anew for each test.
const char* const kCallbacks[] = {"OnSceneLoad", "GetWindow", "OnUpdate"};

// Colours without their alpha byte, because LineY compares after masking with 0xFFFFFF: a heading
// at half opacity, 0x7FFFFF9B, still matches 0xFFFF9B.
const DWORD kHeadingRgb = 0xFFFF9B;
const DWORD kNameRgb = 0xB9FDEE;

// The sample screen's shape: a window at local (512, 100) and an invisible small logo.
const char* const kCreditsScript =
    "function OnSceneLoad(screen)\n"
    "  scr = screen\n"
    "  window = screen:CreateObject('Window', windowAnim, 512, 100, 1, 0, 1, 1)\n"
    "  local logo = screen:CreateObject('LogoMini', logoAnim, 512, 300, 2, 0, 1, 1)\n"
    "  logo:SetOpacity(0)\n"
    "end\n"
    "function GetWindow() return window end\n";

class CreditsScreenTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        // The scripts define their functions and variables as Lua globals, so the names used here
        // are reset before a test loads its own.
        ResetGlobals("scr = nil window = nil windowAnim = nil logoAnim = nil", kCallbacks);
        hge.WriteFile("fixed.png", TestSupport::EncodePng(256, 128, TestSupport::SolidImage(256, 128, 0xFFFFFFFF)));
        FontRegistry::Add("Main", hge.WriteFile("fixed.fnt", TestSupport::FixedFontDescription()));
        font = FontRegistry::Find("Main");
        ASSERT_NE(font, nullptr);
        hge.WriteFile("maker.png", TestSupport::EncodePng(40, 20, TestSupport::SolidImage(40, 20, 0xFFFFFFFF)));
        // The resource text names maker.png by its path, so the image is written before this. The
        // sprite it defines supplies the maker's logo.
        engine.LoadResources(hge.WriteFile("credits.res", "Texture MakerTex { filename = " + hge.Path("maker.png") +
                                                              " }\nSprite DalmorLogoMini { texture = MakerTex "
                                                              "rect = 0,0,40,20 }\n"));
        texture = hge.hge()->Texture_Create(16, 16);
        ASSERT_NE(texture, 0u);
    }

    void TearDown() override {
        // The fonts go while the engine member is still alive; members are destroyed after
        // TearDown returns.
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
        GameScriptTest::TearDown();
    }

    // The script's animations come from here: the objects take them.
    void GiveAnimations() {
        // Call this before Open: OnSceneLoad reads windowAnim and logoAnim as it creates the
        // objects.
        host->SetGlobal("windowAnim", new hgeAnimation(texture, 1, 0, 0, 0, 16, 16));
        // The raw pointer is kept for identity checks. Once the LogoMini object has died it must
        // not be dereferenced.
        logo = new hgeAnimation(texture, 1, 0, 0, 0, 16, 16);
        host->SetGlobal("logoAnim", logo);
    }

    CCreditsScreen* Open(const std::string& script = kCreditsScript) {
        Write("Screens/Credits.lua", script);
        CScriptedScreen* screen = LoadScreen("Screens/Credits.lua");
        // The ASSERT macros cannot be used in a function that returns a value, so callers assert
        // on the returned pointer themselves.
        EXPECT_NE(screen, nullptr);
        // typeid demands exactly CCreditsScreen, where the cast below would also accept a class
        // derived from it.
        EXPECT_EQ(typeid(*screen), typeid(CCreditsScreen));
        return dynamic_cast<CCreditsScreen*>(screen);
    }

    void Run(int frames, float dt = 0.01f) {
        for (int i = 0; i < frames; ++i) engine.Manager().Update(dt);
    }

    // Returns the quads by value, so a caller can keep one drawing and compare it with a later
    // one. hge.Batches() and the backend's calls also describe this drawing until the next Draw.
    std::vector<DrawnQuad> Draw(TessikFramework::CEntity& entity) {
        hge.ClearRecords();
        hge.DrawScene([&] { entity.Render(); });
        return hge.Quads();
    }

    // The y of the highest line drawn in the colour (the font centres its lines on their y), or
    // a large number when none was.
    static float LineY(const std::vector<DrawnQuad>& quads, DWORD rgb) {
        // Corners 0 and 2 are diagonally opposite, so the mean of their y is the line's centre.
        // The smallest y wins because y grows downwards.
        float y = 1e9f;
        for (const DrawnQuad& q : quads)
            if ((q.v[0].col & 0xFFFFFF) == rgb) y = std::min(y, (q.v[0].y + q.v[2].y) / 2);
        return y;
    }

    // The order of these two matters: engine is constructed from hge.hge(), and members are
    // destroyed in reverse, so the null engine outlives it.
    TestSupport::NullEngine hge;
    TestSupport::ResourceTestEngine engine{hge.hge()};
    hgeFontEx* font = nullptr;
    HTEXTURE texture = 0;
    hgeAnimation* logo = nullptr;
};

TEST_F(CreditsScreenTest, TheListScrollsUnderTheWindowIntoTheClip) {
    GiveAnimations();
    CCreditsScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    CCreditsText* text = screen->GetCreditsText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParent(), screen);
    EXPECT_FLOAT_EQ(screen->GetY(), 100);
    // The window at local (512, 100) stands at (512, 200) on the screen.
    EXPECT_FLOAT_EQ(text->GetTextX(), 512);
    EXPECT_FLOAT_EQ(text->GetTextY(), 530);
    EXPECT_FLOAT_EQ(text->GetStartY(), 530);
    EXPECT_EQ(text->GetLogoMini(), logo);

    std::vector<DrawnQuad> quads = Draw(*text);
    // The list's own y of 530, the screen's y of 100 and the heading's offset of 130 add up to
    // 760.
    EXPECT_FLOAT_EQ(LineY(quads, kHeadingRgb), 760);
    EXPECT_FLOAT_EQ(LineY(quads, kNameRgb), 790);
    // Batches without a scissor are skipped below, so this flag makes the test fail if none was
    // clipped at all.
    bool clipped = false;
    for (const auto& batch : hge.Batches()) {
        if (!batch.scissor) continue;
        clipped = true;
        EXPECT_EQ(batch.scissorX, 162);
        EXPECT_EQ(batch.scissorY, 200);
        EXPECT_EQ(batch.scissorH, 410);
    }
    EXPECT_TRUE(clipped);

    // The clip's bottom is at 610: the first heading's line reaches it after 5 seconds.
    for (int i = 0; i < 49; ++i) text->Update(0.1f);
    EXPECT_GT(LineY(Draw(*text), kHeadingRgb), 610);
    text->Update(0.2f);
    EXPECT_LT(LineY(Draw(*text), kHeadingRgb), 610);
}

TEST_F(CreditsScreenTest, OnePassTakesAboutSeventyFourSecondsThenStartsAgain) {
    CCreditsText text;
    text.SetTextPosXY(512, 530);
    int steps = 0;
    float previous = text.GetTextY();
    // The y falls on each step until the list restarts, so a rise marks the new pass. The bound of
    // 2000 ends the loop if that never happens, and the step count then fails the check.
    while (steps < 2000) {
        text.Update(0.1f);
        ++steps;
        if (text.GetTextY() > previous) break;
        previous = text.GetTextY();
    }
    // (530 + 1700) / 30 = 74.3 s.
    EXPECT_GE(steps, 743);
    EXPECT_LE(steps, 745);
    // The restart returns to the exact start position; the distance overshot in the last step is
    // not carried over.
    EXPECT_FLOAT_EQ(text.GetTextY(), 530);
    EXPECT_FLOAT_EQ(text.GetStartY(), 530);
}

TEST_F(CreditsScreenTest, WithoutClippingTheWholeListIsDrawnAndTheClipStillResets) {
    CCreditsText text;
    text.SetTextPosXY(512, 0);
    text.SetClippingEnabled(false);
    std::vector<DrawnQuad> quads = Draw(text);
    ASSERT_FALSE(quads.empty());
    for (const auto& batch : hge.Batches()) EXPECT_FALSE(batch.scissor);
    // The maker's logo is drawn at (512, -300) scaled by 0.7; the closing notice's second line is last.
    EXPECT_FLOAT_EQ(LineY(quads, kHeadingRgb), 130);
    float bottom = 0;
    for (const DrawnQuad& q : quads) bottom = std::max(bottom, q.v[2].y);
    EXPECT_GT(bottom, 1695 + 20);
    int scissors = 0;
    // Starts as true so that a drawing with no scissor call fails as well. The last call must
    // switch the scissor off, or the clip would reach whatever is drawn next.
    bool lastOn = true;
    for (const auto& call : hge.backend().Calls())
        if (call.kind == Video::NullBackend::Call::Scissor) {
            ++scissors;
            lastOn = call.a != 0;
        }
    EXPECT_GE(scissors, 1);
    EXPECT_FALSE(lastOn);
}

// A script may put the list anywhere: a clip corner past the integer range (infinite, NaN or
// 2^31 and more) is far off the screen, and the list is drawn there without a clip.
TEST_F(CreditsScreenTest, AListFarOffTheIntegerRangeSetsNoClip) {
    // C++ leaves the conversion of such floats to int undefined. For instance, 3e9 exceeds the
    // largest 32-bit int, 2147483647, and NaN has no integer value.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float textX, entityY;
    } cases[] = {
        {"x infinite", inf, 0},         {"x minus infinite", -inf, 0}, {"x NaN", std::nanf(""), 0},
        {"x past 2^31", 3e9f, 0},       {"x 2^31 to the left", -3e9f, 0}, {"y infinite", 512, inf},
        {"y NaN", 512, std::nanf("")},  {"y past 2^31", 512, 2147483648.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCreditsText text;
        text.SetTextPosXY(c.textX, 0);
        text.SetXY(0, c.entityY);
        Draw(text);
        int scissors = 0;
        for (const auto& call : hge.backend().Calls())
            if (call.kind == Video::NullBackend::Call::Scissor) {
                ++scissors;
                // Resetting the clip is still expected, so calls that switch it off are allowed
                // and at least one is required.
                EXPECT_EQ(call.a, 0);
            }
        EXPECT_GE(scissors, 1);
    }
    // Just inside the range the clip is set, cut to the screen.
    CCreditsText text;
    // 2e9 is below 2147483647, so here exactly one call must switch the scissor on.
    text.SetTextPosXY(2e9f, 0);
    Draw(text);
    int on = 0;
    for (const auto& call : hge.backend().Calls()) on += call.kind == Video::NullBackend::Call::Scissor && call.a != 0;
    EXPECT_EQ(on, 1);
}

TEST_F(CreditsScreenTest, EveryColourFollowsTheScreensOpacity) {
    GiveAnimations();
    CCreditsScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SetOpacity(0.5f);
    std::vector<DrawnQuad> quads = Draw(*screen->GetCreditsText());
    int logos = 0;
    for (const DrawnQuad& q : quads) {
        // Half of 255 is 127.5, which is cut to 127. The script set the LogoMini object's own
        // opacity to 0, yet its picture must show the screen's 127 when the list draws it.
        for (const hgeVertex& v : q.v) EXPECT_EQ(v.col >> 24, 127u);
        if ((q.v[0].col & 0xFFFFFF) == 0xFFFFFF) ++logos;
    }
    // The maker's logo and the game's small logo.
    EXPECT_EQ(logos, 2);
}

TEST_F(CreditsScreenTest, AScriptWithoutWindowOrLogoLeavesTheDefaults) {
    // Three ways to give no window: GetWindow is absent, returns a number, or raises an error.
    // None of them may stop the screen from opening or the list from drawing.
    const char* const scripts[] = {
        "function OnSceneLoad(screen) end\n",
        "function OnSceneLoad(screen) end\nfunction GetWindow() return 42 end\n",
        "function OnSceneLoad(screen) end\nfunction GetWindow() error('no window') end\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ResetGlobals("", kCallbacks);
        CCreditsScreen* screen = Open(script);
        ASSERT_NE(screen, nullptr);
        CCreditsText* text = screen->GetCreditsText();
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->GetTextX(), 0);
        EXPECT_FLOAT_EQ(text->GetTextY(), 0);
        EXPECT_EQ(text->GetLogoMini(), nullptr);
        EXPECT_FALSE(Draw(*text).empty());
        Run(3);
        screen->Destroy();
        // One update after Destroy, before the next script is loaded.
        Run(1);
    }
}

TEST_F(CreditsScreenTest, TheSmallLogoIsLetGoWhenItsObjectDies) {
    GiveAnimations();
    CCreditsScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    CCreditsText* text = screen->GetCreditsText();
    ASSERT_EQ(text->GetLogoMini(), logo);
    host->DoString("scr:GetObject('LogoMini'):Destroy()");
    Run(2);
    EXPECT_EQ(text->GetLogoMini(), nullptr);
    // Drawn after the object and its animation are gone: only the maker's logo is white.
    int white = 0;
    for (const DrawnQuad& q : Draw(*text))
        if ((q.v[0].col & 0xFFFFFF) == 0xFFFFFF) ++white;
    EXPECT_EQ(white, 1);
}

TEST_F(CreditsScreenTest, ACaptionDrawnAfterTheListKeepsItsOwnLook) {
    // An unusual tracking value, so that a list which put back a default instead of the value it
    // found would be noticed.
    font->SetTracking(3);
    CTextEntity caption("caption", nullptr);
    caption.SetXY(100, 100);
    caption.SetText("AB");
    const std::vector<DrawnQuad> before = Draw(caption);
    ASSERT_EQ(before.size(), 2u);

    CCreditsText text;
    Draw(text);
    EXPECT_FLOAT_EQ(font->GetTracking(), 3);
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(font->GetScale(), 1);

    const std::vector<DrawnQuad> after = Draw(caption);
    // Equal sizes are asserted first because the loop indexes both vectors.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].v[0].x, before[i].v[0].x);
        EXPECT_EQ(after[i].v[0].col, before[i].v[0].col);
    }
}

TEST_F(CreditsScreenTest, ScriptsMakeAndSetUpACreditsTextOfTheirOwn) {
    // Never an object's: the test keeps it.
    std::unique_ptr<hgeAnimation> owned(new hgeAnimation(texture, 1, 0, 0, 0, 16, 16));
    logo = owned.get();
    host->SetGlobal("logoAnim", logo);
    host->DoString("made = CreateCreditsText(logoAnim)\n"
                   "made:SetTextPosXY(10, 20)\n"
                   "made:SetClippingEnabled(false)\n"
                   "made:SetLogoMini(logoAnim)");
    // No update has run since the script made the text, so it is still in the manager's pending
    // list.
    const std::vector<TessikFramework::CEntity*>& pending = engine.Manager().GetPending();
    ASSERT_EQ(pending.size(), 1u);
    auto* made = dynamic_cast<CCreditsText*>(pending.front());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), nullptr);
    EXPECT_EQ(made->GetLogoMini(), logo);
    EXPECT_FLOAT_EQ(made->GetTextX(), 10);
    // SetTextPosXY also sets the start position, the y to which the list returns after a pass.
    EXPECT_FLOAT_EQ(made->GetStartY(), 20);
    Draw(*made);
    for (const auto& batch : hge.Batches()) EXPECT_FALSE(batch.scissor);
    host->DoString("made = nil");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
    // The text is destroyed and updated away while the animation it points to is still held by
    // owned.
    made->Destroy();
    Run(1);
}

}  // namespace
