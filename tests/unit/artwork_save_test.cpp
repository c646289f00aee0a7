// Saving and exporting: the five formats with and without alpha, read back
// with ImageMagick; the background comment where it belongs; straight alpha;
// failed writes reported and the old file kept.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "undo_artwork_support.h"

namespace fs = std::filesystem;

namespace {

// Uncompressed true-colour TGA read by hand (this ImageMagick build reads
// the row order of such files upside down): pixels top row first, R, G, B(, A).
std::vector<int> tgaPixels(const std::vector<char>& f) {
    // Each byte goes through at(), so a header that claims more pixels than the file holds throws
    // std::out_of_range instead of reading past the end.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(f.at(i)); };
    // An 18-byte header is needed, and image type 2 (uncompressed true colour) is the only kind
    // decoded; anything else yields an empty vector, which then fails the comparison with the
    // expected pixels.
    if (f.size() < 18 || byte(2) != 2) return {};
    // Width and height are little-endian words at bytes 12 to 15; byte 16 is bits per pixel, so 24
    // gives n = 3 and 32 gives n = 4. For the 3 by 2 artwork, bytes 12 to 15 read 3, 0, 2, 0.
    const int w = byte(12) | byte(13) << 8, h = byte(14) | byte(15) << 8, n = byte(16) / 8;
    // Bit 0x20 of the descriptor byte marks rows stored from the top; without it the first stored
    // row is the bottom one.
    const bool topFirst = (byte(17) & 0x20) != 0;
    // Pixel data follows the header and the image ID field, whose length is byte 0.
    const size_t start = 18 + byte(0);
    std::vector<int> out;
    for (int y = 0; y < h; ++y) {
        // With h = 2 and bottom-first storage, output row 0 is read from stored row 1, so the
        // result is always top row first.
        const int row = topFirst ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const size_t at = start + (size_t(row) * w + x) * n;
            // Stored order is B, G, R(, A); pushing offsets 2, 1, 0 reorders it to R, G, B.
            out.push_back(byte(at + 2));
            out.push_back(byte(at + 1));
            out.push_back(byte(at));
            if (n == 4) out.push_back(byte(at + 3));
        }
    }
    return out;
}

