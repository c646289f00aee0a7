// corvel-decode: reads one picture from its standard input with FreeImage and
// writes its pixels to its standard output (see core/files/PictureDecoder.h
// for the format and the exit codes). The painter starts it for every
// picture it opens, so that a damaged or hostile file can only cost this
// process. Before it reads a byte it closes every inherited descriptor but
// the three standard ones, ends itself should the painter end, and limits
// itself: its address space to what it has at start plus the memory budget,
// its processor time, no core dumps, and a system call filter that leaves it
// reading its input, writing its output, managing its memory (none of it
// made executable) and exiting. Its standard error goes nowhere the painter
// sees (the painter makes it the null device).
//
//   corvel-decode --name NAME --max-side N --budget BYTES --seconds S --parent PID < picture
//
// NAME is the picture's file name, used only when the content names no
// format (the library then goes by the extension). PID is the painter's
// process. For tests only, "--test stall" waits before reading the picture
// until it is killed, "--test open=PATH" tries to open PATH once the filter
// is in place, and "--test exec=mmap", "exec=mprotect" or "exec=pkey_mprotect"
// tries to make memory executable that way under the filter.
#include <FreeImage.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/files/JpegStructure.h"
#include "core/files/PictureDecoder.h"
#include "ofw/ofFreeImage.h"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer an allocation beyond the limit returns null as it
// does in a plain build, and the process ends without a leak report.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:detect_leaks=0"; }
#endif

namespace {

using namespace picture;

struct Options {
    std::string name = "picture";
    std::uint64_t maxSide = 0;
    std::uint64_t budget = 0;
    unsigned long seconds = 0;
    std::uint64_t parent = 0;
    std::string test;  // a test's request, see the top of the file
};

[[noreturn]] void finish(int code) {
    std::fflush(stderr);
    ::_exit(code);
}

bool number(const char* text, std::uint64_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = v;
    return true;
}

bool parseOptions(int argc, char** argv, Options& o) {
    std::uint64_t seconds = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        bool ok = true;
        if (key == "--name")
            o.name = value;
        else if (key == "--max-side")
            ok = number(value, o.maxSide);
        else if (key == "--budget")
            ok = number(value, o.budget);
        else if (key == "--seconds")
            ok = number(value, seconds);
        else if (key == "--parent")
            ok = number(value, o.parent);
        else if (key == "--test")
            o.test = value;
        else
            ok = false;
        if (!ok) return false;
    }
    o.seconds = static_cast<unsigned long>(seconds);
    return argc % 2 == 1 && o.maxSide > 0 && o.budget > 0 && o.seconds > 0 && o.parent > 0;
}

// The address space in use now, in bytes.
std::uint64_t addressSpace() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (f != nullptr) {
        if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return std::uint64_t(pages) * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

void lower(int resource, rlim_t value) {
    rlimit r{};
    if (::getrlimit(resource, &r) != 0) return;
    if (r.rlim_max != RLIM_INFINITY && value > r.rlim_max) value = r.rlim_max;
    if (r.rlim_cur == RLIM_INFINITY || value < r.rlim_cur) r.rlim_cur = value;
    ::setrlimit(resource, &r);
}

void limitSelf(const Options& o) {
    lower(RLIMIT_CORE, 0);
    lower(RLIMIT_CPU, o.seconds);
    // What is mapped already (the program and its libraries, and a
    // sanitizer's shadow in sanitizer builds) plus the budget.
    lower(RLIMIT_AS, static_cast<rlim_t>(addressSpace() + o.budget));
}

// Ends this process when the painter ends, and at once when the painter is
// gone already (then another process has adopted it).
void endWithParent(const Options& o) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) finish(kExitRefused);
    if (std::uint64_t(::getppid()) != o.parent) finish(kExitRefused);
}

