#include "graphics/detail/glfw2.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace pavo::detail::glfw2 {

namespace {

struct Callbacks {
    MousePosFun mousePos;
    CharFun character;
    MouseButtonFun mouseButton;
    WindowSizeFun windowSize;
    WindowRefreshFun windowRefresh;
    WindowCloseFun windowClose;
};

struct State {
    bool initialised = false;
    GLFWwindow* window = nullptr;
    // Closed from inside a callback: gone for every caller, but GLFW's window
    // is destroyed only once the outermost poll has returned.
    bool closePending = false;
    // Depth of polls in progress: callbacks run only while this is above 0.
    int polling = 0;
    // Whether the last key event was an auto-repeat; the characters it types
    // are not reported. GLFW reports a key before the character it types.
    bool keyRepeating = false;
    // The last mouse position reported. GLFW 3 also reports the position
    // when the mouse enters the window; the same position again is no move.
    bool mouseKnown = false;
    std::pair<int, int> lastMouse{0, 0};
    Callbacks cb;
    Counters counters;
};

State st;

std::string lastError() {
    const char* desc = nullptr;
    int code = glfwGetError(&desc);
    if (desc && *desc) return desc;
    if (code != GLFW_NO_ERROR) return "GLFW error " + std::to_string(code);
    return "unknown reason";
}

// GLFW 3 reports sub-pixel positions; the layer counts whole pixels.
int toPixel(double v) {
    double f = std::floor(v);
    if (!(f >= -2147483648.0)) return -2147483647 - 1;
    if (f > 2147483647.0) return 2147483647;
    return static_cast<int>(f);
}

bool live() { return st.window && !st.closePending; }

void destroyNow() {
    if (!st.window) return;
    glfwDestroyWindow(st.window);
    st.window = nullptr;
    st.closePending = false;
    st.keyRepeating = false;
    st.mouseKnown = false;
    // Callbacks may hold resources (a window's queue): let them go with the window.
    st.cb = Callbacks{};
}

void reportMouse(int x, int y) {
    st.mouseKnown = true;
    st.lastMouse = {x, y};
    MousePosFun f = st.cb.mousePos;  // the callback may replace itself
    f(x, y);
}

void onCursorPos(GLFWwindow*, double x, double y) {
    if (!live() || !st.cb.mousePos) return;
    std::pair<int, int> p{toPixel(x), toPixel(y)};
    if (st.mouseKnown && p == st.lastMouse) return;
    reportMouse(p.first, p.second);
}

void onKey(GLFWwindow*, int, int, int action, int) { st.keyRepeating = action == GLFW_REPEAT; }

void onChar(GLFWwindow*, unsigned int code) {
    if (!live() || st.keyRepeating) return;
    if (code < 32 || (code > 126 && code < 160)) return;
    if (st.cb.character) st.cb.character(static_cast<char32_t>(code), true);
}

void onMouseButton(GLFWwindow*, int button, int action, int) {
    if (live() && st.cb.mouseButton) st.cb.mouseButton(button, action == GLFW_PRESS);
}

void onWindowSize(GLFWwindow*, int w, int h) {
    if (live() && st.cb.windowSize) st.cb.windowSize(w, h);
}

void onRefresh(GLFWwindow*) {
    if (live() && st.cb.windowRefresh) st.cb.windowRefresh();
}

void onClose(GLFWwindow* w) {
    if (!live()) return;
    // Copy: the callback may close the window, which drops the callbacks.
    WindowCloseFun f = st.cb.windowClose;
    bool letClose = f ? f() : true;
    if (letClose)
        closeWindow();
    else if (live())
        glfwSetWindowShouldClose(w, GLFW_FALSE);
}

// Runs a poll (or a swap's poll) with the depth kept, and finishes a close
// that a callback asked for once the outermost poll is over.
void polled() {
    ++st.polling;
    glfwPollEvents();
    --st.polling;
    if (st.polling == 0 && st.closePending) destroyNow();
}

}  // namespace

bool init(std::string* reason) {
    ++st.counters.inits;
    if (glfwInit() == GLFW_TRUE) {
        st.initialised = true;
        return true;
    }
    if (reason) *reason = lastError();
    return false;
}

bool initialised() { return st.initialised; }

