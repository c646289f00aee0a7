/*
 * Checks the Log writer. With logging off, it neither creates nor touches its file, even when
 * switched on later. With logging on, it empties the file at construction and writes each call as
 * one line that is on disk before the next call. One table pins down the line format of each
 * overload, including the trailing space after single values and the four significant digits of
 * floats. Each test works in its own TempDir, and the default constructor is checked against
 * log.txt in the working directory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/files/Log.h"
#include "files_test_support.h"

using filestest::TempDir;

TEST(FilesLog, GlobalSwitchStaysOff) { EXPECT_FALSE(gLogging); }

TEST(FilesLog, SwitchedOffCreatesNothingAndLeavesExistingFileAlone) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string fresh = dir.file("fresh.log");
    const std::string old = dir.file("old.log");
    filestest::writeFile(old, "earlier lines\n");
    {
        // Both logs are destroyed at the end of this block, so the checks below see the files as
        // the Log objects leave them.
        Log a(fresh.c_str(), false);
        Log b(old.c_str(), false);
        for (Log* l : {&a, &b}) {
            l->log("abc");
            l->log("x", "y");
            l->log(std::string("n"), 5);
            l->log(1.5f);
            l->log(-3);
            l->log(7u);
            l->setDoLogging(true);  // no file is open: still nothing
            l->log("after switching on");
        }
    }
    // Constructing with false never opens the path: no file appears, and the existing file keeps
    // its text rather than being emptied.
    EXPECT_FALSE(filestest::exists(fresh));
    EXPECT_EQ(filestest::readFile(old), "earlier lines\n");
}

TEST(FilesLog, EachOverloadWritesOneFlushedLine) {
    struct Case {
        const char* name;
        std::function<void(Log&)> call;
        const char* line;
    };
    // Non-const arrays, so these calls resolve to the overloads taking a mutable char pointer.
    char label[] = "x";
    char text[] = "y";
    // Single values get a trailing space, but label and number do not ("n: 5"); floats keep four
    // significant digits, so 3.14159265 gives 3.142 and 123456 gives 1.235e+05.
    const Case cases[] = {
        {"text", [](Log& l) { l.log("abc"); }, "abc \n"},
        {"string text", [](Log& l) { l.log(std::string("abc")); }, "abc \n"},
        {"mutable text", [&](Log& l) { l.log(text); }, "y \n"},
        {"label text", [&](Log& l) { l.log(label, text); }, "x: y \n"},
        {"const label text", [&](Log& l) { l.log("x", text); }, "x: y \n"},
        {"string label text", [&](Log& l) { l.log(std::string("x"), text); }, "x: y \n"},
        {"label string text", [](Log& l) { l.log("x", std::string("y")); }, "x: y \n"},
        {"label number", [](Log& l) { l.log(std::string("n"), 5); }, "n: 5\n"},
        {"label negative number", [](Log& l) { l.log("n", -12); }, "n: -12\n"},
        {"int", [](Log& l) { l.log(-42); }, "-42 \n"},
        {"unsigned", [](Log& l) { l.log(4000000000u); }, "4000000000 \n"},
        {"float", [](Log& l) { l.log(3.14159265f); }, "3.142 \n"},
        {"large float", [](Log& l) { l.log(123456.0f); }, "1.235e+05 \n"},
        {"negative float", [](Log& l) { l.log(-0.5f); }, "-0.5 \n"},
        {"empty text", [](Log& l) { l.log(""); }, " \n"},
    };
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("trace.log");
    // Each case builds a fresh Log on the same path, which empties the file, so every case starts
    // from zero bytes and two calls give exactly two copies of the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log l(path.c_str(), true);
        c.call(l);
        // Flushed at once: complete while the log is still open.
        EXPECT_EQ(filestest::readFile(path), c.line);
        c.call(l);
        EXPECT_EQ(filestest::readFile(path), std::string(c.line) + c.line);
    }
}

TEST(FilesLog, SwitchedOnEmptiesAnExistingFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("again.log");
    filestest::writeFile(path, "a line from an earlier run \n");
    {
        Log l(path.c_str(), true);
        EXPECT_TRUE(l.getDoLogging());
        EXPECT_EQ(filestest::readFile(path), "");
        l.log("new");
    }
    EXPECT_EQ(filestest::readFile(path), "new \n");
}

TEST(FilesLog, FileThatCannotBeOpenedWritesNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A folder cannot be opened as a log file.
    Log l(dir.path().c_str(), true);
    l.log("abc");
    l.log("x", "y");
    l.log(2.5f);
    // Nothing is read back: the test shows only that logging after a failed open completes and
    // leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(FilesLog, DefaultLogWritesLogTxtInTheWorkingDirectory) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    filestest::WorkingDir cwd(dir.path());
    ASSERT_TRUE(cwd.ok());
    {
        // With the working directory moved to the temp folder, the default constructor logs to
        // log.txt there, with logging on.
        Log l;
        EXPECT_TRUE(l.getDoLogging());
        l.log("hello");
    }
    EXPECT_EQ(filestest::readFile(dir.file("log.txt")), "hello \n");
}