// The WebP reader's worker (libwebp's WebPWorker and WebPWorkerInterface,
// laid out as its utils/thread_utils.h has them), run in the calling thread
// as libwebp does when built without threads.
namespace webp {
struct Worker {
    void* impl;
    int status;  // 0 not ready, 1 ready
    int (*hook)(void*, void*);
    void* data1;
    void* data2;
    int hadError;
};
struct WorkerInterface {
    void (*init)(Worker*);
    int (*reset)(Worker*);
    int (*sync)(Worker*);
    void (*launch)(Worker*);
    void (*execute)(Worker*);
    void (*end)(Worker*);
};
void init(Worker* w) { std::memset(w, 0, sizeof *w); }
int reset(Worker* w) {
    w->hadError = 0;
    w->status = 1;
    return 1;
}
int sync(Worker* w) { return !w->hadError; }
void execute(Worker* w) {
    if (w->hook != nullptr) w->hadError |= !w->hook(w->data1, w->data2);
}
void end(Worker* w) { w->status = 0; }
const WorkerInterface inThisThread{init, reset, sync, execute, execute, end};
}  // namespace webp

// What the readers would otherwise load or start on their first use, when
// the filter refuses it, is done here once, before the filter.
void prepareReaders() {
    // The raw reader turns a camera's date into a time. For that the C
    // library reads the time zone's file, and without TZ it looks at that
    // file again at every conversion; with TZ naming it, it is read once.
    if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 1);
    ::tzset();
    // The raw reader's loops run on OpenMP, which would start a thread per
    // processor at the first of them: one thread, this one, is enough.
    using SetThreads = void (*)(int);
    if (auto setThreads = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        setThreads(1);
    // The WebP reader hands part of a wide lossy picture to a thread of its
    // own: its work is done in this thread instead.
    using SetWorker = int (*)(const webp::WorkerInterface*);
    if (auto setWorker = reinterpret_cast<SetWorker>(::dlsym(RTLD_DEFAULT, "WebPSetWorkerInterface")))
        setWorker(&webp::inThisThread);
    // The JPEG 2000 reader starts a pool of threads, and counts the
    // processors from /sys, when this asks it to.
    ::unsetenv("OPJ_NUM_THREADS");
}

// The system call filter: from here on the process may read its standard
// input, write its standard output and error, move about its input, manage
// its own memory and exit. Anything else (opening a file, starting a
// program, a socket) kills it, and so does asking for executable memory:
// the libraries are loaded, and no new code may come in (mremap keeps a
// mapping's protection, and pkey_mprotect is not allowed at all). False
// when the filter cannot be installed.
bool confine() {
    scmp_filter_ctx filter = ::seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (filter == nullptr) return false;
    bool ok = true;
    const auto allow = [&](int call) { ok = ok && ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0; };
    const auto allowOn = [&](int call, int fd) {
        ok = ok && ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(fd))) == 0;
    };
    allowOn(SCMP_SYS(read), 0);
    allowOn(SCMP_SYS(lseek), 0);
    allowOn(SCMP_SYS(write), 1);
    allowOn(SCMP_SYS(write), 2);
    // A thrown exception (some of the library's readers report errors so)
    // wakes a lock's waiters, of which a single thread has none; the C
    // library's sort asks for the machine's memory size (TIFF).
    for (int call : {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(futex),
                     SCMP_SYS(sysinfo), SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn)})
        allow(call);
    for (int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
        ok = ok && ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1,
                                      SCMP_A2(SCMP_CMP_MASKED_EQ, scmp_datum_t(PROT_EXEC), 0)) == 0;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer takes down its signal stack when the process exits.
    allow(SCMP_SYS(sigaltstack));
#endif
    ok = ok && ::seccomp_load(filter) == 0;
    ::seccomp_release(filter);
    return ok;
}