// Fixture whose helpers make a tiny known artwork, run a save or export through the same work
// request the application uses, and read the written files back.
class ArtworkSaveTest : public EngineBuffersTest {
protected:
    void SetUp() override {
        EngineBuffersTest::SetUp();
        setFreeMemory(100ull << 20);
    }
    // Every file name in these tests is placed under the fixture's folder dir.
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // A 3 by 2 artwork on (1, 2, 3) with distinct pixels.
    void makeArtwork(bool alpha) {
        f_sx = 3;
        f_sy = 2;
        // Both alpha settings start equal; a test that wants a different save choice sets
        // f_alphaBCGsave after this call.
        f_alphaBCG = alpha ? 1 : 0;
        f_alphaBCGsave = alpha ? 1 : 0;
        f_bcgR = 1;
        f_bcgG = 2;
        f_bcgB = 3;
        requestWork(WORK_NEW);
        app->newArtwork();
        unsigned char* p = app->artworkImage.getPixels();
        // Channel c of pixel i is 10i + 50c, and alpha is 100 + 20i, so pixel 5 is (50, 100, 150,
        // 200); no two pixels are equal.
        const int n = alpha ? 4 : 3;
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < n; ++c) p[i * n + c] = static_cast<unsigned char>(c == 3 ? 100 + 20 * i : 10 * i + 50 * c);
    }
    // Mirrors makeArtwork; when the file has alpha but the artwork had none, the expected alpha is
    // 255 (opaque).
    std::vector<int> expectedPixels(bool alpha, bool artworkAlpha) const {
        std::vector<int> v;
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < (alpha ? 4 : 3); ++c)
                v.push_back(c == 3 ? (artworkAlpha ? 100 + 20 * i : 255) : 10 * i + 50 * c);
        return v;
    }
    void save(const std::string& file, bool exporting) {
        f_export = exporting;
        // The export flag decides both the mode and which path field receives the name, so a save
        // never touches f_exportFile here.
        writePath(exporting ? f_exportFile : f_saveFile, file);
        requestWork(WORK_SAVE);
        app->saveArtwork();
        // Every save, failed or not, must leave the work state idle.
        EXPECT_EQ(workState(), WORK_IDLE);
    }
    static std::vector<char> bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Sorted so that listings compare equal to literal vectors; prefs.cfg sits in this folder too.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ArtworkSaveTest, FormatsChannelsPixelsAndComment) {
    struct Case {
        const char* name;
        bool artworkAlpha;
        bool saveAlpha;
        bool exporting;
        const char* magick;
        bool alphaInFile;
        bool lossless;
        const char* comment;
    } cases[] = {
        {"a.png", false, false, false, "PNG", false, true, "bRGB 1 2 3"},
        {"b.png", true, true, false, "PNG", true, true, "bRGB 1 2 3"},
        // Colour given an opaque alpha: the PNG writer leaves out an alpha
        // that is opaque everywhere.
        {"c.png", false, true, true, "PNG", false, true, "bRGB 1 2 3"},
        {"d.png", true, false, true, "PNG", false, true, "bRGB 1 2 3"},
        {"e.tga", false, false, false, "TGA", false, true, ""},
        {"f.tga", true, true, false, "TGA", true, true, ""},
        {"g.tif", false, false, true, "TIFF", false, true, ""},
        {"h.tif", true, true, false, "TIFF", true, true, ""},
        {"i.bmp", false, false, false, "BMP3", false, true, ""},
        {"j.bmp", true, false, true, "BMP3", false, true, ""},
        {"k.jpg", false, false, false, "JPEG", false, false, "bRGB 1 2 3"},
        {"l.jpg", true, true, false, "JPEG", false, false, ""},  // saved with its transparency: no comment
        {"m.jpg", true, false, true, "JPEG", false, false, "bRGB 1 2 3"},
        {"n.jpg", false, true, true, "JPEG", false, false, ""},  // an export: a save keeps the artwork as it is
        {"o.JPG", false, false, false, "JPEG", false, false, ""},  // the generic save
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(c.artworkAlpha);
        // Overrides the save choice that makeArtwork set equal to the artwork's own alpha.
        f_alphaBCGsave = c.saveAlpha ? 1 : 0;
        const std::string file = path(c.name);
        save(file, c.exporting);
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(fs::exists(file));
        // %m %w %h gives the format name ImageMagick detected together with the size, so a wrong
        // writer or a wrong size shows up here.
        EXPECT_EQ(identify(file, "%m %w %h"), std::string(c.magick) + " 3 2");
        EXPECT_EQ(identify(file, "%c"), c.comment);
        // For PNG the colour type is read straight from the file: offset 25 = 8 signature bytes +
        // 8 bytes of IHDR length and type + 4 width + 4 height + 1 bit depth.
        if (std::string(c.magick) == "PNG") {
            // Colour type in the header: 6 colour with alpha, 2 colour.
            EXPECT_EQ(bytesOf(file).at(25), c.alphaInFile ? 6 : 2);
        } else {
            EXPECT_EQ(identify(file, "%[channels]"), c.alphaInFile ? "srgba" : "srgb");
        }
        if (c.lossless) {
            // TGA goes through tgaPixels because of the row-order issue noted there; the other
            // lossless formats are decoded by ImageMagick.
            const std::vector<int> got = std::string(c.magick) == "TGA" ? tgaPixels(bytesOf(file))
                                                                        : decodedPixels(file, c.alphaInFile ? "rgba" : "rgb");
            EXPECT_EQ(got, expectedPixels(c.alphaInFile, c.artworkAlpha));
        }
        if (std::string(c.magick) == "JPEG") {
            // The o.JPG generic save is expected at quality 75; every other JPEG here is expected
            // at 99.
            EXPECT_EQ(identify(file, "%Q"), std::string(c.name) == "o.JPG" ? "75" : "99");
        }
    }
}

TEST_F(ArtworkSaveTest, ExportConvertsForStraightAlpha) {
    struct Case {
        int bcg;  // grey background
        std::vector<int> in, out;
    } cases[] = {
        {0, {51, 25, 0, 60}, {255, 125, 0, 120}},
        {255, {255, 230, 204, 60}, {255, 130, 0, 120}},
        {0, {0, 0, 0, 200}, {0, 0, 0, 255}},          // black stays, alpha doubled and clamped
        {255, {255, 255, 255, 10}, {255, 255, 255, 20}},  // white stays
        // Sum 384 is light: m = 16, E = 255/239; 255 - E*191 = 51.2, 255 - E*223 = 17.07.
        {128, {64, 32, 16, 1}, {51, 17, 0, 2}},
        // Sum 381 is dark: M = 64, E = 255/64; 127.5 and 63.75 truncate.
        {127, {64, 32, 16, 1}, {255, 127, 63, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bcg);
        makeArtwork(true);
        f_bcgR = f_bcgG = f_bcgB = c.bcg;
        unsigned char* p = app->artworkImage.getPixels();
        // All six pixels get the same input, so any one of them shows the conversion.
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 4; ++k) p[i * 4 + k] = static_cast<unsigned char>(c.in[k]);
        f_premultiAlpha = 1;
        const std::string file = path("straight" + std::to_string(c.bcg) + ".png");
        save(file, true);
        const std::vector<int> got = decodedPixels(file, "rgba");
        ASSERT_EQ(got.size(), 24u);
        // Only the last pixel (values 20 to 23) is compared. In the first case the darkest channel
        // scale is 255/51 = 5, so 51 and 25 become 255 and 125, and alpha 60 doubles to 120.
        EXPECT_EQ(std::vector<int>(got.begin() + 20, got.end()), c.out);
        // The conversion is applied to what is written, not to the artwork's pixel buffer.
        EXPECT_EQ(p[0], c.in[0]) << "the artwork itself is untouched";
    }
}

