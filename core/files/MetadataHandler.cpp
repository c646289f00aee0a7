#include "core/files/MetadataHandler.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/Log.h"
#include "core/files/RegularFile.h"
#include "platform/SafeFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::size_t kNone = static_cast<std::size_t>(-1);
const std::size_t kMaxText = MetadataHandler::kCommentSize - 1;

// Comment chunk: type and keyword with its terminator.
const unsigned char kTextComment[12] = {'t', 'E', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0};

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void putBe32(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The file opened for reading and writing, without creating it.
std::FILE* openExisting(const char* path) { return path ? std::fopen(path, "r+b") : nullptr; }

// Up to `count` bytes of `fd` from `offset` on; fewer only at the end of the
// file or on an error.
std::size_t readAt(int fd, unsigned char* to, std::size_t count, std::uint64_t offset) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, to + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool readAll(std::FILE* f, Bytes& data) {
    data.clear();
    unsigned char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    return !std::ferror(f);
}

std::size_t findLast(const Bytes& data, const unsigned char* pattern, std::size_t length) {
    if (length == 0 || data.size() < length)
        return kNone;
    for (std::size_t i = data.size() - length + 1; i-- > 0;)
        if (std::memcmp(&data[i], pattern, length) == 0)
            return i;
    return kNone;
}

// Walks the chunk list from the end of the signature and returns the offset
// (at its length field) of the first tEXt chunk whose keyword is exactly
// "Comment" and which lies wholly inside the file. The walk stops at IEND or
// at a chunk whose length runs past the end of the file.
std::size_t findCommentChunk(const Bytes& data) {
    std::size_t p = 8;
    while (p + 12 <= data.size()) {
        std::uint64_t length = be32(&data[p]);
        if (length > data.size() - p - 12)
            break;
        const unsigned char* type = &data[p + 4];
        if (length >= 8 && std::memcmp(type, kTextComment, sizeof kTextComment) == 0)
            return p;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        p += 12 + static_cast<std::size_t>(length);
    }
    return kNone;
}

}  // namespace

MetadataHandler::MetadataHandler(const char* path) : filePath(path) {
    commentText = new char[kCommentSize];
    commentText[0] = '\0';
    log = new Log("MetadataHandler.log", gLogging);
}

MetadataHandler::~MetadataHandler() {
    delete[] commentText;
    delete log;
}

int MetadataHandler::strfind(const char* data, int dataLength, const char* pattern, int patternLength) {
    if (!data || !pattern || patternLength <= 0 || dataLength < patternLength)
        return 0;
    for (int i = 0; i <= dataLength - patternLength; ++i)
        if (std::memcmp(data + i, pattern, static_cast<std::size_t>(patternLength)) == 0)
            return i;
    return 0;
}

void MetadataHandler::strfill(char* target, const char* source, int offset, int count) {
    if (count <= 0)
        return;
    std::memcpy(target + offset, source, static_cast<std::size_t>(count));
}

std::uint32_t MetadataHandler::Crc_octets(const unsigned char* bytes, int count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

bool MetadataHandler::ReadCommentPng() {
    const int fd = filePath ? openRegularFile(filePath) : -1;
    if (fd < 0) {
        log->log("ReadCommentPng: could not open", filePath ? filePath : "");
        return false;
    }
    const bool found = ReadCommentPng(fd);
    ::close(fd);
    return found;
}

bool MetadataHandler::ReadCommentPng(int fd) {
    // The first match of the comment chunk's type and keyword anywhere from
    // byte 4 on, with its length field in the 4 bytes before it. The file is
    // scanned a piece at a time, each piece after the last bytes of the one
    // before (a match may straddle two pieces), so that a file of any size
    // costs the same small memory.
    const std::size_t kPiece = std::size_t(1) << 18;
    const std::size_t kCarry = 4 + sizeof kTextComment - 1;
    std::vector<unsigned char> window(kCarry + kPiece);
    std::uint64_t windowStart = 0;  // the file offset of window[0]
    std::size_t kept = 0;
    std::uint64_t length = 0, start = 0;
    bool found = false;
    while (!found) {
        const std::size_t got = readAt(fd, window.data() + kept, kPiece, windowStart + kept);
        const std::size_t size = kept + got;
        for (std::size_t i = 4; i + sizeof kTextComment <= size;) {
            const void* hit = std::memchr(&window[i], kTextComment[0], size - sizeof kTextComment + 1 - i);
            if (hit == nullptr)
                break;
            i = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - window.data());
            if (std::memcmp(&window[i], kTextComment, sizeof kTextComment) == 0) {
                length = be32(&window[i - 4]);
                start = windowStart + i + sizeof kTextComment;
                found = true;
                break;
            }
            ++i;
        }
        if (found || got == 0)
            break;
        const std::size_t carry = std::min(size, kCarry);
        std::memmove(window.data(), window.data() + size - carry, carry);
        windowStart += size - carry;
        kept = carry;
    }
    if (!found) {
        log->log("ReadCommentPng: no comment");
        return false;
    }
    // The text as far as the chunk claims and the file holds, at most 255 bytes.
    std::uint64_t count = length >= 8 ? length - 8 : 0;
    count = std::min<std::uint64_t>(count, kMaxText);
    const std::size_t got =
        readAt(fd, reinterpret_cast<unsigned char*>(commentText), static_cast<std::size_t>(count), start);
    commentText[got] = '\0';
    log->log("ReadCommentPng", commentText);
    return true;
}

