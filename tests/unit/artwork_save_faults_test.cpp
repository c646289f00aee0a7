// Saving under faults: failing writes, a full disk, a file-size limit, a
// process killed in the middle of a save, permission bits, symbolic links
// and pictures that may not be written. A save reports success only when the
// complete new picture is on disk, and otherwise leaves the old one as it was
// and the artwork marked as changed.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "undo_artwork_support.h"
#include "write_faults.h"
#include "core/MyOfAppGlutWindow.h"

namespace fs = std::filesystem;
using writefaults::Outcome;

namespace {

const char* const kFormats[] = {"png", "tga", "tif", "bmp", "jpg"};

class ArtworkSaveFaultsTest : public EngineBuffersTest {
protected:
    void SetUp() override {
        EngineBuffersTest::SetUp();
        setFreeMemory(1ull << 30);
        pics = (dir / "pics").string();
        fs::create_directory(pics);
    }

    // A new w by h RGB artwork on (1, 2, 3), painted with noise from `seed`
    // (noise keeps the files large, so that they take several write calls).
    void makeNoise(int w, int h, unsigned seed) {
        f_sx = w;
        f_sy = h;
        f_alphaBCG = 0;
        f_alphaBCGsave = 0;
        f_bcgR = 1;
        f_bcgG = 2;
        f_bcgB = 3;
        requestWork(WORK_NEW);
        app->newArtwork();
        repaint(seed);
    }
    void repaint(unsigned seed) {
        std::mt19937 rng(seed);
        unsigned char* p = app->artworkImage.getPixels();
        const std::size_t n = std::size_t(app->artworkImage.getWidth()) * app->artworkImage.getHeight() * 3;
        for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(rng());
    }
    void save(const std::string& file) {
        f_export = false;
        writePath(f_saveFile, file);
        requestWork(WORK_SAVE);
        app->saveArtwork();
    }
    // One save with the change mark set and a close waiting for it; true
    // when it was reported as failed (the one failure box) with the mark kept
    // and the waiting close dropped, false when it succeeded without a word,
    // cleared the mark and left the close to happen. Anything else fails the
    // test.
    bool saveFails(const std::string& file) {
        boxes.clear();
        f_changedPicture = true;
        MyOfAppGlutWindow::bCloseEvent = true;
        save(file);
        const bool closeWaits = MyOfAppGlutWindow::bCloseEvent.exchange(false);
        if (boxes.empty()) {
            EXPECT_FALSE(f_changedPicture) << "a save that succeeded clears the change mark";
            EXPECT_TRUE(closeWaits) << "the close waiting for a save that succeeded goes ahead";
            return false;
        }
        EXPECT_FALSE(closeWaits) << "a failed save drops the close that waited for it";
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Could not save the picture to " + file);
        EXPECT_EQ(boxes[0].caption, "Info");
        EXPECT_TRUE(f_changedPicture) << "a failed save keeps the change mark";
        return true;
    }
    static std::string bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The same picture: the same bytes, or (the TIFF writer leaves one
    // byte to chance) the same decoded pixels.
    static bool samePicture(const std::string& a, const std::string& b) {
        if (bytesOf(a) == bytesOf(b)) return true;
        ofImage x, y;
        if (!x.loadImage(a) || !y.loadImage(b) || x.width != y.width || x.height != y.height || x.bpp != y.bpp)
            return false;
        return std::equal(x.getPixels(), x.getPixels() + std::size_t(x.width) * x.height * x.bpp / 8, y.getPixels());
    }
    static std::vector<std::string> entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static unsigned modeOf(const std::string& file) {
        struct stat st;
        return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::string pics;
};

TEST_F(ArtworkSaveFaultsTest, EveryFormatUnderEveryWriteFault) {
    const std::string refs = (dir / "refs").string();
    fs::create_directory(refs);
    for (const char* ext : kFormats) {
        makeNoise(320, 256, 1);
        const std::string file = pics + "/art." + ext;
        ASSERT_FALSE(saveFails(file)) << ext;
        repaint(2);
        const std::string ref = refs + "/new." + ext;
        ASSERT_FALSE(saveFails(ref)) << ext;
        const long size = static_cast<long>(fs::file_size(ref));
        ASSERT_GT(size, 2 * 65536) << ext << ": the file takes at least three write calls";

        for (const writefaults::Fault& fault : writefaults::allFaults()) {
            SCOPED_TRACE(std::string(ext) + ": " + fault.name);
            const std::string before = bytesOf(file);
            bool failed;
            {
                writefaults::Injector injector(fault, size);
                failed = saveFails(file);
            }
            EXPECT_EQ(failed, fault.outcome != Outcome::Succeeds);
            if (fault.outcome == Outcome::Fails)
                EXPECT_TRUE(bytesOf(file) == before) << "the old picture is untouched";
            else
                EXPECT_TRUE(samePicture(file, ref)) << "the complete new picture is in place";
            EXPECT_EQ(entries(pics), std::vector<std::string>{std::string("art.") + ext}) << "no temporary file is left";
            // Back to the old picture for the next fault.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        }
        fs::remove(file);
    }
}

TEST_F(ArtworkSaveFaultsTest, DataReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    makeNoise(64, 48, 5);
    writefaults::Fault none{"none", Outcome::Succeeds};
    writefaults::Injector injector(none, 0);
    ASSERT_FALSE(saveFails(pics + "/art.png"));
    std::vector<std::string> calls = injector.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "write");
    calls.erase(calls.begin(), std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c != "write"; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"syncFile", "close", "rename", "syncFolder"}));
}

// A file-size limit (as on a nearly full disk) cuts the save anywhere in its
// last few kilobytes: each save in a child process of its own, where the
// limit cannot stay behind.
TEST_F(ArtworkSaveFaultsTest, FileSizeLimitSweptOverTheEndOfTheSave) {
    const std::string refs = (dir / "refs").string();
    fs::create_directory(refs);
    for (const char* ext : {"png", "jpg", "tif"}) {
        makeNoise(160, 120, 3);
        const std::string file = pics + "/art." + ext;
        ASSERT_FALSE(saveFails(file));
        repaint(4);
        const std::string ref = refs + "/new." + ext;
        ASSERT_FALSE(saveFails(ref));
        const long size = static_cast<long>(fs::file_size(ref));
        for (long limit : {size - 4096, size - 3000, size - 2048, size - 1024, size - 512, size - 100, size - 20, size - 1,
                           size, size + 1}) {
            SCOPED_TRACE(std::string(ext) + " limit " + std::to_string(limit) + " of " + std::to_string(size));
            const std::string before = bytesOf(file);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                struct rlimit rl;
                ::getrlimit(RLIMIT_FSIZE, &rl);
                rl.rlim_cur = static_cast<rlim_t>(limit);
                if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(3);
                const bool failed = saveFails(file);
                _exit(::testing::Test::HasFailure() ? 2 : failed ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const bool fits = limit >= size;
            EXPECT_EQ(WEXITSTATUS(status), fits ? 1 : 0) << "0: reported as failed, 1: succeeded, 2: inconsistent";
            if (fits)
                EXPECT_TRUE(samePicture(file, ref));
            else
                EXPECT_TRUE(bytesOf(file) == before) << "the old picture is untouched";
            EXPECT_EQ(entries(pics), std::vector<std::string>{std::string("art.") + ext});
            std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        }
        fs::remove(file);
    }
}

// Saves killed at random moments: the picture on disk is always the complete
// old or the complete new one, and the next save clears away what the killed
// ones left behind.
TEST_F(ArtworkSaveFaultsTest, KilledSavesLeaveTheOldOrTheNewPicture) {
    // Every write call takes a moment longer, so that many kills land while
    // the file is being written, synced or renamed.
    plat::FileOps slow;
    slow.write = [](int fd, const void* buf, std::size_t count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return ::write(fd, buf, count);
    };
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int leftBehind = 0;
    for (const char* ext : {"bmp", "png"}) {
        const std::string file = pics + "/art." + ext;
        makeNoise(640, 480, 11);
        ASSERT_FALSE(saveFails(file));
        const std::string pictureA = bytesOf(file);
        repaint(12);
        ASSERT_FALSE(saveFails(file));
        const std::string pictureB = bytesOf(file);
        ASSERT_NE(pictureA, pictureB);

        // How long one whole save takes in a child.
        const plat::FileOps previous = plat::setFileOps(slow);
        const auto start = std::chrono::steady_clock::now();
        const pid_t timed = fork();
        ASSERT_GE(timed, 0);
        if (timed == 0) {
            save(pics + "/timed." + ext);
            _exit(0);
        }
        waitpid(timed, nullptr, 0);
        const auto whole = std::chrono::steady_clock::now() - start;
        fs::remove(pics + "/timed." + ext);

        for (int trial = 0; trial < 16; ++trial) {
            SCOPED_TRACE(std::string(ext) + " trial " + std::to_string(trial));
            // The child saves the picture that is not on disk.
            const bool onDiskIsA = bytesOf(file) == pictureA;
            repaint(onDiskIsA ? 12 : 11);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                save(file);
                _exit(0);
            }
            std::uniform_int_distribution<long long> when(0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
            std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
            ::kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, nullptr, 0), child);
            const std::string now = bytesOf(file);
            EXPECT_TRUE(now == pictureA || now == pictureB) << "a complete picture, old or new";
            if (entries(pics).size() > 1) ++leftBehind;
        }
        plat::setFileOps(previous);
    }
    EXPECT_GT(leftBehind, 0) << "some kills landed while the file was being written";

