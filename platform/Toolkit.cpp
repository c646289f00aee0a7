// Message boxes, status text and hand-over to the toolkit's main thread.
// GTK may only be called on the main thread: other threads post their work
// there and wait for it.
#include "platform/Platform.h"
#include "platform/TabKeys.h"

#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace plat {

namespace {
std::atomic<bool> gToolkitRunning{false};
std::thread::id gMainThread;

std::mutex gHookLock;
MessageBoxFn gHook;

std::atomic<bool> gExitRequested{false};
std::atomic<bool> gToolkitStarted{false};
std::atomic<int> gExitCode{0};

std::mutex gWaitLock;
std::condition_variable gWaitCv;
std::atomic<bool> gCancelled{false};

int defaultAnswer(int style) {
    if ((style & MB_YESNOCANCEL) == MB_YESNOCANCEL) return ID_CANCEL;
    if (style & MB_YESNO) return ID_NO;
    return ID_OK;
}

// The window a box belongs over: the canvas when it is asked for from the
// canvas (its rectangle is returned), else the program's active window, else
// the program's main window when it is shown.
wxWindow* workingWindow(bool fromEngine, bool& overCanvas, wxRect& canvasRect) {
    overCanvas = false;
    int x, y, w, h;
    if (askedFromCanvas(fromEngine) && CanvasRectOnToolkitDisplay(x, y, w, h)) {
        overCanvas = true;
        canvasRect = wxRect(x, y, w, h);
    }
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (top && !top->IsShown()) top = nullptr;
    if (overCanvas) return top;
    if (wxWindow* active = wxGetActiveWindow()) {
        wxWindow* tlw = wxGetTopLevelParent(active);
        if (tlw && tlw->IsShown()) return tlw;
    }
    return top;
}

// A message box of our own: the toolkit's native box on this desktop shows
// no icon and, without a parent, appears wherever the window manager puts a
// new window.
class MessageDialog : public wxDialog {
public:
    MessageDialog(wxWindow* parent, const wxString& text, const wxString& caption, long style)
        : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
          style(style) {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const long icon = style & wxICON_MASK ? style & wxICON_MASK : (style & wxYES_NO ? wxICON_QUESTION : wxICON_INFORMATION);
        row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetMessageBoxIcon(icon)), 0, wxRIGHT | wxALIGN_TOP, 15);
        auto* message = new wxStaticText(this, wxID_ANY, text);
        message->Wrap(GetCharWidth() * 70);
        row->Add(message, 0, wxALIGN_CENTER_VERTICAL);
        top->Add(row, 1, wxALL, 15);
        if (wxSizer* buttons = CreateSeparatedButtonSizer(style & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT)))
            top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
        SetSizerAndFit(top);
        // The buttons end the box with their own answer; Escape and the close
        // box answer Cancel, or OK on a box that has nothing else.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { EndModal(e.GetId()); });
        SetEscapeId(style & wxCANCEL ? wxID_CANCEL : (style & wxYES_NO ? wxID_NONE : wxID_OK));
        // Tab and Shift+Tab move between the buttons.
        MoveFocusOnTab(this);
        // Return answers with the button that has the focus (the default one
        // when the box opens); the program swallows Return on its way to the
        // toolkit, which would otherwise do this itself.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            const int key = e.GetKeyCode();
            if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !e.HasAnyModifiers()) {
                wxWindow* focus = wxWindow::FindFocus();
                auto* button = dynamic_cast<wxButton*>(focus);
                if (!button || wxGetTopLevelParent(button) != this) button = dynamic_cast<wxButton*>(GetDefaultItem());
                if (button) {
                    EndModal(button->GetId());
                    return;
                }
            }
            e.Skip();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            if (this->style & wxCANCEL) EndModal(wxID_CANCEL);
            else if (!(this->style & wxYES_NO)) EndModal(wxID_OK);
            else if (e.CanVeto()) e.Veto();
        });
    }

private:
    long style;
};

