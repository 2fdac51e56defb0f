/*
 * Copies the pixels of an on-screen window, found by its title, into an Image. A grab opens its
 * own connection to the default X display, searches the root window's direct children, reads the
 * match as one ZPixmap and closes the connection before returning.
 */
#include "ximage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sarntest::x11 {

namespace {

// No window manager runs under the test server: top-level windows are the
// root's children.
::Window findViewable(Display* dpy, const std::string& title) {
    ::Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        // XGetImage fails on a window that isn't viewable, so an unmapped one with the right title
        // is passed over.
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

} // namespace

bool grabWindow(const std::string& title, Image* out) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    bool ok = false;
    if (::Window w = findViewable(dpy, title)) {
        XWindowAttributes a;
        XGetWindowAttributes(dpy, w, &a);
        if (XImage* img = XGetImage(dpy, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap)) {
            out->width = a.width;
            out->height = a.height;
            // out is first written here, so a failed grab leaves it as it was. Rows have no
            // padding: at width 10, pixel (3, 2) lands at 2 * 10 + 3 = 23.
            out->rgb.assign(static_cast<std::size_t>(a.width) * a.height, 0);
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    out->rgb[static_cast<std::size_t>(y) * a.width + x] =
                        static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF);
            XDestroyImage(img);
            ok = true;
        }
    }
    XCloseDisplay(dpy);
    return ok;
}

} // namespace sarntest::x11
