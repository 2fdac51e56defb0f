#include "support/xwindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace sarntest::x11 {

namespace {

// A window can vanish between listing the root's children and asking about
// one of them (a program under test closing it): such a request fails with
// BadWindow, which must be an empty answer, not the end of the test program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

Display* openDisplay() {
    XSetErrorHandler(ignoreErrors);
    return XOpenDisplay(nullptr);
}

// There is no window manager under the test server, so the top-level windows
// are the root's children. Only mapped windows count: a closed one is gone.
unsigned long findViewable(Display* dpy, const std::string& title) {
    ::Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable) continue;
        char* name = nullptr;
        if (XFetchName(dpy, kids[i], &name) && name) {
            if (title == name) found = kids[i];
            XFree(name);
        }
    }
    if (kids) XFree(kids);
    return found;
}

namespace {

struct Conn {
    Display* dpy = openDisplay();
    ~Conn() {
        if (dpy) XCloseDisplay(dpy);
    }
};

}  // namespace

bool windowExists(const std::string& title) {
    Conn c;
    return c.dpy && findViewable(c.dpy, title) != 0;
}

bool windowPosition(const std::string& title, int* x, int* y) {
    Conn c;
    if (!c.dpy) return false;
    ::Window w = findViewable(c.dpy, title);
    if (!w) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(c.dpy, w, &a)) return false;
    *x = a.x;
    *y = a.y;
    return true;
}

long pixel(const std::string& title, int x, int y) {
    Conn c;
    if (!c.dpy) return -1;
    ::Window w = findViewable(c.dpy, title);
    if (!w) return -1;
    XImage* img = XGetImage(c.dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return -1;
    unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return static_cast<long>(p & 0xFFFFFF);
}

bool requestClose(const std::string& title) {
    Conn c;
    if (!c.dpy) return false;
    ::Window w = findViewable(c.dpy, title);
    if (!w) return false;
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(c.dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(c.dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(c.dpy, w, False, NoEventMask, &ev);
    XSync(c.dpy, False);
    return true;
}

}  // namespace sarntest::x11

namespace sarntest::x11 {

bool mapKeysym(const std::string& name) {
    Conn c;
    if (!c.dpy) return false;
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) return false;
    int lo = 0, hi = 0;
    XDisplayKeycodes(c.dpy, &lo, &hi);
    int per = 0;
    KeySym* map = XGetKeyboardMapping(c.dpy, static_cast<KeyCode>(lo), hi - lo + 1, &per);
    if (!map) return false;
    bool done = false;
    for (int code = hi; code >= lo && !done; --code) {
        bool empty = true;
        for (int i = 0; i < per; ++i)
            if (map[(code - lo) * per + i] != NoSymbol) empty = false;
        if (!empty) continue;
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(c.dpy, code, 2, syms, 1);
        XSync(c.dpy, False);
        done = true;
    }
    XFree(map);
    return done;
}

}  // namespace sarntest::x11
