/* A window manager that places every new top-level window late: it holds a
 * window it is asked to map for a while, then puts it at a place of its own
 * choosing, marks it as managed (WM_STATE) and maps it. Requests to move or
 * size a window are carried out as asked, before its placement and after; it
 * draws no frames and gives no focus. For the tests of a window that must
 * wait for its placement.
 *
 *   late_wm [DELAY_MS [X Y]]     (1000 ms, at 300,300 unless given)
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

int main(int argc, char** argv) {
    const long delay = argc > 1 ? atol(argv[1]) : 1000;
    const int px = argc > 3 ? atoi(argv[2]) : 300, py = argc > 3 ? atoi(argv[3]) : 300;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "late_wm: no display\n");
        return 1;
    }
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (refused) {
        fprintf(stderr, "late_wm: another window manager runs\n");
        return 1;
    }
    /* Names itself as the window manager, as tools that wait for one look. */
    const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom supporting = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(d, root, supporting, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&check, 1);
    XChangeProperty(d, check, supporting, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&check, 1);
    const char name[] = "late placement";
    XChangeProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, (const unsigned char*)name, (int)strlen(name));
    const Atom wm_state = XInternAtom(d, "WM_STATE", False);
    XFlush(d);

    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            switch (ev.type) {
                case MapRequest: {
                    const Window w = ev.xmaprequest.window;
                    forget(w);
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
                XMoveWindow(d, w, px, py);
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
