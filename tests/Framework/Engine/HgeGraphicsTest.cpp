// Drawing: blend words, batching, the second texture stage, device set-up and clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;
using Video::RenderState;

// Builds a white 10 by 10 square with its corners in the order (0,0), (10,0), (10,10), (0,10). The
// first texture coordinates run from 0 to 1 and the second from 0 to 0.5. The offset and scale
// fields are not set here, so a test that depends on them sets them on the returned quad.
hgeQuad MakeQuad(HTEXTURE tex, int blend, HTEXTURE tex2 = 0) {
    hgeQuad q;
    const float xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = xs[i];
        q.v[i].y = ys[i];
        q.v[i].z = 0.5f;
        q.v[i].col = 0xFFFFFFFF;
        q.v[i].tx = xs[i] / 10;
        q.v[i].ty = ys[i] / 10;
        // Half the first set's range: corner x = 10 gives tx = 1 but tx2 = 0.5. The expected stage
        // one scales further down divide by this 0.5, so a change here changes those numbers.
        q.v[i].tx2 = xs[i] / 20;
        q.v[i].ty2 = ys[i] / 20;
    }
    q.tex = tex;
    q.blend = blend;
    q.tex2 = tex2;
    // The second blend word is written only when there is a second texture; otherwise the field
    // stays as hgeQuad sets it up.
    if (tex2) q.blend2 = 2;
    return q;
}

// A blend word is applied as a difference from the word before it, so the state of each batch
// depends on the order of the quads as well as on its own word.
TEST(HgeBlend, ExplicitWordFollowedByOrdinaryWords) {
    NullEngine engine;
    engine.DrawScene([&] {
        // 0x2002A is 0x20000 + 0x20 + 0x8 + 0x2: bit 0x8 marks explicit factors, 0x20 picks source
        // One and 0x20000 picks destination InvSrcColor. Each word differs from the one before, so
        // four quads give four batches.
        for (int blend : {0x2002A, 2, 0, 2}) {
            hgeQuad q = MakeQuad(0, blend);
            engine.hge()->Gfx_RenderQuad(&q);
        }
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].State(RenderState::SrcBlend), Video::BlendOne);
    EXPECT_EQ(b[0].State(RenderState::DestBlend), Video::BlendInvSrcColor);
    // Bit 2 is set in both words, so the destination factor is left as the explicit word set it.
    EXPECT_EQ(b[1].State(RenderState::SrcBlend), Video::BlendSrcAlpha);
    // The value looks odd for word 2 but is expected. Only the step to word 0 flips bit 2 and
    // rewrites the destination factor to One, and the step back to 2 then gives InvSrcAlpha.
    EXPECT_EQ(b[1].State(RenderState::DestBlend), Video::BlendInvSrcColor);
    EXPECT_EQ(b[2].State(RenderState::DestBlend), Video::BlendOne);
    EXPECT_EQ(b[3].State(RenderState::DestBlend), Video::BlendInvSrcAlpha);
}