    // The next save into the folder removes what the killed saves left.
    repaint(13);
    ASSERT_FALSE(saveFails(pics + "/art.bmp"));
    EXPECT_EQ(entries(pics), (std::vector<std::string>{"art.bmp", "art.png"}));
}

TEST_F(ArtworkSaveFaultsTest, ThePictureKeepsItsPermissionBits) {
    makeNoise(8, 6, 1);
    for (unsigned mode : {0600u, 0640u, 0604u, 0660u, 0755u, 0200u}) {
        SCOPED_TRACE(std::to_string(mode));
        const std::string file = pics + "/art.png";
        ASSERT_FALSE(saveFails(file));
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        repaint(mode);
        ASSERT_FALSE(saveFails(file));
        EXPECT_EQ(modeOf(file), mode);
        fs::remove(file);
    }
    // A new picture gets what the umask leaves of 0666, not the temporary
    // file's private bits.
    const mode_t previous = ::umask(027);
    const bool failed = saveFails(pics + "/new.png");
    ::umask(previous);
    ASSERT_FALSE(failed);
    EXPECT_EQ(modeOf(pics + "/new.png"), 0640u);
}

// A picture whose name says PNG but whose file holds a BMP is saved as a BMP
// again (the format comes from the file), whole and without a PNG comment,
// even when its pixel bytes happen to spell the PNG end marker.
TEST_F(ArtworkSaveFaultsTest, AFileOfAnotherFormatUnderAPngNameIsSavedWhole) {
    makeNoise(64, 48, 3);
    unsigned char* p = app->artworkImage.getPixels();
    for (int i = 0; i < 64 * 48; i += 2) {
        // Stored blue, green, red: "I", "E", "N", then the next blue "D".
        p[3 * i] = 78, p[3 * i + 1] = 69, p[3 * i + 2] = 73;
        p[3 * i + 3] = 10, p[3 * i + 4] = 20, p[3 * i + 5] = 68;
    }
    const std::string bmp = pics + "/first.bmp", png = pics + "/x.png";
    ASSERT_FALSE(saveFails(bmp));
    fs::rename(bmp, png);
    ASSERT_FALSE(saveFails(png));
    EXPECT_EQ(bytesOf(png).substr(0, 2), "BM");
    ofImage back;
    ASSERT_TRUE(back.loadImage(png));
    ASSERT_EQ(back.width, 64);
    EXPECT_TRUE(std::equal(back.getPixels(), back.getPixels() + 64 * 48 * 3, app->artworkImage.getPixels()));
}

