#include "core/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int openRegularFile(const std::string& path) {
    // Non-blocking, so that a FIFO without a writer does not hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents) {
    contents.clear();
    const int fd = openRegularFile(path);
    if (fd < 0) return false;
    // One byte more than allowed tells a file that grew past the cap.
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            ok = false;
            break;
        }
        contents.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!ok) contents.clear();
    return ok;
}