bool MetadataHandler::WriteCommentPng(const char* text) {
    if (!text)
        return false;
    Bytes data;
    if (!readForWriting("WriteCommentPng", data))
        return false;
    if (!InsertCommentPng(data, text)) {
        log->log("WriteCommentPng: no IEND chunk");
        return false;
    }
    return replaceFile("WriteCommentPng", data);
}

bool MetadataHandler::InsertCommentPng(std::vector<unsigned char>& data, const char* text) {
    // Only a PNG gets a PNG comment: other bytes that happen to spell "IEND"
    // are no place to insert one.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!text || data.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, data.begin()))
        return false;
    std::size_t n = std::strlen(text);
    if (n > static_cast<std::size_t>(INT_MAX) - 20)
        return false;

    Bytes chunk;
    chunk.reserve(n + 20);
    putBe32(chunk, static_cast<std::uint32_t>(n + 8));
    chunk.insert(chunk.end(), kTextComment, kTextComment + sizeof kTextComment);
    chunk.insert(chunk.end(), text, text + n);
    putBe32(chunk, Crc_octets(chunk.data() + 4, static_cast<int>(n + 12)));

    std::size_t old = findCommentChunk(data);
    if (old != kNone) {
        std::size_t end = old + 12 + be32(&data[old]);
        data.erase(data.begin() + old, data.begin() + end);
        data.insert(data.begin() + old, chunk.begin(), chunk.end());
        return true;
    }
    static const unsigned char kIend[4] = {'I', 'E', 'N', 'D'};
    std::size_t iend = findLast(data, kIend, sizeof kIend);
    if (iend == kNone || iend < 4)
        return false;
    data.insert(data.begin() + (iend - 4), chunk.begin(), chunk.end());
    return true;
}

bool MetadataHandler::ReadCommentJpg() {
    const int fd = filePath ? openRegularFile(filePath) : -1;
    if (fd < 0) {
        log->log("ReadCommentJpg: could not open", filePath ? filePath : "");
        return false;
    }
    const bool found = ReadCommentJpg(fd);
    ::close(fd);
    return found;
}

bool MetadataHandler::ReadCommentJpg(int fd) {
    unsigned char head[24];
    if (readAt(fd, head, sizeof head, 0) != sizeof head || head[20] != 0xFF || head[21] != 0xFE) {
        log->log("ReadCommentJpg: no comment");
        return false;
    }
    std::size_t length = (std::size_t(head[22]) << 8) | head[23];
    std::size_t count = length >= 2 ? std::min(length - 2, kMaxText) : 0;
    const std::size_t got = readAt(fd, reinterpret_cast<unsigned char*>(commentText), count, sizeof head);
    commentText[got] = '\0';
    log->log("ReadCommentJpg", commentText);
    return true;
}

bool MetadataHandler::WriteCommentJpg(const char* text) {
    if (!text)
        return false;
    if (std::strlen(text) > kMaxText) {
        log->log("WriteCommentJpg: text longer than 255 bytes");
        return false;
    }
    Bytes data;
    if (!readForWriting("WriteCommentJpg", data))
        return false;
    if (!InsertCommentJpg(data, text)) {
        log->log("WriteCommentJpg: no JFIF header or a broken comment segment");
        return false;
    }
    return replaceFile("WriteCommentJpg", data);
}

bool MetadataHandler::InsertCommentJpg(std::vector<unsigned char>& data, const char* text) {
    if (!text)
        return false;
    std::size_t n = std::strlen(text);
    if (n > kMaxText)
        return false;
    // Only a file that starts with SOI and a 16-byte JFIF APP0 segment has
    // the place for the comment at byte 20.
    static const unsigned char kHeader[6] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    if (data.size() < 20 || std::memcmp(data.data(), kHeader, sizeof kHeader) != 0)
        return false;
    std::size_t keepFrom = 20;
    if (data.size() >= 22 && data[20] == 0xFF && data[21] == 0xFE) {
        if (data.size() < 24)
            return false;
        std::size_t oldLength = (std::size_t(data[22]) << 8) | data[23];
        if (oldLength < 2 || 22 + oldLength > data.size())
            return false;
        keepFrom = 22 + oldLength;
    }

    Bytes segment;
    segment.reserve(n + 4);
    segment.push_back(0xFF);
    segment.push_back(0xFE);
    segment.push_back(static_cast<unsigned char>((n + 2) >> 8));
    segment.push_back(static_cast<unsigned char>((n + 2) & 0xFF));
    segment.insert(segment.end(), text, text + n);
    data.erase(data.begin() + 20, data.begin() + keepFrom);
    data.insert(data.begin() + 20, segment.begin(), segment.end());
    return true;
}

bool MetadataHandler::readForWriting(const char* what, std::vector<unsigned char>& data) {
    // Opened for reading and writing: a picture this user may not write is
    // refused here already.
    std::FILE* f = openExisting(filePath);
    if (!f) {
        log->log(std::string(what) + ": could not open", filePath ? filePath : "");
        return false;
    }
    bool readOk = readAll(f, data);
    std::fclose(f);
    if (!readOk)
        log->log(std::string(what) + ": could not read the file");
    return readOk;
}

bool MetadataHandler::replaceFile(const char* what, const std::vector<unsigned char>& data) {
    if (plat::ReplaceFile(filePath, data.data(), data.size()))
        return true;
    log->log(std::string(what) + ": could not write", filePath);
    return false;
}