// With 0x8 set, bits 0x10 to 0x2000 choose the source factor and 0x4000 to 0x800000 the
// destination, in the same order ten bits higher: 0x20 and 0x8000 both mean One. Without a factor
// bit the pair is SrcAlpha and InvSrcAlpha. When several are set the lowest counts, so in the last
// case 0x10 beats 0x20 and 0x2000, and 0x8000 beats 0x800000.
TEST(HgeBlend, ExplicitFactorsFirstBitWins) {
    struct Case {
        int word;
        int src, dst;
    } cases[] = {
        {0x8, Video::BlendSrcAlpha, Video::BlendInvSrcAlpha},
        {0x8 | 0x100 | 0x80000, Video::BlendSrcAlpha, Video::BlendInvSrcAlpha},
        {0x8 | 0x10 | 0x4000, Video::BlendZero, Video::BlendZero},
        {0x8 | 0x20 | 0x8000, Video::BlendOne, Video::BlendOne},
        {0x8 | 0x40 | 0x10000, Video::BlendSrcColor, Video::BlendSrcColor},
        {0x8 | 0x80 | 0x20000, Video::BlendInvSrcColor, Video::BlendInvSrcColor},
        {0x8 | 0x200 | 0x40000, Video::BlendInvSrcAlpha, Video::BlendSrcAlpha},
        {0x8 | 0x400 | 0x100000, Video::BlendDestAlpha, Video::BlendDestAlpha},
        {0x8 | 0x800 | 0x200000, Video::BlendInvDestAlpha, Video::BlendInvDestAlpha},
        {0x8 | 0x1000 | 0x400000, Video::BlendDestColor, Video::BlendDestColor},
        {0x8 | 0x2000 | 0x800000, Video::BlendInvDestColor, Video::BlendInvDestColor},
        {0x8 | 0x10 | 0x20 | 0x2000 | 0x8000 | 0x800000, Video::BlendZero, Video::BlendOne},
    };
    for (const Case& c : cases) {
        // A new engine for each word, because factors left by the previous word could otherwise
        // hide one that was not written.
        NullEngine engine;
        engine.DrawScene([&] {
            hgeQuad q = MakeQuad(0, c.word);
            engine.hge()->Gfx_RenderQuad(&q);
        });
        ASSERT_EQ(engine.Batches().size(), 1u);
        const auto& b = engine.Batches()[0];
        EXPECT_EQ(b.State(RenderState::SrcBlend), c.src) << std::hex << c.word;
        EXPECT_EQ(b.State(RenderState::DestBlend), c.dst) << std::hex << c.word;
        EXPECT_EQ(b.State(RenderState::Stage1ColorOp), Video::OpModulate);
    }
}

// After a device set-up the remembered word is -1; the device must match it, so the first
// primitive's unchanged bits are really in force.
TEST(HgeBlend, FirstPrimitiveAfterSetUpGetsWhatItsWordSays) {
    // Bits that are set in the word equal those of -1 and look unchanged, so nothing is sent for
    // them. The add operation, the InvSrcAlpha destination and the depth write therefore have to
    // be in force from set-up already, while cleared bits, as in the last two cases, have to be
    // switched by the first quad.
    struct Case {
        int word;
        int colourOp, dest, zWrite;
    } cases[] = {
        {BLEND_COLORADD | BLEND_ALPHABLEND, Video::OpAdd, Video::BlendInvSrcAlpha, 0},
        {BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE, Video::OpAdd, Video::BlendInvSrcAlpha, 1},
        {BLEND_DEFAULT, Video::OpModulate, Video::BlendInvSrcAlpha, 0},
        {BLEND_COLORADD, Video::OpAdd, Video::BlendOne, 0},
    };
    for (const Case& c : cases) {
        NullEngine engine;
        engine.DrawScene([&] {
            hgeQuad q = MakeQuad(0, c.word);
            engine.hge()->Gfx_RenderQuad(&q);
        });
        // at(0) throws when nothing was drawn, so an empty list fails the test instead of being
        // read out of range.
        const auto& b = engine.Batches().at(0);
        EXPECT_EQ(b.State(RenderState::Stage0ColorOp), c.colourOp) << c.word;
        EXPECT_EQ(b.State(RenderState::DestBlend), c.dest) << c.word;
        EXPECT_EQ(b.State(RenderState::ZWrite), c.zWrite) << c.word;
        EXPECT_EQ(b.State(RenderState::SrcBlend), Video::BlendSrcAlpha) << c.word;
    }
}

