// Image class: files in every format, pixel layout against FreeImage itself,
// type changes, resizing, copies, failures and texture upload requests.
// Runs headless: no display, no GL context.

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ofw/ofImage.h"

namespace fs = std::filesystem;

namespace {

int channels(ofImageType t) {
    return t == OF_IMAGE_GRAYSCALE ? 1 : t == OF_IMAGE_COLOR ? 3 : 4;
}

std::vector<unsigned char> bytesOf(const ofImage& img) {
    const unsigned char* p = img.getPixels();
    if (p == nullptr) return {};
    return std::vector<unsigned char>(p, p + static_cast<size_t>(img.width) * img.height * (img.bpp / 8));
}

// Every byte different from its neighbours, so a swapped channel, a flipped
// row or a padding mistake shows.
void fillPattern(ofImage& img) {
    const size_t n = static_cast<size_t>(img.width) * img.height * (img.bpp / 8);
    for (size_t i = 0; i < n; ++i) img.getPixels()[i] = static_cast<unsigned char>(i * 37 + 11);
}

// Smooth picture for the lossy format.
void fillGradient(ofImage& img) {
    const int n = img.bpp / 8;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < n; ++c)
                img.getPixels()[(y * img.width + x) * n + c] = static_cast<unsigned char>(
                    c == 0 ? x * 6 : c == 1 ? y * 6 : c == 2 ? 128 : 200);
}

void fillWith(ofImage& img, const std::vector<int>& pixel) {
    const size_t count = static_cast<size_t>(img.width) * img.height;
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < pixel.size(); ++c) img.getPixels()[i * pixel.size() + c] = pixel[c];
}

std::vector<int> pixelAt(const ofImage& img, int x, int y) {
    const int n = img.bpp / 8;
    const unsigned char* p = img.getPixels() + (static_cast<size_t>(y) * img.width + x) * n;
    return std::vector<int>(p, p + n);
}

