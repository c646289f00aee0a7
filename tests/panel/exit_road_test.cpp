// The one road out of the program, with the toolkit up: an exit asked for
// from any thread keeps the first code and returns to its caller (the main
// loop and the engine end on their own), also once the exit has begun.
// Were the process to end here instead, the test program would die with it.
#include <gtest/gtest.h>

#include <thread>

#include <wx/app.h>

#include "core/Corvel1_0App.h"
#include "platform/Platform.h"

namespace {

class ExitRoad : public ::testing::Test {
protected:
    void SetUp() override {
        oldServices = plat::setServices(plat::Services{});  // the real exit
        plat::setToolkitRunning(true);
        plat::resetExitRequest();
    }
    void TearDown() override {
        wxTheApp->ProcessPendingEvents();  // the posted end of a main loop that does not run
        plat::setToolkitRunning(false);
        plat::resetExitRequest();
        plat::setServices(oldServices);
    }
    plat::Services oldServices;
};

TEST_F(ExitRoad, TheFirstCodeIsKeptWhoeverAsksAndWhenever) {
    EXPECT_FALSE(plat::exitRequested());
    EXPECT_EQ(plat::exitCode(7), 7);

    std::thread engine([] { plat::ExitProcess(1); });  // say, the fatal shortage of memory
    engine.join();
    EXPECT_TRUE(plat::exitRequested());
    EXPECT_EQ(plat::exitCode(7), 1);

    plat::ExitProcess(0);  // the panel's close, later
    EXPECT_EQ(plat::exitCode(7), 1);

    // The main loop has ended and the waits are cancelled: still no second road.
    plat::setToolkitRunning(false);
    plat::ExitProcess(3);
    std::thread late([] { plat::ExitProcess(4); });
    late.join();
    EXPECT_EQ(plat::exitCode(7), 1);
}

// The shortage of memory ends the program with code 1 from the engine; the
// application's own exit request once the main loop has ended keeps it.
TEST_F(ExitRoad, TheEndOfTheMainLoopKeepsAFatalCode) {
    std::thread engine([] { plat::ExitProcess(1); });
    engine.join();
    endAfterMainLoop();
    EXPECT_EQ(plat::exitCode(7), 1);
}

TEST_F(ExitRoad, AnExitAskedForOnTheMainThreadReturnsToItsCaller) {
    plat::ExitProcess(0);
    EXPECT_TRUE(plat::exitRequested());
    EXPECT_EQ(plat::exitCode(9), 0);
}

}  // namespace
