// Window events: what a window's input callbacks put in its queue.
//
// An Event is a small immutable value of one of six constructors, in this
// order: Key, Button, MouseMove, Resize, Refresh, Closed. Build one from its
// constructor, e.g. Event(Key{U'a', true}) or Event(Closed{}), and inspect it
// with is<T>() / getIf<T>() / visit, or with the record selectors below.
// Points are pixels, origin at the top left corner of the drawing area, y down.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <string>
#include <variant>

#include "sarn/graphics/Point.h"

namespace pavo {

// The size of a window's drawing area in pixels: width, then height.
struct Size {
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// A character was typed. isDown is true for a press, false for a release.
struct Key {
    char32_t ch = 0;
    bool isDown = false;
};

// A mouse button changed state while the mouse was at pt. isLeft is true for
// the left button only; isDown is true for a press.
struct Button {
    Point pt;
    bool isLeft = false;
    bool isDown = false;
};

// The mouse moved to pt (which may lie outside the window).
struct MouseMove {
    Point pt;
};

// The drawing area now has this size.
struct Resize {
    Size size;
};

// The window's contents must be drawn again.
struct Refresh {};

// The window has been closed.
struct Closed {};

class Event {
public:
    using Variant = std::variant<Key, Button, MouseMove, Resize, Refresh, Closed>;

    Event(Key e) : v_(e) {}
    Event(Button e) : v_(e) {}
    Event(MouseMove e) : v_(e) {}
    Event(Resize e) : v_(e) {}
    Event(Refresh e) : v_(e) {}
    Event(Closed e) : v_(e) {}

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v_);
    }
    // The constructor's fields, or null when the event is another constructor.
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&v_);
    }
    template <class F>
    decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), v_);
    }
    const Variant& variant() const { return v_; }

private:
    Variant v_;
};

// The record selectors. Each fails with "No match in record selector <name>"
// on a constructor without that field.
char32_t char_(const Event& e);  // Key
bool isDown(const Event& e);     // Key, Button
bool isLeft(const Event& e);     // Button
Point pt(const Event& e);        // Button, MouseMove

// Text forms: "Size 600 500", "Key {char = 'a', isDown = True}",
// "Resize (Size 600 500)", "Closed", ...
void showsPrec(std::string& out, int d, const Size& s);
void showsPrec(std::string& out, int d, const Event& e);

}  // namespace pavo
