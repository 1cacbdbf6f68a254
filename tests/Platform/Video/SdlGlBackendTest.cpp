// The SDL2 + OpenGL backend drawn offscreen (SDL_VIDEODRIVER=offscreen, EGL, no window system),
// checked pixel by pixel through ReadPixels: the render states the engine sets reach GL as meant.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/hge.h"
#include "Platform/Video/SdlGl/SdlGlBackend.h"
#include "Support/OffscreenGl.h"
#include "Support/ScopedEnv.h"

using namespace Video;

namespace {

// Width and height differ, so a read-back that swapped the two would fail the size checks in
// Pixel.
constexpr int kW = 64, kH = 48;

using TestSupport::RgbNear;

// One HGEPRIM_QUADS primitive as an axis-aligned rectangle. The corners run top left, top right,
// bottom right, bottom left, and the position and coordinate arrays share that order, so (u1, v1)
// lands on (x1, y1) and (u2, v2) on (x2, y2).
struct Quad {
    hgeVertex v[4];
    Quad(float x1, float y1, float x2, float y2, uint32_t col, float u1 = 0, float v1 = 0, float u2 = 1,
         float v2 = 1) {
        float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
        float us[4] = {u1, u2, u2, u1}, vs[4] = {v1, v1, v2, v2};
        for (int i = 0; i < 4; i++) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].z = 0.5f;
            v[i].col = col;
            // Both coordinate sets get the same values, so the second texture is sampled where the
            // first is unless a texture transform moves it.
            v[i].tx = v[i].tx2 = us[i];
            v[i].ty = v[i].ty2 = vs[i];
        }
    }
};

// Each test starts inside an open scene on a black frame, draws, and then asks for pixels. The
// first Pixel call ends the scene, so everything to be checked must be drawn before it.
class SdlGlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestSupport::OpenOffscreenBackend(env, backend, kW, kH, "SdlGl test"))
            GTEST_SKIP() << "no offscreen OpenGL context: " << SDL_GetError();
        // The tests that draw white quads over a texture count on stage 0 modulating after this
        // call: white leaves the texel as it is when multiplied, but adding it would turn
        // everything white.
        TestSupport::SetEngineRenderStates(*backend);
        backend->BeginScene();
        backend->Clear(0xFF000000);
    }

    void TearDown() override {
        // GoogleTest runs TearDown after a skipped SetUp too, when there may be no backend. In the
        // test that closes the backend itself, this is a second Close.
        if (backend) backend->Close();
    }

    // The vector must hold w * h texels, as only its pointer is passed on. A failed creation is
    // reported but does not stop the test, and 0 is then returned.
    uint32_t Texture(int w, int h, const std::vector<uint32_t>& argb) {
        uint32_t id = backend->CreateTexture(w, h, argb.data());
        EXPECT_NE(id, 0u);
        return id;
    }

    // The last argument of the backend's Draw counts primitives, not vertices: 1 here stands for
    // the quad's four vertices.
    void Draw(const Quad& q) { backend->Draw(HGEPRIM_QUADS, q.v, 1); }

    // The frame after presenting it.
    uint32_t Pixel(int x, int y) {
        // The frame is read back once and kept. Later calls answer from that copy, so anything
        // drawn after the first call would not be seen.
        if (!read) {
            backend->EndScene();
            int w = 0, h = 0;
            EXPECT_TRUE(backend->ReadPixels(pixels, w, h));
            EXPECT_EQ(w, kW);
            EXPECT_EQ(h, kH);
            read = true;
        }
        // Rows are stored top first, kW pixels each: (63, 7) is element 7 * 64 + 63 = 511. The
        // coordinates are not range checked.
        return pixels[size_t(y) * kW + x];
    }

    // Declared before the backend and so destroyed after it: the environment object lives as long
    // as the backend does.
    ScopedEnv env;
    std::unique_ptr<Backend> backend;
    std::vector<uint32_t> pixels;
    bool read = false;
};

