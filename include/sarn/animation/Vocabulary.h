// Colour, shape, region and picture behaviours: the small vocabulary the
// animations are written in. Sizes and offsets are single-precision inches
// (origin at the window centre, y up).
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <utility>
#include <vector>

#include "sarn/animation/Behavior.h"
#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/geometry/Shape.h"
#include "sarn/graphics/Graphic.h"

namespace animation {

namespace detail {
const Behavior<pavo::Color>& colorBehavior(pavo::Color c);
}

// The constant colour behaviours.
inline const Behavior<pavo::Color>& red = detail::colorBehavior(pavo::Red);
inline const Behavior<pavo::Color>& yellow = detail::colorBehavior(pavo::Yellow);

// The vocabulary's operations, compiled once in the library.

// At t: the region Shape(s(t)).
Behavior<geo::Region> shape(Behavior<geo::Shape> s);

// At t: the shape Ellipse(rx(t), ry(t)), a Shape (not a region).
Behavior<geo::Shape> ell(Behavior<float> rx, Behavior<float> ry);

// At t: the region r(t) painted in the colour c(t).
Behavior<geo::Picture> reg(Behavior<pavo::Color> c, Behavior<geo::Region> r);

// At t: r(t) moved by (bx(t), by(t)) inches. Takes one pair of behaviours,
// not a behaviour of pairs; bx is sampled first.
Behavior<geo::Region> translate(std::pair<Behavior<float>, Behavior<float>> offset,
                                Behavior<geo::Region> r);

// At t: the region of the polygon [x1(t), ..., xk(t)], vertices in list order.
Behavior<geo::Region> polyShapeAnim(std::vector<Behavior<geo::InchPoint>> xs);

}  // namespace animation
