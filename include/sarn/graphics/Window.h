// Windows: the stored picture, the event queue, polling and the clock.
//
// A Window is a handle on the one drawing window: copies share its picture
// cell and its event queue, which outlive the window itself (after closing,
// the queue still gives what was waiting and then Closed). Every window
// operation acts on the one window that is open, whichever Window it names.
// Coordinates are pixels, origin at the top left corner, y down. Everything
// runs on the program's one thread.
//
// Only openWindowEx (and openWindow) make a Window. A Window that was never
// opened (default-constructed) has neither cell nor queue: every operation
// below that takes one fails with "<operation>: the window is not open",
// e.g. "drawInWindow: the window is not open". A closed window is still a
// window: its cell and queue stay usable as described above.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/graphics/Event.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Point.h"

namespace pavo {

// A lock-protected cell holding the stored picture and whether it changed
// since it was last shown. The lock is held only while the pair is read or
// replaced, never while the picture is drawn.
class GraphicVar {
public:
    GraphicVar(Graphic g, bool changed) : g_(std::move(g)), changed_(changed) {}

    std::pair<Graphic, bool> read() const {
        std::lock_guard lock(m_);
        return {g_, changed_};
    }
    void write(Graphic g, bool changed) {
        std::lock_guard lock(m_);
        g_ = std::move(g);
        changed_ = changed;
    }
    // Replaces the pair by f(pair), holding the lock from the read to the
    // write. f must not draw or touch the cell.
    template <class F>
    void modify(F&& f) {
        std::lock_guard lock(m_);
        std::pair<Graphic, bool> next = f(std::pair<Graphic, bool>{g_, changed_});
        g_ = std::move(next.first);
        changed_ = next.second;
    }

private:
    mutable std::mutex m_;
    Graphic g_;
    bool changed_;
};

// An unbounded first-in first-out queue of window events.
class EventQueue {
public:
    void push(Event e) {
        std::lock_guard lock(m_);
        q_.push_back(std::move(e));
    }
    // The first event, taken out; nothing when the queue is empty.
    std::optional<Event> tryTake() {
        std::lock_guard lock(m_);
        if (q_.empty()) return std::nullopt;
        Event e = std::move(q_.front());
        q_.pop_front();
        return e;
    }
    bool empty() const {
        std::lock_guard lock(m_);
        return q_.empty();
    }
    // What the queue holds, first first, without taking it.
    std::vector<Event> contents() const {
        std::lock_guard lock(m_);
        return {q_.begin(), q_.end()};
    }

private:
    mutable std::mutex m_;
    std::deque<Event> q_;
};

struct Window {
    std::shared_ptr<GraphicVar> graphicVar;
    std::shared_ptr<EventQueue> eventsChan;
};

// Accepted when a window is opened and not acted on: every window is
// double-buffered and shows its picture with a buffer swap.
struct RedrawMode {
    bool buffered = true;
};
inline constexpr RedrawMode drawGraphic{false};
inline constexpr RedrawMode drawBufferedGraphic{true};

// Runs the action and nothing else, and gives its result.
template <class F>
decltype(auto) runGraphics(F&& action) {
    return std::forward<F>(action)();
}

// Opens the window: size (width, height) in pixels, 400 by 300 when none is
// given; the position and the redraw mode have no effect. The new queue holds
// a MouseMove with the current mouse position and then a Resize with the
// window's size. While a window is open no second one opens: the open one
// takes the new title and the new Window's queue gets its input from then on.
// Fails (ending the program) when GLFW cannot be initialised or the window
// cannot be opened, with GLFW's reason.
Window openWindowEx(const std::string& title, std::optional<Point> position,
                    std::optional<std::pair<std::int64_t, std::int64_t>> size, RedrawMode mode);

// openWindowEx with no position and drawBufferedGraphic.
Window openWindow(const std::string& title, std::pair<std::int64_t, std::int64_t> size);

// Queues Closed on w's queue, closes the window and polls once. Closing again
// queues one more Closed and changes nothing else.
void closeWindow(const Window& w);

// The open window's size in pixels (width, height); (0, 0) when none is open.
std::pair<std::int64_t, std::int64_t> getWindowSize(const Window& w);

// Milliseconds since GLFW was initialised (0 before), wrapping modulo 2^32.
std::uint32_t timeGetTime();

// The clock reading for a count of milliseconds: rounded to the nearest,
// halves to even, reduced modulo 2^32 (negative counts too). Not-a-number and
// the infinities read 0.
std::uint32_t clockReadingFromMillis(double ms);

// The clock reading for GLFW's seconds: clockReadingFromMillis(seconds * 1000.0).
std::uint32_t clockReadingFromSeconds(double seconds);

namespace detail {

// What timeGetTime reads: the GLFW clock, unless a test put another clock in
// its place. The run loops read their times only through timeGetTime, so
// tests drive exact frame and sample times through this one seam.
using Clock = std::function<std::uint32_t()>;

// Puts `clock` in place for the life of the object, then restores the one
// before.
class ScopedClock {
public:
    explicit ScopedClock(Clock clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock previous_;
};

}  // namespace detail

// The same number, never negative.
inline std::int64_t word32ToInt(std::uint32_t w) { return static_cast<std::int64_t>(w); }

// Stores a clear to black followed by g as the picture, marked changed.
void setGraphic(const Window& w, Graphic g);

// Stores the old picture followed by g, marked changed: pictures accumulate.
void drawInWindow(const Window& w, Graphic g);

// drawInWindow, then shows the picture at once.
void drawInWindowNow(const Window& w, Graphic g);

// The picture becomes a clear to black, marked changed.
void clearWindow(const Window& w);

// Shows the picture if it changed; then answers Resize and Refresh itself and
// gives the next Key, Button, MouseMove or Closed. On an empty queue, sleeps
// 10 ms, polls once and gives nothing. Drawing failures surface here.
std::optional<Event> maybeGetWindowEvent(const Window& w);

// Repeats maybeGetWindowEvent until it gives an event.
Event getWindowEvent(const Window& w);

// Waits for a key press, then gives the character of the next key release;
// code 0 when Closed comes first.
char32_t getKey(const Window& w);

// Wait for the next press of any mouse button and give its point. When Closed
// comes first they give (0, 0) rather than wait on a window that is gone.
Point getLBP(const Window& w);
Point getRBP(const Window& w);

}  // namespace pavo