// The vertex buffer holds 4000 vertices, which is 1000 quads of four. Quad 1001 has to flush the
// full buffer and start a second batch with the same state, and no quad may be lost or drawn twice
// at the border.
TEST(HgeBatch, ThousandQuadsPerBatch) {
    NullEngine engine;
    HTEXTURE tex = engine.hge()->Texture_Create(8, 8);
    engine.DrawScene([&] {
        hgeQuad q = MakeQuad(tex, BLEND_DEFAULT);
        for (int i = 0; i < 1001; ++i) engine.hge()->Gfx_RenderQuad(&q);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].primType, HGEPRIM_QUADS);
    EXPECT_EQ(b[0].primCount, 1000);
    EXPECT_EQ(b[1].primCount, 1);
    EXPECT_EQ(b[0].texture, tex);
    EXPECT_EQ(b[0].vertices.size(), 4000u);
}

// The limit follows from the vertices per primitive: 4000 / 2 = 2000 lines, and 4000 / 3 = 1333
// triples with one vertex left over. One primitive more than fits is drawn in each case, so both
// kinds end with a batch of one.
TEST(HgeBatch, LinesAndTriplesFillTheSameBuffer) {
    NullEngine engine;
    engine.DrawScene([&] {
        for (int i = 0; i < 2001; ++i) engine.hge()->Gfx_RenderLine(0, 0, 5, 5, 0xFF00FF00, 0.25f);
        hgeTriple t;
        // Only the blend word is set, since the test counts the triples and does not look at their
        // vertices.
        t.blend = BLEND_DEFAULT;
        for (int i = 0; i < 1334; ++i) engine.hge()->Gfx_RenderTriple(&t);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].primType, HGEPRIM_LINES);
    EXPECT_EQ(b[0].primCount, 2000);
    EXPECT_EQ(b[1].primCount, 1);
    // Vertex 1 is the end point of the first line; it carries the colour and depth that were
    // passed once for the whole line.
    EXPECT_EQ(b[0].vertices[1].x, 5);
    EXPECT_EQ(b[0].vertices[1].col, 0xFF00FF00u);
    EXPECT_EQ(b[0].vertices[1].z, 0.25f);
    // The line call was given no blend word, so this checks the one it uses by default.
    EXPECT_EQ(b[0].State(RenderState::DestBlend), Video::BlendInvSrcAlpha);
    EXPECT_EQ(b[2].primType, HGEPRIM_TRIPLES);
    EXPECT_EQ(b[2].primCount, 1333);
    EXPECT_EQ(b[3].primCount, 1);
}

// Equal neighbours are merged, and a batch ends as soon as the texture, the blend word or the
// primitive type differs. The six draws become q1 twice, q2, q3, the line, and q3 again. The last
// q3 may not join the earlier one, because the line lies between them and drawing order has to
// hold.
TEST(HgeBatch, NewBatchOnTextureBlendOrPrimitiveChange) {
    NullEngine engine;
    HGE* hge = engine.hge();
    HTEXTURE a = hge->Texture_Create(4, 4), c = hge->Texture_Create(4, 4);
    engine.DrawScene([&] {
        hgeQuad q1 = MakeQuad(a, 2), q2 = MakeQuad(c, 2), q3 = MakeQuad(c, 3);
        hge->Gfx_RenderQuad(&q1);
        hge->Gfx_RenderQuad(&q1);
        hge->Gfx_RenderQuad(&q2);
        hge->Gfx_RenderQuad(&q3);
        hge->Gfx_RenderLine(0, 0, 1, 1);
        hge->Gfx_RenderQuad(&q3);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].primCount, 2);
    EXPECT_EQ(b[0].texture, a);
    EXPECT_EQ(b[1].texture, c);
    EXPECT_EQ(b[2].State(RenderState::Stage0ColorOp), Video::OpAdd);
    EXPECT_EQ(b[3].primType, HGEPRIM_LINES);
    EXPECT_EQ(b[3].texture, 0u);  // lines are untextured
    EXPECT_EQ(b[4].texture, c);
}

