// Composition elements as the Null backend records their quads: placement about the hot spot, the
// matrix cached for one render frame, parent elements carrying their children, opacity and the
// blend colour, the effector under the composition flag, refused parent loops; and the render
// clipper's calls to the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Entities/Animation.h"
#include "Entities/CompositionElement.h"
#include "Entities/RenderClipper.h"
#include "Framework/GameLog.h"
#include "Framework/RenderContext.h"
#include "Support/EntityProbe.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"

using TestSupport::DrawnQuad;

namespace {

struct Point {
    float x, y;
};

class CompositionElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.UseInterface(hge.hge());
        SetRenderContext(new CRenderContext());
        GetRenderContext()->AdvanceFrame();
    }
    void TearDown() override {
        elements.clear();
        SetRenderContext(nullptr);
    }

    // An element on a w x h frame of no texture, coloured colour; the fixture deletes it.
    CCompositionElement* Make(float w = 200, float h = 100, DWORD colour = 0xFFFFFFFF, int frames = 1) {
        auto* animation = new CAnimation(CAnimation::TextureHandle(), frames, 10.0f, 0, 0, w, h);
        animation->SetColor(colour);
        elements.emplace_back(new CCompositionElement(animation));
        return elements.back().get();
    }

    static void NextFrame() { GetRenderContext()->AdvanceFrame(); }

    // One scene in which the elements render in the order given.
    std::vector<DrawnQuad> Draw(const std::vector<CCompositionElement*>& order) {
        hge.ClearRecords();
        hge.DrawScene([&] {
            for (CCompositionElement* e : order) e->Render();
        });
        return hge.Quads();
    }

    // The corners of the one quad the element draws alone.
    std::vector<Point> Corners(CCompositionElement* e) {
        const std::vector<DrawnQuad> quads = Draw({e});
        EXPECT_EQ(quads.size(), 1u);
        std::vector<Point> corners;
        if (quads.size() == 1)
            for (const hgeVertex& v : quads[0].v) corners.push_back({v.x, v.y});
        return corners;
    }

    static void ExpectCorners(const std::vector<Point>& got, const std::vector<Point>& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << ", corner " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << ", corner " << i;
        }
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    std::vector<std::unique_ptr<CCompositionElement>> elements;
};

TEST_F(CompositionElementTest, TheImageSitsAtThePositionByItsHotSpotAndTurnsAndScalesAboutIt) {
    const float quarter = static_cast<float>(M_PI / 2);
    struct Case {
        const char* name;
        float hotX, hotY, angle, scale;
        std::vector<Point> corners;  // top-left, top-right, bottom-right, bottom-left
    };
    const std::vector<Case> cases = {
        {"no hot spot: top-left corner at the position", 0, 0, 0, 1, {{300, 200}, {500, 200}, {500, 300}, {300, 300}}},
        {"centred", 100, 50, 0, 1, {{200, 150}, {400, 150}, {400, 250}, {200, 250}}},
        {"centred, a quarter turn", 100, 50, quarter, 1, {{350, 100}, {350, 300}, {250, 300}, {250, 100}}},
        {"centred, twice the size", 100, 50, 0, 2, {{100, 100}, {500, 100}, {500, 300}, {100, 300}}},
        {"no hot spot, a quarter turn about the corner", 0, 0, quarter, 1,
         {{300, 200}, {300, 400}, {200, 400}, {200, 200}}},
    };
    for (const Case& c : cases) {
        CCompositionElement* e = Make();
        e->SetXY(300, 200);
        e->SetHotSpot(c.hotX, c.hotY);
        e->SetAngle(c.angle);
        e->SetScale(c.scale);
        ExpectCorners(Corners(e), c.corners, c.name);
        NextFrame();
    }
}

TEST_F(CompositionElementTest, OnlyTheElementsOwnAngleTurnsItWhileTheTreeMovesAndScalesIt) {
    TessikFramework::CEntity holder;
    holder.SetXY(100, 50);
    holder.SetAngle(1.0f);
    holder.SetScale(2);
    CCompositionElement* e = Make(10, 10);
    e->AttachTo(&holder);
    e->SetXY(5, 0);
    // The unrotated chain position (100 + 5 * 2, 50) and the chain's scale; the holder's angle is
    // not added.
    ExpectCorners(Corners(e), {{110, 50}, {130, 50}, {130, 70}, {110, 70}}, "under a turned holder");
    e->Detach();
}

