// The picture decoder program and the engine's side of it: ordinary pictures
// come back exactly as the image class reads them, and a decoder that hangs,
// crashes or answers wrongly is a refusal.
#include <FreeImage.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "TestSupport.h"
#include "core/files/JpegStructure.h"
#include "core/files/PictureDecoder.h"
#include "hostile_pictures.h"
#include "ofw/ofFreeImage.h"
#include "ofw/ofImage.h"

namespace {

using hostile::le16;
using hostile::le32;

// A TIFF directory entry: tag, type (1 byte, 2 text, 3 16-bit, 4 32-bit,
// 5 fraction, 10 signed fraction), count and the value's bytes.
struct TiffEntry {
    unsigned tag, type;
    std::uint32_t count;
    std::string value;
};

// A little-endian TIFF file of one directory of `entries` (in tag order) at
// byte 8, their longer values after it, then `data`; the entry whose value is
// "DATA" gets the offset of `data`.
std::string tiffFile(const std::vector<TiffEntry>& entries, const std::string& data) {
    const std::uint32_t valuesAt = 8 + 2 + 12 * std::uint32_t(entries.size()) + 4;
    std::string directory = le16(unsigned(entries.size())), values;
    for (const TiffEntry& e : entries) {
        directory += le16(e.tag) + le16(e.type) + le32(e.count);
        if (e.value == "DATA") {
            directory += "DATA";
        } else if (e.value.size() <= 4) {
            directory += e.value + std::string(4 - e.value.size(), '\0');
        } else {
            directory += le32(valuesAt + std::uint32_t(values.size()));
            values += e.value + (e.value.size() % 2 ? std::string(1, '\0') : "");
        }
    }
    directory += le32(0);
    std::string file = "II*" + std::string(1, '\0') + le32(8) + directory + values;
    const std::size_t mark = file.find("DATA");
    file.replace(mark, 4, le32(std::uint32_t(file.size())));
    return file + data;
}

// A camera raw picture as cameras write it (a DNG), byte by byte: 32 by 24
// 12-bit Bayer pixels (red, green / green, blue) in 16-bit words, the left
// half dark and the right half bright, and the camera's DateTime tag when
// `date` is not empty.
std::string cameraRaw(const std::string& date) {
    const int w = 32, h = 24;
    std::string pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels += le16(x < w / 2 ? 600 : 3000);
    const auto text = [](const std::string& t) { return t + std::string(1, '\0'); };
    const auto fractions = [](std::initializer_list<int> numerators) {
        std::string v;
        for (int n : numerators) v += le32(std::uint32_t(n)) + le32(1);
        return v;
    };
    std::vector<TiffEntry> entries = {
        {254, 4, 1, le32(0)},                             // full-size picture
        {256, 4, 1, le32(w)},
        {257, 4, 1, le32(h)},
        {258, 3, 1, le16(16)},                            // bits per sample
        {259, 3, 1, le16(1)},                             // uncompressed
        {262, 3, 1, le16(32803)},                         // colour filter array
        {271, 2, 7, text("Corvel")},                      // make
        {272, 2, 5, text("Test")},                        // model
        {273, 4, 1, "DATA"},                              // strip offset
        {274, 3, 1, le16(1)},                             // orientation
        {277, 3, 1, le16(1)},                             // samples per pixel
        {278, 4, 1, le32(h)},                             // rows per strip
        {279, 4, 1, le32(std::uint32_t(pixels.size()))},  // strip bytes
        {284, 3, 1, le16(1)},                             // planar configuration
    };
    if (!date.empty()) entries.push_back({306, 2, std::uint32_t(date.size() + 1), text(date)});
    const std::vector<TiffEntry> raw = {
        {33421, 3, 2, le16(2) + le16(2)},                        // pattern repeat 2x2
        {33422, 1, 4, std::string{0, 1, 1, 2}},                  // red, green, green, blue
        {50706, 1, 4, std::string{1, 4, 0, 0}},                  // DNG version
        {50708, 2, 12, text("Corvel Test")},                     // camera model
        {50717, 4, 1, le32(4095)},                               // white level
        {50721, 10, 9, fractions({1, 0, 0, 0, 1, 0, 0, 0, 1})},  // colour matrix
        {50728, 5, 3, fractions({1, 1, 1})},                     // neutral as shot
        {50778, 3, 1, le16(21)},                                 // illuminant D65
    };
    entries.insert(entries.end(), raw.begin(), raw.end());
    return tiffFile(entries, pixels);
}

// An Exif block as cameras write it into their JPEG files: the picture's
// date in the main directory and in the Exif directory, and a thumbnail
// (`thumbnail`, a whole JPEG) in the second directory.
std::string exifBlock(const std::string& thumbnail) {
    const std::string date = std::string("2024:05:06 07:08:09") + '\0';
    const std::uint32_t dateAt = 8 + 2 + 2 * 12 + 4, exifAt = dateAt + 20, date2At = exifAt + 2 + 12 + 4,
                        secondAt = date2At + 20, thumbnailAt = secondAt + 2 + 2 * 12 + 4;
    std::string tiff = "II*" + std::string(1, '\0') + le32(8);
    tiff += le16(2) + le16(0x132) + le16(2) + le32(20) + le32(dateAt) + le16(0x8769) + le16(4) + le32(1) +
            le32(exifAt) + le32(secondAt) + date;
    tiff += le16(1) + le16(0x9003) + le16(2) + le32(20) + le32(date2At) + le32(0) + date;
    tiff += le16(2) + le16(0x201) + le16(4) + le32(1) + le32(thumbnailAt) + le16(0x202) + le16(4) + le32(1) +
            le32(std::uint32_t(thumbnail.size())) + le32(0) + thumbnail;
    return std::string("Exif\0\0", 6) + tiff;
}

// A colour profile as editors embed one: its header (RGB data, XYZ
// connection space, D50) and an empty tag table.
std::string colourProfile() {
    std::string p = hostile::be32(132) + "none" + std::string{2, 0x10, 0, 0} + "mntrRGB XYZ ";
    for (unsigned v : {2024u, 5u, 6u, 7u, 8u, 9u}) p += hostile::be16(v);
    p += "acsp" + std::string(28, '\0');
    p += hostile::be32(63190) + hostile::be32(65536) + hostile::be32(54061);
    p += std::string(132 - p.size(), '\0');
    return p;
}

const char* const kXmpPacket =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:CreateDate=\"2024-05-06T07:08:09\"/>"
    "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";

// The state letter of process `pid` in /proc, or 0 when it is gone.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// Waits until `condition` holds, for at most `ms` milliseconds.
template <class Condition>
bool within(int ms, Condition condition) {
    const std::int64_t deadline = picture::monotonicMs() + ms;
    for (;;) {
        if (condition()) return true;
        if (picture::monotonicMs() >= deadline) return false;
        ::usleep(10000);
    }
}

// Gone, or ended and not yet collected by whoever adopted it.
bool ended(pid_t pid) {
    const char state = processState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

class PictureDecoderTest : public HeadlessTest {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A stand-in decoder: a shell script with the given body.
    std::string fakeDecoder(const std::string& body) {
        const std::string file = path("fake-decoder");
        writeFile(file, "#!/bin/sh\n" + body + "\n");
        ::chmod(file.c_str(), 0755);
        return file;
    }
    // The process number a stand-in decoder wrote into `file`, once it is
    // there (0 when it never comes).
    pid_t pidFrom(const std::string& file) {
        std::string text;
        within(10000, [&] {
            text = readFile(path(file));
            return !text.empty() && text.back() == '\n';
        });
        return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
    }
    picture::Limits limits() const {
        picture::Limits l;
        l.maxSide = 4096;
        l.memoryBudget = 256ull << 20;
        l.timeoutMs = 5000;
        return l;
    }
    // Decodes `file` through the decoder and compares the pixels with what
    // the image class reads from it in this process.
    ::testing::AssertionResult decodesAsTheImageClassReads(const std::string& file) const {
        ofImage expected;
        if (!expected.loadImage(file)) return ::testing::AssertionFailure() << "the image class cannot read it";
        ofPixels got;
        if (picture::decodeFile(file, limits(), got) != picture::Result::Decoded)
            return ::testing::AssertionFailure() << "the decoder refused it";
        if (got.width != expected.width || got.height != expected.height || got.bitsPerPixel != expected.bpp)
            return ::testing::AssertionFailure() << got.width << "x" << got.height << " at " << got.bitsPerPixel
                                                 << " bits, the image class read " << expected.width << "x"
                                                 << expected.height << " at " << expected.bpp;
        const std::size_t bytes = std::size_t(got.width) * got.height * got.bytesPerPixel;
        if (std::memcmp(got.pixels.get(), expected.getPixels(), bytes) != 0)
            return ::testing::AssertionFailure() << "other pixels";
        return ::testing::AssertionSuccess();
    }
    // Runs the real decoder on `input` with the test request `request` and
    // returns how it ended (a wait status).
    int runDecoder(const std::string& input, const std::string& request) {
        const std::string program = testDecoder();
        const std::string parent = std::to_string(::getpid());
        const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (in < 0 || out < 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::execl(program.c_str(), program.c_str(), "--name", "p.png", "--max-side", "64", "--budget", "100000000",
                    "--seconds", "5", "--parent", parent.c_str(), "--test", request.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in);
        ::close(out);
        int status = -1;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return status;
    }
};

// A float picture (EXR, HDR, PFM) of 64 by 48 pixels written by the image
// library with `flags`; false when it cannot.
bool saveFloatPicture(const std::string& file, FREE_IMAGE_FORMAT fif, int flags) {
    ofEnsureFreeImage();
    FIBITMAP* rgb = FreeImage_Allocate(64, 48, 24);
    if (rgb == nullptr) return false;
    for (unsigned y = 0; y < 48; ++y) {
        BYTE* row = FreeImage_GetScanLine(rgb, int(y));
        for (unsigned x = 0; x < 64 * 3; ++x) row[x] = BYTE(x * 3 + y * 5);
    }
    FIBITMAP* floats = FreeImage_ConvertToRGBF(rgb);
    const bool saved = floats != nullptr && FreeImage_Save(fif, floats, file.c_str(), flags);
    FreeImage_Unload(floats);
    FreeImage_Unload(rgb);
    return saved;
}

TEST_F(PictureDecoderTest, OrdinaryPicturesComeBackAsTheImageClassReadsThem) {
    struct Case {
        const char* name;
        ofImageType type;
    } cases[] = {
        {"rgb.png", OF_IMAGE_COLOR},   {"rgba.png", OF_IMAGE_COLOR_ALPHA}, {"grey.png", OF_IMAGE_GRAYSCALE},
        {"rgb.jpg", OF_IMAGE_COLOR},   {"rgb.bmp", OF_IMAGE_COLOR},        {"rgba.tga", OF_IMAGE_COLOR_ALPHA},
        {"rgb.tif", OF_IMAGE_COLOR},   {"rgba.tif", OF_IMAGE_COLOR_ALPHA}, {"rgb.ppm", OF_IMAGE_COLOR},
        {"grey.pgm", OF_IMAGE_GRAYSCALE}, {"rgb.gif", OF_IMAGE_COLOR},
        {"rgb.webp", OF_IMAGE_COLOR},  {"rgb.xpm", OF_IMAGE_COLOR},        {"grey.pbm", OF_IMAGE_GRAYSCALE},
        {"rgb.j2k", OF_IMAGE_COLOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofImage img;
        img.allocate(37, 23, c.type);
        const int n = img.bpp / 8;
        for (int i = 0; i < 37 * 23 * n; ++i) img.getPixels()[i] = static_cast<unsigned char>((i * 29) % 251);
        const std::string file = path(c.name);
        if (!img.saveImage(file)) continue;  // a format the image class cannot write (ICO, float formats)
        EXPECT_TRUE(decodesAsTheImageClassReads(file));
    }
}

// A 640 by 400 colour picture, wide enough that a reader would share its
// work among threads.
ofImage widePicture() {
    ofImage picture;
    picture.allocate(640, 400, OF_IMAGE_COLOR);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640 * 3; ++x) picture.getPixels()[y * 640 * 3 + x] = static_cast<unsigned char>(x / 3 + y * (x % 3));
    return picture;
}

// A camera's raw picture carries the date it was taken, which the raw
// reader turns into a time in the decoder's own time zone, whatever the
// painter's TZ (set or not);
// with the date or without, it decodes confined, as the raw reader makes it:
// colour, dark on the left, bright on the right.
TEST_F(PictureDecoderTest, CameraRawPicturesDecodeConfined) {
    // TZ as it was, however the test ends.
    struct Restore {
        bool was = std::getenv("TZ") != nullptr;
        std::string zone = was ? std::getenv("TZ") : "";
        ~Restore() { was ? ::setenv("TZ", zone.c_str(), 1) : ::unsetenv("TZ"); }
    } restore;
    struct Case {
        const char* date;
        const char* zone;  // null: TZ unset
    } cases[] = {{"2024:05:06 07:08:09", nullptr}, {"2024:05:06 07:08:09", "Europe/Paris"}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.date ? "with a date" : "without a date") + ", TZ " + (c.zone ? c.zone : "unset"));
        if (c.zone != nullptr)
            ::setenv("TZ", c.zone, 1);
        else
            ::unsetenv("TZ");
        const char* date = c.date;
        const std::string file = path("camera.dng");
        writeFile(file, cameraRaw(date));
        EXPECT_TRUE(decodesAsTheImageClassReads(file));
        ofPixels got;
        ASSERT_EQ(picture::decodeFile(file, limits(), got), picture::Result::Decoded);
        ASSERT_EQ(got.width, 32);
        ASSERT_EQ(got.height, 24);
        ASSERT_EQ(got.bytesPerPixel, 3);
        const auto at = [&](int x, int y, int c) { return int(got.pixels[std::size_t((y * 32 + x) * 3 + c)]); };
        for (int c = 0; c < 3; ++c) {
            EXPECT_LT(at(4, 12, c) + 40, at(27, 12, c)) << "channel " << c;
            EXPECT_EQ(at(4, 12, c), at(5, 13, c)) << "channel " << c;
        }
    }
}

// Variables set in this process for as long as the object lives, then put
// back as they were.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& vars) {
        for (const auto& [name, value] : vars) {
            const char* was = std::getenv(name.c_str());
            saved.push_back({name, was != nullptr, was ? was : ""});
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const Saved& v : saved) v.was ? ::setenv(v.name.c_str(), v.value.c_str(), 1) : ::unsetenv(v.name.c_str());
    }