// Five batches are expected: the plain quad, the two masked ones together, the line, the masked
// quad again, and the triple. Stage one gets a transform that maps the second coordinates by the
// sizes of both textures.
TEST(HgeBatch, SecondTextureBreaksABatchAndScalesStageOne) {
    NullEngine engine;
    HGE* hge = engine.hge();
    HTEXTURE tex = hge->Texture_Create(64, 32), mask = hge->Texture_Create(16, 16);
    engine.DrawScene([&] {
        hgeQuad plain = MakeQuad(tex, 2), masked = MakeQuad(tex, 2, mask);
        // The offset reaches the matrix with its sign turned, 0.25 becoming -0.25, and the scale
        // acts as a divisor, so scaleY = 2 halves the vertical factor from 4 to 2.
        masked.offsetX = 0.25f;
        masked.scaleY = 2.0f;
        hge->Gfx_RenderQuad(&plain);
        hge->Gfx_RenderQuad(&masked);
        hge->Gfx_RenderQuad(&masked);
        hge->Gfx_RenderLine(0, 0, 1, 1);
        hge->Gfx_RenderQuad(&masked);
        hgeTriple t;
        t.blend = 2;
        hge->Gfx_RenderTriple(&t);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].texture2, 0u);
    EXPECT_FALSE(b[0].hasTransform1);
    EXPECT_EQ(b[1].primCount, 2);
    EXPECT_EQ(b[1].texture, tex);
    EXPECT_EQ(b[1].texture2, mask);
    ASSERT_TRUE(b[1].hasTransform1);
    // sx = (64 * 1) / (16 * 0.5) / 1, sy = (32 * 1) / (16 * 0.5) / 2
    EXPECT_FLOAT_EQ(b[1].transform1[0], 8.0f);
    // Elements 0 and 5 of the matrix are the two scales, 12 and 13 the shift. The vertical shift
    // is 0 as offsetY was left alone.
    EXPECT_FLOAT_EQ(b[1].transform1[5], 2.0f);
    EXPECT_FLOAT_EQ(b[1].transform1[12], -0.25f);
    EXPECT_FLOAT_EQ(b[1].transform1[13], 0.0f);
    EXPECT_EQ(b[2].texture2, 0u);  // a line unbinds the second texture
    // The line took the mask off the device, so the quad after it has to bind the mask again even
    // though it equals the previous quad.
    EXPECT_EQ(b[3].texture2, mask);
    EXPECT_EQ(b[4].texture2, 0u);  // and so does a triangle batch
}

// All second coordinates are equal, so the rectangle has width and height 0, and the horizontal
// scale is 0 as well. The plain formula would divide by zero on both axes. The test asks for
// finite results and leaves their values open.
TEST(HgeBatch, ZeroWidthSecondRectangleKeepsAFiniteScale) {
    NullEngine engine;
    HGE* hge = engine.hge();
    HTEXTURE tex = hge->Texture_Create(8, 8), mask = hge->Texture_Create(8, 8);
    engine.DrawScene([&] {
        hgeQuad q = MakeQuad(tex, 2, mask);
        for (hgeVertex& v : q.v) v.tx2 = v.ty2 = 0.5f;
        q.scaleX = 0;
        hge->Gfx_RenderQuad(&q);
    });
    const auto& b = engine.Batches().at(0);
    ASSERT_TRUE(b.hasTransform1);
    EXPECT_TRUE(std::isfinite(b.transform1[0]));
    EXPECT_TRUE(std::isfinite(b.transform1[5]));
}

