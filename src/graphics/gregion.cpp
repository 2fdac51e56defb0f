#include "sarn/graphics/GRegion.h"

#include <mutex>
#include <optional>

#include "graphics/detail/gl.h"
#include "graphics/detail/primitives.h"
#include "sarn/graphics/Primitives.h"
#include "sarn/graphics/Show.h"

namespace pavo {

using detail::gl;

// The label is computed when the atom is first shown and kept; the system
// has one thread, but a once-flag costs nothing and keeps shared atoms safe.
struct Atom::Body {
    mutable std::once_flag once;
    mutable std::string text;
    LabelFn make;
    Graphic action;
    Body(LabelFn f, Graphic g) : make(std::move(f)), action(std::move(g)) {}
};

Atom::Atom(Sign sign, std::string label, Graphic action)
    : Atom(sign, LabelFn([l = std::move(label)] { return l; }), std::move(action)) {}

Atom::Atom(Sign sign, LabelFn label, Graphic action)
    : sign_(sign), body_(std::make_shared<const Body>(std::move(label), std::move(action))) {}

const std::string& Atom::label() const {
    std::call_once(body_->once, [this] { body_->text = body_->make(); });
    return body_->text;
}

const Graphic& Atom::action() const { return body_->action; }

void showsPrec(std::string& out, int, const Atom& a) {
    out += a.sign() == Atom::Pos ? '+' : '-';
    out += a.label();
}

namespace {

// An atom's label: its shape's letter and then the shape's text, written
// into one string rather than joined with `"R" + show(...)`, which GCC 12's
// optimiser takes for an overlapping copy (a -Wrestrict false alarm).
template <class T>
std::string shapeLabel(char letter, const T& shape) {
    std::string label(1, letter);
    showsPrec(label, 0, shape);
    return label;
}

}  // namespace

GRegion createRectangle(Point p1, Point p2) {
    // The corners: the box's smaller coordinates and their sums with the
    // width and height, taken in integers (wrapping) and then rounded.
    auto corners = [p1, p2] {
        auto [x, y, w, h] = detail::pixelBox(p1, p2);
        auto add = [](std::int64_t a, std::int64_t b) {
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) +
                                             static_cast<std::uint64_t>(b));
        };
        return std::tuple<float, float, float, float>(static_cast<float>(x), static_cast<float>(y),
                                                      static_cast<float>(add(x, w)),
                                                      static_cast<float>(add(y, h)));
    };
    struct Quad {
        decltype(corners) make;
        mutable std::optional<std::tuple<float, float, float, float>> kept;
        void operator()() const {
            if (!kept) kept = make();
            auto [x0, y0, x1, y1] = *kept;
            detail::OpenPrimitive quad(GL_QUADS);
            gl.Vertex3f(x0, y0, 0.0f);
            gl.Vertex3f(x1, y0, 0.0f);
            gl.Vertex3f(x1, y1, 0.0f);
            gl.Vertex3f(x0, y1, 0.0f);
        }
    };
    Atom atom(Atom::Pos, Atom::LabelFn([corners] { return shapeLabel('R', corners()); }),
              Graphic::of(Quad{corners, std::nullopt}));
    return {{atom}};
}

GRegion createEllipse(Point p1, Point p2) {
    Atom atom(Atom::Pos,
              Atom::LabelFn([p1, p2] { return shapeLabel('E', detail::pixelBox(p1, p2)); }),
              ellipse(p1, p2));
    return {{atom}};
}

GRegion createPolygon(std::vector<Point> ps) {
    // The vertices go to GL's polygon as they are, like `polygon`: GL fills
    // convex outlines only. A non-convex or self-crossing list fills as the
    // GL fills it (Mesa: a fan from the first vertex), so pixels its fan
    // covers twice count twice and miss the painting pass of their
    // conjunction; they are still returned to a stencil of 0. Splitting the
    // outline into convex parts would change the atom's calls for a case no
    // shape of the system produces.
    if (ps.empty()) return {{}};
    Atom atom(Atom::Pos, Atom::LabelFn([ps] { return shapeLabel('P', ps); }), polygon(ps));
    return {{atom}};
}

