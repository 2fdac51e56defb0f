/*
 * Builds regions as trees of shared nodes, tests whether a point lies in one, and prints them.
 * Factories fill a node and wrap it in a handle; reading goes through node(), which raises a
 * deferred failure before a kind or field is seen, so a failing region can be built into larger
 * ones and fails only when looked at. containsR carries the point down the tree into a shape's own
 * coordinates and leaves the geometry to containsS. Testing and printing queue their steps instead
 * of recursing.
 */
#include "sarn/geometry/Region.h"

#include <stdexcept>

#include "sarn/graphics/Show.h"
#include "sarn/graphics/detail/pool.h"
#include "sarn/graphics/detail/show_tree.h"
#include "sarn/graphics/detail/teardown.h"
#include "sarn/graphics/detail/worklist.h"

namespace geo {

// The node behind a handle; one allocation per region.
struct Region::Node {
    explicit Node(Region::Kind k) : kind(k) {}
    Node(Region::Kind k, FloatPair p, Region r) : kind(k), pair(p), a(std::move(r)) {}
    // The declared destructor suppresses the implicit move; without this line make() would copy
    // the members instead of moving them.
    Node(Node&&) = default;
    ~Node();
    Region::Kind kind;
    // Set only by Region::failing(), and tested by node() on each read.
    bool failing = false;
    // The offset of a Translate or the factors of a Scale; the other kinds leave it at zero.
    FloatPair pair{0.0f, 0.0f};
    // Shape: the shape (a failing region keeps its message in a failing shape).
    geo::Shape shape = geo::Shape::Rectangle(0.0f, 0.0f);
    Region a;  // the inner region, or the first operand
    Region b;  // the second operand
};

namespace {

using Node = Region::Node;

std::shared_ptr<const Node> make(Node n) { return pavo::detail::makePooled<Node>(std::move(n)); }

[[noreturn]] void wrongField(const char* what) {
    throw std::logic_error(std::string("geo::Region: no field ") + what + " in this kind");
}

}  // namespace

Region Region::Shape(geo::Shape s) {
    Node n(Kind::Shape);
    n.shape = std::move(s);
    return Region(make(std::move(n)));
}

Region Region::Translate(FloatPair offset, Region r) {
    // Made in place: a scene moves its shapes at every sample.
    return Region(pavo::detail::makePooled<Node>(Kind::Translate, offset, std::move(r)));
}

Region Region::Scale(FloatPair factors, Region r) {
    Node n(Kind::Scale);
    n.pair = factors;
    n.a = std::move(r);
    return Region(make(std::move(n)));
}

Region Region::Complement(Region r) {
    Node n(Kind::Complement);
    n.a = std::move(r);
    return Region(make(std::move(n)));
}

// Takes k unchecked: its callers pass Union, Intersect or Xor, the kinds that left() and right()
// accept.
Region Region::combine(Kind k, Region r1, Region r2) {
    Node n(k);
    n.a = std::move(r1);
    n.b = std::move(r2);
    return Region(make(std::move(n)));
}

Region Region::Union(Region r1, Region r2) {
    return combine(Kind::Union, std::move(r1), std::move(r2));
}
Region Region::Intersect(Region r1, Region r2) {
    return combine(Kind::Intersect, std::move(r1), std::move(r2));
}
Region Region::Xor(Region r1, Region r2) {
    return combine(Kind::Xor, std::move(r1), std::move(r2));
}

Region Region::Empty() {
    // One shared node serves all callers, since an empty region has nothing to tell two of them
    // apart.
    static const Region empty(make(Node(Kind::Empty)));
    return empty;
}

Region Region::failing(std::string message) {
    // Kind::Empty is a placeholder that no reader gets to see, since node() raises first. The
    // message is only stored here, so making a failing region does not itself fail.
    Node n(Kind::Empty);
    n.failing = true;
    n.shape = geo::Shape::failing(std::move(message));
    return Region(make(std::move(n)));
}

// Hands over the children so that a deep region is not released through nested member destructors.
// Kinds with fewer than two operands pass null handles.
Region::Node::~Node() { pavo::detail::releaseChildren(std::move(a.node_), std::move(b.node_)); }

const Region::Node& Region::node() const {
    // A default-made handle is null and must not be read through here.
    const Node& n = *node_;
    // The failing shape raises the region's deferred failure.
    if (n.failing) (void)n.shape.kind();
    return n;
}

Region::Kind Region::kind() const { return node().kind; }

const geo::Shape& Region::shape() const {
    const Node& n = node();
    if (n.kind != Kind::Shape) wrongField("shape");
    return n.shape;
}

FloatPair Region::offset() const {
    const Node& n = node();
    if (n.kind != Kind::Translate) wrongField("offset");
    return n.pair;
}

FloatPair Region::factors() const {
    const Node& n = node();
    if (n.kind != Kind::Scale) wrongField("factors");
    return n.pair;
}

const Region& Region::region() const {
    const Node& n = node();
    // These three kinds keep their single inner region in a; the operands of Union, Intersect and
    // Xor are read through left() and right().
    if (n.kind != Kind::Translate && n.kind != Kind::Scale && n.kind != Kind::Complement)
        wrongField("region");
    return n.a;
}

const Region& Region::left() const {
    const Node& n = node();
    if (n.kind != Kind::Union && n.kind != Kind::Intersect && n.kind != Kind::Xor)
        wrongField("left");
    return n.a;
}

const Region& Region::right() const {
    const Node& n = node();
    if (n.kind != Kind::Union && n.kind != Kind::Intersect && n.kind != Kind::Xor)
        wrongField("right");
    return n.b;
}

// ---- containment -------------------------------------------------------------

namespace {

// On or left of the edge (x1,y1)->(x2,y2), looking along it with y up: the
// two products are rounded separately and compared, so equal products pass.
bool leftOfEdge(InchPoint p, InchPoint e1, InchPoint e2) {
    // For the edge (0,0)->(1,0) and the point (0,1): s = 0, t = 1, u = -1, v = 1, so sv = 0 and tu
    // = -1, and the point above the edge passes.
    const float s = p.first - e1.first;
    const float t = p.second - e1.second;
    const float u = p.first - e2.first;
    const float v = p.second - e2.second;
    const float sv = s * v;
    const float tu = t * u;
    return sv >= tu;
}

bool insidePolygon(const std::vector<InchPoint>& vs, InchPoint p) {
    // The vertices must form a convex polygon in counterclockwise order, as a point has to be left
    // of each edge. The modulo closes the outline: with n = 3, i = 2 pairs vertex 2 with vertex 0.
    // An empty list has no edge to fail, so the result is true.
    const std::size_t n = vs.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!leftOfEdge(p, vs[i], vs[(i + 1) % n])) return false;
    return true;
}

}  // namespace