private:
    struct Saved {
        std::string name;
        bool was;
        std::string value;
    };
    std::vector<Saved> saved;
};

// Nothing of the painter's environment reaches the decoder, so no variable
// can change what the readers do under its filter: a stand-in decoder starts
// with an empty environment, and with the variables that ask the JPEG 2000
// and raw readers for threads set (a number of them, or every processor), a
// JPEG 2000 picture, a camera's raw picture and a lossy WebP wide enough to
// share its work still decode confined, as the image class reads them.
TEST_F(PictureDecoderTest, ThePaintersEnvironmentDoesNotReachTheDecoder) {
    writeFile(path("p.png"), "anything");
    {
        ScopedEnvironment env({{"OPJ_NUM_THREADS", "4"}, {"OMP_NUM_THREADS", "4"}, {"TZ", "Europe/Paris"}});
        picture::setDecoderProgram(fakeDecoder("cat /proc/$$/environ > decoder.env && echo read > decoder.read; exit 4"));
        ofPixels got;
        EXPECT_EQ(picture::decodeFile(path("p.png"), limits(), got), picture::Result::Refused);
        ASSERT_EQ(readFile(path("decoder.read")), "read\n") << "the stand-in could not read its environment";
        EXPECT_EQ(readFile(path("decoder.env")), "") << "the decoder's environment";
        picture::setDecoderProgram(testDecoder());
    }
    ofImage source = widePicture();
    ASSERT_TRUE(source.saveImage(path("wide.jp2")));
    ASSERT_TRUE(source.saveImage(path("wide.webp")));
    ASSERT_NE(readFile(path("wide.webp")).find("VP8 "), std::string::npos) << "not a lossy WebP";
    writeFile(path("camera.dng"), cameraRaw("2024:05:06 07:08:09"));
    const std::vector<std::vector<std::pair<std::string, std::string>>> environments = {
        {{"OPJ_NUM_THREADS", "4"}},
        {{"OPJ_NUM_THREADS", "ALL_CPUS"}},
        {{"OMP_NUM_THREADS", "4"}},
        {{"OPJ_NUM_THREADS", "ALL_CPUS"}, {"OMP_NUM_THREADS", "8"}, {"OMP_THREAD_LIMIT", "8"}, {"OMP_DYNAMIC", "true"}},
    };
    for (const auto& vars : environments) {
        ScopedEnvironment env(vars);
        for (const char* name : {"wide.jp2", "camera.dng", "wide.webp"}) {
            SCOPED_TRACE(std::string(name) + " with " + vars.front().first + "=" + vars.front().second +
                         (vars.size() > 1 ? " and more" : ""));
            EXPECT_TRUE(decodesAsTheImageClassReads(path(name)));
        }
    }
}

