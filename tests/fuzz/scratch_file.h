// The fuzz targets' scratch picture: each input is written to one file per
// process, in a memory-backed folder when there is one (the comment writers
// sync their file).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline const std::string& scratchFile(const char* extension) {
    static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/corvel-fuzz-" + std::to_string(::getpid()) + extension;
    return path;
}

inline bool putScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(data, 1, size, f);
    return std::fclose(f) == 0;
}