// The band's colour has different red, green and blue, so swapped channels would show. Rows 7 and
// 8 lie on either side of its lower edge, and a frame read upside down would have the band at the
// bottom.
TEST_F(SdlGlBackendTest, ReadsTopRowFirstAsArgb) {
    backend->Clear(0xFF102030);
    Draw(Quad(0, 0, kW, 8, 0xFFFF8000));
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(Pixel(kW - 1, 7) & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(Pixel(0, 8) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(Pixel(kW - 1, kH - 1) & 0xFFFFFF, 0x102030u);
}

TEST_F(SdlGlBackendTest, QuadEdgesFallOnIntegerPixels) {
    // A quad from (10, 5) to (20, 9) covers columns 10..19 and rows 5..8 exactly.
    Draw(Quad(10, 5, 20, 9, 0xFFFFFFFF));
    // The corner pixels just inside must be lit and their neighbours outside, columns 9 and 20 and
    // rows 4 and 9, must stay black. A shift by one pixel in any direction breaks one of these.
    EXPECT_EQ(Pixel(10, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(19, 8) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(20, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 9) & 0xFFFFFF, 0u);
}

TEST_F(SdlGlBackendTest, Stage0ModulatesOrAddsTheVertexColour) {
    uint32_t tex = Texture(1, 1, {0xFF4080C0});
    backend->BindTexture(0, tex);
    backend->SetRenderState(RenderState::Stage0ColorOp, OpModulate);
    Draw(Quad(0, 0, 32, kH, 0xFF808080));
    // The operation changes between two draws of the same frame, so the first quad must still come
    // out with the state that held when it was drawn.
    backend->SetRenderState(RenderState::Stage0ColorOp, OpAdd);
    Draw(Quad(32, 0, kW, kH, 0xFF604020));
    EXPECT_TRUE(RgbNear(Pixel(16, 24), 0x204060));  // 0x40 * 0x80 / 0xFF ...
    EXPECT_TRUE(RgbNear(Pixel(48, 24), 0xA0C0E0));  // 0x40 + 0x60 ...
}

// Red gives 0xC0 + 0x80 = 0x140, which must stop at 0xFF instead of wrapping to 0x40. Blue adds
// nothing and stays 0xC0.
TEST_F(SdlGlBackendTest, ColourAddSaturates) {
    backend->BindTexture(0, Texture(1, 1, {0xFFC0C0C0}));
    backend->SetRenderState(RenderState::Stage0ColorOp, OpAdd);
    Draw(Quad(0, 0, kW, kH, 0xFF80FF00));
    EXPECT_TRUE(RgbNear(Pixel(5, 5), 0xFFFFC0));
}

// A missing texture must not count as white here: under OpAdd that would give 0xFFFFFF. The
// tolerance of 0 asks for the exact vertex colour.
TEST_F(SdlGlBackendTest, UntexturedQuadsDrawTheirVertexColourInEitherMode) {
    backend->SetRenderState(RenderState::Stage0ColorOp, OpAdd);
    Draw(Quad(0, 0, kW, kH, 0xFF336699));
    EXPECT_TRUE(RgbNear(Pixel(5, 5), 0x336699, 0));
}

// One pair of blend factors with the colour already in the frame, the colour drawn over it and the
// result. The name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct BlendCase {
    const char* name;
    int src, dest;
    uint32_t background, colour, expected;
};

class SdlGlBlendTest : public SdlGlBackendTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SdlGlBlendTest, FactorsReachGl) {
    const BlendCase& c = GetParam();
    backend->Clear(c.background);
    backend->SetRenderState(RenderState::SrcBlend, c.src);
    backend->SetRenderState(RenderState::DestBlend, c.dest);
    Draw(Quad(0, 0, kW, kH, c.colour));
    EXPECT_TRUE(RgbNear(Pixel(10, 10), c.expected));
}

// Worked for red in OneInvSrcColor: 0x40 + 0x80 * (1 - 0x40 / 0xFF) is 64 + 95.9, about 0xA0. In
// OneOne the source's alpha of 0x40 must not scale anything: 0x10 + 0x40 = 0x50.
INSTANTIATE_TEST_SUITE_P(
    Blend, SdlGlBlendTest,
    ::testing::Values(
        // Alpha blend: half of each.
        BlendCase{"AlphaBlend", BlendSrcAlpha, BlendInvSrcAlpha, 0xFF0000FF, 0x80FF0000, 0x80007F},
        // Additive: source times alpha plus destination.
        BlendCase{"AlphaAdd", BlendSrcAlpha, BlendOne, 0xFF202020, 0x80FF0000, 0xA02020},
        BlendCase{"OneOne", BlendOne, BlendOne, 0xFF404040, 0x40102030, 0x506070},
        // Multiply by what is there.
        BlendCase{"DestColorZero", BlendDestColor, BlendZero, 0xFF80FF40, 0xFF808080, 0x408020},
        BlendCase{"OneInvSrcColor", BlendOne, BlendInvSrcColor, 0xFF808080, 0xFF4080C0, 0xA0C0DF},
        BlendCase{"ZeroSrcColor", BlendZero, BlendSrcColor, 0xFFFFFFFF, 0xFF4080C0, 0x4080C0}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST_F(SdlGlBackendTest, TransparentTexelsLeaveTheTargetAlone) {
    // Even with factors that would overwrite: alpha 0 never reaches the target.
    backend->Clear(0xFF00FF00);
    backend->SetRenderState(RenderState::SrcBlend, BlendOne);
    backend->SetRenderState(RenderState::DestBlend, BlendZero);
    // Blending with One and Zero would write 0xFF0000, so the factors alone cannot leave the green
    // in place: the pixel has to be dropped for its alpha.
    Draw(Quad(0, 0, kW, kH, 0x00FF0000));
    EXPECT_TRUE(RgbNear(Pixel(10, 10), 0x00FF00, 0));
}

// Texture of 4 x 4: left half red, right half blue; drawn over 64 pixels with u from 0 to 2.
class SdlGlAddressTest : public SdlGlBackendTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SdlGlAddressTest, ClampStretchesEdgeTexelsAndWrapRepeats) {
    bool clamp = GetParam();
    std::vector<uint32_t> texels(16);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) texels[y * 4 + x] = x < 2 ? 0xFFFF0000 : 0xFF0000FF;
    backend->BindTexture(0, Texture(4, 4, texels));
    backend->SetRenderState(RenderState::Stage0AddressClamp, clamp ? 1 : 0);
    // Pixel x samples u = (x + 0.5) / 32, so 4 gives 0.14 and 24 gives 0.77. The checked points
    // fall between two texel centres of the same colour, or past the edge when clamped, so linear
    // filtering cannot mix red and blue there.
    Draw(Quad(0, 0, kW, kH, 0xFFFFFFFF, 0, 0, 2, 1));
    EXPECT_TRUE(RgbNear(Pixel(4, 20), 0xFF0000));
    EXPECT_TRUE(RgbNear(Pixel(24, 20), 0x0000FF));
    // u = 1.13 and 1.77: repeated red then blue, or the right edge's blue throughout.
    EXPECT_TRUE(RgbNear(Pixel(36, 20), clamp ? 0x0000FF : 0xFF0000));
    EXPECT_TRUE(RgbNear(Pixel(56, 20), 0x0000FF));
}

INSTANTIATE_TEST_SUITE_P(Address, SdlGlAddressTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Clamp" : "Wrap");
                         });

