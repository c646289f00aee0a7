#include "core/files/JpegStructure.h"

#include <cstdint>

namespace {

// The next marker code after the 0xFF that `in` stands on or before: fill
// bytes (0xFF runs) are skipped. -1 at the end of the stream or when the
// byte there is not a marker at all.
int nextMarker(std::FILE* in) {
    int c = std::getc(in);
    if (c != 0xFF) return -1;
    do {
        c = std::getc(in);
    } while (c == 0xFF);
    return c == EOF || c == 0x00 ? -1 : c;
}

bool skipBytes(std::FILE* in, long count) {
    // Read rather than seek: a seek past the end would succeed silently.
    char buf[4096];
    while (count > 0) {
        const std::size_t want = count < long(sizeof buf) ? std::size_t(count) : sizeof buf;
        if (std::fread(buf, 1, want, in) != want) return false;
        count -= long(want);
    }
    return true;
}

// The entropy-coded data after a scan header: bytes up to the next marker
// that is neither a stuffed zero nor a restart marker. Returns that marker's
// code, or -1 when the stream ends first.
int skipEntropyData(std::FILE* in) {
    for (;;) {
        int c = std::getc(in);
        if (c == EOF) return -1;
        if (c != 0xFF) continue;
        do {
            c = std::getc(in);
        } while (c == 0xFF);
        if (c == EOF) return -1;
        if (c == 0x00 || (c >= 0xD0 && c <= 0xD7)) continue;
        return c;
    }
}

// Big-endian number of `count` bytes read from `in`; false when the stream
// ends first.
bool readBigEndian(std::FILE* in, int count, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        const int c = std::getc(in);
        if (c == EOF) return false;
        value = (value << 8) | std::uint64_t(c);
    }
    return true;
}

bool isFrameHeader(int code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

}  // namespace

bool jpegMainImageComplete(std::FILE* in) {
    if (in == nullptr || std::getc(in) != 0xFF || std::getc(in) != 0xD8) return false;
    bool frame = false, scanned = false;
    int code = nextMarker(in);
    for (;;) {
        if (code < 0) return false;
        if (code == 0xD9) return frame && scanned;          // the main image's EOI
        if (code == 0xD8) return false;                     // a second SOI inside the image
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {  // markers without a body
            code = nextMarker(in);
            continue;
        }
        const int hi = std::getc(in);
        const int lo = std::getc(in);
        if (hi == EOF || lo == EOF) return false;
        const long length = (long(hi) << 8) | lo;
        if (length < 2 || !skipBytes(in, length - 2)) return false;
        if (isFrameHeader(code)) frame = true;
        if (code == 0xDA) {
            if (!frame) return false;
            scanned = true;
            code = skipEntropyData(in);
        } else {
            code = nextMarker(in);
        }
    }
}

bool jp2BoxesComplete(std::FILE* in) {
    if (in == nullptr) return false;
    bool codestream = false, ended = false;
    for (;;) {
        const int first = std::getc(in);
        if (first == EOF) return codestream && ended;  // the end falls between two boxes
        std::ungetc(first, in);
        std::uint64_t length = 0, type = 0;
        if (!readBigEndian(in, 4, length) || !readBigEndian(in, 4, type)) return false;
        std::uint64_t header = 8;
        bool toTheEnd = false;
        if (length == 1) {  // a 64-bit length follows
            if (!readBigEndian(in, 8, length)) return false;
            header = 16;
        } else if (length == 0) {  // the last box, running to the end of the file
            toTheEnd = true;
        }
        if (!toTheEnd && length < header) return false;
        const bool isCodestream = type == 0x6A703263u && !codestream;  // "jp2c"
        // The box's contents, read through (a seek past the end would
        // succeed silently), keeping the last two bytes of the codestream.
        int last = -1, beforeLast = -1;
        std::uint64_t left = toTheEnd ? UINT64_MAX : length - header;
        while (left > 0) {
            const int c = std::getc(in);
            if (c == EOF) {
                if (!toTheEnd) return false;
                break;
            }
            beforeLast = last;
            last = c;
            --left;
        }
        if (isCodestream) {
            codestream = true;
            ended = beforeLast == 0xFF && last == 0xD9;
        }
    }
}