// Pictures as cameras and editors write them, with an Exif block (dates and
// a thumbnail), a colour profile and XMP added by ImageMagick, and wide
// enough that a reader would share its work among threads: each decodes
// confined to the pixels the image class reads.
TEST_F(PictureDecoderTest, PicturesWithTheirMetadataDecodeConfined) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is not available";
    ofImage thumbnail;
    thumbnail.allocate(16, 12, OF_IMAGE_COLOR);
    for (int i = 0; i < 16 * 12 * 3; ++i) thumbnail.getPixels()[i] = static_cast<unsigned char>(i * 5);
    ASSERT_TRUE(thumbnail.saveImage(path("thumbnail.jpg")));
    writeFile(path("exif.bin"), exifBlock(readFile(path("thumbnail.jpg"))));
    writeFile(path("profile.icc"), colourProfile());
    writeFile(path("packet.xmp"), kXmpPacket);
    ofImage source = widePicture();
    ASSERT_TRUE(source.saveImage(path("source.png")));
    for (const char* ext : {"jpg", "png", "tif", "webp", "psd", "gif", "jp2"}) {
        SCOPED_TRACE(ext);
        const std::string file = path(std::string("meta.") + ext);
        ASSERT_EQ(std::system(("convert " + path("source.png") + " -profile " + path("profile.icc") + " -profile APP1:" +
                               path("exif.bin") + " -profile xmp:" + path("packet.xmp") + " " + file)
                                  .c_str()),
                  0);
        EXPECT_TRUE(decodesAsTheImageClassReads(file));
    }
    // The camera's blocks really are in the JPEG.
    EXPECT_NE(readFile(path("meta.jpg")).find("2024:05:06 07:08:09"), std::string::npos);
    EXPECT_NE(readFile(path("meta.jpg")).find("xmp:CreateDate"), std::string::npos);
}

