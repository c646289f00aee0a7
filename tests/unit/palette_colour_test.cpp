// Colour conversions and the palette builds.
//
// Expected values are worked out from the conversion formulas step by step in
// single precision (the hue constants 1/3 and 2/3 in double), by hand where
// the numbers are round and otherwise by stepping through the same formulas
// with every intermediate rounded to a float.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "core/Colour.h"
#include "core/GlobalState.h"
#include "core/corvelApp.h"

namespace {

struct Rgb {
    int r, g, b;
};

bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool operator!=(const Rgb& a, const Rgb& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb complementOf(int r, int g, int b)
{
    float H, S, L;
    RGB_2_HSL(float(r), float(g), float(b), H, S, L);
    Rgb c{};
    complementHSL(H, S, L, c.r, c.g, c.b);
    return c;
}

Rgb truncated(float H, float S, float L)
{
    float r, g, b;
    HSL_2_RGB(H, S, L, r, g, b);
    return {truncateChannel(r), truncateChannel(g), truncateChannel(b)};
}

}  // namespace

// ---- conversions -----------------------------------------------------------

TEST(ColourConversion, RgbToHslOfKnownColours)
{
    struct Case {
        int r, g, b;
        float h, s, l, tol;
    };
    const Case cases[] = {
        {255, 0, 0, 0.0f, 1.0f, 0.5f, 0.0f},                    // pure red
        {255, 255, 255, 0.0f, 0.0f, 1.0f, 0.0f},                // white: no hue, no saturation
        {0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f},                      // black
        {128, 128, 128, 0.0f, 0.0f, 128.0f / 255.0f, 0.0f},     // grey keeps its lightness
        {0, 255, 0, float(1.0 / 3.0), 1.0f, 0.5f, 0.0f},        // green: the 1/3 branch
        {0, 0, 255, float(2.0 / 3.0), 1.0f, 0.5f, 0.0f},        // blue: the 2/3 branch
        // the default basic colour: 0.0426, 0.910, 0.520
        {244, 78, 21, 0.0426009f, 0.9102041f, 0.5196078f, 2e-6f},
        // red with a trace of blue wraps below 0 and comes back just under 1
        {255, 0, 1, 0.9993464f, 1.0f, 0.5f, 2e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        float H = -1, S = -1, L = -1;
        RGB_2_HSL(float(c.r), float(c.g), float(c.b), H, S, L);
        if (c.tol == 0.0f) {
            EXPECT_FLOAT_EQ(H, c.h);
            EXPECT_FLOAT_EQ(S, c.s);
            EXPECT_FLOAT_EQ(L, c.l);
        } else {
            EXPECT_NEAR(H, c.h, c.tol);
            EXPECT_NEAR(S, c.s, c.tol);
            EXPECT_NEAR(L, c.l, c.tol);
        }
    }

    // The panel's hue slider position for (255, 0, 1) rounds to 240.
    float H, S, L;
    RGB_2_HSL(255, 0, 1, H, S, L);
    EXPECT_GT(H * 240.0f, 239.5f);
    EXPECT_LT(H, 1.0f);
}

TEST(ColourConversion, HslToRgbTruncates)
{
    struct Case {
        float h, s, l;
        Rgb expect;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, {255, 0, 0}},
        {float(1.0 / 3.0), 1.0f, 0.5f, {0, 255, 0}},
        {0.7f, 0.0f, 1.0f, {255, 255, 255}},   // no saturation: hue ignored
        {0.7f, 0.0f, 0.0f, {0, 0, 0}},
        // 0.9568 * 255 = 243.984 on all three channels: truncated, not rounded
        {0.3f, 0.0f, 0.9568f, {243, 243, 243}},
        // the panel's start slider positions 10, 218, 125 (of 240):
        // q = 0.9560764, p = 0.0855903 -> 243.7995, 77.3190, 21.8255
        {10.0f / 240.0f, 218.0f / 240.0f, 125.0f / 240.0f, {243, 77, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.s << "," << c.l);
        EXPECT_EQ(truncated(c.h, c.s, c.l), c.expect);
    }

    float r, g, b;
    HSL_2_RGB(10.0f / 240.0f, 218.0f / 240.0f, 125.0f / 240.0f, r, g, b);
    EXPECT_NEAR(r, 243.7995f, 2e-3f);
    EXPECT_NEAR(g, 77.3190f, 2e-3f);
    EXPECT_NEAR(b, 21.8255f, 2e-3f);
}

TEST(ColourConversion, HueHelperWrapsOnceAndPicksItsSegment)
{
    const float p = 0.2f, q = 0.8f;
    struct Case {
        float h, expect;
    };
    const Case cases[] = {
        {0.1f, 0.2f + 0.6f * 0.6f},   // rising: p + (q - p) * 6h
        {0.3f, 0.8f},                 // plateau at q
        {0.6f, 0.2f + 0.6f * float((2.0 / 3.0 - 0.6) * 6.0)},   // falling
        {0.9f, 0.2f},                 // floor at p
        {-0.7f, 0.8f},                // wraps up to 0.3
        {1.9f, 0.2f},                 // wraps down to 0.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_NEAR(Hue_2_RGB(p, q, c.h), c.expect, 1e-6f);
    }
}

TEST(ColourConversion, ComplementOfIntegerColours)
{
    struct Case {
        Rgb in, expect;
    };
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}},
        {{255, 255, 255}, {0, 0, 0}},
        {{255, 0, 0}, {0, 255, 255}},
        // each channel is 255 - c or one less
        {{244, 78, 21}, {10, 176, 234}},
        {{213, 25, 32}, {41, 230, 223}},
        // H = 0.5437406, H + 0.5 held as the float 1.0437405, minus 1 gives
        // 0.0437405; green lands at 87.99992 and truncates to 87 (with the
        // shifted hue not rounded to a float first it would be exactly 88).
        {{4, 167, 225}, {250, 87, 30}},
        // Colours whose falling hue segment, (2/3 - h) * 6, lands next to an
        // integer: the result holds only with 2/3 in double precision.
        {{201, 87, 86}, {53, 167, 169}},
        {{87, 19, 193}, {167, 235, 62}},
        // Saturation d / ((2 - mx) - mn) and the rising segment
        // ((q - p) * 6) * h, each rounded in this order.
        {{216, 84, 90}, {39, 170, 164}},
        {{218, 89, 113}, {36, 166, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in);
        EXPECT_EQ(complementOf(c.in.r, c.in.g, c.in.b), c.expect);
    }
}