// Reading through our own procedures lets a read past the end of the file be
// seen: some of the library's decoders then go on with data they never got
// (blank or uninitialised pixels, or an endless loop). Such a file is cut
// short or lies about its size, and is refused at once. Whatever a read did
// not fill is zeroed, so that no decoder ever sees memory never written.
bool watchEnd = false;
// Set for decoders that read ahead in blocks and so legitimately get less
// than they asked for at the end of a whole file; only a read that gets
// nothing at all is refused for them.
bool readsAhead = false;

unsigned readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    const std::size_t got = std::fread(buffer, size, count, static_cast<std::FILE*>(handle));
    if (got < count && size > 0) {
        std::memset(static_cast<unsigned char*>(buffer) + got * size, 0, (count - got) * std::size_t(size));
        if (watchEnd && (got == 0 || !readsAhead)) finish(kExitRefused);
    }
    return static_cast<unsigned>(got);
}

unsigned writeProc(void*, unsigned, unsigned, fi_handle) { return 0; }

// The input's size, taken before the filter: the C library would look at the
// input again for a seek from its end.
long inputSize = 0;

int seekProc(fi_handle handle, long offset, int origin) {
    if (origin == SEEK_END) {
        offset = offset > LONG_MAX - inputSize ? LONG_MAX : inputSize + offset;
        origin = SEEK_SET;
    }
    return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}

long tellProc(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }

// The decoders that fill a buffer of their own a block at a time: JPEG's
// source buffer, TGA's read cache, the JPEG 2000 codestream's reads of 1 MiB
// and PCX's line buffer. Each of them ends a whole file on a partial block.
bool readsAheadInBlocks(FREE_IMAGE_FORMAT fif) {
    return fif == FIF_JPEG || fif == FIF_TARGA || fif == FIF_J2K || fif == FIF_PCX;
}

// The JPEG decoder reports damaged or missing scan data only as a warning
// and fills the rest of the picture with grey; such a picture is refused.
void jpegMessage(FREE_IMAGE_FORMAT fif, const char* message) {
    if (fif != FIF_JPEG || message == nullptr) return;
    if (std::strstr(message, "Premature end") != nullptr || std::strstr(message, "Corrupt JPEG data") != nullptr)
        finish(kExitRefused);
}

bool isPnm(FREE_IMAGE_FORMAT fif) {
    return fif == FIF_PBM || fif == FIF_PBMRAW || fif == FIF_PGM || fif == FIF_PGMRAW || fif == FIF_PPM ||
           fif == FIF_PPMRAW;
}

// The width and height a PNM header declares, read in full (the library's
// own reader lets a huge number wrap). False when the header is malformed.
bool pnmDeclaredSize(std::FILE* in, std::uint64_t& w, std::uint64_t& h) {
    if (std::getc(in) != 'P') return false;
    const int kind = std::getc(in);
    if (kind < '1' || kind > '6') return false;
    std::uint64_t values[2];
    for (std::uint64_t& v : values) {
        int c = std::getc(in);
        for (;;) {  // white space and comments
            if (c == '#') {
                while (c != '\n' && c != '\r' && c != EOF) c = std::getc(in);
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                c = std::getc(in);
            } else {
                break;
            }
        }
        if (c < '0' || c > '9') return false;
        v = 0;
        while (c >= '0' && c <= '9') {
            if (v < (std::uint64_t(1) << 40)) v = v * 10 + std::uint64_t(c - '0');
            c = std::getc(in);
        }
    }
    w = values[0];
    h = values[1];
    return true;
}