// Float pictures as the image library writes them: every kind of EXR
// compression, HDR and PFM.
TEST_F(PictureDecoderTest, FloatPicturesDecodeConfined) {
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        int flags;
    } cases[] = {
        {"plain.exr", FIF_EXR, EXR_DEFAULT},  {"half.exr", FIF_EXR, EXR_FLOAT | EXR_NONE},
        {"zip.exr", FIF_EXR, EXR_ZIP},        {"piz.exr", FIF_EXR, EXR_PIZ},
        {"pxr24.exr", FIF_EXR, EXR_PXR24},    {"b44.exr", FIF_EXR, EXR_B44},
        {"lc.exr", FIF_EXR, EXR_LC},          {"p.hdr", FIF_HDR, 0},
        {"p.pfm", FIF_PFM, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(saveFloatPicture(path(c.name), c.fif, c.flags));
        EXPECT_TRUE(decodesAsTheImageClassReads(path(c.name)));
    }
}

// Pictures as another program writes them: JPEG 2000 in its file format
// and as a bare codestream, each decoding to the pixels of the PNG it was
// made from, and a run-length coded TGA to those of the same picture written
// uncompressed (TGA files differ in which row they store first); each of
// them cut short is refused.
TEST_F(PictureDecoderTest, PicturesMadeByImageMagickDecodeWholeAndAreRefusedCut) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is not available";
    const auto convert = [&](const std::string& options, const std::string& name) {
        return std::system(("convert " + path("source.png") + " " + options + " " + path(name)).c_str()) == 0;
    };
    ASSERT_EQ(std::system(("convert -size 37x23 plasma: -depth 8 " + path("source.png")).c_str()), 0);
    ASSERT_TRUE(convert("-compress none", "plain.tga"));
    const auto pixelsOf = [&](const std::string& name) {
        ofPixels got;
        if (picture::decodeFile(path(name), limits(), got) != picture::Result::Decoded || got.width != 37 ||
            got.height != 23 || got.bytesPerPixel != 3)
            return std::string("not decoded as expected");
        return std::string(reinterpret_cast<const char*>(got.pixels.get()), 37 * 23 * 3);
    };
    struct Case {
        const char* name;
        const char* options;
        const char* sameAs;
    } cases[] = {{"p.jp2", "", "source.png"},
                 {"p.j2k", "", "source.png"},
                 {"rle.tga", "-compress RLE", "plain.tga"},
                 {"plain.tga", "-compress none", "plain.tga"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(convert(c.options, c.name));
        const std::string whole = readFile(path(c.name));
        if (std::string(c.name) == "rle.tga") {
            ASSERT_EQ(whole[2], 10) << "not run-length coded";
        }
        const std::string expected = pixelsOf(c.sameAs);
        ASSERT_EQ(expected.size(), 37u * 23 * 3);
        EXPECT_TRUE(pixelsOf(c.name) == expected);
        for (const std::size_t keep : {whole.size() / 2, whole.size() - 2}) {
            SCOPED_TRACE(keep);
            writeFile(path("cut") + c.name, whole.substr(0, keep));
            ofPixels got;
            EXPECT_EQ(picture::decodeFile(path("cut") + c.name, limits(), got), picture::Result::Refused);
        }
    }
}

