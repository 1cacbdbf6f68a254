// hgeParticleSystem on the Null backend: reading ".psi" files, emission over time, stopping,
// moving, drawing, and surviving settings that are not numbers or far out of range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Framework/Engine/hgeParticleSystem.h"
#include "Support/NullEngine.h"

namespace {

// Comparisons such as < and > are false for NaN, so a range check that only looks for values
// outside the range lets it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Writes the low byte first whatever the host's byte order: 0xDEADBEEF becomes EF BE AD DE. The
// caller must leave four bytes from at onwards.
void PutU32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutFloat(std::vector<unsigned char>& out, size_t at, float f) {
    uint32_t bits;
    // Copies the bit pattern, not the value: 1.0f is stored as 0x3F800000, bytes 00 00 80 3F.
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, at, bits);
}

// A file whose every float field holds its own offset, so a misplaced field shows.
std::vector<unsigned char> NumberedFile() {
    std::vector<unsigned char> b(128, 0);
    PutU32(b, 0, 0xDEADBEEF);  // sprite word, ignored
    PutU32(b, 4, 77);
    // The word at 28 is left out because it holds the one-byte flag and its padding. The offsets
    // are small whole numbers, which a float holds exactly, so the test can compare with
    // EXPECT_EQ.
    for (size_t at = 8; at < 128; at += 4)
        if (at != 28) PutFloat(b, at, float(at));
    b[28] = 1;
    b[29] = b[30] = b[31] = 0xAB;  // padding is not read
    return b;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the engine's random numbers start from the same point in every test.
        engine.hge()->Random_Seed(12345);
        // Width and height differ, so swapping them would show in the size of the drawn quads.
        texture = engine.hge()->Texture_Create(8, 4);
        sprite.reset(new hgeSprite(texture, 0, 0, 8, 4));
        // A colour no test gives its particles, so a sprite left with a particle's colour after
        // Render is noticed.
        sprite->SetColor(0x80112233);
    }

    // Emits forever, particles living 10 s without moving: counts depend on emission alone.
    hgeParticleSystemInfo Still(int emission) {
        hgeParticleSystemInfo i;
        i.sprite = sprite.get();
        i.nEmission = emission;
        // A lifetime of -1 means the system does not stop by itself; tests of the lifetime
        // overwrite it.
        i.fLifetime = -1;
        i.fParticleLifeMin = i.fParticleLifeMax = 10;
        i.fSizeStart = i.fSizeEnd = 1;
        // Opaque red from birth to death, which arrives in the vertices as 0xFFFF0000.
        i.colColorStart = i.colColorEnd = hgeColorRGB(1, 0, 0, 1);
        return i;
    }

    static void Run(hgeParticleSystem& ps, float seconds, float dt = 0.01f) {
        // Rounded rather than cut off, because a quotient just below a whole number would
        // otherwise lose a step. 0.5 s in steps of 0.01 s makes 50 updates.
        for (int n = int(std::lround(seconds / dt)); n > 0; n--) ps.Update(dt);
    }

    std::vector<TestSupport::DrawnQuad> Drawn(hgeParticleSystem& ps) {
        // Without clearing first, quads from an earlier call in the same test would be counted
        // again.
        engine.ClearRecords();
        engine.DrawScene([&] { ps.Render(); });
        return engine.Quads();
    }

    // Declared before the sprite so that it is destroyed after it: members go in reverse order,
    // and the sprite belongs to a texture of this engine.
    TestSupport::NullEngine engine;
    HTEXTURE texture = 0;
    std::unique_ptr<hgeSprite> sprite;
};

