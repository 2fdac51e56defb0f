// A few Xlib requests for the window tests, kept apart so that Xlib's names
// (Window, None, True ...) never meet the window layer's.
#pragma once

#include <string>

struct _XDisplay;

namespace sarntest::x11 {

// A connection to the test display whose failed requests (a window that
// vanished meanwhile) give empty answers instead of ending the program.
_XDisplay* openDisplay();

// The mapped top-level window with this title, or 0.
unsigned long findViewable(_XDisplay* dpy, const std::string& title);

// Whether a top-level window with this title exists on the display.
bool windowExists(const std::string& title);

// The top-level window's position on the screen, or false when none has the title.
bool windowPosition(const std::string& title, int* x, int* y);

// The colour the X server shows at pixel (x, y) of the window's drawing area,
// as 0xRRGGBB; -1 when no window has the title.
long pixel(const std::string& title, int x, int y);

// Asks the window with this title to close, as a window manager's close
// button does (a WM_DELETE_WINDOW message). False when no window has the title.
bool requestClose(const std::string& title);

}  // namespace sarntest::x11

namespace sarntest::x11 {

// Gives the keysym named `name` (e.g. "eacute") a keycode of its own, so that
// typing it needs no remapping while the program runs. Call it before the
// first window opens. False when no keycode is free.
bool mapKeysym(const std::string& name);

}  // namespace sarntest::x11