OpenResult openWindow(int width, int height, int alphaBits, int depthBits, int stencilBits,
                      std::string* reason) {
    if (!st.initialised) {
        if (reason) *reason = "GLFW is not initialised";
        return OpenResult::Failed;
    }
    if (live()) return OpenResult::AlreadyOpen;
    if (st.window) destroyNow();
    // GLFW 3 asserts on a negative size rather than reporting it, and X
    // cannot address a window wider or taller than 32767 pixels (bigger
    // sizes are cut to 16 bits on the way, or crash the client).
    if (width < 1 || height < 1 || width > 32767 || height > 32767) {
        if (reason)
            *reason = "Invalid window size " + std::to_string(width) + "x" + std::to_string(height);
        return OpenResult::Failed;
    }

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    // No version asked for: the context is a legacy one, with the
    // fixed-function pipeline every primitive draws with.
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_ANY_PROFILE);
    glfwWindowHint(GLFW_ALPHA_BITS, alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, stencilBits);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);

    GLFWwindow* w = glfwCreateWindow(width, height, "", nullptr, nullptr);
    if (!w) {
        if (reason) *reason = lastError();
        return OpenResult::Failed;
    }
    st.window = w;
    st.closePending = false;
    st.keyRepeating = false;
    st.mouseKnown = false;
    st.cb = Callbacks{};
    glfwMakeContextCurrent(w);
    glfwSetCursorPosCallback(w, onCursorPos);
    glfwSetKeyCallback(w, onKey);
    glfwSetCharCallback(w, onChar);
    glfwSetMouseButtonCallback(w, onMouseButton);
    glfwSetWindowSizeCallback(w, onWindowSize);
    glfwSetWindowRefreshCallback(w, onRefresh);
    glfwSetWindowCloseCallback(w, onClose);
    // The window system greets a new window with events of its own (the
    // first expose, the mouse entering, focus). They carry nothing a caller
    // needs: the size and the mouse position are reported when their
    // callbacks are set. Taken now, with no callback set, they leave a new
    // window's input to be what really happens next.
    polled();
    return OpenResult::Opened;
}

void closeWindow() {
    if (!live()) return;
    if (st.polling > 0) {
        // Inside a callback: the window disappears now and is destroyed when
        // the poll is over.
        glfwHideWindow(st.window);
        st.closePending = true;
        return;
    }
    destroyNow();
}

bool windowOpen() { return live(); }

void setWindowTitle(const std::string& title) {
    if (live()) glfwSetWindowTitle(st.window, title.c_str());
}

std::pair<int, int> getWindowSize() {
    int w = 0, h = 0;
    if (live()) glfwGetWindowSize(st.window, &w, &h);
    return {w, h};
}

std::pair<int, int> getMousePos() {
    if (!live()) return {0, 0};
    double x = 0, y = 0;
    glfwGetCursorPos(st.window, &x, &y);
    return {toPixel(x), toPixel(y)};
}

void setMousePosCallback(MousePosFun f) {
    st.cb.mousePos = std::move(f);
    if (live() && st.cb.mousePos) {
        auto [x, y] = getMousePos();
        reportMouse(x, y);
    }
}

void setCharCallback(CharFun f) { st.cb.character = std::move(f); }
void setMouseButtonCallback(MouseButtonFun f) { st.cb.mouseButton = std::move(f); }

void setWindowSizeCallback(WindowSizeFun f) {
    st.cb.windowSize = std::move(f);
    if (live() && st.cb.windowSize) {
        auto [w, h] = getWindowSize();
        WindowSizeFun g = st.cb.windowSize;
        g(w, h);
    }
}

void setWindowRefreshCallback(WindowRefreshFun f) { st.cb.windowRefresh = std::move(f); }
void setWindowCloseCallback(WindowCloseFun f) { st.cb.windowClose = std::move(f); }

void pollEvents() {
    ++st.counters.polls;
    // GLFW may not be re-entered from its callbacks; the poll in progress
    // delivers whatever is waiting.
    if (!st.initialised || st.polling > 0) return;
    polled();
}

void swapBuffers() {
    ++st.counters.swaps;
    if (live()) glfwSwapBuffers(st.window);
    pollEvents();
}

void sleep(double seconds) {
    ++st.counters.sleeps;
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double getTime() { return st.initialised ? glfwGetTime() : 0.0; }

const Counters& counters() { return st.counters; }

}  // namespace pavo::detail::glfw2