TEST_F(ParticleSystemTest, FileFieldsAreReadFromTheirOffsets) {
    const std::vector<unsigned char> bytes = NumberedFile();
    hgeParticleSystem ps(engine.WriteFile("numbered.psi", bytes).c_str(), sprite.get());
    const hgeParticleSystemInfo& i = ps.info;
    EXPECT_EQ(i.sprite, sprite.get());
    EXPECT_EQ(i.nEmission, 77);
    EXPECT_TRUE(i.bRelative);
    // Listed in file order, matching the offsets below entry by entry; a new field needs an entry
    // in both. The offsets jump from 24 to 32 because the flag at 28 was checked above.
    const float fields[] = {i.fLifetime,
                            i.fParticleLifeMin,
                            i.fParticleLifeMax,
                            i.fDirection,
                            i.fSpread,
                            i.fSpeedMin,
                            i.fSpeedMax,
                            i.fGravityMin,
                            i.fGravityMax,
                            i.fRadialAccelMin,
                            i.fRadialAccelMax,
                            i.fTangentialAccelMin,
                            i.fTangentialAccelMax,
                            i.fSizeStart,
                            i.fSizeEnd,
                            i.fSizeVar,
                            i.fSpinStart,
                            i.fSpinEnd,
                            i.fSpinVar,
                            i.colColorStart.r,
                            i.colColorStart.g,
                            i.colColorStart.b,
                            i.colColorStart.a,
                            i.colColorEnd.r,
                            i.colColorEnd.g,
                            i.colColorEnd.b,
                            i.colColorEnd.a,
                            i.fColorVar,
                            i.fAlphaVar};
    const int offsets[] = {8,  12, 16, 20, 24, 32, 36, 40, 44,  48,  52,  56,  60,  64, 68,
                           72, 76, 80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124};
    for (size_t k = 0; k < std::size(offsets); k++) EXPECT_EQ(fields[k], float(offsets[k])) << "offset " << offsets[k];
    // A file that loads leaves no line with its name in the log.
    EXPECT_FALSE(engine.LogContains("numbered.psi"));
}

TEST_F(ParticleSystemTest, GeneratedSampleFilesLoadWithTheirSettings) {
    // These files are read from the source tree, so the test fails if they are regenerated with
    // other settings.
    const std::string dir = std::string(SKELLAN_SOURCE_DIR) + "/data/ParticleSystem/";
    hgeParticleSystem smoke((dir + "Smoke.psi").c_str(), sprite.get());
    EXPECT_EQ(smoke.info.nEmission, 230);
    EXPECT_EQ(smoke.info.fLifetime, -1.0f);
    EXPECT_FLOAT_EQ(smoke.info.fParticleLifeMin, 0.3f);
    EXPECT_FLOAT_EQ(smoke.info.fParticleLifeMax, 0.6f);
    EXPECT_FALSE(smoke.info.bRelative);
    EXPECT_FLOAT_EQ(smoke.info.colColorEnd.a, 0.0f);

    hgeParticleSystem tail((dir + "Tail.psi").c_str(), sprite.get());
    EXPECT_EQ(tail.info.nEmission, 120);
    EXPECT_FLOAT_EQ(tail.info.fLifetime, 1.5f);
    EXPECT_TRUE(tail.info.bRelative);
    EXPECT_FLOAT_EQ(tail.info.fSpeedMax, 80.0f);
    EXPECT_FLOAT_EQ(tail.info.fAlphaVar, 0.0f);
    EXPECT_FALSE(engine.LogContains("Particle system"));

    tail.Fire();
    Run(tail, 0.5f);
    // 120 a second for 0.5 s emits about 60; the lower bound of 40 leaves room for particles that
    // have died by then.
    EXPECT_GT(tail.GetParticlesAlive(), 40);
}

