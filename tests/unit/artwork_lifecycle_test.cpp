// The artwork's life: the default artwork, new artworks, opening pictures
// with their background colour, the size checks, the canvas title and the
// fallbacks when memory runs out.
#include <filesystem>
#include <functional>

#include "core/files/MetadataHandler.h"
#include "undo_artwork_support.h"

namespace fs = std::filesystem;

namespace {

// Each test drives the engine through its work requests and reads the results back from the shared
// f_ settings, the engine's images and the recorded message boxes.
class ArtworkTest : public EngineBuffersTest {
protected:
    void SetUp() override {
        EngineBuffersTest::SetUp();
        setFreeMemory(100ull << 20);  // a small ring keeps the tests light
        // Largest texture side; the size tests lower it to 64 or 32 to reach the half-resolution
        // and refusal cases.
        f_maxTextureSize = 4096;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Sets both alpha flags the way the New dialog does, plus the background colour, then posts
    // WORK_NEW and expects the request to be finished afterwards.
    void newArtwork(int w, int h, bool alpha, int r, int g, int b) {
        f_sx = w;
        f_sy = h;
        f_alphaBCG = alpha ? 1 : 0;
        f_alphaBCGsave = alpha ? 1 : 0;  // the New dialog sets both
        f_bcgR = r;
        f_bcgG = g;
        f_bcgB = b;
        requestWork(WORK_NEW);
        app->newArtwork();
        EXPECT_EQ(workState(), WORK_IDLE);
    }
    void open(const std::string& file) {
        writePath(f_loadFile, file);
        requestWork(WORK_LOAD);
        app->loadArtwork();
        EXPECT_EQ(workState(), WORK_IDLE);
    }
    // A picture file of w by h written by the framework's image class, every
    // pixel `pixel` (1, 3 or 4 channels).
    void writePicture(const std::string& file, int w, int h, std::vector<int> pixel) {
        // The channel count picks the format: 1 is grey, 3 is colour and anything else is colour
        // with alpha. Every pixel gets the same value.
        ofImage img;
        img.allocate(w, h, pixel.size() == 1 ? OF_IMAGE_GRAYSCALE
                           : pixel.size() == 3 ? OF_IMAGE_COLOR
                                               : OF_IMAGE_COLOR_ALPHA);
        for (int i = 0; i < w * h; ++i)
            for (size_t c = 0; c < pixel.size(); ++c) img.getPixels()[i * pixel.size() + c] = pixel[c];
        ASSERT_TRUE(img.saveImage(file));
    }
    std::vector<int> background() const { return {f_bcgR, f_bcgG, f_bcgB}; }
    // Bytes are width times height times bpp/8; for example, 1000 by 500 at 32 bpp gives
    // 2,000,000.
    std::vector<unsigned char> artworkBytes() const {
        const unsigned char* p = app->artworkImage.getPixels();
        return std::vector<unsigned char>(p, p + size_t(app->artworkImage.width) * app->artworkImage.height *
                                                     (app->artworkImage.bpp / 8));
    }
    // Joins each box's text and caption as "text / caption", so a single comparison checks both.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> t;
        for (const Box& b : boxes) t.push_back(b.text + " / " + b.caption);
        return t;
    }
};

TEST_F(ArtworkTest, StartUpShowsTheDefaultBlackArtwork) {
    // Values set before setup show that setup overrides them: red 9 and alpha on still give a
    // black 24-bit artwork.
    delete app->settings;  // setup makes the engine's own
    app->settings = nullptr;
    f_bcgR = 9;
    f_alphaBCG = 1;
    app->setup();
    EXPECT_EQ(app->windowTitle, "corvelArtwork.png | 800x600 pixels | FullRes | 100%");
    EXPECT_EQ(app->artworkImage.width, 800);
    EXPECT_EQ(app->artworkImage.height, 600);
    EXPECT_EQ(app->artworkImage.bpp, 24);
    EXPECT_EQ(pixel(799, 599), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(background(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");
    EXPECT_EQ(readPath(f_exportFile), "corvelArtwork.png");
    EXPECT_FALSE(gSaveAs);
    EXPECT_TRUE(f_newArtwork);
    EXPECT_EQ(workState(), WORK_IDLE);
    // Spot checks at fixed entries of the palette tables that setup fills.
    EXPECT_EQ(paletteBasicRadd, 244);
    EXPECT_EQ(paletteSet[1500], 1);
    EXPECT_EQ(paletteBadd[1500], 225);
    EXPECT_TRUE(boxes.empty());
    app->exit();
}

TEST_F(ArtworkTest, NewTransparentArtworkStartsFullyTransparent) {
    // These flags and the old save name are set first, to show that a new artwork resets all of
    // them.
    gSaveAs = true;
    f_changedPicture = true;
    writePath(f_saveFile, "/somewhere/old.png");
    newArtwork(1000, 500, true, 255, 255, 255);
    EXPECT_EQ(app->artworkImage.bpp, 32);
    const std::vector<unsigned char> bytes = artworkBytes();
    ASSERT_EQ(bytes.size(), 1000u * 500 * 4);
    // Steps 4 bytes at a time: every pixel holds the chosen colour with alpha 0.
    for (size_t i = 0; i < bytes.size(); i += 4)
        ASSERT_EQ((std::vector<int>{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]}),
                  (std::vector<int>{255, 255, 255, 0}));
    EXPECT_EQ(app->windowTitle, "corvelArtwork.png | 1000x500 pixels with alpha | FullRes | 100%");
    EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");
    EXPECT_FALSE(gSaveAs) << "the next Save asks for a name";
    EXPECT_FALSE(f_changedPicture);
    EXPECT_EQ(f_alphaBCGsave, 1);
    EXPECT_FALSE(f_additive) << "Darken on a light background";
    EXPECT_TRUE(f_newArtwork);
    // The preview is half the artwork in each direction: 1000 by 500 gives 500 by 250.
    EXPECT_EQ(app->previewImage.width, 500);
    EXPECT_EQ(app->previewImage.height, 250);
}

TEST_F(ArtworkTest, HalfResolutionArtworkIsShownAtHalfSize) {
    // presetPreview 1 is half resolution; halving 301 by 99 with integer division gives the 150 by
    // 49 preview, and the artwork keeps no texture.
    f_presetPreview = 1;
    newArtwork(301, 99, false, 0, 0, 0);
    EXPECT_EQ(app->windowTitle, "corvelArtwork.png | 301x99 pixels | HalfRes | 50%");
    EXPECT_FALSE(app->artworkImage.isUsingTexture());
    EXPECT_EQ(app->previewImage.width, 150);
    EXPECT_EQ(app->previewImage.height, 49);
}

TEST_F(ArtworkTest, TitleNamesTheFileAfterItsLastFolder) {
    newArtwork(20, 10, false, 0, 0, 0);
    struct Case {
        const char* path;
        const char* starts;
    } cases[] = {
        {"/home/pat/pics/photo.png", "photo.png | 20x10"},
        {"photo.png", "photo.png | 20x10"},
        {"pics/photo.png", "photo.png | 20x10"},
        {"/photo.png", "/photo.png | 20x10"},  // the separator must stand past the first character
        {"C:\\pics\\photo.png", "C:\\pics\\photo.png | 20x10"},
    };
    for (const Case& c : cases) {
        app->setWindowName(c.path);
        // rfind with position 0 returns 0 only when the title starts with the expected text.
        EXPECT_EQ(app->windowTitle.rfind(c.starts, 0), 0u) << app->windowTitle;
    }
    // The zoom of 0.35 appears as 35%, and f_preview 1 appears as HalfRes.
    f_scalez = 0.35f;
    f_preview = 1;
    app->setWindowName("a.png");
    EXPECT_EQ(app->windowTitle, "a.png | 20x10 pixels | HalfRes | 35%");
}

TEST_F(ArtworkTest, OpenedPictureBecomesTheArtwork) {
    struct Case {
        const char* what;
        std::vector<int> filePixel;
        std::vector<int> artworkPixel;
        int alpha;
    } cases[] = {
        {"grey becomes RGB", {77}, {77, 77, 77}, 0},
        {"colour", {10, 200, 30}, {10, 200, 30}, 0},
        {"alpha is kept", {10, 200, 30, 40}, {10, 200, 30, 40}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newArtwork(40, 30, false, 0, 0, 0);
        gSaveAs = true;
        // The channel count is part of the name, so each case writes its own file: pic1.tif,
        // pic3.tif and pic4.tif.
        const std::string file = path(std::string("pic") + std::to_string(c.filePixel.size()) + ".tif");
        writePicture(file, 6, 4, c.filePixel);
        // Set before the open to show that opening marks the artwork as new and clears the changed
        // flag.
        f_newArtwork = false;
        f_changedPicture = true;
        open(file);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(pixel(5, 3), c.artworkPixel);
        EXPECT_EQ(f_alphaBCG, c.alpha);
        EXPECT_EQ(f_alphaBCGsave, c.alpha);
        EXPECT_EQ(readPath(f_saveFile), file);
        EXPECT_EQ(readPath(f_exportFile), file);
        EXPECT_TRUE(gSaveAs) << "opening keeps the save-as state";
        EXPECT_TRUE(app->pictureLoaded);
        EXPECT_EQ(app->loadedImage.width, 6);
        EXPECT_EQ(app->loadedImage.bpp, app->artworkImage.bpp);
        // The loaded copy matches the artwork byte for byte: 6 * 4 * 3 = 72 bytes without alpha
        // and 96 with it.
        EXPECT_EQ(std::vector<unsigned char>(app->loadedImage.getPixels(), app->loadedImage.getPixels() + 6 * 4 * (3 + c.alpha)),
                  artworkBytes());
        EXPECT_TRUE(f_newArtwork);
        EXPECT_FALSE(f_changedPicture);
        EXPECT_EQ(app->windowTitle, std::string(fs::path(file).filename()) + " | 6x4 pixels" +
                                        (c.alpha ? " with alpha" : "") + " | FullRes | 100%");
    }
}

// With a limit of 64: a side up to 64 opens at full resolution, a side up to 128 (twice the limit)
// opens at half resolution with an info box, and anything larger is refused. For example, 65 by 10
// goes half and 129 by 10 is refused.
TEST_F(ArtworkTest, PictureSizeAgainstTheLargestTexture) {
    f_maxTextureSize = 64;
    struct Case {
        int w, h;
        bool opened, half;
    } cases[] = {
        {64, 64, true, false}, {65, 10, true, true}, {10, 65, true, true}, {128, 128, true, true},
        {129, 10, false, false}, {10, 129, false, false}, {192, 192, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        boxes.clear();
        // A fresh 20 by 20 artwork for each case, so a refusal shows as a width of 20.
        newArtwork(20, 20, false, 0, 0, 0);
        const std::string file = path("size.png");
        writePicture(file, c.w, c.h, {1, 2, 3});
        open(file);
        EXPECT_EQ(app->artworkImage.width, c.opened ? c.w : 20);
        if (c.opened && c.half) {
            EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                                      "Low graphic memory, switching to Half Resolution mode. / Info: No enough graphic memory"}));
            EXPECT_EQ(f_presetPreview, 1);
            EXPECT_NE(app->windowTitle.find("| HalfRes | 50%"), std::string::npos);
        } else if (c.opened) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(f_presetPreview, 0);
        } else {
            EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                                      "Maximum graphic memory exceeded, could not load picture. / Info: No enough graphic memory"}));
        }
    }
}

