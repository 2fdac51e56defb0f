/*
 * Holds the shape values and computes distances, areas, and the text form. A shape is a tag with
 * two sizes, a shared vertex list or a failure message, and the accessors call check() before they
 * compare the tag. area() picks a formula by kind and cuts a polygon into triangles, whose sides
 * come from distBetween().
 */
#include "sarn/geometry/Shape.h"

#include <cmath>
#include <stdexcept>

#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"

namespace geo {

Shape Shape::Polygon(std::vector<InchPoint> vertices) {
    Shape s(Tag::Polygon, 0.0f, 0.0f);
    s.vertices_ = std::make_shared<const std::vector<InchPoint>>(std::move(vertices));
    return s;
}

Shape Shape::failing(std::string message) {
    Shape s(Tag::Failing, 0.0f, 0.0f);
    s.message_ = std::make_shared<const std::string>(std::move(message));
    return s;
}

// Only failing() sets message_, so this must not be called on other shapes.
void Shape::raise() const { pavo::fail(*message_); }

float Shape::field(Kind k, float v) const {
    check();
    // The cast relies on Tag and Kind numbering the kinds alike.
    if (static_cast<Kind>(tag_) != k) throw std::logic_error("geo::Shape: field of another kind");
    return v;
}

float Shape::first() const {
    check();
    if (tag_ == Tag::Polygon) throw std::logic_error("geo::Shape: a polygon has no size fields");
    return f1_;
}

float Shape::second() const {
    check();
    if (tag_ == Tag::Polygon) throw std::logic_error("geo::Shape: a polygon has no size fields");
    return f2_;
}

const std::vector<InchPoint>& Shape::vertices() const {
    check();
    if (tag_ != Tag::Polygon) throw std::logic_error("geo::Shape: vertices of a non-polygon");
    return *vertices_;
}

float distBetween(InchPoint p, InchPoint q) {
    const float dx = p.first - q.first;
    const float dy = p.second - q.second;
    const float xx = dx * dx;
    const float yy = dy * dy;
    return std::sqrt(xx + yy);  // float overload: sqrtf
}

namespace {

// Heron's formula, each step rounded to single precision in this order; a
// product that rounding makes negative (near-collinear points) gives NaN on
// purpose rather than being clamped.
float triangleArea(InchPoint A, InchPoint B, InchPoint C) {
    // The points (0,0), (3,0), (3,4) give sides 3, 4, 5, then s = 6 and q = 36, so the area is 6.
    const float a = distBetween(A, B);
    const float b = distBetween(B, C);
    const float c = distBetween(C, A);
    const float s = 0.5f * ((a + b) + c);
    const float q = ((s * (s - a)) * (s - b)) * (s - c);
    return std::sqrt(q);
}

// T1 + (T2 + (... + (T(n-2) + 0.0))): the last triangle enters the sum first.
float fanArea(const std::vector<InchPoint>& v) {
    float sum = 0.0f;
    // With fewer than two vertices the unsigned size() - 2 would wrap; area() calls this with
    // three or more. Five vertices give k = 2, 1, 0, the triangles (0,3,4), (0,2,3), (0,1,2).
    // Triangle areas carry no sign, so the sum matches the polygon's area when it is convex.
    for (std::size_t k = v.size() - 2; k-- > 0;) sum = triangleArea(v[0], v[k + 1], v[k + 2]) + sum;
    return sum;
}

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

float area(const Shape& s) {
    switch (s.kind()) {
    case Shape::Kind::Rectangle: return s.width() * s.height();
    case Shape::Kind::Ellipse: return (kPi * s.xRadius()) * s.yRadius();
    case Shape::Kind::RtTriangle: return (s.xSide() * s.ySide()) / 2.0f;
    case Shape::Kind::Polygon: {
        const auto& v = s.vertices();
        // Having no vertices is a failure, while one or two enclose nothing and give zero.
        if (v.empty()) pavo::patternFail("Shape:(88,3)-(95,37)", "function area");
        if (v.size() < 3) return 0.0f;
        return fanArea(v);
    }
    }
    return 0.0f;
}

void showsPrec(std::string& out, int d, const Shape& s) {
    switch (s.kind()) {
    case Shape::Kind::Rectangle: pavo::showCon(out, d, "Rectangle", s.first(), s.second()); return;
    case Shape::Kind::Ellipse: pavo::showCon(out, d, "Ellipse", s.first(), s.second()); return;
    case Shape::Kind::RtTriangle:
        pavo::showCon(out, d, "RtTriangle", s.first(), s.second());
        return;
    case Shape::Kind::Polygon:
        pavo::showParen(out, d >= 11, [&] {
            out += "Polygon ";
            pavo::showList(out, s.vertices());
        });
        return;
    }
}

}  // namespace geo
