// libFuzzer target: the key = value parser, with the preferences file's
// markers and with a second set that has longer markers and no end marker.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/files/ConfigFile.h"

namespace {
// A memory-backed folder when there is one: the writers sync their file.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }
void check(const ConfigFile& file) {
    for (const auto& kv : file.values()) {
        std::string key = kv.first, value = kv.second;
        ConfigFile::trim(key);
        ConfigFile::trim(value);
        // Keys and values are stored trimmed.
        if (key != kv.first || value != kv.second)
            std::abort();
        int n = 0;
        if (!file.readInto(n, kv.first))
            std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ConfigFile file;
        std::istringstream in(text);
        in >> file;
        check(file);
        int undo = 30;
        file.readInto(undo, "UndoPercent");
    }
    {
        // Through a file, which also runs the file constructor.
        static const std::string path = scratchFolder() + "/corvel-fuzz-config-" + std::to_string(::getpid()) + ".cfg";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
            ConfigFile file(path, ":=", "//", "");
            check(file);
            std::remove(path.c_str());
        }
    }
    return 0;
}