TEST_F(ArtworkSaveFaultsTest, ALinkStaysALinkAndItsFileGetsThePicture) {
    const std::string store = (dir / "store").string();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link -> what it says
        std::string picture;                                    // where the picture ends up
        bool pictureExists;
    } cases[] = {
        {"relative link to another folder", {{pics + "/art.png", "../store/a.png"}}, store + "/a.png", true},
        {"absolute link", {{pics + "/art.png", store + "/b.png"}}, store + "/b.png", true},
        {"chain of two links",
         {{pics + "/art.png", "art2.png"}, {pics + "/art2.png", store + "/c.png"}},
         store + "/c.png",
         true},
        {"link to a picture not yet there", {{pics + "/art.png", "../store/d.png"}}, store + "/d.png", false},
    };
    makeNoise(32, 24, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(store);
        fs::remove_all(pics);
        fs::create_directory(store);
        fs::create_directory(pics);
        if (c.pictureExists) {
            ASSERT_FALSE(saveFails(c.picture));
            ASSERT_EQ(::chmod(c.picture.c_str(), 0600), 0);
        }
        for (const auto& link : c.links) ASSERT_EQ(::symlink(link.second.c_str(), link.first.c_str()), 0);
        const std::vector<std::string> picsBefore = entries(pics);
        repaint(7);
        ASSERT_FALSE(saveFails(pics + "/art.png"));
        for (const auto& link : c.links) {
            ASSERT_TRUE(fs::is_symlink(link.first));
            EXPECT_EQ(fs::read_symlink(link.first).string(), link.second);
        }
        EXPECT_EQ(entries(pics), picsBefore) << "nothing new beside the link";
        EXPECT_EQ(entries(store), std::vector<std::string>{fs::path(c.picture).filename()});
        ofImage back;
        ASSERT_TRUE(back.loadImage(c.picture));
        EXPECT_TRUE(std::equal(back.getPixels(), back.getPixels() + 32 * 24 * 3, app->artworkImage.getPixels()));
        if (c.pictureExists) {
            EXPECT_EQ(modeOf(c.picture), 0600u);
        }
    }
}

