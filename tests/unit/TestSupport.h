// Shared helpers for the headless engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalState.h"
#include "core/files/PictureDecoder.h"
#include "platform/Platform.h"

// The decoder program this build made: the engine itself runs only one
// beside its own program.
inline std::string testDecoder() { return CORVEL_TEST_DECODER; }

// Runs each test in a fresh empty working directory with the shared state at
// its start values, message boxes answered by a recorder and process exits
// recorded instead of carried out.
class HeadlessTest : public ::testing::Test {
protected:
    struct Box {
        std::string text, caption;
        int style;
    };

    void SetUp() override {
        oldDir = std::filesystem::current_path();
        char tmpl[] = "/tmp/corvel-test-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        resetGlobalState();
        oldHook = plat::setMessageBoxHook([this](const std::string& t, const std::string& c, int s) {
            boxes.push_back({t, c, s});
            return boxAnswer;
        });
        plat::Services s;
        s.exitProcess = [this](int code) { exits.push_back(code); };
        s.freePhysicalMemory = [] { return std::uint64_t(1) << 30; };
        s.frameMetric = [] { return 4; };
        oldServices = plat::setServices(s);
        picture::setDecoderProgram(testDecoder());
    }

    void TearDown() override {
        plat::setMessageBoxHook(oldHook);
        plat::setServices(oldServices);
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(dir);
        resetGlobalState();
    }

    std::filesystem::path oldDir, dir;
    plat::MessageBoxFn oldHook;
    plat::Services oldServices;
    std::vector<Box> boxes;
    int boxAnswer = plat::ID_OK;
    std::vector<int> exits;
};