// ---- palette builds --------------------------------------------------------

namespace {

class PaletteBuild : public testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        for (int* a : {paletteR, paletteG, paletteB, paletteRadd, paletteGadd, paletteBadd, paletteRsub,
                       paletteGsub, paletteBsub, paletteSet})
            std::fill(a, a + PALETTE_SIZE, 0);
        f_additive = true;
        app = std::make_unique<corvelApp>();
    }

    static void key(int entry, Rgb c)
    {
        paletteSet[entry] = 1;
        paletteRadd[entry] = c.r;
        paletteGadd[entry] = c.g;
        paletteBadd[entry] = c.b;
    }
    static void defaultKeys()
    {
        key(0, {213, 25, 32});
        key(1500, {4, 167, 225});
        key(3200, {213, 25, 32});
    }
    static Rgb lighten(int k) { return {paletteRadd[k], paletteGadd[k], paletteBadd[k]}; }
    static Rgb darken(int k) { return {paletteRsub[k], paletteGsub[k], paletteBsub[k]}; }
    static Rgb painted(int k) { return {paletteR[k], paletteG[k], paletteB[k]}; }

    std::unique_ptr<corvelApp> app;
};

using PaletteSnapshot = std::vector<std::vector<int>>;
PaletteSnapshot snapshot()
{
    PaletteSnapshot s;
    for (int* a : {paletteR, paletteG, paletteB, paletteRadd, paletteGadd, paletteBadd, paletteRsub, paletteGsub,
                   paletteBsub, paletteSet})
        s.emplace_back(a, a + PALETTE_SIZE);
    return s;
}

}  // namespace

