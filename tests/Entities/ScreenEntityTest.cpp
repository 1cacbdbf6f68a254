// The fading screen entity: fades at 2 opacity units per second in both directions, the shown
// and destroy hooks, destruction after a requested fade-out with its log row, the render list
// at the ends of a fade, and the focused flag driven by the entity manager's focus stack.
#include "Entities/ScreenEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Support/EntityProbe.h"
#include "Support/ScriptLog.h"

namespace {

// Counts the added hooks and can note when it is deleted.
class CountingScreen : public CScreenEntity {
public:
    explicit CountingScreen(const std::string& name, bool* deleted = nullptr)
        : CScreenEntity(name), m_deleted(deleted) {}
    ~CountingScreen() override {
        if (m_deleted) *m_deleted = true;
    }
    void OnScreenShown() override { ++shown; }
    void OnScreenDestroy() override { ++destroyRequests; }

    int shown = 0;
    int destroyRequests = 0;

private:
    bool* m_deleted;
};

class ScreenEntityTest : public TestSupport::ScriptLogTest {
protected:
    // A screen adopted by the entity manager and in its render list.
    CountingScreen* Adopted(const std::string& name, float opacity, bool* deleted = nullptr) {
        CountingScreen* screen = engine.Add(new CountingScreen(name, deleted));
        screen->SetOpacity(opacity);
        engine.Manager().Update(0);
        return screen;
    }

    size_t DestroyRows(const std::string& name) const {
        const std::vector<std::string> rows = Rows();
        return static_cast<size_t>(std::count(rows.begin(), rows.end(), "Info: " + name + "Screen entity destroy"));
    }

    TestSupport::EntityTestEngine engine;
};

enum class Start { Show, Hide, Destroy };

struct FadeCase {
    const char* name;
    float opacity;
    Start start;
    float dt;
    std::vector<float> opacities;  // after each update
    int shownAt;                   // update that fires OnScreenShown, 0 for none
    int hiddenAt;                  // update that ends the fade-out, 0 for none
};

TEST_F(ScreenEntityTest, FadesAtTwoUnitsPerSecond) {
    const FadeCase cases[] = {
        {"show from 0", 0.0f, Start::Show, 0.125f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 4, 0},
        {"show from 0.2", 0.2f, Start::Show, 0.125f, {0.45f, 0.7f, 0.95f, 1.0f}, 4, 0},
        {"shown at 1", 1.0f, Start::Show, 0.125f, {1.0f, 1.0f, 1.0f}, 0, 0},
        {"hide from 1", 1.0f, Start::Hide, 0.125f, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}, 0, 4},
        {"hide at 0", 0.0f, Start::Hide, 0.125f, {0.0f, 0.0f}, 0, 1},
        {"hide in one long frame", 1.0f, Start::Hide, 1.0f, {0.0f}, 0, 1},
        {"destroy from 1", 1.0f, Start::Destroy, 0.125f, {0.75f, 0.5f, 0.25f, 0.0f}, 0, 4},
        {"destroy in one long frame", 1.0f, Start::Destroy, 1.0f, {0.0f}, 0, 1},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("S") + c.name;
        bool deleted = false;
        CountingScreen* screen = Adopted(name, c.opacity, &deleted);
        const bool destroying = c.start == Start::Destroy;
        if (c.start == Start::Show) screen->ScreenShow();
        if (c.start == Start::Hide) screen->ScreenHide();
        if (destroying) screen->ScreenDestroy();
        // The destroy hook runs at once, at the start of the fade-out.
        EXPECT_EQ(screen->destroyRequests, destroying ? 1 : 0);

        for (size_t i = 0; i < c.opacities.size(); ++i) {
            const int update = static_cast<int>(i) + 1;
            SCOPED_TRACE("update " + std::to_string(update));
            screen->Update(c.dt);
            EXPECT_NEAR(screen->GetOpacity(), c.opacities[i], 1e-5f);
            EXPECT_EQ(screen->shown, c.shownAt && update >= c.shownAt ? 1 : 0);
            const bool over = c.hiddenAt && update >= c.hiddenAt;
            // Drawn all through the fade-out; out of the render list once it ends.
            EXPECT_EQ(screen->IsHidden(), over);
            EXPECT_EQ(screen->IsInRenderList(), !over);
            EXPECT_EQ(screen->IsFadingOut(), c.start != Start::Show && !over);
            EXPECT_EQ(screen->IsDead(), destroying && over);
            EXPECT_EQ(DestroyRows(name), destroying && over ? 1u : 0u);
            if (destroying && over) break;
        }
        // Only a destroyed screen leaves the manager, at its next update.
        engine.Manager().Update(0);
        EXPECT_EQ(deleted, destroying);
        if (!deleted) screen->Destroy();
        engine.Manager().Update(0);
    }
}