bool containsS(const Shape& s, InchPoint p) {
    const float x = p.first, y = p.second;
    switch (s.kind()) {
    // The rectangle is centred on the origin and its border counts: width 4 gives a = 2, so x = 2
    // is inside. A negative side puts -a above a, and then no point passes.
    case Shape::Kind::Rectangle: {
        const float a = s.width() / 2.0f;
        const float b = s.height() / 2.0f;
        return -a <= x && x <= a && -b <= y && y <= b;
    }
    // Radii 2 and 1 with the point (2,0) give 1 + 0, which is on the border and inside. A zero
    // radius divides to infinity or NaN, and the comparison is then false.
    case Shape::Kind::Ellipse: {
        const float qx = x / s.xRadius();
        const float qy = y / s.yRadius();
        const float xx = qx * qx;
        const float yy = qy * qy;
        return xx + yy <= 1.0f;
    }
    // These corners run counterclockwise, as insidePolygon needs, when both sides have the same
    // sign.
    case Shape::Kind::RtTriangle:
        return insidePolygon({{0.0f, 0.0f}, {s.xSide(), 0.0f}, {0.0f, s.ySide()}}, p);
    case Shape::Kind::Polygon: return insidePolygon(s.vertices(), p);
    }
    return false;
}

namespace {

// containsR as steps on a worklist, so that a region nested a million deep is
// tested in a loop. The operands are tested in the order of the recursive
// definition (left first, stopping early for Union and Intersect), which is
// also the order in which their deferred failures would be raised.
struct ContainsStep {
    // A finished Test leaves one result on the stack. The other steps work on results already
    // there, so they must run after the tests they depend on.
    enum Op : unsigned char { Test, Not, OrElse, AndThen, XorBoth } op;
    const Region* r;  // Test, OrElse, AndThen: the region still to test
    InchPoint p;
};

}  // namespace

