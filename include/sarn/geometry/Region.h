// Regions: sets of points in inch space (x to the right, y up), built from
// one shape in its standard place, moved, stretched, and combined.
//
// A Region is an immutable tree of shared nodes; a handle is one pointer,
// cheap to copy, and every constructor makes exactly one node. Trees may be
// as deep as memory allows: freeing, containment, the text form and the
// conversion to graphics regions take no stack per level.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <memory>
#include <string>
#include <utility>

#include "sarn/geometry/Shape.h"

namespace geo {

// Two single-precision floats, x first: an offset in inches or a pair of
// scale factors.
using FloatPair = std::pair<float, float>;

class Region {
public:
    enum class Kind : unsigned char {
        Shape,
        Translate,
        Scale,
        Complement,
        Union,
        Intersect,
        Xor,
        Empty
    };

    // The eight constructors, fields in order. Inside this class `Shape`
    // names the constructor; the shape type is geo::Shape.
    static Region Shape(geo::Shape s);
    static Region Translate(FloatPair offset, Region r);
    static Region Scale(FloatPair factors, Region r);
    static Region Complement(Region r);
    static Region Union(Region r1, Region r2);
    static Region Intersect(Region r1, Region r2);
    static Region Xor(Region r1, Region r2);
    // The one shared empty region.
    static Region Empty();

    // A region whose value cannot be computed: examining it (its kind, a
    // field, its text, containment, conversion) raises pavo::fail(message).
    // Building and copying it raise nothing.
    static Region failing(std::string message);

    // Raises the deferred failure, if any; every accessor below does so.
    Kind kind() const;

    // The fields. Each checks the kind and throws std::logic_error when the
    // region has no such field (a programming error).
    const geo::Shape& shape() const;  // Shape
    FloatPair offset() const;         // Translate
    FloatPair factors() const;        // Scale
    const Region& region() const;     // Translate, Scale, Complement: the inner region
    const Region& left() const;       // Union, Intersect, Xor: first operand
    const Region& right() const;      // Union, Intersect, Xor: second operand

    struct Node;  // defined with the constructors

private:
    friend class Picture;  // an Over's node holds a null region
    Region() = default;    // a null handle, only inside nodes
    explicit Region(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    static Region combine(Kind k, Region r1, Region r2);
    const Node& node() const;
    std::shared_ptr<const Node> node_;
};

// Does the shape, in its standard place, hold the point? Boundaries belong to
// rectangles, ellipses and polygons; polygon edges are tested in order and the
// test stops at the first edge the point is right of.
bool containsS(const Shape& s, InchPoint p);

// Does the region hold the point? Union and Intersect stop early; Xor tests
// both operands.
bool containsR(const Region& r, InchPoint p);

// Text form: Shape (Rectangle 2.0 1.0), Translate (1.0,-2.0) (Shape ...),
// l `Union` r (level 5), l `Intersect` r (level 6), l `Xor` r (level 9), Empty.
void showsPrec(std::string& out, int d, const Region& r);

}  // namespace geo
