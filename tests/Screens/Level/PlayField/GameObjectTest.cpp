// The scene object as the Null backend records its quads: its opacity from the animation's
// alpha, the alpha faded by the screen, the free corners, the clip rectangle, and its children
// (particle system, star ring) through destruction and DestroyChildren; the task copy, the
// texture use it gives back, and the script class "CGameObject".
#include "Screens/Level/PlayField/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimationEffector.h"
#include "Entities/CircleEffectEntity.h"
#include "Entities/ParticleSystemEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Screens/Common/ScreenEx.h"
#include "Script/Registrations.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptLog.h"
#include "Support/ScriptState.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;
using TestSupport::DrawnQuad;

namespace {

// The tests that read the loaded system need this path to load; "Missing.psi" further down covers
// a file that does not.
const char kSmoke[] = "data/ParticleSystem/Smoke.psi";

// A 16 x 16 animation of one frame without texture, in the colour given.
hgeAnimation* Animation(DWORD color = 0xFFFFFFFF, float fps = 0) {
    // Texture 0 and a single frame. The caller gets a raw pointer, and the CGameObject it is
    // passed to takes it over. With fps at 0 the object does not start it.
    hgeAnimation* animation = new hgeAnimation(0, 1, fps, 0, 0, 16, 16);
    animation->SetColor(color);
    return animation;
}

template <class T>
std::vector<T*> ChildrenOf(const CEntity* parent) {
    // Looks at direct children only, so a star ring has to be walked level by level. A child of a
    // derived type counts as well, and the order of GetChildren() is kept.
    std::vector<T*> found;
    for (CEntity* child : parent->GetChildren())
        if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

class GameObjectTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        // The objects under test are given no parent. They end up on this screen because it is the
        // current one, so it has to exist before the first of them is made. The update with 0
        // seconds lets the manager take the screen in without moving any clock.
        screen = new CScreenEx("Level");
        engine.Manager().Update(0);
    }

    CGameObject* Object(const std::string& name, DWORD color = 0xFFFFFFFF) {
        // Position 100, 50, z 0, no rotation and scale 1 by 1, so a test that needs another
        // transform constructs its own object.
        return new CGameObject(name, Animation(color), 100, 50, 0, 0, 1, 1);
    }

    // One update, then one drawn frame as the backend records it.
    std::vector<DrawnQuad> Draw(float dt = 0) {
        // The update comes first so that objects made since the last frame are taken in and dead
        // ones are out before the scene is drawn. Clearing the records afterwards leaves only this
        // frame's quads in the result. A pointer to a destroyed entity must not be used after this
        // call.
        engine.Manager().Update(dt);
        hge.ClearRecords();
        hge.DrawScene([&] { engine.Manager().Render(); });
        return hge.Quads();
    }

    // Declared before the engine, so it is constructed first and destroyed last: the engine and
    // its entities go while the backend still exists.
    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    CScreenEx* screen = nullptr;
};

// The animation's alpha is multiplied into the draw once. If it also set the opacity, 0x80 would
// count twice and be drawn at about 0x40 on an opaque screen. So alpha only decides between
// opacity 0 and 1, and the fade comes from the screen: 128 * 0.5 = 64 = 0x40.
TEST_F(GameObjectTest, TheOpacityComesFromTheAnimationsAlphaAndTheScreenFadesTheDraw) {
    const struct {
        DWORD color;
        float screenOpacity;
        float opacity;     // the object's, from its construction
        int drawnAlpha;    // -1: not drawn
    } cases[] = {
        {0xFF102030, 1.0f, 1.0f, 0xFF},
        {0x80102030, 1.0f, 1.0f, 0x80},  // any alpha is opaque: 128 is not 0.5
        {0x01102030, 1.0f, 1.0f, 0x01},
        {0x00102030, 1.0f, 0.0f, -1},
        {0x80102030, 0.5f, 1.0f, 0x40},
        {0xFF102030, 0.3f, 1.0f, 76},    // 76.5, cut toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " at " << c.screenOpacity);
        screen->SetOpacity(c.screenOpacity);
        CGameObject* object = Object("Key", c.color);
        EXPECT_EQ(object->GetOpacity(), c.opacity);
        const std::vector<DrawnQuad> quads = Draw();
        if (c.drawnAlpha < 0) {
            EXPECT_TRUE(quads.empty());
        } else {
            ASSERT_EQ(quads.size(), 1u);
            for (const hgeVertex& v : quads[0].v) {
                EXPECT_EQ(static_cast<int>(v.col >> 24), c.drawnAlpha);
                // Fading touches the alpha byte only; red, green and blue reach the backend as
                // they were set.
                EXPECT_EQ(v.col & 0xFFFFFF, 0x102030u);
            }
        }
        // The animation's own colour is back after the draw.
        EXPECT_EQ(object->GetAnimationPtr()->GetColor(0), c.color);
        // Without this the object would still be on the screen in the next case, and its quad
        // would break the count of one.
        object->Destroy();
    }
}

