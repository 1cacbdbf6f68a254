// The SdlGl backend's translation of window-system input: SDL keys to the engine's Windows
// virtual-key codes, and window positions to logical pixels through the letterbox.
#include <gtest/gtest.h>

#include "Framework/Engine/hge.h"
#include "Platform/Video/SdlGl/KeyMap.h"
#include "Platform/Video/SdlGl/Letterbox.h"

using namespace Video;

namespace {

struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    bool numLock;
    int expected;
};

TEST(SdlGlKeyMapTest, MapsToVirtualKeys) {
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, true, HGEK_A},
        {SDLK_z, SDL_SCANCODE_Z, true, HGEK_Z},
        // Layout first: on a German keyboard the key in the US 'Y' position types 'z'.
        {SDLK_z, SDL_SCANCODE_Y, true, HGEK_Z},
        {SDLK_0, SDL_SCANCODE_0, true, HGEK_0},
        {SDLK_9, SDL_SCANCODE_9, true, HGEK_9},
        // A Czech digit row types letters with diacritics: the position decides.
        {0xEC /* e with caron */, SDL_SCANCODE_2, true, HGEK_2},
        {0x10D /* c with caron */, SDL_SCANCODE_4, true, HGEK_4},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, true, HGEK_ENTER},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, true, HGEK_ENTER},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, HGEK_ESCAPE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true, HGEK_BACKSPACE},
        {SDLK_TAB, SDL_SCANCODE_TAB, true, HGEK_TAB},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, true, HGEK_SPACE},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, HGEK_SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true, HGEK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, true, HGEK_CTRL},
        {SDLK_RALT, SDL_SCANCODE_RALT, true, HGEK_ALT},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, true, HGEK_LWIN},
        {SDLK_RGUI, SDL_SCANCODE_RGUI, true, HGEK_RWIN},
        {SDLK_F1, SDL_SCANCODE_F1, true, HGEK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, true, HGEK_F12},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, true, HGEK_LEFT},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, true, HGEK_PGDN},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, true, HGEK_DELETE},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, true, HGEK_GRAVE},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, true, HGEK_MINUS},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, true, HGEK_SLASH},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, true, HGEK_NUMPAD7},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, true, HGEK_NUMPAD0},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, false, HGEK_ADD},
        // Num Lock off: the keypad's navigation keys.
        {SDLK_KP_8, SDL_SCANCODE_KP_8, false, HGEK_UP},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, HGEK_DELETE},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, HGEK_DECIMAL},
        // No code for it.
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, true, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.sym, c.scancode, c.numLock), c.expected)
            << "sym " << c.sym << " scancode " << c.scancode;
}

TEST(SdlGlLetterboxTest, FitsTheLogicalScreenCentred) {
    struct Case {
        int w, h;
        int x, y, bw, bh;
    } cases[] = {
        {1024, 768, 0, 0, 1024, 768},     // windowed: exact
        {1920, 1080, 240, 0, 1440, 1080}, // wide: bars left and right
        {1280, 1024, 0, 32, 1280, 960},   // tall: bars above and below
        {2048, 1536, 0, 0, 2048, 1536},   // same shape, larger
        {0, 0, 0, 0, 0, 0},               // minimised
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.w, c.h, 1024, 768);
        EXPECT_EQ(box.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(box.width, c.bw) << c.w << "x" << c.h;
        EXPECT_EQ(box.height, c.bh) << c.w << "x" << c.h;
    }
}

TEST(SdlGlLetterboxTest, MapsWindowPositionsToLogicalPixelsAndBack) {
    Letterbox box = Letterbox::Fit(1920, 1080, 1024, 768);
    float x, y;
    box.ToLogical(240, 0, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    box.ToLogical(960, 540, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 512);
    EXPECT_FLOAT_EQ(y, 384);
    // Over the bars the position stays on the screen's edge.
    box.ToLogical(10, 1079, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_NEAR(y, 767, 1);
    box.ToLogical(1910, -5, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 1023);
    EXPECT_FLOAT_EQ(y, 0);

    float wx, wy;
    box.ToWindow(512, 384, 1024, 768, &wx, &wy);
    EXPECT_FLOAT_EQ(wx, 960);
    EXPECT_FLOAT_EQ(wy, 540);

    Letterbox exact = Letterbox::Fit(1024, 768, 1024, 768);
    exact.ToLogical(100, 200, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 100);
    EXPECT_FLOAT_EQ(y, 200);
}

}  // namespace
