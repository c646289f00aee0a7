// Replacing a file through a temporary file, a sync and a rename.
#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::mutex gOpsLock;
FileOps gOps;

FileOps currentOps() {
    std::lock_guard<std::mutex> lock(gOpsLock);
    return gOps;
}

const char* const kMarker = ".corvel-";
const char* const kSuffix = ".tmp";
const std::size_t kRandomLength = 6;
const std::size_t kChunk = 64 * 1024;   // bytes handed to one write call
const std::size_t kMaxBaseInTemp = 120;  // keeps the temporary name short of NAME_MAX

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links in the last part of the path until it names
// something that is not a link (or nothing yet). False on a loop, an
// unreadable link, or a link the system itself would not follow for us: one
// in a sticky folder that anybody may write to, owned neither by us nor by
// the folder's owner (someone else's link planted in a shared folder).
bool followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        struct stat folder;
        if (::stat(folderOf(path).c_str(), &folder) != 0) return false;
        if ((folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && st.st_uid != ::geteuid() &&
            st.st_uid != folder.st_uid) {
            errno = EACCES;
            return false;
        }
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) return false;
        const std::string to(buf.data(), static_cast<std::size_t>(n));
        if (to[0] == '/') {
            path = to;
        } else {
            const std::string::size_type slash = path.rfind('/');
            path = slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
        }
    }
    errno = ELOOP;
    return false;
}

std::string randomPart() {
    static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    unsigned char raw[kRandomLength];
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        // No entropy yet (early boot): the name only has to differ from the
        // ones already there, and O_EXCL catches a clash.
        static std::atomic<unsigned> counter{0};
        unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u;
        seed ^= ++counter * 40503u;
        seed ^= static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (unsigned char& c : raw) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<unsigned char>(seed >> 16);
        }
    }
    std::string out;
    for (unsigned char c : raw) out += kAlphabet[c % (sizeof kAlphabet - 1)];
    return out;
}

// Removes the temporary files in `folder` that a save of ours left behind:
// only regular files with exactly our name pattern, owned by this user, whose
// process no longer runs and which no save holds locked (a save in another
// process namespace has a process number that looks gone from here).
void removeStaleTemps(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    DIR* d = ::fdopendir(dfd);
    if (d == nullptr) {
        ::close(dfd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        long pid = 0;
        if (!IsReplaceTempName(e->d_name, &pid)) continue;
        if (pid == static_cast<long>(::getpid())) continue;
        // Still running (or running under another user): leave it alone.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_uid != ::geteuid()) continue;
        stale.push_back(e->d_name);
    }
    for (const std::string& name : stale) {
        const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed while held, so no save can take it up in between.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dfd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);  // closes dfd
}

bool writeAll(const FileOps& ops, int fd, const unsigned char* p, std::size_t left) {
    while (left > 0) {
        const std::size_t count = left < kChunk ? left : kChunk;
        const ssize_t put = ops.write ? ops.write(fd, p, count) : ::write(fd, p, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;  // 0: nothing more fits
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    return true;
}

bool syncFolder(const FileOps& ops, const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder we may write to but not read cannot be opened to be synced:
    // the file is in place, with what durability the system gives.
    if (dfd < 0) return errno == EACCES;
    int r = ops.syncFolder ? ops.syncFolder(dfd) : ::fsync(dfd);
    while (r != 0 && errno == EINTR) r = ops.syncFolder ? ops.syncFolder(dfd) : ::fsync(dfd);
    // A file system that cannot sync folders gives what durability it has.
    if (r != 0 && (errno == EINVAL || errno == ENOTSUP)) r = 0;
    ::close(dfd);
    return r == 0;
}

}  // namespace

FileOps setFileOps(const FileOps& ops) {
    std::lock_guard<std::mutex> lock(gOpsLock);
    FileOps old = gOps;
    gOps = ops;
    return old;
}

bool IsReplaceTempName(const std::string& name, long* pid) {
    // "." base ".corvel-" digits "-" random ".tmp", with a non-empty base.
    const std::size_t suffix = std::char_traits<char>::length(kSuffix);
    if (name.size() < 2 || name[0] != '.' || name.size() < suffix ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0)
        return false;
    const std::string::size_type marker = name.rfind(kMarker);
    if (marker == std::string::npos || marker < 2) return false;
    std::size_t i = marker + std::char_traits<char>::length(kMarker);
    const std::size_t digits = i;
    long value = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') {
        if (value > 100000000) return false;
        value = value * 10 + (name[i] - '0');
        ++i;
    }
    if (i == digits || value <= 0 || i >= name.size() || name[i] != '-') return false;
    ++i;
    if (name.size() - i != kRandomLength + suffix) return false;
    for (std::size_t k = 0; k < kRandomLength; ++k)
        if (!isAlnum(name[i + k])) return false;
    if (pid != nullptr) *pid = value;
    return true;
}

bool ReplaceFile(const std::string& path, const void* data, std::size_t size) {
    if (path.empty() || (data == nullptr && size > 0)) return false;
    std::string target = path;
    if (!followLinks(target)) return false;

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // Read-only is the user's word, also for the superuser.
        if ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
    }

    const std::string folder = folderOf(target);
    removeStaleTemps(folder);

    std::string base = baseOf(target);
    if (base.size() > kMaxBaseInTemp) base.resize(kMaxBaseInTemp);
    const std::string prefix = (folder == "/" ? "" : folder) + "/." + base + kMarker +
                               std::to_string(static_cast<long>(::getpid())) + "-";
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + randomPart() + kSuffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    // Held locked until the file is in place, so that no other save's clean-up
    // takes it for a leftover.
    const int lockFd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd >= 0) ::flock(lockFd, LOCK_EX);

    const FileOps ops = currentOps();
    bool ok = true;
    if (exists) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
                // Not ours to give away: the new file stays this user's.
            }
        }
        ok = ::fchmod(fd, old.st_mode & 0777) == 0;
    }
    ok = ok && writeAll(ops, fd, static_cast<const unsigned char*>(data), size);
    if (ok) {
        int synced = ops.syncFile ? ops.syncFile(fd) : ::fsync(fd);
        while (synced != 0 && errno == EINTR) synced = ops.syncFile ? ops.syncFile(fd) : ::fsync(fd);
        ok = synced == 0;
    }
    const bool closed = (ops.close ? ops.close(fd) : ::close(fd)) == 0;
    ok = ok && closed;
    ok = ok && (ops.rename ? ops.rename(temp.c_str(), target.c_str()) : ::rename(temp.c_str(), target.c_str())) == 0;
    if (!ok) ::unlink(temp.c_str());
    if (lockFd >= 0) ::close(lockFd);
    if (!ok) return false;
    return syncFolder(ops, folder);
}

}  // namespace plat