TEST_F(ArtworkTest, RefusedPictureLeavesTheArtworkAndItsUndoRing) {
    f_maxTextureSize = 32;
    newArtwork(30, 20, false, 5, 5, 5);
    fillArtwork({90, 90, 90});
    // With a stroke ended, the next render writes the fill's undo step into the ring.
    app->strokeEnded = true;
    app->render();  // the stroke's undo step
    const std::vector<unsigned char> before = artworkBytes();
    const std::string title = app->windowTitle;
    f_changedPicture = true;
    // A chosen background colour that a refused open must not apply; the background stays at 5, 5,
    // 5.
    f_bcgR_choose = 200;

    const std::string file = path("big.png");
    // 97 exceeds 64, twice the 32-texel limit, so the picture is refused.
    writePicture(file, 97, 10, {1, 2, 3});  // more than twice 32
    open(file);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(artworkBytes(), before);
    EXPECT_EQ(app->windowTitle, title);
    EXPECT_EQ(background(), (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(f_changedPicture);
    EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");

    // Undo goes back to the 5, 5, 5 artwork from before the fill, so the ring survived the
    // refusal.
    requestWork(WORK_UNDO);
    app->render();
    EXPECT_EQ(pixel(3, 3), (std::vector<int>{5, 5, 5})) << "still undoable";
}

TEST_F(ArtworkTest, BackgroundFromTheCommentOrEstimated) {
    // Mostly (10, 20, 30), so the estimate differs from the comment's colour.
    struct Case {
        const char* comment;  // null: no comment at all
        std::vector<int> expected;
    } cases[] = {
        {"bRGB 255 255 255", {255, 255, 255}},
        {"bRGB 1 2 3", {1, 2, 3}},
        {"  bRGB   4 5  6  ", {4, 5, 6}},
        {"bRGB 7 8 9 and more", {7, 8, 9}},
        {"bRGB 1 2", {10, 20, 30}},          // three pieces
        {"bRGB red green blue", {10, 20, 30}},  // not numbers
        {"bRGB 12abc 2 3", {10, 20, 30}},
        {"bRGB 300 2 3", {10, 20, 30}},      // out of range
        {"bRGB -1 2 3", {10, 20, 30}},
        {"xbRGB 1 2 3", {10, 20, 30}},       // first piece not exactly bRGB
        {"made by hand", {10, 20, 30}},
        {nullptr, {10, 20, 30}},
    };
    // The counter gives each case its own file, c0.png, c1.png and so on, so no comment is left
    // over from an earlier case.
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment ? c.comment : "(none)");
        const std::string file = path("c" + std::to_string(k++) + ".png");
        writePicture(file, 5, 4, {10, 20, 30});
        // Only cases with a comment write one; the null case opens the bare picture.
        if (c.comment != nullptr) {
            MetadataHandler handler(file.c_str());
            ASSERT_TRUE(handler.WriteCommentPng(c.comment));
        }
        open(file);
        EXPECT_EQ(background(), c.expected);
    }
}

