// The colour text, the counted animation made from a texture name, and the script classes "spr",
// "Animation" and "CAnimation" used from scripts, on a script state of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/AnimationFunctions.h"
#include "Entities/Animation.h"
#include "Script/ScriptAllocator.h"
#include "Support/NullEngine.h"
#include "Support/ScriptState.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
#include <lauxlib.h>
}

namespace {

TEST(ParseColorTest, ReadsHexadecimalAndDecimalTextAsTheScriptsWriteIt) {
    struct Case {
        const char* text;
        DWORD color;
    };
    const std::vector<Case> cases = {
        {"0xFF00FF00", 0xFF00FF00},
        {"0x80ff0000", 0x80FF0000},  // either case
        {"0xFF", 4095},              // the "x" is the digit F: F, F, F
        {"0x", 15},
        {"0x123456789A", 0x3456789A},  // only the last eight digits survive
        {"4278190080", 0xFF000000},    // opaque black in decimal
        {"  255", 255},                // leading blanks skipped
        {"12abc", 12},                 // reading stops at the first non-digit
        {"abc", 0},                    // no number at all
        {"", 0},
        {"0XFF", 0},  // not the hexadecimal prefix: a decimal 0 followed by text
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColor(c.text), c.color) << '"' << c.text << '"';
    EXPECT_EQ(ColorToString(0x0A0B0C0D), "0x0A0B0C0D");
    EXPECT_EQ(ParseColor(ColorToString(0x80FF00EE)), 0x80FF00EEu);
}

TEST(WrapTextureOffsetTest, TakesOffsetsBackByWholeSizesAndAlwaysEnds) {
    struct Case {
        float offset, size, expected;
    };
    const std::vector<Case> cases = {
        {0, 300, 0},     {300, 300, 0},  {310, 300, 10},  {905, 300, 5},
        {-10, 300, -10},  // negative stays
        {25, 0, 25},      // no texture: unwrapped
    };
    for (const Case& c : cases) EXPECT_EQ(WrapTextureOffset(c.offset, c.size), c.expected) << c.offset;
    // Far off, where one subtraction changes nothing, the walk still ends inside the texture.
    for (float far : {1e30f, 3e9f, std::numeric_limits<float>::max()}) {
        const float wrapped = WrapTextureOffset(far, 300);
        EXPECT_GE(wrapped, 0) << far;
        EXPECT_LT(wrapped, 300) << far;
    }
    EXPECT_TRUE(std::isnan(WrapTextureOffset(std::numeric_limits<float>::infinity(), 300)));
}

class AnimationScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = NewScriptState();
        ASSERT_NE(L, nullptr);
        RegisterAnimationBindings(L);
    }
    void TearDown() override {
        lua_close(L);
        for (hgeAnimation* animation : made) delete animation;
    }

    // Runs the code; the error message, or empty when it ran.
    std::string Run(const std::string& code) { return TestSupport::RunChunk(L, code); }

    // The value of a script expression as text.
    std::string Eval(const std::string& expression) { return TestSupport::EvalChunk(L, expression); }

    // The animation becomes the script's global "a" (a plain reference); the test deletes it.
    template <class T>
    T* Give(T* animation, const char* name = "a") {
        made.push_back(animation);
        luabind::globals(L)[name] = animation;
        return animation;
    }

    std::string Image(const std::string& name, int width, int height) {
        return hge.WriteFile(name, TestSupport::EncodePng(width, height,
                                                          TestSupport::SolidImage(width, height, 0xFF102030)));
    }

    TestSupport::NullEngine hge;
    lua_State* L = nullptr;
    std::vector<hgeAnimation*> made;
};