// Whether a TGA file holds all the pixels its header declares: the library's
// reader fills a block at a time and so cannot tell a file cut inside its
// pixels from a whole one. Uncompressed pixels are counted by their bytes,
// run-length coded ones packet by packet. Reads `in` from its start.
bool tgaPixelsComplete(std::FILE* in) {
    unsigned char h[18];
    if (std::fread(h, 1, sizeof h, in) != sizeof h) return false;
    const unsigned idLength = h[0], colourMapType = h[1], type = h[2];
    const std::uint64_t mapLength = h[5] | (h[6] << 8), mapEntryBits = h[7];
    const std::uint64_t w = h[12] | (h[13] << 8), height = h[14] | (h[15] << 8);
    const std::uint64_t pixelBytes = (std::uint64_t(h[16]) + 7) / 8;
    std::uint64_t skip = idLength + (colourMapType != 0 ? mapLength * ((mapEntryBits + 7) / 8) : 0);
    for (; skip > 0; --skip)
        if (std::getc(in) == EOF) return false;
    std::uint64_t pixels = w * height;
    if (type >= 1 && type <= 3) {  // uncompressed: skip the pixels' bytes
        std::uint64_t left = pixels * pixelBytes;
        char buf[4096];
        while (left > 0) {
            const std::size_t want = left < sizeof buf ? std::size_t(left) : sizeof buf;
            if (std::fread(buf, 1, want, in) != want) return false;
            left -= want;
        }
        return true;
    }
    if (type >= 9 && type <= 11) {  // run-length coded packets
        while (pixels > 0) {
            const int packet = std::getc(in);
            if (packet == EOF) return false;
            const std::uint64_t count = std::uint64_t(packet & 0x7F) + 1;
            for (std::uint64_t b = (packet & 0x80) ? pixelBytes : count * pixelBytes; b > 0; --b)
                if (std::getc(in) == EOF) return false;
            pixels = count < pixels ? pixels - count : 0;
        }
        return true;
    }
    return true;  // no pixels of a kind counted here: the reader decides
}

// Sides and memory of a loaded bitmap (header or whole) against the limits:
// a side too large ends with kExitTooLarge, more memory than the budget with
// kExitRefused.
void checkSize(FIBITMAP* dib, const Options& o) {
    const std::uint64_t w = FreeImage_GetWidth(dib), h = FreeImage_GetHeight(dib);
    if (w == 0 || h == 0) finish(kExitRefused);
    if (w > o.maxSide || h > o.maxSide) finish(kExitTooLarge);
    // The library's bitmap, a converted copy and one row of output.
    const std::uint64_t need = std::uint64_t(FreeImage_GetPitch(dib)) * h + w * h * 4;
    if (need > o.budget) finish(kExitRefused);
}

// For tests: tries to get executable memory in the way named, and ends
// with kExitDecoded when that was allowed.
[[noreturn]] void tryExecutableMemory(const std::string& how) {
    const long page = ::sysconf(_SC_PAGESIZE);
    void* data = ::mmap(nullptr, std::size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) finish(kExitRefused);
    int result = -1;
    if (how == "mmap")
        result = ::mmap(nullptr, std::size_t(page), PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) ==
                         MAP_FAILED
                     ? -1
                     : 0;
    else if (how == "mprotect")
        result = ::mprotect(data, std::size_t(page), PROT_READ | PROT_EXEC);
    else if (how == "pkey_mprotect")
        result = ::pkey_mprotect(data, std::size_t(page), PROT_READ | PROT_EXEC, 0);
    finish(result == 0 ? kExitDecoded : kExitRefused);
}