TEST_F(ArtworkTest, CommentIsReadOnlyUnderItsOwnExtensions) {
    const std::string png = path("white.png");
    writePicture(png, 4, 4, {10, 20, 30});
    {
        MetadataHandler handler(png.c_str());
        ASSERT_TRUE(handler.WriteCommentPng("bRGB 255 255 255"));
    }
    struct Case {
        const char* name;
        std::vector<int> expected;
    } cases[] = {{"a.png", {255, 255, 255}}, {"a.PNG", {255, 255, 255}}, {"a.Png", {10, 20, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A distinct name per case means copy_file never meets an existing target.
        fs::copy_file(png, path(c.name));
        open(path(c.name));
        EXPECT_EQ(background(), c.expected);
    }

    // Automatic colour off: the Open dialog's choice stands.
    f_findAutoBcgColor = false;
    // The chosen colour is used as is, even though the file carries a white comment.
    f_bcgR_choose = 1;
    f_bcgG_choose = 2;
    f_bcgB_choose = 3;
    open(png);
    EXPECT_EQ(background(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ArtworkTest, BackgroundEstimate) {
    struct Case {
        const char* what;
        int channels;
        std::vector<std::pair<int, std::vector<int>>> pixels;  // index in a 4x3 picture, value; the rest `rest`
        std::vector<int> rest;
        std::vector<int> expected;
    } cases[] = {
        {"one colour", 3, {}, {10, 20, 30}, {10, 20, 30}},
        // Six black and six white pixels: equal counts, the darker wins.
        {"half black, half white", 3, {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, {255, 255, 255}},
                                       {4, {255, 255, 255}}, {5, {255, 255, 255}}, {6, {255, 255, 255}}},
         {0, 0, 0}, {0, 0, 0}},
        // (30, 30, 31) and (31, 30, 30) share the brightness class 30: the
        // class's last pixel in column order gives the colour. Column 3 is
        // scanned last; its bottom pixel is index 11.
        {"last pixel of the winning class", 3, {{11, {31, 30, 30}}, {7, {31, 30, 30}}}, {30, 30, 31}, {31, 30, 30}},
        // Column order: pixel (0, 2) = index 8 comes before (2, 0) = index 2.
        {"first transparent pixel by columns", 4, {{2, {1, 1, 1, 0}}, {8, {2, 2, 2, 0}}}, {50, 60, 70, 255}, {2, 2, 2}},
        {"no transparent pixel keeps the chosen colour", 4, {}, {50, 60, 70, 1}, {7, 8, 9}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofImage img;
        img.allocate(4, 3, c.channels == 3 ? OF_IMAGE_COLOR : OF_IMAGE_COLOR_ALPHA);
        // Fills every pixel with `rest`, then overwrites the listed indices. An index is y * 4 +
        // x, so 8 is (0, 2) and 2 is (2, 0).
        for (int i = 0; i < 12; ++i)
            for (int ch = 0; ch < c.channels; ++ch) img.getPixels()[i * c.channels + ch] = c.rest[ch];
        for (const auto& p : c.pixels)
            for (int ch = 0; ch < c.channels; ++ch) img.getPixels()[p.first * c.channels + ch] = p.second[ch];
        const std::string file = path("e" + std::to_string(k++) + ".tga");
        ASSERT_TRUE(img.saveImage(file));
        // The Open dialog's colour; the alpha case without any transparent pixel expects exactly
        // this.
        f_bcgR_choose = 7;
        f_bcgG_choose = 8;
        f_bcgB_choose = 9;
        open(file);
        EXPECT_EQ(background(), c.expected);
    }
}

// The same rule on a picture large enough that reading it column by column
// and reading it row by row part: which pixel comes first or last depends
// on the order.
TEST_F(ArtworkTest, BackgroundEstimateReadsThePictureInColumnOrder) {
    using Colour = std::vector<int>;
    const Colour dark{30, 30, 31}, white{255, 255, 255}, a{31, 30, 30}, b{30, 31, 30};
    struct Case {
        const char* what;
        int channels;
        std::function<Colour(int x, int y)> pixel;
        Colour expected;
    } cases[] = {
        // The class of (30, 30, 31) wins; its pixels fill the columns left
        // of 40, and column 40 holds one or two more of other colours.
        {"the rightmost pixel of the class, however high", 3,
         [&](int x, int y) { return x < 40 ? dark : x == 40 && y == 0 ? a : white; }, a},
        {"the lowest of the rightmost", 3,
         [&](int x, int y) { return x < 40 ? dark : x == 40 && y == 5 ? a : x == 40 && y == 30 ? b : white; }, b},
        {"the leftmost transparent pixel, however low", 4,
         [](int x, int y) {
             return x == 40 && y == 0 ? Colour{1, 1, 1, 0} : x == 10 && y == 47 ? Colour{2, 2, 2, 0} : Colour{50, 60, 70, 255};
         },
         {2, 2, 2}},
        {"the topmost of the leftmost", 4,
         [](int x, int y) {
             return x == 10 && y == 30 ? Colour{3, 3, 3, 0} : x == 10 && y == 5 ? Colour{4, 4, 4, 0} : Colour{50, 60, 70, 255};
         },
         {4, 4, 4}},
    };
    // Larger than the 4 by 3 picture, so column order and row order pick different pixels; byte
    // offset is (y * W + x) * channels.
    constexpr int W = 64, H = 48;
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofImage img;
        img.allocate(W, H, c.channels == 3 ? OF_IMAGE_COLOR : OF_IMAGE_COLOR_ALPHA);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Colour v = c.pixel(x, y);
                for (int ch = 0; ch < c.channels; ++ch) img.getPixels()[(y * W + x) * c.channels + ch] = v[ch];
            }
        const std::string file = path("order" + std::to_string(k++) + ".tga");
        ASSERT_TRUE(img.saveImage(file));
        open(file);
        EXPECT_EQ(background(), c.expected);
    }
}

TEST_F(ArtworkTest, ArtworkImagesThatCannotBeHadFallBackToTheDefault) {
    // With alpha, 200000 * 200000 * 4 bytes is 160 GB, which cannot be allocated.
    newArtwork(200000, 200000, true, 255, 255, 255);  // far more than the machine's memory
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Could not allocate enough memory, changing to default settings. / Info: Not enough memory"}));
    // The fallback is the default artwork: 800 by 600, black, no alpha, and f_sx reset to 800.
    EXPECT_EQ(app->windowTitle, "corvelArtwork.png | 800x600 pixels | FullRes | 100%");
    EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(f_sx, 800);
    EXPECT_EQ(f_alphaBCG, 0);
    // Falling back must not end the program.
    EXPECT_TRUE(exits.empty());
}

TEST_F(ArtworkTest, BuffersThatCannotBeHadFallBackToTheDefault) {
    struct Case {
        const char* what;
        bool open;
    } cases[] = {{"new", false}, {"open", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        newArtwork(40, 30, false, 0, 0, 0);
        const std::string file = path("p.png");
        writePicture(file, 50, 40, {9, 9, 9});
        app->calls = 0;
        app->failAt = 1;  // the first accumulation buffer
        if (c.open) {
            open(file);
        } else {
            newArtwork(640, 480, true, 1, 2, 3);
        }
        // Reset before the checks, so the next case allocates normally.
        app->failAt = 0;
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(app->windowTitle, "corvelArtwork.png | 800x600 pixels | FullRes | 100%");
        EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");
        // After the fallback no picture counts as loaded, and badFrees counts no faulty release of
        // the buffers.
        EXPECT_FALSE(app->pictureLoaded);
        EXPECT_EQ(app->badFrees, 0);
    }
}

TEST_F(ArtworkTest, NoMemoryEvenForTheDefaultEndsTheProgramOnce) {
    newArtwork(40, 30, false, 0, 0, 0);
    // Every allocation now fails, including the one for the default artwork.
    app->failAll = true;
    newArtwork(640, 480, false, 0, 0, 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Could not allocate enough memory, changing to default settings. / Info: Not enough memory",
                              "Could not allocate enough memory even for the default artwork. Corvel Painter will close. / "
                              "Info: Not enough memory"}));
    // Two boxes, the fallback notice and then the closing notice, followed by exactly one exit
    // with code 1; the request still ends at WORK_IDLE.
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(workState(), WORK_IDLE);
    // Allocation works again before the final check and the rest of the test.
    app->failAll = false;
    EXPECT_EQ(app->badFrees, 0);
}

}  // namespace
