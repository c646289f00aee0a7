// Replacing a file so that it is always either the complete old file or the
// complete new one, even when the disk fills up, the process is killed or the
// machine loses power right after the save.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace plat {

// Replaces the file at `path` by `size` bytes from `data`. The bytes go into
// a temporary file beside the target (".<name>.corvel-<pid>-<random>.tmp"),
// which is synced, closed and renamed over the target; the folder is synced
// after the rename. True only when every step succeeded.
//
// - A symbolic link stays a link: the file it points to is replaced (the
//   temporary file lives beside that file).
// - The new file keeps the old file's permission bits (and its owner and
//   group where this process may set them); a new file gets 0666 less the
//   umask.
// - A file whose write permission bits are all clear, or that this process
//   may not write, is not replaced (also for the superuser), and neither is
//   anything but a regular file.
// - On any failure the temporary file is removed and the target is left as
//   it was; only a failing sync of the folder, after the rename, leaves the
//   new file in place while reporting false.
// - Temporary files of this pattern in the same folder whose process is gone
//   (left by a crash) are removed first.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size);

// Whether `name` (a file name without folder) has the exact form of the
// temporary files above; its process id is then stored in `pid`.
bool IsReplaceTempName(const std::string& name, long* pid = nullptr);

// Test seam for the system calls of the write path. Empty members call the
// system. Each member gets what the system call gets and answers as it does
// (-1 with errno set on failure). `close` must close the descriptor whatever
// it answers.
struct FileOps {
    std::function<ssize_t(int fd, const void* buf, std::size_t count)> write;
    std::function<int(int fd)> syncFile;    // the temporary file, before the rename
    std::function<int(int fd)> close;       // the temporary file
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(int fd)> syncFolder;  // the folder, after the rename
};
// Installs replacements; returns the previous set.
FileOps setFileOps(const FileOps& ops);

}  // namespace plat
