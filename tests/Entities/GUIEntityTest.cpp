// The GUI entity's frame: hit rectangle, hover, press and release edges, and yielding to the GUI
// entity on top, driven by mouse input injected into the engine on the Null backend.
#include "Entities/GUIEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Entities/ButtonListener.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Support/NullEngine.h"

using TessikFramework::CGUIEntity;
using TessikFramework::g_GUIEntities;

namespace {

typedef std::vector<std::string> Journal;

// The engine object over the test's engine interface, with an entity manager and nothing else.
class GuiTestEngine : public TessikFramework::CEngine {
public:
    explicit GuiTestEngine(HGE* hge) {
        m_hge = hge;
        m_entityManager = new EntityManager();
    }
    ~GuiTestEngine() override {
        delete m_entityManager;
        m_entityManager = nullptr;
        m_hge = nullptr;  // the test's fixture shuts the interface down
    }
    EntityManager& Manager() { return *m_entityManager; }
};

// Writes "name enter", "name leave", "name left down", "name right up" ... into a journal.
class RecordingGUI : public CGUIEntity {
public:
    RecordingGUI(const std::string& name, Journal* journal) : m_journal(journal) { SetName(name); }
    void OnMouseOver(bool entered) override { Note(entered ? "enter" : "leave"); }
    void OnLeftButton(bool down) override { Note(down ? "left down" : "left up"); }
    void OnRightButton(bool down) override { Note(down ? "right down" : "right up"); }

private:
    void Note(const char* what) { m_journal->push_back(GetName() + " " + what); }
    Journal* m_journal;
};

class GUIEntityTest : public ::testing::Test {
protected:
    // A GUI entity owned by the entity manager, adopted at the next frame.
    RecordingGUI* Make(const std::string& name, float x, float y, float w, float h, float layer = 0, float z = 0) {
        RecordingGUI* entity = new RecordingGUI(name, &journal);
        entity->SetLayer(layer);
        entity->SetZ(z);
        entity->SetHitRect(x, y, w, h);
        game.Manager().AddEntity(entity);
        return entity;
    }
    void Frames(int count = 1) {
        video.RunFrames(count, [this](int) { game.Frame(); });
    }
    void MoveTo(float x, float y) {
        video.MouseMove(x, y);
        Frames();
    }
    void Press(int button = HGEK_LBUTTON) {
        video.MouseDown(button);
        Frames();
    }
    void Release(int button = HGEK_LBUTTON) {
        video.MouseUp(button);
        Frames();
    }
    // What was noted since the last call.
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    TestSupport::NullEngine video;
    GuiTestEngine game{video.hge()};
    Journal journal;
};

TEST_F(GUIEntityTest, TheRectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottom) {
    CGUIEntity entity;
    // Nothing hits the rectangle an entity starts with, not even its own corner.
    EXPECT_FALSE(entity.HitTest(0, 0));

    entity.SetHitRect(10, 10, 90, 40);
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        {10, 10, true},  {99.9f, 49.9f, true}, {55, 30, true},  {100, 30, false},
        {55, 50, false}, {9.99f, 30, false},   {55, 9.99f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(entity.HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(GUIEntityTest, AnEntityWithTheInitialRectangleIsNeverNotified) {
    RecordingGUI* entity = new RecordingGUI("a", &journal);
    game.Manager().AddEntity(entity);
    Frames();
    for (float x : {0.0f, 0.5f, 500.0f}) {
        MoveTo(x, x);
        Press(HGEK_LBUTTON);
        Press(HGEK_RBUTTON);
        Release(HGEK_LBUTTON);
        Release(HGEK_RBUTTON);
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(GUIEntityTest, HoverAndButtonEdgesWhileOnTop) {
    RecordingGUI* a = Make("a", 100, 100, 50, 50);
    Frames();
    MoveTo(120, 120);
    Frames(3);  // staying over it says nothing more
    Press();
    Release();
    Press(HGEK_RBUTTON);
    Release(HGEK_RBUTTON);
    // A release with no press open says nothing.
    Release();
    MoveTo(10, 10);
    MoveTo(11, 11);
    EXPECT_EQ(Take(), (Journal{"a enter", "a left down", "a left up", "a right down", "a right up", "a leave"}));
    EXPECT_FALSE(a->IsHovered());
}

TEST_F(GUIEntityTest, LeftAndRightInOneFrameComeLeftFirst) {
    Make("a", 100, 100, 50, 50);
    Frames();
    video.MouseMove(120, 120);
    video.MouseDown(HGEK_RBUTTON);
    video.MouseDown(HGEK_LBUTTON);
    Frames();
    video.MouseUp(HGEK_RBUTTON);
    video.MouseUp(HGEK_LBUTTON);
    Frames();
    EXPECT_EQ(Take(), (Journal{"a enter", "a left down", "a right down", "a left up", "a right up"}));
}

TEST_F(GUIEntityTest, TheHigherLayerTakesTheMouseAndTheLowerOneIsLeft) {
    Make("low", 100, 100, 100, 100, 1);
    Make("high", 150, 150, 100, 100, 2);
    Frames();
    MoveTo(120, 120);  // over the low one only
    EXPECT_EQ(Take(), (Journal{"low enter"}));
    MoveTo(170, 170);  // over both: the low one is left in the same frame
    Press();
    Release();
    EXPECT_EQ(Take(), (Journal{"low leave", "high enter", "high left down", "high left up"}));

    // A full-screen shield above everything blocks hover and presses for all beneath it.
    Make("shield", 0, 0, 1024, 768, 10);
    Frames();
    Press();
    Release();
    MoveTo(120, 120);
    Press();
    Release();
    EXPECT_EQ(Take(), (Journal{"high leave", "shield enter", "shield left down", "shield left up", "shield left down",
                               "shield left up"}));
}

TEST_F(GUIEntityTest, OnOneLayerTheGreaterSummedZWinsAndATieHoversBoth) {
    const struct {
        const char* what;
        float zA, zB;
        Journal expected;
    } cases[] = {
        {"b above", 1, 2, {"b enter", "b left down"}},
        {"a above", 3, 2, {"a enter", "a left down"}},
        // Both act as on top, each in its turn of the manager's order.
        {"tie", 2, 2, {"a enter", "a left down", "b enter", "b left down"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGUI* a = Make("a", 100, 100, 100, 100, 4, c.zA);
        RecordingGUI* b = Make("b", 100, 100, 100, 100, 4, c.zB);
        Frames();
        video.MouseMove(150, 150);
        video.MouseDown();
        Frames();
        EXPECT_EQ(Take(), c.expected);
        a->Destroy();
        b->Destroy();
        MoveTo(0, 0);
        Release();
        Take();
    }
}

TEST_F(GUIEntityTest, TheLayerAndSummedZComeThroughTheParentChain) {
    // The child's own z is lower than the other's, but its parent's z counts too; its layer is
    // the parent's.
    TessikFramework::CEntity* parent = new TessikFramework::CEntity();
    parent->SetLayer(3);
    parent->SetZ(5);
    game.Manager().AddEntity(parent);
    RecordingGUI* child = Make("child", 100, 100, 100, 100, 0, 1);
    child->AttachTo(parent);
    Make("other", 100, 100, 100, 100, 3, 4);
    Frames();
    MoveTo(150, 150);
    EXPECT_EQ(Take(), (Journal{"child enter"}));
}

// Runs a change once, in the middle of the next frame's update, before the entities adopted
// after it.
class FrameHook : public TessikFramework::CEntity {
public:
    void Update(float) override {
        if (change) change();
        change = nullptr;
    }
    std::function<void()> change;
};

TEST_F(GUIEntityTest, AnUpperEntityThatCannotBeSeenOrIsPausedTakesNothing) {
    typedef TessikFramework::CEntity Entity;
    const struct {
        const char* what;
        std::function<void(CGUIEntity*, Entity*)> change;
        bool lowerYields;
    } cases[] = {
        {"as it is", [](CGUIEntity*, Entity*) {}, true},
        {"hidden", [](CGUIEntity* e, Entity*) { e->Hide(); }, false},
        {"parent hidden", [](CGUIEntity*, Entity* p) { p->Hide(); }, false},
        {"not visible", [](CGUIEntity* e, Entity*) { e->SetVisible(false); }, false},
        {"paused", [](CGUIEntity* e, Entity*) { e->Stop(); }, false},
        {"parent paused", [](CGUIEntity*, Entity* p) { p->Stop(); }, false},
        // Marked in this frame: still listed until the next purge, but no longer on top.
        {"marked dead", [](CGUIEntity* e, Entity*) { e->Destroy(); }, false},
        // The active flag is not looked at.
        {"not active", [](CGUIEntity* e, Entity*) { e->SetActive(false); }, true},
    };
    FrameHook* hook = new FrameHook();
    game.Manager().AddEntity(hook);
    RecordingGUI* lower = Make("lower", 100, 100, 100, 100, 1);
    Frames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* parent = new Entity();
        CGUIEntity* upper = new CGUIEntity();
        game.Manager().AddEntity(parent);
        game.Manager().AddEntity(upper);
        upper->AttachTo(parent);
        upper->SetLayer(2);
        upper->SetHitRect(100, 100, 100, 100);
        Frames();
        hook->change = [&] { c.change(upper, parent); };
        MoveTo(150, 150);
        Press();
        Release();
        EXPECT_EQ(Take(), c.lowerYields ? Journal{} : (Journal{"lower enter", "lower left down", "lower left up"}));
        MoveTo(0, 0);
        parent->Destroy();
        Frames();
        Take();
    }
    EXPECT_FALSE(lower->IsHovered());
}

TEST_F(GUIEntityTest, PressMoveAwayRelease) {
    Make("a", 100, 100, 50, 50);
    Frames();
    MoveTo(120, 120);
    Press();
    MoveTo(300, 300);
    Release();
    EXPECT_EQ(Take(), (Journal{"a enter", "a left down", "a leave", "a left up"}));
}

TEST_F(GUIEntityTest, AReleaseWhileCoveredWaitsForAFrameInWhichTheEntityIsOnTop) {
    RecordingGUI* a = Make("a", 100, 100, 100, 100, 1);
    RecordingGUI* cover = Make("cover", 0, 0, 0, 0, 2);
    Frames();

    // Pressed, covered, released: nothing is seen; uncovered, a new press is reported again
    // and the next release closes it once.
    MoveTo(150, 150);
    Press();
    cover->SetHitRect(100, 100, 100, 100);
    Release();
    EXPECT_TRUE(a->IsLeftDown());
    EXPECT_EQ(Take(), (Journal{"a enter", "a left down", "a leave", "cover enter"}));
    cover->SetHitRect(0, 0, 0, 0);
    Press();
    Release();
    EXPECT_EQ(Take(), (Journal{"a enter", "a left down", "cover leave", "a left up"}));

    // Pressed, covered, released, uncovered and away: the next release anywhere closes it.
    Press();
    cover->SetHitRect(100, 100, 100, 100);
    Release();
    cover->SetHitRect(0, 0, 0, 0);
    MoveTo(500, 500);
    EXPECT_TRUE(a->IsLeftDown());
    Release();
    EXPECT_FALSE(a->IsLeftDown());
    EXPECT_EQ(Take(), (Journal{"a left down", "a leave", "cover enter", "cover leave", "a left up"}));
}

TEST_F(GUIEntityTest, FlagsStayWhileTheUpdateDoesNotRunAndAHiddenEntityIsStillNotified) {
    RecordingGUI* a = Make("a", 100, 100, 100, 100);
    Frames();
    MoveTo(150, 150);
    Press();
    a->Stop();
    MoveTo(500, 500);
    Release();
    // Paused: hovered and pressed as it was.
    EXPECT_TRUE(a->IsHovered());
    EXPECT_TRUE(a->IsLeftDown());
    EXPECT_EQ(Take(), (Journal{"a enter", "a left down"}));
    a->Go();
    Frames();
    EXPECT_EQ(Take(), (Journal{"a leave"}));

    // Its own visibility is not looked at.
    a->Hide();
    MoveTo(150, 150);
    Release();
    EXPECT_EQ(Take(), (Journal{"a enter", "a left up"}));
}

TEST_F(GUIEntityTest, AMoveCentresTheRectangleOnTheNewScreenPosition) {
    CGUIEntity entity;
    entity.SetHitRect(10, 10, 90, 40);
    entity.SetXY(200, 300);
    const hgeRect& r = entity.GetHitRect();
    EXPECT_FLOAT_EQ(r.x1, 155);
    EXPECT_FLOAT_EQ(r.y1, 280);
    EXPECT_FLOAT_EQ(r.x2, 245);
    EXPECT_FLOAT_EQ(r.y2, 320);

    // Moving a parent reaches the child: it centres on its own new screen position.
    TessikFramework::CEntity* parent = new TessikFramework::CEntity();
    CGUIEntity* child = new CGUIEntity();
    game.Manager().AddEntity(parent);
    game.Manager().AddEntity(child);
    child->AttachTo(parent);
    child->SetXY(10, 20);
    child->SetHitSize(40, 20);
    parent->SetXY(100, 100);
    EXPECT_FLOAT_EQ(child->GetHitRect().x1, 90);
    EXPECT_FLOAT_EQ(child->GetHitRect().y1, 110);
    EXPECT_FLOAT_EQ(child->GetHitRect().x2, 130);
    EXPECT_FLOAT_EQ(child->GetHitRect().y2, 130);
}

TEST_F(GUIEntityTest, TheListHoldsExactlyTheGUIEntitiesNotYetDestroyed) {
    const size_t before = g_GUIEntities.size();
    RecordingGUI* a = Make("a", 0, 0, 10, 10);
    RecordingGUI* b = Make("b", 0, 0, 10, 10);
    ASSERT_EQ(g_GUIEntities.size(), before + 2);
    EXPECT_EQ(g_GUIEntities.back(), b);
    Frames();
    a->Destroy();
    // Marked dead, not deleted yet: still listed.
    EXPECT_EQ(std::count(g_GUIEntities.begin(), g_GUIEntities.end(), a), 1);
    Frames();  // the purge deletes it
    EXPECT_EQ(g_GUIEntities.size(), before + 1);
    EXPECT_EQ(g_GUIEntities.back(), b);
}

// Senders that respect the flag send nothing while it is off, so a listener must start with it on.
TEST(ButtonListenerTest, InputIsAllowedUntilTurnedOff) {
    TessikFramework::CButtonListener listener;
    EXPECT_TRUE(listener.IsInputAllowed());
    listener.SetAllowInput(false);
    EXPECT_FALSE(listener.IsInputAllowed());
    listener.SetAllowInput(true);
    EXPECT_TRUE(listener.IsInputAllowed());
}

}  // namespace
