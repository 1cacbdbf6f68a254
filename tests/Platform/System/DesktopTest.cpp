/*
 * Under SDL's offscreen driver the size query returns false yet still fills in 1024 by 768, and
 * the clipboard reads as empty and refuses text.
 */
#include "Platform/System/Desktop.h"

#include <gtest/gtest.h>

#include "Support/ScopedEnv.h"

TEST(DesktopTest, WithoutDisplayTheLogicalScreenSizeAndNoClipboard) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "offscreen");
    int w = 0, h = 0;
    EXPECT_FALSE(Platform::GetDesktopSize(w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(Platform::GetClipboardText(), "");
    EXPECT_FALSE(Platform::SetClipboardText("text"));
}
