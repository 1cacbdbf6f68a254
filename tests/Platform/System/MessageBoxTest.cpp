/*
 * Follows a message box to its three possible ends: a recording sink, a line on stderr, or a real
 * window when a display is present. The sink takes boxes unchanged, while the stderr line is
 * converted from Windows-1250 to UTF-8. The last test covers the decision between window and
 * stderr, which depends on the SDL driver and the display variables.
 */
#include "Platform/System/MessageBox.h"

#include <gtest/gtest.h>

#include "Platform/System/Desktop.h"
#include "Support/ScopedEnv.h"

using Platform::MessageBoxIcon;

TEST(MessageBoxTest, SinkRecordsBoxesAsGivenAndNothingIsShown) {
    std::vector<Platform::RecordedMessageBox> boxes;
    Platform::SetMessageBoxSink(&boxes);
    testing::internal::CaptureStderr();
    Platform::ShowMessageBox(nullptr, "Zvukov\xE1 karta", "WARNING", MessageBoxIcon::Warning);
    Platform::ShowMessageBox(nullptr, "second", "ERROR", MessageBoxIcon::Error);
    std::string err = testing::internal::GetCapturedStderr();
    // The sink points at the local vector, so it is cleared before the assertions: a failing
    // ASSERT returns from the test at once and would leave the pointer dangling.
    Platform::SetMessageBoxSink(nullptr);

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "WARNING");
    EXPECT_EQ(boxes[0].text, "Zvukov\xE1 karta");  // still Windows-1250
    EXPECT_EQ(boxes[0].icon, MessageBoxIcon::Warning);
    EXPECT_EQ(boxes[1].icon, MessageBoxIcon::Error);
    EXPECT_EQ(err, "");
}

TEST(MessageBoxTest, WithoutDisplayALineInUtf8GoesToStderr) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "dummy");
    // Stops the test if a display is still detected, since the next call could then open a real
    // box and wait for a click.
    ASSERT_FALSE(Platform::HasDisplay());
    testing::internal::CaptureStderr();
    // Texts are never format strings.
    Platform::ShowMessageBox(nullptr, "100% %s %d \xE8", "Pozor", MessageBoxIcon::Information);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[information] Pozor: 100% %s %d \xC4\x8D\n");
}

TEST(MessageBoxTest, DisplayIsDecidedByDriverAndEnvironment) {
    // A driver of "offscreen" or "dummy" rules out a display even if DISPLAY or WAYLAND_DISPLAY is
    // set. Otherwise one of these two must be non-empty: an empty string counts the same as a
    // missing one.
    struct Case {
        const char* driver;
        const char* display;
        const char* wayland;
        bool expected;
    } cases[] = {
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {"x11", ":0", nullptr, true},
        {"offscreen", ":0", nullptr, false},
        {"dummy", ":0", "wayland-0", false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, "", "", false},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("SDL_VIDEODRIVER", c.driver);
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(Platform::HasDisplay(), c.expected)
            << (c.driver ? c.driver : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.wayland ? c.wayland : "-");
    }
}