TEST_F(AnimationScriptTest, ACountedAnimationFromATextureNameIsTheWholeImageAsOneFrame) {
    const std::string path = Image("picture.png", 300, 200);
    CResourceManager::Instance();  // its first use loads the system font
    const size_t textures = hge.backend().TextureCount();
    Run("a = CreateAnimationByTextureName('" + path + "')");
    lua_getglobal(L, "a");
    CAnimation* animation = luabind::object_cast<CAnimation*>(luabind::object(luabind::from_stack(L, -1)));
    lua_pop(L, 1);
    ASSERT_NE(animation, nullptr);  // the collector's, as nothing took it over

    for (const auto& check : std::vector<std::pair<const char*, const char*>>{
             {"a:GetFrames()", "1"},   {"a:GetWidth()", "300"}, {"a:GetHeight()", "200"},
             {"a:GetHotX()", "150"},   {"a:GetHotY()", "100"},  {"a:GetSpeed()", "1"},
             {"a:GetFrame()", "0"},    {"a:IsPlaying()", "false"}})
        EXPECT_EQ(Eval(check.first), check.second) << check.first;

    // The animation's handle is the one lasting use of the texture.
    ASSERT_FALSE(animation->GetTextureHandle().IsEmpty());
    EXPECT_EQ(animation->GetTextureHandle().GetHolder()->GetRefCount(), 1);
    EXPECT_EQ(hge.backend().TextureCount(), textures + 1);
    const HTEXTURE texture = animation->GetTexture();
    EXPECT_NE(hge.backend().FindTexture(texture), nullptr);
    // Dropped, it is freed with its texture.
    Run("a = nil collectgarbage()");
    EXPECT_EQ(hge.backend().FindTexture(texture), nullptr);
    EXPECT_FALSE(CResourceManager::Instance()->HasTextureEntry(path));
}

TEST_F(AnimationScriptTest, ANameThatCannotBeLoadedIsTheScriptsErrorAndMakesNothing) {
    EXPECT_NE(Run("a = CreateAnimationByTextureName('nosuchtexture')").find("Specified wrong texture file name"),
              std::string::npos);
    EXPECT_EQ(Eval("a"), "nil");
    // A file that does not decode gives an animation without texture, 0 by 0.
    const std::string broken = hge.WriteFile("broken.png", std::string("not an image"));
    Run("b = CreateAnimationByTextureName('" + broken + "')");
    lua_getglobal(L, "b");
    CAnimation* animation = luabind::object_cast<CAnimation*>(luabind::object(luabind::from_stack(L, -1)));
    lua_pop(L, 1);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetTexture(), 0u);
    EXPECT_EQ(Eval("b:GetWidth() .. 'x' .. b:GetHeight()"), "0x0");
}

TEST_F(AnimationScriptTest, TheAnimationMembersDriveTheEngineAnimation) {
    hgeAnimation* animation = Give(new hgeAnimation(0, 5, 10, 0, 0, 16, 16));
    struct Case {
        const char* code;      // run first
        const char* expression;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a:Play()", "a:IsPlaying()", "true"},
        {"a:Stop()", "a:IsPlaying()", "false"},
        {"a:SetFrame(3) a:Resume()", "a:GetFrame() .. tostring(a:IsPlaying())", "3true"},
        {"a:Rewind(true)", "a:GetFrame()", "4"},
        {"a:Rewind(false)", "a:GetFrame()", "0"},
        {"a:SetFrame(7)", "a:GetFrame()", "2"},  // modulo the frame count
        {"a:SetFrames(8)", "a:GetFrames()", "8"},
        {"a:SetFrames(5) a:SetMode(1)", "a:GetMode() .. ':' .. a:GetFrame()", "1:4"},  // backward from the end
        {"a:SetMode(4)", "a:GetMode() .. ':' .. a:GetFrame()", "4:0"},
        {"a:SetSpeed(20)", "a:GetSpeed()", "20"},
        {"a:SetHotSpot(3, 4.5)", "a:GetHotX() .. ',' .. a:GetHotY()", "3,4.5"},
        {"a:SetBlendMode(3)", "a:GetWidth() .. 'x' .. a:GetHeight()", "16x16"},
        {"a:SetTextureRect(2, 3, 40, 20)", "a:GetWidth() .. 'x' .. a:GetHeight()", "40x20"},
        {"a:SetColor('0x80FF0000')", "a:GetColorStr()", "0x80FF0000"},
        {"a:SetColor('4278190080')", "a:GetColor(0) .. ' ' .. a:GetColor(3)", "4278190080 4278190080"},
        {"a:SetColor('0xFF')", "a:GetColor(2)", "4095"},
        {"a:SetColor('not a colour')", "a:GetColorStr()", "0x00000000"},
        {"a:SetFlip(true, false, false)", "a:GetFrame()", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.code), "") << c.code;
        EXPECT_EQ(Eval(c.expression), c.expected) << c.code;
    }
    EXPECT_EQ(animation->GetBlendMode(), 3);
    bool flipX = false, flipY = true;
    animation->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);

    // The derived script classes reach the same members; "spr" has only SetFlip.
    CAnimation* counted = Give(new CAnimation(CAnimation::TextureHandle(), 3, 1, 0, 0, 8, 8), "c");
    EXPECT_EQ(Eval("c:GetFrames()"), "3");
    EXPECT_EQ(Run("c:SetFlip(false, true, true)"), "");
    counted->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipY);
}

