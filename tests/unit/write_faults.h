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
    f.push_back({"first write fails", Outcome::Fails, 1});
    f.push_back({"second write fails", Outcome::Fails, 2});
    Fault full0{"disk full from the start", Outcome::Fails};
    full0.fullAt = 0;
    f.push_back(full0);
    Fault fullHalf{"disk full half way", Outcome::Fails};
    fullHalf.fullAt = 0.5;
    f.push_back(fullHalf);
    Fault fullLast{"disk full one byte short", Outcome::Fails};
    fullLast.fullAt = 1;
    fullLast.fullShortBy = 1;
    f.push_back(fullLast);
    Fault fbig{"file size limit on the second write", Outcome::Fails, 2, EFBIG};
    f.push_back(fbig);
    Fault shorts{"short writes only", Outcome::Succeeds};
    shorts.shortWrites = true;
    f.push_back(shorts);
    Fault shortsFull{"short writes, then the disk is full", Outcome::Fails};
    shortsFull.shortWrites = true;
    shortsFull.fullAt = 0.75;
    f.push_back(shortsFull);
    Fault sync{"sync fails", Outcome::Fails};
    sync.failSync = true;
    f.push_back(sync);
    Fault close{"close fails", Outcome::Fails};
    close.failClose = true;
    f.push_back(close);
    Fault rename{"rename fails", Outcome::Fails};
    rename.failRename = true;
    f.push_back(rename);
    Fault folder{"folder sync fails", Outcome::ReplacedButReported};
    folder.failFolderSync = true;
    f.push_back(folder);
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
        ops.syncFile = [this](int fd) {
            calls.push_back("syncFile");
            if (fault_.failSync) {
                errno = EIO;
                return -1;
            }
            return ::fsync(fd);
        };
        ops.close = [this](int fd) {
            calls.push_back("close");
            const int r = ::close(fd);
            if (fault_.failClose) {
                errno = EIO;
                return -1;
            }
            return r;
        };
        ops.rename = [this](const char* from, const char* to) {
            calls.push_back("rename");
            if (fault_.failRename) {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
        };
        ops.syncFolder = [this](int fd) {
            calls.push_back("syncFolder");
            if (fault_.failFolderSync) {
                errno = EIO;
                return -1;
            }
            return ::fsync(fd);
        };
        previous_ = plat::setFileOps(ops);
    }
    ~Injector() { plat::setFileOps(previous_); }
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    std::vector<std::string> calls;

private:
    Fault fault_;
    long space_ = -1;
    long written_ = 0;
    int writes_ = 0;
    plat::FileOps previous_;
};

}  // namespace writefaults