TEST_F(ParticleSystemTest, MissingShortOrDamagedFilesGiveASystemThatNeverEmits) {
    // The standard fixes the output of mt19937 for a given seed, so the noise is the same on every
    // platform.
    std::mt19937 random(7);
    std::vector<unsigned char> noise(128);
    for (auto& b : noise) b = static_cast<unsigned char>(random());
    hgeParticleSystemInfo unused;
    // Confirms that this noise really is refused, since random bytes could by chance form an
    // acceptable file. With another seed this line has to hold again.
    ASSERT_FALSE(hgeParticleSystem::ReadInfo(noise.data(), 128, &unused));

    // Spoils a single float in an otherwise good file, so a refusal can only come from that field.
    // Offset 64 is fSizeStart and 16 is fParticleLifeMax.
    auto with = [](size_t at, float f) {
        std::vector<unsigned char> b = NumberedFile();
        PutFloat(b, at, f);
        return b;
    };
    std::vector<unsigned char> negative = NumberedFile();
    // -5 is stored as 0xFFFFFFFB, which is -5 again when read as a signed number.
    PutU32(negative, 4, uint32_t(-5));
    std::vector<unsigned char> badFlag = NumberedFile();
    // The numbered file is accepted with 1 in this byte; 7 must be refused, not taken as true.
    badFlag[28] = 7;
    std::vector<unsigned char> longer = NumberedFile();
    // 129 bytes here and 127 below: both are refused, so the size must be exactly 128.
    longer.push_back(0);
    std::vector<unsigned char> shortFile = NumberedFile();
    shortFile.pop_back();

    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty.psi", {}},
        {"short.psi", shortFile},
        {"long.psi", longer},
        {"noise.psi", noise},
        {"nan.psi", with(64, kNaN)},
        {"inf.psi", with(16, kInf)},
        {"negative.psi", negative},
        {"flag.psi", badFlag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hgeParticleSystem ps(engine.WriteFile(c.name, c.bytes).c_str(), sprite.get());
        // A refused file still gives a usable object: the rate is 0 and the sprite is set, so the
        // caller may fire and update it without checking for failure.
        EXPECT_EQ(ps.info.nEmission, 0);
        EXPECT_EQ(ps.info.sprite, sprite.get());
        ps.Fire();
        Run(ps, 1.0f);
        EXPECT_EQ(ps.GetParticlesAlive(), 0);
        EXPECT_TRUE(engine.LogContains(std::string("Particle system ") + engine.Path(c.name) + ": not a particle"));
    }
    // This name is not written by any case, so opening fails and the log gives a different reason
    // than for bad contents.
    hgeParticleSystem missing(engine.Path("none.psi").c_str(), sprite.get());
    missing.Fire();
    Run(missing, 1.0f);
    EXPECT_EQ(missing.GetParticlesAlive(), 0);
    EXPECT_TRUE(engine.LogContains("Particle system " + engine.Path("none.psi") + ": can't open the file"));
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateUpToTheLimit) {
    // The expected count is emission times seconds: 100 * 0.5 = 50. At 30 a second a frame earns
    // only 0.3 of a particle, and dropping that fraction would emit nothing. 1000 in one second
    // stops at the limit of 500, and the last case emits its 20 in a single update.
    const struct {
        int emission;
        float seconds, dt;
        int expected;
    } cases[] = {
        {100, 0.5f, 0.01f, 50}, {30, 1.0f, 0.01f, 30},   // fractions carry over between frames
        {7, 1.0f, 0.001f, 7},   {1000, 1.0f, 0.01f, 500}, {0, 1.0f, 0.01f, 0},
        {200, 0.1f, 0.1f, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emission);
        hgeParticleSystemInfo i = Still(c.emission);
        hgeParticleSystem ps(&i);
        EXPECT_EQ(ps.GetParticlesAlive(), 0);
        // Time that passes before Fire must not be saved up either, or the count after firing
        // would come out too high.
        Run(ps, c.seconds, c.dt);
        EXPECT_EQ(ps.GetParticlesAlive(), 0) << "emits before Fire";
        ps.Fire();
        Run(ps, c.seconds, c.dt);
        // One either way is allowed because the summed fractions can end just under or over a
        // whole number.
        EXPECT_NEAR(ps.GetParticlesAlive(), c.expected, 1);
    }
}

