// Fixture for tests of the sample game's screens, run in the repository so that the sample data
// is the game's: the host with the game's registrations, the engine object over the Null backend
// with the sample resource script, the game's fonts, and frames of the entity manager.
#pragma once

#include <gtest/gtest.h>

#include "Framework/FontRegistry.h"
#include "Game/GameResources.h"
#include "Support/EntityFixtures.h"
#include "Support/GameScriptTest.h"
#include "Support/NullEngine.h"

namespace TestSupport {

class SampleScreenTest : public GameHostTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameHostTest::SetUp());
        hge.OnRender([this] { engine.Manager().Render(); });
        LoadGameFonts(GameFontSet::Early);
        LoadGameFonts(GameFontSet::Late);
    }
    void TearDown() override {
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
        GameHostTest::TearDown();
    }

    void Run(int frames = 1) {
        hge.RunFrames(frames, [this](int) { engine.Frame(); });
    }

    NullEngine hge;
    ResourceTestEngine engine{hge.hge(), "data\\Resource\\main.res"};
};

}  // namespace TestSupport
