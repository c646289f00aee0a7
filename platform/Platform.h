// Operating-system services the engine and the file classes use, behind one
// small interface so that tests can replace every query that depends on a
// display, a window manager or the machine's memory.
//
// Nothing here includes toolkit or X11 headers: the toolkit side lives in
// platform/MessageBoxWx.cpp, the X11 side in platform/X11*.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// ---- message boxes -------------------------------------------------------
// Style bits (combine with |) and answers.
enum : int {
    MB_OK = 0x1,
    MB_YESNO = 0x2,
    MB_YESNOCANCEL = 0x2 | 0x4,
    MB_NO_DEFAULT = 0x10,   // with MB_YESNO: No is the default button
    MB_CENTRE = 0x20,
    MB_ICONINFORMATION = 0x40,   // the information icon instead of the default one
};
// Boxes carry an icon: the one their style names, otherwise the question icon
// for Yes/No questions and the information icon for the rest. A box is centred
// over the window the person is working in: the canvas for a box the engine
// thread asks for and whenever the canvas has the focus, otherwise the
// program's active window (the panel or one of its dialogs), and stays above
// the panel. Escape and the close box answer Cancel where there is
// a Cancel button and OK on a box with only OK; a Yes/No question waits for
// Yes or No.
enum : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

// Shows a message box (see above) and waits until it is closed.
// May be called from any thread: the toolkit is only ever touched on the main
// thread; a caller on another thread waits for the answer. When no toolkit
// loop is running (tests, shutting down), the answer is ID_CANCEL for boxes
// with a Cancel button, ID_NO for Yes/No boxes and ID_OK otherwise.
int MessageBox(const std::string& text, const std::string& caption, int style);

using MessageBoxFn = std::function<int(const std::string& text, const std::string& caption, int style)>;
// Replaces the message box (tests install a recorder). An empty function
// restores the real one. Returns the previous hook.
MessageBoxFn setMessageBoxHook(MessageBoxFn fn);

// Status-bar text (the toolkit's status log). Harmless without a toolkit.
void StatusText(const std::string& text);

// ---- the machine ---------------------------------------------------------
// Free physical memory in bytes (MemAvailable).
std::uint64_t FreePhysicalMemory();
// Width of a sizeable window's frame, in the Windows sense of SM_CXFRAME.
int FrameMetric();
// Sleeps the calling thread.
void Sleep(unsigned milliseconds);

// ---- windows -------------------------------------------------------------
// A top-level window: the X11 window id, 0 for none.
using WindowHandle = unsigned long;

// The window manager's active window and the title of a window, read on the
// engine's own display connection. Title is empty when there is none.
WindowHandle ForegroundWindow();
std::string WindowTitle(WindowHandle w);
// Whether a window is one of this program's own (the panel, the canvas, the
// dialogs, questions and selectors they open), told by the toolkit's client
// leader, which every one of them names.
bool WindowOfThisProgram(WindowHandle w);
// Asks the window manager to activate (raise and focus) the window.
void ActivateWindow(WindowHandle w);
// Width and height of the screen the canvas is on.
int ScreenWidth();
int ScreenHeight();
// Ends the program with the exit code, from any thread. While the toolkit's
// loop runs, the first code asked for is kept, the main loop is asked to end,
// and the engine starts no further frame; the application object then waits
// for the engine thread to finish (it frees its buffers on its own thread)
// and the process ends with that code from the main thread, so that no two
// threads tear the process down at once. The call returns: the caller leaves
// its frame or handler. Without a toolkit loop (tests) the process exits at
// once through the run-time library.
void ExitProcess(int code);
// An exit has been asked for; the code asked for first (fallback without one).
bool exitRequested();
int exitCode(int fallback);
// The toolkit side of ExitProcess: false when no toolkit loop runs.
bool requestToolkitExit(int code);
// Opens a document or an address with the desktop's default program.
void OpenWithDesktop(const std::string& pathOrUrl);

// Test seams: every query above can be replaced. Empty members keep the real
// implementation.
struct Services {
    std::function<std::uint64_t()> freePhysicalMemory;
    std::function<int()> frameMetric;
    std::function<WindowHandle()> foregroundWindow;
    std::function<std::string(WindowHandle)> windowTitle;
    std::function<bool(WindowHandle)> windowOfThisProgram;
    std::function<void(WindowHandle)> activateWindow;
    std::function<int()> screenWidth;
    std::function<void(const std::string&)> openWithDesktop;
    std::function<void(int)> exitProcess;
};
// Forgets an exit request (tests).
void resetExitRequest();
// Installs replacements; returns the previous set.
Services setServices(const Services& s);
Services currentServices();