// The transparency choices belong to the export they came with: a save
// writes the artwork as it is, whatever choices were left, and once an
// export is written its choices are the artwork's own again.
TEST_F(ArtworkSaveTest, ASaveWritesTheArtworkAsItIsWhateverAnExportLeft) {
    struct Case {
        const char* name;
        bool artworkAlpha;
        int leftAlpha, leftStraight;  // the choices standing at the save
        const char* channels;
        const char* comment;
    } cases[] = {
        {"own.png", true, 0, 1, "srgba", "bRGB 1 2 3"},
        {"own.tga", true, 0, 0, "srgba", ""},
        {"own.jpg", true, 0, 1, "srgb", ""},  // with its transparency: no comment
        {"flat.jpg", false, 1, 0, "srgb", "bRGB 1 2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(c.artworkAlpha);
        // These stale export choices must not change what a plain save writes.
        f_alphaBCGsave = c.leftAlpha;
        f_premultiAlpha = c.leftStraight;
        const std::string file = path(c.name);
        save(file, false);
        EXPECT_EQ(identify(file, "%[channels]"), c.channels);
        EXPECT_EQ(identify(file, "%c"), c.comment);
        // Only for the PNG are pixels compared with the artwork, since it is lossless and keeps
        // alpha.
        if (std::string(c.name) == "own.png") {
            EXPECT_EQ(decodedPixels(file, "rgba"), expectedPixels(true, true)) << "colours converted";
        }
        // The title follows the saved file's name and the artwork's own alpha, not the leftover
        // choices.
        EXPECT_EQ(app->windowTitle, std::string(c.name) + (c.artworkAlpha ? " | 3x2 pixels with alpha" : " | 3x2 pixels") +
                                        " | FullRes | 100%");
    }

    // An export is written with its choices, which end with it.
    makeArtwork(true);
    // With a save name set, the title can show that an export does not rename the artwork.
    writePath(f_saveFile, path("work.png"));
    for (int straight : {0, 1}) {
        f_alphaBCGsave = straight;  // no alpha, or straight alpha
        f_premultiAlpha = straight;
        const std::string file = path("export" + std::to_string(straight) + ".png");
        save(file, true);
        EXPECT_EQ(identify(file, "%[channels]"), straight ? "srgba" : "srgb");
        if (straight) {
            // Straight alpha must change the written colours compared with the artwork's own
            // pixels.
            EXPECT_NE(decodedPixels(file, "rgba"), expectedPixels(true, true));
        }
        // After the export, the choices are back to the artwork's own: alpha on, straight alpha
        // off.
        EXPECT_EQ(f_alphaBCGsave.load(), 1);
        EXPECT_EQ(f_premultiAlpha.load(), 0);
        EXPECT_EQ(app->windowTitle, "work.png | 3x2 pixels with alpha | FullRes | 100%");
    }
}

TEST_F(ArtworkSaveTest, SaveClearsTheChangeMarkAndExportKeepsIt) {
    makeArtwork(false);
    f_changedPicture = true;
    f_showCursor = false;
    writePath(f_saveFile, path("art.png"));
    // An export to another file and format must leave the save name and the change mark alone.
    save(path("copy.bmp"), true);
    EXPECT_TRUE(f_changedPicture);
    // The export turns the cursor back on, having started with it hidden.
    EXPECT_TRUE(f_showCursor);
    EXPECT_EQ(readPath(f_saveFile), path("art.png"));
    EXPECT_EQ(app->windowTitle, "art.png | 3x2 pixels | FullRes | 100%");

    save(path("art.png"), false);
    EXPECT_FALSE(f_changedPicture);
    // A save also sets the export name, so the next export starts from it.
    EXPECT_EQ(readPath(f_exportFile), path("art.png")) << "a later export starts from the saved name";
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"art.png", "copy.bmp", "prefs.cfg"}))
        << "no temporary file is left behind";
}