TEST_F(CompositionElementTest, TheMatrixIsMadeOncePerRenderFrame) {
    CCompositionElement* e = Make();
    e->SetXY(10, 20);
    ASSERT_EQ(Draw({e}).size(), 1u);
    const long long made = e->GetLastFrame();
    EXPECT_TRUE(e->WasTransformUpdatedThisFrame());

    // A second render in the same frame draws from the same matrix, even after a move.
    e->SetX(50);
    const std::vector<DrawnQuad> again = Draw({e, e});
    ASSERT_EQ(again.size(), 2u);
    for (const DrawnQuad& q : again) EXPECT_FLOAT_EQ(q.v[0].x, 10);
    EXPECT_EQ(e->GetLastFrame(), made);

    NextFrame();
    EXPECT_FLOAT_EQ(Corners(e)[0].x, 50);

    // A frame in which nothing changed keeps the quad and says so to the children.
    NextFrame();
    EXPECT_FLOAT_EQ(Corners(e)[0].x, 50);
    EXPECT_FALSE(e->WasTransformUpdatedThisFrame());
    EXPECT_EQ(e->GetLastFrame(), CCompositionElement::CurrentRenderFrame() - 1);
}

TEST_F(CompositionElementTest, TheDirtyFlagRemakesTheMatrixWhenNothingElseChanged) {
    CCompositionElement* e = Make();
    EXPECT_TRUE(e->IsTransformDirty());
    Corners(e);
    EXPECT_FALSE(e->IsTransformDirty());
    // The hot spot is not one of the watched values: it shows once the matrix is made again.
    e->SetHotSpot(100, 50);
    NextFrame();
    EXPECT_FLOAT_EQ(Corners(e)[0].x, 0);
    e->SetTransformDirty(true);
    NextFrame();
    EXPECT_FLOAT_EQ(Corners(e)[0].x, -100);
}

TEST_F(CompositionElementTest, AParentElementCarriesItsChildrenInTheSameFrame) {
    CCompositionElement* parent = Make();
    CCompositionElement* child = Make(10, 10);
    CCompositionElement* grandchild = Make(10, 10);
    parent->SetXY(100, 100);
    child->SetXY(10, 0);
    grandchild->SetXY(0, 5);
    ASSERT_TRUE(child->SetParentElement(parent));
    ASSERT_TRUE(grandchild->SetParentElement(child));
    EXPECT_EQ(grandchild->GetParentElement(), child);

    // The children render before the parent: each makes its parents' matrices first.
    std::vector<DrawnQuad> quads = Draw({grandchild, child, parent});
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 110);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 105);
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 110);

    // Only the parent moves; the children's own values stay the same.
    NextFrame();
    parent->SetX(300);
    quads = Draw({grandchild, child, parent});
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 310);
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 310);
    EXPECT_FLOAT_EQ(quads[2].v[0].x, 300);

    // A turned parent turns the child's offset with it.
    NextFrame();
    parent->SetAngle(static_cast<float>(M_PI / 2));
    quads = Draw({child});
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].v[0].x, 300, 1e-3);
    EXPECT_NEAR(quads[0].v[0].y, 110, 1e-3);

    // A parent taken away or given while nothing moves still places the child anew.
    NextFrame();
    ASSERT_TRUE(child->SetParentElement(nullptr));
    EXPECT_FLOAT_EQ(Corners(child)[0].x, 10);
    NextFrame();
    ASSERT_TRUE(child->SetParentElement(parent));
    quads = Draw({child});
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].v[0].x, 300, 1e-3);
    EXPECT_NEAR(quads[0].v[0].y, 110, 1e-3);
}