// ---- the toolkit's look -----------------------------------------------------
// The panel was laid out for a desktop whose default font is 8 points and
// whose buttons and sliders draw with a pixel or two of padding; this
// desktop's theme uses a larger font and pads controls so much that a
// 23-pixel button hides its label and a 22-pixel slider its track. Gives the
// whole program an Arial-metric default of 7.5 points (Nimbus Sans, set up
// with the program's packages) and trims the padding of buttons and sliders
// (main thread, once the toolkit runs). Without the theme library it does
// nothing.
// Disabled buttons are drawn faded, whatever background colour they carry, so
// that a panel button that ignores clicks also looks so.
void compactControlStyle();
// Gives a toolkit top-level window that has never been shown (its native
// widget) its size before its first show, so that it is laid out at that
// size from the start. The toolkit otherwise realizes it at a stand-in size
// of a pixel or two while it waits for the window manager to tell the width
// of its frame, and a menu bar laid out that narrow complains on standard
// error. Nothing for a window laid out already.
void AllocateBeforeFirstShow(void* nativeWidget, int width, int height);
// Whether the window manager has placed a shown toolkit window on the screen
// (the native widget of a top-level window; the toolkit counts a window as
// shown as soon as it asks for it). True when the toolkit cannot tell.
bool ShownOnScreen(void* nativeWidget);
// Whether the window manager has taken a window over (placed and mapped it,
// or minimised it): it then marks the window with its state (an X11 Display*
// and window).
bool TakenOverByWindowManager(void* display, WindowHandle w);
// Where a toolkit top-level window's outer frame stands on the screen now, as
// the display server has it (the toolkit's own figure follows the program's
// requests). False when it cannot be told.
bool FramePosition(void* nativeWidget, int& x, int& y);
// Main thread: a toolkit top-level window (its native widget) kept off the
// taskbar keeps the window manager's mark for it once the window manager has
// placed it again after a hide: a window manager drops a window's marks as it
// handles the hide, and may handle it only after the window was shown again,
// when the toolkit has already marked it anew. The mark is asked for again
// when it is missing.
void KeepOffTaskbar(void* nativeWidget);
// On a given X display connection: the same for a managed window.
void KeepOffTaskbarOn(void* display, WindowHandle w);
// Tells the window manager again that a dialog belongs to its parent window
// (native widgets of both). A parent hidden and shown again is a new window to
// the window manager, which may have let go of the dialogs it kept above it.
void RelinkDialog(void* dialogWidget, void* parentWidget);