TEST_F(AnimationScriptTest, AVertexOutsideTheQuadIsTheScriptsErrorAndTheScriptGoesOn) {
    Give(new hgeAnimation(0, 1, 1, 0, 0, 8, 8));
    for (const char* index : {"4", "-1", "1000000"})
        EXPECT_NE(Run(std::string("a:GetColor(") + index + ")").find("GetColor: the vertex must be 0 to 3"),
                  std::string::npos)
            << index;
    EXPECT_EQ(Eval("a:GetColor(3)"), "4294967295");
}

TEST_F(AnimationScriptTest, SpeedsThatNeverReachANextFrameStopTheAdvance) {
    hgeAnimation* animation = Give(new hgeAnimation(0, 4, 10, 0, 0, 8, 8));
    for (const char* fps : {"0", "-5", "math.huge", "0/0"}) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(Run(std::string("a:SetFrame(1) a:Play() a:SetFrame(1) a:SetSpeed(") + fps + ")"), "");
        animation->Update(0.01f);  // starts the clock
        animation->Update(1000.0f);
        EXPECT_EQ(animation->GetFrame(), 1);
        EXPECT_TRUE(animation->IsPlaying());
    }
    // A frame narrower than a pixel shows no frame offset and divides by nothing.
    EXPECT_EQ(Run("a:SetTextureRect(0, 0, 0.5, 1) a:SetFrame(3) a:SetSpeed(10) a:Play()"), "");
    animation->Update(0.01f);
    animation->Update(0.25f);
    EXPECT_EQ(Eval("a:GetFrame()"), "2");
}

