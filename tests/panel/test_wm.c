/* A small window manager for the panel tests. It draws no frames and gives
 * no focus; requests to move or size a window are carried out as asked.
 *
 *   test_wm late [DELAY_MS [X Y]]
 *       Places every new top-level window late: it holds a window it is
 *       asked to map for a while (1000 ms), then puts it at a place of its
 *       own choosing (300,300), marks it as managed (WM_STATE) and maps it.
 *       For the tests of a window that must wait for its placement.
 *       It also handles a window's withdrawal late, only as the window is
 *       mapped again: it then drops the window's state (_NET_WM_STATE), as a
 *       window manager does for a withdrawn window, after the program had
 *       marked it anew for the new map. Requests to change a window's state
 *       (_NET_WM_STATE client messages) are carried out.
 *   test_wm frames [SIDES]
 *       Maps every window at once, and tells each window the frame a window
 *       manager would draw around it (_NET_FRAME_EXTENTS), also when asked
 *       before it is mapped (_NET_REQUEST_FRAME_EXTENTS, which it names as
 *       supported): a 24-pixel title bar and sides SIDES pixels wide (5).
 *       For the tests of what a window's frame takes from a window of a
 *       fixed outer size.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int refused;

static int on_error(Display* d, XErrorEvent* e) {
    (void)d;
    if (e->error_code == BadAccess) refused = 1;
    return 0; /* a window gone meanwhile, say: nothing to do */
}

static long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

enum { kMaxHeld = 64 };
static struct {
    Window w;
    long due;
} held[kMaxHeld];
static int nheld;

static void forget(Window w) {
    for (int i = 0; i < nheld; ++i)
        if (held[i].w == w) held[i--] = held[--nheld];
}

/* The windows it has mapped: mapped again, they were withdrawn meanwhile. */
enum { kMaxKnown = 256 };
static Window known[kMaxKnown];
static int nknown;

static int mapped_before(Window w) {
    for (int i = 0; i < nknown; ++i)
        if (known[i] == w) return 1;
    if (nknown < kMaxKnown) known[nknown++] = w;
    return 0;
}

/* A _NET_WM_STATE request: remove (0), add (1) or toggle (2) up to two
 * states. */
static void change_state(Display* d, Window w, Atom state_atom, const long* data) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* raw = NULL;
    Atom states[32];
    int count = 0;
    if (XGetWindowProperty(d, w, state_atom, 0, 32, False, XA_ATOM, &type, &format, &n, &after, &raw) == Success &&
        raw && format == 32)
        for (unsigned long i = 0; i < n && count < 32; ++i) states[count++] = ((Atom*)raw)[i];
    if (raw) XFree(raw);
    for (int k = 1; k <= 2; ++k) {
        const Atom a = (Atom)data[k];
        if (!a) continue;
        int at = -1;
        for (int i = 0; i < count; ++i)
            if (states[i] == a) at = i;
        const int add = data[0] == 1 || (data[0] == 2 && at < 0);
        if (add && at < 0 && count < 32) states[count++] = a;
        if (!add && at >= 0) states[at] = states[--count];
    }
    XChangeProperty(d, w, state_atom, XA_ATOM, 32, PropModeReplace, (const unsigned char*)states, count);
}

static void tell_frame(Display* d, Window w, Atom extents_atom, long sides) {
    const long extents[4] = {sides, sides, 24, sides};
    XChangeProperty(d, w, extents_atom, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*)extents, 4);
}

int main(int argc, char** argv) {
    const int frames = argc > 1 && strcmp(argv[1], "frames") == 0;
    if (argc < 2 || (!frames && strcmp(argv[1], "late") != 0)) {
        fprintf(stderr, "usage: test_wm late [DELAY_MS [X Y]] | test_wm frames [SIDES]\n");
        return 2;
    }
    const long delay = frames ? 0 : argc > 2 ? atol(argv[2]) : 1000;
    const long sides = frames && argc > 2 ? atol(argv[2]) : 5;
    const int place = !frames;
    const int px = argc > 4 ? atoi(argv[3]) : 300, py = argc > 4 ? atoi(argv[4]) : 300;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "test_wm: no display\n");
        return 1;
    }
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (refused) {
        fprintf(stderr, "test_wm: another window manager runs\n");
        return 1;
    }
    /* Names itself as the window manager, as tools that wait for one look. */
    const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom supporting = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(d, root, supporting, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&check, 1);
    XChangeProperty(d, check, supporting, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&check, 1);
    const char* name = frames ? "frames" : "late placement";
    XChangeProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, (const unsigned char*)name, (int)strlen(name));
    const Atom wm_state = XInternAtom(d, "WM_STATE", False);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    const Atom request_extents = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom net_state = XInternAtom(d, "_NET_WM_STATE", False);
    if (frames) {
        const Atom supported[] = {supporting, extents, request_extents};
        XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)supported, 3);
    }
    XFlush(d);

    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            switch (ev.type) {
                case MapRequest: {
                    const Window w = ev.xmaprequest.window;
                    forget(w);
                    if (!frames && mapped_before(w)) XDeleteProperty(d, w, net_state);
                    if (frames) tell_frame(d, w, extents, sides);
                    if (nheld < kMaxHeld) {
                        held[nheld].w = w;
                        held[nheld].due = now_ms() + delay;
                        ++nheld;
                    }
                    break;
                }
                case ConfigureRequest: {
                    XConfigureRequestEvent* r = &ev.xconfigurerequest;
                    XWindowChanges c = {r->x, r->y, r->width, r->height, r->border_width, r->above, r->detail};
                    XConfigureWindow(d, r->window, (unsigned)r->value_mask, &c);
                    break;
                }
                case ClientMessage:
                    if (frames && ev.xclient.message_type == request_extents)
                        tell_frame(d, ev.xclient.window, extents, sides);
                    if (ev.xclient.message_type == net_state && ev.xclient.format == 32)
                        change_state(d, ev.xclient.window, net_state, ev.xclient.data.l);
                    break;
                case UnmapNotify: forget(ev.xunmap.window); break;
                case DestroyNotify: forget(ev.xdestroywindow.window); break;
                default: break;
            }
        }
        long wait = -1;
        const long t = now_ms();
        for (int i = 0; i < nheld; ++i) {
            if (held[i].due <= t) {
                const Window w = held[i].w;
                held[i--] = held[--nheld];
                const long state[2] = {NormalState, None};
                if (place) XMoveWindow(d, w, px, py);
                XChangeProperty(d, w, wm_state, wm_state, 32, PropModeReplace, (const unsigned char*)state, 2);
                XMapWindow(d, w);
                continue;
            }
            if (wait < 0 || held[i].due - t < wait) wait = held[i].due - t;
        }
        XFlush(d);
        if (XPending(d)) continue;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        if (poll(&p, 1, wait < 0 ? -1 : (int)wait) > 0 && (p.revents & (POLLHUP | POLLERR))) return 0;
    }
}