TEST(HgeBatch, StartBatchBindsEachStageOnItsOwn) {
    NullEngine engine;
    HGE* hge = engine.hge();
    HTEXTURE tex = hge->Texture_Create(8, 8), mask = hge->Texture_Create(8, 8);
    engine.DrawScene([&] {
        // Receives how many primitives of the requested type fit into the buffer, not a number of
        // vertices.
        int max = 0;
        hgeVertex* v = hge->Gfx_StartBatch(HGEPRIM_QUADS, tex, 0, 2, &max);
        // Inside the lambda a failed ASSERT leaves only the lambda, so the checks after DrawScene
        // still run.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(max, 1000);
        hge->Gfx_FinishBatch(1);
        // Same first texture, new second one: stage 1 must still change.
        v = hge->Gfx_StartBatch(HGEPRIM_QUADS, tex, mask, 2, &max);
        ASSERT_NE(v, nullptr);
        // The returned pointer leads straight into the vertex buffer. The caller fills it and then
        // names the number of primitives, and the 7 has to show up in the recorded batch.
        v[0].x = 7;
        hge->Gfx_FinishBatch(1);
        v = hge->Gfx_StartBatch(HGEPRIM_TRIPLES, tex, mask, 2, &max);
        EXPECT_EQ(max, 1333);
        // For triples the count is cut from 5000 to 1333, the same limit that was just returned in
        // max.
        hge->Gfx_FinishBatch(5000);  // more than fits is cut to what the buffer holds
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].texture2, 0u);
    EXPECT_EQ(b[1].texture, tex);
    EXPECT_EQ(b[1].texture2, mask);
    EXPECT_EQ(b[1].vertices[0].x, 7);
    EXPECT_EQ(b[2].primCount, 1333);
    EXPECT_EQ(hge->Gfx_StartBatch(HGEPRIM_QUADS, tex, 0, 2, nullptr), nullptr);  // outside a scene
}

// Draw calls before a scene are dropped, not kept for later. The empty scene in the middle shows
// this: anything still waiting in the buffer would appear as a batch there.
TEST(HgeBatch, NothingIsQueuedOutsideAScene) {
    NullEngine engine;
    hgeQuad q = MakeQuad(0, 2);
    engine.hge()->Gfx_RenderQuad(&q);
    engine.hge()->Gfx_RenderLine(0, 0, 1, 1);
    engine.DrawScene([] {});
    EXPECT_TRUE(engine.Batches().empty());
    EXPECT_TRUE(engine.hge()->Gfx_BeginScene());
    EXPECT_FALSE(engine.hge()->Gfx_BeginScene());  // one scene at a time
    // Closes the scene opened by the first call; the refused second call opened nothing and needs
    // no end of its own.
    engine.hge()->Gfx_EndScene();
}

TEST(HgeTextureClamp, StateFollowsToTheDeviceAndSurvivesSetUp) {
    NullEngine::Options o;
    // The state has to be set before the device exists, so the engine is not started by its
    // constructor and Initiate is called by hand below.
    o.initiate = false;
    NullEngine engine(o);
    engine.hge()->System_SetState(HGE_TEXTURECLAMP, true);
    ASSERT_TRUE(engine.Initiate());
    EXPECT_EQ(engine.backend().CurrentState(RenderState::Stage0AddressClamp), 1);
    EXPECT_EQ(engine.backend().CurrentState(RenderState::Stage1AddressClamp), 1);

    // Drops what was recorded so far, so that the batches below come from this scene alone.
    engine.ClearRecords();
    engine.DrawScene([&] {
        hgeQuad q = MakeQuad(0, 2);
        engine.hge()->Gfx_RenderQuad(&q);
        engine.hge()->System_SetState(HGE_TEXTURECLAMP, false);  // flushes first
        engine.hge()->Gfx_RenderQuad(&q);
    });
    const auto& b = engine.Batches();
    // The two quads are identical and would share a batch; the state change between them splits
    // it. Without the flush the first quad would be drawn with the new setting.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].State(RenderState::Stage0AddressClamp), 1);
    EXPECT_EQ(b[1].State(RenderState::Stage0AddressClamp), 0);
}