TEST_F(CompositionElementTest, AChildNotDrawnWhileItsParentMovedFollowsItWhenDrawnAgain) {
    CCompositionElement* parent = Make();
    CCompositionElement* child = Make(10, 10);
    parent->SetXY(100, 100);
    child->SetXY(10, 0);
    ASSERT_TRUE(child->SetParentElement(parent));
    ASSERT_EQ(Draw({child, parent}).size(), 2u);

    // The parent moves in a frame the child sits out (hidden by its window, say), then stays.
    NextFrame();
    parent->SetX(300);
    ASSERT_EQ(Draw({parent}).size(), 1u);
    for (int frame = 0; frame < 2; ++frame) {
        NextFrame();
        EXPECT_FLOAT_EQ(Corners(child)[0].x, 310) << frame;
    }
}

TEST_F(CompositionElementTest, AnElementThatDiesTakesItsChildrensLinksWithIt) {
    CCompositionElement* child = Make(10, 10);
    CCompositionElement* grandchild = Make(10, 10);
    child->SetXY(10, 0);
    grandchild->SetXY(0, 5);
    ASSERT_TRUE(grandchild->SetParentElement(child));
    {
        CCompositionElement parent(new CAnimation(CAnimation::TextureHandle(), 1, 10.0f, 0, 0, 20, 20));
        parent.SetXY(100, 100);
        ASSERT_TRUE(child->SetParentElement(&parent));
        ASSERT_EQ(Draw({grandchild, child}).size(), 2u);
        EXPECT_FLOAT_EQ(Corners(grandchild)[0].x, 110);
    }
    EXPECT_EQ(child->GetParentElement(), nullptr);
    EXPECT_EQ(grandchild->GetParentElement(), child);
    NextFrame();
    const std::vector<DrawnQuad> quads = Draw({grandchild, child});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 10);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 5);
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 10);

    // A child that goes first leaves nothing behind in its parent.
    elements.erase(elements.begin() + 1);
    NextFrame();
    EXPECT_EQ(Draw({child}).size(), 1u);
}

TEST_F(CompositionElementTest, AParentThatWouldCloseALoopIsRefusedAndLogged) {
    GetGameLog()->SetPath(hge.Path("Log.html"));
    GetGameLog()->WriteHeader();
    CCompositionElement* a = Make();
    CCompositionElement* b = Make();
    CCompositionElement* c = Make();
    a->SetName("a");
    b->SetName("b");
    c->SetName("c");
    ASSERT_TRUE(b->SetParentElement(a));
    ASSERT_TRUE(c->SetParentElement(b));

    EXPECT_FALSE(a->SetParentElement(c));
    EXPECT_FALSE(a->SetParentElement(a));
    EXPECT_FALSE(b->SetParentElement(c));
    EXPECT_EQ(a->GetParentElement(), nullptr);
    EXPECT_EQ(b->GetParentElement(), a);

    size_t warnings = 0;
    for (const std::string& row : TestSupport::LogPageRows(TestSupport::ReadWholeFile(hge.Path("Log.html"))))
        warnings += row.compare(0, 9, "Warning: ") == 0 && row.find("SetParentElement") != std::string::npos;
    EXPECT_EQ(warnings, 3u);
    GetGameLog()->SetPath("");

    // The chain is still walkable.
    EXPECT_EQ(Draw({c, b, a}).size(), 3u);
}

TEST_F(CompositionElementTest, AnElementUnseenForWholeThousandsOfFramesIsPlacedAfresh) {
    CCompositionElement* e = Make();
    e->SetXY(10, 20);
    EXPECT_FLOAT_EQ(Corners(e)[0].x, 10);
    for (int frames : {1000, 2000}) {
        // The frame number the render context wraps after 1000 comes round to the same value.
        for (int i = 0; i < frames; ++i) NextFrame();
        e->SetX(e->GetX() + 5);
        EXPECT_FLOAT_EQ(Corners(e)[0].x, e->GetX()) << frames;
    }
}