// Eight texels in a row: four red, then four blue (wide enough that filtering keeps each half pure).
std::vector<uint32_t> RedThenBlue() {
    std::vector<uint32_t> texels(8, 0xFFFF0000);
    for (int i = 4; i < 8; i++) texels[i] = 0xFF0000FF;
    return texels;
}

// The texture is bound once and drawn under both settings, so addressing cannot be fixed when a
// texture is created or bound. Pixel 18 samples u = 18.5 / 16 = 1.16: the blue edge when clamped,
// 0.16 and so red when wrapped.
TEST_F(SdlGlBackendTest, AddressingFollowsTheStageNotTheTexture) {
    uint32_t tex = Texture(8, 1, RedThenBlue());
    backend->BindTexture(0, tex);
    backend->SetRenderState(RenderState::Stage0AddressClamp, 1);
    Draw(Quad(0, 0, 32, 8, 0xFFFFFFFF, 0, 0, 2, 1));
    backend->SetRenderState(RenderState::Stage0AddressClamp, 0);
    Draw(Quad(0, 8, 32, 16, 0xFFFFFFFF, 0, 0, 2, 1));
    EXPECT_TRUE(RgbNear(Pixel(18, 4), 0x0000FF));  // clamped: blue past u = 1
    EXPECT_TRUE(RgbNear(Pixel(18, 12), 0xFF0000));  // wrapped: red again
}