// A JP2 file counts as whole by its boxes: each inside the file, and the
// codestream up to its end marker.
TEST_F(PictureDecoderTest, Jp2FilesCountAsWholeByTheirBoxes) {
    using hostile::be32;
    const std::string signature = be32(12) + "jP  \r\n\x87\n";
    const std::string codestream = "\xFF\x4F\xFF\x51" + std::string(20, 'c') + "\xFF\xD9";
    const std::string jp2c = be32(std::uint32_t(8 + codestream.size())) + "jp2c" + codestream;
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", signature + jp2c, true},
        {"whole, with a box after the codestream", signature + jp2c + be32(12) + "xml abcd", true},
        {"codestream to the end of the file", signature + be32(0) + "jp2c" + codestream, true},
        {"codestream with a 64-bit length", signature + be32(1) + "jp2c" + be32(0) + be32(16 + codestream.size()) + codestream, true},
        {"cut inside the codestream", (signature + jp2c).substr(0, signature.size() + 20), false},
        {"cut inside a box header", signature + jp2c + be32(12), false},
        {"codestream box cut to fit a cut codestream", signature + be32(8 + 10) + "jp2c" + codestream.substr(0, 10), false},
        {"codestream to the end of a cut file", signature + be32(0) + "jp2c" + codestream.substr(0, 10), false},
        {"box length below its header", signature + be32(4) + "jp2c" + codestream, false},
        {"no codestream", signature, false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.bytes;
        std::FILE* f = ::fmemopen(bytes.empty() ? const_cast<char*>("") : &bytes[0], bytes.size() + (bytes.empty() ? 1 : 0), "rb");
        ASSERT_NE(f, nullptr);
        if (bytes.empty()) std::fgetc(f);
        EXPECT_EQ(jp2BoxesComplete(f), c.complete);
        std::fclose(f);
    }
}

TEST_F(PictureDecoderTest, SizeLimitsAreTheDecodersAndTheReadersToo) {
    ofImage img;
    img.allocate(300, 20, OF_IMAGE_COLOR);
    ASSERT_TRUE(img.saveImage(path("wide.png")));
    picture::Limits l = limits();
    ofPixels got;
    l.maxSide = 299;
    EXPECT_EQ(picture::decodeFile(path("wide.png"), l, got), picture::Result::TooLarge);
    EXPECT_FALSE(got.bAllocated);
    l.maxSide = 300;
    EXPECT_EQ(picture::decodeFile(path("wide.png"), l, got), picture::Result::Decoded);
    l.memoryBudget = 300 * 20 * 3 - 1;
    EXPECT_EQ(picture::decodeFile(path("wide.png"), l, got), picture::Result::Refused);
}

TEST_F(PictureDecoderTest, AMisbehavingDecoderIsARefusal) {
    writeFile(path("p.png"), "anything");
    // 2x1 RGB: the header, then 6 bytes.
    const std::string header = "printf 'CVPX\\002\\000\\000\\000\\001\\000\\000\\000\\003\\000\\000\\000'";
    struct Case {
        const char* what;
        std::string body;
        picture::Result result;
    } cases[] = {
        {"answers well", header + "; printf 'abcdef'", picture::Result::Decoded},
        {"hangs", "exec sleep 30", picture::Result::Refused},
        {"hangs after the header", header + "; exec sleep 30", picture::Result::Refused},
        {"crashes", "kill -SEGV $$", picture::Result::Refused},
        {"crashes after the pixels", header + "; printf 'abcdef'; kill -SEGV $$", picture::Result::Refused},
        {"fails after the pixels", header + "; printf 'abcdef'; exit 4", picture::Result::Refused},
        {"says too large", "exit 3", picture::Result::TooLarge},
        {"sends too few pixels", header + "; printf 'abcde'", picture::Result::Refused},
        {"sends too many", header + "; printf 'abcdefg'", picture::Result::Refused},
        {"sends a wrong magic", "printf 'CVPY\\002\\000\\000\\000\\001\\000\\000\\000\\003\\000\\000\\000abcdef'",
         picture::Result::Refused},
        {"announces a huge width", "printf 'CVPX\\377\\377\\377\\377\\001\\000\\000\\000\\003\\000\\000\\000abcdef'",
         picture::Result::Refused},
        {"announces two channels", "printf 'CVPX\\002\\000\\000\\000\\001\\000\\000\\000\\002\\000\\000\\000abcd'",
         picture::Result::Refused},
        {"announces a zero height", "printf 'CVPX\\002\\000\\000\\000\\000\\000\\000\\000\\003\\000\\000\\000'",
         picture::Result::Refused},
    };
    // Long enough for a shell to start and answer on a loaded machine; a
    // hanging decoder is given up soon after it.
    picture::Limits l = limits();
    l.timeoutMs = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picture::setDecoderProgram(fakeDecoder(c.body));
        ofPixels got;
        const std::int64_t start = picture::monotonicMs();
        EXPECT_EQ(picture::decodeFile(path("p.png"), l, got), c.result);
        EXPECT_LT(picture::monotonicMs() - start, l.timeoutMs + 3000);
        EXPECT_EQ(got.bAllocated, c.result == picture::Result::Decoded);
        if (got.bAllocated) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(got.pixels.get()), 6), "abcdef");
        }
    }
    picture::setDecoderProgram(path("missing"));
    ofPixels got;
    EXPECT_EQ(picture::decodeFile(path("p.png"), l, got), picture::Result::Refused);
}

