// The one routine that replaces files (pictures, their comments, the
// preferences): the comment writers and the preferences save under injected
// write faults, and the temporary files a crash leaves behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/MyOfImage.h"
#include "core/files/MetadataHandler.h"
#include "core/files/SettingsHandler.h"
#include "files_test_support.h"
#include "platform/SafeFile.h"
#include "write_faults.h"

using filestest::readFile;
using filestest::TempDir;
using writefaults::Outcome;

namespace {

std::vector<std::string> sortedEntries(const TempDir& dir) {
    std::vector<std::string> names = dir.entries();
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that no running process has: a child that has ended and been
// waited for.
long endedPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

TEST(FilesSafeWrite, CommentWritersUnderEveryWriteFault) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // Noise keeps the pictures large enough for several write calls.
    MyOfImage img;
    img.allocate(320, 256, OF_IMAGE_COLOR);
    std::mt19937 rng(1);
    for (int i = 0; i < 320 * 256 * 3; ++i) img.getPixels()[i] = static_cast<unsigned char>(rng());
    const std::string png = dir.file("art.png"), jpg = dir.file("art.jpg");
    ASSERT_TRUE(img.saveImage(png));
    ASSERT_TRUE(img.saveJpg(jpg, 99));
    ASSERT_TRUE(MetadataHandler(png.c_str()).WriteCommentPng("bRGB 1 2 3"));
    ASSERT_TRUE(MetadataHandler(jpg.c_str()).WriteCommentJpg("bRGB 1 2 3"));
    const std::vector<std::string> listing = sortedEntries(dir);

    for (const std::string& file : {png, jpg}) {
        const bool isPng = file == png;
        ASSERT_GT(readFile(file).size(), 2u * 65536u) << "the file takes at least three write calls";
        for (const writefaults::Fault& fault : writefaults::allFaults()) {
            SCOPED_TRACE(file + ": " + fault.name);
            const std::string before = readFile(file);
            MetadataHandler writer(file.c_str());
            bool written;
            {
                writefaults::Injector injector(fault, static_cast<long>(before.size()) + 3);
                written = isPng ? writer.WriteCommentPng("bRGB 40 50 60") : writer.WriteCommentJpg("bRGB 40 50 60");
            }
            EXPECT_EQ(written, fault.outcome == Outcome::Succeeds);
            MetadataHandler reader(file.c_str());
            ASSERT_TRUE(isPng ? reader.ReadCommentPng() : reader.ReadCommentJpg());
            if (fault.outcome == Outcome::Fails) {
                EXPECT_TRUE(readFile(file) == before) << "the picture is untouched";
                EXPECT_STREQ(reader.commentText, "bRGB 1 2 3");
            } else {
                EXPECT_STREQ(reader.commentText, "bRGB 40 50 60");
                EXPECT_EQ(readFile(file).size(), before.size() + 3);
            }
            EXPECT_EQ(sortedEntries(dir), listing) << "no temporary file is left";
            filestest::writeFile(file, before);
        }
    }
}

TEST(FilesSafeWrite, PreferencesSaveUnderAFailingWrite) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    filestest::WorkingDir cwd(dir.path());
    ASSERT_TRUE(cwd.ok());
    filestest::MessageBoxRecorder boxes;
    const std::string old = "#Corvel 1.0 configuration file\nUndoPercent = 20\n";
    filestest::writeFile("prefs.cfg", old);
    for (const writefaults::Fault& fault : writefaults::allFaults()) {
        if (fault.outcome != Outcome::Fails || fault.failWriteAt > 1) continue;  // the file takes one write call
        SCOPED_TRACE(fault.name);
        boxes.calls.clear();
        SettingsHandler s;
        s.undoPercent = 45;
        {
            writefaults::Injector injector(fault, 30);  // the length of the line written
            s.Save();
        }
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, "Setting could not be saved.");
        EXPECT_EQ(boxes.calls[0].caption, "Info");
        EXPECT_EQ(readFile("prefs.cfg"), old);
        EXPECT_EQ(s.undoPercent, 45);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"prefs.cfg"});
    }
}

