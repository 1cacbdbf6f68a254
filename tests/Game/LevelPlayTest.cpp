// The sample game's first level played headless: the real scene script, panel.lua, resource
// script, string table and fonts on the Null backend with the injected mouse. Every object is
// clicked where it lies and flies onto its task line, the hammer opens the box of nails, and the
// level hears that everything is found exactly once. The Hint button sends the smoke to a
// findable object and rests until the cigar has burnt down, quick wrong clicks show the red
// cross and punish, and the menu's Play button opens the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimExEntity.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/PathMoveEffector.h"
#include "Entities/SpriteExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Game/GameResources.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/TaskList.h"
#include "Script/ScriptManager.h"
#include "Support/GameScriptTest.h"
#include "Support/NullEngine.h"
#include "Support/SampleLevelFinds.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;

namespace {

const char kLevel[] = "data/Lua/Levels/Level1.lua";

// The engine object over the test's engine interface with the sample data's resource script and
// an audio manager on the recording device.
class LevelPlayEngine : public TessikFramework::CEngine {
public:
    explicit LevelPlayEngine(HGE* hge) {
        m_hge = hge;
        m_entityManager = new EntityManager();
        m_resourceManager = new hgeResourceManager("data\\Resource\\main.res");
        m_audioManager = new AudioManager();
        m_audioManager->OpenDevice();
    }
    ~LevelPlayEngine() override {
        DeleteEntities();
        m_hge = nullptr;  // the fixture shuts the interface down
    }
    void DeleteEntities() {
        delete m_entityManager;
        m_entityManager = nullptr;
    }
    EntityManager& Manager() { return *m_entityManager; }
};

class LevelPlayTest : public TestSupport::GameHostTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameHostTest::SetUp());
        audiere::SetDefaultDeviceOverride(device.get());
        engine.reset(new LevelPlayEngine(hge.hge()));
        hge.OnRender([this] { engine->Manager().Render(); });
        // The tests run in the repository, so the sample data is the game's.
        StringManager::Instance()->Load("data\\Text\\English.txt");
        LoadGameFonts(GameFontSet::Early);
        LoadGameFonts(GameFontSet::Late);
        ASSERT_NE(FontRegistry::Find("Bookman18"), nullptr);
        LoadGameAudio(engine->GetAudioManager());
        hge.hge()->Random_Seed(7);
    }

    void TearDown() override {
        // The entities go while the fonts, the script host and the engine interface still exist.
        host->DoString("play_field = nil");
        engine->DeleteEntities();
        engine.reset();
        audiere::SetDefaultDeviceOverride(nullptr);
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
        GameHostTest::TearDown();
    }

    // The level as the menu opens it, faded in.
    LevelScreen* OpenLevel() {
        host->DoString(std::string("load_level('") + kLevel + "')");
        LevelScreen* level = FindLevel();
        if (level) Run(50);
        return level;
    }

    LevelScreen* FindLevel() const {
        for (CScreenEx* screen : GameManager::GetInstance()->GetScreens())
            if (auto* level = dynamic_cast<LevelScreen*>(screen))
                if (!level->IsDead()) return level;
        return nullptr;
    }

    void Run(int frames) {
        hge.RunFrames(frames, [this](int) { engine->Frame(); });
    }
    void RunSeconds(float seconds) { Run(static_cast<int>(std::lround(seconds * 100))); }
    void MoveTo(float x, float y) {
        hge.MouseMove(x, y);
        Run(1);
    }
    // Over the point, then a press and a release in frames of their own.
    void ClickAt(float x, float y) {
        MoveTo(x, y);
        hge.MouseDown();
        Run(1);
        hge.MouseUp();
        Run(1);
    }

    double Number(const std::string& expression) {
        host->DoString("result = " + expression);
        lua_getglobal(L, "result");
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        lua_pop(L, 1);
        host->DoString("result = nil");
        return value;
    }

    std::vector<std::string> LuaInfoRows() const {
        std::vector<std::string> rows;
        for (const std::string& row : Rows())
            if (row.compare(0, 11, "Info: Lua: ") == 0) rows.push_back(row.substr(11));
        return rows;
    }

    // Clicks the object, which must be the one there, and follows its flight onto its line.
    void FindAndFollow(PlayField* field, TaskList* list, const std::string& name, float dx, float dy) {
        CGameObject* object = field->GetObject(name);
        ASSERT_NE(object, nullptr) << name;
        const float x = object->GetX(), y = object->GetY();
        ASSERT_EQ(field->FindObjectByPos(x + dx, y + dy), object) << name;
        const hgeVector target = list->GetTaskTargetPosition(name);
        ASSERT_GT(target.x, 0) << name << " has no task line";

        ClickAt(x + dx, y + dy);
        EXPECT_FALSE(field->HasObject(name)) << name;
        // It pulses where it lay, then flies.
        RunSeconds(0.5f);
        EXPECT_FLOAT_EQ(object->GetX(), x) << name;
        EXPECT_FLOAT_EQ(object->GetY(), y) << name;
        RunSeconds(1.6f);
        EXPECT_NEAR(object->GetX(), target.x, 0.5f) << name;
        EXPECT_NEAR(object->GetY(), target.y, 0.5f) << name;
        // Faded out and gone before the next click.
        RunSeconds(0.4f);
    }

    audiere::RefPtr<audiere::RecordingDevice> device{new audiere::RecordingDevice};
    TestSupport::NullEngine hge;
    std::unique_ptr<LevelPlayEngine> engine;
};