TEST_F(CompositionElementTest, TheAlphaIsTheColoursTimesBothOpacitiesAndTinyProductsDrawNothing) {
    struct Case {
        float opacity, inherited;
        DWORD colour;
        bool drawn;
        DWORD drawnColour;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.019f, 0xFFFFFFFF, false, 0},          // 0.0095: under the cut-off
        {1.0f, 0.5f, 0x80123456, true, 0x40123456},    // red, green and blue stay
        {0.5f, 0.5f, 0xFFFFFFFF, true, 0x3FFFFFFF},    // 63.75 cut toward zero
        {0.1f, 0.1f, 0xFFFFFFFF, true, 0x02FFFFFF},    // at the cut-off: drawn
        {0.0f, 1.0f, 0xFFFFFFFF, false, 0},
        {1.0f, 1.0f, 0xFF00FF00, true, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        CCompositionElement* e = Make(200, 100, c.colour);
        e->SetOpacity(c.opacity);
        e->SetInheritedOpacity(c.inherited);
        const std::vector<DrawnQuad> quads = Draw({e});
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.opacity << " x " << c.inherited;
        if (c.drawn) {
            for (const hgeVertex& v : quads[0].v) EXPECT_EQ(v.col, c.drawnColour) << c.opacity << " x " << c.inherited;
        }
        NextFrame();
    }
}

TEST_F(CompositionElementTest, TheBlendColourReplacesTheSpritesForGood) {
    CCompositionElement* e = Make(200, 100, 0x80FF0000);
    EXPECT_FALSE(e->HasBlendColor());
    e->SetOpacity(0.5f);
    e->SetBlendColor(0xFF00FF00);
    EXPECT_TRUE(e->HasBlendColor());
    EXPECT_EQ(e->GetBlendColor(), 0xFF00FF00u);
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<DrawnQuad> quads = Draw({e});
        ASSERT_EQ(quads.size(), 1u);
        for (const hgeVertex& v : quads[0].v) EXPECT_EQ(v.col, 0x7F00FF00u);
        NextFrame();
    }
    // The sprite itself keeps its colour.
    EXPECT_EQ(e->GetTexture()->GetColor(0), 0x80FF0000u);
}

TEST_F(CompositionElementTest, APlayingAnimationDrawsItsCurrentFrameAndAnInvisibleElementHoldsIt) {
    const HTEXTURE strip = hge.hge()->Texture_Create(64, 16);
    CCompositionElement* e = Make(16, 16, 0xFFFFFFFF, 3);
    e->GetTexture()->SetTexture(strip);
    e->GetTexture()->Play();
    std::vector<DrawnQuad> quads = Draw({e});
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].v[1].tx, 0.25f);

    e->Update(0);      // the first update after Play starts the animation's clock
    e->Update(0.15f);  // 10 frames per second: one frame on
    EXPECT_EQ(e->GetTexture()->GetFrame(), 1);
    NextFrame();
    quads = Draw({e});
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].v[0].tx, 0.25f);
    EXPECT_FLOAT_EQ(quads[0].v[1].tx, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 0);  // the matrix was not made again

    e->SetVisible(false);
    EXPECT_FALSE(e->IsElementVisible());
    EXPECT_TRUE(e->IsVisible());  // the entity flag is another thing
    e->Update(0.15f);
    EXPECT_EQ(e->GetTexture()->GetFrame(), 1);
    elements.clear();
    hge.hge()->Texture_Free(strip);
}

TEST_F(CompositionElementTest, TheEffectorRunsUnderTheCompositionFlagAndSwitchesTheElementsOwnVisibility) {
    CCompositionElement* e = Make();
    CAnimationEffectorEx* effector = e->GetEffector();
    ASSERT_NE(effector, nullptr);
    EXPECT_EQ(effector->GetTarget(), e);
    EXPECT_TRUE(effector->IsPaused());
    effector->SetKey(TessikFramework::ET_X, 0, 0);
    effector->SetKey(TessikFramework::ET_X, 1, 100);
    effector->SetLifeTime(0.5f, 1.0f);

    e->Rewind(false);
    EXPECT_FALSE(effector->IsPaused());
    EXPECT_FALSE(e->IsElementVisible());  // time 0 lies before the window
    EXPECT_FLOAT_EQ(e->GetX(), 0);
    e->Update(0.6f);
    EXPECT_TRUE(e->IsElementVisible());
    EXPECT_NEAR(e->GetX(), 60, 1e-3);
    EXPECT_TRUE(e->IsVisible());
    EXPECT_FALSE(CAnimationEffectorEx::IsCompositionUpdate());

    e->Rewind(true);
    EXPECT_FLOAT_EQ(e->GetX(), 100);
    EXPECT_TRUE(e->IsElementVisible());
    EXPECT_FALSE(effector->IsPaused());

    // An enclosing update's raised flag is given back as it was.
    CAnimationEffectorEx::SetCompositionUpdate(true);
    e->Update(0.1f);
    e->Rewind(false);
    EXPECT_TRUE(CAnimationEffectorEx::IsCompositionUpdate());
    CAnimationEffectorEx::SetCompositionUpdate(false);
}

