// The sprite and animation entities as the Null backend records their quads: the colour faded by
// the screen opacity, borrowed and owned sprites, the untextured veil, the unrotated placement
// and the clip rectangle of SpriteExEntity, and how long an entity keeps its texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Entities/AnimEntity.h"
#include "Entities/Animation.h"
#include "Entities/SpriteEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TessikFramework::CAnimEntity;
using TessikFramework::CEntity;
using TessikFramework::CSpriteEntity;
using TestSupport::DrawnQuad;

namespace {

class SpriteEntityDrawTest : public ::testing::Test {
protected:
    // The entities go to the manager; one update adopts them.
    template <class T>
    T* Add(T* entity) {
        engine.Add(entity);
        return entity;
    }

    // One render pass of the entity manager, as the Null backend records it.
    std::vector<DrawnQuad> Draw() {
        engine.Manager().Update(0);
        hge.ClearRecords();
        hge.DrawScene([&] { engine.Manager().Render(); });
        return hge.Quads();
    }

    // A fixture image of the test's own; the name is what the resource manager is asked for.
    std::string Image(const std::string& name, int width, int height) {
        return hge.WriteFile(name + ".png",
                             TestSupport::EncodePng(width, height, TestSupport::SolidImage(width, height, 0xFF808080)));
    }

    size_t Textures() const { return hge.backend().TextureCount(); }

    static float CentreX(const DrawnQuad& q) { return (q.v[0].x + q.v[1].x + q.v[2].x + q.v[3].x) / 4; }
    static float CentreY(const DrawnQuad& q) { return (q.v[0].y + q.v[1].y + q.v[2].y + q.v[3].y) / 4; }