bool containsR(const Region& region, InchPoint point) {
    using Step = ContainsStep;
    // The steps hold plain pointers into the tree, which the caller's region keeps alive until the
    // loop ends.
    pavo::detail::Worklist<Step> steps(Step{Step::Test, &region, point});
    pavo::detail::Results<bool> held;
    steps.run([&held](Step s, pavo::detail::Worklist<Step>& w) {
        switch (s.op) {
        case Step::Test: break;
        case Step::Not: held.top() = !held.top(); return;
        // The left operand's result is on top. True settles the union and stays as its result;
        // false is popped so that the right operand's result takes its place.
        case Step::OrElse:
            if (held.top()) return;
            held.pop();
            w.push(Step{Step::Test, s.r, s.p});
            return;
        // The mirror case: false settles the intersection, and true gives way to the right
        // operand.
        case Step::AndThen:
            if (!held.top()) return;
            held.pop();
            w.push(Step{Step::Test, s.r, s.p});
            return;
        case Step::XorBoth: {
            // The right operand was tested last, so its result comes off first.
            const bool b2 = held.pop();
            const bool b1 = held.pop();
            held.push((b1 || b2) && !(b1 && b2));
            return;
        }
        }
        const Region& r = *s.r;
        const InchPoint p = s.p;
        const float x = p.first, y = p.second;
        switch (r.kind()) {
        case Region::Kind::Shape: held.push(containsS(r.shape(), p)); return;
        // The point moves opposite to the region: an offset of (1,0) takes (1.5,0) to (0.5,0),
        // which is tested against the inner region.
        case Region::Kind::Translate: {
            const FloatPair o = r.offset();
            w.push(Step{Step::Test, &r.region(), {x - o.first, y - o.second}});
            return;
        }
        // Inverted in the same way: factors (2,2) take (3,0) to (1.5,0). A zero factor gives
        // infinity or NaN, which the shape tests then compare.
        case Region::Kind::Scale: {
            const FloatPair f = r.factors();
            w.push(Step{Step::Test, &r.region(), {x / f.first, y / f.second}});
            return;
        }
        case Region::Kind::Complement:
            w.then(Step{Step::Test, &r.region(), p}, Step{Step::Not, nullptr, p});
            return;
        case Region::Kind::Union:
            // The left test, with whatever it queues, must finish before OrElse looks at the top
            // result.
            w.then(Step{Step::Test, &r.left(), p}, Step{Step::OrElse, &r.right(), p});
            return;
        case Region::Kind::Intersect:
            w.then(Step{Step::Test, &r.left(), p}, Step{Step::AndThen, &r.right(), p});
            return;
        case Region::Kind::Xor:
            // Xor cannot stop early, so both operands are tested and two results wait for XorBoth.
            w.then(Step{Step::Test, &r.left(), p}, Step{Step::Test, &r.right(), p},
                   Step{Step::XorBoth, nullptr, p});
            return;
        case Region::Kind::Empty: held.push(false); return;
        }
        // Keeps the one-result rule for a kind outside the listed ones; without it the next step
        // would read a result that is not there.
        held.push(false);
    });
    return held.pop();
}

// ---- text form ---------------------------------------------------------------

void showsPrec(std::string& out, int d, const Region& region) {
    using Steps = pavo::detail::ShowSteps<Region>;
    // "Translate (u,v) r" / "Scale (u,v) r": the pair in its tuple form, the
    // region at precedence 11.
    auto moved = [&out](Steps& w, int d, const char* name, FloatPair p, const Region& r) {
        // As an argument, at precedence 11, the term needs parentheses; at 10 or lower it stands
        // bare.
        const bool paren = d >= 11;
        if (paren) out += '(';
        out += name;
        pavo::showsPrec(out, 0, p);
        out += ' ';
        // The closing text is queued rather than appended now, because the inner region has yet to
        // be written.
        w.then(pavo::detail::shownAt(11, r), pavo::detail::written<Region>(paren ? ")" : ""));
    };
    pavo::detail::showTree(out, d, region, [&](const Region& r, int d, Steps& w) {
        switch (r.kind()) {
        case Region::Kind::Shape: pavo::showCon(out, d, "Shape", r.shape()); return;
        case Region::Kind::Translate: moved(w, d, "Translate ", r.offset(), r.region()); return;
        case Region::Kind::Scale: moved(w, d, "Scale ", r.factors(), r.region()); return;
        case Region::Kind::Complement: {
            const bool paren = d >= 11;
            out += paren ? "(Complement " : "Complement ";
            w.then(pavo::detail::shownAt(11, r.region()),
                   pavo::detail::written<Region>(paren ? ")" : ""));
            return;
        }
        case Region::Kind::Union:
            pavo::detail::showInfixSteps(out, w, d, 5, " `Union` ", r.left(), r.right());
            return;
        case Region::Kind::Intersect:
            pavo::detail::showInfixSteps(out, w, d, 6, " `Intersect` ", r.left(), r.right());
            return;
        case Region::Kind::Xor:
            pavo::detail::showInfixSteps(out, w, d, 9, " `Xor` ", r.left(), r.right());
            return;
        case Region::Kind::Empty: out += "Empty"; return;
        }
    });
}

}  // namespace geo