TEST_F(CompositionElementTest, AnElementWithoutAnimationDrawsNothing) {
    elements.emplace_back(new CCompositionElement(nullptr));
    CCompositionElement* e = elements.back().get();
    e->SetHotSpot(3, 4);
    EXPECT_TRUE(Draw({e}).empty());
    EXPECT_TRUE(e->WasTransformUpdatedThisFrame());  // its matrix still carries its children
    EXPECT_FLOAT_EQ(e->GetWorldMatrix().tx, -3);
}

class RenderClipperTest : public ::testing::Test {
protected:
    // The scissor calls made while drawing one quad after the clipper's call.
    std::vector<Video::NullBackend::Call> ScissorCalls(const std::function<void()>& clip) {
        hge.ClearRecords();
        hge.DrawScene([&] {
            clip();
            hgeSprite sprite(0, 0, 0, 10, 10);
            sprite.Render(0, 0);
        });
        std::vector<Video::NullBackend::Call> calls;
        for (const auto& call : hge.backend().Calls())
            if (call.kind == Video::NullBackend::Call::Scissor) calls.push_back(call);
        return calls;
    }

    TestSupport::NullEngine hge;
};

TEST_F(RenderClipperTest, ARectangleClipsToItsWholePixelsAndNoneMakesNoCall) {
    CRenderClipper clipper;
    EXPECT_FALSE(clipper.HasClippingRect());
    EXPECT_TRUE(ScissorCalls([&] { clipper.ApplyClipping(); }).empty());

    clipper.SetClippingRect(10.7f, 20.2f, 100.9f, 50.5f);
    ASSERT_EQ(ScissorCalls([&] { clipper.ApplyClipping(); }).size(), 1u);
    ASSERT_EQ(hge.Batches().size(), 1u);
    const Video::NullBackend::Batch& batch = hge.Batches()[0];
    EXPECT_TRUE(batch.scissor);
    EXPECT_EQ(batch.scissorX, 10);
    EXPECT_EQ(batch.scissorY, 20);
    EXPECT_EQ(batch.scissorW, 100);
    EXPECT_EQ(batch.scissorH, 50);

    // ClearClipping gives back the whole target.
    const auto cleared = ScissorCalls([&] {
        clipper.ApplyClipping();
        clipper.ClearClipping();
    });
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[1].a, 0);  // disabled
    EXPECT_FALSE(hge.Batches().back().scissor);

    // Reset keeps the values but makes no call any more.
    clipper.ResetClippingRect();
    EXPECT_FALSE(clipper.HasClippingRect());
    EXPECT_FLOAT_EQ(clipper.GetClipWidth(), 100.9f);
    EXPECT_TRUE(ScissorCalls([&] { clipper.ApplyClipping(); }).empty());
}

TEST_F(RenderClipperTest, AssignCopiesTheRectangleAndWhetherThereIsOne) {
    CRenderClipper with;
    with.SetClippingRect(1, 2, 3, 4);
    CRenderClipper without;
    without.SetClippingRect(9, 9, 9, 9);
    without.ResetClippingRect();

    CRenderClipper target;
    target.AssignClippingRect(with);
    EXPECT_TRUE(target.HasClippingRect());
    EXPECT_FLOAT_EQ(target.GetClipX(), 1);
    EXPECT_FLOAT_EQ(target.GetClipHeight(), 4);
    target.AssignClippingRect(without);
    EXPECT_FALSE(target.HasClippingRect());
    EXPECT_FLOAT_EQ(target.GetClipX(), 9);
}

TEST_F(RenderClipperTest, NumbersNoIntHoldsDoNotReachTheConversion) {
    CRenderClipper clipper;
    clipper.SetClippingRect(NAN, 1e20f, -1e20f, 50);
    const auto calls = ScissorCalls([&] { clipper.ApplyClipping(); });
    ASSERT_EQ(calls.size(), 1u);
}

}  // namespace
