// Shapes: the primitive figures of the geometric model, in inches.
//
// A shape has no position. Each kind stands in its standard place about the
// inch origin (x to the right, y up): rectangles and ellipses centred on it,
// the right triangle with its right angle at it, a polygon through its
// vertices. All sizes are single-precision inches, stored as given: zero,
// negative, infinite and not-a-number sizes are not checked.
//
// A Shape is an immutable value, cheap to copy (a polygon's vertex list is
// shared between copies).
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace geo {

// A point in inches: x first, origin at the window centre, y up.
using InchPoint = std::pair<float, float>;

class Shape {
public:
    enum class Kind : unsigned char { Rectangle, Ellipse, RtTriangle, Polygon };

    // The four constructors, fields in order.
    static Shape Rectangle(float width, float height) {
        return Shape(Tag::Rectangle, width, height);
    }
    static Shape Ellipse(float xRadius, float yRadius) {
        return Shape(Tag::Ellipse, xRadius, yRadius);
    }
    static Shape RtTriangle(float xSide, float ySide) {
        return Shape(Tag::RtTriangle, xSide, ySide);
    }
    static Shape Polygon(std::vector<InchPoint> vertices);

    // A shape whose value cannot be computed: examining it in any way (its
    // kind, a field, its text, its area, containment, drawing or conversion)
    // raises pavo::fail(message). Building and copying it raise nothing; this
    // is how an operation that fails on some shapes (turning a rectangle)
    // defers its failure to the first use of its result.
    static Shape failing(std::string message);

    // Raises the deferred failure, if any; every accessor below does so.
    Kind kind() const {
        check();
        return static_cast<Kind>(tag_);
    }

    // The two size fields of Rectangle (width, height), Ellipse (x radius,
    // y radius) and RtTriangle (x side, y side), in inches. Asking a polygon
    // for them is a programming error (std::logic_error).
    float first() const;
    float second() const;

    // Named forms of the fields; each checks the kind.
    float width() const { return field(Kind::Rectangle, f1_); }
    float height() const { return field(Kind::Rectangle, f2_); }
    float xRadius() const { return field(Kind::Ellipse, f1_); }
    float yRadius() const { return field(Kind::Ellipse, f2_); }
    float xSide() const { return field(Kind::RtTriangle, f1_); }
    float ySide() const { return field(Kind::RtTriangle, f2_); }

    // The vertices of a Polygon, in order.
    const std::vector<InchPoint>& vertices() const;

private:
    enum class Tag : unsigned char { Rectangle, Ellipse, RtTriangle, Polygon, Failing };
    Shape(Tag t, float a, float b) : tag_(t), f1_(a), f2_(b) {}
    void check() const {
        if (tag_ == Tag::Failing) raise();
    }
    [[noreturn]] void raise() const;
    float field(Kind k, float v) const;

    Tag tag_;
    float f1_ = 0.0f;
    float f2_ = 0.0f;
    // The vertex list of a Polygon, shared by copies.
    std::shared_ptr<const std::vector<InchPoint>> vertices_;
    // The failure message of a failing shape.
    std::shared_ptr<const std::string> message_;
};

// Rectangle(side, side).
inline Shape square(float side) { return Shape::Rectangle(side, side); }
// Ellipse(radius, radius).
inline Shape circle(float radius) { return Shape::Ellipse(radius, radius); }

// The distance between two inch points: sqrtf(dx*dx + dy*dy) with dx = p.x - q.x
// and dy = p.y - q.y, in single precision; no scaling guards the squares.
float distBetween(InchPoint p, InchPoint q);

// The area of a shape in square inches, in single precision. Sizes keep their
// signs (one negative side gives a negative area). A polygon's area is the sum
// of the unsigned Heron areas of the fan from its first vertex. Raises the
// failure "Shape:(88,3)-(95,37): Non-exhaustive patterns in function area\n"
// for a polygon without vertices.
float area(const Shape& s);

// Text form: Rectangle 6.0 5.0, RtTriangle 1.0 (-2.0), Polygon [(0.0,0.0)],
// parenthesised at precedence 11 or more.
void showsPrec(std::string& out, int d, const Shape& s);

}  // namespace geo
