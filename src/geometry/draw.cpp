#include "sarn/geometry/Draw.h"

#include <cmath>
#include <limits>
#include <optional>

#include "sarn/graphics/Primitives.h"

namespace geo {

float intToFloat(std::int64_t n) { return static_cast<float>(n); }

float pixelToInch(std::int64_t n) { return intToFloat(n) / 100.0f; }

std::int64_t inchToPixel(float x) {
    const float p = 100.0f * x;
    if (std::isnan(p)) return 0;
    // 2^63 is exactly representable; every float below it in magnitude that
    // rounds to an integer fits in 64 bits (the largest float below 2^63 is an
    // integer itself).
    constexpr float two63 = 9223372036854775808.0f;
    if (p >= two63) return std::numeric_limits<std::int64_t>::max();
    if (p <= -two63) return std::numeric_limits<std::int64_t>::min();
    // Integer part toward zero and the fraction, both exact in single
    // precision; the fraction carries the product's sign.
    const float n = std::trunc(p);
    const float r = p - n;
    const auto i = static_cast<std::int64_t>(n);
    const float ar = std::fabs(r);
    if (ar < 0.5f) return i;
    const std::int64_t away = r > 0.0f ? i + 1 : i - 1;
    if (ar > 0.5f) return away;
    return (i % 2 == 0) ? i : away;
}

namespace {

std::int64_t satAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::int64_t satSub(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return r;
}

pavo::Graphic buildShapeGraphic(const Shape& s) {
    switch (s.kind()) {
    case Shape::Kind::Rectangle: {
        const float a = s.width() / 2.0f;
        const float b = s.height() / 2.0f;
        return pavo::polygon(detail::transAll({{-a, -b}, {-a, b}, {a, b}, {a, -b}}));
    }
    case Shape::Kind::Ellipse: {
        const float rx = s.xRadius(), ry = s.yRadius();
        return pavo::ellipse(trans({-rx, -ry}), trans({rx, ry}));
    }
    case Shape::Kind::RtTriangle:
        return pavo::polygon(
            detail::transAll({{0.0f, 0.0f}, {s.xSide(), 0.0f}, {0.0f, s.ySide()}}));
    case Shape::Kind::Polygon: return pavo::polygon(detail::transAll(s.vertices()));
    }
    return pavo::polygon({});
}

// Builds the primitive on the first run and keeps it; a shape that fails to
// build leaves nothing kept and so fails again at the next run.
struct LazyShapeGraphic {
    Shape shape;
    mutable std::optional<pavo::Graphic> built;
    void operator()() const {
        if (!built) built = buildShapeGraphic(shape);
        built->run();
    }
};

}  // namespace

pavo::Point trans(InchPoint p) {
    return pavo::Point{satAdd(detail::xWinHalf, inchToPixel(p.first)),
                       satSub(detail::yWinHalf, inchToPixel(p.second))};
}

std::vector<pavo::Point> detail::transAll(const std::vector<InchPoint>& ps) {
    std::vector<pavo::Point> out;
    out.reserve(ps.size());
    for (const InchPoint& p : ps) out.push_back(trans(p));
    return out;
}

void spaceClose(const pavo::Window& w) {
    for (;;) {
        const char32_t c = pavo::getKey(w);
        if (c == U' ' || c == 0) {
            pavo::closeWindow(w);
            return;
        }
    }
}

pavo::Graphic shapeToGraphic(const Shape& s) {
    return pavo::Graphic::of(LazyShapeGraphic{s, std::nullopt});
}

}  // namespace geo