GRegion orRegion(const GRegion& a, const GRegion& b) {
    GRegion r;
    r.reserve(a.size() + b.size());
    r.insert(r.end(), a.begin(), a.end());
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

GRegion andRegion(const GRegion& a, const GRegion& b) {
    GRegion r;
    r.reserve(a.size() * b.size());
    for (const Conjunction& x : a)
        for (const Conjunction& y : b) {
            Conjunction c;
            c.reserve(x.size() + y.size());
            c.insert(c.end(), x.begin(), x.end());
            c.insert(c.end(), y.begin(), y.end());
            r.push_back(std::move(c));
        }
    return r;
}

GRegion complementRegion(const GRegion& r) {
    // The fold of De Morgan's rule has no starting value; the empty region
    // holds no pixel, so its complement is the region that holds them all,
    // [[]], the unit of andRegion. That keeps the algebra whole: a minus
    // nothing is a, and the exclusive or with nothing is the other operand.
    if (r.empty()) return {{}};
    // An empty conjunction anywhere flips to the empty region, and the fold
    // with it is empty: no need to build the products of the ones before.
    for (const Conjunction& c : r)
        if (c.empty()) return {};
    GRegion acc;
    for (std::size_t i = 0; i < r.size(); ++i) {
        GRegion flipped;
        flipped.reserve(r[i].size());
        for (const Atom& a : r[i]) flipped.push_back({a.flipped()});
        acc = i == 0 ? std::move(flipped) : andRegion(acc, flipped);
    }
    return acc;
}

// The complement of a region can hold exponentially many conjunctions, so
// it is taken only when the intersection it meets can be non-empty: with the
// empty region the intersection is empty whatever the complement is, and
// the complement of the empty region is [[]], the unit of andRegion. The
// results are the ones the plain formulas give.

GRegion diffRegion(const GRegion& a, const GRegion& b) {
    if (a.empty()) return {};
    if (b.empty()) return a;
    return andRegion(a, complementRegion(b));
}

GRegion xorRegion(const GRegion& a, const GRegion& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return orRegion(andRegion(complementRegion(a), b), andRegion(a, complementRegion(b)));
}

namespace {

// The split of one conjunction into its Pos and Neg actions, with n.
//
// The count lives in the window's 8 stencil bits. A conjunction of more than
// 255 Pos atoms (nothing in the system builds one) keeps the same passes:
// counting saturates at 255 and GL clamps the reference n to 255, so it
// paints the pixels covered by at least 255 of its Pos atoms and by none of
// its Neg atoms (for repeated atoms that is exactly the right set), and the
// painting pass still returns every touched stencil value to 0. Refusing it
// would end a program over a picture that is merely too fine to count.
struct Split {
    std::vector<Graphic> pos, neg;
    GLint n;
};

struct Painter {
    GRegion region;
    mutable std::optional<std::vector<Split>> kept;

    void operator()() const {
        if (!kept) {
            std::vector<Split> splits;
            splits.reserve(region.size());
            for (const Conjunction& c : region) {
                Split s;
                for (const Atom& a : c)
                    (a.sign() == Atom::Pos ? s.pos : s.neg).push_back(a.action());
                s.n = static_cast<GLint>(s.pos.size());
                splits.push_back(std::move(s));
            }
            kept = std::move(splits);
        }
        gl.StencilMask(1);
        gl.Enable(GL_STENCIL_TEST);
        for (const Split& s : *kept) {
            // Counting: the test fails everywhere and each failure
            // increments, so the stencil counts the Pos atoms over a pixel.
            gl.DepthFunc(GL_NEVER);
            gl.Enable(GL_DEPTH_TEST);
            gl.StencilMask(255);
            gl.StencilFunc(GL_GREATER, 0, 255);
            gl.StencilOp(GL_INCR, GL_INCR, GL_ZERO);
            for (const Graphic& g : s.pos) g.run();
            // Cutting: still failing everywhere, the Neg atoms zero their pixels.
            gl.StencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
            for (const Graphic& g : s.neg) g.run();
            // Painting: where all n counted, paint once; every touched pixel
            // goes back to 0, passing or not, so the next conjunction (and
            // the next graphic) starts from a clear stencil.
            gl.DepthFunc(GL_ALWAYS);
            gl.Enable(GL_DEPTH_TEST);
            gl.StencilFunc(GL_EQUAL, s.n, 255);
            gl.StencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
            for (const Graphic& g : s.pos) g.run();
        }
        gl.Disable(GL_STENCIL_TEST);
    }
};

}  // namespace

Graphic drawRegion(GRegion r) { return Graphic::of(Painter{std::move(r), std::nullopt}); }

}  // namespace pavo
