// The brush particle chain: seeding, defaults, the physics step in its three
// modes, the history shift and the spline.
//
// Expected values are worked out by hand from the step's formulas, with
// numbers chosen so that the arithmetic stays round.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GlobalState.h"
#include "core/corvelApp.h"
#include "ofw/ofMath.h"

namespace {

class Brush : public testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        app = std::make_unique<corvelApp>();
    }

    // Every slot at (x, y), at rest.
    void placeAll(float x, float y)
    {
        for (int i = 0; i < 300; ++i) {
            app->particleX[i] = app->particleNewX[i] = x;
            app->particleY[i] = app->particleNewY[i] = y;
            app->particleVX[i] = app->particleVY[i] = 0.0f;
        }
    }
    void place(int i, float x, float y)
    {
        app->particleX[i] = app->particleNewX[i] = x;
        app->particleY[i] = app->particleNewY[i] = y;
    }
    // Brush parameters that switch the attraction off and keep velocities.
    static void springsOnly(int n, float normLen)
    {
        f_PartNum = n;
        f_NormLen = normLen;
        f_velInf = 0.0f;
        f_DistZ = 90.0f;
        f_slow1 = 1.0f;
        f_modes = MODE_CORVEL;
    }

    std::unique_ptr<corvelApp> app;
};

}  // namespace

TEST_F(Brush, ParticlesStartAtZero)
{
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(app->particleX[i], 0.0f);
        ASSERT_EQ(app->particlePrev2Y[i], 0.0f);
        ASSERT_EQ(app->particleVX[i], 0.0f);
        ASSERT_EQ(app->particleMass[i], 0.0f);
    }
}

TEST_F(Brush, SeedingPutsTheChainAtRestAtTheMouse)
{
    // Panned artwork: the seed is the mouse position in zoom units, the pan
    // offset is not taken off.
    app->cursorX = 100.0f;
    app->cursorY = 50.0f;
    app->panX = 20.0f;
    app->panY = 10.0f;
    for (int i = 0; i < 300; ++i) {
        app->particleVX[i] = 3.0f;
        app->particleVY[i] = -3.0f;
        app->particlePrevX[i] = 7.0f;
        app->particlePrev2Y[i] = 8.0f;
    }
    f_PartNum = 100;
    f_mass1 = 50.0f;
    f_mass2 = 1.0f;
    f_randd = 0.0f;
    app->setupStrings();

    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(app->particleX[i], 100.0f);
        ASSERT_EQ(app->particleNewX[i], 100.0f);
        ASSERT_EQ(app->particleY[i], 50.0f);
        ASSERT_EQ(app->particleNewY[i], 50.0f);
        ASSERT_EQ(app->particleVX[i], 0.0f);
        ASSERT_EQ(app->particleVY[i], 0.0f);
        ASSERT_EQ(app->particlePrevX[i], 7.0f) << "history is not touched";
        ASSERT_EQ(app->particlePrev2Y[i], 8.0f) << "history is not touched";
    }
    // mass = ((N - i) * mass2 + mass1) * 100 / N with N = 100
    EXPECT_EQ(app->particleMass[0], 150.0f);
    EXPECT_EQ(app->particleMass[99], 51.0f);
    EXPECT_EQ(app->particleMass[100], 50.0f);
    EXPECT_EQ(app->particleMass[299], -149.0f);

    // The first step pulls the chain towards the cursor at (80, 40).
    app->physicsStep();
    EXPECT_LT(app->particleNewX[0], 100.0f);
    EXPECT_LT(app->particleNewY[0], 50.0f);
    EXPECT_GT(app->particleNewX[0], 80.0f);
}

TEST_F(Brush, SeedingDrawsOneRandomNumberPerSlotInOrder)
{
    f_PartNum = 40;
    f_mass1 = 10.0f;
    f_mass2 = 2.0f;
    f_randd = 30.0f;

    ofSeedRandom(1234u);
    float draws[301];
    for (float& d : draws) d = ofRandomuf();

    ofSeedRandom(1234u);
    app->setupStrings();
    for (int i = 0; i < 300; ++i) {
        const float expect = ((40 - i) * 2.0f + 10.0f + draws[i] * 30.0f) * 100.0f / 40;
        ASSERT_FLOAT_EQ(app->particleMass[i], expect) << "slot " << i;
    }
    EXPECT_EQ(ofRandomuf(), draws[300]) << "exactly 300 draws";

    // No noise: still one draw per slot.
    f_randd = 0.0f;
    ofSeedRandom(99u);
    app->setupStrings();
    const float next = ofRandomuf();
    ofSeedRandom(99u);
    for (int i = 0; i < 300; ++i) ofRandomuf();
    EXPECT_EQ(next, ofRandomuf());
}