    TestSupport::NullEngine hge;
    std::vector<std::string> journal;  // of probe entities; outlives them
    TestSupport::EntityTestEngine engine;
    // Sprites that entities borrow; they outlive the entities (the engine goes first).
    std::vector<std::unique_ptr<hgeSprite>> borrowed;
};

TEST_F(SpriteEntityDrawTest, TheAlphaIsFadedByTheScreenOpacityAndTheColourStays) {
    struct Case {
        const char* name;
        std::function<CEntity*()> make;  // shows a 16 x 16 sprite coloured 0x80FF0000
    };
    const std::vector<Case> cases = {
        {"CAnimEntity",
         [] {
             auto* e = new CAnimEntity;
             e->SetAnimationCopy(hgeAnimation(0, 1, 1, 0, 0, 16, 16));
             e->SetColor(0x80FF0000);
             return e;
         }},
        {"CSpriteEntity",
         [this] {
             auto* e = new CSpriteEntity;
             borrowed.emplace_back(new hgeSprite(0, 0, 0, 16, 16));
             e->SetSprite(borrowed.back().get());
             e->SetColor(0x80FF0000);
             return e;
         }},
        {"SpriteExEntity",
         [] {
             auto* e = new SpriteExEntity;
             e->SetTexture("");
             e->SetColor(0x80FF0000);
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half from the parent, the rest from the entity's own opacity of 1.
        CEntity* parent = Add(new CEntity);
        parent->SetOpacity(0.5f);
        CEntity* e = Add(c.make());
        e->AttachTo(parent);
        std::vector<DrawnQuad> quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        for (const hgeVertex& v : quads[0].v) EXPECT_EQ(v.col, 0x40FF0000u);
        parent->SetOpacity(0.0f);
        quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].v[0].col, 0x00FF0000u);
        parent->Destroy();
    }
}

TEST_F(SpriteEntityDrawTest, ABorrowedSpriteIsWhiteAgainAfterTheDrawAndAnOwnedOneKeepsTheColour) {
    borrowed.emplace_back(new hgeSprite(0, 0, 0, 8, 8));
    hgeSprite* shared = borrowed.back().get();
    shared->SetColor(0xFF00FF00);

    CSpriteEntity* lender = Add(new CSpriteEntity);
    lender->SetSprite(shared);
    EXPECT_EQ(lender->GetColor(), 0xFF00FF00u);  // taken from the sprite
    lender->SetColor(0xFF0000FF);
    CSpriteEntity* owner = Add(new CSpriteEntity);
    owner->SetSpriteCopy(*shared);
    owner->SetColor(0xFF0000FF);

    const std::vector<DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    for (const DrawnQuad& q : quads) EXPECT_EQ(q.v[0].col, 0xFF0000FFu);
    EXPECT_EQ(shared->GetColor(0), 0xFFFFFFFFu);
    EXPECT_EQ(owner->GetSprite()->GetColor(0), 0xFF0000FFu);
    EXPECT_NE(owner->GetSprite(), shared);

    // A borrowed animation gets its own colours back after each draw, also a faded one, so the
    // next entity to borrow it starts from them.
    hgeAnimation animation(0, 1, 1, 0, 0, 8, 8);
    animation.SetColor(0xFF102030);
    animation.SetColor(0x80405060, 2);
    CAnimEntity* anim = Add(new CAnimEntity);
    anim->SetAnimation(&animation);
    anim->SetColor(0xFFABCDEF);
    anim->SetOpacity(0.5f);
    int faded = 0;
    for (const DrawnQuad& q : Draw())
        if (q.v[0].col == 0x7FABCDEFu && q.v[2].col == 0x7FABCDEFu) ++faded;
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(animation.GetColor(0), 0xFF102030u);
    EXPECT_EQ(animation.GetColor(2), 0x80405060u);
    EXPECT_FALSE(anim->OwnsAnimation());
    anim->Destroy();
    CAnimEntity* next = Add(new CAnimEntity);
    next->SetAnimation(&animation);
    EXPECT_EQ(next->GetColor(), 0xFF102030u);
    next->Destroy();
    engine.Manager().Update(0);  // the animation is the test's: the entities go first
}

TEST_F(SpriteEntityDrawTest, AnEmptyTextureNameScaledUpIsAVeilOverTheWholeScreen) {
    CSpriteEntity* veil = Add(new CSpriteEntity);
    veil->SetTexture("");
    veil->SetScaleX(1024);
    veil->SetScaleY(768);
    veil->SetColor(0x99000000);
    const std::vector<DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    const DrawnQuad& q = quads[0];
    EXPECT_EQ(q.tex, 0u);
    EXPECT_FLOAT_EQ(q.v[0].x, 0);
    EXPECT_FLOAT_EQ(q.v[0].y, 0);
    EXPECT_FLOAT_EQ(q.v[2].x, 1024);
    EXPECT_FLOAT_EQ(q.v[2].y, 768);
    for (const hgeVertex& v : q.v) EXPECT_EQ(v.col, 0x99000000u);
}

TEST_F(SpriteEntityDrawTest, SpriteExEntityIsPlacedWithTheParentsScaleButNotItsAngle) {
    CEntity* parent = Add(new CEntity);
    parent->SetXY(100, 200);
    parent->SetScale(2);
    SpriteExEntity* star = Add(new SpriteExEntity);
    star->SetTexture("");
    star->GetSprite()->SetHotSpot(0.5f, 0.5f);  // centred, so the quad's middle is the position
    star->AttachTo(parent);
    star->SetXY(10, 20);
    for (float angle : {0.0f, 0.7f, 3.1415927f, -2.0f}) {
        SCOPED_TRACE(angle);
        parent->SetAngle(angle);
        const std::vector<DrawnQuad> quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(CentreX(quads[0]), 120, 1e-3);
        EXPECT_NEAR(CentreY(quads[0]), 240, 1e-3);
    }
    // The angle still turns the sprite itself, and the scale sizes it.
    parent->SetAngle(0.5f);
    std::vector<DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(std::atan2(quads[0].v[1].y - quads[0].v[0].y, quads[0].v[1].x - quads[0].v[0].x), 0.5f, 1e-4);
    EXPECT_NEAR(std::hypot(quads[0].v[1].y - quads[0].v[0].y, quads[0].v[1].x - quads[0].v[0].x), 2, 1e-4);

    star->Detach();
    quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(CentreX(quads[0]), 10, 1e-4);
    EXPECT_NEAR(CentreY(quads[0]), 20, 1e-4);
}

TEST_F(SpriteEntityDrawTest, TheClipRectangleIsFixedInScreenSpaceAndResetAfterTheDraw) {
    CEntity* panel = Add(new CEntity);
    panel->SetXY(113, 591);
    SpriteExEntity* cigar = Add(new SpriteExEntity);
    cigar->SetTexture("");
    cigar->AttachTo(panel);
    cigar->SetClipRect(0, 0, 50, 60);
    int x = 0, y = 0, w = 0, h = 0;
    cigar->GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{113, 591, 50, 60}));

    // Later moves of the parent do not move the rectangle.
    panel->SetXY(500.75f, -3.5f);
    Draw();
    ASSERT_EQ(hge.Batches().size(), 1u);
    const Video::NullBackend::Batch& clipped = hge.Batches()[0];
    EXPECT_TRUE(clipped.scissor);
    EXPECT_EQ((std::vector<int>{clipped.scissorX, clipped.scissorY, clipped.scissorW, clipped.scissorH}),
              (std::vector<int>{113, 591, 50, 60}));

    // Set again, the sum with the parent's screen position is cut toward zero.
    cigar->SetClipRect(2, 1, 10, 10);
    cigar->GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{502, -2}));

    // After the draw the whole screen is the clip again: a sprite drawn next is not cut.
    cigar->ClearClipping();
    CSpriteEntity* after = Add(new CSpriteEntity);
    after->SetTexture("");
    after->SetZ(1);
    cigar->SetClipRect(0, 0, 50, 60);
    Draw();
    ASSERT_EQ(hge.Batches().size(), 2u);
    const Video::NullBackend::Batch& next = hge.Batches()[1];
    EXPECT_EQ((std::vector<int>{next.scissorX, next.scissorY, next.scissorW, next.scissorH}),
              (std::vector<int>{0, 0, 1024, 768}));

    // Without clipping no scissor is set at all.
    cigar->ClearClipping();
    after->Destroy();
    Draw();
    ASSERT_EQ(hge.Batches().size(), 1u);
    EXPECT_FALSE(cigar->IsClipping());
    for (const auto& call : hge.backend().Calls()) EXPECT_NE(call.kind, Video::NullBackend::Call::Scissor);
}