int showOnMainThread(const std::string& text, const std::string& caption, int style, bool fromEngine) {
    long wxStyle = 0;
    if ((style & MB_YESNOCANCEL) == MB_YESNOCANCEL) wxStyle |= wxYES_NO | wxCANCEL;
    else if (style & MB_YESNO) wxStyle |= wxYES_NO;
    else wxStyle |= wxOK;
    if (style & MB_NO_DEFAULT) wxStyle |= wxNO_DEFAULT;
    if (style & MB_ICONINFORMATION) wxStyle |= wxICON_INFORMATION;
    bool overCanvas = false;
    wxRect canvasRect;
    wxWindow* parent = workingWindow(fromEngine, overCanvas, canvasRect);
    // Texts pass through the translation lookup; with no catalogue loaded
    // they appear as written.
    MessageDialog box(parent, wxGetTranslation(wxString::FromUTF8(text.c_str())),
                      wxGetTranslation(wxString::FromUTF8(caption.c_str())), wxStyle);
    if (overCanvas) {
        const wxSize size = box.GetSize();
        box.Move(canvasRect.x + (canvasRect.width - size.x) / 2, canvasRect.y + (canvasRect.height - size.y) / 2);
    } else {
        box.CentreOnParent();
    }
    // A box about the canvas comes up in front of it with the focus.
    CanvasTie tie(overCanvas ? box.GetHandle() : nullptr);
    switch (box.ShowModal()) {
        case wxID_YES: return ID_YES;
        case wxID_NO: return ID_NO;
        case wxID_CANCEL: return ID_CANCEL;
        default: return ID_OK;
    }
}
}  // namespace

void MoveFocusOnTab(wxTopLevelWindow* dialog) {
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_TAB || (e.GetModifiers() & ~wxMOD_SHIFT) != 0) {
            e.Skip();
            return;
        }
        dialog->NavigateIn(e.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    });
}

void setToolkitRunning(bool running) {
    if (running) {
        gMainThread = std::this_thread::get_id();
        gCancelled = false;
        gToolkitStarted = true;
    }
    gToolkitRunning = running;
    if (!running) cancelMainThreadWaits();
}

bool toolkitRunning() { return gToolkitRunning && !gCancelled; }

bool onMainThread() { return gToolkitRunning && std::this_thread::get_id() == gMainThread; }

void cancelMainThreadWaits() {
    gCancelled = true;
    std::lock_guard<std::mutex> lock(gWaitLock);
    gWaitCv.notify_all();
}

bool RunOnMainThread(const std::function<void()>& fn) {
    if (onMainThread()) {
        fn();
        return true;
    }
    if (!toolkitRunning() || !wxTheApp) return false;
    auto done = std::make_shared<std::atomic<bool>>(false);
    wxTheApp->CallAfter([fn, done] {
        fn();
        std::lock_guard<std::mutex> lock(gWaitLock);
        *done = true;
        gWaitCv.notify_all();
    });
    std::unique_lock<std::mutex> lock(gWaitLock);
    gWaitCv.wait(lock, [&] { return done->load() || gCancelled.load(); });
    return done->load();
}

void compactControlStyle() {
    // The theme library is already loaded by the toolkit; its functions are
    // looked up rather than linked, as no development files of it are needed
    // for anything else.
    using NewFn = void* (*)();
    using LoadFn = int (*)(void*, const char*, long, void**);
    using ScreenFn = void* (*)();
    using AddFn = void (*)(void*, void*, unsigned);
    auto newProvider = (NewFn)dlsym(RTLD_DEFAULT, "gtk_css_provider_new");
    auto load = (LoadFn)dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data");
    auto screen = (ScreenFn)dlsym(RTLD_DEFAULT, "gdk_screen_get_default");
    auto add = (AddFn)dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider_for_screen");
    if (!newProvider || !load || !screen || !add || !screen()) return;
    static const char css[] =
        "* { font-family: Arial, sans-serif; font-size: 7.5pt; }\n"
        "button { padding: 0px 2px; min-height: 0px; min-width: 0px; }\n"
        "scale { padding: 0px; margin: 0px; min-height: 0px; }\n"
        "scale trough { min-height: 4px; margin: 0px 6px; }\n"
        "scale slider { min-height: 12px; min-width: 12px; margin: -5px; }\n"
        // The panel's buttons carry background colours of their own, which
        // hide the theme's disabled look.
        "button:disabled { opacity: 0.4; }\n";
    void* provider = newProvider();
    if (!load(provider, css, -1, nullptr)) return;
    add(screen(), provider, 600 /* application priority */);
}

