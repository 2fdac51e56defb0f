#include "sarn/graphics/Window.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "graphics/detail/float_env.h"
#include "graphics/detail/gl.h"
#include "graphics/detail/glfw2.h"
#include "sarn/graphics/Fail.h"

namespace pavo {

namespace glfw = detail::glfw2;
using detail::gl;

namespace {

// Set once GLFW has been initialised; the lock is held for the read and the
// write only, never across the initialisation itself.
std::mutex glfwInitMutex;
bool glfwInitVar = false;

void ensureGLFW() {
    bool done;
    {
        std::lock_guard lock(glfwInitMutex);
        done = glfwInitVar;
    }
    if (done) return;
    std::string reason;
    // Without GLFW there is no window to show or to take input from, and a
    // run loop would wait for ever; end the program instead.
    if (!glfw::init(&reason)) fail("cannot initialise GLFW: " + reason);
    std::lock_guard lock(glfwInitMutex);
    glfwInitVar = true;
}

int toGlfwSize(std::int64_t n) {
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) {  // a lone surrogate has no encoding
            out += '?';
            return;
        }
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += '?';
    }
}

// A Window that openWindowEx did not make (a default-constructed one) has no
// picture cell and no queue: every operation on it is a misuse, reported
// under the operation's name rather than left to a null pointer.
const Window& opened(const Window& w, const char* operation) {
    if (!w.graphicVar || !w.eventsChan) fail(std::string(operation) + ": the window is not open");
    return w;
}

// The close path shared by closeWindow and the close button.
void closeWindowChan(const std::shared_ptr<EventQueue>& q) {
    q->push(Closed{});
    glfw::closeWindow();
    glfw::pollEvents();
}

// Each callback holds the queue of the window being opened, not the Window.
void installCallbacks(const std::shared_ptr<EventQueue>& q) {
    glfw::setMousePosCallback([q](int x, int y) { q->push(MouseMove{{x, y}}); });
    glfw::setCharCallback([q](char32_t c, bool press) {
        std::string line = "Key press: ";
        appendUtf8(line, c);
        line += press ? ", Press\n" : ", Release\n";
        // Flushed at once, so that a pipe reading the output sees each key.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        q->push(Key{c, press});
    });
    glfw::setMouseButtonCallback([q](int button, bool press) {
        auto [x, y] = glfw::getMousePos();
        q->push(Button{{x, y}, button == glfw::mouseButtonLeft, press});
    });
    glfw::setWindowSizeCallback([q](int w, int h) { q->push(Resize{{w, h}}); });
    glfw::setWindowRefreshCallback([q] { q->push(Refresh{}); });
    glfw::setWindowCloseCallback([q] {
        closeWindowChan(q);
        return true;
    });
}

void updateWindowIfDirty(const Window& w) {
    std::optional<Graphic> shown;
    w.graphicVar->modify([&](std::pair<Graphic, bool> p) {
        if (p.second) shown = p.first;
        return std::pair<Graphic, bool>{std::move(p.first), false};
    });
    // The flag is cleared before drawing, and the drawing and the swap run
    // with the lock released.
    if (shown) {
        shown->run();
        glfw::swapBuffers();
    }
}

Event getWindowEventOf(const Window& w) {
    for (;;)
        if (std::optional<Event> e = maybeGetWindowEvent(w)) return *e;
}

// Code 0 stands for Closed.
char32_t getKeyEx(const Window& w, bool down) {
    for (;;) {
        Event e = getWindowEventOf(w);
        if (const Key* k = e.getIf<Key>(); k && k->isDown == down) return k->ch;
        if (e.is<Closed>()) return 0;
    }
}

Point getButton(const Window& w, bool down) {
    for (;;) {
        Event e = getWindowEventOf(w);
        if (const Button* b = e.getIf<Button>(); b && b->isDown == down) return b->pt;
        // No event comes after Closed: waiting on would never end.
        if (e.is<Closed>()) return Point{0, 0};
    }
}

}  // namespace

Window openWindowEx(const std::string& title, std::optional<Point>,
                    std::optional<std::pair<std::int64_t, std::int64_t>> size, RedrawMode) {
    // A program that does not run under runMain still hears about flushed
    // subnormals before its first picture.
    detail::warnIfSubnormalsFlushed();
    ensureGLFW();
    auto cell = std::make_shared<GraphicVar>(emptyGraphic, false);
    auto queue = std::make_shared<EventQueue>();
    auto [width, height] = size.value_or(std::pair<std::int64_t, std::int64_t>{400, 300});
    std::string reason;
    // While a window is open no second one opens, and the open one is taken
    // over by the new Window below.
    if (glfw::openWindow(toGlfwSize(width), toGlfwSize(height), 8, 0, 8, &reason) ==
        glfw::OpenResult::Failed)
        fail("cannot open the window: " + reason);
    glfw::setWindowTitle(title);
    gl.ShadeModel(GL_SMOOTH);
    gl.Enable(GL_LINE_SMOOTH);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.LineWidth(1.5f);
    installCallbacks(queue);
    return Window{std::move(cell), std::move(queue)};
}