TEST_F(Brush, ResetRestoresTheDefaultsAndReseeds)
{
    f_PartNum = 7;
    f_velInf = 1.0f;
    f_mass1 = 1.0f;
    f_DistZ = 1.0f;
    f_randd = 50.0f;
    f_slow1 = 0.1f;
    f_PartStep = 9;
    f_mass2 = 3.0f;
    f_NormLen = 4.0f;
    f_modes = MODE_RIBBON;
    f_paintDetail = 4;
    f_fadez = 0.0f;
    f_fillz = false;
    f_spline = false;
    f_opacityz = 77.0f;
    f_eraserzSize = 12.0f;
    f_eraserzOpacity = 0.5f;
    app->cursorX = 33.0f;
    app->cursorY = 44.0f;
    app->particleVX[5] = 9.0f;

    app->setupBrushParameters();

    EXPECT_EQ(f_PartNum.load(), 100);
    EXPECT_FLOAT_EQ(f_velInf.load(), 0.15f);
    EXPECT_EQ(f_mass1.load(), 50.0f);
    EXPECT_EQ(f_DistZ.load(), 90.0f);
    EXPECT_EQ(f_randd.load(), 0.0f);
    EXPECT_FLOAT_EQ(f_slow1.load(), 0.9f);
    EXPECT_EQ(f_PartStep.load(), 1);
    EXPECT_EQ(f_mass2.load(), 1.0f);
    EXPECT_EQ(f_NormLen.load(), 1.0f);
    EXPECT_EQ(f_modes.load(), MODE_CORVEL);
    EXPECT_EQ(f_paintDetail.load(), 1);
    EXPECT_EQ(f_fadez.load(), 10.0f);
    EXPECT_TRUE(f_fillz.load());
    EXPECT_TRUE(f_spline.load());
    // Opacity and the eraser are left alone.
    EXPECT_EQ(f_opacityz.load(), 77.0f);
    EXPECT_EQ(f_eraserzSize.load(), 12.0f);
    EXPECT_EQ(f_eraserzOpacity.load(), 0.5f);
    // Re-seeded with the new defaults.
    EXPECT_EQ(app->particleX[150], 33.0f);
    EXPECT_EQ(app->particleNewY[299], 44.0f);
    EXPECT_EQ(app->particleVX[5], 0.0f);
    EXPECT_EQ(app->particleMass[0], 150.0f);
}

