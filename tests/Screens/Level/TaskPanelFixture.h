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
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptLog.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
}

namespace TaskPanelTest {

// Every printable character a glyph 10 wide and 20 high, without shifts.
inline std::string FixedFontDescription() {
    std::string text = "[HGEFONT]\nBitmap=fixed.png\n";
    for (int code = 32; code < 127; ++code) {
        const int i = code - 32;
        char line[64];
        std::snprintf(line, sizeof line, "Char=%02X,%d,%d,10,20,0,0\n", code, (i % 16) * 10, (i / 16) * 20);
        text += line;
    }
    return text;
}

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

class LevelTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        // Before the log is this test's: what the first registration reports is not.
        host = CScriptManager::GetInstance();
        L = host->GetState();
        ASSERT_NE(L, nullptr);
        RunScriptRegistrations();
        // Once per program, whichever fixture comes first.
        lua_getglobal(L, "GameManager");
        const bool bound = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!bound) RegisterGameManagerBindings(L);
        ASSERT_NO_FATAL_FAILURE(ScriptLogTest::SetUp());
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        host->DoString("calls = {} play_field = nil");

        WriteBytes("fixed.png", TestSupport::EncodePng(256, 128, TestSupport::SolidImage(256, 128, 0xFFFFFFFF)));
        WriteBytes("cigar.png", TestSupport::EncodePng(100, 20, TestSupport::SolidImage(100, 20, 0xFFFFFFFF)));
        WriteBytes("dot.png", TestSupport::EncodePng(8, 8, TestSupport::SolidImage(8, 8, 0xFFFFFFFF)));
        Write("fixed.fnt", FixedFontDescription());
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
        std::filesystem::current_path(saved);
        ScriptLogTest::TearDown();
    }

    void Write(const std::string& name, const std::string& text) { TestSupport::WriteWholeFile(folder / name, text); }
    void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The level as load_level builds it, adopted by the entity manager.
    LevelScreen* Open(const std::string& scene = "Scene.lua") {
        LevelScreen* level = new LevelScreen(scene);
        engine.Frame(0);
        return level;
    }

    // What the scripts noted since the last call, joined by "; ".
    std::string Journal() {
        const std::string text = Eval("table.concat(calls, '; ')");
        host->DoString("calls = {}");
        return text;
    }

    std::string Eval(const std::string& expression) {
        host->DoString("result = tostring(" + expression + ")");
        lua_getglobal(L, "result");
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no result)";
        lua_pop(L, 1);
        host->DoString("result = nil");
        return text;
    }

    static CTask Task(const std::string& singular, const std::string& plural, const std::vector<std::string>& objects) {
        CTask task(singular, plural);
        for (const std::string& name : objects) task.AddObject(name);
        return task;
    }

    std::filesystem::path saved;
    CScriptManager* host = nullptr;
    lua_State* L = nullptr;
    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
};

}  // namespace TaskPanelTest
