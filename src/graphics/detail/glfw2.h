// The window layer's one seam to GLFW.
//
// The layer is written against a small window library with one window at a
// time, plain callbacks and integer coordinates. This adapter gives exactly
// that over GLFW 3:
//   - one window: opening while a window is open opens nothing and answers
//     AlreadyOpen; every call acts on the one window, and does nothing (or
//     gives zeros) while there is none;
//   - opening a window drops every callback that was set;
//   - the mouse-position and window-size callbacks are called once, at once,
//     when they are set while a window is open;
//   - characters are reported on press only, not while a key repeats, and only
//     for the codes 32 to 126 and from 160 up;
//   - the close callback's answer decides whether the window closes;
//   - a buffer swap polls events afterwards;
//   - closing the window from inside a callback is allowed: the window is gone
//     at once for every later call, and GLFW's own window is destroyed once
//     the poll that ran the callback has returned (GLFW forbids destroying it
//     inside its own callback). A poll asked for from inside a callback is
//     skipped, since GLFW may not be re-entered; the outer poll goes on.
// Only this adapter's .cpp includes GLFW; only the window layer includes this.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace pavo::detail::glfw2 {

// Initialises GLFW. False when it cannot be, with GLFW's reason in *reason.
bool init(std::string* reason);
bool initialised();

enum class OpenResult { Opened, AlreadyOpen, Failed };

// Opens the one window, width by height pixels, with the given alpha, depth
// and stencil bits (colour bits are the default 8 each), double-buffered,
// with a legacy context that has the fixed-function pipeline, in a window
// (never full screen), and makes its context current. Failed carries GLFW's
// reason in *reason.
OpenResult openWindow(int width, int height, int alphaBits, int depthBits, int stencilBits,
                      std::string* reason);

// Closes the one window, if any. The callbacks stop at once.
void closeWindow();

// True while a window is open.
bool windowOpen();

void setWindowTitle(const std::string& title);

// The window's size in pixels, (0, 0) when none is open.
std::pair<int, int> getWindowSize();

// The mouse position in pixels from the top left corner of the drawing area
// (may be negative or beyond the size); (0, 0) when no window is open.
std::pair<int, int> getMousePos();

inline constexpr int mouseButtonLeft = 0;

using MousePosFun = std::function<void(int x, int y)>;
using CharFun = std::function<void(char32_t ch, bool press)>;
using MouseButtonFun = std::function<void(int button, bool press)>;
using WindowSizeFun = std::function<void(int width, int height)>;
using WindowRefreshFun = std::function<void()>;
using WindowCloseFun = std::function<bool()>;  // true lets the window close

void setMousePosCallback(MousePosFun f);
void setCharCallback(CharFun f);
void setMouseButtonCallback(MouseButtonFun f);
void setWindowSizeCallback(WindowSizeFun f);
void setWindowRefreshCallback(WindowRefreshFun f);
void setWindowCloseCallback(WindowCloseFun f);

// Processes the pending window-system events; the callbacks run inside.
void pollEvents();

// Shows the back buffer, then polls events.
void swapBuffers();

// Sleeps for the given seconds.
void sleep(double seconds);

// Seconds since GLFW was initialised; 0 before.
double getTime();

// How often each of these was asked for, for tests.
struct Counters {
    long inits = 0;   // glfwInit calls
    long polls = 0;   // pollEvents, also the one after each swap
    long swaps = 0;   // swapBuffers
    long sleeps = 0;  // sleep
};
const Counters& counters();

}  // namespace pavo::detail::glfw2
