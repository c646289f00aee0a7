// libFuzzer target: the JPEG comment reader and writer on arbitrary files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/MetadataHandler.h"

namespace {
// A memory-backed folder when there is one: the writers sync their file.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }
const std::string& scratch() {
    static const std::string path = scratchFolder() + "/corvel-fuzz-jpg-" + std::to_string(::getpid()) + ".jpg";
    return path;
}

bool put(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(scratch().c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(data, 1, size, f);
    return std::fclose(f) == 0;
}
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
