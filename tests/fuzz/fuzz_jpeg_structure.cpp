// The walks over a JPEG file's markers and a JP2 file's boxes that decide
// whether a picture is whole: any bytes, read from memory.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/files/JpegStructure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen needs a buffer of at least one byte
    std::FILE* f = ::fmemopen(copy.data(), size == 0 ? 1 : size, "rb");
    if (f == nullptr) return 0;
    if (size == 0) std::fgetc(f);  // an empty stream
    (void)jpegMainImageComplete(f);
    std::rewind(f);
    if (size == 0) std::fgetc(f);
    (void)jp2BoxesComplete(f);
    std::fclose(f);
    return 0;
}
