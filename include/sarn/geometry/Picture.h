// Pictures: coloured regions laid one over another.
//
// A Picture is an immutable tree of shared nodes; a handle is one pointer,
// cheap to copy, and every constructor makes exactly one node. The run loops
// build a fresh picture at every frame, so construction does nothing more.
// Trees may be as deep as memory allows: freeing, the text form and drawPic
// take no stack per level.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <memory>
#include <string>
#include <utility>

#include "sarn/geometry/Region.h"
#include "sarn/graphics/GRegion.h"
#include "sarn/graphics/Graphic.h"

namespace pavo {
// Drawing into a window needs only its name here: the window's own header
// (its queue, its lock, its clock) is for the files that open or draw into one.
struct Window;
}  // namespace pavo

namespace geo {

class Picture {
public:
    enum class Kind : unsigned char { Region, Over, EmptyPic };

    // The three constructors. Inside this class `Region` names the
    // constructor; the region type is geo::Region.
    static Picture Region(pavo::Color c, geo::Region r);
    // `upper` is drawn over `lower`.
    static Picture Over(Picture upper, Picture lower);
    // The one shared picture that draws nothing.
    static Picture EmptyPic();

    Kind kind() const;

    // The fields; each throws std::logic_error on the wrong kind.
    pavo::Color color() const;          // Region
    const geo::Region& region() const;  // Region
    const Picture& upper() const;       // Over
    const Picture& lower() const;       // Over

    struct Node;  // defined with the constructors

private:
    Picture() = default;  // a null handle, only inside nodes
    explicit Picture(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    std::shared_ptr<const Node> node_;
};

// Text form: Region Red (Shape (Ellipse 1.0 1.0)), p `Over` q (level 9),
// EmptyPic.
void showsPrec(std::string& out, int d, const Picture& p);

// ---- conversion to graphics regions ------------------------------------------
//
// Conversions are pure: equal regions give equal graphics regions, and
// nothing is remembered between calls. The translations and scalings of a
// region tree are composed on the way down into one offset and one pair of
// factors, and each vertex is rounded to whole pixels once, at its shape.

// The graphics region of a shape whose vertex (x, y) stands at the inch point
// (lx + x*sx, ly + y*sy), mapped to pixels about the fixed centre (300, 250):
// a rectangle or an ellipse from its corners (-w/2, -h/2) and (w/2, h/2)
// (radii for ellipses), a right triangle or a polygon as the polygon of its
// vertices.
pavo::GRegion shapeToGRegion(FloatPair offset, FloatPair factors, const Shape& s);

// The graphics region covering a region's pixels in the 600 by 500 window.
// Of two operands the second is converted first: when both fail, the
// second's failure is raised.
pavo::GRegion regionToGRegion(const geo::Region& r);

// ---- drawing into windows ------------------------------------------------------

// Appends to w's stored picture the region painted in colour c through the
// stencil buffer. The region is converted when the graphic first runs, once;
// replays paint the same graphics region.
void drawRegionInWindow(const pavo::Window& w, pavo::Color c, const geo::Region& r);

// Appends the picture's regions to w's stored picture, the lower picture of
// every Over first. EmptyPic appends nothing.
void drawPic(const pavo::Window& w, const Picture& p);

// Opens a 600 by 500 window titled `title`, draws the picture into it and
// waits with spaceClose until the window closes. Blocks until then.
void draw(const std::string& title, const Picture& p);

namespace detail {

// regionToGRegion below a composed offset (inches) and pair of factors.
pavo::GRegion regionToGRegionAt(FloatPair offset, FloatPair factors, const geo::Region& r);

// The rectangle of 6.0 by 5.0 inches centred on the inch origin: the whole
// window, from which complements are taken. Built once, on first use.
const geo::Region& windowRectRegion();

}  // namespace detail

}  // namespace geo
