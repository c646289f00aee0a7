// Machine services and the seams through which tests replace them.
#include "platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>

extern char** environ;

namespace plat {

namespace {
std::mutex gServicesLock;
Services gServices;

}  // namespace

Services currentServices() {
    std::lock_guard<std::mutex> lock(gServicesLock);
    return gServices;
}

Services setServices(const Services& s) {
    std::lock_guard<std::mutex> lock(gServicesLock);
    Services old = gServices;
    gServices = s;
    return old;
}

std::uint64_t FreePhysicalMemory() {
    if (auto f = currentServices().freePhysicalMemory) return f();
    // MemAvailable is what a new allocation can get without swapping, the
    // closest match to "available physical memory".
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemAvailable:") return value * 1024u;
    }
    struct sysinfo si {};
    if (sysinfo(&si) == 0) return std::uint64_t(si.freeram) * si.mem_unit;
    return 0;
}

int FrameMetric() {
    if (auto f = currentServices().frameMetric) return f();
    // Window positions on this desktop are the window manager's outer frame
    // positions, so the frame needs no extra allowance: the thin-frame value.
    return 4;
}

void Sleep(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ExitProcess(int code) {
    if (auto f = currentServices().exitProcess) return f(code);
    // An exit under way keeps its code and its road.
    if (exitRequested()) return;
    if (requestToolkitExit(code)) return;
    std::exit(code);
}

void OpenWithDesktop(const std::string& pathOrUrl) {
    if (auto f = currentServices().openWithDesktop) return f(pathOrUrl);
    // Run the desktop opener directly, never through a shell, so that the
    // argument is always one argument.
    pid_t pid;
    const char* argv[] = {"xdg-open", pathOrUrl.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        std::thread([pid] { int st; waitpid(pid, &st, 0); }).detach();
    }
}

// ---- window procedures -----------------------------------------------------
namespace {
std::mutex gProcLock;
std::map<WindowHandle, WindowProc> gProcs;
}  // namespace

WindowProc GetWindowProc(WindowHandle w) {
    std::lock_guard<std::mutex> lock(gProcLock);
    auto it = gProcs.find(w);
    return it == gProcs.end() ? nullptr : it->second;
}

WindowProc SetWindowProc(WindowHandle w, WindowProc proc) {
    std::lock_guard<std::mutex> lock(gProcLock);
    WindowProc old = gProcs.count(w) ? gProcs[w] : nullptr;
    gProcs[w] = proc;
    return old;
}

long CallWindowProc(WindowProc proc, WindowHandle w, unsigned msg, long wparam, long lparam) {
    return proc ? proc(w, msg, wparam, lparam) : 0;
}

long SendMessage(WindowHandle w, unsigned msg, long wparam, long lparam) {
    return CallWindowProc(GetWindowProc(w), w, msg, wparam, lparam);
}

}  // namespace plat
