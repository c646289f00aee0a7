/* The canvas close hook (see x11_close_hook.c). */
#pragma once
#include <X11/Xlib.h>
#ifdef __cplusplus
extern "C" {
#endif
void corvel_install_close_hook(Display* dpy, Window window);
/* Number of close requests since the last call. */
int corvel_take_close_requests(void);
/* 1 once the canvas window was destroyed (reported once). */
int corvel_window_destroyed(void);
/* Server time of the person's last key or button press on the canvas or
 * click on its close button, 0 before any. */
unsigned long corvel_last_user_time(void);
#ifdef __cplusplus
}
#endif