TEST_F(Brush, SpringsUseTheEndParticleForMissingNeighbours)
{
    // Three painted particles on a vertical line at y = 0, 4, 10; no
    // attraction, no damping. Sum of d * (dist - rest) / dist over k = -5..5,
    // rest = |r * w| * w, where a missing neighbour is the end particle at
    // its own index distance; velocity = 0.02 * sum.
    //   w = 1:    i=0: 3 + 8 + 3*8 = 35;  i=1: -3 - 4*3 + 5 + 4*5 = 10;  i=2: -5 - 8 - 3*8 = -37
    //   w = 0:    i=0: 4 + 10 + 30 = 44;  i=1: -4 - 16 + 6 + 24 = 10;    i=2: -6 - 10 - 30 = -46
    //   w = -0.5: rest = -0.25 r
    //             i=0: 4.25 + 10.5 + 31.5 = 46.25;  i=1: -5*4.25 + 5*6.25 = 10;
    //             i=2: -6.25 - 10.5 - 31.5 = -48.25
    struct Case {
        float width;
        float vy[3];
    };
    const Case cases[] = {
        {1.0f, {0.70f, 0.20f, -0.74f}},
        {0.0f, {0.88f, 0.20f, -0.92f}},
        {-0.5f, {0.925f, 0.20f, -0.965f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SetUp();
        springsOnly(3, c.width);
        placeAll(50.0f, 50.0f);   // unpainted slots, out of reach of the springs
        place(0, 0.0f, 0.0f);
        place(1, 0.0f, 4.0f);
        place(2, 0.0f, 10.0f);
        app->physicsStep();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(app->particleVX[i], 0.0f) << "particle " << i;
            EXPECT_NEAR(app->particleVY[i], c.vy[i], 1e-5f) << "particle " << i;
        }
        EXPECT_NEAR(app->particleNewY[1], 4.0f + 2.0f * 0.2f, 1e-5f);
        for (int i = 3; i < 300; ++i) ASSERT_EQ(app->particleVY[i], 0.0f) << "slot " << i << " is not tied";
    }
}

TEST_F(Brush, TwoParticleTrajectoryOverTwoFrames)
{
    // N = 2, width 0, gain 0.5, distance offset 50, damping 0.5, masses from
    // mass1 = 0 and mass2 = 1: ((2 - i) * 1 + 0) * 100 / 2 = 100, 50, 0, -50 ...
    f_PartNum = 2;
    f_NormLen = 0.0f;
    f_velInf = 0.5f;
    f_DistZ = 50.0f;
    f_slow1 = 0.5f;
    f_mass1 = 0.0f;
    f_mass2 = 1.0f;
    f_randd = 0.0f;
    f_modes = MODE_CORVEL;
    app->setupStrings();   // everything at (0, 0)
    EXPECT_EQ(app->particleMass[0], 100.0f);
    EXPECT_EQ(app->particleMass[1], 50.0f);
    EXPECT_EQ(app->particleMass[3], -50.0f);
    app->cursorX = 30.0f;
    app->cursorY = 40.0f;

    // Frame 1: the particles coincide, so no spring acts. d = (30, 40),
    // den = 50 + 50 = 100: v0 = 0.5*100*(30, 40)/100 = (15, 20), v1 = (7.5, 10);
    // damped by 0.5 and integrated with 2 * v.
    app->physicsStep();
    EXPECT_FLOAT_EQ(app->particleVX[0], 7.5f);
    EXPECT_FLOAT_EQ(app->particleVY[0], 10.0f);
    EXPECT_FLOAT_EQ(app->particleVX[1], 3.75f);
    EXPECT_FLOAT_EQ(app->particleVY[1], 5.0f);
    EXPECT_FLOAT_EQ(app->particleNewX[0], 15.0f);
    EXPECT_FLOAT_EQ(app->particleNewY[0], 20.0f);
    EXPECT_FLOAT_EQ(app->particleNewX[1], 7.5f);
    EXPECT_FLOAT_EQ(app->particleNewY[1], 10.0f);
    EXPECT_EQ(app->particleNewX[2], 0.0f);            // zero mass: stays
    EXPECT_FLOAT_EQ(app->particleNewX[3], -7.5f);     // negative mass: pushed away
    EXPECT_FLOAT_EQ(app->particleNewY[3], -10.0f);
    app->historyShift(300);

    // Frame 2, springs (width 0): each particle's five terms all point at the
    // other one: F0 = 5 * (-7.5, -10), F1 = 5 * (7.5, 10); times 0.02:
    // v0 = (7.5, 10) - (0.75, 1) = (6.75, 9), v1 = (3.75, 5) + (0.75, 1) = (4.5, 6).
    // Attraction: particle 0 at (15, 20), d = (15, 20), den = 25 + 50 = 75,
    // 50 * d / 75 = (10, 13.3333); particle 1 at (7.5, 10), d = (22.5, 30),
    // den = 37.5 + 50 = 87.5, 25 * d / 87.5 = (6.428571, 8.571429).
    // Damping: v0 = (8.375, 11.166667), v1 = (5.464286, 7.285714).
    app->physicsStep();
    EXPECT_NEAR(app->particleVX[0], 8.375f, 1e-5f);
    EXPECT_NEAR(app->particleVY[0], 11.166667f, 1e-5f);
    EXPECT_NEAR(app->particleVX[1], 5.464286f, 1e-5f);
    EXPECT_NEAR(app->particleVY[1], 7.285714f, 1e-5f);
    EXPECT_NEAR(app->particleNewX[0], 15.0f + 16.75f, 1e-4f);
    EXPECT_NEAR(app->particleNewY[0], 20.0f + 22.333333f, 1e-4f);
    EXPECT_NEAR(app->particleNewX[1], 7.5f + 10.928571f, 1e-4f);
    EXPECT_NEAR(app->particleNewY[1], 10.0f + 14.571429f, 1e-4f);
    // The frame's start positions are not moved by the step.
    EXPECT_FLOAT_EQ(app->particleX[0], 15.0f);
    EXPECT_FLOAT_EQ(app->particleY[1], 10.0f);
}

TEST_F(Brush, ThreeFramesAreBitExact)
{
    // The same formulas stepped through with every intermediate rounded to a
    // float, in the step's order: springs (sum of d * (stretch / dist)), pull
    // ((gain * mass) * d / den), damping, then x + 2 * v. Seeded at
    // (100.5, 200.25); the cursor then moves through three positions, and the
    // history shift runs between frames. Slot 3 is simulated but not tied.
    f_PartNum = 3;
    f_NormLen = 1.3f;
    f_velInf = 0.15f;
    f_DistZ = 90.0f;
    f_slow1 = 0.9f;
    f_mass1 = 50.0f;
    f_mass2 = 1.0f;
    f_randd = 0.0f;
    f_modes = MODE_CORVEL;
    app->cursorX = 100.5f;
    app->cursorY = 200.25f;
    app->setupStrings();

    const float cursor[3][2] = {{130.7f, 180.3f}, {160.2f, 150.9f}, {170.1f, 140.6f}};
    const float expect[3][4][2] = {
        {{0x1.ad4ep+7f, 0x1.f35d9ep+6f}, {0x1.a8ff4p+7f, 0x1.f90e8cp+6f}, {0x1.a4b07ep+7f, 0x1.febf82p+6f}, {0x1.a061bcp+7f, 0x1.02383cp+7f}},
        {{0x1.20d2f2p+7f, 0x1.17982ap+7f}, {0x1.276ae4p+7f, 0x1.135bc2p+7f}, {0x1.2dfc4cp+7f, 0x1.0f24fcp+7f}, {0x1.339014p+7f, 0x1.0b9734p+7f}},
        {{0x1.776934p+7f, 0x1.385b5p+7f}, {0x1.6cf3cep+7f, 0x1.40314ep+7f}, {0x1.61c0aap+7f, 0x1.482a9ap+7f}, {0x1.5a048p+7f, 0x1.4ce604p+7f}},
    };
    for (int frame = 0; frame < 3; ++frame) {
        app->cursorX = cursor[frame][0];
        app->cursorY = cursor[frame][1];
        app->physicsStep();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(app->particleNewX[i], expect[frame][i][0]) << "frame " << frame << " particle " << i;
            EXPECT_EQ(app->particleNewY[i], expect[frame][i][1]) << "frame " << frame << " particle " << i;
        }
        app->historyShift(300);
    }
}