// Read-only is the user's word, also when the painter runs as the superuser.
TEST_F(ArtworkSaveFaultsTest, APictureThatMayNotBeWrittenIsNotReplaced) {
    struct Case {
        const char* name;
        unsigned mode;        // of the picture
        bool throughLink;     // saved through a link to it
        bool folder;          // the target is a folder holding a file
    } cases[] = {
        {"read-only picture", 0444, false, false},
        {"owner read-only picture", 0400, false, false},
        {"link to a read-only picture", 0444, true, false},
        {"a folder by the picture's name", 0755, false, true},
    };
    makeNoise(16, 12, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(pics);
        fs::create_directory(pics);
        const std::string picture = pics + "/art.png";
        if (c.folder) {
            fs::create_directory(picture);
            std::ofstream(picture + "/inside") << "x";
        } else {
            ASSERT_FALSE(saveFails(picture));
        }
        ::chmod(picture.c_str(), c.mode);
        std::string target = picture;
        if (c.throughLink) {
            target = pics + "/link.png";
            ASSERT_EQ(::symlink("art.png", target.c_str()), 0);
        }
        const std::string before = c.folder ? "" : bytesOf(picture);
        const std::vector<std::string> listing = entries(pics);
        repaint(3);
        EXPECT_TRUE(saveFails(target));
        EXPECT_EQ(entries(pics), listing);
        EXPECT_EQ(modeOf(picture), c.mode);
        if (c.folder)
            EXPECT_EQ(bytesOf(picture + "/inside"), "x");
        else
            EXPECT_TRUE(bytesOf(picture) == before);
        ::chmod(picture.c_str(), 0755);
    }
}

// Another user's picture that this user may not write: the check that does
// not rest on the mode bits alone. Needs a second user, so it runs as the
// superuser and saves from a child that gives its rights away.
TEST_F(ArtworkSaveFaultsTest, AnotherUsersPictureIsNotReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to make a picture of another user";
    makeNoise(16, 12, 1);
    const std::string picture = pics + "/art.png";
    ASSERT_FALSE(saveFails(picture));
    ASSERT_EQ(::chmod(picture.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(pics.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    const std::string before = bytesOf(picture);
    repaint(2);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const bool failed = saveFails(picture);
        _exit(::testing::Test::HasFailure() ? 2 : failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0: reported as failed, 1: replaced, 2: inconsistent";
    EXPECT_TRUE(bytesOf(picture) == before);
    EXPECT_EQ(entries(pics), std::vector<std::string>{"art.png"});
}

}  // namespace