bool writeAll(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(1, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::closefrom(3);
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: corvel-decode --name NAME --max-side N --budget BYTES --seconds S --parent PID < picture\n");
        finish(kExitUsage);
    }
    endWithParent(options);
    limitSelf(options);
    if (options.test == "stall")
        for (;;) ::pause();

    struct stat st;
    if (::fstat(0, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > LONG_MAX) finish(kExitRefused);
    inputSize = static_cast<long>(st.st_size);
    std::FILE* in = ::fdopen(0, "rb");
    if (in == nullptr) finish(kExitRefused);
    // The input's buffer is ours, so that the C library need not look at
    // the input (a system call the filter refuses) when it first reads.
    static char inputBuffer[1 << 16];
    if (std::setvbuf(in, inputBuffer, _IOFBF, sizeof inputBuffer) != 0) finish(kExitRefused);

    // Everything the library loads or sets up at start comes before the filter.
    ofEnsureFreeImage();
    prepareReaders();
    if (!confine()) finish(kExitRefused);
    if (options.test.compare(0, 5, "open=") == 0) {
        const int fd = ::open(options.test.c_str() + 5, O_RDONLY);
        finish(fd >= 0 ? kExitDecoded : kExitRefused);
    }
    if (options.test.compare(0, 5, "exec=") == 0) tryExecutableMemory(options.test.substr(5));

    FreeImageIO io{readProc, writeProc, seekProc, tellProc};
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(&io, in, 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(options.name.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) finish(kExitRefused);

    // A JPEG decoder fills a missing end with grey: only a whole main image
    // counts.
    std::rewind(in);
    if (fif == FIF_JPEG && !jpegMainImageComplete(in)) finish(kExitRefused);
    if (fif == FIF_JPEG) FreeImage_SetOutputMessage(jpegMessage);
    std::uint64_t declaredW = 0, declaredH = 0;
    std::rewind(in);
    if (isPnm(fif)) {
        if (!pnmDeclaredSize(in, declaredW, declaredH)) finish(kExitRefused);
        if (declaredW > options.maxSide || declaredH > options.maxSide) finish(kExitTooLarge);
    }

    // A JP2 file's reader looks for one more box after the last one, which
    // meets the end of a whole file; its boxes are checked whole here
    // instead, and its codestream to its end marker.
    std::rewind(in);
    if (fif == FIF_JP2 && !jp2BoxesComplete(in)) finish(kExitRefused);
    std::rewind(in);
    if (fif == FIF_TARGA && !tgaPixelsComplete(in)) finish(kExitRefused);

    // Camera raw files are probed all over by their own library, which
    // checks its reads itself; every other decoder must not read past the end.
    watchEnd = fif != FIF_RAW && fif != FIF_JP2;
    readsAhead = readsAheadInBlocks(fif);

    // The declared size first, where the header can be read alone.
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        std::rewind(in);
        FIBITMAP* head = FreeImage_LoadFromHandle(fif, &io, in, FIF_LOAD_NOPIXELS);
        if (head == nullptr) finish(kExitRefused);
        checkSize(head, options);
        FreeImage_Unload(head);
    }

    std::rewind(in);
    FIBITMAP* dib = FreeImage_LoadFromHandle(fif, &io, in, 0);
    watchEnd = false;
    if (dib == nullptr || !FreeImage_HasPixels(dib)) finish(kExitRefused);
    checkSize(dib, options);
    if (isPnm(fif) && (FreeImage_GetWidth(dib) != declaredW || FreeImage_GetHeight(dib) != declaredH))
        finish(kExitRefused);

    FIBITMAP* standard = ofStandardBitmap(dib);
    if (standard == nullptr) finish(kExitRefused);
    if (standard != dib) FreeImage_Unload(dib);
    const unsigned bits = FreeImage_GetBPP(standard);
    if (FreeImage_GetImageType(standard) != FIT_BITMAP || (bits != 8 && bits != 24 && bits != 32))
        finish(kExitRefused);

    const int w = static_cast<int>(FreeImage_GetWidth(standard));
    const int h = static_cast<int>(FreeImage_GetHeight(standard));
    const int n = static_cast<int>(bits / 8);
    DecodedHeader head{{'C', 'V', 'P', 'X'}, std::uint32_t(w), std::uint32_t(h), std::uint32_t(n)};
    if (!writeAll(&head, sizeof head)) finish(kExitRefused);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * n);
    for (int y = 0; y < h; ++y) {
        ofBitmapRowToPixels(FreeImage_GetScanLine(standard, h - 1 - y), row.data(), w, n);
        if (!writeAll(row.data(), row.size())) finish(kExitRefused);
    }
    finish(kExitDecoded);
}