TEST_F(Brush, CursorOnAParticleWithoutDistanceOffsetAddsNoPull)
{
    f_PartNum = 2;
    f_DistZ = 0.0f;
    f_velInf = 0.15f;
    f_slow1 = 0.9f;
    f_NormLen = 1.0f;
    f_mass1 = 50.0f;
    f_mass2 = 1.0f;
    app->cursorX = 12.0f;
    app->cursorY = 34.0f;
    app->setupStrings();   // every slot on the cursor
    app->physicsStep();
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(std::isfinite(app->particleVX[i])) << "slot " << i;
        ASSERT_EQ(app->particleVX[i], 0.0f) << "slot " << i;
        ASSERT_EQ(app->particleVY[i], 0.0f) << "slot " << i;
        ASSERT_EQ(app->particleNewX[i], 12.0f) << "slot " << i;
        ASSERT_EQ(app->particleNewY[i], 34.0f) << "slot " << i;
    }
}

namespace {

// One frame from the same spread-out state in the given mode.
std::unique_ptr<corvelApp> stepInMode(int mode, int n)
{
    auto app = std::make_unique<corvelApp>();
    f_PartNum = n;
    f_modes = mode;
    f_NormLen = 1.0f;
    f_velInf = 0.15f;
    f_DistZ = 90.0f;
    f_slow1 = 0.9f;
    app->cursorX = 210.0f;
    app->cursorY = 130.0f;
    app->panX = 10.0f;
    app->panY = 30.0f;   // cursor in artwork pixels: (200, 100)
    for (int i = 0; i < 300; ++i) {
        app->particleX[i] = app->particleNewX[i] = 3.0f * i;
        app->particleY[i] = app->particleNewY[i] = 0.01f * i * i;
        app->particleVX[i] = 0.5f - 0.01f * i;
        app->particleVY[i] = 0.02f * i;
        app->particleMass[i] = 150.0f - i;
    }
    app->physicsStep();
    return app;
}

}  // namespace