std::string readHead(const fs::path& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(&s[0], static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Distinct colours at the four corners of a 3 by 2 picture (x, y, R, G, B, A).
struct Corner {
    int x, y, r, g, b, a;
};
const Corner kCorners[] = {
    {0, 0, 250, 10, 20, 200}, {2, 0, 15, 240, 25, 150}, {0, 1, 30, 35, 230, 100}, {2, 1, 245, 235, 5, 50}};

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // array. Every test gets its own fresh folder.
        char pattern[] = "/tmp/ofw_image_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Removes the folder and all of its contents. Errors go into `ec` and are ignored, so a failed
    // cleanup never fails the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    // Makes a file with ImageMagick; false when it is not installed.
    // `prefix` names the output format ("png48:") when the extension is not enough.
    bool convert(const std::string& args, const std::string& name, const std::string& prefix = "") const {
        // Asks the shell whether convert is on PATH. A false result lets the caller skip the test
        // instead of failing it.
        if (std::system("command -v convert >/dev/null 2>&1") != 0) return false;
        // Only the target path is single-quoted, with the format prefix outside the quotes
        // (png48:'/tmp/...'). `args` is passed as it stands, so each case quotes its own xc:
        // colours.
        const std::string cmd = "convert " + args + " " + prefix + "'" + file(name) + "' 2>/dev/null";
        // Success needs both exit status 0 and the output file on disk.
        return std::system(cmd.c_str()) == 0 && fs::exists(dir / name);
    }

    fs::path dir;
};

TEST_F(ImageFiles, RoundTripThroughEveryFormat) {
    struct Case {
        const char* ext;
        ofImageType saved;
        ofImageType loaded;
        bool exact;
    };
    const Case cases[] = {
        {"png", OF_IMAGE_GRAYSCALE, OF_IMAGE_GRAYSCALE, true},
        {"png", OF_IMAGE_COLOR, OF_IMAGE_COLOR, true},
        {"png", OF_IMAGE_COLOR_ALPHA, OF_IMAGE_COLOR_ALPHA, true},
        {"tga", OF_IMAGE_COLOR, OF_IMAGE_COLOR, true},
        {"tga", OF_IMAGE_COLOR_ALPHA, OF_IMAGE_COLOR_ALPHA, true},
        {"tif", OF_IMAGE_COLOR, OF_IMAGE_COLOR, true},
        {"tiff", OF_IMAGE_COLOR_ALPHA, OF_IMAGE_COLOR_ALPHA, true},
        {"bmp", OF_IMAGE_COLOR, OF_IMAGE_COLOR, true},
        {"bmp", OF_IMAGE_COLOR_ALPHA, OF_IMAGE_COLOR_ALPHA, true},
        {"jpg", OF_IMAGE_GRAYSCALE, OF_IMAGE_GRAYSCALE, false},
        {"jpg", OF_IMAGE_COLOR, OF_IMAGE_COLOR, false},
        {"jpeg", OF_IMAGE_COLOR_ALPHA, OF_IMAGE_COLOR, false},  // alpha dropped
    };
    for (const Case& c : cases) {
        // The numeric type value is part of the name, so two cases with the same extension write
        // different files.
        const std::string name = std::string("round_") + std::to_string(c.saved) + "." + c.ext;
        SCOPED_TRACE(name);
        ofImage out;
        // Lossy cases use 32 by 24 so that fillGradient's x*6 and y*6 stay below 256 (at most 186
        // and 138).
        out.allocate(c.exact ? 7 : 32, c.exact ? 5 : 24, c.saved);  // 7 wide: rows need padding
        c.exact ? fillPattern(out) : fillGradient(out);
        ASSERT_TRUE(out.saveImage(file(name)));

        ofImage in;
        ASSERT_TRUE(in.loadImage(file(name)));
        // The jpeg case with alpha checks that it comes back as three-channel colour.
        ASSERT_EQ(in.type, c.loaded);
        ASSERT_EQ(in.bpp, channels(c.loaded) * 8);
        ASSERT_EQ(in.getWidth(), out.getWidth());
        ASSERT_EQ(in.getHeight(), out.getHeight());
        if (c.exact) {
            EXPECT_EQ(bytesOf(in), bytesOf(out));
            continue;
        }
        // Channel counts can differ between saved and loaded images, so each side is indexed with
        // its own stride. Only the loaded channels are compared. For the jpeg alpha case nIn = 3
        // and nOut = 4, so pixel i compares in[3i..3i+2] with out[4i..4i+2].
        const int nIn = channels(c.loaded), nOut = channels(c.saved);
        double sum = 0;
        for (int i = 0; i < out.width * out.height; ++i)
            for (int k = 0; k < nIn; ++k) sum += std::abs(in.getPixels()[i * nIn + k] - out.getPixels()[i * nOut + k]);
        // The mean absolute error per compared channel must stay under 3 levels out of 255.
        EXPECT_LT(sum / (out.width * out.height * nIn), 3.0);
    }
}

// Writes the four corners through ofImage and reads the file back with FreeImage itself, so a
// channel swap or a flipped row in the saver shows.
TEST_F(ImageFiles, SavedFilesHaveTheLibrarysRowAndChannelOrder) {
    for (const char* ext : {"png", "bmp", "tga", "tif"}) {
        for (ofImageType t : {OF_IMAGE_COLOR, OF_IMAGE_COLOR_ALPHA}) {
            const std::string name = std::string("corners_") + std::to_string(t) + "." + ext;
            SCOPED_TRACE(name);
            ofImage img;
            img.allocate(3, 2, t);
            for (const Corner& k : kCorners) {
                // ofImage's buffer is top row first with tightly packed channels.
                unsigned char* p = img.getPixels() + (k.y * 3 + k.x) * channels(t);
                p[0] = k.r, p[1] = k.g, p[2] = k.b;
                if (t == OF_IMAGE_COLOR_ALPHA) p[3] = k.a;
            }
            ASSERT_TRUE(img.saveImage(file(name)));

            // The format is detected from the file's content, not taken from the extension.
            FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(file(name).c_str()), file(name).c_str());
            ASSERT_NE(dib, nullptr);
            for (const Corner& k : kCorners) {
                RGBQUAD q;
                // For a 2-row image, 1 - y is height-1-y, so this flip holds only because the
                // picture is 2 high.
                ASSERT_TRUE(FreeImage_GetPixelColor(dib, k.x, 1 - k.y, &q));  // library rows run bottom-up
                EXPECT_EQ((std::vector<int>{q.rgbRed, q.rgbGreen, q.rgbBlue}), (std::vector<int>{k.r, k.g, k.b}))
                    << "corner " << k.x << "," << k.y;
                if (t == OF_IMAGE_COLOR_ALPHA) {
                    // FreeImage keeps the alpha of a 32-bit pixel in rgbReserved.
                    EXPECT_EQ(q.rgbReserved, k.a);
                }
            }
            FreeImage_Unload(dib);
        }
    }
}

