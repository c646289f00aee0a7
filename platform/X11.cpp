// Window queries on the engine's own X connection (the one the GLUT library
// opened on the engine thread). Kept apart from toolkit headers: X11's macros
// collide with them.
#include "platform/Platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include "platform/x11_close_hook.h"

namespace plat {

namespace {
std::atomic<Display*> gDisplay{nullptr};
std::atomic<WindowHandle> gCanvas{0};
std::atomic<long> gErrors{0};
int (*gPreviousHandler)(Display*, XErrorEvent*) = nullptr;

int errorFilter(Display* d, XErrorEvent* e) {
    if (d == gDisplay.load()) {
        ++gErrors;
        return 0;
    }
    return gPreviousHandler ? gPreviousHandler(d, e) : 0;
}

// Atoms are interned once per connection: the foreground queries run every
// frame.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    static std::mutex lock;
    static xcb_connection_t* cachedFor = nullptr;
    static std::map<std::string, xcb_atom_t> cache;
    std::lock_guard<std::mutex> guard(lock);
    if (cachedFor != c) {
        cache.clear();
        cachedFor = c;
    }
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    xcb_intern_atom_cookie_t ck = xcb_intern_atom(c, 0, (uint16_t)std::strlen(name), name);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, ck, nullptr);
    xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    if (a != XCB_ATOM_NONE) cache[name] = a;
    return a;
}

// Reads a property through XCB: a window that vanished meanwhile yields an
// error reply here instead of an X error. A property can be asked for first
// and its value taken later, so that several reads share one round trip.
xcb_get_property_cookie_t askProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    return xcb_get_property(c, 0, w, prop, type, 0, 4096);
}
std::string propertyValue(xcb_connection_t* c, xcb_get_property_cookie_t ck, int* format = nullptr) {
    xcb_generic_error_t* err = nullptr;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, &err);
    std::string out;
    if (r && !err) {
        int len = xcb_get_property_value_length(r);
        out.assign(static_cast<const char*>(xcb_get_property_value(r)), len > 0 ? len : 0);
        if (format) *format = r->format;
    }
    std::free(err);
    std::free(r);
    return out;
}
std::string property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, int* format = nullptr) {
    return propertyValue(c, askProperty(c, w, prop, type), format);
}

// Whether a property holding a list of atoms names the atom.
bool namesAtom(const std::string& atoms, xcb_atom_t a) {
    for (size_t i = 0; i + 4 <= atoms.size(); i += 4) {
        uint32_t named;
        std::memcpy(&named, atoms.data() + i, 4);
        if (named == a) return true;
    }
    return false;
}

// A request to the window manager about a managed window, sent to the root
// window, where window managers take such requests, and sent off at once.
void askWindowManager(Display* d, WindowHandle w, Atom message, long l0, long l1, long l2, long l3) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = message;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(d);
}
}  // namespace

void setEngineDisplay(void* display, WindowHandle canvasWindow) {
    gDisplay = static_cast<Display*>(display);
    gCanvas = canvasWindow;
}
void* engineDisplay() { return gDisplay.load(); }
WindowHandle canvasWindow() { return gCanvas.load(); }

WindowHandle CurrentGLWindow() { return glXGetCurrentContext() ? glXGetCurrentDrawable() : 0; }

void installX11ErrorFilter() {
    int (*prev)(Display*, XErrorEvent*) = XSetErrorHandler(errorFilter);
    if (prev != errorFilter) gPreviousHandler = prev;
}

long x11ErrorCount() { return gErrors.load(); }

void FlushEngineDisplay() {
    if (Display* d = gDisplay.load()) XFlush(d);
}

WindowHandle ForegroundWindow() {
    if (auto f = currentServices().foregroundWindow) return f();
    return ActiveWindowOn(gDisplay.load());
}

