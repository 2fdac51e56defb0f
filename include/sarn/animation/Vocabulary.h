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

// The constant colour behaviours.
inline const Behavior<pavo::Color> red = lift0(pavo::Red);
inline const Behavior<pavo::Color> yellow = lift0(pavo::Yellow);

// At t: the region Shape(s(t)).
inline Behavior<geo::Region> shape(Behavior<geo::Shape> s) {
    return lift1([](const geo::Shape& v) { return geo::Region::Shape(v); }, std::move(s));
}

// At t: the shape Ellipse(rx(t), ry(t)), a Shape (not a region).
inline Behavior<geo::Shape> ell(Behavior<float> rx, Behavior<float> ry) {
    return lift2([](float x, float y) { return geo::Shape::Ellipse(x, y); }, std::move(rx),
                 std::move(ry));
}

// At t: the region r(t) painted in the colour c(t).
inline Behavior<geo::Picture> reg(Behavior<pavo::Color> c, Behavior<geo::Region> r) {
    return lift2([](pavo::Color col, const geo::Region& v) { return geo::Picture::Region(col, v); },
                 std::move(c), std::move(r));
}

// At t: r(t) moved by (bx(t), by(t)) inches. Takes one pair of behaviours,
// not a behaviour of pairs; bx is sampled first.
inline Behavior<geo::Region> translate(std::pair<Behavior<float>, Behavior<float>> offset,
                                       Behavior<geo::Region> r) {
    return lift3(
        [](float x, float y, geo::Region& v) {
            return geo::Region::Translate({x, y}, std::move(v));
        },
        std::move(offset.first), std::move(offset.second), std::move(r));
}

// At t: the region of the polygon [x1(t), ..., xk(t)], vertices in list order.
inline Behavior<geo::Region> polyShapeAnim(std::vector<Behavior<geo::InchPoint>> xs) {
    return lift1(
        [](const std::vector<geo::InchPoint>& vs) {
            return geo::Region::Shape(geo::Shape::Polygon(vs));
        },
        syncList(std::move(xs)));
}

}  // namespace animation