// ---- windows opened for what the person did on the canvas ---------------------
// The canvas runs on a display connection of its own, so the window manager
// would take it for a program apart from the panel and keep the windows the
// program opens for the canvas behind it (a window manager that prevents
// focus stealing does). The canvas therefore joins the toolkit's window group
// and client leader, tells the window manager the time of the person's last
// action on it (a key or button press, a click on its close button), and each
// window opened for the canvas is tied to it (kept above it) and carries that
// time.
//
// The toolkit's group leader, looked up on the main thread once the toolkit
// runs and before the engine starts (0 without a toolkit display).
void noteToolkitGroupLeader();
WindowHandle toolkitGroupLeader();
// The engine thread, on its own connection: puts the canvas into the
// toolkit's window group and under its client leader.
void JoinToolkitApplication(WindowHandle canvas);
// The engine thread, once a frame: publishes the time of the person's last
// action on the canvas as the canvas's user time when it changed.
void PublishCanvasUserTime(WindowHandle canvas);
// The server time of the person's last key or button press on the canvas or
// click on its close button (0: none).
unsigned long canvasUserTime();
// While one of these lives on the main thread, what the panel opens was
// asked for from the canvas (its keys, its close question's Yes).
class CanvasRequest {
public:
    CanvasRequest();
    ~CanvasRequest();
    CanvasRequest(const CanvasRequest&) = delete;
    CanvasRequest& operator=(const CanvasRequest&) = delete;
};
// While one of these lives (the engine holds it as it brings the panel up
// beside the canvas, which then takes the focus back), the panel shown again
// comes up on top without asking for the focus: the window manager answers
// such a request when it pleases, and could hand the panel the focus after
// the canvas has taken it back.
class PanelBesideCanvas {
public:
    PanelBesideCanvas();
    ~PanelBesideCanvas();
    PanelBesideCanvas(const PanelBesideCanvas&) = delete;
    PanelBesideCanvas& operator=(const PanelBesideCanvas&) = delete;
};
bool panelBesideCanvas();
// While one of these lives (the engine holds it as it brings the panel up
// after the window manager maximised or restored the canvas), the panel shown
// again answers an action the person took through the window manager (a
// double click on the canvas's title bar, a taskbar button), later than any
// key the canvas saw: it is presented at the display server's time of its
// show, which a window manager that prevents focus stealing honours.
class CanvasWindowAction {
public:
    CanvasWindowAction();
    ~CanvasWindowAction();
    CanvasWindowAction(const CanvasWindowAction&) = delete;
    CanvasWindowAction& operator=(const CanvasWindowAction&) = delete;
};
bool canvasWindowAction();
// Whether a toolkit top-level window (its native widget) asks for the focus
// when it is next shown, and a raise to the top of the stacking order that
// asks for no focus (main thread). A window manager without the restack
// request of pagers may take a window's own raise for a request for the
// focus (xfwm4 does, for every window but the one it placed last): there a
// window that belongs to another (a dialog of the panel) is left where the
// window manager keeps it, above the window it belongs to.
void SetFocusOnShow(void* nativeWidget, bool focus);
void RaiseWithoutFocus(void* nativeWidget);
// Main thread: returns once the display server has carried out every request
// the toolkit made so far, so that the window manager has them before
// whatever another connection asks next (the canvas taking the focus back
// after the panel came up beside it).
void SyncToolkitDisplay();
// Main thread: whether a window opened now belongs to the canvas: asked for
// by the engine thread, within a CanvasRequest, or while the canvas is the
// window manager's active window (read on the toolkit's own connection).
bool askedFromCanvas(bool fromEngine);
// The canvas's client area on the screen, read on the toolkit's connection
// (main thread); false when there is no canvas or it is not shown.
bool CanvasRectOnToolkitDisplay(int& x, int& y, int& width, int& height);
// Main thread: gives a toolkit top-level window (its native widget, not yet
// shown) the time of the person's last action on the canvas, which the
// window manager takes for the time the window was asked for; returns it (0
// when there is none: the window keeps the toolkit's own).
unsigned long CarryCanvasUserTime(void* nativeWidget);
// Main thread: the same with the display server's time now (a round trip);
// 0 when it cannot be told.
unsigned long CarryServerTime(void* nativeWidget);
// Main thread: brings a shown toolkit top-level window to the front with the
// focus, as asked for by the person's action at that server time.
void PresentAt(void* nativeWidget, unsigned long time);
// Main thread: the window manager's active window, read on the toolkit's own
// connection, and the window of a toolkit top-level window (its native
// widget; 0 when it has none).
WindowHandle ToolkitActiveWindow();
WindowHandle ToolkitWindowHandle(void* nativeWidget);
// Main thread: asks the window manager, as a pager does, to activate (raise
// and focus) a shown toolkit top-level window (its native widget), whatever
// window has the focus now.
void ActivateToolkitWindow(void* nativeWidget);
// Ties a toolkit top-level window (its native widget, not yet shown) to the
// canvas for as long as the object lives: the window manager keeps it above
// the canvas and gives it the focus as opened by the person's last action on
// the canvas. Nothing with a null widget or without a canvas.
class CanvasTie {
public:
    explicit CanvasTie(void* nativeWidget);
    ~CanvasTie();
    CanvasTie(const CanvasTie&) = delete;
    CanvasTie& operator=(const CanvasTie&) = delete;

private:
    void* widget = nullptr;
    void* owner = nullptr;
    unsigned long mapHandler = 0;
};
// On a given X display connection (an X11 Display*): the window manager's
// active window and the pager's request to activate a window (as
// ActivateWindow), a viewable window's client area in root coordinates, and a
// window's owner (WM_TRANSIENT_FOR).
WindowHandle ActiveWindowOn(void* display);
void ActivateWindowOn(void* display, WindowHandle w);
bool ViewableRectOn(void* display, WindowHandle w, int& x, int& y, int& width, int& height);
void SetTransientForOn(void* display, WindowHandle w, WindowHandle owner);
// Asks the window manager, as a pager does, to put a managed window on top
// of the stacking order, which it does without giving the window the focus;
// false (nothing asked) when the window manager has no such request.
bool RestackOnTopOn(void* display, WindowHandle w);

// ---- the toolkit's assertions ------------------------------------------------
// Routes the toolkit's failed assertions to standard error, as
// 'file(line): assert "condition" failed in function(): message', and to the
// given log line writer (may be empty), instead of the toolkit's alert box,
// whose Stop button would end the program and lose the artwork.
void logToolkitAssertions(std::function<void(const std::string& line)> alsoLog = {});