TEST_F(GameObjectTest, FourCornersAreDrawnExactlyWhateverTheTransform) {
    // The offset shows which coordinates are relative to the screen: the object's own position is,
    // 100 + 10 and 50 + 20, while the free corners set later are not.
    screen->SetXY(10, 20);
    CGameObject* object = new CGameObject("Door", Animation(), 100, 50, 0, 0.7f, 2, 3);
    std::vector<DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // Without corners: at the screen position, turned and scaled.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 110);
    // The hot spot is at 0, 0, so the first corner is the pivot and neither the angle nor the
    // scale moves it.
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 70);
    // The upper edge is 16 * 2 = 32 long and turned by 0.7 radians, so its right end lies about
    // 20.6 lower than its left one.
    EXPECT_NE(quads[0].v[1].y, quads[0].v[0].y);

    // Given clockwise from the upper left, as the quad's vertices are. The values are uneven, and
    // one lies off the screen, so that any rounding, clamping, offset, rotation or scale still
    // applied would show.
    const std::vector<hgeVector> corners = {{1.5f, 2}, {300, 4}, {290.25f, 200}, {-5, 180}};
    object->Set4V(corners[0], corners[1], corners[2], corners[3]);
    quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[0].v[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(quads[0].v[i].y, corners[i].y);
    }
}

