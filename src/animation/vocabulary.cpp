/*
 * Lifts the constructors of shapes, regions and pictures to behaviours, so that a scene is put
 * together once and yields a geometry value at each sampled time. The calls nest from the inside
 * out: ell gives a shape, shape makes it a region, translate moves it and reg colours it into a
 * picture.
 */
#include "sarn/animation/Vocabulary.h"

namespace animation {

namespace detail {
// Both constants are built on the first call and returned by reference. Any colour other than Red
// selects the yellow one.
const Behavior<pavo::Color>& colorBehavior(pavo::Color c) {
    static const Behavior<pavo::Color> red = lift0(pavo::Red), yellow = lift0(pavo::Yellow);
    return c == pavo::Red ? red : yellow;
}
}  // namespace detail

Behavior<geo::Region> shape(Behavior<geo::Shape> s) {
    return lift1([](const geo::Shape& v) { return geo::Region::Shape(v); }, std::move(s));
}

Behavior<geo::Shape> ell(Behavior<float> rx, Behavior<float> ry) {
    return lift2([](float x, float y) { return geo::Shape::Ellipse(x, y); }, std::move(rx),
                 std::move(ry));
}

Behavior<geo::Picture> reg(Behavior<pavo::Color> c, Behavior<geo::Region> r) {
    return lift2([](pavo::Color col, const geo::Region& v) { return geo::Picture::Region(col, v); },
                 std::move(c), std::move(r));
}

Behavior<geo::Region> translate(std::pair<Behavior<float>, Behavior<float>> offset,
                                Behavior<geo::Region> r) {
    // The region sample comes as a non-const reference and is moved into the new region, which
    // leaves the sample moved-from.
    return lift3(
        [](float x, float y, geo::Region& v) {
            return geo::Region::Translate({x, y}, std::move(v));
        },
        std::move(offset.first), std::move(offset.second), std::move(r));
}

// syncList turns the list of moving points into one behaviour of a point list, so all vertices of
// a polygon belong to the same sample.
Behavior<geo::Region> polyShapeAnim(std::vector<Behavior<geo::InchPoint>> xs) {
    return lift1(
        [](const std::vector<geo::InchPoint>& vs) {
            return geo::Region::Shape(geo::Shape::Polygon(vs));
        },
        syncList(std::move(xs)));
}

}  // namespace animation