// Whatever the decoder started ends with it: a process holding its output
// past its answer does not stretch the wait into a success, and nothing it
// started outlives the open.
TEST_F(PictureDecoderTest, TheDecodersWholeProcessGroupEnds) {
    writeFile(path("p.png"), "anything");
    const std::string header = "printf 'CVPX\\002\\000\\000\\000\\001\\000\\000\\000\\003\\000\\000\\000'";
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"answers, with a child holding its output", "sleep 30 & echo $! > child.pid\n" + header + "; printf 'abcdef'"},
        {"hangs, with a child", "sleep 30 & echo $! > child.pid\nexec sleep 30"},
        {"refuses, with a child", "sleep 30 > /dev/null & echo $! > child.pid\nexit 4"},
    };
    picture::Limits l = limits();
    l.timeoutMs = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path("child.pid").c_str());
        picture::setDecoderProgram(fakeDecoder(c.body));
        ofPixels got;
        const std::int64_t start = picture::monotonicMs();
        EXPECT_EQ(picture::decodeFile(path("p.png"), l, got), picture::Result::Refused);
        EXPECT_LT(picture::monotonicMs() - start, 3000);
        EXPECT_FALSE(got.bAllocated);
        const pid_t child = pidFrom("child.pid");
        ASSERT_GT(child, 0);
        EXPECT_TRUE(within(1000, [&] { return ended(child); }));
        if (!ended(child)) ::kill(child, SIGKILL);
    }
}

// The painter killed while a picture decodes takes the decoder with it.
TEST_F(PictureDecoderTest, ThePainterKilledMidDecodeLeavesNoDecoder) {
    writeFile(path("p.png"), "anything");
    // The real decoder, asked to wait before it reads the picture.
    const std::string wrapper =
        fakeDecoder("echo $$ > decoder.pid\nexec '" + testDecoder() + "' --test stall \"$@\"");
    const pid_t painter = ::fork();
    ASSERT_GE(painter, 0);
    if (painter == 0) {
        picture::setDecoderProgram(wrapper);
        picture::Limits l = limits();
        l.timeoutMs = 30000;
        ofPixels got;
        picture::decodeFile(path("p.png"), l, got);
        ::_exit(0);
    }
    const pid_t decoder = pidFrom("decoder.pid");
    // Waiting, once it has set itself up.
    const bool waiting = decoder > 0 && within(10000, [&] {
        std::ifstream calls("/proc/" + std::to_string(decoder) + "/syscall");
        long call = -1;
        return (calls >> call) && call == SYS_pause;
    });
    ::kill(painter, SIGKILL);
    int status = 0;
    ::waitpid(painter, &status, 0);
    ASSERT_TRUE(waiting) << "the decoder never got to wait";
    EXPECT_TRUE(within(1000, [&] { return ended(decoder); }));
    if (!ended(decoder)) ::kill(decoder, SIGKILL);
}

// Once confined, the decoder can neither open a file nor make memory
// executable, not even the page it has just written: trying kills it.
TEST_F(PictureDecoderTest, TheConfinedDecoderDiesWhenItOpensAFileOrMakesCode) {
    writeFile(path("p.png"), "anything");
    for (const std::string& request :
         {"open=" + path("p.png"), std::string("exec=mmap"), std::string("exec=mprotect"), std::string("exec=pkey_mprotect")}) {
        SCOPED_TRACE(request);
        const int status = runDecoder(path("p.png"), request);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
            << (WIFEXITED(status) ? "exit code " : "signal ")
            << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    }
}

