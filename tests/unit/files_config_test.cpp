/*
 * Tests a key/value configuration reader and the preferences handler built on it. Parser tests
 * feed text through the stream operator into a ConfigFile, then read UndoPercent both as text and
 * as an int to pin down comments, continuation lines, the end sentry, trimming and leading-number
 * conversion. Preference tests run each case in a fresh temporary working directory, where
 * SettingsHandler reads and writes a relative prefs.cfg. MessageBoxRecorder captures every message
 * box, so each test can check exactly which warnings appear when prefs.cfg is missing, is a
 * folder, a FIFO, a link or too large, or cannot be created.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/files/ConfigFile.h"
#include "core/files/Log.h"
#include "core/files/SettingsHandler.h"
#include "files_test_support.h"

using filestest::MessageBoxRecorder;
using filestest::TempDir;
using filestest::WorkingDir;

namespace {

// Reads the text through operator>> into a default-built ConfigFile. The cases below show its
// default markers are "=" for the delimiter, "#" for comments and "EndConfigFile" for the end
// sentry.
ConfigFile parse(const std::string& text) {
    ConfigFile file;
    std::istringstream in(text);
    in >> file;
    return file;
}

// The exact content written when no prefs.cfg exists: a header comment and the default value 30.
const char* const kDefaultFile = "#Corvel 1.0 configuration file\nUndoPercent = 30\n";
const char* const kNotCreated = "Default configuration file could not be created.";
const char* const kNotSaved = "Setting could not be saved.";

}  // namespace

// ---- parser -----------------------------------------------------------------

struct ParseCase {
    // Used as the suffix of the generated test name.
    const char* name;
    const char* text;
    bool found;             // UndoPercent present
    const char* valueText;  // its value text when present
    int value;              // its value as a number when present
};

class FilesConfigParse : public ::testing::TestWithParam<ParseCase> {};

// readInto returns whether the key was found and leaves its target unchanged when it was not. The
// "untouched" and -999 start values prove that nothing was written.
TEST_P(FilesConfigParse, UndoPercent) {
    const ParseCase& c = GetParam();
    ConfigFile file = parse(c.text);
    std::string text = "untouched";
    int number = -999;
    EXPECT_EQ(file.readInto(text, "UndoPercent"), c.found);
    EXPECT_EQ(file.readInto<int>(number, "UndoPercent"), c.found);
    if (c.found) {
        EXPECT_EQ(text, c.valueText);
        EXPECT_EQ(number, c.value);
    } else {
        EXPECT_EQ(text, "untouched");
        EXPECT_EQ(number, -999);
    }
}

// The cases show the rules. A sentry anywhere in a line, even inside a value or a key, stops
// reading, but a comment is cut off first. A following line with no delimiter is joined to the
// value with a line feed, until a blank line, a key line or the sentry. The int read takes only
// the leading number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilesConfigParse,
    ::testing::Values(
        ParseCase{"DefaultFile", "#Corvel 1.0 configuration file\nUndoPercent = 30\n", true, "30", 30},
        ParseCase{"SavedLine", "UndoPercent = 45 #UndoPercent\n", true, "45", 45},
        ParseCase{"NoFinalLineEnd", "UndoPercent = 25", true, "25", 25},
        ParseCase{"CarriageReturnLineEnds", "#c\r\nUndoPercent = 35\r\n", true, "35", 35},
        ParseCase{"LastOneWins", "UndoPercent = 20\nOther = 1\nUndoPercent = 40\n", true, "40", 40},
        ParseCase{"SentryInsideValueEndsReading", "UndoPercent = 20\nName = xEndConfigFilex\nUndoPercent = 40\n",
                  true, "20", 20},
        ParseCase{"SentryLineEndsReading", "UndoPercent = 20\n  EndConfigFile  \nUndoPercent = 40\n", true, "20",
                  20},
        ParseCase{"SentryInKeyBeforeTheKey", "EndConfigFileX = 1\nUndoPercent = 40\n", false, "", 0},
        ParseCase{"SentryInCommentIsCutFirst", "UndoPercent = 20 # EndConfigFile\nUndoPercent = 40\n", true, "40",
                  40},
        ParseCase{"KeyCaseMatters", "undopercent = 50\nUNDOPERCENT = 60\n", false, "", 0},
        ParseCase{"CommentedOut", "# UndoPercent = 10\n", false, "", 0},
        ParseCase{"NoDelimiter", "UndoPercent 10\n", false, "", 0},
        ParseCase{"EmptyValueContinues", "UndoPercent =\n   60\n", true, "60", 60},
        ParseCase{"ContinuationJoinsWithLineFeed", "UndoPercent = 1\n2\n", true, "1\n2", 1},
        ParseCase{"CommentLineInsideContinuation", "UndoPercent = 1\n# note\n2\n", true, "1\n2", 1},
        ParseCase{"BlankLineEndsContinuation", "UndoPercent = 1\n\n2\n", true, "1", 1},
        ParseCase{"SpacesLineEndsContinuation", "UndoPercent = 1\n   \t\n2\n", true, "1", 1},
        ParseCase{"KeyLineEndsContinuation", "UndoPercent = 1\nOther = 2\n", true, "1", 1},
        ParseCase{"SentryEndsContinuation", "UndoPercent = 1\nEndConfigFile\n2\n", true, "1", 1},
        ParseCase{"TrailingLetters", "UndoPercent = 50abc\n", true, "50abc", 50},
        ParseCase{"OutOfRangeKept", "UndoPercent = 150\n", true, "150", 150},
        ParseCase{"NegativeKept", "UndoPercent = -5\n", true, "-5", -5},
        ParseCase{"SecondDelimiterIsValueText", "UndoPercent = 30 = 40\n", true, "30 = 40", 30},
        ParseCase{"WhiteSpaceAroundKey", "\t UndoPercent\t=\v 12 \f\n", true, "12", 12},
        ParseCase{"EmptyFile", "", false, "", 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Keys come back in sorted order. A line with an empty key is kept under "", and the comment is
// cut from "x # cut", leaving "x".
TEST(FilesConfig, OtherKeysAreKeptSortedByKey) {
    ConfigFile file = parse("b = 2\na = 1\n= nothing\nc = x # cut\n");
    const auto& v = file.values();
    ASSERT_EQ(v.size(), 4u);
    auto it = v.begin();
    EXPECT_EQ(it->first, "");
    EXPECT_EQ((++it)->first, "a");
    EXPECT_EQ((++it)->first, "b");
    EXPECT_EQ((++it)->second, "x");
}

// trim removes all six whitespace characters from both ends and keeps any inside, such as the line
// feed in "1\n2".
TEST(FilesConfig, Trim) {
    struct Case {
        std::string in, out;
    } cases[] = {{"", ""},           {" \n\t\v\r\f", ""}, {"  a b  ", "a b"},
                 {"\r\nx\r\n", "x"}, {"x", "x"},          {"\t1\n2 ", "1\n2"}};
    for (auto& c : cases) {
        std::string s = c.in;
        ConfigFile::trim(s);
        EXPECT_EQ(s, c.out) << "input \"" << c.in << "\"";
    }
}

// string_as_T<int> reads a leading signed decimal number and stops at the first other character.
// So "0x1F" gives 0, "12.9" gives 12 and "30 = 40" gives 30.
TEST(FilesConfig, LeadingNumber) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"50abc", 50}, {"  -7", -7}, {"+8", 8}, {"1\n2", 1}, {"30 = 40", 30}, {"0x1F", 0}, {"12.9", 12}};
    for (auto& c : cases)
        EXPECT_EQ(ConfigFile::string_as_T<int>(c.text), c.value) << c.text;
}

// Opening a missing file throws file_not_found, and the exception carries the name it was given.
TEST(FilesConfig, MissingFileThrowsWithItsName) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string name = dir.file("none.cfg");
    try {
        ConfigFile file(name, "=", "#", "EndConfigFile");
        FAIL() << "no exception";
    } catch (const ConfigFile::file_not_found& e) {
        EXPECT_EQ(e.fileName, name);
    }
}

// An empty sentry disables the end check. With ";" as the comment marker, " ; px" is cut so width
// reads as 640.
TEST(FilesConfig, ReadsAFileWithOtherMarkers) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string name = dir.file("other.cfg");
    filestest::writeFile(name, "; header\nwidth: 640 ; px\nheight: 480\n");
    ConfigFile file(name, ":", ";", "");
    int w = 0, h = 0;
    EXPECT_TRUE(file.readInto(w, "width"));
    EXPECT_TRUE(file.readInto(h, "height"));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// ---- preferences file ---------------------------------------------------------

class FilesSettings : public ::testing::Test {
protected:
    // Every test runs with the temporary directory as its working directory, so the relative name
    // prefs.cfg always lands there.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        cwd = std::make_unique<WorkingDir>(dir.path());
        ASSERT_TRUE(cwd->ok());
    }
    // The WorkingDir is dropped explicitly, before the TempDir member is destroyed.
    void TearDown() override { cwd.reset(); }

    std::string prefs() const { return filestest::readFile(dir.file("prefs.cfg")); }

    TempDir dir;
    std::unique_ptr<WorkingDir> cwd;
    // Records message boxes instead of showing them, so tests can assert their text, caption and
    // style.
    MessageBoxRecorder boxes;
};

// The constructor starts at 30. Load finds no file, writes kDefaultFile and reads 30 back,
// replacing the 77 set just before.
TEST_F(FilesSettings, FirstLoadCreatesTheDefaultFile) {
    SettingsHandler s;
    EXPECT_EQ(s.undoPercent, 30);
    s.undoPercent = 77;
    s.Load();
    EXPECT_EQ(s.undoPercent, 30);
    EXPECT_EQ(prefs(), kDefaultFile);
    EXPECT_TRUE(boxes.calls.empty());
    // With the switch off, no log file appears beside the preferences.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"prefs.cfg"});
}

// Save replaces the whole file with a single line, dropping the header and the other keys of an
// existing file. Values outside 0..100 are written and read back unchanged.
TEST_F(FilesSettings, SaveWritesOneLineThatLoadReadsBack) {
    struct Case {
        int value;
        const char* line;
    } cases[] = {{45, "UndoPercent = 45 #UndoPercent\n"},
                 {150, "UndoPercent = 150 #UndoPercent\n"},
                 {-5, "UndoPercent = -5 #UndoPercent\n"}};
    for (auto& c : cases) {
        for (bool fileExists : {false, true}) {
            SCOPED_TRACE(std::to_string(c.value) + (fileExists ? " over a file" : " without a file"));
            std::remove("prefs.cfg");
            if (fileExists)
                filestest::writeFile("prefs.cfg", "#header\nUndoPercent = 20\nOther = 3\n");
            SettingsHandler writer;
            writer.undoPercent = c.value;
            writer.Save();
            EXPECT_EQ(prefs(), c.line);
            SettingsHandler reader;
            reader.Load();
            EXPECT_EQ(reader.undoPercent, c.value);
        }
    }
    EXPECT_TRUE(boxes.calls.empty());
}

// When the key is absent, whether the file is empty, a comment, differently cased, or behind the
// sentry, Load keeps the current value and does not rewrite the existing file.
TEST_F(FilesSettings, LoadKeepsTheValueWhenTheKeyIsMissing) {
    const char* files[] = {"", "#only a comment\n", "undopercent = 50\n", "EndConfigFile\nUndoPercent = 50\n"};
    for (const char* text : files) {
        filestest::writeFile("prefs.cfg", text);
        SettingsHandler s;
        s.undoPercent = 77;
        s.Load();
        EXPECT_EQ(s.undoPercent, 77) << text;
        EXPECT_EQ(prefs(), text) << "the file is left alone";
    }
    EXPECT_TRUE(boxes.calls.empty());
}

// FileExists reports a dangling link as present, so it tests the entry itself, not what it points
// to.
TEST_F(FilesSettings, FileExistsForFilesAndFolders) {
    SettingsHandler s;
    filestest::writeFile("a file", "");
    ASSERT_EQ(::mkdir("a folder", 0755), 0);
    EXPECT_TRUE(s.FileExists("a file"));
    EXPECT_TRUE(s.FileExists("a folder"));
    EXPECT_FALSE(s.FileExists("missing"));
    EXPECT_FALSE(s.FileExists(""));
    ASSERT_EQ(::symlink("nowhere", "a dangling link"), 0);
    EXPECT_TRUE(s.FileExists("a dangling link"));
}

// Load keeps 77 and creates no target, and prefs.cfg stays a link. GenerateDefaultConfig returns
// true only when it created the file and false over an existing one.
TEST_F(FilesSettings, PrefsThatIsADanglingLinkIsNotWrittenThrough) {
    // The default file would otherwise be created wherever the link leads.
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    ASSERT_EQ(::symlink("elsewhere/target.cfg", "prefs.cfg"), 0);
    SettingsHandler s;
    s.undoPercent = 77;
    s.Load();
    EXPECT_EQ(s.undoPercent, 77);
    EXPECT_FALSE(filestest::exists(dir.file("elsewhere/target.cfg")));
    struct stat st;
    ASSERT_EQ(::lstat("prefs.cfg", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Where nothing is, the default file is still made.
    ASSERT_EQ(::unlink("prefs.cfg"), 0);
    EXPECT_TRUE(s.GenerateDefaultConfig());
    EXPECT_EQ(prefs(), kDefaultFile);
    EXPECT_FALSE(s.GenerateDefaultConfig()) << "an existing file is never overwritten";
    EXPECT_EQ(prefs(), kDefaultFile);
}

// A folder named prefs.cfg makes Load keep the value without any message, while Save shows
// kNotSaved once and leaves the folder in place.
TEST_F(FilesSettings, PrefsThatIsAFolder) {
    ASSERT_EQ(::mkdir("prefs.cfg", 0755), 0);
    SettingsHandler s;
    s.undoPercent = 77;
    s.Load();
    EXPECT_EQ(s.undoPercent, 77);
    EXPECT_TRUE(boxes.calls.empty());

    s.undoPercent = 55;
    s.Save();
    EXPECT_EQ(s.undoPercent, 55);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, kNotSaved);
    EXPECT_EQ(boxes.calls[0].caption, "Info");
    EXPECT_EQ(boxes.calls[0].style, plat::MB_OK | plat::MB_CENTRE);
    EXPECT_TRUE(std::filesystem::is_directory("prefs.cfg"));
}

// For each kind of prefs.cfg, Load must return, keep 77 and show nothing. Save is refused with
// kNotSaved for the FIFO and the /dev/zero link, but it overwrites the oversized plain file
// normally.
TEST_F(FilesSettings, PrefsThatIsNoPlainFileOrTooLargeCountsAsUnreadable) {
    // Each of these would block the reading or never end it; none may.
    struct Case {
        const char* what;
        std::function<bool()> make;
        bool saveRefused;  // writing over it would block or is impossible
    } cases[] = {
        {"FIFO", [] { return ::mkfifo("prefs.cfg", 0644) == 0; }, true},
        {"link to /dev/zero", [] { return ::symlink("/dev/zero", "prefs.cfg") == 0; }, true},
        {"2 MiB of key lines", [] {
             std::string text;
             while (text.size() < (2u << 20)) text += "UndoPercent = 50\n";
             filestest::writeFile("prefs.cfg", text);
             return true;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("prefs.cfg");
        boxes.calls.clear();
        ASSERT_TRUE(c.make());
        SettingsHandler s;
        s.undoPercent = 77;
        s.Load();
        EXPECT_EQ(s.undoPercent, 77);
        EXPECT_TRUE(boxes.calls.empty());
        s.undoPercent = 55;
        s.Save();
        EXPECT_EQ(s.undoPercent, 55);
        if (c.saveRefused) {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].text, kNotSaved);
        } else {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(prefs(), "UndoPercent = 55 #UndoPercent\n");
        }
    }
    // A device read directly is treated like a missing file and throws file_not_found.
    EXPECT_THROW(ConfigFile("/dev/zero"), ConfigFile::file_not_found);
}

// In a removed working directory, Load fails to create the default file and shows kNotCreated.
// Save shows two boxes in order, kNotCreated then kNotSaved, so it also tries to create the
// default file before writing.
TEST_F(FilesSettings, FolderWhereNothingCanBeCreated) {
    // A working directory that has been removed: nothing can be created in it,
    // whoever runs the test.
    ASSERT_EQ(::mkdir("gone", 0755), 0);
    ASSERT_EQ(::chdir("gone"), 0);
    ASSERT_EQ(::rmdir((dir.path() + "/gone").c_str()), 0);

    SettingsHandler s;
    s.undoPercent = 77;
    s.Load();
    EXPECT_EQ(s.undoPercent, 77);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, kNotCreated);
    EXPECT_EQ(boxes.calls[0].caption, "Info");
    EXPECT_EQ(boxes.calls[0].style, plat::MB_OK | plat::MB_CENTRE);

    boxes.calls.clear();
    s.undoPercent = 60;
    s.Save();
    EXPECT_EQ(s.undoPercent, 60);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, kNotCreated);
    EXPECT_EQ(boxes.calls[1].text, kNotSaved);
    EXPECT_EQ(boxes.calls[1].caption, "Info");
}
