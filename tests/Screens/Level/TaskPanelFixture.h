// A level built on the Null backend from files the test writes to its own folder: a string
// table, fonts whose glyphs are all 10 by 20 registered under the task list's names, a small
// panel.lua and a scene script. The scripts note their callbacks in the global list "calls".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/TextEntity.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Framework/hgeFontEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/TaskList.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/EntityFixtures.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/GameScriptTest.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
}

namespace TaskPanelTest {

// Notes every panel callback; the objects are made from the images the fixture writes. The
// cigar image is 100 by 20 with its hot spot in the centre.
const char* const kPanelScript =
    "local function note(s) calls[#calls + 1] = s end\n"
    "function PanelOnSceneLoad(panel)\n"
    "  note('load')\n"
    "  panel:CreateObject('PanelBackground', CreateAnimationByTextureName('dot.png'), 64, 700, 1, 0, 1, 1)\n"
    "  panel:CreateObject('CigarUp', CreateAnimationByTextureName('cigar.png'), 113, 591, 2, 0, 1, 1)\n"
    "  panel:CreateObject('smolder', CreateAnimationByTextureName('dot.png'), 0, 0, 3, 0, 1, 1)\n"
    "  panel:CreateObject('ashes', CreateAnimationByTextureName('dot.png'), 0, 0, 3, 0, 1, 1)\n"
    "end\n"
    "function PanelOnCigarClicked() note('cigar') end\n"
    "function HintTimeEnded() note('ended') end\n"
    "function PanelButtonPress(b) note('press ' .. b) end\n"
    "function PanelButtonEnter(b) note('enter ' .. b) end\n"
    "function PanelButtonLeave(b) note('leave ' .. b) end\n"
    "function ToolFail(t) note('fail ' .. t:GetName() .. ' held ' .. tostring(play_field:GetToolName())) end\n"
    "function CanSilhouetteBeShown() note('can') return true end\n"
    "function HideMMSCover() note('cover') end\n";

const char* const kStringTable =
    "[HGESTRINGTABLE]\n"
    "COIN=\"Coin\"\n"
    "COINS=\"Coins\"\n"
    "KEY=\"Key\"\n"
    "KEY_TOO=\"Key\"\n"
    "CANDLE=\"Golden candle sticks\"\n"
    "EMPTY=\"\"\n";

class LevelTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        host->DoString("calls = {} play_field = nil");

        WriteBytes("fixed.png", TestSupport::EncodePng(256, 128, TestSupport::SolidImage(256, 128, 0xFFFFFFFF)));
        WriteBytes("cigar.png", TestSupport::EncodePng(100, 20, TestSupport::SolidImage(100, 20, 0xFFFFFFFF)));
        WriteBytes("dot.png", TestSupport::EncodePng(8, 8, TestSupport::SolidImage(8, 8, 0xFFFFFFFF)));
        Write("fixed.fnt", TestSupport::FixedFontDescription());
        for (const char* name : {"Main", "Bookman18", "Bookman18Blue"}) FontRegistry::Add(name, Path("fixed.fnt"));
        ASSERT_NE(FontRegistry::Find("Bookman18"), nullptr);
        Write("strings.txt", kStringTable);
        StringManager::Instance()->LoadTable(Path("strings.txt").c_str());
        Write("data/Lua/Screens/panel.lua", kPanelScript);
        Write("Scene.lua", "function OnScenePreLoad(field) end\n");
    }

    void TearDown() override {
        // The entities go while the fonts, the script host and the engine interface still exist.
        engine.DeleteManager();
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
        StringManager::Instance()->LoadTable(Path("none.txt").c_str());
        GameScriptTest::TearDown();
    }

    void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The level as load_level builds it, adopted by the entity manager.
    LevelScreen* Open(const std::string& scene = "Scene.lua") {
        LevelScreen* level = new LevelScreen(scene);
        engine.Frame(0);
        return level;
    }

    // Frames of 10 ms through the engine interface, the engine object taking the mouse position
    // the interface reports; the records are those of the last frame.
    void Frames(int count) {
        const auto frame = [this](int) {
            float x = 0, y = 0;
            hge.hge()->Input_GetMousePos(&x, &y);
            engine.SetMousePosition(x, y);
            engine.Manager().Update(0.01f);
        };
        if (count > 1) hge.RunFrames(count - 1, frame);
        hge.ClearRecords();
        hge.RunFrames(1, frame);
    }

    // Held by the entity manager and not destroyed.
    bool Alive(const TessikFramework::CEntity* entity) const {
        for (const TessikFramework::CEntity* e : engine.Manager().GetEntities())
            if (e == entity) return !e->IsDead();
        for (const TessikFramework::CEntity* e : engine.Manager().GetPending())
            if (e == entity) return !e->IsDead();
        return false;
    }

    static CTask Task(const std::string& singular, const std::string& plural, const std::vector<std::string>& objects) {
        CTask task(singular, plural);
        for (const std::string& name : objects) task.AddObject(name);
        return task;
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
};

}  // namespace TaskPanelTest
