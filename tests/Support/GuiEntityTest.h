// A fixture for GUI entities driven by the mouse on the Null backend: the engine object over the
// test's interface, the log in the test's folder, frames that update and draw the entity manager,
// and the mouse moves and button edges each followed by one frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Framework/GameLog.h"
#include "Support/EntityFixtures.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"

namespace TestSupport {

class GuiEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameLog()->SetPath(video.Path("Log.html"));
        GetGameLog()->WriteHeader();
        video.OnRender([this] { game.Manager().Render(); });
    }
    void TearDown() override { GetGameLog()->SetPath(""); }

    // Runs count frames; the records are those of the last one.
    void Frames(int count = 1) {
        const auto frame = [this](int) { game.Frame(); };
        if (count > 1) video.RunFrames(count - 1, frame);
        video.ClearRecords();
        video.RunFrames(1, frame);
    }
    void MoveTo(float x, float y) {
        video.MouseMove(x, y);
        Frames();
    }
    void Press() {
        video.MouseDown();
        Frames();
    }
    void Release() {
        video.MouseUp();
        Frames();
    }
    size_t WarningsWith(const std::string& text) const {
        size_t count = 0;
        for (const std::string& row : LogPageRows(ReadWholeFile(video.Path("Log.html"))))
            count += row.compare(0, 9, "Warning: ") == 0 && row.find(text) != std::string::npos;
        return count;
    }

    NullEngine video;
    ResourceTestEngine game{video.hge()};
};

}  // namespace TestSupport
