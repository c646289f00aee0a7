// libFuzzer target: the JPEG comment reader and writer on arbitrary files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/MetadataHandler.h"
#include "scratch_file.h"

namespace {
const std::string& scratch() { return scratchFile(".jpg"); }
bool put(const std::uint8_t* data, std::size_t size) { return putScratch(scratch(), data, size); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!put(data, size))
        return 0;
    MetadataHandler h(scratch().c_str());
    if (h.ReadCommentJpg() && std::strlen(h.commentText) > 255)
        std::abort();

    // A comment the writer accepted is read back exactly.
    const char* text = "bRGB 12 34 56";
    if (h.WriteCommentJpg(text)) {
        if (!h.ReadCommentJpg() || std::strcmp(h.commentText, text) != 0)
            std::abort();
    }
    std::remove(scratch().c_str());
    return 0;
}
