// Small damaged and hostile picture files, one of each kind that has hurt
// the open before: decoders that crash or loop on damaged data, files that
// decode to memory never written, headers that declare huge sizes, chunks
// that claim gigabytes, JPEGs that only look complete. Made here byte by
// byte; `jpeg` is a whole JPEG file of any picture to build on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/MetadataHandler.h"

namespace hostile {

struct Picture {
    std::string name;   // the extension picks the decoder where the content names none
    std::string bytes;
};

inline std::string le16(unsigned v) { return {char(v), char(v >> 8)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
inline std::string be16(unsigned v) { return {char(v >> 8), char(v)}; }
inline std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }
inline std::string zeros(std::size_t n) { return std::string(n, '\0'); }

inline std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(std::uint32_t(data.size())) + body +
           be32(MetadataHandler::Crc_octets(reinterpret_cast<const unsigned char*>(body.data()), int(body.size())));
}

inline std::string pngHeader(std::uint32_t w, std::uint32_t h, int colourType) {
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", be32(w) + be32(h) + std::string{8, char(colourType), 0, 0, 0});
}

// The JPEG with an APP1 Exif segment holding a whole thumbnail (itself a
// JPEG, with its own end marker) right after SOI.
inline std::string withExifThumbnail(const std::string& jpeg, const std::string& thumbnail) {
    const std::string body = std::string("Exif\0\0", 6) + thumbnail;
    return jpeg.substr(0, 2) + "\xFF\xE1" + be16(unsigned(body.size() + 2)) + body + jpeg.substr(2);
}

inline std::vector<Picture> pictures(const std::string& jpeg) {
    const std::uint32_t big = 32768;  // inside the size limit of a 16384 texture
    std::vector<Picture> list;

    // Damaged files of rarely used formats.
    list.push_back({"empty.pict", ""});
    list.push_back({"short.pict", zeros(300)});
    list.push_back({"rle.psd", "8BPS" + be16(1) + zeros(6) + be16(3) + be32(64) + be32(64) + be16(8) + be16(3) +
                                   be32(0) + be32(0) + be32(0) + be16(1) + std::string(64 * 3 * 2, '\xFF') +
                                   std::string(40, '\x81')});
    list.push_back({"damaged.xbm", "#define x_width 16\n#define x_height 16\nstatic char x_bits[] = {\n0x00, 0x0"});
    // Files that decode to memory never written.
    list.push_back({"empty.koa", ""});
    list.push_back({"three.koa", std::string("\0\x60\1", 3)});
    {
        std::string koala = std::string("\0\x60", 2);
        for (int i = 0; i < 98; ++i) koala += char(i);
        list.push_back({"hundred.koa", koala});
    }
    list.push_back({"four.ico", std::string("\0\0\1\0", 4)});
    // Files cut short inside their pixels.
    list.push_back({"cut.bmp", "BM" + le32(54 + 64 * 64 * 3) + le32(0) + le32(54) + le32(40) + le32(64) + le32(64) +
                                   le16(1) + le16(24) + le32(0) + le32(64 * 64 * 3) + le32(2835) + le32(2835) + le32(0) +
                                   le32(0) + std::string(100, '\x55')});
    list.push_back({"cut.psd", "8BPS" + be16(1) + zeros(6) + be16(3) + be32(64) + be32(64) + be16(8) + be16(3) +
                                   be32(0) + be32(0) + be32(0) + be16(0) + std::string(2560, '\x33')});
    list.push_back({"cut.dds", "DDS " + le32(124) + le32(0x100F) + le32(64) + le32(64) + le32(64 * 4) + le32(0) +
                                   le32(1) + zeros(44) + le32(32) + le32(0x41) + le32(0) + le32(32) + le32(0xFF0000) +
                                   le32(0xFF00) + le32(0xFF) + le32(0xFF000000u) + le32(0x1000) + zeros(16) +
                                   std::string(1024, '\x44')});
    // Headers declaring huge sizes, with next to no data behind them.
    list.push_back({"wide.gif", "GIF89a" + le16(65535) + le16(65535) + std::string("\x80\0\0", 3) + zeros(6) + "," +
                                    le16(0) + le16(0) + le16(65535) + le16(65535) + std::string("\0\2\2\x44\1\0;", 7)});
    list.push_back({"big.bmp", "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(big) + le32(big) + le16(1) +
                                   le16(24) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0) + zeros(16)});
    list.push_back({"big.tga", std::string("\0\0\2", 3) + zeros(9) + le16(big) + le16(big) + std::string("\x18\x20", 2) +
                                   zeros(52)});
    {
        struct Entry {
            unsigned tag, type;
            std::uint32_t value;
        } entries[] = {{256, 4, big}, {257, 4, big}, {258, 3, 8}, {259, 3, 1}, {262, 3, 2},
                       {273, 4, 8},   {277, 3, 3},   {278, 4, big}, {279, 4, 0xC0000000u}};
        std::string ifd = le16(9);
        for (const Entry& e : entries)
            ifd += le16(e.tag) + le16(e.type) + le32(1) + (e.type == 4 ? le32(e.value) : le16(e.value) + le16(0));
        list.push_back({"big.tif", "II*" + std::string(1, '\0') + le32(16) + zeros(8) + ifd + le32(0)});
    }
    list.push_back({"big.psd", "8BPS" + be16(1) + zeros(6) + be16(3) + be32(big) + be32(big) + be16(8) + be16(3) +
                                   be32(0) + be32(0) + be32(0) + be16(0) + zeros(20)});
    list.push_back({"big.dds", "DDS " + le32(124) + le32(0x100F) + le32(big) + le32(big) + le32(big * 4) + le32(0) +
                                   le32(1) + zeros(44) + le32(32) + le32(0x41) + le32(0) + le32(32) + le32(0xFF0000) +
                                   le32(0xFF00) + le32(0xFF) + le32(0xFF000000u) + le32(0x1000) + zeros(16) + zeros(8)});
    list.push_back({"big.png", pngHeader(big, big, 6) + pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
                                   pngChunk("IEND", "")});
    // A comment chunk that claims 2 GB.
    list.push_back({"claim.png", pngHeader(1, 1, 2) + be32(0x7FFF0000u) + "tEXtComment" + std::string(1, '\0') +
                                     "bRGB 1 2 3" + zeros(20)});
    // JPEGs cut short whose stray end markers must not count: one in an
    // Exif thumbnail, one inside a comment.
    const std::string cut = jpeg.substr(0, jpeg.size() * 2 / 3);
    list.push_back({"thumbnail.jpg", withExifThumbnail(cut, jpeg)});
    list.push_back({"endincomment.jpg", cut.substr(0, 2) + "\xFF\xFE" + be16(6) + "\xFF\xD9\xFF\xD9" + cut.substr(2)});
    // A width beyond any integer the decoder keeps.
    list.push_back({"wide.ppm", "P6\n4294967295 1\n255\n" + zeros(12)});
    return list;
}

}  // namespace hostile
