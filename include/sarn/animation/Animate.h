// The frame loop: an animation shown in a window of its own until the space
// bar or the window's close button ends it.
//
// Each frame reads the clock once, stores the graphic for the seconds elapsed
// since the loop's start reading (setGraphic), then takes events until the
// queue is found empty (one 10 ms sleep and one poll inside the window
// layer); the frame's picture is drawn and shown by the first of those polls.
// A space press or Closed closes the window and ends the loop at once.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <functional>
#include <string>

#include "sarn/animation/Behavior.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Window.h"

namespace animation {

// A function from the seconds since the loop started to the frame's drawing.
using Animation = std::function<pavo::Graphic(Time)>;

// Opens a 600 by 500 window titled `title` and runs frames of anim until the
// space bar or the close button; then the window is closed and animate
// returns. Each call has a clock of its own starting at 0. A failure while
// computing a frame ends the program without closing the window.
void animate(const std::string& title, const Animation& anim);

// animate of t -> picToGraphic(b(t)).
void animateB(const std::string& title, const Behavior<geo::Picture>& b);

// The event step that ends a frame: takes events from w until the queue is
// found empty, then runs next; a space press or Closed closes the window and
// returns without running next. Other events are ignored.
void spaceCloseEx(const pavo::Window& w, const std::function<void()>& next);

// The frame time: (now - start) modulo 2^32 milliseconds, converted to the
// nearest float and divided by 1000 in single precision. One wrap of the
// millisecond counter between the two readings does no harm.
Time frameTime(std::uint32_t start, std::uint32_t now);

namespace detail {

// The frame loop reads its clock through timeGetTime; tests put a clock of
// their own in its place for the life of this object.
using ScopedFrameClock = pavo::detail::ScopedClock;

// One event step: true when the loop goes on to the next frame, false when a
// space press or Closed ended it (the window is then closed).
bool frameGoesOn(const pavo::Window& w);

}  // namespace detail

}  // namespace animation
