// The hand-off between the main thread and the engine under real threads.
// Built and run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "core/GlobalState.h"
#include "core/corvelApp.h"
#include "dialogs/Requests.h"

namespace {

class HandoffTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobalState(); }
    void TearDown() override { resetGlobalState(); }
};

// A value the panel stores before it raises the flag or the request.
std::atomic<int> gValue{0};

TEST_F(HandoffTest, EveryRaisedFlagIsServedAndSeesItsValue) {
    constexpr int kRounds = 20000;
    std::atomic<bool> writerDone{false};
    std::vector<int> served;
    std::thread engine([&] {
        for (;;) {
            bool done = writerDone.load();
            if (takeFlag(f_setPalette)) served.push_back(gValue.load(std::memory_order_relaxed));
            if (done && !f_setPalette) break;
        }
    });
    for (int i = 1; i <= kRounds; ++i) {
        gValue.store(i, std::memory_order_relaxed);
        raiseFlag(f_setPalette);
    }
    writerDone = true;
    engine.join();
    ASSERT_FALSE(served.empty());
    // The last value written is always served: a raise is never lost.
    EXPECT_EQ(served.back(), kRounds);
    // Values are never seen going back (a value stored after a raise may be
    // seen by the serving of that raise and again by its own), and a flag
    // raised several times before the engine looked is served once.
    for (size_t i = 1; i < served.size(); ++i) ASSERT_LE(served[i - 1], served[i]);
    EXPECT_LE(served.size(), size_t(kRounds));
}

TEST_F(HandoffTest, EveryRequestIsServedExactlyOnceWithItsValues) {
    constexpr int kRequests = 5000;
    const int codes[] = {WORK_UNDO, WORK_REDO, WORK_CLEAR, WORK_SAVE};
    std::atomic<bool> stop{false};
    std::vector<int> seen;
    std::thread engine([&] {
        while (!stop) {
            int code = workState();
            if (code == WORK_IDLE) continue;
            seen.push_back(gValue.load(std::memory_order_relaxed) * 100 + code);
            finishWork(code);
        }
    });
    for (int i = 1; i <= kRequests; ++i) {
        while (workState() != WORK_IDLE) std::this_thread::yield();  // the panel's buttons wait for idle
        gValue.store(i, std::memory_order_relaxed);
        requestWork(codes[i % 4]);
    }
    while (workState() != WORK_IDLE) std::this_thread::yield();
    stop = true;
    engine.join();
    ASSERT_EQ(seen.size(), size_t(kRequests));
    for (int i = 1; i <= kRequests; ++i) EXPECT_EQ(seen[i - 1], i * 100 + codes[i % 4]);
}

TEST_F(HandoffTest, RequestStoredDuringAStrokeSurvivesTheRelease) {
    ASSERT_TRUE(beginPainting());
    EXPECT_TRUE(beginPainting()) << "a stroke may restart while painting";
    requestWork(WORK_UNDO);                 // the panel's Undo during the stroke
    EXPECT_FALSE(finishWork(WORK_PAINTING));  // the release
    EXPECT_EQ(workState(), WORK_UNDO);
    EXPECT_FALSE(beginPainting()) << "no stroke starts over a pending request";
    EXPECT_TRUE(finishWork(WORK_UNDO));
    EXPECT_EQ(workState(), WORK_IDLE);
}

TEST_F(HandoffTest, StrokeStartsOnlyFromIdleOrPainting) {
    for (int code : {WORK_NEW, WORK_LOAD, WORK_SAVE, WORK_CLEAR, WORK_UNDO, WORK_REDO, WORK_CLEAR_FORCED, WORK_SETUP}) {
        f_workState = code;
        EXPECT_FALSE(beginPainting()) << code;
        EXPECT_EQ(workState(), code);
    }
}

