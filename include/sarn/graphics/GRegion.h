// Graphics regions: unions of conjunctions of shape atoms, painted through
// the stencil buffer.
//
// No intersection geometry is computed anywhere: a region is a list of
// conjunctions, each a list of atoms, and drawRegion paints conjunction by
// conjunction by drawing each atom's filled shape once or twice with the
// stencil test doing the set algebra per pixel. Coordinates are integer
// pixels, y down. Regions and atoms are immutable values, freely shared.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Point.h"

namespace pavo {

// One shape of a conjunction: Pos means its interior belongs to the
// conjunction, Neg that its interior is cut out of it. The label names the
// shape ("R(...)", "E(...)", "P[...]") and is only built when the atom is
// shown; the action fills the shape's interior in the current colour and
// leaves the matrix as it found it.
class Atom {
public:
    enum Sign { Pos, Neg };

    // A label computed on first use (and then kept).
    using LabelFn = std::function<std::string()>;

    Atom(Sign sign, std::string label, Graphic action);
    Atom(Sign sign, LabelFn label, Graphic action);

    Sign sign() const { return sign_; }
    const std::string& label() const;
    const Graphic& action() const;

    // The same label and action with the other sign.
    Atom flipped() const { return Atom(sign_ == Pos ? Neg : Pos, body_); }

    // Whether both share the one label and action (complements share them).
    bool sameShape(const Atom& o) const { return body_ == o.body_; }

private:
    struct Body;
    Atom(Sign sign, std::shared_ptr<const Body> body) : sign_(sign), body_(std::move(body)) {}
    Sign sign_;
    std::shared_ptr<const Body> body_;
};

// "+label" or "-label", whatever d is; never in parentheses.
void showsPrec(std::string& out, int d, const Atom& a);

using Conjunction = std::vector<Atom>;
// The union of its conjunctions. [] holds nothing; [[]] holds every pixel.
using GRegion = std::vector<Conjunction>;

// One Pos rectangle atom. Label "R(x0,y0,x1,y1)" of floats; a GL_QUADS of
// (x0,y0) (x1,y0) (x1,y1) (x0,y1).
GRegion createRectangle(Point p1, Point p2);
// One Pos ellipse atom drawing exactly what ellipse(p1, p2) draws. Label
// "E(x,y,w,h)" of the integer box.
GRegion createEllipse(Point p1, Point p2);
// One Pos polygon atom drawing what polygon(ps) draws, label "P[...]"; the
// empty list gives [[]].
GRegion createPolygon(std::vector<Point> ps);

// The conjunctions of a, then those of b.
GRegion orRegion(const GRegion& a, const GRegion& b);
// Each conjunction of a joined with each of b (b varying fastest).
GRegion andRegion(const GRegion& a, const GRegion& b);
// andRegion(a, complementRegion(b)).
GRegion diffRegion(const GRegion& a, const GRegion& b);
// andRegion(complement a, b), then andRegion(a, complement b).
GRegion xorRegion(const GRegion& a, const GRegion& b);
// De Morgan: the and-fold of each conjunction's atoms flipped, one per
// conjunction. The complement of the empty region is [[]], every pixel.
GRegion complementRegion(const GRegion& r);

// Paints the region in the current colour through the stencil buffer. Expects
// the stencil to be 0 under its atoms and leaves it 0; leaves the stencil
// test disabled.
Graphic drawRegion(GRegion r);

// Declared with the regions; nothing uses it.
enum class RegionOp { AND, OR, XOR, DIFF };

}  // namespace pavo