// Each change of the clip rectangle starts a new batch, though the same quad is drawn four times.
// The rectangle is given as x, y, width and height.
TEST(HgeClipping, RectangleIsCutToTheScreenAndZeroMeansAll) {
    NullEngine engine;
    HGE* hge = engine.hge();
    engine.DrawScene([&] {
        hgeQuad q = MakeQuad(0, 2);
        hge->Gfx_RenderQuad(&q);
        hge->Gfx_SetClipping(10, 20, 30, 40);
        hge->Gfx_RenderQuad(&q);
        // The part outside is taken off the size as well. From x = -10 with width 100 the columns
        // 0 to 90 remain, so the width is 90. From y = 700 with height 100 only 68 rows remain
        // above the lower screen edge at 768.
        hge->Gfx_SetClipping(-10, 700, 100, 100);
        hge->Gfx_RenderQuad(&q);
        hge->Gfx_SetClipping(0, 0, 0, 0);
        hge->Gfx_RenderQuad(&q);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_FALSE(b[0].scissor);
    EXPECT_TRUE(b[1].scissor);
    EXPECT_EQ(b[1].scissorX, 10);
    EXPECT_EQ(b[1].scissorY, 20);
    EXPECT_EQ(b[1].scissorW, 30);
    EXPECT_EQ(b[1].scissorH, 40);
    EXPECT_EQ(b[2].scissorX, 0);
    EXPECT_EQ(b[2].scissorW, 90);
    EXPECT_EQ(b[2].scissorY, 700);
    EXPECT_EQ(b[2].scissorH, 68);
    EXPECT_FALSE(b[3].scissor);
}

// The transform is applied to the vertices as they are queued, so the recorded positions are
// already moved, and a new transform does not touch earlier lines.
TEST(HgeTransform, MovesEverythingDrawnAfterIt) {
    NullEngine engine;
    HGE* hge = engine.hge();
    engine.DrawScene([&] {
        hge->Gfx_SetTransform(0, 0, 100, 50, 0, 2, 3);  // scale about the origin, then move
        hge->Gfx_RenderLine(1, 1, 2, 2);
        hge->Gfx_SetTransform();  // a vertical scale of 0: none
        hge->Gfx_RenderLine(1, 1, 2, 2);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 2u);
    // The end point (2, 2) is scaled first: 2 * 2 + 100 = 104 and 2 * 3 + 50 = 56. Moving before
    // scaling would give 204 for x.
    EXPECT_FLOAT_EQ(b[0].vertices[1].x, 104);
    EXPECT_FLOAT_EQ(b[0].vertices[1].y, 56);
    EXPECT_FLOAT_EQ(b[1].vertices[1].x, 2);
}

// The render callback runs once for each frame, so three frames give three scenes and one batch in
// each. Scenes are numbered from 1, which makes the third batch belong to scene 3.
TEST(HgeScene, ClearAndPresent) {
    NullEngine engine;
    engine.OnRender([&] {
        engine.hge()->Gfx_Clear(0xFF102030);
        engine.hge()->Gfx_RenderLine(0, 0, 1, 1);
    });
    engine.RunFrames(3);
    EXPECT_EQ(engine.backend().ScenesPresented(), 3);
    EXPECT_EQ(engine.backend().LastClear(), 0xFF102030u);
    EXPECT_EQ(engine.Batches().size(), 3u);
    EXPECT_EQ(engine.Batches()[2].scene, 3);
}

}  // namespace

namespace {

TEST(HgeNullBackend, RecordingOffOnlyCounts) {
    TestSupport::NullEngine engine;
    // Recording is switched off before the records are cleared, so that no calls from set-up
    // remain and none are added afterwards.
    engine.backend().SetRecording(false);
    engine.ClearRecords();
    engine.DrawScene([&] {
        hgeQuad q = MakeQuad(0, 2);
        for (int i = 0; i < 1500; ++i) engine.hge()->Gfx_RenderQuad(&q);
    });
    EXPECT_TRUE(engine.Batches().empty());
    EXPECT_TRUE(engine.backend().Calls().empty());
    // 1500 quads still split at the batch limit into 1000 and 500, so the draw count is 2.
    // Counters and the current device state are kept up without recording.
    EXPECT_EQ(engine.backend().DrawCount(), 2);
    EXPECT_EQ(engine.backend().PrimitiveCount(), 1500);
    EXPECT_EQ(engine.backend().CurrentState(Video::RenderState::DestBlend), Video::BlendInvSrcAlpha);
}

}  // namespace
