// Opening broken and hostile files: each is refused with a message and the
// current artwork stays as it was.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/files/MetadataHandler.h"
#include "hostile_pictures.h"
#include "undo_artwork_support.h"

namespace fs = std::filesystem;

namespace {

using hostile::be32;
using hostile::pngChunk;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

// Everything an open may not change when it refuses the picture.
struct EngineState {
    std::vector<unsigned char> pixels;
    int w, h, bpp;
    std::string title, saveFile, exportFile;
    int r, g, b, alpha, alphaSave, presetPreview, preview, undoMax;
    unsigned char** ring;
    int ringCurrent, ringAvailable;
    bool loaded, newArtwork;
    bool operator==(const EngineState& o) const {
        return pixels == o.pixels && w == o.w && h == o.h && bpp == o.bpp && title == o.title &&
               saveFile == o.saveFile && exportFile == o.exportFile && r == o.r && g == o.g && b == o.b &&
               alpha == o.alpha && alphaSave == o.alphaSave && presetPreview == o.presetPreview &&
               preview == o.preview && undoMax == o.undoMax && ring == o.ring && ringCurrent == o.ringCurrent &&
               ringAvailable == o.ringAvailable && loaded == o.loaded && newArtwork == o.newArtwork;
    }
};

class ArtworkHostileTest : public EngineBuffersTest {
protected:
    void SetUp() override {
        EngineBuffersTest::SetUp();
        setFreeMemory(100ull << 20);
        f_maxTextureSize = 16384;
        f_sx = 30;
        f_sy = 20;
        f_bcgR = 4;
        requestWork(WORK_NEW);
        app->newArtwork();
        boxes.clear();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    EngineState state() const {
        const unsigned char* p = app->artworkImage.getPixels();
        const std::size_t n = std::size_t(app->artworkImage.width) * app->artworkImage.height * (app->artworkImage.bpp / 8);
        return {std::vector<unsigned char>(p, p + n), app->artworkImage.width, app->artworkImage.height,
                app->artworkImage.bpp, app->windowTitle, readPath(f_saveFile), readPath(f_exportFile), f_bcgR, f_bcgG,
                f_bcgB, f_alphaBCG, f_alphaBCGsave, f_presetPreview, f_preview, f_undoMax, app->undoBuffers,
                app->undoCurrent, app->undoAvailable, app->pictureLoaded, f_newArtwork};
    }
    // A stroke's worth of change with its undo step, so that the ring has
    // something to lose.
    void paintAndKeepStep() {
        app->artworkImage.getPixels()[0] = 200;
        app->writeUndoStep();
        f_newArtwork = false;
    }
    // Opens `file`; true when it was refused with one of the open's own
    // messages and the engine is as it was.
    ::testing::AssertionResult refusedAndUnchanged(const std::string& file) {
        const EngineState before = state();
        boxes.clear();
        writePath(f_loadFile, file);
        requestWork(WORK_LOAD);
        app->loadArtwork();
        if (workState() != WORK_IDLE) return ::testing::AssertionFailure() << "request not finished";
        if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " messages";
        if (boxes[0].text != "Could not load picture" &&
            boxes[0].text != "Maximum graphic memory exceeded, could not load picture.")
            return ::testing::AssertionFailure() << "message " << boxes[0].text;
        if (!(state() == before)) return ::testing::AssertionFailure() << "the engine changed";
        return ::testing::AssertionSuccess();
    }
    std::string wholeJpeg() {
        ofImage img;
        img.allocate(64, 48, OF_IMAGE_COLOR);
        for (int i = 0; i < 64 * 48 * 3; ++i) img.getPixels()[i] = static_cast<unsigned char>(i * 13);
        EXPECT_TRUE(img.saveImage(path("whole.jpg")));
        return readFile(path("whole.jpg"));
    }
    // Runs `body` in a child process limited to 1 GiB of address space (on
    // top of what a sanitizer has mapped already); its result, 10 when the
    // limit could not be set, 20 on an exception, -1 when a signal ended it.
    static int underMemoryLimit(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child < 0) return -2;
        if (child == 0) {
            std::uint64_t limit = 1ull << 30;
            if (kSanitized) {
                std::ifstream statm("/proc/self/statm");
                std::uint64_t pages = 0;
                statm >> pages;
                limit += pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
            }
            const rlimit r{limit, limit};
            if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(10);
            try {
                ::_exit(body());
            } catch (...) {
                ::_exit(20);  // the child must never go on as a test runner
            }
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static void writeFile(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(ArtworkHostileTest, BrokenFilesAreRefusedAndTheArtworkStays) {
    // Whole pictures to cut short.
    ofImage img;
    img.allocate(64, 64, OF_IMAGE_COLOR);
    for (int i = 0; i < 64 * 64 * 3; ++i) img.getPixels()[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(img.saveImage(path("whole.png")));
    ASSERT_TRUE(img.saveImage(path("whole.jpg")));
    const std::string png = readFile(path("whole.png"));
    const std::string jpg = readFile(path("whole.jpg"));

    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string hugeHeader = be32(100000) + be32(100000) + std::string{8, 2, 0, 0, 0};

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"text.png", "This is not a picture at all.\n"},
        {"cut.png", png.substr(0, png.size() / 2)},
        {"header-only.png", png.substr(0, 33)},
        {"cut.jpg", jpg.substr(0, jpg.size() / 3)},
        {"header-only.jpg", jpg.substr(0, 20)},
        {"huge.png", signature + pngChunk("IHDR", hugeHeader) + pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
                         pngChunk("IEND", "")},
    };
    const std::vector<int> before = pixel(29, 19);
    const std::string title = app->windowTitle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const std::string file = path(c.name);
        writeFile(file, c.bytes);
        writePath(f_loadFile, file);
        requestWork(WORK_LOAD);
        app->loadArtwork();
        EXPECT_EQ(workState(), WORK_IDLE);
        ASSERT_EQ(boxes.size(), 1u);
        const bool refused = boxes[0].text == "Could not load picture" ||
                             boxes[0].text == "Maximum graphic memory exceeded, could not load picture.";
        EXPECT_TRUE(refused) << boxes[0].text;
        EXPECT_EQ(app->artworkImage.width, 30);
        EXPECT_EQ(pixel(29, 19), before);
        EXPECT_EQ(app->windowTitle, title);
        EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");
        EXPECT_EQ(f_bcgR, 4);
    }
    EXPECT_EQ(app->badFrees, 0);
}

TEST_F(ArtworkHostileTest, HostileFilesCostNothingButARefusal) {
    paintAndKeepStep();
    for (const hostile::Picture& p : hostile::pictures(wholeJpeg())) {
        SCOPED_TRACE(p.name);
        writeFile(path(p.name), p.bytes);
        EXPECT_TRUE(refusedAndUnchanged(path(p.name)));
    }
    EXPECT_EQ(app->badFrees, 0);
}

TEST_F(ArtworkHostileTest, OnlyRegularFilesAreRead) {
    // A FIFO without a writer would block a plain open for ever.
    paintAndKeepStep();
    ASSERT_EQ(::mkfifo(path("fifo.png").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(path("folder.png").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("/dev/zero", path("zero.bmp").c_str()), 0);
    for (const char* name : {"fifo.png", "folder.png", "zero.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(refusedAndUnchanged(path(name)));
    }
}

TEST_F(ArtworkHostileTest, HostileFilesUnderAMemoryLimit) {
    // The whole open runs in a child process limited to 1 GiB of address
    // space (on top of what a sanitizer has mapped already), with free
    // memory reported far above it, so the limit is what the decoder meets.
    paintAndKeepStep();
    const auto list = hostile::pictures(wholeJpeg());
    for (const hostile::Picture& p : list) writeFile(path(p.name), p.bytes);
    // A real picture whose pixels fit but whose artwork buffers do not: the
    // open must find that out before it gives up the current artwork.
    ofImage large;
    large.allocate(7000, 7000, OF_IMAGE_COLOR);
    ASSERT_TRUE(large.saveImage(path("large.png")));
    large.clear();

    const int result = underMemoryLimit([&] {
        setFreeMemory(64ull << 30);
        int failed = 0;
        for (const hostile::Picture& p : list)
            if (!refusedAndUnchanged(path(p.name))) failed |= 1;
        if (!kSanitized && !refusedAndUnchanged(path("large.png"))) failed |= 2;
        return failed;
    });
    EXPECT_EQ(result, 0) << "1: a hostile file, 2: the large picture";
}

TEST_F(ArtworkHostileTest, ThePicturesBuffersMustFitTheFreeMemory) {
    // A 70-byte run-length BMP that decodes to a blank 4000 by 4000 picture:
    // its artwork takes about 400 MB of buffers. The system hands out such
    // blocks whether or not the memory is there, so only what is free
    // decides.
    using hostile::le16;
    using hostile::le32;
    const std::string palette = std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
    const std::string bmp = "BM" + le32(14 + 40 + 8 + 2) + le32(0) + le32(14 + 40 + 8) + le32(40) + le32(4000) +
                            le32(4000) + le16(1) + le16(8) + le32(1) + le32(2) + le32(2835) + le32(2835) + le32(2) +
                            le32(0) + palette + std::string("\0\1", 2);
    writeFile(path("blank.bmp"), bmp);
    paintAndKeepStep();
    setFreeMemory(200ull << 20);
    EXPECT_TRUE(refusedAndUnchanged(path("blank.bmp")));
    setFreeMemory(2ull << 30);
    boxes.clear();
    writePath(f_loadFile, path("blank.bmp"));
    requestWork(WORK_LOAD);
    app->loadArtwork();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app->artworkImage.width, 4000);
    EXPECT_EQ(app->artworkImage.height, 4000);
    EXPECT_EQ(app->badFrees, 0);
}

TEST_F(ArtworkHostileTest, APictureFollowedByGigabytesCostsNoMoreMemory) {
    // A small whole picture, then 6 GiB of nothing (a sparse file): the
    // picture opens or is refused, and the comment reader looks through the
    // rest without holding it. Under a 1 GiB address space limit in a child
    // process, like the hostile files above.
    paintAndKeepStep();
    f_findAutoBcgColor = true;
    ofImage img;
    img.allocate(8, 8, OF_IMAGE_COLOR);
    for (int i = 0; i < 8 * 8 * 3; ++i) img.getPixels()[i] = 7;
    struct Case {
        const char* name;
        const char* comment;  // none: the whole file is searched for one
        std::vector<int> colour;
    } cases[] = {{"with-comment.png", "bRGB 10 20 30", {10, 20, 30}}, {"without-comment.png", nullptr, {7, 7, 7}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(img.saveImage(path(c.name)));
        if (c.comment) {
            ASSERT_TRUE(MetadataHandler(path(c.name).c_str()).WriteCommentPng(c.comment));
        }
        if (::truncate(path(c.name).c_str(), 6ll << 30) != 0) GTEST_SKIP() << "no sparse 6 GiB file here";
    }
    const int result = underMemoryLimit([&] {
        int failed = 0, bit = 1;
        for (const Case& c : cases) {
            const EngineState before = state();
            boxes.clear();
            writePath(f_loadFile, path(c.name));
            requestWork(WORK_LOAD);
            app->loadArtwork();
            const bool opened = boxes.empty() && app->artworkImage.width == 8 && app->artworkImage.height == 8 &&
                                std::vector<int>{f_bcgR, f_bcgG, f_bcgB} == c.colour;
            const bool refused = boxes.size() == 1 && boxes[0].text == "Could not load picture" && state() == before;
            if (workState() != WORK_IDLE || !(opened || refused)) failed |= bit;
            bit <<= 1;
        }
        return failed;
    });
    EXPECT_EQ(result, 0) << "1: with a comment, 2: without, 20: an exception, -1: a signal";
}

TEST_F(ArtworkHostileTest, BackgroundCommentWithTrailingWhiteSpace) {
    // Another program may end the comment with a line end; the values before
    // it count. Anything else wrong with a value still sends the colour to
    // the estimate (the picture is all (7,7,7)).
    ofImage img;
    img.allocate(8, 8, OF_IMAGE_COLOR);
    for (int i = 0; i < 8 * 8 * 3; ++i) img.getPixels()[i] = 7;
    struct Case {
        const char* comment;
        std::vector<int> colour;
    } cases[] = {
        {"bRGB 10 20 30\r\n", {10, 20, 30}}, {"bRGB 10 20 30\n", {10, 20, 30}},
        {"bRGB 10 20 30   ", {10, 20, 30}},  {"bRGB 10 20 30 \t\r\n", {10, 20, 30}},
        {"bRGB 10 20 30x\n", {7, 7, 7}},     {"bRGB 10 20\n30", {7, 7, 7}},
        {"bRGB 10 20 300\r\n", {7, 7, 7}},
    };
    f_findAutoBcgColor = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        const std::string file = path("c.png");
        ASSERT_TRUE(img.saveImage(file));
        ASSERT_TRUE(MetadataHandler(file.c_str()).WriteCommentPng(c.comment));
        writePath(f_loadFile, file);
        requestWork(WORK_LOAD);
        app->loadArtwork();
        EXPECT_EQ((std::vector<int>{f_bcgR, f_bcgG, f_bcgB}), c.colour);
    }
}

// The background comment is the decoded picture's own, even when another
// picture takes its name while it decodes.
TEST_F(ArtworkHostileTest, TheBackgroundCommentComesFromThePictureDecoded) {
    const auto save = [&](const std::string& file, unsigned char value, const char* comment) {
        ofImage img;
        img.allocate(8, 8, OF_IMAGE_COLOR);
        for (int i = 0; i < 8 * 8 * 3; ++i) img.getPixels()[i] = value;
        return img.saveImage(file) && MetadataHandler(file.c_str()).WriteCommentPng(comment);
    };
    const std::string file = path("c.png"), other = path("other.png");
    ASSERT_TRUE(save(file, 7, "bRGB 10 20 30"));
    ASSERT_TRUE(save(other, 99, "bRGB 200 100 50"));
    const std::string otherBytes = readFile(other);
    // The decoder, once started, finds the other picture under the name.
    const std::string swapping = path("swapping-decoder");
    writeFile(swapping, "#!/bin/sh\nmv '" + other + "' '" + file + "' || exit 4\nexec '" + testDecoder() + "' \"$@\"\n");
    ASSERT_EQ(::chmod(swapping.c_str(), 0755), 0);
    picture::setDecoderProgram(swapping);
    f_findAutoBcgColor = true;
    writePath(f_loadFile, file);
    requestWork(WORK_LOAD);
    app->loadArtwork();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(readFile(file), otherBytes) << "the name was not taken over";
    EXPECT_EQ(pixel(3, 3), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ((std::vector<int>{f_bcgR, f_bcgG, f_bcgB}), (std::vector<int>{10, 20, 30}));
}

}  // namespace