TEST_F(LevelPlayTest, EveryObjectIsFoundTheHammerOpensTheBoxAndTheLevelEndsOnce) {
    LevelScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    PlayField* field = level->GetPlayField();
    TaskList* list = level->GetTaskList();
    ASSERT_TRUE(field->IsEnabled());
    EXPECT_EQ(field->GetName(), kLevel);

    // Three coins under one plural line; the lines in the order of their texts, the wrapped
    // feather text taking a second line before the ring's.
    CTextEntity* coins = list->GetLine("L1_COIN");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetText(), "3 Coins");
    ASSERT_NE(list->GetLine("L1_FEATHER"), nullptr);
    ASSERT_NE(list->GetLine("L1_RING"), nullptr);
    EXPECT_FLOAT_EQ(list->GetLine("L1_RING")->GetY() - list->GetLine("L1_FEATHER")->GetY(), 31);
    EXPECT_EQ(level->GetTasks().size(), 13u);

    // The key's line shows the registered silhouette while the mouse is on it.
    CTextEntity* keyLine = list->GetLine("L1_KEY");
    ASSERT_NE(keyLine, nullptr);
    MoveTo(keyLine->GetScrX() + 10, keyLine->GetScrY() + 3);
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    EXPECT_TRUE(silhouette->IsVisible());
    ASSERT_NE(field->GetObject("KeySilhouette"), nullptr);
    EXPECT_EQ(silhouette->GetAnimation(), field->GetObject("KeySilhouette")->GetAnimationPtr());
    EXPECT_FALSE(field->GetObject("KeySilhouette")->IsVisible());
    MoveTo(600, 100);
    EXPECT_FALSE(silhouette->IsVisible());

    // Holes: the ring's middle shows the coin under it, the key's bow the scene behind.
    CGameObject* ring = field->GetObject("Ring");
    CGameObject* key = field->GetObject("Key");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(field->FindObjectByPos(ring->GetX(), ring->GetY()), field->GetObject("Coin2"));
    EXPECT_EQ(field->FindObjectByPos(key->GetX() - 15, key->GetY()), field->GetObject("Background"));

    for (const TestSupport::SampleFind& click : TestSupport::kSampleLevelFinds) {
        ASSERT_NO_FATAL_FAILURE(FindAndFollow(field, list, click.name, click.dx, click.dy));
        if (std::string(click.name) == "Coin1") {
            EXPECT_EQ(coins->GetText(), "2 Coins");
        }
    }
    EXPECT_EQ(coins->GetText(), "Coin");
    EXPECT_FLOAT_EQ(coins->GetOpacity(), 0.4f);

    // The box of nails does not open to a bare hand.
    CGameObject* box = field->GetObject("NailBox");
    ASSERT_NE(box, nullptr);
    ClickAt(box->GetX(), box->GetY());
    EXPECT_TRUE(field->HasObject("NailBox"));
    RunSeconds(1);

    // The hammer is picked up and carried to the box.
    CGameObject* hammer = field->GetObject("Hammer");
    ASSERT_NE(hammer, nullptr);
    ClickAt(hammer->GetX(), hammer->GetY());
    EXPECT_EQ(field->GetTool(), hammer);
    RunSeconds(1);
    MoveTo(box->GetX() + 3, box->GetY() + 2);
    EXPECT_FLOAT_EQ(hammer->GetScrX(), box->GetX() + 3);
    EXPECT_EQ(Number("L1.allFound"), 0);
    ASSERT_NO_FATAL_FAILURE(FindAndFollow(field, list, "NailBox", 3, 2));
    EXPECT_EQ(field->GetTool(), nullptr);
    EXPECT_FALSE(field->HasObject("Hammer"));

    EXPECT_EQ(level->GetFlyingCount(), 0);
    EXPECT_FALSE(level->HasTaskObjects());
    RunSeconds(3);
    EXPECT_EQ(Number("L1.allFound"), 1);
    std::vector<std::string> found;
    for (const std::string& row : LuaInfoRows())
        if (row.compare(0, 14, "Level1: found ") == 0) found.push_back(row.substr(14));
    EXPECT_EQ(found.size(), 15u) << ::testing::PrintToString(found);
    for (const auto& task : level->GetTasks()) {
        CTextEntity* line = list->GetLine(task.GetTextSingular());
        ASSERT_NE(line, nullptr) << task.GetTextSingular();
        EXPECT_FLOAT_EQ(line->GetOpacity(), 0.4f) << task.GetTextSingular();
    }
    // Presses far apart never punish; every task has its text and every callback is there.
    EXPECT_TRUE(field->IsEnabled());
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
    for (const std::string& row : Rows()) EXPECT_EQ(row.find("Task text is empty"), std::string::npos) << row;
    // Each line's marker found its texture (the file "Marker" in the game's folder).
    for (const std::string& row : Rows()) EXPECT_EQ(row.find("wrong texture"), std::string::npos) << row;
}