TEST_F(ScreenEntityTest, AShownScreenKeepsItsFadeInFlagUntilHidden) {
    CountingScreen* screen = Adopted("Menu", 1.0f);
    screen->ScreenShow();
    for (int i = 0; i < 5; ++i) engine.Frame(0.125f);
    EXPECT_TRUE(screen->IsFadingIn());
    EXPECT_EQ(screen->shown, 0);
    screen->ScreenHide();
    EXPECT_FALSE(screen->IsFadingIn());
    EXPECT_TRUE(screen->IsFadingOut());
}

TEST_F(ScreenEntityTest, AHiddenScreenStaysAndCanBeShownAgain) {
    CountingScreen* screen = Adopted("Pause", 1.0f);
    screen->ScreenHide();
    for (int i = 0; i < 10; ++i) engine.Frame(0.125f);
    EXPECT_TRUE(screen->IsHidden());
    EXPECT_FALSE(screen->IsDead());
    EXPECT_FALSE(screen->IsInRenderList());
    EXPECT_EQ(engine.Manager().FindEntity("Pause"), screen);

    // Back in the render list at once, before any update.
    screen->ScreenShow();
    EXPECT_FALSE(screen->IsHidden());
    EXPECT_TRUE(screen->IsInRenderList());
    for (int i = 0; i < 4; ++i) engine.Frame(0.125f);
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 1.0f);
    EXPECT_EQ(screen->shown, 1);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ScreenEntityTest, ShowAndHideReverseAFadeFromWhereItIs) {
    CountingScreen* screen = Adopted("Dialog", 0.0f);
    screen->ScreenShow();
    screen->Update(0.125f);
    screen->Update(0.125f);
    screen->ScreenHide();
    screen->Update(0.125f);
    EXPECT_NEAR(screen->GetOpacity(), 0.25f, 1e-5f);
    screen->ScreenShow();
    EXPECT_FALSE(screen->IsFadingOut());
    screen->Update(0.125f);
    EXPECT_NEAR(screen->GetOpacity(), 0.5f, 1e-5f);
    EXPECT_EQ(screen->shown, 0);
}

TEST_F(ScreenEntityTest, ADestroyRequestOutlivesAShow) {
    bool deleted = false;
    CountingScreen* screen = Adopted("Intro", 1.0f, &deleted);
    screen->ScreenDestroy();
    engine.Frame(0.125f);
    engine.Frame(0.125f);
    // Shown again from 0.5: it fades in and lives on.
    screen->ScreenShow();
    engine.Frame(0.125f);
    engine.Frame(0.125f);
    engine.Frame(0.125f);
    EXPECT_EQ(screen->shown, 1);
    EXPECT_FALSE(screen->IsDead());
    EXPECT_EQ(DestroyRows("Intro"), 0u);
    // The next completed fade-out destroys it.
    screen->ScreenHide();
    for (int i = 0; i < 4; ++i) engine.Frame(0.125f);
    EXPECT_TRUE(screen->IsDead());
    EXPECT_EQ(DestroyRows("Intro"), 1u);
    engine.Frame(0.125f);
    EXPECT_TRUE(deleted);
}

TEST_F(ScreenEntityTest, AChildScreenTakesItsParentsOpacityIntoItsOwn) {
    CountingScreen* parent = Adopted("Level", 0.5f);
    CountingScreen* child = Adopted("Panel", 1.0f);
    child->AttachTo(parent);
    child->ScreenHide();
    child->Update(0.125f);
    EXPECT_NEAR(child->GetOpacity(), 0.25f, 1e-5f);
    EXPECT_NEAR(child->GetScrOpacity(), 0.125f, 1e-5f);
}