// ---- the toolkit's main thread -------------------------------------------
// The application object reports when its event loop runs; until then (and
// after it ends) nothing can be handed to the main thread.
void setToolkitRunning(bool running);
bool toolkitRunning();
bool onMainThread();
// Runs fn on the main thread in call order and waits until it has run. On the
// main thread it runs at once. Returns false (fn not run) when no toolkit
// loop runs or the process is shutting down.
bool RunOnMainThread(const std::function<void()>& fn);
// Posts fn to the main thread in call order (behind everything posted before)
// without waiting for it. Returns false (fn not run) without a toolkit loop.
bool PostToMainThread(const std::function<void()>& fn);
// Wakes the main thread so that its idle handlers run soon, even when no
// event is due (from any thread; nothing without a toolkit loop).
void WakeMainThread();
// Releases every thread waiting on the main thread (message boxes answer as
// without a toolkit, RunOnMainThread returns false): called when the process
// exit begins, so that no thread waits on a main thread that is gone.
void cancelMainThreadWaits();

// ---- window procedures -----------------------------------------------------
// The canvas window's messages that the window manager can send.
enum : unsigned { WM_CLOSE = 0x0010, WM_DESTROY = 0x0002 };
using WindowProc = long (*)(WindowHandle w, unsigned msg, long wparam, long lparam);
// Each window has one procedure; installing a new one returns the old one.
WindowProc GetWindowProc(WindowHandle w);
WindowProc SetWindowProc(WindowHandle w, WindowProc proc);
long CallWindowProc(WindowProc proc, WindowHandle w, unsigned msg, long wparam, long lparam);
// Delivers a message to the window's current procedure.
long SendMessage(WindowHandle w, unsigned msg, long wparam = 0, long lparam = 0);

// ---- the engine's display connection -------------------------------------
// The canvas window code registers the display connection it created on the
// engine thread (an X11 Display*, kept opaque here) and its window.
void setEngineDisplay(void* display, WindowHandle canvasWindow);
void* engineDisplay();
WindowHandle canvasWindow();
// The window of the OpenGL context current on the calling thread (0: none).
WindowHandle CurrentGLWindow();
// Outer frame extents the window manager reports (0 without one).
void FrameExtents(WindowHandle w, int& left, int& right, int& top, int& bottom);
// The same, read in one round trip with the window's maximised state: true
// when they are the frame of a window the window manager does not hold
// maximised, false while it is maximised, or became or stopped being so as
// the extents were read. (A maximised window loses its frame's sides and
// bottom under some window managers, and gets them back once it is not.)
bool FrameExtentsWhenNormal(WindowHandle w, int& left, int& right, int& top, int& bottom);
// Whether the person holds a mouse button down, wherever the pointer is: a
// window manager moves a window dragged by its title bar for as long as the
// button is held.
bool PointerButtonHeld();
// A window's client area on the screen (root coordinates); false when the
// window is gone or there is no engine display.
bool WindowRect(WindowHandle w, int& x, int& y, int& width, int& height);
// Marks the window's position as asked for by the user, so that the window
// manager keeps it instead of placing the window itself.
void KeepRequestedPosition(WindowHandle w, int x, int y);
// Asks the window manager at once to put the window's outer frame at (x, y).
// The request goes out before the call returns, so a move made after it (the
// user dragging the window on) is served after it and wins.
void MoveWindow(WindowHandle w, int x, int y);
// Asks the window manager at once to give the window's inside that size.
void ResizeWindow(WindowHandle w, int width, int height);
// Takes a window out of the window manager's maximised state (nothing when it
// is not maximised), so that the program can place and size it itself. With
// `unmarkedToo` the request goes out even while the window manager has not
// marked the window maximised: some mark it only after they have resized it,
// and a window just seen at the maximised size may be one of those.
void LeaveMaximised(WindowHandle w, bool unmarkedToo = false);
// Whether the window manager holds the window maximised (either way).
bool Maximised(WindowHandle w);
// Whether the window manager holds the window minimised: its WM_STATE is
// Iconic or its _NET_WM_STATE names HIDDEN. A compositing window manager
// keeps a minimised window mapped, so its being unmapped does not tell.
bool MinimisedByWindowManager(WindowHandle w);
// Sends what the engine's connection has buffered to the X server now (a
// cursor change before long work, which would otherwise wait for the next
// frame). Nothing without a connection.
void FlushEngineDisplay();
// Sets a window's title as UTF-8 (_NET_WM_NAME and WM_NAME) and its class.
void SetWindowTitle(WindowHandle w, const std::string& title);
// Records X errors raised on the engine's display instead of passing them to
// the toolkit's handler (which would hide them); others pass on.
void installX11ErrorFilter();
long x11ErrorCount();

}  // namespace plat