TEST_F(HandoffTest, StrokesAndRequestsRacingLoseNothing) {
    // The engine starts and ends strokes as fast as it can while the panel
    // stores undo requests; every request must be served.
    constexpr int kRequests = 3000;
    std::atomic<bool> stop{false};
    std::atomic<int> undos{0};
    std::thread engine([&] {
        while (!stop) {
            if (beginPainting()) finishWork(WORK_PAINTING);
            if (workState() == WORK_UNDO) {
                ++undos;
                finishWork(WORK_UNDO);
            }
        }
    });
    for (int i = 0; i < kRequests; ++i) {
        int expected;
        do {
            // The panel stores only over idle or a stroke, as its buttons do.
            expected = workState();
            if (expected != WORK_IDLE && expected != WORK_PAINTING) {
                std::this_thread::yield();
                continue;
            }
        } while (!(expected == WORK_IDLE || expected == WORK_PAINTING) ||
                 !f_workState.compare_exchange_weak(expected, WORK_UNDO));
    }
    while (workState() == WORK_UNDO) std::this_thread::yield();
    stop = true;
    engine.join();
    EXPECT_EQ(undos.load(), kRequests);
}

// The engine's own writers of the request word race the panel's requests
// (dialogs/Requests.h, which waits for idle and claims the word): nothing
// either side stores may be lost or overwritten.
TEST_F(HandoffTest, EngineWritersAndPanelRequestsRacingLoseNothing) {
    struct Writer {
        const char* what;
        std::function<int(corvelApp&)> write;  // the code it stored, or WORK_IDLE when it stored none
    };
    auto key = [](int k, int modifiers, int code) {
        return [k, modifiers, code](corvelApp& app) {
            corvelApp::KeyGlutGetModifiers = modifiers;
            f_changedPicture = false;
            app.keyPressed(k);
            // A key that made its request marks the picture changed.
            return f_changedPicture ? code : int(WORK_IDLE);
        };
    };
    const Writer writers[] = {
        {"Delete", key(127, 0, WORK_CLEAR)},
        {"Ctrl+Z", key(26, 2, WORK_UNDO)},
        {"Ctrl+Shift+Z", key(26, 3, WORK_REDO)},
        {"set-up's hold", [](corvelApp&) {
             const int held = holdWork(WORK_SETUP);
             const bool holds = workState() == WORK_SETUP;
             releaseWork(WORK_SETUP, held);
             return holds ? int(WORK_IDLE) : -1;  // -1: the hold did not hold the word
         }},
    };
    const int panelCodes[] = {WORK_NEW, WORK_LOAD, WORK_SAVE, WORK_CLEAR_FORCED};
    constexpr int kRequests = 4000;

    auto app = std::make_unique<corvelApp>();
    std::atomic<bool> stop{false};
    std::map<int, int> stored, served;  // engine thread only until joined
    std::thread engine([&] {
        auto serve = [&] {
            const int w = workState();
            if (w == WORK_IDLE || w == WORK_POSTING) return;
            ++served[w];
            finishWork(w);
        };
        for (size_t i = 0; !stop; ++i) {
            serve();
            const int code = writers[i % 4].write(*app);
            if (code != WORK_IDLE) ++stored[code];
        }
        serve();
    });
    std::map<int, int> posted;
    for (int i = 0; i < kRequests; ++i) {
        const int code = panelCodes[i % 4];
        postRequest(code);
        ++posted[code];
        while (requestsWaiting()) {
            std::this_thread::yield();
            serveRequests();
        }
    }
    stop = true;
    engine.join();  // the engine serves what the word still holds before it ends

    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(stored.count(-1), 0u) << "set-up's hold did not hold the word";
    for (int code : panelCodes) EXPECT_EQ(served[code], posted[code]) << "panel request " << code;
    for (int i = 0; i < 3; ++i) {
        const int code = i == 0 ? WORK_CLEAR : i == 1 ? WORK_UNDO : WORK_REDO;
        EXPECT_EQ(served[code], stored[code]) << writers[i].what;
        EXPECT_GT(stored[code], 0) << writers[i].what << " never got the word";
    }
    corvelApp::KeyGlutGetModifiers = 1;
}

}  // namespace
