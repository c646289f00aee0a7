#include "core/files/PictureDecoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/files/RegularFile.h"

namespace picture {

namespace {

std::mutex programLock;
std::string programOverride;

const char* const kProgramName = "corvel-decode";

bool executable(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

enum class ReadResult { Full, End, Failed };

// Reads exactly `size` bytes: Full; End when the stream ends first; Failed
// when reading fails, the deadline passes or the program is ending (it does
// not wait for a slow picture then).
ReadResult readFully(int fd, unsigned char* to, std::size_t size, std::int64_t deadlineMs, bool (*giveUp)()) {
    while (size > 0) {
        const std::int64_t left = deadlineMs - monotonicMs();
        if (left <= 0 || (giveUp && giveUp())) return ReadResult::Failed;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, left > 100 ? 100 : static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return ReadResult::Failed;
        if (ready <= 0) continue;
        const std::size_t want = size < (std::size_t(1) << 20) ? size : (std::size_t(1) << 20);
        const ssize_t got = ::read(fd, to, want);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return ReadResult::Failed;
        if (got == 0) return ReadResult::End;
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return ReadResult::Full;
}

// Waits for the decoder to end until the deadline; then ends its whole
// process group (whatever it started too) and collects it. Its exit code,
// or -1 when it did not end by itself with one. The group is ended while
// the decoder is not yet collected, so that its number cannot have passed
// to another process meanwhile.
int reap(pid_t pid, std::int64_t deadlineMs) {
    siginfo_t info{};
    bool ended = false;
    for (;;) {
        info.si_pid = 0;
        const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r == 0 && info.si_pid == pid) {
            ended = true;
            break;
        }
        if (r < 0 && errno != EINTR) break;
        if (monotonicMs() >= deadlineMs) break;
        ::usleep(1000);
    }
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::int64_t monotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string decoderProgram() {
    {
        std::lock_guard<std::mutex> lock(programLock);
        if (!programOverride.empty()) return programOverride;
    }
    std::vector<char> self(4096);
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n > 0) {
        std::string dir(self.data(), static_cast<std::size_t>(n));
        dir.erase(dir.rfind('/') + 1);
        if (executable(dir + kProgramName)) return dir + kProgramName;
    }
    return "";
}

void setDecoderProgram(const std::string& path) {
    std::lock_guard<std::mutex> lock(programLock);
    programOverride = path;
}

bool readDecoded(int fd, const Limits& limits, std::int64_t deadlineMs, ofPixels& out) {
    out = ofPixels();
    DecodedHeader head;
    if (readFully(fd, reinterpret_cast<unsigned char*>(&head), sizeof head, deadlineMs, limits.giveUp) !=
        ReadResult::Full)
        return false;
    if (std::memcmp(head.magic, "CVPX", 4) != 0) return false;
    const std::uint64_t w = head.width, h = head.height, n = head.channels;
    const std::uint64_t maxSide = limits.maxSide > 0 ? std::uint64_t(limits.maxSide) : 0;
    if (w == 0 || h == 0 || w > maxSide || h > maxSide || (n != 1 && n != 3 && n != 4)) return false;
    const std::uint64_t bytes = w * h * n;  // at most 2^31 * 2^31 * 4 when maxSide fits an int
    if (bytes > limits.memoryBudget || bytes > SIZE_MAX) return false;

    auto* data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(bytes)));
    if (data == nullptr) return false;
    ofPixels pix;
    pix.pixels.reset(data);
    if (readFully(fd, data, static_cast<std::size_t>(bytes), deadlineMs, limits.giveUp) != ReadResult::Full)
        return false;
    // Nothing may follow the pixels: the stream ends there, before the
    // deadline.
    unsigned char extra;
    if (readFully(fd, &extra, 1, deadlineMs, limits.giveUp) != ReadResult::End) return false;
    pix.width = static_cast<int>(w);
    pix.height = static_cast<int>(h);
    pix.bytesPerPixel = static_cast<int>(n);
    pix.bitsPerPixel = static_cast<int>(n) * 8;
    pix.imageType = n == 1 ? OF_IMAGE_GRAYSCALE : n == 3 ? OF_IMAGE_COLOR : OF_IMAGE_COLOR_ALPHA;
    pix.bAllocated = true;
    out = std::move(pix);
    return true;
}

Result decodeFile(const std::string& path, const Limits& limits, ofPixels& out) {
    out = ofPixels();
    const int file = ::openRegularFile(path);
    if (file < 0) return Result::Refused;
    const Result result = decodeDescriptor(file, baseName(path), limits, out);
    ::close(file);
    return result;
}

Result decodeDescriptor(int file, const std::string& fileName, const Limits& limits, ofPixels& out) {
    out = ofPixels();
    const std::string program = decoderProgram();
    if (program.empty()) return Result::Refused;
    struct stat st;
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode) || ::lseek(file, 0, SEEK_SET) != 0) return Result::Refused;

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Result::Refused;
    const std::int64_t deadline = monotonicMs() + limits.timeoutMs;
    const int seconds = limits.timeoutMs / 1000 + 1;
    std::vector<std::string> args = {program,
                                     "--name", fileName.empty() ? std::string("picture") : fileName,
                                     "--max-side", std::to_string(limits.maxSide),
                                     "--budget", std::to_string(limits.memoryBudget),
                                     "--seconds", std::to_string(seconds),
                                     "--parent", std::to_string(::getpid())};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    // The picture is the decoder's standard input and the pipe its standard
    // output; its standard error is the null device, never ours: what a
    // reader (or a picture that took it over) writes there reaches neither
    // our terminal nor our log, and a terminal set to stop background
    // writers cannot stop the decoder's group. Every other descriptor of
    // ours stays behind.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // Every signal is delivered and acts by default in the decoder, whatever
    // this thread blocks or this process ignores: a blocked or ignored
    // SIGXCPU would defeat its processor time limit. The decoder leads a
    // process group of its own, which is ended whole when it is done.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // The decoder starts with an empty environment: what the readers would
    // read there (how many threads to start, for one) is the decoder's to
    // settle, and no variable of ours may change what they do under its
    // filter.
    char* noEnvironment[] = {nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), noEnvironment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return Result::Refused;
    }

    ofPixels pix;
    const bool read = readDecoded(pipeFds[0], limits, deadline, pix);
    ::close(pipeFds[0]);  // a decoder still writing ends on a broken pipe
    // A decoder that has closed its output is ending: it gets a moment to
    // report why, never past the deadline.
    const std::int64_t grace = monotonicMs() + 2000;
    const int code = reap(pid, grace < deadline ? grace : deadline);
    if (read && code == kExitDecoded) {
        out = std::move(pix);
        return Result::Decoded;
    }
    return code == kExitTooLarge ? Result::TooLarge : Result::Refused;
}

}  // namespace picture