TEST_F(LevelPlayTest, TheHintButtonSendsTheSmokeToAFindableObjectLightsTheCigarAndRestsWhileItBurns) {
    LevelScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    PlayField* field = level->GetPlayField();
    CPanel* panel = level->GetPanel();
    CButtonExEntity* button = nullptr;
    for (CEntity* child : panel->GetChildren())
        if (child->GetName() == "Hint") button = dynamic_cast<CButtonExEntity*>(child);
    ASSERT_NE(button, nullptr);
    Hint* hint = field->GetHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FALSE(panel->GetCigar()->IsVisible());

    ClickAt(button->GetScrX(), button->GetScrY());
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_TRUE(panel->GetCigar()->IsVisible());
    EXPECT_GT(panel->GetHintDelay(), 0);
    ASSERT_NE(hint->GetPath(), nullptr);
    // The flight ends below one of the level's task objects still in the scene.
    const hgeVector end = hint->GetPath()->GetPoints().back();
    std::string target;
    for (CGameObject* object : field->GetObjects())
        if (object->GetScrX() == end.x && object->GetScrY() + 60 == end.y) target = object->GetName();
    EXPECT_TRUE(level->IsTaskObject(target)) << "'" << target << "'";
    EXPECT_NE(target, "NailBox");

    for (int frame = 0; frame < 300 && !hint->IsBursting(); ++frame) Run(1);
    ASSERT_TRUE(hint->IsBursting());
    CGameObject* object = field->GetObject(target);
    ASSERT_NE(object, nullptr);
    EXPECT_LT(std::hypot(hint->GetX() - object->GetX(), hint->GetY() - object->GetY()), 130);
    std::vector<std::string> rows = LuaInfoRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Panel: Hint"), 1);

    // While the cigar burns the button is spent: a press gives no hint and keeps the countdown.
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_LT(button->GetOpacity(), 1.0f);
    const float burning = panel->GetHintDelay();
    ClickAt(button->GetScrX(), button->GetScrY());
    rows = LuaInfoRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Panel: Hint"), 1);
    EXPECT_LT(panel->GetHintDelay(), burning);
    // The countdown's end gives it back, and the next press hints again.
    panel->SetHintDelay(0.001f);
    Run(3);
    EXPECT_FALSE(panel->GetCigar()->IsVisible());
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(button->GetOpacity(), 1.0f);
    ClickAt(button->GetScrX(), button->GetScrY());
    rows = LuaInfoRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Panel: Hint"), 2);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Panel: the hint is ready again"), 1);
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
}