// The reverse direction: FreeImage writes a bottom-up bitmap, and ofImage must present it with row
// 0 on top.
TEST_F(ImageFiles, LoadsFilesWrittenByTheLibraryTopRowFirst) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        FIBITMAP* dib = FreeImage_Allocate(3, 2, bits, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        ASSERT_NE(dib, nullptr);
        for (const Corner& k : kCorners) {
            RGBQUAD q{static_cast<BYTE>(k.b), static_cast<BYTE>(k.g), static_cast<BYTE>(k.r), static_cast<BYTE>(k.a)};
            // In the 24-bit bitmap the fourth byte of q has no place to go, so alpha is only
            // expected back for 32 bits.
            FreeImage_SetPixelColor(dib, k.x, 1 - k.y, &q);
        }
        const std::string path = file("library" + std::to_string(bits) + ".png");
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, path.c_str()));
        FreeImage_Unload(dib);

        ofImage img;
        ASSERT_TRUE(img.loadImage(path));
        for (const Corner& k : kCorners) {
            std::vector<int> expected{k.r, k.g, k.b};
            if (bits == 32) expected.push_back(k.a);
            EXPECT_EQ(pixelAt(img, k.x, k.y), expected) << "corner " << k.x << "," << k.y;
        }
    }
}

// Subclasses that hand the library bytes already in its order get them copied
// untouched, only rows reordered.
TEST(ImageBitmap, RawBitmapCopiesBytesAsTheyAre) {
    // Subclassing is the way to reach getBmpFromPixels from the test, since the call is made from
    // inside an ofImage subclass.
    struct RawImage : ofImage {
        FIBITMAP* raw() { return getBmpFromPixels(myPixels); }
    };
    RawImage img;
    // With no pixels allocated, the conversion yields no bitmap.
    EXPECT_EQ(img.raw(), nullptr);
    img.allocate(3, 2, OF_IMAGE_COLOR);
    fillPattern(img);
    FIBITMAP* dib = img.raw();
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(dib), 24u);
    for (int y = 0; y < 2; ++y) {
        // Each row holds 3 pixels of 3 bytes, so 9 bytes are compared. Scanlines are read
        // bottom-up, and any trailing row padding in the bitmap lies past byte 9 and is not
        // checked.
        const BYTE* row = FreeImage_GetScanLine(dib, 1 - y);
        EXPECT_EQ(std::vector<int>(row, row + 9), (std::vector<int>(img.getPixels() + y * 9, img.getPixels() + y * 9 + 9)));
    }
    FreeImage_Unload(dib);
}

