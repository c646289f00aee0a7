// The undo budget: how many steps the ring gets from the free memory, the
// preferences' share and the artwork's size.
#include <climits>

#include "undo_artwork_support.h"

namespace {

using UndoBudgetTest = EngineBuffersTest;

constexpr std::uint64_t MiB = 1ull << 20;
constexpr std::uint64_t GiB = 1ull << 30;

TEST_F(UndoBudgetTest, StepsFollowFreeMemoryShareAndArtworkSize) {
    struct Case {
        const char* what;
        std::uint64_t freeBytes;
        int prefsPercent;
        int w, h;
        bool alpha;
        int percent, avail, use, steps;
    } cases[] = {
        // 1073741824 * 0.3 = 322122547; (322122547 - 1440000 - 17280000 - 2400004) / 1440000 = 209
        {"1 GiB, 30 %, 800x600 RGB: 209 clamped", GiB, 30, 800, 600, false, 30, 1073741824, 322122547, 101},
        // 31457280 - 21120004 = 10337276; / 1440000 = 7
        {"100 MiB, 30 %, 800x600 RGB", 100 * MiB, 30, 800, 600, false, 30, 104857600, 31457280, 7},
        // step 1920000: (31457280 - 1920000 - 17280000 - 2400004) / 1920000 = 5
        {"100 MiB, 30 %, 800x600 RGBA", 100 * MiB, 30, 800, 600, true, 30, 104857600, 31457280, 5},
        // 94371840 - 21120004 = 73251836; / 1440000 = 50
        {"UndoPercent 95 is used as 90", 100 * MiB, 95, 800, 600, false, 90, 104857600, 94371840, 50},
        // 10485760 is less than the fixed allowance: clamped to 2
        {"UndoPercent 5 is used as 10", 100 * MiB, 5, 800, 600, false, 10, 104857600, 10485760, 2},
        // Whole GiB multiples would wrap to 0 in 32 bits; saturated they
        // give the largest int: 2147483647 * 0.3 = 644245094, 432 steps.
        {"4 GiB free saturates", 4 * GiB, 30, 800, 600, false, 30, INT_MAX, 644245094, 101},
        {"3 GiB free saturates", 3 * GiB, 30, 800, 600, false, 30, INT_MAX, 644245094, 101},
        {"nothing free", 0, 30, 800, 600, false, 30, 0, 0, 2},
        // 50000 * 50000 * 4 bytes a step is far beyond an int; the budget
        // cannot hold one step: 2.
        {"huge RGBA artwork", 8 * GiB, 90, 50000, 50000, true, 90, INT_MAX, 1932735282, 2},
        // 46341 * 46341 pixels alone pass the largest int.
        {"huge RGB artwork", 8 * GiB, 90, 46341, 46341, false, 90, INT_MAX, 1932735282, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setFreeMemory(c.freeBytes);
        writePrefs(c.prefsPercent);
        app->artworkWidth = c.w;
        app->artworkHeight = c.h;
        f_alphaBCG = c.alpha ? 1 : 0;
        app->setUndoMemory();
        EXPECT_EQ(f_undoPercent, c.percent);
        EXPECT_EQ(f_availPhysMem, c.avail);
        EXPECT_EQ(f_usePhysMem, c.use);
        EXPECT_EQ(f_undoMax, c.steps);
    }
}

TEST_F(UndoBudgetTest, PreferencesAreReadAgainForEachArtwork) {
    setFreeMemory(100 * MiB);
    writePrefs(30);
    ASSERT_TRUE(makeArtwork(80, 60));
    EXPECT_EQ(f_undoPercent, 30);
    app->clearMemoryLoad();
    writePrefs(60);  // the Settings dialog changed the share meanwhile
    ASSERT_TRUE(makeArtwork(80, 60));
    EXPECT_EQ(f_undoPercent, 60);
}

TEST_F(UndoBudgetTest, MissingPreferencesFileGivesTheDefaultShare) {
    setFreeMemory(100 * MiB);
    app->artworkWidth = 800;
    app->artworkHeight = 600;
    app->setUndoMemory();
    EXPECT_EQ(f_undoPercent, 30);
    EXPECT_EQ(f_undoMax, 7);
}

}  // namespace
