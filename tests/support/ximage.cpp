/*
 * Opens a display connection for each grab, finds the window by its title, fetches its whole area
 * and copies it into a plain Image, leaving no Xlib type in the result.
 */
#include "support/ximage.h"

#include "support/xwindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sarntest::x11 {

bool grabWindow(const std::string& title, Image* out) {
    Display* dpy = openDisplay();
    if (!dpy) return false;
    bool ok = false;
    if (::Window w = findViewable(dpy, title)) {
        XWindowAttributes a;
        XImage* img = nullptr;
        // The size must be known before the image is asked for; if either call fails, out is left
        // untouched and the result is false.
        if (XGetWindowAttributes(dpy, w, &a) &&
            (img = XGetImage(dpy, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap))) {
            out->width = a.width;
            out->height = a.height;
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

}  // namespace sarntest::x11