// Only our own temporary files whose process has ended go; anything that
// merely looks like one stays.
TEST(FilesSafeWrite, TemporaryFilesOfEndedProcessesAreRemovedAtTheNextSave) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string dead = std::to_string(endedPid());
    const std::string self = std::to_string(static_cast<long>(getpid()));
    struct Case {
        std::string name;
        bool removed;
        enum { File, Folder, Link, Locked, OtherUsers } kind;
    } cases[] = {
        {".art.png.corvel-" + dead + "-a1B2c3.tmp", true, Case::File},
        {".other picture.tga.corvel-" + dead + "-ZZZZZZ.tmp", true, Case::File},  // any picture in the folder
        {".x.corvel-" + dead + "-000000.tmp", true, Case::File},
        {".art.png.corvel-" + self + "-a1B2c3.tmp", false, Case::File},  // this process is running
        {".art.png.corvel-1-a1B2c3.tmp", false, Case::File},              // so is process 1
        {"art.png.corvel-" + dead + "-a1B2c3.tmp", false, Case::File},   // no leading dot
        {".corvel-" + dead + "-a1B2c3.tmp", false, Case::File},          // no name
        {".art.png.corvel-" + dead + "-a1B2c.tmp", false, Case::File},   // five random letters
        {".art.png.corvel-" + dead + "-a1B2c3d.tmp", false, Case::File}, // seven
        {".art.png.corvel-" + dead + "-a1_2c3.tmp", false, Case::File},  // not a letter or digit
        {".art.png.corvel-" + dead + "-a1B2c3.tmp.bak", false, Case::File},
        {".art.png.corvel-" + dead + "-a1B2c3.TMP", false, Case::File},
        {".art.png.corvel--a1B2c3.tmp", false, Case::File},
        {".art.png.corvel-x" + dead + "-a1B2c3.tmp", false, Case::File},
        {".art.png.corvel-0-a1B2c3.tmp", false, Case::File},
        {".art.png.Corvel-" + dead + "-a1B2c3.tmp", false, Case::File},
        {".corvel-AbC123", false, Case::File},
        {"art.png.saving" + dead + ".png", false, Case::File},
        {".dir.corvel-" + dead + "-a1B2c3.tmp", false, Case::Folder},
        {".link.corvel-" + dead + "-a1B2c3.tmp", false, Case::Link},
        // A save still writing it, in a process this one cannot see.
        {".held.png.corvel-" + dead + "-a1B2c3.tmp", false, Case::Locked},
        // Someone else's, in a shared folder (needs the superuser to make).
        {".theirs.png.corvel-" + dead + "-a1B2c3.tmp", false, Case::OtherUsers},
    };
    std::vector<int> held;
    filestest::writeFile(dir.file("keep.txt"), "kept");
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        if (c.kind == Case::File) {
            filestest::writeFile(path, "x");
        } else if (c.kind == Case::Locked) {
            filestest::writeFile(path, "x");
            const int fd = ::open(path.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        } else if (c.kind == Case::OtherUsers) {
            filestest::writeFile(path, "x");
            if (geteuid() == 0) ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            else ::unlink(path.c_str());  // cannot be made: nothing to keep
        } else if (c.kind == Case::Folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        } else {
            ASSERT_EQ(::symlink("keep.txt", path.c_str()), 0);
        }
    }
    const std::string bytes = "new contents";
    ASSERT_TRUE(plat::ReplaceFile(dir.file("art.png"), bytes.data(), bytes.size()));
    for (const Case& c : cases) {
        struct stat st;
        if (c.kind == Case::OtherUsers && geteuid() != 0) continue;
        EXPECT_EQ(::lstat(dir.file(c.name).c_str(), &st) == 0, !c.removed) << c.name;
    }
    for (int fd : held) ::close(fd);
    EXPECT_EQ(readFile(dir.file("keep.txt")), "kept");
    EXPECT_EQ(readFile(dir.file("art.png")), bytes);
}

TEST(FilesSafeWrite, LongAndOddNamesAreWritten) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    filestest::WorkingDir cwd(dir.path());
    ASSERT_TRUE(cwd.ok());
    // The temporary file's name adds to the picture's: a name near the
    // limit still gets a temporary file that the folder can hold.
    const std::string names[] = {std::string(250, 'n') + ".png", "plain", ".hidden.png", "with space.png",
                                 "relative.png"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = name == "relative.png" ? name : dir.file(name);
        const std::string bytes = "contents of " + name.substr(0, 10);
        EXPECT_TRUE(plat::ReplaceFile(path, bytes.data(), bytes.size()));
        EXPECT_EQ(readFile(dir.file(name)), bytes);
    }
    EXPECT_EQ(dir.entries().size(), std::size(names)) << "no temporary file is left";
}

}  // namespace

namespace {

// A link someone else planted in a shared sticky folder is not followed (the
// system itself refuses to follow such links for us); our own link there is.
TEST(FilesSafeWrite, SomeoneElsesLinkInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "making another user's link needs the superuser";
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string shared = dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = dir.file("settings.conf");
    filestest::writeFile(victim, "precious");
    const std::string planted = shared + "/pic.png";
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);

    const std::string bytes = "picture";
    EXPECT_FALSE(plat::ReplaceFile(planted, bytes.data(), bytes.size()));
    EXPECT_EQ(readFile(victim), "precious");

    const std::string ours = shared + "/mine.png";
    ASSERT_EQ(::symlink(victim.c_str(), ours.c_str()), 0);
    EXPECT_TRUE(plat::ReplaceFile(ours, bytes.data(), bytes.size()));
    EXPECT_EQ(readFile(victim), bytes);
    struct stat st;
    ASSERT_EQ(::lstat(ours.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace

namespace {

// The new file keeps the old one's owner and group where this user may give
// them (the superuser may), and its permission bits.
TEST(FilesSafeWrite, TheNewFileKeepsTheOldOnesOwnerAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs the superuser";
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string file = dir.file("theirs.png");
    filestest::writeFile(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string bytes = "new";
    ASSERT_TRUE(plat::ReplaceFile(file, bytes.data(), bytes.size()));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile(file), bytes);
}

}  // namespace
