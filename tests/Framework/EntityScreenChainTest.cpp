// Screen positions against the definitions read literally (each value asks the parent for its own,
// recursively): the walk the entity does must give the very same floats, bit for bit, whatever
// the chain's depth, angles and scales, and whichever entity was asked before.
#include "Framework/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "Support/EntityProbe.h"

using TessikFramework::CEntity;
using TestSupport::EntityTestEngine;

namespace {

float RefScaleX(const CEntity* e) {
    return e->GetParent() ? RefScaleX(e->GetParent()) * e->GetScaleX() : e->GetScaleX();
}
float RefScaleY(const CEntity* e) {
    return e->GetParent() ? RefScaleY(e->GetParent()) * e->GetScaleY() : e->GetScaleY();
}
float RefAngle(const CEntity* e) { return e->GetParent() ? RefAngle(e->GetParent()) + e->GetAngle() : e->GetAngle(); }

float RefX(const CEntity* e) {
    const CEntity* p = e->GetParent();
    if (!p) return e->GetX();
    const float sx = RefScaleX(p), sy = RefScaleY(p), a = RefAngle(p);
    const float rx = e->GetX() * sx * std::cos(a);
    const float ry = e->GetY() * sy * std::sin(a);
    return RefX(p) + rx - ry;
}

float RefY(const CEntity* e) {
    const CEntity* p = e->GetParent();
    if (!p) return e->GetY();
    const float sx = RefScaleX(p), sy = RefScaleY(p), a = RefAngle(p);
    const float rx = e->GetX() * sx * std::sin(a);
    const float ry = e->GetY() * sy * std::cos(a);
    return RefY(p) + rx + ry;
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Equal as bit patterns; every NaN counts as the same value.
::testing::AssertionResult SameFloat(float actual, float expected) {
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    if (Bits(actual) == Bits(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " (0x" << std::hex << Bits(actual) << "), expected "
                                         << expected << " (0x" << Bits(expected) << ")";
}

struct Level {
    float x, y, angle, scaleX, scaleY;
};

class EntityScreenChainTest : public ::testing::Test {
protected:
    // A chain root first; returns the deepest entity.
    CEntity* Chain(const std::vector<Level>& levels) {
        CEntity* parent = nullptr;
        for (const Level& l : levels) {
            CEntity* e = engine.Add(new CEntity());
            e->SetXY(l.x, l.y);
            e->SetAngle(l.angle);
            e->SetScaleX(l.scaleX);
            e->SetScaleY(l.scaleY);
            if (parent) e->AttachTo(parent);
            parent = e;
        }
        return parent;
    }

    void ExpectChainMatches(const CEntity* leaf) {
        for (const CEntity* e = leaf; e; e = e->GetParent()) {
            EXPECT_TRUE(SameFloat(e->GetScrX(), RefX(e)));
            EXPECT_TRUE(SameFloat(e->GetScrY(), RefY(e)));
        }
    }

    EntityTestEngine engine;
};

TEST_F(EntityScreenChainTest, PositionsMatchTheRecursiveDefinitionsBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Level>> chains = {
        {{12.5f, -3.25f, 0.0f, 1.0f, 1.0f}},
        {{100, 100, 1.5707964f, 2, 2}, {10, 0, 0, 1, 1}},
        {{3, 7, 0.1f, 0.9f, 1.1f}, {4, 2, 0, 0.9f, 0.9f}, {2, 1, 0.3f, 1.5f, 0.5f}, {-7, 9, -2.5f, 3, 0.25f}},
        // Signed zeros: sin(-0) is -0, and x * -0 keeps the sign in the sums.
        {{0, 0, -0.0f, 1, 1}, {-0.0f, 5, 0.0f, -1, 1}, {5, -0.0f, -0.0f, 1, -1}},
        // Values scripts may set: NaN and infinite angles and scales spread as the formulas say.
        {{1, 2, nan, 1, 1}, {3, 4, 0.5f, 1, 1}, {5, 6, 0, 1, 1}},
        {{1, 2, 0.25f, inf, 1}, {3, 0, 0, 1, 1}, {0, 6, inf, 1, 1}, {1, 1, 0, 1, 1}},
        {{1e30f, -1e30f, 1e6f, 1e20f, 1e-20f}, {1e10f, 3, 7e5f, 1e20f, 1e20f}, {2, 2, 0, 1, 1}},
    };
    for (size_t i = 0; i < chains.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectChainMatches(Chain(chains[i]));
    }
}

TEST_F(EntityScreenChainTest, DeepChainsAddUpFromTheRootDown) {
    // Deeper than any tree the game builds; the sums of many small turns and scales differ in the
    // last bits when taken in another order.
    std::vector<Level> levels;
    for (int i = 0; i < 40; ++i)
        levels.push_back({float(i % 7) - 3.1f, float(i % 5) * 0.7f, 0.013f * float(i + 1), 1.01f, 0.993f});
    ExpectChainMatches(Chain(levels));
}

TEST_F(EntityScreenChainTest, EachAngleGetsItsOwnSineAndCosine) {
    // Entities with different angles asked in turn, the same one twice, then the first again:
    // nothing of one answer may leak into the next.
    CEntity* a = Chain({{10, 20, 0.7f, 1, 1}, {5, 5, 0, 1, 1}});
    CEntity* b = Chain({{10, 20, -0.7f, 1, 1}, {5, 5, 0, 1, 1}});
    CEntity* c = Chain({{10, 20, 0.0f, 1, 1}, {5, 5, 0, 1, 1}});
    CEntity* d = Chain({{10, 20, -0.0f, 1, 1}, {5, -5, 0, 1, 1}});
    for (CEntity* e : {a, b, b, c, d, c, a, d}) {
        EXPECT_TRUE(SameFloat(e->GetScrX(), RefX(e)));
        EXPECT_TRUE(SameFloat(e->GetScrY(), RefY(e)));
    }
    // A turn of the parent between two questions is seen at once.
    a->GetParent()->SetAngle(2.0f);
    EXPECT_TRUE(SameFloat(a->GetScrX(), RefX(a)));
    EXPECT_TRUE(SameFloat(a->GetScrY(), RefY(a)));
}

}  // namespace