TEST_F(GameObjectTest, TheClipRectangleHoldsForThisObjectsDrawOnly) {
    CGameObject* clipped = Object("Cigar");
    CGameObject* after = Object("After");
    // The higher z draws later. The unclipped object must come second, or it could not show
    // whether the clip rectangle was left on.
    after->SetZ(1);
    // The fractions are cut, not rounded: 10.7 becomes 10 and 30.9 becomes 30.
    clipped->SetClipping(10.7f, 20.2f, 30.9f, 40.5f);
    ASSERT_EQ(Draw().size(), 2u);
    // Both quads are without texture, so it is the change of the clip rectangle that puts them
    // into separate batches.
    ASSERT_EQ(hge.Batches().size(), 2u);
    const auto& first = hge.Batches()[0];
    const auto& second = hge.Batches()[1];
    EXPECT_TRUE(first.scissor);
    EXPECT_EQ((std::vector<int>{first.scissorX, first.scissorY, first.scissorW, first.scissorH}),
              (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ((std::vector<int>{second.scissorX, second.scissorY, second.scissorW, second.scissorH}),
              (std::vector<int>{0, 0, 1024, 768}));

    // Reset even when the object itself is not drawn.
    clipped->SetOpacity(0);
    ASSERT_EQ(Draw().size(), 1u);
    EXPECT_EQ(hge.Batches()[0].scissorW, 1024);

    clipped->ClearClipping();
    // A second call finds no rectangle and must do nothing.
    clipped->ClearClipping();
    clipped->SetOpacity(1);
    Draw();
    // An object without a rectangle must leave the scissor alone altogether, not set it to the
    // full screen each time.
    for (const auto& call : hge.backend().Calls()) EXPECT_NE(call.kind, Video::NullBackend::Call::Scissor);
}

TEST_F(GameObjectTest, OneRingOfEightStars) {
    CGameObject* object = Object("Key");
    object->HighlightWithStars(true);
    CEntity* holder = object->GetHighlight();
    ASSERT_NE(holder, nullptr);
    // Asking again while a ring is there keeps that ring; the same holder and the single child
    // prove that no second one was built.
    object->HighlightWithStars(true);
    EXPECT_EQ(object->GetHighlight(), holder);
    EXPECT_EQ(object->GetChildren(), std::vector<CEntity*>{holder});

    // The ring is a chain of parents: the object has the holder, the holder the circle, the circle
    // the stars, and each star its effector. Destroying the holder therefore takes everything with
    // it.
    const std::vector<CircleEffectEntity*> circles = ChildrenOf<CircleEffectEntity>(holder);
    ASSERT_EQ(circles.size(), 1u);
    CircleEffectEntity* circle = circles[0];
    EXPECT_EQ(circle->GetRadius(), 50);
    EXPECT_EQ(circle->GetZ(), 2);
    const std::vector<SpriteExEntity*> stars = ChildrenOf<SpriteExEntity>(circle);
    ASSERT_EQ(stars.size(), 8u);
    EXPECT_EQ(circle->GetEntities().size(), 8u);
    for (SpriteExEntity* star : stars) {
        EXPECT_EQ(star->GetZ(), 1);
        EXPECT_EQ(star->GetColor(), 0xFFFFFFFFu);
        // No "StarParticle" sprite here: a star without image.
        EXPECT_EQ(star->GetSprite(), nullptr);
        // Each spins twice and pulses every two seconds, looping backward.
        const auto effectors = ChildrenOf<TessikFramework::CAnimationEffector>(star);
        ASSERT_EQ(effectors.size(), 1u);
        EXPECT_EQ(effectors[0]->GetMode(), TessikFramework::EM_BACKWARD | TessikFramework::EM_LOOP);
        EXPECT_EQ(effectors[0]->GetKeyCount(TessikFramework::ET_ANGLE), 2);
        EXPECT_EQ(effectors[0]->GetKeyCount(TessikFramework::ET_SCALE), 3);
        // The last angle key is 4 pi, two full turns, reached after 2 seconds.
        EXPECT_FLOAT_EQ(effectors[0]->GetKey(TessikFramework::ET_ANGLE, 2.0f)->value, 12.566371f);
    }
    // The ring starts four times as large and shrinks onto the object in a second.
    EXPECT_EQ(ChildrenOf<TessikFramework::CAnimationEffector>(circle).size(), 2u);
    // The scale is already 4 before any update has run, so the ring is never seen at its final
    // size first.
    EXPECT_FLOAT_EQ(circle->GetScaleX(), 4);
    // 120 steps of 0.01 are 1.2 seconds, a little more than the shrinking takes, which leaves room
    // for the frame that takes the ring in and for rounding.
    for (int i = 0; i < 120; ++i) Draw(0.01f);
    EXPECT_FLOAT_EQ(circle->GetScaleX(), 1);

    // Counted after the frames above, when the manager has already taken in the whole ring, so the
    // difference below is exactly the ring.
    const size_t before = engine.Manager().GetEntities().size();
    object->HighlightWithStars(false);
    EXPECT_EQ(object->GetHighlight(), nullptr);
    // The holder is only marked here and still readable; the next update deletes it. The object's
    // own field is cleared at once.
    EXPECT_TRUE(holder->IsDead());
    Draw();
    // Holder, circle, eight stars and their ten effectors.
    EXPECT_EQ(engine.Manager().GetEntities().size(), before - 20);
    EXPECT_TRUE(object->GetChildren().empty());
    // Switching off a ring that is not there is harmless.
    object->HighlightWithStars(false);
}

TEST_F(GameObjectTest, TheChildrenDieWithTheObject) {
    CGameObject* object = Object("Key");
    object->AddParticleSystem(kSmoke, nullptr);
    CParticleSystemEntity* particles = object->GetParticleSystem();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetParent(), object);
    // Just above the object's own z, so the particles are drawn over it but under anything at a
    // noticeably higher z.
    EXPECT_FLOAT_EQ(particles->GetZ(), 0.001f);
    ASSERT_NE(particles->GetParticleSystem(), nullptr);
    object->HighlightWithStars(true);
    CEntity* highlight = object->GetHighlight();
    // Lets the manager take in the particle system and the ring, so the end of the test covers
    // children that are already in its list.
    Draw(0.01f);

    object->Destroy();
    // Death reaches the children inside Destroy() itself. It has to be read before the next
    // Draw(), which frees them; after that only the manager's list is asked.
    EXPECT_TRUE(particles->IsDead());
    EXPECT_TRUE(highlight->IsDead());
    Draw();
    EXPECT_EQ(engine.Manager().GetEntities(), std::vector<CEntity*>{screen});
}

TEST_F(GameObjectTest, AfterDestroyChildrenTheFieldsLeadNowhere) {
    CGameObject* object = Object("Key");
    object->AddParticleSystem(kSmoke, nullptr);
    object->HighlightWithStars(true);
    Draw(0.01f);
    // Unlike Destroy(), this leaves the object alive with two fields that pointed at its children.
    // They must read as null from then on, since the next update frees what they pointed to.
    object->DestroyChildren();
    EXPECT_TRUE(object->GetChildren().empty());
    Draw();
    EXPECT_EQ(object->GetParticleSystem(), nullptr);
    object->RemoveParticleSystem();
    // A stale holder would make this call believe the ring still exists. A new one has to be
    // built, and it must be the only child.
    object->HighlightWithStars(true);
    ASSERT_NE(object->GetHighlight(), nullptr);
    EXPECT_EQ(object->GetChildren(), std::vector<CEntity*>{object->GetHighlight()});
    Draw();
}

// The same when the system and the ring are destroyed on their own (a script's Destroy), or the
// system moves to another parent.
TEST_F(GameObjectTest, ChildrenDestroyedOrMovedElsewhereLeaveTheFields) {
    CGameObject* object = Object("Key");
    object->AddParticleSystem(kSmoke, nullptr);
    object->HighlightWithStars(true);
    Draw(0.01f);
    // Here the object is not told through its own methods. Its fields still have to be null right
    // away, before any update has deleted the children.
    object->GetParticleSystem()->Destroy();
    object->GetHighlight()->Destroy();
    EXPECT_EQ(object->GetParticleSystem(), nullptr);
    EXPECT_EQ(object->GetHighlight(), nullptr);
    Draw();
    Draw();
    EXPECT_TRUE(object->GetChildren().empty());
    object->RemoveParticleSystem();
    object->HighlightWithStars(false);
    object->HighlightWithStars(true);
    EXPECT_NE(object->GetHighlight(), nullptr);

    object->AddParticleSystem(kSmoke, nullptr);
    CEntity* elsewhere = engine.Add(new CEntity());
    // The system stays alive but is no longer this object's child, so the field lets go of it.
    // From here it lives and dies with its new parent, and RemoveParticleSystem() below must not
    // reach for it after it has been freed.
    object->GetParticleSystem()->AttachTo(elsewhere);
    EXPECT_EQ(object->GetParticleSystem(), nullptr);
    elsewhere->Destroy();
    Draw();
    object->RemoveParticleSystem();
    Draw();
}

TEST_F(GameObjectTest, AnAddedSystemReplacesTheFieldButStaysAChild) {
    CGameObject* object = Object("Key");
    object->AddParticleSystem(kSmoke, nullptr);
    CParticleSystemEntity* first = object->GetParticleSystem();
    // A file that cannot be loaded still gives an entity, and that entity takes over the field
    // like any other.
    object->AddParticleSystem("data/ParticleSystem/Missing.psi", nullptr);
    CParticleSystemEntity* second = object->GetParticleSystem();
    EXPECT_NE(first, second);
    EXPECT_EQ(object->GetChildren(), (std::vector<CEntity*>{first, second}));
    // Only the system in the field is removed. The field then becomes null and does not fall back
    // to the first system, so the second call changes nothing and the first system stays until the
    // object or its children are destroyed.
    object->RemoveParticleSystem();
    EXPECT_TRUE(second->IsDead());
    EXPECT_FALSE(first->IsDead());
    EXPECT_EQ(object->GetParticleSystem(), nullptr);
    object->RemoveParticleSystem();
    Draw(0.01f);
}

TEST_F(GameObjectTest, TheAnimationPlaysWhenItHasAFrameRateAndItsTextureUseGoesBack) {
    CGameObject* still = new CGameObject("Still", Animation(0xFFFFFFFF, 0), 0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(still->GetAnimationPtr()->IsPlaying());

    const HTEXTURE texture = hge.hge()->Texture_Create(16, 16);
    GameManager* manager = GameManager::GetInstance();
    manager->RegisterTexture("data/Test/Wheel", texture);
    ASSERT_EQ(manager->GetTexture("data/Test/Wheel.png"), texture);
    // Registering counts as one use and GetTexture() as another. The name is found with or without
    // its ".png".
    ASSERT_EQ(manager->GetTextureUseCount("data/Test/Wheel"), 2);
    hgeAnimation* frames = new hgeAnimation(texture, 4, 10, 0, 0, 4, 4);
    CGameObject* wheel = new CGameObject("Wheel", frames, 0, 0, 0, 0, 1, 1);
    // The constructor starts the animation because its rate is above 0; nobody calls Play() here.
    EXPECT_TRUE(frames->IsPlaying());
    // Adopted, then the first update starts the clock.
    Draw(0);
    Draw(0.01f);
    Draw(0.25f);
    // At 10 frames a second a frame lasts 0.1 s, so 0.25 s passes two of them and leaves 0.05 s
    // over.
    EXPECT_EQ(frames->GetFrame(), 2);

    wheel->Destroy();
    Draw();
    // The object gives back the one use that came with its animation. The use from registering
    // remains until the test releases it.
    EXPECT_EQ(manager->GetTextureUseCount("data/Test/Wheel"), 1);
    manager->ReleaseTexture(texture);
    EXPECT_EQ(manager->GetTextureUseCount("data/Test/Wheel"), 0);
}

TEST_F(GameObjectTest, WithoutAnAnimationNothingIsDrawnAndAWarningIsLogged) {
    CGameObject* object = new CGameObject("Empty", nullptr, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(object->GetOpacity(), 0);
    // Opacity 0 would skip the draw anyway. Raising it, and setting a clip rectangle, makes the
    // frame reach the code that has to cope with the null animation.
    object->SetOpacity(1);
    object->SetClipping(0, 0, 5, 5);
    EXPECT_TRUE(Draw(0.01f).empty());
    // The full list is compared, so the warning must come exactly once and drawing must add
    // nothing to it.
    EXPECT_EQ(Rows(), std::vector<std::string>{"Warning: CGameObject: \"Empty\" has no animation"});
}

TEST_F(GameObjectTest, TheTaskIsACopy) {
    CTask task("TASK_KEY", "TASK_KEYS");
    task.AddObject("Key1");
    task.AddObject("Key2");
    CGameObject* object = Object("Key1");
    EXPECT_EQ(object->GetTask().GetTextSingular(), "");
    EXPECT_TRUE(object->GetTask().GetObjectNames().empty());
    object->SetTask(task);
    // Added to the original after SetTask(), so it must not turn up in the object's list.
    task.AddObject("Key3");
    EXPECT_EQ(object->GetTask().GetTextSingular(), "TASK_KEY");
    EXPECT_EQ(object->GetTask().GetTextPlural(), "TASK_KEYS");
    EXPECT_EQ(object->GetTask().GetObjectNames(), (std::vector<std::string>{"Key1", "Key2"}));
}

// Adds a Lua state with the script classes registered and two globals, "screen" and "anim", to the
// fixture above. Eval() gives the value of an expression as text; Run() executes a chunk and gives
// its error message, empty on success.
class GameObjectScriptTest : public GameObjectTest {
protected:
    void SetUp() override {
        // Has to run first, since it makes the screen that is handed to the scripts below.
        GameObjectTest::SetUp();
        L = NewScriptState();
        ASSERT_NE(L, nullptr);
        size_t size = 0;
        const ScriptRegistration* rows = GetScriptRegistrations(size);
        for (size_t i = 0; i < size; ++i) rows[i].run(L);
        RegisterGameManagerBindings(L);
        luabind::globals(L)["screen"] = screen;
        // A raw pointer without an owner until a script passes it to CreateObject. Scripts set the
        // global to nil right after that, because the object may then free the animation.
        luabind::globals(L)["anim"] = Animation();
    }
    void TearDown() override {
        // The state goes first, so whatever its globals still hold is let go while the engine and
        // its entities exist.
        lua_close(L);
        GameObjectTest::TearDown();
    }

    std::string Eval(const std::string& expression) { return TestSupport::EvalChunk(L, expression); }
    std::string Run(const std::string& code) { return TestSupport::RunChunk(L, code); }

    lua_State* L = nullptr;
};

TEST_F(GameObjectScriptTest, TheScriptClass) {
    ASSERT_EQ(Run("obj = screen:CreateObject('Key', anim, 5, 6, 0, 0, 1, 1) anim = nil"), "");
    CGameObject* object = screen->GetObject("Key");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Eval("obj:GetName()"), "Key");
    EXPECT_EQ(Eval("obj:GetAnimation():GetWidth()"), "16");
    EXPECT_EQ(Eval("obj:GetAnimationPtr():GetHeight()"), "16");
    // The members of the entity and the auto-registering entity reach it too.
    EXPECT_EQ(Eval("obj:GetX()"), "5");

    EXPECT_EQ(Eval("obj:GetParticleSystem()"), "nil");
    ASSERT_EQ(Run("obj:AddParticleSystem('" + std::string(kSmoke) + "', nil)"), "");
    EXPECT_EQ(Eval("obj:GetParticleSystem() ~= nil"), "true");
    // Twice in one chunk: the second call finds no system and must not raise a script error.
    ASSERT_EQ(Run("obj:RemoveParticleSystem() obj:RemoveParticleSystem()"), "");
    EXPECT_EQ(Eval("obj:GetParticleSystem()"), "nil");
    // Adopted, then deleted.
    Draw(0.01f);
    Draw(0.01f);

    ASSERT_EQ(Run("obj:SetClipping(1, 2, 3, 4)"), "");
    ASSERT_NE(object->GetClipping(), nullptr);
    EXPECT_EQ(object->GetClipping()->width, 3);
    ASSERT_EQ(Run("obj:ClearClipping()"), "");
    EXPECT_EQ(object->GetClipping(), nullptr);

    ASSERT_EQ(Run("obj:Set4V(Vector(1, 2), Vector(3, 4), Vector(5, 6), Vector(7, 8))"), "");
    ASSERT_EQ(object->GetCorners().size(), 4u);
    EXPECT_EQ(object->GetCorners()[3].y, 8);

    ASSERT_EQ(Run("obj:HighlightWithStars(true) obj:HighlightWithStars(true)"), "");
    EXPECT_EQ(object->GetChildren().size(), 1u);
    ASSERT_EQ(Run("obj:DestroyChildren() obj:HighlightWithStars(false)"), "");
    EXPECT_TRUE(object->GetChildren().empty());
    // The class has no constructor for scripts; they get their objects from the screen's
    // CreateObject.
    EXPECT_NE(Run("x = CGameObject('Key', anim, 0, 0, 0, 0, 1, 1)"), "");

    // No animation: a script error, not a crash.
    ASSERT_EQ(Run("empty = screen:CreateObject('Empty', nil, 0, 0, 0, 0, 1, 1)"), "");
    // The two getters differ when there is no animation: GetAnimation() raises an error,
    // GetAnimationPtr() returns nil, so a script can test the second.
    EXPECT_NE(Run("empty:GetAnimation()"), "");
    EXPECT_EQ(Eval("empty:GetAnimationPtr()"), "nil");
    ASSERT_EQ(Run("obj = nil empty = nil"), "");
    Draw(0.01f);
}

}  // namespace

// "GetAnimation" hands out the resource manager's own animation; the object must not free it.
TEST_F(GameObjectScriptTest, AnAnimationOfTheResourcesIsDrawnFromACopy) {
    // 16 by 8 pixels hold the two 8 by 8 frames that the resource script asks for.
    const std::string strip =
        hge.WriteFile("blob.png", TestSupport::EncodePng(16, 8, TestSupport::SolidImage(16, 8, 0xFF00FF00)));
    engine.UseResources(hge.WriteFile("objects.res", "Texture Strip { filename = \"" + strip +
                                                         "\" }\nAnimation Blob { texture = Strip rect = 0,0,8,8 "
                                                         "frames = 2 fps = 5 }\n"));
    // This test has no use for the fixture's animation, so a spare object takes it over and frees
    // it.
    ASSERT_EQ(Run("screen:CreateObject('Spare', anim, 0, 0, 0, 0, 1, 1) anim = nil"), "");
    ASSERT_EQ(Run("blob = GetAnimation('Blob') obj = screen:CreateObject('Blob', blob, 5, 6, 0, 0, 1, 1)"), "");
    hgeAnimation* shared = engine.GetResourceManager()->GetAnimation("Blob");
    ASSERT_NE(shared, nullptr);
    CGameObject* object = screen->GetObject("Blob");
    ASSERT_NE(object, nullptr);
    // The object owns and frees what it draws, so it must hold a copy with the same frames and not
    // the pointer the manager handed out.
    EXPECT_NE(object->GetAnimationPtr(), shared);
    EXPECT_EQ(object->GetAnimationPtr()->GetFrames(), 2);
    ASSERT_EQ(Run("obj:Destroy() obj = nil"), "");
    Draw(0.01f);
    Draw(0.01f);
    // Still the manager's, whole: it frees it once, at the purge.
    EXPECT_EQ(engine.GetResourceManager()->GetAnimation("Blob"), shared);
    EXPECT_EQ(shared->GetFrames(), 2);
    // If the object had freed the shared animation, the manager would free it a second time here.
    engine.GetResourceManager()->Purge(0);
}

// A script may hand one object's animation to another (obj:GetAnimationPtr()): the second draws
// a copy, with a texture use of its own, so each frees only what it owns.
TEST_F(GameObjectScriptTest, AnAnimationAnotherObjectOwnsIsDrawnFromACopy) {
    ASSERT_EQ(Run("first = screen:CreateObject('First', anim, 5, 6, 0, 0, 1, 1) anim = nil "
                  "second = screen:CreateObject('Second', first:GetAnimationPtr(), 50, 60, 0, 0, 1, 1)"),
              "");
    CGameObject* first = screen->GetObject("First");
    CGameObject* second = screen->GetObject("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetAnimationPtr(), first->GetAnimationPtr());
    // Frees the original. The second object must still draw its one quad afterwards, which it
    // could not do with a borrowed pointer.
    ASSERT_EQ(Run("first:Destroy() first = nil"), "");
    Draw(0.01f);
    EXPECT_EQ(Draw(0.01f).size(), 1u);
    ASSERT_EQ(Run("second:Destroy() second = nil"), "");
    Draw(0.01f);

    GameManager* manager = GameManager::GetInstance();
    const HTEXTURE texture = hge.hge()->Texture_Create(16, 16);
    manager->RegisterTexture("data/Test/Shared", texture);
    // The animation carries the name of its texture. That is how a copy can ask the manager for a
    // use of its own, which plain texture handles would not allow.
    CGameObject* one = new CGameObject(
        "One", new CNamedTextureAnimation("data/Test/Shared.png", manager->GetTexture("data/Test/Shared.png"), 1, 0, 0, 0,
                                          16, 16),
        0, 0, 0, 0, 1, 1);
    CGameObject* two = new CGameObject("Two", one->GetAnimationPtr(), 0, 0, 0, 0, 1, 1);
    // One use from registering, one from the GetTexture() call above, and one that the copy in the
    // second object took for itself.
    EXPECT_EQ(manager->GetTextureUseCount("data/Test/Shared"), 3);
    EXPECT_EQ(GameManager::GetAnimationTextureName(two->GetAnimationPtr()), "data/Test/Shared.png");
    one->Destroy();
    // The object was destroyed before any update had taken it in, so one update adopts it and the
    // next deletes it. Only then does its texture use go back, from 3 to 2.
    Draw();
    Draw();
    EXPECT_EQ(manager->GetTextureUseCount("data/Test/Shared"), 2);
    two->Destroy();
    Draw();
    Draw();
    EXPECT_EQ(manager->GetTextureUseCount("data/Test/Shared"), 1);
    manager->ReleaseTexture(texture);
}