void AllocateBeforeFirstShow(void* nativeWidget, int width, int height) {
    struct Allocation {
        int x, y, width, height;
    };
    using WidthFn = int (*)(void*);
    using AllocateFn = void (*)(void*, const Allocation*);
    auto allocated = (WidthFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width");
    auto allocate = (AllocateFn)dlsym(RTLD_DEFAULT, "gtk_widget_set_allocation");
    // A widget never laid out holds the toolkit's 1-pixel placeholder.
    if (!allocated || !allocate || !nativeWidget || allocated(nativeWidget) != 1) return;
    const Allocation at{0, 0, width, height};
    allocate(nativeWidget, &at);
}

bool ShownOnScreen(void* nativeWidget) {
    using WindowFn = void* (*)(void*);
    using XidFn = unsigned long (*)(void*);
    auto window = (WindowFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_window");
    auto display = (WindowFn)dlsym(RTLD_DEFAULT, "gdk_window_get_display");
    auto xdisplay = (WindowFn)dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay");
    auto xid = (XidFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid");
    if (!window || !display || !xdisplay || !xid || !nativeWidget) return true;
    void* w = window(nativeWidget);
    if (!w) return false;
    return TakenOverByWindowManager(xdisplay(display(w)), xid(w));
}

bool FramePosition(void* nativeWidget, int& x, int& y) {
    using PositionFn = void (*)(void*, int*, int*);
    auto position = (PositionFn)dlsym(RTLD_DEFAULT, "gtk_window_get_position");
    if (!position || !nativeWidget) return false;
    position(nativeWidget, &x, &y);
    return true;
}

// ---- windows opened for the canvas -------------------------------------------

namespace {
std::atomic<WindowHandle> gGroupLeader{0};
int gCanvasRequests = 0;            // main thread only
std::set<void*> gTiedToCanvas;      // main thread only

// The toolkit's X display connection (main thread), null when the toolkit
// does not run on X11.
void* toolkitXDisplay() {
    using DisplayFn = void* (*)();
    using XDisplayFn = void* (*)(void*);
    using TypeFn = unsigned long (*)();
    using IsAFn = int (*)(void*, unsigned long);
    auto defaultDisplay = (DisplayFn)dlsym(RTLD_DEFAULT, "gdk_display_get_default");
    auto xdisplay = (XDisplayFn)dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay");
    auto x11Type = (TypeFn)dlsym(RTLD_DEFAULT, "gdk_x11_display_get_type");
    auto isA = (IsAFn)dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a");
    if (!defaultDisplay || !xdisplay || !x11Type || !isA) return nullptr;
    void* display = defaultDisplay();
    if (!display || !isA(display, x11Type())) return nullptr;
    return xdisplay(display);
}
}  // namespace

void noteToolkitGroupLeader() {
    using DisplayFn = void* (*)();
    using GroupFn = void* (*)(void*);
    using XidFn = unsigned long (*)(void*);
    auto defaultDisplay = (DisplayFn)dlsym(RTLD_DEFAULT, "gdk_display_get_default");
    auto group = (GroupFn)dlsym(RTLD_DEFAULT, "gdk_display_get_default_group");
    auto xid = (XidFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid");
    if (!defaultDisplay || !group || !xid || !toolkitXDisplay()) return;
    if (void* leader = group(defaultDisplay())) gGroupLeader = xid(leader);
}

WindowHandle toolkitGroupLeader() { return gGroupLeader.load(); }

CanvasRequest::CanvasRequest() { ++gCanvasRequests; }
CanvasRequest::~CanvasRequest() { --gCanvasRequests; }

namespace {
std::atomic<int> gPanelBesideCanvas{0};
}
PanelBesideCanvas::PanelBesideCanvas() { ++gPanelBesideCanvas; }
PanelBesideCanvas::~PanelBesideCanvas() { --gPanelBesideCanvas; }
bool panelBesideCanvas() { return gPanelBesideCanvas > 0; }

namespace {
std::atomic<int> gCanvasWindowActions{0};
}
CanvasWindowAction::CanvasWindowAction() { ++gCanvasWindowActions; }
CanvasWindowAction::~CanvasWindowAction() { --gCanvasWindowActions; }
bool canvasWindowAction() { return gCanvasWindowActions > 0; }

void SetFocusOnShow(void* nativeWidget, bool focus) {
    using FocusOnMapFn = void (*)(void*, int);
    auto focusOnMap = (FocusOnMapFn)dlsym(RTLD_DEFAULT, "gtk_window_set_focus_on_map");
    if (focusOnMap && nativeWidget) focusOnMap(nativeWidget, focus);
}

void RaiseWithoutFocus(void* nativeWidget) {
    using WindowFn = void* (*)(void*);
    using RaiseFn = void (*)(void*);
    using XidFn = unsigned long (*)(void*);
    auto window = (WindowFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_window");
    auto raise = (RaiseFn)dlsym(RTLD_DEFAULT, "gdk_window_raise");
    auto xid = (XidFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid");
    auto transientFor = (WindowFn)dlsym(RTLD_DEFAULT, "gtk_window_get_transient_for");
    if (!window || !raise || !nativeWidget) return;
    void* w = window(nativeWidget);
    if (!w) return;
    // The restack request of pagers, where the window manager has it.
    if (xid && RestackOnTopOn(toolkitXDisplay(), xid(w))) return;
    // Otherwise the window's own raise, which such a window manager may take
    // for a request for the focus: a window that belongs to another is left
    // above it, where the window manager keeps it.
    if (transientFor && transientFor(nativeWidget)) return;
    raise(w);
}

void SyncToolkitDisplay() {
    using DisplayFn = void* (*)();
    using SyncFn = void (*)(void*);
    auto defaultDisplay = (DisplayFn)dlsym(RTLD_DEFAULT, "gdk_display_get_default");
    auto sync = (SyncFn)dlsym(RTLD_DEFAULT, "gdk_display_sync");
    if (!defaultDisplay || !sync) return;
    if (void* display = defaultDisplay()) sync(display);
}

bool askedFromCanvas(bool fromEngine) {
    const WindowHandle canvas = canvasWindow();
    if (!canvas) return false;
    if (fromEngine || gCanvasRequests > 0) return true;
    const WindowHandle active = currentServices().foregroundWindow ? currentServices().foregroundWindow()
                                                                   : ActiveWindowOn(toolkitXDisplay());
    return active == canvas;
}

bool CanvasRectOnToolkitDisplay(int& x, int& y, int& width, int& height) {
    return ViewableRectOn(toolkitXDisplay(), canvasWindow(), x, y, width, height);
}

namespace {
// A toolkit top-level window (its native widget) realized, so that it exists
// and carries what is set on it before it is shown (the window manager reads
// that when it first shows it), and its window; null without one.
void* realizedWindow(void* nativeWidget) {
    using WidgetFn = void (*)(void*);
    using WindowFn = void* (*)(void*);
    auto realize = (WidgetFn)dlsym(RTLD_DEFAULT, "gtk_widget_realize");
    auto window = (WindowFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_window");
    if (!nativeWidget || !realize || !window) return nullptr;
    realize(nativeWidget);
    return window(nativeWidget);
}
}  // namespace

unsigned long CarryCanvasUserTime(void* nativeWidget) {
    using TimeFn = void (*)(void*, std::uint32_t);
    auto userTime = (TimeFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_set_user_time");
    const unsigned long t = canvasUserTime();
    if (!userTime || !t || !toolkitXDisplay()) return 0;
    void* gdkWindow = realizedWindow(nativeWidget);
    if (!gdkWindow) return 0;
    userTime(gdkWindow, (std::uint32_t)t);
    return t;
}

unsigned long CarryServerTime(void* nativeWidget) {
    using ServerTimeFn = std::uint32_t (*)(void*);
    using TimeFn = void (*)(void*, std::uint32_t);
    auto serverTime = (ServerTimeFn)dlsym(RTLD_DEFAULT, "gdk_x11_get_server_time");
    auto userTime = (TimeFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_set_user_time");
    if (!serverTime || !userTime || !toolkitXDisplay()) return 0;
    void* gdkWindow = realizedWindow(nativeWidget);
    if (!gdkWindow) return 0;
    const std::uint32_t t = serverTime(gdkWindow);
    if (t) userTime(gdkWindow, t);
    return t;
}

void PresentAt(void* nativeWidget, unsigned long time) {
    using PresentFn = void (*)(void*, std::uint32_t);
    auto present = (PresentFn)dlsym(RTLD_DEFAULT, "gtk_window_present_with_time");
    if (present && nativeWidget) present(nativeWidget, (std::uint32_t)time);
}

WindowHandle ToolkitActiveWindow() { return ActiveWindowOn(toolkitXDisplay()); }

WindowHandle ToolkitWindowHandle(void* nativeWidget) {
    using WindowFn = void* (*)(void*);
    using XidFn = unsigned long (*)(void*);
    auto window = (WindowFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_window");
    auto xid = (XidFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid");
    if (!window || !xid || !nativeWidget || !toolkitXDisplay()) return 0;
    void* w = window(nativeWidget);
    return w ? xid(w) : 0;
}

void ActivateToolkitWindow(void* nativeWidget) {
    ActivateWindowOn(toolkitXDisplay(), ToolkitWindowHandle(nativeWidget));
}

CanvasTie::CanvasTie(void* nativeWidget) {
    using XidFn = unsigned long (*)(void*);
    auto xid = (XidFn)dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid");
    void* display = toolkitXDisplay();
    const WindowHandle canvas = canvasWindow();
    if (!nativeWidget || !canvas || !display || !xid) return;
    using ConnectFn = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    auto connect = (ConnectFn)dlsym(RTLD_DEFAULT, "g_signal_connect_data");
    if (!connect) return;
    void* gdkWindow = realizedWindow(nativeWidget);
    if (!gdkWindow) return;
    CarryCanvasUserTime(nativeWidget);
    // The toolkit names its parent (the panel) as the owner again as it shows
    // a modal window: the canvas is named after it, as the window is mapped
    // (the request follows the map request on the same connection, before the
    // window manager reads the owner).
    using MapFn = void (*)(void*, void*);
    MapFn onMap = [](void*, void* data) {
        const auto* tie = static_cast<const std::pair<void*, unsigned long>*>(data);
        SetTransientForOn(tie->first, tie->second, canvasWindow());
    };
    owner = new std::pair<void*, unsigned long>(display, xid(gdkWindow));
    SetTransientForOn(display, xid(gdkWindow), canvas);
    mapHandler = connect(nativeWidget, "map", reinterpret_cast<void (*)()>(onMap), owner, nullptr, 0);
    widget = nativeWidget;
    gTiedToCanvas.insert(widget);
}

CanvasTie::~CanvasTie() {
    if (!widget) return;
    gTiedToCanvas.erase(widget);
    using DisconnectFn = void (*)(void*, unsigned long);
    if (auto disconnect = (DisconnectFn)dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"))
        if (mapHandler) disconnect(widget, mapHandler);
    delete static_cast<std::pair<void*, unsigned long>*>(owner);
}

void KeepOffTaskbar(void* nativeWidget) {
    using HintFn = int (*)(void*);
    auto skipsTaskbar = (HintFn)dlsym(RTLD_DEFAULT, "gtk_window_get_skip_taskbar_hint");
    if (!skipsTaskbar || !nativeWidget || !skipsTaskbar(nativeWidget)) return;
    KeepOffTaskbarOn(toolkitXDisplay(), ToolkitWindowHandle(nativeWidget));
}

void RelinkDialog(void* dialogWidget, void* parentWidget) {
    using TransientFn = void (*)(void*, void*);
    auto transientFor = (TransientFn)dlsym(RTLD_DEFAULT, "gtk_window_set_transient_for");
    if (!transientFor || !dialogWidget || !parentWidget) return;
    // A window opened for the canvas stays tied to the canvas.
    if (gTiedToCanvas.count(dialogWidget)) return;
    // The same parent set again changes nothing the window manager sees:
    // unset it first.
    transientFor(dialogWidget, nullptr);
    transientFor(dialogWidget, parentWidget);
}

bool PostToMainThread(const std::function<void()>& fn) {
    if (!toolkitRunning() || !wxTheApp) return false;
    wxTheApp->CallAfter([fn] { fn(); });
    return true;
}

void WakeMainThread() {
    if (toolkitRunning() && wxTheApp) wxWakeUpIdle();
}

bool requestToolkitExit(int code) {
    // Once the toolkit has started, the exit always takes its road, even
    // while the waits are already cancelled.
    if (!gToolkitStarted) return false;
    bool first = !gExitRequested.exchange(true);
    if (!first) return true;
    gExitCode = code;
    if (!gToolkitRunning || !wxTheApp) return true;  // the main loop has ended already
    // The main loop ends on the main thread; from another thread, or before
    // the loop runs, the request waits in its queue.
    if (onMainThread() && wxTheApp->IsMainLoopRunning()) wxTheApp->ExitMainLoop();
    else wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    return true;
}

bool exitRequested() { return gExitRequested; }

int exitCode(int fallback) { return gExitRequested ? gExitCode.load() : fallback; }

void resetExitRequest() {
    gExitRequested = false;
    gExitCode = 0;
    gToolkitStarted = gToolkitRunning.load();
}

namespace {
std::function<void(const std::string&)> gAssertLog;

void assertionToLog(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
    const std::string text = std::string(file.utf8_str()) + "(" + std::to_string(line) + "): assert \"" +
                             std::string(cond.utf8_str()) + "\" failed in " + std::string(func.utf8_str()) +
                             "(): " + std::string(msg.utf8_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (gAssertLog) gAssertLog(text);
}
}  // namespace

void logToolkitAssertions(std::function<void(const std::string& line)> alsoLog) {
    gAssertLog = std::move(alsoLog);
    wxSetAssertHandler(assertionToLog);
}

MessageBoxFn setMessageBoxHook(MessageBoxFn fn) {
    std::lock_guard<std::mutex> lock(gHookLock);
    MessageBoxFn old = gHook;
    gHook = std::move(fn);
    return old;
}

int MessageBox(const std::string& text, const std::string& caption, int style) {
    MessageBoxFn hook;
    {
        std::lock_guard<std::mutex> lock(gHookLock);
        hook = gHook;
    }
    if (hook) return hook(text, caption, style);
    // The answer outlives this call: a cancelled wait returns before the box
    // posted to the main thread has run.
    auto answer = std::make_shared<int>(defaultAnswer(style));
    int fallback = *answer;
    const bool fromEngine = !onMainThread();
    if (!RunOnMainThread([=] { *answer = showOnMainThread(text, caption, style, fromEngine); })) return fallback;
    return *answer;
}

void StatusText(const std::string& text) {
    RunOnMainThread([text] { wxLogStatus("%s", wxString::FromUTF8(text.c_str())); });
}

}  // namespace plat
