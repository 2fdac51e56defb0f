// The reactive demonstrations: the paddle-ball scene that the program runs at
// start-up, and what it is made of.
//
// Geometry is in single-precision inches: origin at the window centre, x to
// the right, y up, 100 pixels to the inch; the 600 by 500 pixel window shows
// x from -3 to 3 and y from -2.5 to 2.5. Velocities are inches per second.
//
// walls and paddle are program-wide values, built on first use and shared by
// every scene that uses them (with the one-entry caches inside). They are
// conversion objects: use them where a behaviour of pictures is expected, or
// take the behaviour with `*` (`*walls`).
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <utility>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/ProgramValue.h"
#include "sarn/reactive/Sarn.h"

namespace sarnex {

using sarn::Behavior;

namespace detail {

const Behavior<geo::Picture>& wallsValue();
const Behavior<geo::Picture>& paddleValue();

}  // namespace detail

// Runs the scene in the window "SARN Test" (each sample's picture drawn with
// picToGraphic) until the space bar is pressed or the window is closed.
void test(const Behavior<geo::Picture>& b);

// The three blue bars of the box, open at the bottom: the top bar 4.4 by
// 0.05 centred on (0, 1.7), the side bars 0.05 by 3.4 centred on (-2.2, 0)
// and (2.2, 0). The top bar is drawn last.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::wallsValue> walls{};

// The red paddle, 0.5 by 0.05, centred on (mouse x, -1.7): it follows the
// pointer horizontally, without limit.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::paddleValue> paddle{};

// A new yellow ball of radius 0.2 starting at (0, 0) with velocity (v, v).
// It turns when its centre rises past x = +-2 (the side bars), past y = 1.5
// (the top bar), or into the band -2.0 < y < -1.5 with the paddle's centre
// within 0.25 of its own x; the velocity changes from the sample after, so
// the ball makes one more step before turning. All comparisons are strict;
// nothing stops it at the bottom.
Behavior<geo::Picture> pball(float v);

// The centre of pball(v)'s ball: its x and y, each a new behaviour made as
// pball makes them (pball(v) paints a disc of radius 0.2 at them).
struct BallCentre {
    Behavior<float> x;
    Behavior<float> y;
};
BallCentre ballCentre(float v);

// The scene: the ball under the paddle under the walls.
Behavior<geo::Picture> paddleball(float v);

// True at the samples where lo < x < hi, both bounds excluded.
template <class T>
Behavior<bool> between(const Behavior<T>& x, const std::pair<Behavior<T>, Behavior<T>>& bounds) {
    return (x > bounds.first) && (x < bounds.second);
}

// The scene with a ball at 2.5 inches per second, in the window "Pong!".
void pong();

}  // namespace sarnex

#include "sarn/demos/Scenes.h"