WindowHandle ActiveWindowOn(void* display) {
    Display* d = static_cast<Display*>(display);
    if (!d) return 0;
    xcb_connection_t* c = XGetXCBConnection(d);
    std::string v = property(c, DefaultRootWindow(d), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (v.size() < 4) return 0;
    uint32_t w;
    std::memcpy(&w, v.data(), 4);
    return w;
}

std::string WindowTitle(WindowHandle w) {
    if (auto f = currentServices().windowTitle) return f(w);
    Display* d = gDisplay.load();
    if (!d || !w) return "";
    xcb_connection_t* c = XGetXCBConnection(d);
    std::string t = property(c, (xcb_window_t)w, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"));
    if (t.empty()) t = property(c, (xcb_window_t)w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
    return t;
}

bool WindowOfThisProgram(WindowHandle w) {
    if (auto f = currentServices().windowOfThisProgram) return f(w);
    Display* d = gDisplay.load();
    const WindowHandle leader = toolkitGroupLeader();
    if (!d || !w || !leader) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    std::string v = property(c, (xcb_window_t)w, atom(c, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW);
    if (v.size() < 4) return false;
    uint32_t named;
    std::memcpy(&named, v.data(), 4);
    return named == leader;
}

void ActivateWindow(WindowHandle w) {
    if (auto f = currentServices().activateWindow) return f(w);
    ActivateWindowOn(gDisplay.load(), w);
}

void ActivateWindowOn(void* display, WindowHandle w) {
    Display* d = static_cast<Display*>(display);
    if (!d || !w) return;
    // A pager-like request (2): the window manager obeys it.
    askWindowManager(d, w, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 2, CurrentTime, 0, 0);
}

int ScreenWidth() {
    if (auto f = currentServices().screenWidth) return f();
    Display* d = gDisplay.load();
    return d ? DisplayWidth(d, DefaultScreen(d)) : 0;
}

int ScreenHeight() {
    Display* d = gDisplay.load();
    return d ? DisplayHeight(d, DefaultScreen(d)) : 0;
}

namespace {
// The four widths of _NET_FRAME_EXTENTS; false when the property is missing.
bool extentsOf(const std::string& v, int& left, int& right, int& top, int& bottom) {
    if (v.size() < 16) return false;
    uint32_t e[4];
    std::memcpy(e, v.data(), 16);
    left = (int)e[0];
    right = (int)e[1];
    top = (int)e[2];
    bottom = (int)e[3];
    return true;
}

bool maximisedState(xcb_connection_t* c, const std::string& state) {
    return namesAtom(state, atom(c, "_NET_WM_STATE_MAXIMIZED_VERT")) ||
           namesAtom(state, atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"));
}
}  // namespace

void FrameExtents(WindowHandle w, int& left, int& right, int& top, int& bottom) {
    left = right = top = bottom = 0;
    Display* d = gDisplay.load();
    if (!d || !w) return;
    xcb_connection_t* c = XGetXCBConnection(d);
    extentsOf(property(c, (xcb_window_t)w, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL), left, right, top, bottom);
}

bool FrameExtentsWhenNormal(WindowHandle w, int& left, int& right, int& top, int& bottom) {
    left = right = top = bottom = 0;
    Display* d = gDisplay.load();
    if (!d || !w) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_window_t win = (xcb_window_t)w;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE"), extents = atom(c, "_NET_FRAME_EXTENTS");
    // The state on both sides of the extents, in one round trip: a window
    // manager that maximises the window meanwhile changes both, in an order
    // of its own.
    const xcb_get_property_cookie_t before = askProperty(c, win, state, XCB_ATOM_ATOM);
    const xcb_get_property_cookie_t frame = askProperty(c, win, extents, XCB_ATOM_CARDINAL);
    const xcb_get_property_cookie_t after = askProperty(c, win, state, XCB_ATOM_ATOM);
    const bool maximisedBefore = maximisedState(c, propertyValue(c, before));
    const std::string v = propertyValue(c, frame);
    const bool maximisedAfter = maximisedState(c, propertyValue(c, after));
    return extentsOf(v, left, right, top, bottom) && !maximisedBefore && !maximisedAfter;
}

bool PointerButtonHeld() {
    Display* d = gDisplay.load();
    if (!d) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    xcb_query_pointer_reply_t* r =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, (xcb_window_t)DefaultRootWindow(d)), nullptr);
    const bool held = r && (r->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
    std::free(r);
    return held;
}

namespace {
// A window's client area in root coordinates, in one round trip (a window
// gone meanwhile gives error replies, never an X error for the connection's
// handler); with `viewable`, only while the window is shown.
bool clientRect(Display* d, WindowHandle w, bool viewable, int& x, int& y, int& width, int& height) {
    if (!d || !w) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_window_t win = (xcb_window_t)w;
    xcb_get_window_attributes_cookie_t ac = xcb_get_window_attributes(c, win);
    xcb_get_geometry_cookie_t gc = xcb_get_geometry(c, win);
    xcb_translate_coordinates_cookie_t tc =
        xcb_translate_coordinates(c, win, (xcb_window_t)DefaultRootWindow(d), 0, 0);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, ac, nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, gc, nullptr);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(c, tc, nullptr);
    const bool ok = a && g && t && (!viewable || a->map_state == XCB_MAP_STATE_VIEWABLE);
    if (ok) {
        x = t->dst_x;
        y = t->dst_y;
        width = g->width;
        height = g->height;
    }
    std::free(a);
    std::free(g);
    std::free(t);
    return ok;
}
}  // namespace

bool WindowRect(WindowHandle w, int& x, int& y, int& width, int& height) {
    return clientRect(gDisplay.load(), w, false, x, y, width, height);
}

void KeepRequestedPosition(WindowHandle w, int x, int y) {
    Display* d = gDisplay.load();
    if (!d || !w) return;
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(d, w, hints, &supplied);
    hints->flags |= USPosition | PPosition;
    hints->x = x;
    hints->y = y;
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
    XFlush(d);
}

void MoveWindow(WindowHandle w, int x, int y) {
    Display* d = gDisplay.load();
    if (!d || !w) return;
    XMoveWindow(d, w, x, y);
    XFlush(d);
}

void ResizeWindow(WindowHandle w, int width, int height) {
    Display* d = gDisplay.load();
    if (!d || !w || width <= 0 || height <= 0) return;
    XResizeWindow(d, w, (unsigned)width, (unsigned)height);
    XFlush(d);
}

bool TakenOverByWindowManager(void* display, WindowHandle w) {
    Display* d = static_cast<Display*>(display);
    if (!d || !w) return false;
    const Atom state = XInternAtom(d, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long value = WithdrawnState;
    if (XGetWindowProperty(d, w, state, 0, 2, False, state, &type, &format, &items, &after, &data) == Success &&
        type == state && format == 32 && items > 0)
        value = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    // A window hidden again may keep the property until it is mapped anew:
    // withdrawn, or (with a window manager that leaves it as it was) still
    // normal while the window waits unmapped for its placement.
    if (value == IconicState) return true;
    XWindowAttributes attributes;
    return value == NormalState && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

bool Maximised(WindowHandle w) {
    Display* d = gDisplay.load();
    if (!d || !w) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    return maximisedState(c, property(c, (xcb_window_t)w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM));
}

bool MinimisedByWindowManager(WindowHandle w) {
    Display* d = gDisplay.load();
    if (!d || !w) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_window_t win = (xcb_window_t)w;
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    // Both in one round trip.
    const xcb_get_property_cookie_t iccc = askProperty(c, win, wmState, wmState);
    const xcb_get_property_cookie_t ewmh = askProperty(c, win, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const std::string state = propertyValue(c, iccc);
    const std::string marks = propertyValue(c, ewmh);
    uint32_t value = 0;
    if (state.size() >= 4) std::memcpy(&value, state.data(), 4);
    return value == IconicState || namesAtom(marks, atom(c, "_NET_WM_STATE_HIDDEN"));
}

void LeaveMaximised(WindowHandle w, bool unmarkedToo) {
    Display* d = gDisplay.load();
    if (!d || !w || (!unmarkedToo && !Maximised(w))) return;
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_atom_t vert = atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"), horz = atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    // Both removed (0), asked for as by a pager (2): obeyed.
    askWindowManager(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, (long)vert, (long)horz, 2);
}

void SetWindowTitle(WindowHandle w, const std::string& title) {
    Display* d = gDisplay.load();
    if (!d || !w) return;
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), (int)title.size());
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), (int)title.size());
    XClassHint hint;
    char name[] = "corvel", cls[] = "Corvel";
    hint.res_name = name;
    hint.res_class = cls;
    XSetClassHint(d, w, &hint);
    XFlush(d);
}

bool ViewableRectOn(void* display, WindowHandle w, int& x, int& y, int& width, int& height) {
    return clientRect(static_cast<Display*>(display), w, true, x, y, width, height);
}

void SetTransientForOn(void* display, WindowHandle w, WindowHandle owner) {
    Display* d = static_cast<Display*>(display);
    if (!d || !w || !owner) return;
    XSetTransientForHint(d, w, owner);
    XFlush(d);
}

bool RestackOnTopOn(void* display, WindowHandle w) {
    Display* d = static_cast<Display*>(display);
    if (!d || !w) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_atom_t restack = atom(c, "_NET_RESTACK_WINDOW");
    // Only a window manager that names the request among those it supports
    // carries it out.
    if (!namesAtom(property(c, DefaultRootWindow(d), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM), restack)) return false;
    // From a pager (2): carried out as asked, without the focus; above every
    // window (no sibling named).
    askWindowManager(d, w, restack, 2, None, Above, 0);
    return true;
}

void KeepOffTaskbarOn(void* display, WindowHandle w) {
    Display* d = static_cast<Display*>(display);
    if (!d || !w) return;
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (namesAtom(property(c, (xcb_window_t)w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM), skip)) return;
    // A managed window's state is changed through the window manager: added
    // (1), as asked for by the application (1).
    askWindowManager(d, w, XInternAtom(d, "_NET_WM_STATE", False), 1, (long)skip, 0, 1);
}

void JoinToolkitApplication(WindowHandle canvas) {
    Display* d = gDisplay.load();
    const WindowHandle leader = toolkitGroupLeader();
    if (!d || !canvas || !leader) return;
    XWMHints* hints = XGetWMHints(d, canvas);
    XWMHints fresh{};
    XWMHints* h = hints ? hints : &fresh;
    h->flags |= WindowGroupHint;
    h->window_group = leader;
    XSetWMHints(d, canvas, h);
    if (hints) XFree(hints);
    const Window leaderWindow = leader;
    XChangeProperty(d, canvas, XInternAtom(d, "WM_CLIENT_LEADER", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&leaderWindow), 1);
    XFlush(d);
}

unsigned long canvasUserTime() { return corvel_last_user_time(); }

void PublishCanvasUserTime(WindowHandle canvas) {
    static unsigned long published = 0;  // engine thread only
    Display* d = gDisplay.load();
    const unsigned long t = corvel_last_user_time();
    if (!d || !canvas || t == 0 || t == published) return;
    published = t;
    const long value = (long)t;
    XChangeProperty(d, canvas, XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace plat
