// The engine's image class: JPEG at a chosen quality, read back with
// ImageMagick; the image's own pixels untouched; only JPEG is ever written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/MyOfImage.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell command and returns everything it printed on standard output; if the pipe cannot be
// opened the result is empty, so the comparisons that use it fail instead of crashing.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Reads the whole file as raw bytes; a missing file gives an empty vector.
std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies width × height × bytes per pixel from the image, e.g. 8 × 6 at 24 bits is 144 bytes, so
// later changes to the image do not alter the copy.
std::vector<unsigned char> pixelsOf(const MyOfImage& img) {
    const unsigned char* p = img.getPixels();
    return std::vector<unsigned char>(p, p + size_t(img.width) * img.height * (img.bpp / 8));
}

// Smooth colours, every channel different, so a red/blue mix-up shows.
void fillSmooth(MyOfImage& img) {
    // Channel 0 is 200 + x, channel 1 is 100 + y, channel 2 is 20 and channel 3 is 77; the cast
    // wraps values above 255, which stays clear for the widths used here (at most 32, giving 231).
    // A grey image has one channel and gets only 200 + x.
    const int n = img.bpp / 8;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < n; ++c)
                img.getPixels()[(y * img.width + x) * n + c] =
                    static_cast<unsigned char>(c == 0 ? 200 + x : c == 1 ? 100 + y : c == 2 ? 20 : 77);
}

class MyOfImageTest : public HeadlessTest {
protected:
    // Joins a name onto the fixture's `dir`, so each test writes only inside it.
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(MyOfImageTest, QualityIsClampedToOneToHundred) {
    MyOfImage img;
    img.allocate(32, 32, OF_IMAGE_COLOR);
    fillSmooth(img);
    struct Case {
        int asked, written;
    } cases[] = {{150, 100}, {101, 100}, {100, 100}, {75, 75}, {1, 1}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Adding 10 keeps the minus sign out of the name, e.g. -5 gives "q5.jpg"; every case gets
        // a distinct file.
        const std::string file = path("q" + std::to_string(c.asked + 10) + ".jpg");
        ASSERT_TRUE(img.saveJpg(file, c.asked));
        EXPECT_EQ(run("identify -format '%m %Q' '" + file + "'"), "JPEG " + std::to_string(c.written));
    }
}

TEST_F(MyOfImageTest, PixelsAreUnchangedAndColoursLandInTheirChannels) {
    struct Case {
        ofImageType type;
        const char* what;
    } cases[] = {{OF_IMAGE_COLOR, "rgb"}, {OF_IMAGE_GRAYSCALE, "grey"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyOfImage img;
        img.allocate(8, 6, c.type);
        fillSmooth(img);
        const std::vector<unsigned char> before = pixelsOf(img);
        const std::string file = path(std::string(c.what) + ".jpg");
        ASSERT_TRUE(img.saveJpg(file, 100));
        EXPECT_EQ(pixelsOf(img), before);
        EXPECT_EQ(run("identify -format '%w %h' '" + file + "'"), "8 6");
        if (c.type != OF_IMAGE_COLOR) continue;
        // Pixel (3, 2) is about (203, 102, 20): red stays red.
        const std::string raw = run("stream -map rgb -storage-type char '" + file + "' -");
        ASSERT_EQ(raw.size(), 8u * 6 * 3);
        // Offset (2 × 8 + 3) × 3 = 57 is pixel x = 3, y = 2; the tolerance of 4 allows for JPEG
        // loss.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data()) + (2 * 8 + 3) * 3;
        EXPECT_NEAR(p[0], 203, 4);
        EXPECT_NEAR(p[1], 102, 4);
        EXPECT_NEAR(p[2], 20, 4);
    }
}

TEST_F(MyOfImageTest, WritesNothingButJpeg) {
    MyOfImage img;
    img.allocate(4, 4, OF_IMAGE_COLOR);
    fillSmooth(img);

    // A path naming another format.
    EXPECT_FALSE(img.saveJpg(path("picture.png"), 90));
    EXPECT_FALSE(fs::exists(path("picture.png")));

    // An image without pixels.
    MyOfImage empty;
    EXPECT_FALSE(empty.saveJpg(path("empty.jpg"), 90));
    EXPECT_FALSE(fs::exists(path("empty.jpg")));

    // An existing PNG under a ".jpg" name is left as it was.
    ASSERT_TRUE(img.saveImage(path("other.png")));
    // Gives PNG contents a ".jpg" name, so the refusal must come from the contents, not the
    // extension.
    fs::rename(path("other.png"), path("other.jpg"));
    const std::vector<char> png = fileBytes(path("other.jpg"));
    EXPECT_FALSE(img.saveJpg(path("other.jpg"), 90));
    EXPECT_EQ(fileBytes(path("other.jpg")), png);

    // An existing JPEG is replaced.
    ASSERT_TRUE(img.saveJpg(path("again.jpg"), 10));
    EXPECT_TRUE(img.saveJpg(path("again.jpg"), 90));
    EXPECT_EQ(run("identify -format '%Q' '" + path("again.jpg") + "'"), "90");
}

TEST_F(MyOfImageTest, RelativePathsGoUnderData) {
    fs::create_directory("data");
    MyOfImage img;
    img.allocate(4, 4, OF_IMAGE_COLOR);
    // A relative name must land in "data/" below the working directory.
    EXPECT_TRUE(img.saveJpg("relative.jpg", 80));
    EXPECT_TRUE(fs::exists("data/relative.jpg"));
    EXPECT_FALSE(fs::exists("relative.jpg"));
}

TEST_F(MyOfImageTest, CopiesHaveTheirOwnPixels) {
    MyOfImage a;
    a.allocate(3, 2, OF_IMAGE_COLOR_ALPHA);
    fillSmooth(a);
    MyOfImage b(a);
    MyOfImage c;
    c = a;
    EXPECT_EQ(pixelsOf(b), pixelsOf(a));
    EXPECT_EQ(pixelsOf(c), pixelsOf(a));
    // a's first byte is 200, so writing 1 through b shows whether the two share a buffer.
    b.getPixels()[0] = 1;
    EXPECT_NE(a.getPixels()[0], 1);
    EXPECT_FALSE(a.textureAllocated()) << "no texture without a graphics context";
}

}  // namespace