TEST_F(ScreenEntityTest, DestroyingFadesTheSubtreeOutAndTakesItAlong) {
    bool childDeleted = false;
    CountingScreen* parent = Adopted("Level", 1.0f);
    CountingScreen* child = Adopted("Hint", 1.0f, &childDeleted);
    child->AttachTo(parent);
    parent->ScreenDestroy();
    for (int i = 0; i < 3; ++i) engine.Frame(0.125f);
    EXPECT_TRUE(child->IsInRenderList());
    engine.Frame(0.125f);
    EXPECT_FALSE(child->IsInRenderList());
    EXPECT_TRUE(parent->IsDead());
    engine.Frame(0.125f);
    EXPECT_TRUE(childDeleted);
}

TEST_F(ScreenEntityTest, TheFocusStackSetsAndClearsTheFocusedFlag) {
    CountingScreen* menu = Adopted("Menu", 1.0f);
    CountingScreen* dialog = Adopted("Dialog", 1.0f);
    EXPECT_FALSE(menu->IsFocused());
    engine.Manager().PushScreen(menu);
    EXPECT_TRUE(menu->IsFocused());
    engine.Manager().PushScreen(dialog);
    EXPECT_FALSE(menu->IsFocused());
    EXPECT_TRUE(dialog->IsFocused());
    engine.Manager().RemoveScreen(dialog);
    EXPECT_FALSE(dialog->IsFocused());
    EXPECT_TRUE(menu->IsFocused());
}

// A screen base as the game builds one on this class: on the focus stack from its construction
// to its destruction.
class StackedScreen : public CScreenEntity {
public:
    StackedScreen(const std::string& name, EntityManager& manager) : CScreenEntity(name), m_manager(manager) {
        manager.AddEntity(this);
        manager.PushScreen(this);
    }
    ~StackedScreen() override { m_manager.RemoveScreen(this); }

private:
    EntityManager& m_manager;
};

// Notes the focus changes that reach its own overrides.
class NotingScreen : public StackedScreen {
public:
    NotingScreen(const std::string& name, EntityManager& manager, std::vector<std::string>* journal)
        : StackedScreen(name, manager), m_journal(journal) {}
    void GainFocus() override {
        CScreenEntity::GainFocus();
        m_journal->push_back("gain:" + GetName());
    }
    void LoseFocus() override {
        CScreenEntity::LoseFocus();
        m_journal->push_back("lose:" + GetName());
    }

private:
    std::vector<std::string>* m_journal;
};

TEST_F(ScreenEntityTest, AScreensOwnBuildAndEndReachOnlyTheBaseFocusHooks) {
    std::vector<std::string> journal;
    NotingScreen* below = new NotingScreen("Menu", engine.Manager(), &journal);
    EXPECT_TRUE(below->IsFocused());
    NotingScreen* top = new NotingScreen("Dialog", engine.Manager(), &journal);
    EXPECT_TRUE(top->IsFocused());
    EXPECT_FALSE(below->IsFocused());
    EXPECT_EQ(journal, std::vector<std::string>{"lose:Menu"});
    engine.Manager().Update(0);  // both adopted

    // Deleted by the manager; the screen below regains the focus through its own override.
    top->ScreenDestroy();
    for (int i = 0; i < 5; ++i) engine.Frame(0.125f);
    EXPECT_TRUE(below->IsFocused());
    EXPECT_EQ(journal, (std::vector<std::string>{"lose:Menu", "gain:Menu"}));
    EXPECT_EQ(engine.Manager().GetScreenStack().size(), 1u);
    below->Destroy();
    engine.Frame(0);
    EXPECT_TRUE(engine.Manager().GetScreenStack().empty());
}

TEST(ScreenEntityStateTest, StartsVisibleOpaqueStillAndUnfocused) {
    CScreenEntity screen("Logo");
    EXPECT_EQ(screen.GetName(), "Logo");
    EXPECT_FLOAT_EQ(screen.GetOpacity(), 1.0f);
    EXPECT_FALSE(screen.IsHidden());
    EXPECT_FALSE(screen.IsFadingIn());
    EXPECT_FALSE(screen.IsFadingOut());
    EXPECT_FALSE(screen.IsDestroyAfterFadeOut());
    EXPECT_FALSE(screen.IsFocused());
    EXPECT_TRUE(screen.GetKeyBindings().empty());
    // Without a fade an update changes nothing.
    screen.Update(1.0f);
    EXPECT_FLOAT_EQ(screen.GetOpacity(), 1.0f);
    EXPECT_FALSE(screen.IsHidden());
}

}  // namespace