TEST_F(ParticleSystemTest, SystemLifetimeEndsEmissionAndParticlesDieAtTheirAge) {
    hgeParticleSystemInfo i = Still(100);
    // Halfway between two steps, at 0.50 and 0.51, so rounding in the summed time cannot change
    // the frame in which emission ends.
    i.fLifetime = 0.505f;
    i.fParticleLifeMin = i.fParticleLifeMax = 0.2f;
    hgeParticleSystem ps(&i);
    ps.Fire();
    EXPECT_EQ(ps.GetAge(), 0.0f);
    Run(ps, 0.3f);
    EXPECT_NEAR(ps.GetAge(), 0.3f, 1e-4);
    // At 100 a second and 0.2 s of life, about 20 are alive at once, although 30 have been
    // emitted.
    EXPECT_NEAR(ps.GetParticlesAlive(), 20, 1);  // the older ones have died
    Run(ps, 0.3f);
    // 0.6 s have now passed, more than the lifetime, and an age of -2 marks a system that is not
    // emitting.
    EXPECT_EQ(ps.GetAge(), -2.0f);
    // Longer than one particle life, so even the last particles emitted are gone.
    Run(ps, 0.25f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);

    i.fLifetime = -1;
    hgeParticleSystem forever(&i);
    forever.Fire();
    Run(forever, 5.0f);
    // A system without an end keeps its age at -1 instead of counting up; after 5 s births and
    // deaths still balance at about 20.
    EXPECT_EQ(forever.GetAge(), -1.0f);
    EXPECT_NEAR(forever.GetParticlesAlive(), 20, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndKillsParticlesOnlyWhenAsked) {
    hgeParticleSystemInfo i = Still(100);
    hgeParticleSystem ps(&i);
    ps.Fire();
    Run(ps, 0.2f);
    const int alive = ps.GetParticlesAlive();
    ASSERT_GT(alive, 0);
    ps.Stop();
    EXPECT_EQ(ps.GetAge(), -2.0f);
    Run(ps, 0.5f);
    // Particles live 10 s here, so none die of age in this half second: an equal count means that
    // nothing was emitted and nothing was killed.
    EXPECT_EQ(ps.GetParticlesAlive(), alive);
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
    EXPECT_TRUE(Drawn(ps).empty());
    ps.Fire();
    Run(ps, 0.1f);
    // 100 a second for 0.1 s gives 10. Survivors of the first run would push the count above that.
    EXPECT_NEAR(ps.GetParticlesAlive(), 10, 1);
}

TEST_F(ParticleSystemTest, MoveToLeavesParticlesUnlessAskedToMoveThem) {
    hgeParticleSystemInfo i = Still(100);
    hgeParticleSystem ps(&i);
    ps.FireAt(100, 50);
    Run(ps, 0.1f);
    ps.MoveTo(300, 300);
    float x, y;
    ps.GetPosition(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300);
    std::vector<TestSupport::DrawnQuad> quads = Drawn(ps);
    ASSERT_EQ(int(quads.size()), ps.GetParticlesAlive());
    for (const auto& q : quads) {
        // Size 1 and a hot spot left at the corner put vertex 0 exactly at the particle's
        // position.
        EXPECT_FLOAT_EQ(q.v[0].x, 100);
        EXPECT_FLOAT_EQ(q.v[0].y, 50);
    }
    ps.MoveTo(500, 100, true);  // shifted by the emitter's move from (300, 300)
    // The move is (200, -200), so particles at (100, 50) end at (300, -150).
    for (const auto& q : Drawn(ps)) {
        EXPECT_FLOAT_EQ(q.v[0].x, 300);
        EXPECT_FLOAT_EQ(q.v[0].y, -150);
    }

    // Fired again elsewhere, a stopped system leaves no trail between the two places.
    ps.Stop(true);
    // Were the old position (500, 100) kept as the starting point, the first particles could
    // appear between it and (700, 700).
    ps.FireAt(700, 700);
    Run(ps, 0.05f);
    for (const auto& q : Drawn(ps)) {
        EXPECT_FLOAT_EQ(q.v[0].x, 700);
        EXPECT_FLOAT_EQ(q.v[0].y, 700);
    }
}

TEST_F(ParticleSystemTest, RenderDrawsOneQuadPerParticleInItsColourAndSize) {
    hgeParticleSystemInfo i = Still(100);
    i.fSizeStart = i.fSizeEnd = 2;
    hgeParticleSystem ps(&i);
    EXPECT_TRUE(Drawn(ps).empty());
    ps.Fire();
    Run(ps, 0.3f);
    const std::vector<TestSupport::DrawnQuad> quads = Drawn(ps);
    ASSERT_EQ(int(quads.size()), ps.GetParticlesAlive());
    for (const auto& q : quads) {
        EXPECT_EQ(q.v[0].col, 0xFFFF0000u);
        // Vertices 0 and 2 are opposite corners, so their difference is the size: the 8 x 4 sprite
        // at scale 2 gives 16 x 8.
        EXPECT_FLOAT_EQ(q.v[2].x - q.v[0].x, 16);
        EXPECT_FLOAT_EQ(q.v[2].y - q.v[0].y, 8);
    }
    EXPECT_EQ(sprite->GetColor(), 0x80112233u) << "the shared sprite keeps its colour";

    // Colour runs from start to end over a particle's life.
    i.colColorEnd = hgeColorRGB(0, 0, 1, 0);
    // A life of 1 s makes the 0.5 s run below end at half of it.
    i.fParticleLifeMin = i.fParticleLifeMax = 1;
    i.nEmission = 1000;
    hgeParticleSystem fading(&i);
    fading.Fire();
    fading.Update(0.001f);
    // Stopping without killing leaves the particles of the first step as the only ones, all of the
    // same age, so one expected colour fits them all.
    fading.Stop();
    Run(fading, 0.5f);
    // Red and alpha fall from 1 to 0 while blue rises from 0 to 1, so all three are near 0x80 at
    // half life. Green, at shift 8, is 0 at both ends.
    for (const auto& q : Drawn(fading))
        for (int shift : {0, 8, 16, 24})  // half way: 0x80 in alpha, red and blue, give or take rounding
            EXPECT_NEAR(int((q.v[0].col >> shift) & 0xFF), shift == 8 ? 0 : 0x80, 1) << std::hex << q.v[0].col;
}

TEST_F(ParticleSystemTest, SettingsThatAreNotNumbersOrOutOfRangeNeitherHangNorCrash) {
    // Still finite, as a float reaches about 3.4e38, but its square or its product with 100
    // overflows to infinity.
    const float big = 1e38f;
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything; that is why the
        // big value is passed in as an argument.
        void (*change)(hgeParticleSystemInfo&, float);
        float dt;
    } cases[] = {
        {"huge emission", [](hgeParticleSystemInfo& i, float) { i.nEmission = INT_MAX; }, 0.01f},
        {"negative emission", [](hgeParticleSystemInfo& i, float) { i.nEmission = INT_MIN; }, 0.01f},
        {"huge time step", [](hgeParticleSystemInfo&, float) {}, 1e30f},
        {"NaN time step", [](hgeParticleSystemInfo&, float) {}, kNaN},
        {"negative time step", [](hgeParticleSystemInfo&, float) {}, -1.0f},
        {"NaN lifetime", [](hgeParticleSystemInfo& i, float) { i.fLifetime = kNaN; }, 0.01f},
        {"NaN particle life", [](hgeParticleSystemInfo& i, float) { i.fParticleLifeMax = kNaN; }, 0.01f},
        {"endless particle life", [](hgeParticleSystemInfo& i, float b) { i.fParticleLifeMax = b; }, 0.01f},
        {"tiny particle life",
         [](hgeParticleSystemInfo& i, float) { i.fParticleLifeMin = i.fParticleLifeMax = 1e-30f; }, 0.01f},
        {"huge speeds",
         [](hgeParticleSystemInfo& i, float b) {
             // The span from -b to b is 2e38, which still fits a float; the overflow can only come
             // in later arithmetic.
             i.fSpeedMin = -b;
             i.fSpeedMax = b;
         },
         0.01f},
        {"huge speeds over long steps",
         [](hgeParticleSystemInfo& i, float b) {
             // A step of 100 s at this speed overflows the position in one update, and the equally
             // long life keeps age from removing the particle first.
             i.fSpeedMin = i.fSpeedMax = b;
             i.fParticleLifeMin = i.fParticleLifeMax = b;
         },
         100.0f},
        {"infinite gravity", [](hgeParticleSystemInfo& i, float) { i.fGravityMax = kInf; }, 0.01f},
        {"huge accelerations",
         [](hgeParticleSystemInfo& i, float b) {
             i.fRadialAccelMin = i.fTangentialAccelMax = b;
             i.fSpeedMax = 10;
         },
         0.01f},
        {"NaN size and spin",
         [](hgeParticleSystemInfo& i, float) {
             i.fSizeEnd = kNaN;
             i.fSpinStart = kNaN;
             i.fSizeVar = kInf;
         },
         0.01f},
        {"NaN direction and spread",
         [](hgeParticleSystemInfo& i, float) {
             i.fDirection = kNaN;
             i.fSpread = kInf;
             i.bRelative = true;
         },
         0.01f},
        {"NaN and huge colours",
         [](hgeParticleSystemInfo& i, float b) {
             i.colColorStart = hgeColorRGB(kNaN, b, -b, kInf);
             i.fColorVar = kNaN;
             i.fAlphaVar = b;
         },
         0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a working setup and changes a few settings, so its name tells
        // which of them caused a failure.
        hgeParticleSystemInfo i = Still(300);
        c.change(i, big);
        hgeParticleSystem ps(&i);
        ps.FireAt(100, 100);
        for (int frame = 0; frame < 30; frame++) {
            ps.Update(c.dt);
            // Moves the emitter in the middle of the run, so that particles already alive and
            // those still to be emitted both meet a NaN and a huge coordinate.
            if (frame == 10) ps.MoveTo(kNaN, big);
            ASSERT_GE(ps.GetParticlesAlive(), 0);
            ASSERT_LE(ps.GetParticlesAlive(), MAX_PARTICLES);
        }
        const std::vector<TestSupport::DrawnQuad> quads = Drawn(ps);
        // Every particle still counted as alive must be drawn, and below, with finite corners: a
        // broken particle has to be removed or repaired, not just skipped by Render.
        EXPECT_EQ(int(quads.size()), ps.GetParticlesAlive());
        for (const auto& q : quads)
            for (const auto& v : q.v) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
}

}  // namespace