Window openWindow(const std::string& title, std::pair<std::int64_t, std::int64_t> size) {
    return openWindowEx(title, std::nullopt, size, drawBufferedGraphic);
}

void closeWindow(const Window& w) { closeWindowChan(opened(w, "closeWindow").eventsChan); }

std::pair<std::int64_t, std::int64_t> getWindowSize(const Window& w) {
    // There is one window, whichever Window names it; only one that was
    // never opened is refused.
    (void)opened(w, "getWindowSize");
    auto [width, height] = glfw::getWindowSize();
    return {width, height};
}

std::uint32_t clockReadingFromMillis(double ms) {
    // Round half to even in double (the default rounding mode), then reduce
    // exactly: fmod is exact, and the sum below stays an integer under 2^32.
    const double r = std::fmod(std::nearbyint(ms), 4294967296.0);
    if (std::isnan(r)) return 0;
    const double m = r < 0 ? r + 4294967296.0 : r;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(m));
}

std::uint32_t clockReadingFromSeconds(double seconds) {
    return clockReadingFromMillis(seconds * 1000.0);
}

namespace {
detail::Clock& clockInPlace() {
    static detail::Clock clock;  // empty: the GLFW clock
    return clock;
}
}  // namespace

detail::ScopedClock::ScopedClock(Clock clock) : previous_(std::move(clockInPlace())) {
    clockInPlace() = std::move(clock);
}

detail::ScopedClock::~ScopedClock() { clockInPlace() = std::move(previous_); }

std::uint32_t timeGetTime() {
    if (const detail::Clock& c = clockInPlace()) return c();
    return clockReadingFromSeconds(glfw::getTime());
}

void setGraphic(const Window& w, Graphic g) {
    opened(w, "setGraphic").graphicVar->write(overGraphic(std::move(g), emptyGraphic), true);
}

void drawInWindow(const Window& w, Graphic g) {
    opened(w, "drawInWindow").graphicVar->modify([&](std::pair<Graphic, bool> p) {
        return std::pair<Graphic, bool>{overGraphic(std::move(g), std::move(p.first)), true};
    });
}

void drawInWindowNow(const Window& w, Graphic g) {
    drawInWindow(opened(w, "drawInWindowNow"), std::move(g));
    updateWindowIfDirty(w);
}

void clearWindow(const Window& w) {
    setGraphic(opened(w, "clearWindow"), Graphic::of([] {}));
}

std::optional<Event> maybeGetWindowEvent(const Window& w) {
    (void)opened(w, "maybeGetWindowEvent");
    for (;;) {
        updateWindowIfDirty(w);
        std::optional<Event> e = w.eventsChan->tryTake();
        if (!e) {
            glfw::sleep(0.01);
            glfw::pollEvents();
            return std::nullopt;
        }
        if (const Resize* r = e->getIf<Resize>()) {
            // One unit per pixel, origin at the top left, y down. The
            // projection stays the current matrix: the primitives' own
            // translations and scalings act on it.
            gl.Viewport(0, 0, r->size.w, r->size.h);
            gl.MatrixMode(GL_PROJECTION);
            gl.LoadIdentity();
            gl.Ortho2D(0.0, static_cast<double>(r->size.w), static_cast<double>(r->size.h), 0.0);
            w.eventsChan->push(Refresh{});
            continue;
        }
        if (e->is<Refresh>()) {
            Graphic g = w.graphicVar->read().first;
            g.run();
            glfw::swapBuffers();
            continue;
        }
        return e;
    }
}

Event getWindowEvent(const Window& w) { return getWindowEventOf(opened(w, "getWindowEvent")); }

char32_t getKey(const Window& w) {
    char32_t c = getKeyEx(opened(w, "getKey"), true);
    if (c == 0) return 0;
    return getKeyEx(w, false);
}

Point getLBP(const Window& w) { return getButton(opened(w, "getLBP"), true); }
Point getRBP(const Window& w) { return getButton(opened(w, "getRBP"), true); }

}  // namespace pavo
