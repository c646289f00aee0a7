/* Takes the window manager's close request for the canvas off the display
 * connection before the GLUT library sees it: the library would destroy the
 * window at once, leaving no room for a question. The hook sits in Xlib's wire
 * to event conversion, so no close message can slip past it. */
#include <X11/Xlibint.h>
#include <X11/Xlib.h>
#include <stdatomic.h>

#include "platform/x11_close_hook.h"

static Bool (*previous_converter)(Display*, XEvent*, xEvent*);
static Display* hook_display;
static Window hook_window;
static Atom wm_protocols, wm_delete_window;
static atomic_int pending_closes;
static atomic_int destroyed;
static atomic_ulong last_user_time;

/* The server time of the person's last action on the canvas (a key or
 * button press, a click on its close button): the time a window opened for
 * that action asks the window manager for. The GLUT library keeps it to
 * itself. (This GLUT library takes the pointer's buttons through the X input
 * extension, so only the keys, which are what open windows from the canvas,
 * come through here as a rule.) */
static void note_user_time(Display* dpy, Window window, Time time) {
    if (dpy == hook_display && window == hook_window && time != CurrentTime)
        atomic_store(&last_user_time, (unsigned long)time);
}

static Bool close_hook(Display* dpy, XEvent* ev, xEvent* wire) {
    Bool keep = previous_converter ? previous_converter(dpy, ev, wire) : False;
    if (keep && dpy == hook_display && ev->type == ClientMessage && ev->xclient.window == hook_window &&
        ev->xclient.message_type == wm_protocols && ev->xclient.format == 32 &&
        (Atom)ev->xclient.data.l[0] == wm_delete_window) {
        /* The request carries the time of the person's click on the close
         * button, which the close question answers. */
        note_user_time(dpy, hook_window, (Time)ev->xclient.data.l[1]);
        atomic_fetch_add(&pending_closes, 1);
        return False; /* Xlib drops the event */
    }
    return keep;
}

static Bool (*previous_destroy_converter)(Display*, XEvent*, xEvent*);

static Bool destroy_hook(Display* dpy, XEvent* ev, xEvent* wire) {
    Bool keep = previous_destroy_converter ? previous_destroy_converter(dpy, ev, wire) : False;
    if (keep && dpy == hook_display && ev->type == DestroyNotify && ev->xdestroywindow.window == hook_window)
        atomic_store(&destroyed, 1);
    return keep;
}

static Bool (*previous_key_converter)(Display*, XEvent*, xEvent*);
static Bool (*previous_button_converter)(Display*, XEvent*, xEvent*);

static Bool key_hook(Display* dpy, XEvent* ev, xEvent* wire) {
    Bool keep = previous_key_converter ? previous_key_converter(dpy, ev, wire) : False;
    if (keep && ev->type == KeyPress) note_user_time(dpy, ev->xkey.window, ev->xkey.time);
    return keep;
}

static Bool button_hook(Display* dpy, XEvent* ev, xEvent* wire) {
    Bool keep = previous_button_converter ? previous_button_converter(dpy, ev, wire) : False;
    if (keep && ev->type == ButtonPress) note_user_time(dpy, ev->xbutton.window, ev->xbutton.time);
    return keep;
}

void corvel_install_close_hook(Display* dpy, Window window) {
    hook_display = dpy;
    hook_window = window;
    wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    wm_delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    /* XESetWireToEvent takes the display lock itself. */
    previous_converter = XESetWireToEvent(dpy, ClientMessage, close_hook);
    previous_destroy_converter = XESetWireToEvent(dpy, DestroyNotify, destroy_hook);
    previous_key_converter = XESetWireToEvent(dpy, KeyPress, key_hook);
    previous_button_converter = XESetWireToEvent(dpy, ButtonPress, button_hook);
}

int corvel_take_close_requests(void) { return atomic_exchange(&pending_closes, 0); }

int corvel_window_destroyed(void) { return atomic_exchange(&destroyed, 0); }

unsigned long corvel_last_user_time(void) { return atomic_load(&last_user_time); }