// Frame counts at the edge of the integer range: rewinding to the end, a reverse mode and
// playing have no last frame to compute, and nothing moves.
TEST_F(AnimationScriptTest, AFrameCountAtTheIntegerEdgeRewindsAndPlaysWithoutOverflow) {
    hgeAnimation* animation = Give(new hgeAnimation(0, 4, 10, 0, 0, 8, 8));
    for (const char* count : {"-2147483648", "0", "-1"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(Run(std::string("a:SetFrames(4) a:SetFrame(2) a:SetFrames(") + count +
                      ") a:Rewind(true) a:SetMode(1) a:Play() a:SetMode(3) a:Rewind(false)"),
                  "");
        animation->Update(0);
        animation->Update(1);
        EXPECT_EQ(Eval("a:GetFrame()"), "2");
    }
    EXPECT_EQ(Run("a:SetFrames(2147483647) a:Rewind(true)"), "");
    EXPECT_EQ(Eval("a:GetFrame()"), "2147483646");
}

TEST_F(AnimationScriptTest, ChangeTextureRectScrollsAWholeImageRectangleAndAlwaysEnds) {
    const std::string path = Image("scroll.png", 300, 200);
    CAnimation* animation = CreateAnimationByTextureName(path);
    Give(animation);
    // far: x ends somewhere inside the image, and y is what the case says (NaN for infinity).
    struct Case {
        const char* code;
        float x, y;
        bool far;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"a:ChangeTextureRect(300, 0)", 0, 0, false},    // a whole width: unchanged
        {"a:ChangeTextureRect(-10, 0)", -10, 0, false},  // negative stays
        {"a:ChangeTextureRect(20, 250)", 10, 50, false},
        {"a:ChangeTextureRect(1e30, 0)", 0, 50, true},
        {"a:ChangeTextureRect(0, math.huge)", 0, nan, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.code), "") << c.code;
        float x = 0, y = 0, w = 0, h = 0;
        animation->GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(w, 300) << c.code;
        EXPECT_EQ(h, 200) << c.code;
        if (c.far) {
            EXPECT_TRUE(x >= 0 && x < 300) << c.code << ": x " << x;
        } else {
            EXPECT_EQ(x, c.x) << c.code;
        }
        if (std::isnan(c.y)) {
            EXPECT_TRUE(std::isnan(y)) << c.code;
        } else {
            EXPECT_EQ(y, c.y) << c.code;
        }
    }

    // What is drawn scrolls with the rectangle: the frame offset is not applied again over it.
    const std::string square = Image("square.png", 64, 32);
    Give(CreateAnimationByTextureName(square), "s");
    for (const char* code : {"s:ChangeTextureRect(16, 8)", "s:ChangeTextureRect(32, 16)"}) {
        EXPECT_EQ(Run(code), "") << code;
        float x = 0, y = 0, w = 0, h = 0;
        made.back()->GetTextureRect(&x, &y, &w, &h);
        hge.ClearRecords();
        hge.DrawScene([&] { made.back()->Render(100, 100); });
        const std::vector<TestSupport::DrawnQuad> quads = hge.Quads();
        ASSERT_EQ(quads.size(), 1u) << code;
        EXPECT_FLOAT_EQ(quads[0].v[0].tx, x / 64) << code;
        EXPECT_FLOAT_EQ(quads[0].v[0].ty, y / 32) << code;
        EXPECT_FLOAT_EQ(quads[0].v[2].tx, (x + 64) / 64) << code;
    }

    // No texture: the size is 0 and nothing wraps, however far.
    Give(new CAnimation(CAnimation::TextureHandle(), 1, 1, 0, 0, 8, 8), "n");
    EXPECT_EQ(Run("n:ChangeTextureRect(5, 1e30)"), "");
    float x = 0, y = 0, w = 0, h = 0;
    made.back()->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 1e30f);
    EXPECT_EQ(w, 0);
}

TEST_F(AnimationScriptTest, TheGlobalChangeTextureRectCutsTheRectangle) {
    const std::string path = Image("cut.png", 300, 200);
    CAnimation* animation = CreateAnimationByTextureName(path);
    made.push_back(animation);
    struct Case {
        float dx, dy, cutWidth, cutHeight;
        float x, y, w, h;
        bool far;  // x ends somewhere inside the image
    };
    const std::vector<Case> cases = {
        {300, 0, 0, 0, 0, 0, 300, 200, false},  // a whole width leaves x
        {10, 5, 100, 50, 10, 5, 200, 150, false},
        {0, 0, 400, 200, 10, 5, 1, 0, false},  // a cut wider than the image: 1 pixel; exactly the height: 0
        {1e30f, 0, 0, 0, 0, 5, 300, 200, true},
    };
    for (const Case& c : cases) {
        ChangeTextureRect(animation, c.dx, c.dy, c.cutWidth, c.cutHeight);
        float x = 0, y = 0, w = 0, h = 0;
        animation->GetTextureRect(&x, &y, &w, &h);
        if (c.far) {
            EXPECT_TRUE(x >= 0 && x < 300) << x;
        } else {
            EXPECT_EQ(x, c.x) << c.dx;
        }
        EXPECT_EQ(y, c.y) << c.dx;
        EXPECT_EQ(w, c.w) << c.dx;
        EXPECT_EQ(h, c.h) << c.dx;
    }
    ChangeTextureRect(nullptr, 1, 1, 0, 0);  // nothing to scroll
}

}  // namespace