TEST_F(ArtworkSaveTest, RelativeNamesAreTakenUnderTheDataFolder) {
    fs::create_directory(dir / "data");
    struct Case {
        const char* name;
        bool exporting;
        const char* magick;
        const char* comment;
    } cases[] = {
        {"rel.png", false, "PNG", "bRGB 1 2 3"},
        {"rel.jpg", true, "JPEG", "bRGB 1 2 3"},
        {"rel.bmp", false, "BMP3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(false);
        boxes.clear();
        f_changedPicture = true;
        save(c.name, c.exporting);
        EXPECT_TRUE(boxes.empty());
        // A save clears the mark (false != true) and an export keeps it (true != false).
        EXPECT_NE(f_changedPicture, !c.exporting);
        const std::string file = path(std::string("data/") + c.name);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(identify(file, "%m %w %h"), std::string(c.magick) + " 3 2");
        EXPECT_EQ(identify(file, "%c"), c.comment);
        // A relative name must land only under data, not beside it in dir.
        EXPECT_FALSE(fs::exists(path(c.name)));
    }
    // The data folder must not be prefixed twice.
    EXPECT_FALSE(fs::exists(dir / "data" / "data"));
    // Exactly the three written pictures, so no temporary file is left in data.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 3)
        << "no temporary file is left behind";

    // Opened again by the same relative name, its comment gives the background.
    f_bcgR = f_bcgG = f_bcgB = 0;
    // Set so that the loading step accepts the picture.
    f_maxTextureSize = 4096;
    writePath(f_loadFile, "rel.png");
    requestWork(WORK_LOAD);
    app->loadArtwork();
    EXPECT_TRUE(boxes.empty());
    // The background was zeroed first, so these values can only come from the bRGB comment written
    // by the save.
    EXPECT_EQ((std::vector<int>{f_bcgR, f_bcgG, f_bcgB}), (std::vector<int>{1, 2, 3}));
}

TEST_F(ArtworkSaveTest, SaveOverAnExistingPictureReplacesIt) {
    makeArtwork(false);
    const std::string file = path("art.png");
    save(file, false);
    fillArtwork({200, 100, 0});
    // The new background must reach the replacing file's comment.
    f_bcgR = 9;
    save(file, false);
    EXPECT_EQ(decodedPixels(file, "rgb")[0], 200);
    EXPECT_EQ(identify(file, "%c"), "bRGB 9 2 3");
    // Replacing leaves one file under the name, with no temporary file beside it.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"art.png", "prefs.cfg"}));
}

TEST_F(ArtworkSaveTest, FailedWritesAreReportedAndKeepTheChangeMark) {
    makeArtwork(false);
    // An existing PNG under a ".jpg" name is never overwritten by the JPEG writer.
    const std::string disguised = path("disguised.jpg");
    {
        ofImage img;
        img.allocate(2, 2, OF_IMAGE_COLOR);
        ASSERT_TRUE(img.saveImage(path("real.png")));
        // A real PNG under a .jpg name, so the JPEG writer meets a file whose content is another
        // format.
        fs::rename(path("real.png"), disguised);
    }
    const std::vector<char> old = bytesOf(disguised);
    struct Case {
        std::string file;
        bool exporting;
    } cases[] = {
        {path("no/such/folder/art.png"), false},
        {path("no/such/folder/art.jpg"), true},
        {disguised, false},
        {path("art.unknownformat"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        f_changedPicture = true;
        save(c.file, c.exporting);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Info");
        // Each failure box names the file it was about.
        EXPECT_NE(boxes[0].text.find(c.file), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(f_changedPicture);
    }
    // None of the failing saves may change the disguised file.
    EXPECT_EQ(bytesOf(disguised), old);
}

TEST_F(ArtworkSaveTest, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    makeArtwork(false);
    const std::string folder = path("locked");
    fs::create_directory(folder);
    const std::string file = folder + "/art.png";
    save(file, false);
    const std::vector<char> old = bytesOf(file);
    fillArtwork({200, 200, 200});
    // dir stays searchable for group and others, so the child that dropped to another user can
    // still reach the folder.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    // The folder becomes read and search only, so no file can be created or renamed inside it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);

    // The save runs in a child; as root it gives up its rights first, since
    // root writes into read-only folders.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 3 marks a failure to drop rights, kept apart from the outcome of the save
        // itself.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        boxes.clear();
        f_changedPicture = true;
        save(file, false);
        const bool reported = boxes.size() == 1 && boxes[0].text.find(file) != std::string::npos;
        // Exit code 0 only when one box named the file and the change mark was kept.
        _exit(reported && f_changedPicture ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write rights come back before any assertion can return, so the folder can still be cleaned
    // up.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported and the picture stays marked as changed";
    EXPECT_EQ(bytesOf(file), old);
    // The first entry listed in the folder must still be art.png.
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "art.png");
}

}  // namespace
