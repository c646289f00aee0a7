// Numeric helpers of the canvas framework.
#include <gtest/gtest.h>

#include <cmath>

#include "ofw/ofMath.h"
#include "ofw/ofUtils.h"

namespace {

TEST(OfMath, MapIsLinearAndUnclamped) {
    struct Case {
        float v, inMin, inMax, outMin, outMax, expected;
    } cases[] = {
        {5, 0, 10, 0, 100, 50},     {-5, 0, 10, 0, 100, -50},  // below the range: not clamped
        {15, 0, 10, 0, 100, 150},   {2, 0, 10, 100, 0, 80},    // reversed output
        {1, 1, 200, 2, 300, 2},     {200, 1, 200, 2, 300, 300},
        {3, 3, 3, 7, 9, 7},                                     // empty input range gives outMin
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ofMap(c.v, c.inMin, c.inMax, c.outMin, c.outMax), c.expected) << c.v;
    EXPECT_FLOAT_EQ(ofMap(15, 0, 10, 0, 100, true), 100);
}

TEST(OfMath, MapComputesInSinglePrecision) {
    // (v - inMin)/(inMax - inMin)*(outMax - outMin) + outMin, each step
    // rounded to a float. Slider mappings chosen where that ends one float
    // away from the same sum taken in double and rounded once at the end.
    struct Case {
        float v, inMin, inMax, outMin, outMax, expected;
    } cases[] = {
        {6, 1, 300, 2, 300, 0x1.beee04p+2f},
        {15, 1, 100, 0.1f, 0.97f, 0x1.c8c41cp-3f},
        {5, 0, 100, 0.001f, 4, 0x1.9b8baep-3f},
        {25, 1, 100, 1, 0.002f, 0x1.842084p-1f},
    };
    for (const Case& c : cases) {
        const double inDouble =
            (double(c.v) - c.inMin) / (double(c.inMax) - c.inMin) * (double(c.outMax) - c.outMin) + c.outMin;
        ASSERT_NE(float(inDouble), c.expected) << "the case tells the two precisions apart";
        EXPECT_EQ(ofMap(c.v, c.inMin, c.inMax, c.outMin, c.outMax), c.expected)
            << c.v << " in " << c.inMin << ".." << c.inMax << " to " << c.outMin << ".." << c.outMax;
    }
}

TEST(OfMath, ClampRangeAndDistance) {
    EXPECT_EQ(ofClamp(-1, 0, 10), 0);
    EXPECT_EQ(ofClamp(11, 0, 10), 10);
    EXPECT_EQ(ofClamp(5, 0, 10), 5);
    EXPECT_TRUE(ofInRange(0, 0, 10));
    EXPECT_TRUE(ofInRange(10, 0, 10));
    EXPECT_FALSE(ofInRange(10.01f, 0, 10));
    EXPECT_FLOAT_EQ(ofDist(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(ofDist(1, 1, 1, 1), 0);
}

TEST(OfMath, RandomIsUniformInUnitIntervalAndRepeatable) {
    ofSeedRandom(42);
    float first[5];
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float r = ofRandomuf();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        if (i < 5) first[i] = r;
        sum += r;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    ofSeedRandom(42);
    for (float f : first) EXPECT_EQ(ofRandomuf(), f);
}

TEST(OfUtils, DataPathAndConversions) {
    EXPECT_EQ(ofToDataPath("pic.png"), "data/pic.png");
    EXPECT_EQ(ofToDataPath("/home/a/pic.png"), "/home/a/pic.png");
    EXPECT_EQ(ofToInt("42"), 42);
    EXPECT_EQ(ofToInt("-7x"), -7);
    EXPECT_EQ(ofToString(5), "5");
    EXPECT_EQ(ofToString(0.25f), "0.25");
}

}  // namespace