TEST_F(ImageFiles, ConvertsGreyPaletteAndSixteenBitFiles) {
    struct Case {
        const char* name;
        const char* args;
        const char* prefix;
        ofImageType type;
        std::vector<int> pixel;
    };
    const Case cases[] = {
        {"grey8.png", "-size 5x4 xc:'rgb(90,90,90)' -colorspace Gray -depth 8 -define png:color-type=0", "",
         OF_IMAGE_GRAYSCALE, {90}},
        {"grey16.png",
         "-size 5x4 xc:'rgb(90,90,90)' -colorspace Gray -depth 16 -define png:color-type=0 -define png:bit-depth=16", "",
         OF_IMAGE_GRAYSCALE, {90}},
        {"grey8.tif", "-size 5x4 xc:'rgb(90,90,90)' -colorspace Gray -depth 8", "", OF_IMAGE_GRAYSCALE, {90}},
        {"bilevel.png", "-size 5x4 xc:white -monochrome", "", OF_IMAGE_GRAYSCALE, {255}},
        {"palette.png", "-size 5x4 xc:'rgb(200,100,50)'", "png8:", OF_IMAGE_COLOR, {200, 100, 50}},
        {"transparent.png", "-size 5x4 xc:'rgba(200,100,50,0)'", "png8:", OF_IMAGE_COLOR_ALPHA,
         {200, 100, 50, 0}},
        {"rgb16.png", "-size 5x4 xc:'rgb(200,100,50)' -depth 16", "png48:", OF_IMAGE_COLOR, {200, 100, 50}},
        {"rgb16.tif", "-size 5x4 xc:'rgb(200,100,50)' -depth 16", "", OF_IMAGE_COLOR, {200, 100, 50}},
        {"rgba16.png", "-size 5x4 xc:'rgba(200,100,50,0.4)' -depth 16", "png64:", OF_IMAGE_COLOR_ALPHA,
         {200, 100, 50, 102}},
        {"greyalpha.png", "-size 5x4 xc:'rgba(90,90,90,0.4)' -define png:color-type=4", "", OF_IMAGE_COLOR_ALPHA,
         {90, 90, 90, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GTEST_SKIP returns from the whole test, so the first missing convert skips every
        // remaining case.
        if (!convert(c.args, c.name, c.prefix)) GTEST_SKIP() << "ImageMagick convert is not available";
        ofImage img;
        ASSERT_TRUE(img.loadImage(file(c.name)));
        EXPECT_EQ(img.type, c.type);
        EXPECT_EQ(img.bpp, channels(c.type) * 8);
        EXPECT_EQ(img.getWidth(), 5);
        EXPECT_EQ(img.getHeight(), 4);
        // Samples the rightmost column on the top and bottom rows. The tolerance of 1 absorbs
        // 16-bit to 8-bit rounding and alpha 0.4*255 = 102.
        for (int y : {0, 3}) {
            const std::vector<int> got = pixelAt(img, 4, y);
            ASSERT_EQ(got.size(), c.pixel.size());
            for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.pixel[k], 1) << "channel " << k;
        }
    }
}

TEST_F(ImageFiles, UnreadableFilesFailAndKeepThePixels) {
    { std::ofstream(file("text.png")) << "not a picture"; }
    { std::ofstream(file("empty.png")); }
    fs::create_directory(dir / "folder.png");
    {
        ofImage good;
        good.allocate(16, 16, OF_IMAGE_COLOR);
        ASSERT_TRUE(good.saveImage(file("good.png")));
        // Keeps the first 40 bytes of a valid PNG: the signature and the start of its header, but
        // no complete image data.
        const std::string head = readHead(dir / "good.png", 40);
        std::ofstream(file("truncated.png"), std::ios::binary) << head;
    }
    ofImage img;
    img.allocate(4, 3, OF_IMAGE_COLOR_ALPHA);
    fillPattern(img);
    const std::vector<unsigned char> before = bytesOf(img);
    // Each failing load must leave the type and every pixel byte as they were before.
    for (const char* name : {"missing.png", "text.png", "empty.png", "folder.png", "truncated.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(img.loadImage(file(name)));
        EXPECT_EQ(img.type, OF_IMAGE_COLOR_ALPHA);
        EXPECT_EQ(bytesOf(img), before);
    }
}

TEST_F(ImageFiles, SaveFailuresAreReported) {
    { std::ofstream(file("plain")) << "x"; }
    ofImage img;
    EXPECT_FALSE(img.saveImage(file("unallocated.png")));
    img.allocate(4, 3, OF_IMAGE_COLOR);
    // Failure cases: a missing parent folder, a parent that is a plain file, an unknown extension,
    // no extension at all, and the folder itself as the target.
    for (const std::string& path : {file("no/such/folder/a.png"), file("plain/a.png"), file("kind.xyz"),
                                    file("noextension"), dir.string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(img.saveImage(path));
    }
    EXPECT_FALSE(fs::exists(dir / "unallocated.png"));
    EXPECT_FALSE(fs::exists(dir / "kind.xyz"));
}

TEST_F(ImageFiles, AnExistingFileKeepsItsFormatWhateverItsName) {
    ofImage img;
    img.allocate(5, 4, OF_IMAGE_COLOR);
    fillPattern(img);
    // The file is saved as PNG, renamed to .jpg, and saved again under that name. The header check
    // shows the format follows the existing file's content rather than its extension.
    ASSERT_TRUE(img.saveImage(file("a.png")));
    fs::rename(dir / "a.png", dir / "a.jpg");
    ASSERT_TRUE(img.saveImage(file("a.jpg")));
    EXPECT_EQ(readHead(dir / "a.jpg", 8), std::string(kPngSignature, 8));
    ofImage back;
    ASSERT_TRUE(back.loadImage(file("a.jpg")));
    // A byte-exact reload also confirms that the lossless format was kept.
    EXPECT_EQ(bytesOf(back), bytesOf(img));
}

TEST_F(ImageFiles, RelativePathsLiveUnderData) {
    const fs::path previous = fs::current_path();
    // Works inside the temporary folder so the relative "data" folder is created there and removed
    // with it.
    fs::current_path(dir);
    fs::create_directory("data");
    ofImage img;
    img.allocate(2, 2, OF_IMAGE_COLOR);
    const bool saved = img.saveImage("rel.png");
    // A temporary image does the load, so the result cannot come from the saving image's own
    // pixels.
    const bool loaded = ofImage().loadImage("rel.png");
    // The results are kept in bools so the working folder is restored before any check runs.
    fs::current_path(previous);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(fs::exists(dir / "data" / "rel.png"));
}

TEST_F(ImageFiles, TiffFilesKeepStderrQuiet) {
    ofImage img;
    img.allocate(4, 4, OF_IMAGE_COLOR);
    ::testing::internal::CaptureStderr();
    const bool saved = img.saveImage(file("quiet.tif"));
    const bool loaded = img.loadImage(file("quiet.tif"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(err, "");
}

TEST(ImageType, ConvertsEveryPixel) {
    struct Case {
        ofImageType from;
        std::vector<int> in;
        ofImageType to;
        std::vector<int> out;
    };
    const Case cases[] = {
        {OF_IMAGE_GRAYSCALE, {77}, OF_IMAGE_COLOR, {77, 77, 77}},
        {OF_IMAGE_GRAYSCALE, {77}, OF_IMAGE_COLOR_ALPHA, {77, 77, 77, 255}},
        {OF_IMAGE_COLOR, {10, 20, 30}, OF_IMAGE_COLOR_ALPHA, {10, 20, 30, 255}},
        {OF_IMAGE_COLOR_ALPHA, {10, 20, 30, 40}, OF_IMAGE_COLOR, {10, 20, 30}},
        // Rec. 709 luma: 0.2126 R + 0.7152 G + 0.0722 B, rounded.
        {OF_IMAGE_COLOR, {255, 0, 0}, OF_IMAGE_GRAYSCALE, {54}},
        {OF_IMAGE_COLOR, {0, 255, 0}, OF_IMAGE_GRAYSCALE, {182}},
        {OF_IMAGE_COLOR, {0, 0, 255}, OF_IMAGE_GRAYSCALE, {18}},
        {OF_IMAGE_COLOR, {255, 255, 255}, OF_IMAGE_GRAYSCALE, {255}},
        {OF_IMAGE_COLOR_ALPHA, {100, 150, 200, 0}, OF_IMAGE_GRAYSCALE, {143}},
        {OF_IMAGE_COLOR, {10, 20, 30}, OF_IMAGE_UNDEFINED, {10, 20, 30}},  // ignored
    };
    // For the RGBA case the alpha is ignored: 0.2126*100 + 0.7152*150 + 0.0722*200 = 21.26 +
    // 107.28 + 14.44 = 142.98, which rounds to 143.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        ofImage img;
        img.allocate(3, 2, c.from);
        fillWith(img, c.in);
        img.setImageType(c.to);
        // An OF_IMAGE_UNDEFINED target leaves the type, bpp and pixels unchanged.
        const ofImageType expected = c.to == OF_IMAGE_UNDEFINED ? c.from : c.to;
        EXPECT_EQ(img.type, expected);
        EXPECT_EQ(img.bpp, channels(expected) * 8);
        EXPECT_EQ(img.getWidth(), 3);
        EXPECT_EQ(img.getHeight(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(img, x, y), c.out) << x << "," << y;
    }
    ofImage empty;
    // Changing the type of an empty image must not allocate anything.
    empty.setImageType(OF_IMAGE_COLOR);
    EXPECT_FALSE(empty.isAllocated());
    EXPECT_EQ(empty.getPixels(), nullptr);
}

TEST(ImageResize, ChangesSizeAndKeepsTheColour) {
    struct Case {
        ofImageType type;
        std::vector<int> colour;
    };
    const Case cases[] = {{OF_IMAGE_GRAYSCALE, {90}},
                          {OF_IMAGE_COLOR, {10, 200, 30}},
                          {OF_IMAGE_COLOR_ALPHA, {10, 200, 30, 77}}};
    for (const Case& c : cases) {
        // Upscales 7 by 5 to 13 by 9, then downscales to 3 by 2. A uniform colour must survive
        // within 1 level, with the type and bpp unchanged.
        for (auto [w, h] : {std::pair{13, 9}, std::pair{3, 2}}) {
            SCOPED_TRACE(::testing::Message() << c.type << " to " << w << "x" << h);
            ofImage img;
            img.allocate(7, 5, c.type);
            fillWith(img, c.colour);
            img.resize(w, h);
            ASSERT_EQ(img.getWidth(), w);
            ASSERT_EQ(img.getHeight(), h);
            ASSERT_EQ(img.type, c.type);
            ASSERT_EQ(img.bpp, channels(c.type) * 8);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::vector<int> p = pixelAt(img, x, y);
                    for (size_t k = 0; k < p.size(); ++k) ASSERT_NEAR(p[k], c.colour[k], 1) << x << "," << y;
                }
        }
    }
}

TEST(ImageCopy, CopiesAreIndependent) {
    using CopyFn = std::unique_ptr<ofImage> (*)(const ofImage& src);
    const std::pair<const char*, CopyFn> ways[] = {
        {"copy constructor", [](const ofImage& s) { return std::make_unique<ofImage>(s); }},
        {"assignment",
         [](const ofImage& s) {
             auto d = std::make_unique<ofImage>();
             // The assignment and clone targets start as 2 by 2 grayscale, so the copy must
             // replace the size, type and buffer, not just fill them.
             d->allocate(2, 2, OF_IMAGE_GRAYSCALE);
             *d = s;
             return d;
         }},
        {"clone",
         [](const ofImage& s) {
             auto d = std::make_unique<ofImage>();
             d->allocate(2, 2, OF_IMAGE_GRAYSCALE);
             d->clone(s);
             return d;
         }},
    };
    for (const auto& [name, copyOf] : ways) {
        SCOPED_TRACE(name);
        ofImage src;
        src.allocate(6, 4, OF_IMAGE_COLOR_ALPHA);
        fillPattern(src);
        const std::vector<unsigned char> original = bytesOf(src);

        const std::unique_ptr<ofImage> dst = copyOf(src);
        EXPECT_EQ(dst->width, 6);
        EXPECT_EQ(dst->height, 4);
        EXPECT_EQ(dst->type, OF_IMAGE_COLOR_ALPHA);
        EXPECT_EQ(dst->bpp, 32);
        // A distinct buffer pointer shows the pixels were duplicated rather than shared.
        EXPECT_NE(dst->getPixels(), src.getPixels());
        // Flipping a byte and converting the source's type must leave the copy's bytes as they
        // were.
        src.getPixels()[0] ^= 0xFF;
        src.setImageType(OF_IMAGE_GRAYSCALE);
        EXPECT_EQ(bytesOf(*dst), original);

        // Copying an empty image must also drop the 2 by 2 buffer the target already had.
        const std::unique_ptr<ofImage> none = copyOf(ofImage());
        EXPECT_FALSE(none->isAllocated());
        EXPECT_EQ(none->getPixels(), nullptr);
        EXPECT_EQ(none->width, 0);
    }
    ofImage self;
    self.allocate(3, 3, OF_IMAGE_COLOR);
    fillPattern(self);
    const std::vector<unsigned char> before = bytesOf(self);
    ofImage& alias = self;
    // Self-assignment and self-clone through an alias must keep the pixels intact.
    self = alias;
    self.clone(alias);
    EXPECT_EQ(bytesOf(self), before);
}

TEST(ImageAllocate, ImpossibleSizesLeaveTheImageUnallocated) {
    struct Case {
        int w, h;
        ofImageType type;
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, OF_IMAGE_COLOR_ALPHA},  // wraps to 4 bytes in 32-bit arithmetic
        {1000000, 1000000, OF_IMAGE_COLOR},         // terabytes
        {0, 10, OF_IMAGE_COLOR},
        {10, -5, OF_IMAGE_COLOR},
        {10, 10, OF_IMAGE_UNDEFINED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " type " << c.type);
        ofImage img;
        // Starting from an allocated 8 by 8 image shows that a failed tryAllocate frees the old
        // buffer and zeroes width, height and bpp. It does not keep the previous image.
        img.allocate(8, 8, OF_IMAGE_COLOR);
        EXPECT_FALSE(img.tryAllocate(c.w, c.h, c.type));
        EXPECT_FALSE(img.isAllocated());
        EXPECT_EQ(img.getPixels(), nullptr);
        EXPECT_EQ(img.getWidth(), 0);
        EXPECT_EQ(img.getHeight(), 0);
        EXPECT_EQ(img.bpp, 0);
        // Plain allocate with the same impossible arguments must also leave the image unallocated.
        img.allocate(c.w, c.h, c.type);
        EXPECT_FALSE(img.isAllocated());

        img.allocate(5, 4, OF_IMAGE_COLOR);  // still usable afterwards
        ASSERT_TRUE(img.isAllocated());
        // The new buffer must be 5*4*3 = 60 bytes, all zero.
        EXPECT_EQ(bytesOf(img), std::vector<unsigned char>(5 * 4 * 3, 0));
    }
}

TEST(ImageTexture, UploadRequestsAreCountedWithoutAContext) {
    ofImage img;
    // Texture use is on by default.
    EXPECT_TRUE(img.isUsingTexture());
    img.allocate(8, 6, OF_IMAGE_COLOR);
    ofImage other;
    other.allocate(2, 2, OF_IMAGE_GRAYSCALE);

    struct Step {
        const char* what;
        void (*act)(ofImage& img, ofImage& other);
        long whole, region;
    };
    const Step steps[] = {
        {"update", [](ofImage& i, ofImage&) { i.update(); }, 1, 0},
        {"another image", [](ofImage&, ofImage& o) { o.update(); }, 1, 0},
        {"region", [](ofImage& i, ofImage&) { i.updateRegion(1, 1, 3, 2); }, 0, 1},
        {"region partly outside", [](ofImage& i, ofImage&) { i.updateRegion(-4, 4, 100, 100); }, 0, 1},
        {"region outside", [](ofImage& i, ofImage&) { i.updateRegion(8, 0, 5, 5); }, 0, 0},
        {"empty region", [](ofImage& i, ofImage&) { i.updateRegion(1, 1, 0, 3); }, 0, 0},
        {"draw", [](ofImage& i, ofImage&) { i.draw(0, 0), i.draw(1, 2, 30, 40); }, 0, 0},
        {"unallocated", [](ofImage& i, ofImage&) { ofImage e; e.update(), e.updateRegion(0, 0, 1, 1); }, 0, 0},
        {"texture off",
         [](ofImage& i, ofImage&) { i.setUseTexture(false), i.update(), i.updateRegion(0, 0, 2, 2); }, 0, 0},
        {"texture on again", [](ofImage& i, ofImage&) { i.setUseTexture(true), i.update(); }, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The upload counters are shared static totals across all images and tests, so each step
        // is measured as a difference.
        const long whole = ofImage::uploadCount(), region = ofImage::regionUploadCount();
        s.act(img, other);
        EXPECT_EQ(ofImage::uploadCount() - whole, s.whole);
        EXPECT_EQ(ofImage::regionUploadCount() - region, s.region);
    }
    // No GL context means no texture is ever allocated, however many uploads were counted.
    EXPECT_FALSE(img.getTextureReference().bAllocated());
}

}  // namespace