// A decoder whose painter has ended before it could set itself up (it was
// adopted meanwhile) ends at once instead of decoding for nobody.
TEST_F(PictureDecoderTest, ADecoderStartedAfterItsPainterEndedExitsAtOnce) {
    writeFile(path("p.png"), "anything");
    const std::string program = testDecoder();
    const int in = ::open(path("p.png").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    // A helper adopts the decoder once its painter has ended, so that its end
    // can be seen: the helper's exit code is the decoder's, 100 when the
    // decoder was still there after three seconds.
    const pid_t helper = ::fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        int report[2];
        if (::pipe(report) != 0) ::_exit(101);
        const pid_t painter = ::fork();
        if (painter == 0) {
            const pid_t self = ::getpid();
            const pid_t decoder = ::fork();
            if (decoder == 0) {
                // Waits until the painter is gone, then starts as the painter
                // would have started it (asked to wait for ever before it
                // reads the picture).
                const std::int64_t deadline = picture::monotonicMs() + 5000;
                while (::getppid() == self && picture::monotonicMs() < deadline) ::usleep(1000);
                const std::string parent = std::to_string(self);
                ::dup2(in, 0);
                ::execl(program.c_str(), program.c_str(), "--name", "p.png", "--max-side", "64", "--budget",
                        "100000000", "--seconds", "5", "--parent", parent.c_str(), "--test", "stall",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::write(report[1], &decoder, sizeof decoder);
            ::_exit(0);
        }
        pid_t decoder = -1;
        if (painter < 0 || ::read(report[0], &decoder, sizeof decoder) != sizeof decoder) ::_exit(101);
        ::waitpid(painter, nullptr, 0);
        const std::int64_t deadline = picture::monotonicMs() + 3000;
        int status = 0;
        while (::waitpid(decoder, &status, WNOHANG) == 0) {
            if (picture::monotonicMs() > deadline) {
                ::kill(decoder, SIGKILL);
                ::waitpid(decoder, &status, 0);
                ::_exit(100);
            }
            ::usleep(1000);
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
    }
    ::close(in);
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), picture::kExitRefused) << "100: the decoder went on waiting";
}

// An uncompressed colour-mapped TGA: whole, each pixel is its map entry;
// cut anywhere inside its pixels, it is refused.
TEST_F(PictureDecoderTest, AColourMappedTgaCutInsideItsPixelsIsRefused) {
    const int w = 16, h = 8;
    const unsigned char map[4][3] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};  // R, G, B
    std::string tga = std::string{0, 1, 1} + le16(0) + le16(4) + std::string{24} + le16(0) + le16(0) + le16(w) +
                      le16(h) + std::string{8, 0x20};  // 8-bit indices, top row first
    for (const auto& entry : map) tga += std::string{char(entry[2]), char(entry[1]), char(entry[0])};
    const std::size_t pixelsAt = tga.size();
    for (int i = 0; i < w * h; ++i) tga += char((i * 7 + i / w) % 4);
    writeFile(path("mapped.tga"), tga);
    ofPixels got;
    ASSERT_EQ(picture::decodeFile(path("mapped.tga"), limits(), got), picture::Result::Decoded);
    ASSERT_EQ(got.width, w);
    ASSERT_EQ(got.height, h);
    ASSERT_EQ(got.bytesPerPixel, 3);
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(got.pixels[std::size_t(i * 3 + c)], map[(i * 7 + i / w) % 4][c]) << "pixel " << i;
    for (const std::size_t keep : {pixelsAt + 1, pixelsAt + w * h / 2, pixelsAt + w * h - 1}) {
        SCOPED_TRACE(keep);
        writeFile(path("cut.tga"), tga.substr(0, keep));
        EXPECT_EQ(picture::decodeFile(path("cut.tga"), limits(), got), picture::Result::Refused);
    }
}

// What the decoder writes to its standard error reaches neither our
// standard error nor anything else of ours.
TEST_F(PictureDecoderTest, TheDecodersStandardErrorIsNotOurs) {
    writeFile(path("p.png"), "the picture");
    picture::setDecoderProgram(fakeDecoder(
        "echo 'a message from the decoder' >&2\n"
        "[ /proc/$$/fd/2 -ef /proc/$PPID/fd/2 ] && exit 4\n"
        "printf 'CVPX\\001\\000\\000\\000\\001\\000\\000\\000\\001\\000\\000\\000z'"));
    // Our standard error is a file while the picture decodes.
    const int ours = ::dup(2);
    const int file = ::open(path("stderr").c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(ours, 0);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ofPixels got;
    const picture::Result result = picture::decodeFile(path("p.png"), limits(), got);
    ::dup2(ours, 2);
    ::close(ours);
    ::close(file);
    EXPECT_EQ(result, picture::Result::Decoded);
    EXPECT_EQ(readFile(path("stderr")), "");
}

// Run from a terminal that stops background writers (stty tostop), the
// painter still opens a float picture, whose reader has something to say.
TEST_F(PictureDecoderTest, AFloatPictureOpensWhenOurTerminalStopsBackgroundWriters) {
    ASSERT_TRUE(saveFloatPicture(path("p.exr"), FIF_EXR, EXR_DEFAULT));
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string side = ::ptsname(terminal);
    const std::int64_t start = picture::monotonicMs();
    const pid_t painter = ::fork();
    ASSERT_GE(painter, 0);
    if (painter == 0) {
        // A painter started from that terminal: its session, in the
        // foreground, its standard output and error the terminal.
        ::setsid();
        const int tty = ::open(side.c_str(), O_RDWR);
        if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(10);
        termios t{};
        if (::tcgetattr(tty, &t) != 0) ::_exit(11);
        t.c_lflag |= TOSTOP;
        if (::tcsetattr(tty, TCSANOW, &t) != 0) ::_exit(12);
        ::dup2(tty, 1);
        ::dup2(tty, 2);
        picture::Limits l = limits();
        l.timeoutMs = 5000;
        ofPixels got;
        ::_exit(picture::decodeFile(path("p.exr"), l, got) == picture::Result::Decoded ? 0 : 1);
    }
    // The terminal's other side is read meanwhile, as a terminal would.
    int status = 0;
    while (::waitpid(painter, &status, WNOHANG) == 0) {
        pollfd p{terminal, POLLIN, 0};
        char buffer[256];
        if (::poll(&p, 1, 10) > 0 && ::read(terminal, buffer, sizeof buffer) < 0) ::usleep(10000);
    }
    ::close(terminal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused, 10-12: the terminal could not be set up";
    EXPECT_LT(picture::monotonicMs() - start, 4000);
}

// While the program ends, a slow decoder is not waited for.
TEST_F(PictureDecoderTest, ASlowDecoderIsGivenUpWhenTheProgramEnds) {
    picture::setDecoderProgram(fakeDecoder("exec sleep 30"));
    picture::Limits l = limits();
    l.timeoutMs = 20000;
    l.giveUp = [] { return true; };
    ofPixels got;
    const std::int64_t start = picture::monotonicMs();
    EXPECT_EQ(picture::decodeFile(path("p.png"), l, got), picture::Result::Refused);
    EXPECT_LT(picture::monotonicMs() - start, 3000);
    EXPECT_FALSE(got.bAllocated);
}

TEST_F(PictureDecoderTest, AGenuineLargePictureHasAMinuteOfProcessorTime) {
    // A 16000 by 16000 noisy PNG takes about 17 seconds to decode: the
    // default deadline and the processor time limit leave it room to spare.
    writeFile(path("p.png"), "the picture");
    picture::setDecoderProgram(fakeDecoder(
        "[ \"$7\" = --seconds ] && [ \"$8\" -ge 60 ] || exit 4\n"
        "printf 'CVPX\\001\\000\\000\\000\\001\\000\\000\\000\\001\\000\\000\\000z'"));
    const picture::Limits defaults;
    EXPECT_GE(defaults.timeoutMs, 60000);
    ofPixels got;
    EXPECT_EQ(picture::decodeFile(path("p.png"), defaults, got), picture::Result::Decoded);
}

TEST_F(PictureDecoderTest, TheDecoderGetsThePictureAndNoOtherDescriptor) {
    // A descriptor of ours left open for exec must not reach the decoder.
    const int stray = ::open(path("stray").c_str(), O_CREAT | O_RDWR, 0644);
    ASSERT_GE(stray, 3);
    writeFile(path("p.png"), "the picture");
    picture::setDecoderProgram(fakeDecoder(
        "[ -e /proc/self/fd/" + std::to_string(stray) + " ] && exit 4\n"
        "[ \"$(cat)\" = 'the picture' ] || exit 4\n"
        "printf 'CVPX\\001\\000\\000\\000\\001\\000\\000\\000\\001\\000\\000\\000z'"));
    ofPixels got;
    EXPECT_EQ(picture::decodeFile(path("p.png"), limits(), got), picture::Result::Decoded);
    ::close(stray);
}

TEST_F(PictureDecoderTest, TheDecoderStartsWithEverySignalAtItsDefault) {
    // What this thread blocks and this process ignores must not reach the
    // decoder: a blocked or ignored SIGXCPU would outlive its time limit.
    // (Only the standard signals are looked at: the C library keeps two
    // real-time signals of its own.)
    writeFile(path("p.png"), "the picture");
    picture::setDecoderProgram(fakeDecoder(
        "while read key value rest; do\n"
        "  case \"$key\" in SigBlk:|SigIgn:) [ $((0x$value & 0x7fffffff)) = 0 ] || exit 4;; esac\n"
        "done < /proc/$$/status\n"
        "printf 'CVPX\\001\\000\\000\\000\\001\\000\\000\\000\\001\\000\\000\\000z'"));
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGXCPU);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    struct sigaction ignore {}, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXCPU, &ignore, &previous), 0);
    ofPixels got;
    const picture::Result result = picture::decodeFile(path("p.png"), limits(), got);
    ::sigaction(SIGXCPU, &previous, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(result, picture::Result::Decoded);
}

