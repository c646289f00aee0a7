// Reads a picture file through the decoder program "corvel-decode", a small
// process of our own linked with FreeImage. The image library's decoders are
// not trusted with hostile files: in the decoder process a crash, an endless
// loop or a runaway allocation costs only that process, which runs under a
// memory limit, may make no system call but to read the picture, write its
// answer and manage its memory (never making any of it executable), writes
// nothing to our terminal or log, ends when the painter does, and is killed
// with everything it started after a time limit. It hands back the pixels
// through a pipe; anything but a whole, well-formed answer is a refusal.
#pragma once

#include <cstdint>
#include <string>

#include "ofw/ofImage.h"

namespace picture {

// What the decoder writes to its standard output on success, all numbers in
// the machine's own byte order: this header, then `height` rows of `width`
// pixels of `channels` bytes (1 grey, 3 R G B, 4 R G B A), top row first.
struct DecodedHeader {
    char magic[4];  // "CVPX"
    std::uint32_t width, height, channels;
};

// The decoder's exit codes.
enum ExitCode {
    kExitDecoded = 0,
    kExitUsage = 2,
    kExitTooLarge = 3,  // a side above the largest side allowed
    kExitRefused = 4,   // not a picture, damaged, cut short, or beyond the memory budget
};

struct Limits {
    int maxSide = 32768;                       // a side above this: TooLarge
    std::uint64_t memoryBudget = 1ull << 30;   // bytes the decoder may take beyond its start-up
    int timeoutMs = 60000;                     // the decoder is killed after this long (and its
                                               // processor time is limited alike)
    bool (*giveUp)() = nullptr;                // asked while waiting: true stops the wait (a refusal)
};

enum class Result { Decoded, TooLarge, Refused };

// Decodes the regular file at `path` (a folder, FIFO or device is refused at
// once, without reading). On Decoded `out` holds the pixels; otherwise it is
// left unallocated.
Result decodeFile(const std::string& path, const Limits& limits, ofPixels& out);

// The same for a regular file already open for reading on `fd`, whose name
// is `name` (the decoder goes by its extension where the content names no
// format). The picture is read from its start; `fd` stays open, at an offset
// of no meaning.
Result decodeDescriptor(int fd, const std::string& name, const Limits& limits, ofPixels& out);

// Reads the decoder's answer from `fd` until `deadlineMs` (a monotonic clock
// reading, see monotonicMs) and checks it against the limits: a header within
// them and exactly the pixel bytes it announces, then the end of the stream.
// True with `out` filled; reaching the deadline is always a refusal.
bool readDecoded(int fd, const Limits& limits, std::int64_t deadlineMs, ofPixels& out);
std::int64_t monotonicMs();

// The decoder program: "corvel-decode" beside the running program, and no
// other; empty when there is none. Tests may name another (an empty name
// restores the one beside the program).
std::string decoderProgram();
void setDecoderProgram(const std::string& path);

}  // namespace picture