// The play field fades a hammer that is put down and puts it back where it lay; the scripts make
// it visible there again, so it can still open the box.
TEST_F(LevelPlayTest, AHammerPutDownGoesHomeAndCanBeTakenAgain) {
    LevelScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    PlayField* field = level->GetPlayField();
    CGameObject* hammer = field->GetObject("Hammer");
    CGameObject* apple = field->GetObject("Apple");
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(apple, nullptr);
    CButtonExEntity* pause = nullptr;
    for (CEntity* child : level->GetPanel()->GetChildren())
        if (child->GetName() == "Pause") pause = dynamic_cast<CButtonExEntity*>(child);
    ASSERT_NE(pause, nullptr);
    const float homeX = hammer->GetX(), homeY = hammer->GetY();

    const struct {
        const char* how;
        std::function<void()> putDown;
    } ways[] = {
        {"tried on the apple", [&] { ClickAt(apple->GetX(), apple->GetY()); }},
        // The pause takes the focus from the panel; any key closes it.
        {"the Pause button",
         [&] {
             ClickAt(pause->GetScrX(), pause->GetScrY());
             RunSeconds(1);
             hge.Key(HGEK_SPACE);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ClickAt(homeX, homeY);
        ASSERT_EQ(field->GetTool(), hammer);
        RunSeconds(1);
        MoveTo(500, 300);
        way.putDown();
        EXPECT_EQ(field->GetTool(), nullptr);
        RunSeconds(1.5f);
        EXPECT_FLOAT_EQ(hammer->GetX(), homeX);
        EXPECT_FLOAT_EQ(hammer->GetY(), homeY);
        EXPECT_FLOAT_EQ(hammer->GetOpacity(), 1);
        EXPECT_EQ(field->FindObjectByPos(homeX, homeY), hammer);
        EXPECT_TRUE(field->HasObject("Apple"));
    }
    ClickAt(homeX, homeY);
    EXPECT_EQ(field->GetTool(), hammer);
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
}

TEST_F(LevelPlayTest, QuickWrongClicksShowTheRedCrossEachTimeAndPunishAtTheFourth) {
    LevelScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    PlayField* field = level->GetPlayField();
    const float x = 600, y = 80;
    ASSERT_EQ(field->FindObjectByPos(x, y), field->GetObject("Background"));
    const auto crosses = [field] {
        int count = 0;
        for (CEntity* child : field->GetChildren())
            if (dynamic_cast<CAnimExEntity*>(child) && !child->IsDead()) ++count;
        return count;
    };
    RunSeconds(1);

    for (int click = 1; click <= 4; ++click) {
        ClickAt(x, y);
        EXPECT_EQ(crosses(), click) << "click " << click;
        EXPECT_EQ(field->IsEnabled(), click < 4) << "click " << click;
    }
    // Half a second of cross, a second of punishment; the cursor is dragged a little longer.
    RunSeconds(1.1f);
    EXPECT_EQ(crosses(), 0);
    EXPECT_TRUE(field->IsEnabled());
    RunSeconds(1.5f);
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
}

TEST_F(LevelPlayTest, TheMenusPlayButtonOpensTheLevel) {
    CEntity* menu = nullptr;
    host->DoString("load_screen('data/Lua/Screens/Menu.lua')");
    for (CScreenEx* screen : GameManager::GetInstance()->GetScreens())
        if (screen->GetName() == "data/Lua/Screens/Menu.lua") menu = screen;
    ASSERT_NE(menu, nullptr);
    Run(50);
    CButtonExEntity* play = nullptr;
    for (CEntity* child : menu->GetChildren())
        if (child->GetName() == "Play") play = dynamic_cast<CButtonExEntity*>(child);
    ASSERT_NE(play, nullptr);
    ClickAt(play->GetScrX(), play->GetScrY());
    LevelScreen* level = FindLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), kLevel);
    Run(60);
    EXPECT_TRUE(level->GetPlayField()->IsEnabled());
    EXPECT_NE(level->GetPlayField()->GetObject("Key"), nullptr);
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
}

}  // namespace
