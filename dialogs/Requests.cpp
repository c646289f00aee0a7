#include "dialogs/Requests.h"

#include <deque>
#include <utility>

#include <wx/app.h>
#include <wx/timer.h>

#include "core/GlobalState.h"

namespace {
struct Waiting {
    int code;
    std::function<void()> storeValues;
};
std::deque<Waiting> gWaiting;

// Stores the values, then the code, only while the word is idle. The word is
// claimed first, so that no stroke can start between the values and the
// code: the values never reach the engine without their request.
bool tryPost(const Waiting& w) {
    int expected = WORK_IDLE;
    if (!f_workState.compare_exchange_strong(expected, WORK_POSTING, std::memory_order_acq_rel)) return false;
    if (w.storeValues) w.storeValues();
    if (w.code == WORK_IDLE) f_workState.store(WORK_IDLE, std::memory_order_release);  // values only
    else requestWork(w.code);
    return true;
}

// Looks again every frame's time while something waits, so that a waiting
// request goes out even when no other event wakes the main thread.
class RetryTimer : public wxTimer {
public:
    void Notify() override {
        serveRequests();
        if (gWaiting.empty()) Stop();
    }
};
RetryTimer* gTimer = nullptr;
}  // namespace

void postRequest(int code, std::function<void()> storeValues) {
    Waiting w{code, std::move(storeValues)};
    if (gWaiting.empty() && tryPost(w)) return;
    gWaiting.push_back(std::move(w));
    if (wxTheApp) {
        if (!gTimer) gTimer = new RetryTimer;
        if (!gTimer->IsRunning()) gTimer->Start(20);
    }
}

void postValues(std::function<void()> storeValues) { postRequest(WORK_IDLE, std::move(storeValues)); }

void serveRequests() {
    while (!gWaiting.empty() && tryPost(gWaiting.front())) gWaiting.pop_front();
}

bool requestsWaiting() { return !gWaiting.empty(); }

void dropWaitingRequests() { gWaiting.clear(); }
