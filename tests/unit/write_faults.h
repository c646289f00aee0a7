// Faults injected into the one routine that writes files (plat::ReplaceFile):
// failing writes, a disk that fills up, short writes, failing sync, close and
// rename. Shared by the tests of the saves, the comment writers and the
// preferences file.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/SafeFile.h"

namespace writefaults {

// What the caller must see under a fault.
enum class Outcome {
    Fails,                 // reported; the old file is untouched
    Succeeds,              // the complete new file is in place
    ReplacedButReported,   // the new file is in place but could not be made durable: reported
};

struct Fault {
    const char* name;
    Outcome outcome;
    int failWriteAt = 0;        // this write call (1-based) fails with `error`
    int error = EIO;
    double fullAt = -1;         // the disk fills up at this fraction of the file ...
    long fullShortBy = 0;       // ... less this many bytes (writes are cut there, then ENOSPC)
    bool shortWrites = false;   // every write puts only half of what it is given
    bool failSync = false;
    bool failClose = false;
    bool failRename = false;
    bool failFolderSync = false;
};

// The faults every writer is tried with. The files written are large enough
// to need several write calls.
inline std::vector<Fault> allFaults() {
    std::vector<Fault> f;
    auto add = [&f](const char* name, Outcome outcome, auto set) {
        Fault fault{name, outcome};
        set(fault);
        f.push_back(fault);
    };
    add("first write fails", Outcome::Fails, [](Fault& x) { x.failWriteAt = 1; });
    add("second write fails", Outcome::Fails, [](Fault& x) { x.failWriteAt = 2; });
    add("disk full from the start", Outcome::Fails, [](Fault& x) { x.fullAt = 0; });
    add("disk full half way", Outcome::Fails, [](Fault& x) { x.fullAt = 0.5; });
    add("disk full one byte short", Outcome::Fails, [](Fault& x) {
        x.fullAt = 1;
        x.fullShortBy = 1;
    });
    add("file size limit on the second write", Outcome::Fails, [](Fault& x) {
        x.failWriteAt = 2;
        x.error = EFBIG;
    });
    add("short writes only", Outcome::Succeeds, [](Fault& x) { x.shortWrites = true; });
    add("short writes, then the disk is full", Outcome::Fails, [](Fault& x) {
        x.shortWrites = true;
        x.fullAt = 0.75;
    });
    add("sync fails", Outcome::Fails, [](Fault& x) { x.failSync = true; });
    add("close fails", Outcome::Fails, [](Fault& x) { x.failClose = true; });
    add("rename fails", Outcome::Fails, [](Fault& x) { x.failRename = true; });
    add("folder sync fails", Outcome::ReplacedButReported, [](Fault& x) { x.failFolderSync = true; });
    return f;
}

// Installs `fault` for the lifetime of the object; `fileSize` is the size of
// the file the writer will write (for the disk-full faults). Also records the
// calls in order ("write", "syncFile", "close", "rename", "syncFolder").
class Injector {
public:
    Injector(const Fault& fault, long fileSize) : fault_(fault) {
        if (fault.fullAt >= 0) space_ = static_cast<long>(fault.fullAt * static_cast<double>(fileSize)) - fault.fullShortBy;
        plat::FileOps ops;
        ops.write = [this](int fd, const void* buf, std::size_t count) -> ssize_t {
            calls.push_back("write");
            ++writes_;
            if (writes_ == fault_.failWriteAt) {
                errno = fault_.error;
                return -1;
            }
            if (fault_.shortWrites && count > 1) count /= 2;
            if (space_ >= 0) {
                const long room = space_ - written_;
                if (room <= 0) {
                    errno = ENOSPC;
                    return -1;
                }
                if (static_cast<long>(count) > room) count = static_cast<std::size_t>(room);
            }
            const ssize_t put = ::write(fd, buf, count);
            if (put > 0) written_ += put;
            return put;
        };
        ops.syncFile = [this](int fd) { return injected("syncFile", fault_.failSync) ? -1 : ::fsync(fd); };
        ops.close = [this](int fd) {
            const int r = ::close(fd);  // closed whatever the answer
            return injected("close", fault_.failClose) ? -1 : r;
        };
        ops.rename = [this](const char* from, const char* to) {
            return injected("rename", fault_.failRename) ? -1 : ::rename(from, to);
        };
        ops.syncFolder = [this](int fd) { return injected("syncFolder", fault_.failFolderSync) ? -1 : ::fsync(fd); };
        previous_ = plat::setFileOps(ops);
    }
    ~Injector() { plat::setFileOps(previous_); }
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    std::vector<std::string> calls;

private:
    // Records the call; true (with errno EIO) when it is to fail.
    bool injected(const char* call, bool fail) {
        calls.push_back(call);
        if (fail) errno = EIO;
        return fail;
    }

    Fault fault_;
    long space_ = -1;
    long written_ = 0;
    int writes_ = 0;
    plat::FileOps previous_;
};

}  // namespace writefaults