TEST_F(SdlGlBackendTest, ScissorClipsInLogicalPixelsFromTheTop) {
    // The box is x, y, width, height: columns 10 to 29 and rows 5 to 14. GL counts scissor rows
    // from the bottom; taken unflipped, the box would cover rows 33 to 42 of this frame.
    backend->SetScissor(true, 10, 5, 20, 10);
    Draw(Quad(0, 0, kW, kH, 0xFFFFFFFF));
    backend->SetScissor(false, 0, 0, 0, 0);
    Draw(Quad(0, kH - 2, kW, kH, 0xFF00FF00));
    EXPECT_EQ(Pixel(10, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(29, 14) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(30, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(0, kH - 1) & 0xFFFFFF, 0x00FF00u);  // off again
}

TEST_F(SdlGlBackendTest, ClearHonoursTheScissor) {
    backend->Clear(0xFF0000FF);
    // The scissor is still on when Pixel ends the scene, yet the read-back has to show the whole
    // frame, including (20, 20) outside the box.
    backend->SetScissor(true, 0, 0, 8, 8);
    backend->Clear(0xFFFF0000);
    EXPECT_EQ(Pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(20, 20) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(SdlGlBackendTest, SecondTextureMultipliesOverTheFirst) {
    backend->BindTexture(0, Texture(1, 1, {0xFFFFFF80}));
    backend->BindTexture(1, Texture(1, 1, {0xFF80FFFF}));
    Draw(Quad(0, 0, 32, kH, 0xFFFFFFFF));
    // Id 0 unbinds the second stage, so the right half shows the first texture alone. On the left
    // the product is 0xFFFF80 times 0x80FFFF, channel by channel: 0x80FF80.
    backend->BindTexture(1, 0);
    Draw(Quad(32, 0, kW, kH, 0xFFFFFFFF));
    EXPECT_TRUE(RgbNear(Pixel(10, 10), 0x80FF80));
    EXPECT_TRUE(RgbNear(Pixel(40, 10), 0xFFFF80));
}

TEST_F(SdlGlBackendTest, SecondTextureTransformTranslatesItsCoordinates) {
    backend->BindTexture(0, Texture(1, 1, {0xFFFFFFFF}));
    backend->BindTexture(1, Texture(8, 1, RedThenBlue()));
    // Stage 1 clamps (device set-up); shifting u by 0.5 moves the blue half to the left.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    // The translation sits in element 12, the first of the last four. Pixel 4 has u = 4.5 / 64 =
    // 0.07, which the shift moves to 0.57, in the blue half.
    backend->SetTextureTransform(1, m);
    Draw(Quad(0, 0, kW, 8, 0xFFFFFFFF));
    // A null matrix takes the shift away again, so the second quad starts with red.
    backend->SetTextureTransform(1, nullptr);
    Draw(Quad(0, 8, kW, 16, 0xFFFFFFFF));
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0x0000FF));
    EXPECT_TRUE(RgbNear(Pixel(4, 12), 0xFF0000));
}

TEST_F(SdlGlBackendTest, UpdateTextureReplacesARectangle) {
    std::vector<uint32_t> texels(4, 0xFF000000);
    uint32_t tex = Texture(2, 2, texels);
    // One texel out of a row of 3 (pitch larger than the width).
    std::vector<uint32_t> patch = {0xFF00FF00, 0xFFFFFFFF, 0xFFFFFFFF};
    // The pitch is counted in texels, not bytes: 3 is the length of the patch's row, of which only
    // the first texel is copied, to (1, 1).
    backend->UpdateTexture(tex, 1, 1, 1, 1, patch.data(), 3);
    // Pixel 28 samples 28.5 / 32 = 0.89, past the last texel centre at 0.75. Wrapping with linear
    // filtering would blend in the black texel from the opposite edge.
    backend->SetRenderState(RenderState::Stage0AddressClamp, 1);
    backend->BindTexture(0, tex);
    Draw(Quad(0, 0, 32, 32, 0xFFFFFFFF));
    EXPECT_TRUE(RgbNear(Pixel(28, 28), 0x00FF00));
    EXPECT_TRUE(RgbNear(Pixel(3, 3), 0x000000));
}

// A stale or unknown id must act like no texture. Were the deleted blue texel still used,
// modulating it with the green quad would give black.
TEST_F(SdlGlBackendTest, DeletedOrUnknownTexturesDrawAsNone) {
    uint32_t tex = Texture(1, 1, {0xFF0000FF});
    backend->DeleteTexture(tex);
    backend->BindTexture(0, tex);
    Draw(Quad(0, 0, 32, kH, 0xFF00FF00));
    backend->BindTexture(0, 123456);
    Draw(Quad(32, 0, kW, kH, 0xFFFF0000));
    EXPECT_TRUE(RgbNear(Pixel(10, 10), 0x00FF00, 0));
    EXPECT_TRUE(RgbNear(Pixel(40, 10), 0xFF0000, 0));
}

TEST_F(SdlGlBackendTest, LinesAndTrianglesDraw) {
    hgeVertex line[2];
    // The line runs at y = 2.5, the centre of row 2, so it is that row that lights up.
    line[0].x = 0;
    line[0].y = 2.5f;
    line[1].x = kW;
    line[1].y = 2.5f;
    line[0].col = line[1].col = 0xFFFFFF00;
    backend->Draw(HGEPRIM_LINES, line, 1);
    hgeVertex tri[3];
    float xs[3] = {0, 40, 0}, ys[3] = {10, 10, 40};
    for (int i = 0; i < 3; i++) {
        tri[i].x = xs[i];
        tri[i].y = ys[i];
        tri[i].col = 0xFF00FFFF;
    }
    backend->Draw(HGEPRIM_TRIPLES, tri, 1);
    EXPECT_EQ(Pixel(30, 2) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(Pixel(5, 15) & 0xFFFFFF, 0x00FFFFu);
    // The long side runs from (40, 10) to (0, 40), so (38, 38) is inside the triangle's bounding
    // box on neither measure that counts: it lies beyond that side and stays black.
    EXPECT_EQ(Pixel(38, 38) & 0xFFFFFF, 0u);
}

TEST_F(SdlGlBackendTest, ReportsARendererAndAWindow) {
    EXPECT_FALSE(backend->RendererName().empty());
    EXPECT_NE(backend->NativeWindow(), nullptr);
    EXPECT_TRUE(backend->IsOpen());
    backend->Close();
    EXPECT_FALSE(backend->IsOpen());
    EXPECT_EQ(backend->RendererName(), "");
}

// 1 << 20 is 1048576 texels wide. The refusal comes back as 0, the same id that BindTexture takes
// for no texture.
TEST_F(SdlGlBackendTest, TooLargeTexturesAnswerZero) { EXPECT_EQ(backend->CreateTexture(1 << 20, 4, nullptr), 0u); }

}  // namespace

namespace {

// Events pushed into SDL's queue come out of PollEvents in the engine's terms.
class SdlGlEventTest : public SdlGlBackendTest {
protected:
    std::vector<BackendEvent> Poll() {
        std::vector<BackendEvent> out;
        backend->PollEvents(out);
        return out;
    }

    // SDL copies the event into its queue, so the local one may go when this returns. The zeroed
    // fields leave the modifiers empty.
    static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlGlEventTest, KeysTextAndClose) {
    Poll();  // whatever opening the window queued
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, true);
    PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY);  // no code: dropped
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC5\xA1");  // s with caron, UTF-8
    SDL_PushEvent(&text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    std::vector<BackendEvent> ev = Poll();
    // Six events went in and the one without a code is dropped. The assertion stops the test here,
    // as the lines below index the vector, and they also require the order of arrival to be kept.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].type, BackendEvent::KeyDown);
    EXPECT_EQ(ev[0].key, HGEK_A);
    EXPECT_FALSE(ev[0].repeat);
    EXPECT_TRUE(ev[1].repeat);
    EXPECT_EQ(ev[2].type, BackendEvent::KeyUp);
    EXPECT_EQ(ev[2].key, HGEK_ENTER);
    EXPECT_EQ(ev[3].type, BackendEvent::Text);
    EXPECT_EQ(ev[3].text, "\xC5\xA1");
    EXPECT_EQ(ev[4].type, BackendEvent::CloseRequested);
}

TEST_F(SdlGlEventTest, MouseAndWindowEvents) {
    Poll();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 12;
    e.motion.y = 34;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 5;
    e.button.y = 6;
    SDL_PushEvent(&e);
    // The event is not cleared this time: the release keeps position (5, 6) from the press.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_MIDDLE;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    for (Uint8 w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                    SDL_WINDOWEVENT_RESTORED}) {
        // The window id stays 0, so PollEvents has to report these without matching them to the
        // window's own id.
        e = SDL_Event{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = w;
        SDL_PushEvent(&e);
    }

    std::vector<BackendEvent> ev = Poll();
    // One motion, two button events, one wheel step and four window events.
    ASSERT_EQ(ev.size(), 8u);
    EXPECT_EQ(ev[0].type, BackendEvent::MouseMove);
    EXPECT_EQ(ev[0].x, 12);  // windowed at the logical size: one to one
    EXPECT_EQ(ev[0].y, 34);
    EXPECT_EQ(ev[1].type, BackendEvent::MouseButtonDown);
    // Mouse buttons come out as key codes in the same field as keyboard keys.
    EXPECT_EQ(ev[1].key, HGEK_RBUTTON);
    EXPECT_EQ(ev[1].x, 5);
    EXPECT_EQ(ev[2].type, BackendEvent::MouseButtonUp);
    EXPECT_EQ(ev[2].key, HGEK_MBUTTON);
    EXPECT_EQ(ev[3].type, BackendEvent::MouseWheel);
    EXPECT_EQ(ev[3].wheel, -1);
    EXPECT_EQ(ev[4].type, BackendEvent::FocusLost);
    EXPECT_EQ(ev[5].type, BackendEvent::FocusGained);
    EXPECT_EQ(ev[6].type, BackendEvent::Minimized);
    EXPECT_EQ(ev[7].type, BackendEvent::Restored);
}

TEST_F(SdlGlBackendTest, FullScreenKeepsTheLogicalFrame) {
    // SetUp left a scene open; it is ended so that the mode changes between scenes, and a new one
    // is begun for the drawing.
    backend->EndScene();
    ASSERT_TRUE(backend->SetWindowed(false));
    backend->BeginScene();
    backend->Clear(0xFF000000);
    Draw(Quad(0, 0, 8, 8, 0xFFFF0000));
    // Pixel also checks that the frame read back is still kW by kH in full screen.
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(kW - 1, kH - 1) & 0xFFFFFF, 0u);
    EXPECT_TRUE(backend->SetWindowed(true));
}

}  // namespace
