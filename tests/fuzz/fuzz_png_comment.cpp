// libFuzzer target: the PNG comment reader and writer on arbitrary files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/MetadataHandler.h"
#include "scratch_file.h"

namespace {
const std::string& scratch() { return scratchFile(".png"); }
bool put(const std::uint8_t* data, std::size_t size) { return putScratch(scratch(), data, size); }

long fileSize() {
    std::FILE* f = std::fopen(scratch().c_str(), "rb");
    if (!f)
        return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!put(data, size))
        return 0;
    MetadataHandler h(scratch().c_str());
    if (h.ReadCommentPng() && std::strlen(h.commentText) > 255)
        std::abort();

    // Whatever the file holds, a written comment reads back (the writer puts
    // it in a whole chunk; the reader takes the first match, which may be an
    // earlier one, so only the length bound is checked then).
    const char* text = "bRGB 12 34 56";
    if (h.WriteCommentPng(text)) {
        long grown = fileSize() - static_cast<long>(size);
        if (grown > 33 || fileSize() <= 0)
            std::abort();
        if (!h.ReadCommentPng() || std::strlen(h.commentText) > 255)
            std::abort();
    }
    std::remove(scratch().c_str());
    return 0;
}