TEST_F(PaletteBuild, DefaultKeysGiveTheGradientAndItsComplement)
{
    defaultKeys();
    app->paletka();

    // Between keys b and j: X[b] + ((k - b) * (X[j] - X[b])) / (j - b + 1),
    // truncated toward zero. E.g. entry 750, green: 25 + 106500 / 1501 = 95
    // (a divisor of 1500 would give 96).
    struct Case {
        int entry;
        Rgb light, dark;
    };
    const Case cases[] = {
        {0, {213, 25, 32}, {41, 230, 223}},
        {1, {213, 25, 32}, {41, 230, 223}},
        {750, {109, 95, 128}, {145, 160, 126}},
        {1499, {5, 166, 224}, {250, 89, 30}},
        {1500, {4, 167, 225}, {250, 87, 30}},
        {3199, {212, 26, 33}, {42, 229, 222}},
        {3200, {213, 25, 32}, {41, 230, 223}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(lighten(c.entry), c.light);
        EXPECT_EQ(darken(c.entry), c.dark);
        EXPECT_EQ(painted(c.entry), c.light);
    }
    for (int k : {0, 1500, 3200}) EXPECT_EQ(paletteSet[k], 1) << "keys stay marked";
}

TEST_F(PaletteBuild, SingleKeyFillsEveryEntry)
{
    // Only the first stop, only the last stop, a middle stop (the Gradient
    // dialog clears everything before writing its stops; entry 0 takes the
    // first key's colour even when that key lies after it).
    struct Case {
        int entry;
        Rgb colour, complement;
    };
    const Case cases[] = {
        {0, {60, 120, 200}, complementOf(60, 120, 200)},
        {3200, {213, 25, 32}, {41, 230, 223}},
        {400, {0, 0, 0}, {255, 255, 255}},
        {2800, {255, 255, 255}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetUp();
        key(c.entry, c.colour);
        f_additive = false;
        app->paletka();
        for (int k = 0; k <= 3200; ++k) {
            ASSERT_EQ(lighten(k), c.colour) << "entry " << k;
            ASSERT_EQ(darken(k), c.complement) << "entry " << k;
            ASSERT_EQ(painted(k), c.complement) << "entry " << k;
        }
    }
}

TEST_F(PaletteBuild, EntryZeroTakesTheFirstKeyWhenTheFirstStopIsOff)
{
    // Stops 2..9 enabled: keys at 400 and 3200. Entry 0 must not stay black
    // (in Darken its complement would subtract white at full strength).
    key(400, {200, 40, 40});
    key(3200, {40, 40, 200});
    f_additive = false;
    app->paletka();
    for (int k = 0; k <= 400; ++k) ASSERT_EQ(lighten(k), (Rgb{200, 40, 40})) << "entry " << k;
    EXPECT_EQ(darken(0), darken(400));
    EXPECT_EQ(painted(0), darken(400));
    EXPECT_NE(painted(0), (Rgb{255, 255, 255}));
    // First ramp entry: 200 + (1 * -160) / 2801 = 200 (truncated toward zero).
    EXPECT_EQ(lighten(401), (Rgb{200, 40, 40}));
    // 200 + (1400 * -160) / 2801 = 200 - 79 = 121; blue 40 + 79 = 119.
    EXPECT_EQ(lighten(1800), (Rgb{121, 40, 119}));
}

TEST_F(PaletteBuild, WithoutAnyKeyTheGradientStaysAsItWas)
{
    for (int k = 0; k < PALETTE_SIZE; ++k) {
        paletteRadd[k] = k % 256;
        paletteGadd[k] = (k * 7) % 256;
        paletteBadd[k] = 255 - k % 256;
        paletteRsub[k] = paletteGsub[k] = paletteBsub[k] = 17;
        paletteR[k] = paletteG[k] = paletteB[k] = 99;
    }
    const PaletteSnapshot before = snapshot();
    paletteBasicRadd = 255;
    paletteBasicGadd = 0;
    paletteBasicBadd = 0;
    f_additive = false;

    app->paletka();

    EXPECT_EQ(snapshot(), before);
    // The basic colour is still built.
    EXPECT_EQ(paletteBasicR.load(), 0);
    EXPECT_EQ(paletteBasicG.load(), 255);
    EXPECT_EQ(paletteBasicB.load(), 255);
}

TEST_F(PaletteBuild, RebuildingChangesNothing)
{
    key(0, {10, 20, 30});
    key(800, {250, 128, 3});
    key(2000, {4, 167, 225});
    key(3200, {90, 90, 90});
    paletteBasicRadd = 244;
    paletteBasicGadd = 78;
    paletteBasicBadd = 21;
    app->paletka();
    const PaletteSnapshot first = snapshot();
    const std::array<float, 3> hsl{paletteBasicH.load(), paletteBasicS.load(), paletteBasicL.load()};
    const std::array<int, 6> basic{paletteBasicR.load(), paletteBasicG.load(), paletteBasicB.load(),
                                   paletteBasicRsub.load(), paletteBasicGsub.load(), paletteBasicBsub.load()};

    app->paletka();

    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ((std::array<float, 3>{paletteBasicH.load(), paletteBasicS.load(), paletteBasicL.load()}), hsl);
    EXPECT_EQ((std::array<int, 6>{paletteBasicR.load(), paletteBasicG.load(), paletteBasicB.load(),
                                  paletteBasicRsub.load(), paletteBasicGsub.load(), paletteBasicBsub.load()}),
              basic);
}

TEST_F(PaletteBuild, LightenAndDarkenChooseThePaintedForm)
{
    defaultKeys();
    paletteBasicRadd = 244;
    paletteBasicGadd = 78;
    paletteBasicBadd = 21;

    for (bool additive : {false, true}) {
        SCOPED_TRACE(additive);
        f_additive = additive;
        app->paletka();
        for (int k = 0; k <= 3200; ++k)
            ASSERT_EQ(painted(k), additive ? lighten(k) : darken(k)) << "entry " << k;
        const Rgb basic{paletteBasicR.load(), paletteBasicG.load(), paletteBasicB.load()};
        EXPECT_EQ(basic, additive ? (Rgb{244, 78, 21}) : (Rgb{10, 176, 234}));
        EXPECT_EQ((Rgb{paletteBasicRsub.load(), paletteBasicGsub.load(), paletteBasicBsub.load()}),
                  (Rgb{10, 176, 234}));
    }
    // The basic build replaces the stored hue, saturation and lightness.
    EXPECT_NEAR(paletteBasicH.load(), 0.0426009f, 2e-6f);
    EXPECT_NEAR(paletteBasicS.load(), 0.9102041f, 2e-6f);
    EXPECT_NEAR(paletteBasicL.load(), 0.5196078f, 2e-6f);
}

TEST_F(PaletteBuild, BasicColourFromHueSaturationLightness)
{
    struct Case {
        float h, s, l;
        bool additive;
        Rgb chosen, complement;
    };
    const Case cases[] = {
        // 243.80, 77.32, 21.83 truncate to (243, 77, 21); the complement is
        // taken from H, S, L themselves: (11, 177, 233), where the truncated
        // colour's complement would be (11, 177, 234).
        {10.0f / 240.0f, 218.0f / 240.0f, 125.0f / 240.0f, true, {243, 77, 21}, {11, 177, 233}},
        {10.0f / 240.0f, 218.0f / 240.0f, 125.0f / 240.0f, false, {243, 77, 21}, {11, 177, 233}},
        // 243.984 truncates to 243; the complement (1 - 0.9568) * 255 = 11.016
        {0.3f, 0.0f, 0.9568f, false, {243, 243, 243}, {11, 11, 11}},
        {0.0f, 1.0f, 0.5f, true, {255, 0, 0}, {0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.s << "," << c.l << " additive " << c.additive);
        paletteBasicH = c.h;
        paletteBasicS = c.s;
        paletteBasicL = c.l;
        f_additive = c.additive;
        app->paletkaBasicHSV();
        EXPECT_EQ((Rgb{paletteBasicRadd.load(), paletteBasicGadd.load(), paletteBasicBadd.load()}), c.chosen);
        EXPECT_EQ((Rgb{paletteBasicRsub.load(), paletteBasicGsub.load(), paletteBasicBsub.load()}), c.complement);
        EXPECT_EQ((Rgb{paletteBasicR.load(), paletteBasicG.load(), paletteBasicB.load()}),
                  c.additive ? c.chosen : c.complement);
        // H, S, L are kept as given.
        EXPECT_EQ(paletteBasicH.load(), c.h);
        EXPECT_EQ(paletteBasicS.load(), c.s);
        EXPECT_EQ(paletteBasicL.load(), c.l);
    }
}

TEST_F(PaletteBuild, RebuildWaitsForThePaletteLock)
{
    defaultKeys();
    std::unique_lock<std::mutex> held(gPaletteLock);
    std::atomic<bool> done{false};
    std::thread builder([&] {
        app->paletka();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load()) << "the build ran while a key writer held the lock";
    held.unlock();
    builder.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(lighten(1500), (Rgb{4, 167, 225}));
}