TEST_F(Brush, FollowMovesOnlyThePaintedChainOntoTheCursor)
{
    for (int n : {2, 37, 300}) {
        SCOPED_TRACE(n);
        auto plain = stepInMode(MODE_CORVEL, n);
        auto follow = stepInMode(MODE_FOLLOW, n);
        EXPECT_NEAR(follow->particleNewX[n - 1], 200.0f, 1e-3f);
        EXPECT_NEAR(follow->particleNewY[n - 1], 100.0f, 1e-3f);
        const float ox = 200.0f - plain->particleNewX[n - 1];
        const float oy = 100.0f - plain->particleNewY[n - 1];
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(follow->particleNewX[i], plain->particleNewX[i] + ox) << "particle " << i;
            ASSERT_EQ(follow->particleNewY[i], plain->particleNewY[i] + oy) << "particle " << i;
        }
        for (int i = n; i < 300; ++i) {
            ASSERT_EQ(follow->particleNewX[i], plain->particleNewX[i]) << "slot " << i;
            ASSERT_EQ(follow->particleNewY[i], plain->particleNewY[i]) << "slot " << i;
        }
        for (int i = 0; i < 300; ++i) ASSERT_EQ(follow->particleVX[i], plain->particleVX[i]);
    }
}

TEST_F(Brush, RibbonCouplesVelocitiesDownTheChainAndPinsTheFirstParticle)
{
    auto plain = stepInMode(MODE_CORVEL, 50);
    auto ribbon = stepInMode(MODE_RIBBON, 50);

    EXPECT_EQ(ribbon->particleNewX[0], 200.0f);
    EXPECT_EQ(ribbon->particleNewY[0], 100.0f);
    // Slot 299 has no next slot.
    EXPECT_EQ(ribbon->particleVX[299], plain->particleVX[299]);
    EXPECT_EQ(ribbon->particleVY[299], plain->particleVY[299]);
    // Every other slot takes 0.025 of the next slot's already coupled value,
    // in single precision.
    for (int i = 298; i >= 0; --i) {
        const float ex = plain->particleVX[i] + 0.025f * ribbon->particleVX[i + 1];
        const float ey = plain->particleVY[i] + 0.025f * ribbon->particleVY[i + 1];
        ASSERT_EQ(ribbon->particleVX[i], ex) << i;
        ASSERT_EQ(ribbon->particleVY[i], ey) << i;
    }
    // The coupling acts from the next frame: the other new positions are the
    // integrated ones.
    for (int i = 1; i < 300; ++i) {
        ASSERT_EQ(ribbon->particleNewX[i], plain->particleNewX[i]) << i;
        ASSERT_EQ(ribbon->particleNewY[i], plain->particleNewY[i]) << i;
    }
}

TEST_F(Brush, HistoryShiftMovesEachPositionOneFrameBack)
{
    for (int i = 0; i < 300; ++i) {
        app->particlePrev2X[i] = 1.0f;
        app->particlePrevX[i] = 2.0f;
        app->particleX[i] = 3.0f;
        app->particleNewX[i] = 4.0f + i;
        app->particlePrev2Y[i] = -1.0f;
        app->particlePrevY[i] = -2.0f;
        app->particleY[i] = -3.0f;
        app->particleNewY[i] = -4.0f - i;
    }
    app->historyShift(300);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(app->particlePrev2X[i], 2.0f);
        ASSERT_EQ(app->particlePrevX[i], 3.0f);
        ASSERT_EQ(app->particleX[i], 4.0f + i);
        ASSERT_EQ(app->particleNewX[i], 4.0f + i);
        ASSERT_EQ(app->particlePrev2Y[i], -2.0f);
        ASSERT_EQ(app->particlePrevY[i], -3.0f);
        ASSERT_EQ(app->particleY[i], -4.0f - i);
        ASSERT_EQ(app->particleNewY[i], -4.0f - i);
    }
}

TEST(BrushSpline, CatmullRomPoints)
{
    corvelApp* app = new corvelApp();
    struct Case {
        float p0, p1, p2, p3, t, expect;
    };
    const Case cases[] = {
        {-4.0f, 7.0f, 11.0f, 90.0f, 0.0f, 7.0f},     // t = 0: p1
        {-4.0f, 7.0f, 11.0f, 90.0f, 1.0f, 11.0f},    // t = 1: p2
        {1.0f, 3.0f, 5.0f, 7.0f, 0.25f, 3.5f},       // equal spacing on a line: linear
        {1.0f, 3.0f, 5.0f, 7.0f, 0.5f, 4.0f},
        {10.0f, 0.0f, -10.0f, -20.0f, 0.75f, -7.5f},
        // 0.5 * (0 + 0.5 + 4 * 0.25 - 3 * 0.125) = 0.5625
        {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5625f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(app->curvePoint(c.p0, c.p1, c.p2, c.p3, c.t), c.expect)
            << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3 << " t " << c.t;
    }
    delete app;
}
