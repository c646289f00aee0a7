// The open of a picture held in memory: the bytes go to a scratch file under
// one of the extensions the decoders answer to (the first byte picks it) and
// through the decoder program, as the engine opens every picture. Whatever
// the bytes, the answer is a refusal or pixels within the limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/files/PictureDecoder.h"
#include "scratch_file.h"

namespace {
const char* const kExtensions[] = {".png", ".jpg", ".bmp", ".gif", ".tga", ".tif", ".psd", ".pict",
                                   ".koa", ".ico", ".ppm", ".xbm", ".dds", ".pcx", ".sgi", ".iff"};
const std::size_t kCount = sizeof kExtensions / sizeof kExtensions[0];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* program = std::getenv("CORVEL_DECODER")) picture::setDecoderProgram(program);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string file = scratchFile(".open") + kExtensions[data[0] % kCount];
    if (!putScratch(file, data + 1, size - 1)) return 0;
    picture::Limits limits;
    limits.maxSide = 2048;
    limits.memoryBudget = 256ull << 20;
    limits.timeoutMs = 3000;
    ofPixels pixels;
    const picture::Result result = picture::decodeFile(file, limits, pixels);
    if (result == picture::Result::Decoded) {
        if (!pixels.bAllocated || pixels.width <= 0 || pixels.height <= 0 || pixels.width > limits.maxSide ||
            pixels.height > limits.maxSide)
            std::abort();
        // Every byte is readable (AddressSanitizer checks the reads).
        const std::size_t bytes = std::size_t(pixels.width) * pixels.height * pixels.bytesPerPixel;
        volatile unsigned sum = 0;
        for (std::size_t i = 0; i < bytes; i += 4096) sum += pixels.pixels[i];
        sum += pixels.pixels[bytes - 1];
    } else if (pixels.bAllocated) {
        std::abort();
    }
    std::remove(file.c_str());
    return 0;
}
