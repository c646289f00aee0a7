/*
 * Puts winProc in front of the canvas window's own procedure once the framework has made the
 * window, and passes on each message winProc does not handle itself. A close with no changes ends
 * the process; with changes it asks, starts a save through baseApp on Yes, ends on No, and
 * otherwise leaves the window open.
 */
#include "core/MyOfAppGlutWindow.h"

#include "core/BaseApp.h"
#include "core/GlobalState.h"

std::atomic<bool> MyOfAppGlutWindow::bCloseEvent{false};
BaseApp* MyOfAppGlutWindow::baseApp = nullptr;

namespace {
plat::WindowProc currentWndProc = nullptr;
plat::WindowHandle handle = 0;
}  // namespace

void MyOfAppGlutWindow::initializeWindow() {
    ofAppGlutWindow::initializeWindow();
    handle = plat::CurrentGLWindow();
    currentWndProc = plat::GetWindowProc(handle);
    plat::SetWindowProc(handle, winProc);
}

long MyOfAppGlutWindow::winProc(plat::WindowHandle hwnd, unsigned msg, long wparam, long lparam) {
    switch (msg) {
        case plat::WM_CLOSE: {
            if (!f_changedPicture) {
                plat::ExitProcess(0);
                return 0;
            }
            int answer = plat::MessageBox("Do you want to save changes before closing?", "Info",
                                          plat::MB_YESNOCANCEL);
            if (answer == plat::ID_YES) {
                // Marked first: the save runs on the main thread and may be
                // cancelled there, which drops the mark again.
                bCloseEvent.store(true, std::memory_order_release);
                if (baseApp) {
                    baseApp->Save();
                    baseApp->SetCloseEvent(true);
                }
                return 0;
            }
            if (answer == plat::ID_NO) plat::ExitProcess(0);
            // Cancel, or any other answer, returns 0 without exiting, so the window stays open.
            return 0;
        }
        case plat::WM_DESTROY:
            plat::ExitProcess(0);
            return 0;
        default:
            return plat::CallWindowProc(currentWndProc, handle, msg, wparam, lparam);
    }
}
