// Helpers shared by the tests of the engine's file classes: temporary
// folders, whole-file reads and writes, a message box recorder and the
// external image tools.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace filestest {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvel-files-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()))
            path_ = name.data();
    }
    ~TempDir() {
        if (path_.empty())
            return;
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

// Makes `dir` the working directory for the lifetime of the object.
class WorkingDir {
public:
    explicit WorkingDir(const std::string& dir) {
        char buf[4096];
        if (::getcwd(buf, sizeof buf))
            previous_ = buf;
        entered_ = ::chdir(dir.c_str()) == 0;
    }
    ~WorkingDir() {
        if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) {
        }
    }
    bool ok() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

inline bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts the occurrences of `needle` in `hay`.
inline int occurrences(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::string::size_type p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1))
        ++n;
    return n;
}

struct BoxCall {
    std::string text;
    std::string caption;
    int style;
};

// Replaces the message box by a recorder for the lifetime of the object.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        previous_ = plat::setMessageBoxHook([this](const std::string& text, const std::string& caption, int style) {
            calls.push_back({text, caption, style});
            return static_cast<int>(plat::ID_OK);
        });
    }
    ~MessageBoxRecorder() { plat::setMessageBoxHook(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<BoxCall> calls;

private:
    plat::MessageBoxFn previous_;
};

inline bool haveTool(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Quotes a path for the shell.
inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs a shell command; returns its exit status and, when asked, its output.
inline int run(const std::string& cmd, std::string* output = nullptr) {
    if (!output)
        return std::system((cmd + " >/dev/null 2>&1").c_str());
    FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p)
        return -1;
    output->clear();
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
        output->append(buf, got);
    return ::pclose(p);
}

// True when the permission bits keep this process from writing a file that
// is marked read-only (not so for the superuser).
inline bool readOnlyIsEnforced(const std::string& dir) {
    std::string probe = dir + "/.probe";
    writeFile(probe, "x");
    ::chmod(probe.c_str(), 0444);
    FILE* f = std::fopen(probe.c_str(), "r+b");
    bool enforced = f == nullptr;
    if (f)
        std::fclose(f);
    ::chmod(probe.c_str(), 0644);
    std::remove(probe.c_str());
    return enforced;
}

}  // namespace filestest
