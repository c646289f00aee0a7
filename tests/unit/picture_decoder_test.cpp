// The picture decoder program and the engine's side of it: ordinary pictures
// come back exactly as the image class reads them, and a decoder that hangs,
// crashes or answers wrongly is a refusal.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "core/files/JpegStructure.h"
#include "core/files/PictureDecoder.h"
#include "hostile_pictures.h"
#include "ofw/ofImage.h"

namespace {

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
};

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
        ofImage expected;
        ASSERT_TRUE(expected.loadImage(file));
        ofPixels got;
        ASSERT_EQ(picture::decodeFile(file, limits(), got), picture::Result::Decoded);
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        ASSERT_EQ(got.bitsPerPixel, expected.bpp);
        const std::size_t bytes = std::size_t(got.width) * got.height * got.bytesPerPixel;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.pixels.get()), bytes),
                  std::string(reinterpret_cast<const char*>(expected.getPixels()), bytes));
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

// Once confined, the decoder cannot open a file: trying kills it.
TEST_F(PictureDecoderTest, TheConfinedDecoderDiesWhenItOpensAFile) {
    writeFile(path("p.png"), "anything");
    const std::string program = testDecoder();
    const std::string parent = std::to_string(::getpid());
    const std::string open = "open=" + path("p.png");
    const int in = ::open(path("p.png").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::execl(program.c_str(), program.c_str(), "--name", "p.png", "--max-side", "64", "--budget", "100000000",
                "--seconds", "5", "--parent", parent.c_str(), "--test", open.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSYS);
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
