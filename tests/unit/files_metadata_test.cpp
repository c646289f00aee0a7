/*
 * Tests MetadataHandler's comment reading and writing on real PNG and JPEG files made by
 * FreeImage, and on hand-built byte strings. PNG comments are tEXt chunks with the exact keyword
 * Comment, written right before IEND or in place of an existing one. JPEG comments are a COM
 * segment expected at byte 20, right after a 16-byte JFIF APP0 segment. Small helpers build
 * chunks, segments and CRCs so expected files can be compared byte for byte. Malformed, foreign,
 * read-only and unwritable cases check that reads stay inside the file and that failed writes
 * leave the picture unchanged; pngcheck and ImageMagick add checks when installed.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/MetadataHandler.h"
#include "files_test_support.h"

using filestest::shellQuote;
using filestest::readFile;
using filestest::TempDir;
using filestest::writeFile;

namespace {

// Big-endian 4-byte encoding, the byte order of PNG length and CRC fields; be32(18) gives 00 00 00
// 12.
std::string be32(std::uint32_t v) {
    std::string s(4, '\0');
    s[0] = char(v >> 24);
    s[1] = char(v >> 16);
    s[2] = char(v >> 8);
    s[3] = char(v);
    return s;
}

// Inverse of be32 at offset at; the caller must leave four bytes after at.
std::uint32_t readBe32(const std::string& s, std::size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Runs the handler's own CRC routine, which the Crc32 test pins to standard CRC-32, so chunks
// built here carry the CRC a PNG decoder expects.
std::uint32_t crc(const std::string& bytes) {
    return MetadataHandler::Crc_octets(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
}

// A whole PNG chunk: length, type, data, CRC.
std::string pngChunk(const std::string& type, const std::string& data) {
    // The length counts only the data and the CRC covers type plus data: a 10-byte comment makes 8
    // + 10 = 18 data bytes and a chunk of 4 + 4 + 18 + 4 = 30.
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
}

// Keyword Comment plus its NUL separator, built with an explicit length of 8 so the NUL is kept.
std::string commentChunk(const std::string& text) { return pngChunk("tEXt", std::string("Comment\0", 8) + text); }

// Offset of the IEND chunk (at its length field).
std::size_t iendChunk(const std::string& png) { return png.rfind("IEND") - 4; }

// Returns a copy with piece placed before index at; the tests build their expected files this way.
std::string insertAt(const std::string& s, std::size_t at, const std::string& piece) {
    return s.substr(0, at) + piece + s.substr(at);
}

// A small Exif segment (APP1).
const std::string kExif =
    std::string("\xFF\xE1\x00\x20", 4) + std::string("Exif\0\0II*\0\x08\0\0\0", 14) + std::string(16, '\0');

// The JPEG comment segment at byte 20.
std::string comSegment(const std::string& text) {
    // The JPEG length field counts itself but not the FF FE marker, so ten bytes of text give 12
    // and the whole segment is text.size() + 4 bytes.
    std::size_t n = text.size() + 2;
    return std::string("\xFF\xFE", 2) + char(n >> 8) + char(n & 0xFF) + text;
}

// Text of `n` bytes using every non-zero byte value.
std::string allBytes(std::size_t n) {
    // Values run 1 to 255 and then repeat, never 0, so the text survives C strings intact;
    // allBytes(255) holds each non-zero byte once.
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += char(1 + i % 255);
    return s;
}

// A small picture written by the image library, as the program saves it.
bool writePicture(const std::string& path, FREE_IMAGE_FORMAT format) {
    // 12 by 8 at 24 bits per pixel, the size decodes() checks for later.
    FIBITMAP* bmp = FreeImage_Allocate(12, 8, 24);
    if (!bmp)
        return false;
    for (unsigned y = 0; y < 8; ++y) {
        BYTE* row = FreeImage_GetScanLine(bmp, y);
        for (unsigned x = 0; x < 12; ++x) {
            row[3 * x + 0] = BYTE(20 * x);
            row[3 * x + 1] = BYTE(30 * y);
            row[3 * x + 2] = 200;
        }
    }
    // 99 is passed as the save flags for JPEG, 0 for PNG.
    bool ok = FreeImage_Save(format, bmp, path.c_str(), format == FIF_JPEG ? 99 : 0) != 0;
    FreeImage_Unload(bmp);
    return ok;
}

// True when the image library decodes the file as the 12 by 8 test picture.
bool decodes(const std::string& path, FREE_IMAGE_FORMAT format) {
    FIBITMAP* bmp = FreeImage_Load(format, path.c_str(), 0);
    if (!bmp)
        return false;
    bool ok = FreeImage_GetWidth(bmp) == 12 && FreeImage_GetHeight(bmp) == 8;
    FreeImage_Unload(bmp);
    return ok;
}

// Result of a read: text is filled only when the handler reports success, so a failed read
// compares as empty.
struct Read {
    bool ok;
    std::string text;
};

Read readPng(const std::string& path) {
    MetadataHandler h(path.c_str());
    bool ok = h.ReadCommentPng();
    return {ok, ok ? std::string(h.commentText) : std::string()};
}

Read readJpg(const std::string& path) {
    MetadataHandler h(path.c_str());
    bool ok = h.ReadCommentJpg();
    return {ok, ok ? std::string(h.commentText) : std::string()};
}

// Each write uses a fresh handler, so no state carries over between calls.
bool writePng(const std::string& path, const std::string& text) {
    return MetadataHandler(path.c_str()).WriteCommentPng(text.c_str());
}

bool writeJpg(const std::string& path, const std::string& text) {
    return MetadataHandler(path.c_str()).WriteCommentJpg(text.c_str());
}

class FilesMetadata : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        png = dir.file("art.png");
        jpg = dir.file("art.jpg");
        ASSERT_TRUE(writePicture(png, FIF_PNG));
        ASSERT_TRUE(writePicture(jpg, FIF_JPEG));
        // SOI plus an APP0 marker of length 16: 2 + 2 + 16 puts the end of that segment at byte
        // 20, where the JPEG tests expect the comment.
        ASSERT_EQ(readFile(jpg).substr(0, 6), std::string("\xFF\xD8\xFF\xE0\x00\x10", 6));
    }

    // Checks a PNG with pngcheck and returns what ImageMagick reads as its comment.
    void expectValidPngWithComment(const std::string& path, const std::string& comment) {
        // Both tools are optional; without them these checks are skipped.
        if (filestest::haveTool("pngcheck")) {
            EXPECT_EQ(filestest::run("pngcheck -q " + shellQuote(path)), 0) << "pngcheck rejects " << path;
        }
        if (filestest::haveTool("identify")) {
            std::string out;
            EXPECT_EQ(filestest::run("identify -format %c " + shellQuote(path), &out), 0);
            EXPECT_EQ(out, comment);
        }
    }

    TempDir dir;
    std::string png, jpg;
};

}  // namespace

// ---- helpers --------------------------------------------------------------------

TEST(FilesMetadataHelpers, Crc32OfKnownData) {
    // Standard CRC-32 values; empty input gives 0, and IEND gives the CRC that closes every PNG.
    struct Case {
        std::string bytes;
        std::uint32_t crc;
    } cases[] = {{"", 0x00000000u},
                 {"123456789", 0xCBF43926u},
                 {"IEND", 0xAE426082u},
                 {"a", 0xE8B7BE43u},
                 {std::string("\0\0\0\0", 4), 0x2144DF1Cu}};
    for (auto& c : cases)
        EXPECT_EQ(crc(c.bytes), c.crc) << c.bytes;
}

TEST(FilesMetadataHelpers, StrfindAndStrfill) {
    struct Case {
        std::string data, pattern;
        int index;
    } cases[] = {{"xxabcab", "ab", 2}, {"xxabc", "abd", 0}, {"xxab", "ab", 2}, {"ab", "abc", 0},
                 {"abab", "ab", 0},    {"", "a", 0},        {"x\0y\0z", "\0z", 0}};
    // Built from a literal, the std::string constructor stops at the first NUL, so the last case
    // is rebuilt with explicit lengths; NUL z matches at index 3.
    cases[6].data = std::string("x\0y\0z", 5);
    cases[6].pattern = std::string("\0z", 2);
    cases[6].index = 3;
    // strfind gives the index of the first match and 0 when there is none, so no match and a match
    // at index 0 look the same; a match ending on the last byte counts.
    for (auto& c : cases)
        EXPECT_EQ(MetadataHandler::strfind(c.data.data(), int(c.data.size()), c.pattern.data(), int(c.pattern.size())),
                  c.index)
            << c.data << " / " << c.pattern;

    char target[8] = "abcdefg";
    // Arguments are target, source, start and count: two bytes at index 3 replace d and e.
    MetadataHandler::strfill(target, "XY", 3, 2);
    EXPECT_STREQ(target, "abcXYfg");
    // A count of zero or below leaves the target unchanged.
    MetadataHandler::strfill(target, "ZZ", 0, 0);
    MetadataHandler::strfill(target, "ZZ", 0, -1);
    EXPECT_STREQ(target, "abcXYfg");
}

// ---- PNG -------------------------------------------------------------------------

TEST_F(FilesMetadata, PngCommentGoesRightBeforeIend) {
    // As saved by FreeImage, the PNG has no Comment chunk yet.
    const std::string before = readFile(png);
    ASSERT_FALSE(readPng(png).ok);

    ASSERT_TRUE(writePng(png, "bRGB 0 0 0"));
    const std::string after = readFile(png);
    // 30 bytes, as worked out at pngChunk for a 10-byte text.
    ASSERT_EQ(after.size(), before.size() + 30);
    EXPECT_EQ(readBe32(after, iendChunk(before)), 18u);
    // The new chunk sits at the old IEND offset, and every other byte is unchanged.
    EXPECT_EQ(after, insertAt(before, iendChunk(before), commentChunk("bRGB 0 0 0")));
    EXPECT_EQ(readPng(png).text, "bRGB 0 0 0");
    expectValidPngWithComment(png, "bRGB 0 0 0");
    EXPECT_TRUE(decodes(png, FIF_PNG));
}

TEST_F(FilesMetadata, SecondPngCommentReplacesTheFirstInPlace) {
    const std::string original = readFile(png);
    // A tEXt chunk with keyword Title and value x, which holds no tEXtComment sequence.
    const std::string title = pngChunk("tEXt", std::string("Title\0x", 7));
    ASSERT_TRUE(writePng(png, "bRGB 1 2 3"));
    // Another chunk after the comment must stay where it is.
    const std::string first = readFile(png);
    writeFile(png, insertAt(first, iendChunk(first), title));
    ASSERT_TRUE(writePng(png, "bRGB 255 128 7"));
    const std::string after = readFile(png);
    EXPECT_EQ(filestest::occurrences(after, "tEXtComment"), 1);
    // The second comment takes the first one's place, ahead of Title, instead of being added again
    // before IEND.
    EXPECT_EQ(after, insertAt(original, iendChunk(original), commentChunk("bRGB 255 128 7") + title));
    EXPECT_EQ(readPng(png).text, "bRGB 255 128 7");
    expectValidPngWithComment(png, "bRGB 255 128 7");
}

TEST_F(FilesMetadata, CommentsRoundTripByteForByte) {
    // Includes an empty text and one with every non-zero byte, at the 255-byte limit the JPEG
    // writer accepts.
    const std::string texts[] = {"bRGB 0 0 0", "", "x", "bRGB 12 255 0 and more", " spaces\tand\r\nline ends ",
                                 allBytes(255)};
    for (const std::string& text : texts) {
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes");
        ASSERT_TRUE(writePng(png, text));
        Read p = readPng(png);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.text, text);

        ASSERT_TRUE(writeJpg(jpg, text));
        Read j = readJpg(jpg);
        EXPECT_TRUE(j.ok);
        EXPECT_EQ(j.text, text);
        EXPECT_EQ(readFile(jpg).substr(20, 4 + text.size()), comSegment(text));
        EXPECT_TRUE(decodes(jpg, FIF_JPEG));

        // Writing the text read back changes nothing.
        const std::string pngBytes = readFile(png), jpgBytes = readFile(jpg);
        ASSERT_TRUE(writePng(png, p.text));
        ASSERT_TRUE(writeJpg(jpg, j.text));
        EXPECT_EQ(readFile(png), pngBytes);
        EXPECT_EQ(readFile(jpg), jpgBytes);
    }
}

TEST_F(FilesMetadata, EmptyCommentLengthFields) {
    ASSERT_TRUE(writePng(png, ""));
    const std::string p = readFile(png);
    // Length 8 is just the keyword and its NUL; the JPEG length 2 covers only the length field.
    EXPECT_EQ(readBe32(p, p.find("tEXtComment") - 4), 8u);
    ASSERT_TRUE(writeJpg(jpg, ""));
    EXPECT_EQ(readFile(jpg).substr(20, 4), std::string("\xFF\xFE\x00\x02", 4));
}

TEST_F(FilesMetadata, PngCommentWithWrongCrcIsStillRead) {
    ASSERT_TRUE(writePng(png, "bRGB 9 9 9"));
    std::string bytes = readFile(png);
    // The CRC follows the 10-byte text; flipping its first byte makes it wrong, yet the reader
    // still returns the text, so it does not check the CRC.
    std::size_t crcAt = bytes.find("bRGB 9 9 9") + 10;
    bytes[crcAt] = char(bytes[crcAt] ^ 0x5A);
    writeFile(png, bytes);
    EXPECT_EQ(readPng(png).text, "bRGB 9 9 9");
}

TEST_F(FilesMetadata, PngKeywordsThatAreNotOurComment) {
    const std::string original = readFile(png);
    struct Case {
        const char* name;
        std::string chunk;
    } cases[] = {
        {"compressed text", pngChunk("zTXt", std::string("Comment\0\0x\x9c\x03\0\0\0\0\x01", 17))},
        {"international text", pngChunk("iTXt", std::string("Comment\0\0\0\0\0bRGB 1 2 3", 22))},
        {"lower-case keyword", pngChunk("tEXt", std::string("comment\0bRGB 1 2 3", 18))},
        {"longer keyword", pngChunk("tEXt", std::string("CommentX\0bRGB 1 2 3", 19))},
    };
    // Each chunk has a Comment-like keyword that must not match: another text chunk type, another
    // letter case, or Comment followed by more letters, which shows that the NUL right after the
    // keyword is part of the match.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string foreign = insertAt(original, iendChunk(original), c.chunk);
        writeFile(png, foreign);
        EXPECT_FALSE(readPng(png).ok);
        // The writer leaves that chunk alone and adds its own.
        ASSERT_TRUE(writePng(png, "bRGB 4 5 6"));
        // The foreign chunk stays, and the new comment is inserted after it, right before IEND.
        EXPECT_EQ(readFile(png), insertAt(foreign, iendChunk(foreign), commentChunk("bRGB 4 5 6")));
        EXPECT_EQ(readPng(png).text, "bRGB 4 5 6");
    }
}

TEST_F(FilesMetadata, PngWriterOnlyReplacesAWholeCommentChunk) {
    const std::string original = readFile(png);
    // "tEXtComment" with a plausible length field standing inside another
    // chunk's data, and a comment chunk whose length runs past the file.
    const std::string lookalike = be32(10) + std::string("tEXtComment\0ab", 14) + be32(0);
    // The lookalike is 22 bytes: a length of 10 matching Comment, NUL and ab, then the type, the
    // data and a zero CRC. It is inserted at 8 + 25, after the 8-byte signature and the 25-byte
    // IHDR chunk.
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"inside private chunk", insertAt(original, 8 + 25, pngChunk("prVt", lookalike + std::string(40, 'Z')))},
        {"corrupt length",
         insertAt(original, iendChunk(original), be32(0x7FFFFF00u) + std::string("tEXtComment\0bRGB", 16))},
    };
    // In both files, the writer must not take the match for a comment chunk; it adds a new one
    // before IEND.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(png, c.file);
        ASSERT_TRUE(writePng(png, "bRGB 7 7 7"));
        EXPECT_EQ(readFile(png), insertAt(c.file, iendChunk(c.file), commentChunk("bRGB 7 7 7")));
    }
    // The private chunk is a sound chunk: the file still checks out.
    writeFile(png, cases[0].file);
    ASSERT_TRUE(writePng(png, "bRGB 7 7 7"));
    if (filestest::haveTool("pngcheck")) {
        EXPECT_EQ(filestest::run("pngcheck -q " + shellQuote(png)), 0);
    }
    EXPECT_TRUE(decodes(png, FIF_PNG));
}

TEST_F(FilesMetadata, PngReaderStaysInsideTheFileAndTheBuffer) {
    const std::string original = readFile(png);
    // Everything before IEND: the files below end with the comment chunk and have no IEND.
    const std::string head = original.substr(0, iendChunk(original));
    // The reader caps the text at 255 bytes and cuts a length running past the file to the bytes
    // present. A length too small for the keyword, or a keyword at the very end, gives empty text.
    // Each case still reports success.
    struct Case {
        const char* name;
        std::string file;
        std::string text;
    } cases[] = {
        {"long text cut to 255 bytes", head + commentChunk(allBytes(1000)), allBytes(255)},
        {"length below the minimum", head + be32(3) + std::string("tEXtComment\0abc", 15), ""},
        {"length past the end", head + be32(0xFFFFFFF0u) + std::string("tEXtComment\0bRGB 1", 18), "bRGB 1"},
        {"match at the very end", head + be32(200) + std::string("tEXtComment\0", 12), ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(png, c.file);
        Read r = readPng(png);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST_F(FilesMetadata, PngWithoutIendIsLeftAlone) {
    std::string bytes = readFile(png);
    // Cut at IEND's length field, so no IEND remains; the writer needs it to place the chunk and
    // refuses.
    bytes.resize(iendChunk(bytes));
    writeFile(png, bytes);
    EXPECT_FALSE(writePng(png, "bRGB 1 1 1"));
    EXPECT_EQ(readFile(png), bytes);
}

TEST_F(FilesMetadata, ForeignPngFromImageMagick) {
    if (!filestest::haveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    struct Case {
        const char* name;
        const char* options;
    } cases[] = {{"without comment", ""}, {"with its own comment", "-set comment 'from elsewhere'"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("foreign.png");
        // Removed first so convert writes a fresh file for each case.
        std::remove(path.c_str());
        ASSERT_EQ(filestest::run("convert -size 9x7 gradient:red-blue " + std::string(c.options) + " " + shellQuote(path)),
                  0);
        const std::string before = readFile(path);
        EXPECT_FALSE(readPng(path).ok);  // ImageMagick's keyword is "comment"
        ASSERT_TRUE(writePng(path, "bRGB 10 20 30"));
        EXPECT_EQ(readFile(path), insertAt(before, iendChunk(before), commentChunk("bRGB 10 20 30")));
        EXPECT_EQ(readPng(path).text, "bRGB 10 20 30");
        if (filestest::haveTool("pngcheck")) {
            EXPECT_EQ(filestest::run("pngcheck -q " + shellQuote(path)), 0);
        }
        std::string out;
        // Still 9 pixels wide after the write.
        ASSERT_EQ(filestest::run("identify -format %w " + shellQuote(path), &out), 0);
        EXPECT_EQ(out, "9");
        if (*c.options == '\0')
            expectValidPngWithComment(path, "bRGB 10 20 30");
    }
}

// ---- JPEG ------------------------------------------------------------------------

TEST_F(FilesMetadata, JpegCommentGoesToByte20) {
    const std::string before = readFile(jpg);
    ASSERT_FALSE(readJpg(jpg).ok);
    ASSERT_TRUE(writeJpg(jpg, "bRGB 0 0 0"));
    // The segment is inserted at byte 20 and nothing else moves. Writing again replaces it there,
    // so the file is the original plus only the newest segment.
    EXPECT_EQ(readFile(jpg), insertAt(before, 20, comSegment("bRGB 0 0 0")));
    ASSERT_TRUE(writeJpg(jpg, "bRGB 200 100 50"));
    EXPECT_EQ(readFile(jpg), insertAt(before, 20, comSegment("bRGB 200 100 50")));
    EXPECT_EQ(readJpg(jpg).text, "bRGB 200 100 50");
    EXPECT_TRUE(decodes(jpg, FIF_JPEG));
    if (filestest::haveTool("identify")) {
        std::string out;
        EXPECT_EQ(filestest::run("identify -format %c " + shellQuote(jpg), &out), 0);
        EXPECT_EQ(out, "bRGB 200 100 50");
    }
}

TEST_F(FilesMetadata, JpegTextLimit) {
    const std::string before = readFile(jpg);
    ASSERT_TRUE(writeJpg(jpg, allBytes(255)));
    // Bytes 01 01 are 257 = 255 + 2.
    EXPECT_EQ(readFile(jpg).substr(20, 4), std::string("\xFF\xFE\x01\x01", 4));
    const std::string with255 = readFile(jpg);
    // 256 bytes are refused whether or not a comment is present, and the file stays as it was.
    EXPECT_FALSE(writeJpg(jpg, allBytes(256)));
    EXPECT_EQ(readFile(jpg), with255);
    writeFile(jpg, before);
    EXPECT_FALSE(writeJpg(jpg, allBytes(256)));
    EXPECT_EQ(readFile(jpg), before);
}

TEST_F(FilesMetadata, JpegReaderStaysInsideTheFileAndTheBuffer) {
    // SOI and the JFIF APP0 segment; each case supplies what follows byte 20.
    const std::string header = readFile(jpg).substr(0, 20);
    struct Case {
        const char* name;
        std::string file;
        bool ok;
        std::string text;
    } cases[] = {
        {"long text cut to 255 bytes", header + comSegment(allBytes(1000)) + "\xFF\xD9", true, allBytes(255)},
        {"length 0", header + std::string("\xFF\xFE\x00\x00xyz", 7), true, ""},
        {"length 1", header + std::string("\xFF\xFE\x00\x01xyz", 7), true, ""},
        {"length past the end", header + std::string("\xFF\xFE\x10\x00short", 9), true, "short"},
        {"nothing after the length", header + std::string("\xFF\xFE\x00\x20", 4), true, ""},
        {"23 bytes", header + std::string("\xFF\xFE\x00", 3), false, ""},
        {"other marker at 20", header + std::string("\xFF\xDB\x00\x43", 4), false, ""},
    };
    // Lengths 0 and 1 give empty text, and a length past the end gives just the bytes present. 23
    // bytes cannot hold the 4-byte marker and length at byte 20, so that read fails, as does any
    // marker other than FF FE there.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(jpg, c.file);
        Read r = readJpg(jpg);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST_F(FilesMetadata, JpegWriterLeavesUnknownLayoutsAlone) {
    const std::string original = readFile(jpg);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"Exif first", original.substr(0, 2) + kExif + original.substr(20)},
        {"no JFIF header", std::string("\xFF\xD8\xFF\xE0\x00\x12", 6) + original.substr(6)},
        {"shorter than the header", original.substr(0, 12)},
        {"comment running past the end", original.substr(0, 20) + std::string("\xFF\xFE\x7F\x00", 4) + "abc"},
        {"comment length below 2", original.substr(0, 20) + std::string("\xFF\xFE\x00\x01", 4) + original.substr(20)},
    };
    // Exif APP1 in place of APP0, an APP0 length of 18, a 12-byte file, a comment running past the
    // end, and a comment length of 1: the writer returns false and changes no byte. The reader
    // accepts length 1 but the writer does not.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(jpg, c.file);
        EXPECT_FALSE(writeJpg(jpg, "bRGB 1 2 3"));
        EXPECT_EQ(readFile(jpg), c.file);
    }
}

TEST_F(FilesMetadata, ForeignJpegFromImageMagick) {
    if (!filestest::haveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    const std::string path = dir.file("foreign.jpg");
    // 300 bytes: the reader returns only the first 255.
    const std::string longText(300, 'L');
    struct Case {
        const char* name;
        std::string options;
        bool hasComment;
        std::string comment;
    } cases[] = {
        {"without comment", "", false, ""},
        {"with its own comment", "-set comment 'from elsewhere'", true, "from elsewhere"},
        {"with a long comment", "-set comment " + longText, true, longText.substr(0, 255)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        ASSERT_EQ(filestest::run("convert -size 12x8 gradient:red-blue " + c.options + " " + shellQuote(path)), 0);
        const std::string before = readFile(path);
        Read r = readJpg(path);
        EXPECT_EQ(r.ok, c.hasComment);
        EXPECT_EQ(r.text, c.comment);

        // Ours replaces ImageMagick's comment, even the 300-byte one.
        ASSERT_TRUE(writeJpg(path, "bRGB 10 20 30"));
        EXPECT_EQ(readJpg(path).text, "bRGB 10 20 30");
        std::string out;
        EXPECT_EQ(filestest::run("identify -format %c " + shellQuote(path), &out), 0);
        EXPECT_EQ(out, "bRGB 10 20 30");
        EXPECT_TRUE(decodes(path, FIF_JPEG));
        // Everything after the comment is the file as it was.
        std::size_t rest = c.hasComment ? 24 + (std::size_t(uint8_t(before[22])) << 8 | uint8_t(before[23])) - 2 : 20;
        EXPECT_EQ(readFile(path).substr(24 + std::strlen("bRGB 10 20 30")), before.substr(rest));
    }
}

TEST_F(FilesMetadata, JpegCommentAfterExifIsNotFound) {
    const std::string original = readFile(jpg);
    // A COM segment after APP0 and Exif, and one after Exif with no APP0: neither is at byte 20,
    // so the reader does not find it.
    const std::string layouts[] = {
        original.substr(0, 20) + kExif + comSegment("bRGB 1 2 3") + original.substr(20),
        original.substr(0, 2) + kExif + comSegment("bRGB 1 2 3") + original.substr(20),
    };
    for (const std::string& file : layouts) {
        writeFile(jpg, file);
        EXPECT_FALSE(readJpg(jpg).ok);
    }
}

// ---- files that cannot be used ------------------------------------------------------

TEST_F(FilesMetadata, MissingFileGivesFalseAndCreatesNothing) {
    // The file never exists; all four calls fail and none of them creates it.
    const std::string path = dir.file("missing.png");
    MetadataHandler h(path.c_str());
    EXPECT_FALSE(h.ReadCommentPng());
    EXPECT_FALSE(h.ReadCommentJpg());
    EXPECT_FALSE(h.WriteCommentPng("bRGB 0 0 0"));
    EXPECT_FALSE(h.WriteCommentJpg("bRGB 0 0 0"));
    EXPECT_FALSE(filestest::exists(path));
}

// A picture the user may read but not write yields its comment and keeps it.
TEST_F(FilesMetadata, ReadOnlyPictureIsReadButNotWritten) {
    // Skipped when the helper reports that permissions are not enforced, since the writes could
    // then succeed.
    if (!filestest::readOnlyIsEnforced(dir.path()))
        GTEST_SKIP() << "file permissions are not enforced for this user";
    ASSERT_TRUE(writePng(png, "bRGB 1 2 3"));
    ASSERT_TRUE(writeJpg(jpg, "bRGB 1 2 3"));
    // Member pointers choose the PNG or JPEG reader for each file; both writers are tried on each
    // file, and both must fail without changing the bytes.
    struct Case {
        const std::string& path;
        bool (MetadataHandler::*read)();
    } cases[] = {{png, &MetadataHandler::ReadCommentPng}, {jpg, &MetadataHandler::ReadCommentJpg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = readFile(c.path);
        ASSERT_EQ(::chmod(c.path.c_str(), 0444), 0);
        MetadataHandler h(c.path.c_str());
        EXPECT_TRUE((h.*c.read)());
        EXPECT_STREQ(h.commentText, "bRGB 1 2 3");
        EXPECT_FALSE(h.WriteCommentPng("bRGB 4 5 6"));
        EXPECT_FALSE(h.WriteCommentJpg("bRGB 4 5 6"));
        EXPECT_EQ(readFile(c.path), before);
    }
}

// Read from an open descriptor, a comment comes by positional reads: where
// the descriptor stands does not matter, and it stays there.
TEST_F(FilesMetadata, CommentIsReadFromAnOpenDescriptor) {
    ASSERT_TRUE(writePng(png, "bRGB 1 2 3"));
    ASSERT_TRUE(writeJpg(jpg, "bRGB 4 5 6"));
    struct Case {
        const std::string& path;
        bool (MetadataHandler::*read)(int);
        const char* text;
    } cases[] = {{png, &MetadataHandler::ReadCommentPng, "bRGB 1 2 3"},
                 {jpg, &MetadataHandler::ReadCommentJpg, "bRGB 4 5 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int fd = ::open(c.path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, 7, SEEK_SET), 7);
        // A path that does not exist, so the comment can come only from the descriptor.
        MetadataHandler h("no such file");
        EXPECT_TRUE((h.*c.read)(fd));
        EXPECT_STREQ(h.commentText, c.text);
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 7);
        ::close(fd);
    }
}

TEST_F(FilesMetadata, PictureIsReplacedWhole) {
    // The new contents replace the picture in one step: no temporary file is
    // left behind, the permissions stay, and a link keeps pointing at it.
    ASSERT_EQ(::chmod(png.c_str(), 0640), 0);
    // The relative target resolves inside the temp folder.
    ASSERT_EQ(::symlink("art.jpg", dir.file("link.jpg").c_str()), 0);
    ASSERT_TRUE(writePng(png, "bRGB 1 2 3"));
    ASSERT_TRUE(writeJpg(dir.file("link.jpg"), "bRGB 1 2 3"));

    auto names = dir.entries();
    std::sort(names.begin(), names.end());
    // Exactly these three names: the writes leave no temporary file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"art.jpg", "art.png", "link.jpg"}));
    struct stat st;
    ASSERT_EQ(::stat(png.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::lstat(dir.file("link.jpg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Writing through link.jpg changed art.jpg, and link.jpg is still a symlink, not a replaced
    // file.
    EXPECT_EQ(readJpg(jpg).text, "bRGB 1 2 3");
}

TEST_F(FilesMetadata, UnwritableFolderKeepsThePicture) {
    if (!filestest::readOnlyIsEnforced(dir.path()))
        GTEST_SKIP() << "file permissions are not enforced for this user";
    const std::string pngBefore = readFile(png), jpgBefore = readFile(jpg);
    // Read and execute only: the pictures stay readable, but no new entry can be created in the
    // folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // The picture itself can be opened, but nothing can be put beside it: the
    // writers report the failure and the file is whole.
    EXPECT_FALSE(writePng(png, "bRGB 1 2 3"));
    EXPECT_FALSE(writeJpg(jpg, "bRGB 1 2 3"));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(readFile(png), pngBefore);
    EXPECT_EQ(readFile(jpg), jpgBefore);
}