TEST_F(PictureDecoderTest, AJpegWithDamagedScanDataIsRefused) {
    // Cut inside its scan data with an end marker put back, the file looks
    // whole; the decoder would fill the missing rows with grey.
    ofImage img;
    img.allocate(160, 120, OF_IMAGE_COLOR);
    for (int i = 0; i < 160 * 120 * 3; ++i) img.getPixels()[i] = static_cast<unsigned char>((i * 31) % 253);
    ASSERT_TRUE(img.saveImage(path("w.jpg")));
    const std::string whole = readFile(path("w.jpg"));
    ofPixels got;
    EXPECT_EQ(picture::decodeFile(path("w.jpg"), limits(), got), picture::Result::Decoded);
    for (const std::size_t keep : {whole.size() / 2, whole.size() * 9 / 10}) {
        SCOPED_TRACE(keep);
        writeFile(path("cut.jpg"), whole.substr(0, keep) + "\xFF\xD9");
        EXPECT_EQ(picture::decodeFile(path("cut.jpg"), limits(), got), picture::Result::Refused);
        EXPECT_FALSE(got.bAllocated);
    }
}

TEST_F(PictureDecoderTest, JpegCountsAsCompleteByItsMainImageAlone) {
    ofImage img;
    img.allocate(40, 30, OF_IMAGE_COLOR);
    for (int i = 0; i < 40 * 30 * 3; ++i) img.getPixels()[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(img.saveImage(path("w.jpg")));
    const std::string whole = readFile(path("w.jpg"));
    const std::string cut = whole.substr(0, whole.size() - 40);
    const std::string noEnd = whole.substr(0, whole.size() - 2);
    const std::string comment = std::string("\xFF\xFE", 2) + hostile::be16(6) + "\xFF\xD9\xFF\xD9";
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", whole, true},
        {"whole with data after the end", whole + "trailing", true},
        {"whole with an Exif thumbnail", hostile::withExifThumbnail(whole, whole), true},
        {"whole with end markers in a comment", whole.substr(0, 2) + comment + whole.substr(2), true},
        {"without its end marker", noEnd, false},
        {"cut inside the scan", cut, false},
        {"cut, with a whole Exif thumbnail", hostile::withExifThumbnail(cut, whole), false},
        {"cut, with end markers in a comment", cut.substr(0, 2) + comment + cut.substr(2), false},
        {"headers and end marker only", whole.substr(0, 20) + "\xFF\xD9", false},
        {"cut inside a segment", whole.substr(0, 30), false},
        {"segment length below 2", whole.substr(0, 2) + std::string("\xFF\xE0\x00\x01", 4) + "\xFF\xD9", false},
        {"not a JPEG", "\x89PNG\r\n\x1a\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* f = ::fmemopen(const_cast<char*>(c.bytes.data()), c.bytes.size() + (c.bytes.empty() ? 1 : 0), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(jpegMainImageComplete(f), c.complete);
        std::fclose(f);
    }
}

}  // namespace