// Counts what the entity manager asks of it.
class CountingSpriteEntity : public CSpriteEntity {
public:
    void Update(float dt) override {
        ++updates;
        CSpriteEntity::Update(dt);
    }
    int updates = 0;
};

TEST_F(SpriteEntityDrawTest, ASpriteEntityIsNeverUpdatedButAChildOfItIs) {
    CountingSpriteEntity* sprite = Add(new CountingSpriteEntity);
    sprite->SetTexture("");
    TestSupport::ProbeEntity* child = Add(new TestSupport::ProbeEntity("child", &journal));
    child->AttachTo(sprite);
    EXPECT_FALSE(sprite->IsActive());
    // The first frame adopts both.
    for (int i = 0; i < 3; ++i) engine.Frame(0.01f);
    EXPECT_EQ(sprite->updates, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update:child"), 2);
}

TEST_F(SpriteEntityDrawTest, AnAnimationEntityAdvancesItsAnimationEveryFrame) {
    CAnimEntity* e = Add(new CAnimEntity);
    e->SetAnimationCopy(hgeAnimation(0, 4, 10, 0, 0, 8, 8));
    e->GetAnimation()->Play();
    engine.Manager().Update(0);  // adopted; the first update after Play starts the clock
    engine.Manager().Update(0.01f);
    for (int i = 0; i < 2; ++i) engine.Manager().Update(0.1f);
    EXPECT_EQ(e->GetAnimation()->GetFrame(), 2);

    // Nothing to show: no quad, no crash.
    e->SetAnimation(nullptr);
    engine.Manager().Update(0.1f);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(SpriteEntityDrawTest, AnEntityKeepsItsTextureWhileItsSpriteOrAnimationUsesIt) {
    const size_t before = Textures();
    const std::string whole = Image("whole", 40, 30);
    CResourceManager* resources = CResourceManager::Instance();
    const size_t withManager = Textures();  // the first use may have loaded the system font

    CSpriteEntity* sprite = Add(new CSpriteEntity);
    sprite->SetTexture(whole);
    ASSERT_NE(sprite->GetSprite(), nullptr);
    EXPECT_EQ(sprite->GetSprite()->GetWidth(), 40);
    EXPECT_EQ(sprite->GetSprite()->GetHeight(), 30);
    float hx = 0, hy = 0;
    sprite->GetSprite()->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 20);
    EXPECT_EQ(hy, 15);
    EXPECT_EQ(Textures(), withManager + 1);
    const HTEXTURE texture = sprite->GetSprite()->GetTexture();
    std::vector<DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tex, texture);

    // A copy of its own sprite still draws the texture, which stays for it.
    sprite->SetSpriteCopy(*sprite->GetSprite());
    EXPECT_TRUE(resources->HasTextureEntry(whole));
    EXPECT_NE(hge.backend().FindTexture(texture), nullptr);
    quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tex, texture);

    // A copy of a counted animation counts the texture itself: the original may go.
    CAnimation* original = CreateAnimationByTextureName(whole);
    CSpriteEntity* copied = Add(new CSpriteEntity);
    copied->SetSpriteCopy(*original);
    CAnimEntity* animated = Add(new CAnimEntity);
    animated->SetAnimationCopy(*original);
    delete original;
    sprite->SetTexture("");  // the first user lets go
    EXPECT_TRUE(resources->HasTextureEntry(whole));
    EXPECT_NE(hge.backend().FindTexture(texture), nullptr);
    quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    int textured = 0;
    for (const DrawnQuad& q : quads) textured += q.tex == texture;
    EXPECT_EQ(textured, 2);

    // The last user gone, the texture goes.
    copied->Destroy();
    animated->Destroy();
    engine.Manager().Update(0);
    EXPECT_FALSE(resources->HasTextureEntry(whole));
    EXPECT_EQ(hge.backend().FindTexture(texture), nullptr);

    // A rectangle of a named texture, held the same way.
    CSpriteEntity* part = Add(new CSpriteEntity);
    part->CreateSprite(whole, 4, 2, 10, 6);
    CAnimEntity* strip = Add(new CAnimEntity);
    strip->CreateAnimation(whole, 2, 5, 0, 0, 20, 30);
    ASSERT_NE(strip->GetAnimation(), nullptr);
    strip->GetAnimation()->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 10);
    EXPECT_EQ(hy, 15);
    part->GetSprite()->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 5);
    EXPECT_EQ(hy, 3);
    EXPECT_EQ(Textures(), withManager + 1);
    engine.Manager().Update(0);  // adopted, so that the next update deletes them
    part->Destroy();
    strip->Destroy();
    engine.Manager().Update(0);
    EXPECT_EQ(Textures(), withManager);
    EXPECT_GE(withManager, before);
}

TEST_F(SpriteEntityDrawTest, ANameThatCannotBeLoadedLeavesNothingToDraw) {
    CSpriteEntity* sprite = Add(new CSpriteEntity);
    sprite->SetTexture("no/such/texture");
    CSpriteEntity* part = Add(new CSpriteEntity);
    part->CreateSprite("nosuchfile", 0, 0, 4, 4);
    CAnimEntity* anim = Add(new CAnimEntity);
    anim->CreateAnimation("nosuchfile", 2, 5, 0, 0, 4, 4);
    EXPECT_EQ(sprite->GetSprite(), nullptr);
    EXPECT_EQ(part->GetSprite(), nullptr);
    EXPECT_EQ(anim->GetAnimation(), nullptr);
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
