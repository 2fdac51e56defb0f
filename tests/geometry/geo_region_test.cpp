/*
 * Fixes which points shapes and regions contain, how regions print, which fields each kind offers
 * and when a failing region raises. Containment runs from tables of points expected inside and
 * outside, first for plain shapes and then for regions that move, scale or combine them. Regions
 * are built without examining their parts, so a failing part matters only once a query reaches it.
 * The last test releases a chain of two million nested nodes.
 */
#include <gtest/gtest.h>

#include "sarn/geometry/Region.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"

using geo::InchPoint;
using geo::Region;
using geo::Shape;

namespace {

// One shape with points it must and must not contain; an empty list checks nothing on that side.
struct ContainsCase {
    const char* name;
    Shape shape;
    std::vector<InchPoint> inside;
    std::vector<InchPoint> outside;
};

// Edges belong to a shape: a 2 by 1 rectangle holds (1, 0.5). A negative side leaves a rectangle
// without points, while a zero width keeps the line x = 0. The sign of an ellipse radius does not
// matter, but a zero radius holds nothing, not even the centre. For radii 2 and 1 the point (1.5,
// 0.75) gives 0.5625 + 0.5625 = 1.125, which is above 1 and so outside.
TEST(ContainsS, ListedShapes) {
    // A polygon holds the points that lie on or to the left of every edge, so its vertices must
    // run counter-clockwise and its outline be convex for the answer to match the outline. In the
    // L shape, (1.5, 0.5) is right of the edge from (1, 1) to (1, 2) and counts as outside.
    // Without vertices there is no edge to fail. A single vertex makes an edge of zero length
    // whose product is 0 for any finite point, and two vertices hold just the line through them.
    const ContainsCase cases[] = {
        {"rectangle 2x1", Shape::Rectangle(2, 1), {{1, 0.5f}, {-1, -0.5f}}, {{1.5f, 0}}},
        {"negative width", Shape::Rectangle(-2, 1), {}, {{0, 0}}},
        {"zero width", Shape::Rectangle(0, 2), {{0, 1}, {-0.0f, 0}}, {{0.5f, 0}}},
        {"ellipse 2,1", Shape::Ellipse(2, 1), {{2, 0}, {0, -1}}, {{1.5f, 0.75f}}},
        {"ellipse negative radius", Shape::Ellipse(-2, 1), {{2, 0}}, {}},
        {"ellipse zero radius", Shape::Ellipse(0, 1), {}, {{0, 0}, {0, 0.5f}}},
        {"right triangle",
         Shape::RtTriangle(1, 1),
         {{0, 0}, {1, 0}, {0.5f, 0.5f}, {0.25f, 0.25f}},
         {{0.75f, 0.5f}}},
        {"clockwise triangle", Shape::RtTriangle(1, -1), {}, {{0.25f, -0.25f}, {0, 0}}},
        {"both sides negative", Shape::RtTriangle(-1, -1), {{-0.25f, -0.25f}}, {}},
        {"no vertices", Shape::Polygon({}), {{100, -100}}, {}},
        {"one vertex", Shape::Polygon({{1, 1}}), {{0, 0}}, {}},
        {"two vertices", Shape::Polygon({{0, 0}, {1, 0}}), {{5, 0}}, {{0.5f, 0.25f}}},
        {"unit square",
         Shape::Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
         {{0.5f, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{1.5f, 0.5f}}},
        {"unit square clockwise",
         Shape::Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}),
         {},
         {{0.5f, 0.5f}}},
        {"L shape",
         Shape::Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}),
         {{0.5f, 0.5f}},
         {{1.5f, 0.5f}, {0.5f, 1.5f}}},
    };
    for (const auto& c : cases) {
        for (auto p : c.inside)
            EXPECT_TRUE(geo::containsS(c.shape, p)) << c.name << " " << pavo::show(p);
        for (auto p : c.outside)
            EXPECT_FALSE(geo::containsS(c.shape, p)) << c.name << " " << pavo::show(p);
    }
}

// A single vertex normally accepts points because its product is 0, but a NaN product fails the
// comparison.
TEST(ContainsS, OneVertexWithNaNProductHoldsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(geo::containsS(Shape::Polygon({{nan, 0}}), {0, 0}));
}

// The square is centred on the origin, so sq(2) reaches from -1 to 1 on both axes.
Region sq(float side) { return Region::Shape(geo::square(side)); }

struct RegionCase {
    const char* name;
    Region region;
    std::vector<InchPoint> inside;
    std::vector<InchPoint> outside;
};

// The outer operation applies last. Scaling sq(1) by 2 and then moving it by 1 covers x from 0 to
// 2; moving first and then scaling covers 1 to 3, which is why 0.5 and 2.5 change sides. With a
// zero scale, undoing the scaling divides by zero, and the resulting NaN or infinity lies in no
// square, so the complement holds every listed point.
TEST(ContainsR, ListedRegions) {
    const Region ell = Region::Shape(geo::circle(1));
    const RegionCase cases[] = {
        {"translated", Region::Translate({1, 2}, sq(2)), {{2, 3}, {0, 1}}, {{0, 0}}},
        {"scaled", Region::Scale({2, 0.5f}, sq(2)), {{2, 0.5f}}, {{2.5f, 0}}},
        {"translate around scale",
         Region::Translate({1, 0}, Region::Scale({2, 2}, sq(1))),
         {{0.5f, 0}},
         {{2.5f, 0}}},
        {"scale around translate",
         Region::Scale({2, 2}, Region::Translate({1, 0}, sq(1))),
         {{2.5f, 0}},
         {{0.5f, 0}}},
        {"zero scale", Region::Scale({0, 0}, sq(1)), {}, {{0, 0}, {1, 1}}},
        {"complement of zero scale",
         Region::Complement(Region::Scale({0, 0}, sq(1))),
         {{0, 0}, {1, 1}},
         {}},
        {"empty", Region::Empty(), {}, {{0, 0}}},
        {"complement of empty", Region::Complement(Region::Empty()), {{0, 0}, {1e30f, -1e30f}}, {}},
        {"xor with itself", Region::Xor(sq(2), sq(2)), {}, {{0, 0}, {0.9f, 0.9f}}},
        {"xor square circle", Region::Xor(sq(2), ell), {{1, 1}}, {{0, 0}, {3, 3}}},
        {"union",
         Region::Union(Region::Translate({-2, 0}, sq(1)), Region::Translate({2, 0}, sq(1))),
         {{-2, 0}, {2, 0}},
         {{0, 0}}},
        {"intersect",
         Region::Intersect(sq(2), Region::Translate({1, 0}, sq(2))),
         {{0.5f, 0}},
         {{-0.5f, 0}, {1.5f, 0}}},
        {"complement", Region::Complement(sq(2)), {{2, 0}}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        for (auto p : c.inside)
            EXPECT_TRUE(geo::containsR(c.region, p)) << c.name << " " << pavo::show(p);
        for (auto p : c.outside)
            EXPECT_FALSE(geo::containsR(c.region, p)) << c.name << " " << pavo::show(p);
    }
}

// The failing region is the right operand, so it shows whether that side was examined. At (0, 0)
// the left square already settles a Union, and at (5, 5) it settles an Intersect. A Union at (5,
// 5) has to go on to the right side, and Xor needs both sides whatever the left one gives.
TEST(ContainsR, UnionAndIntersectStopEarlyXorTestsBoth) {
    const Region bad = Region::failing("examined");
    EXPECT_TRUE(geo::containsR(Region::Union(sq(2), bad), {0, 0}));
    EXPECT_FALSE(geo::containsR(Region::Intersect(sq(2), bad), {5, 5}));
    EXPECT_THROW((void)geo::containsR(Region::Union(sq(2), bad), {5, 5}), pavo::Failure);
    EXPECT_THROW((void)geo::containsR(Region::Xor(sq(2), bad), {0, 0}), pavo::Failure);
}

// Xor binds tightest, then Intersect, then Union, and a looser operator inside a tighter one is
// bracketed. An operator nested in itself is bracketed on both sides, so the grouping stays
// visible. Complement, Translate and Scale stand bare as operands but are bracketed as arguments.
TEST(RegionText, Parentheses) {
    const Region s = Region::Shape(Shape::Ellipse(0.2f, 0.2f));
    const Region a = sq(1), b = sq(2);
    struct {
        Region r;
        const char* text;
    } cases[] = {
        {s, "Shape (Ellipse 0.2 0.2)"},
        {Region::Empty(), "Empty"},
        {Region::Complement(Region::Empty()), "Complement Empty"},
        {Region::Translate({1, -2}, s), "Translate (1.0,-2.0) (Shape (Ellipse 0.2 0.2))"},
        {Region::Scale({2, 0.5f}, Region::Complement(a)),
         "Scale (2.0,0.5) (Complement (Shape (Rectangle 1.0 1.0)))"},
        {Region::Translate({0, 0}, Region::Scale({1, 1}, Region::Empty())),
         "Translate (0.0,0.0) (Scale (1.0,1.0) Empty)"},
        {Region::Union(Region::Translate({1, 0}, a), Region::Complement(b)),
         "Translate (1.0,0.0) (Shape (Rectangle 1.0 1.0)) `Union` Complement (Shape (Rectangle 2.0 "
         "2.0))"},
        {Region::Union(Region::Union(a, b), Region::Union(a, b)),
         "(Shape (Rectangle 1.0 1.0) `Union` Shape (Rectangle 2.0 2.0)) `Union` "
         "(Shape (Rectangle 1.0 1.0) `Union` Shape (Rectangle 2.0 2.0))"},
        {Region::Union(Region::Intersect(a, b), Region::Empty()),
         "Shape (Rectangle 1.0 1.0) `Intersect` Shape (Rectangle 2.0 2.0) `Union` Empty"},
        {Region::Intersect(Region::Union(a, b), Region::Empty()),
         "(Shape (Rectangle 1.0 1.0) `Union` Shape (Rectangle 2.0 2.0)) `Intersect` Empty"},
        {Region::Intersect(Region::Empty(), Region::Intersect(a, b)),
         "Empty `Intersect` (Shape (Rectangle 1.0 1.0) `Intersect` Shape (Rectangle 2.0 2.0))"},
        {Region::Xor(Region::Union(a, b), Region::Intersect(a, b)),
         "(Shape (Rectangle 1.0 1.0) `Union` Shape (Rectangle 2.0 2.0)) `Xor` "
         "(Shape (Rectangle 1.0 1.0) `Intersect` Shape (Rectangle 2.0 2.0))"},
        {Region::Xor(Region::Xor(a, b), Region::Empty()),
         "(Shape (Rectangle 1.0 1.0) `Xor` Shape (Rectangle 2.0 2.0)) `Xor` Empty"},
        {Region::Union(Region::Xor(a, b), Region::Intersect(Region::Xor(a, b), Region::Empty())),
         "Shape (Rectangle 1.0 1.0) `Xor` Shape (Rectangle 2.0 2.0) `Union` "
         "Shape (Rectangle 1.0 1.0) `Xor` Shape (Rectangle 2.0 2.0) `Intersect` Empty"},
        {Region::Complement(Region::Union(a, b)),
         "Complement (Shape (Rectangle 1.0 1.0) `Union` Shape (Rectangle 2.0 2.0))"},
    };
    for (const auto& c : cases) EXPECT_EQ(pavo::show(c.r), c.text);
    EXPECT_EQ(pavo::showAt(11, s), "(Shape (Ellipse 0.2 0.2))");
    EXPECT_EQ(pavo::showAt(11, Region::Empty()), "Empty");
    // A Union is bare at the outermost level but bracketed from 6 on.
    EXPECT_EQ(pavo::showAt(6, Region::Union(a, b)),
              "(Shape (Rectangle 1.0 1.0) `Union` Shape (Rectangle 2.0 2.0))");
    EXPECT_EQ(pavo::show(std::vector<Region>{Region::Empty(), a}),
              "[Empty,Shape (Rectangle 1.0 1.0)]");
}

TEST(RegionFields, Accessors) {
    const Region a = sq(1);
    const Region t = Region::Translate({1, 2}, a);
    EXPECT_EQ(t.kind(), Region::Kind::Translate);
    EXPECT_EQ(t.offset(), (geo::FloatPair{1, 2}));
    EXPECT_EQ(t.region().kind(), Region::Kind::Shape);
    EXPECT_EQ(t.region().shape().width(), 1.0f);
    // Offsets and factors are both pairs, yet each accessor answers only for its own kind.
    EXPECT_THROW((void)t.factors(), std::logic_error);
    const Region u = Region::Xor(a, Region::Empty());
    EXPECT_EQ(u.kind(), Region::Kind::Xor);
    EXPECT_EQ(u.left().kind(), Region::Kind::Shape);
    EXPECT_EQ(u.right().kind(), Region::Kind::Empty);
    EXPECT_EQ(Region::Scale({3, 4}, a).factors(), (geo::FloatPair{3, 4}));
}

TEST(RegionFailing, RaisesWhenExaminedOnly) {
    const Region f = Region::failing("nope");
    const Region inside = Region::Complement(Region::Union(sq(1), f));  // building examines nothing
    EXPECT_THROW((void)f.kind(), pavo::Failure);
    // Printing walks down the tree until it meets the failing operand.
    EXPECT_THROW((void)pavo::show(inside), pavo::Failure);
    EXPECT_THROW((void)geo::containsR(f, {0, 0}), pavo::Failure);
    // A single-shape region over a failing shape: the constructor is known,
    // the shape fails.
    const Region s = Region::Shape(Shape::failing("shape"));
    EXPECT_EQ(s.kind(), Region::Kind::Shape);
    EXPECT_THROW((void)geo::containsR(s, {0, 0}), pavo::Failure);
    try {
        (void)f.region();
        // Reached only if region() returned instead of raising.
        FAIL();
    } catch (const pavo::Failure& e) {
        EXPECT_STREQ(e.what(), "nope");
    }
}

}  // namespace

namespace {

// A fold of many unions is one long chain of nodes; letting go of it must not
// need one nested call per node.
TEST(RegionLifetime, LongChainsAreReleasedWithoutDeepRecursion) {
    // Each pass adds a Union whose left operand is a Translate around the previous chain, so
    // release has to cope with nodes of one and of two operands in turn.
    Region r = Region::Empty();
    for (int i = 0; i < 1000000; ++i)
        r = Region::Union(Region::Translate({1, 0}, r), Region::Empty());
    const Region keep = r.left().region().left();  // a shared tail survives its parents
    // This frees only the nodes above keep; the rest of the chain goes when keep is destroyed at
    // the end of the test.
    r = Region::Empty();
    EXPECT_EQ(keep.kind(), Region::Kind::Translate);
    EXPECT_EQ(keep.offset(), (geo::FloatPair{1, 0}));
}

}  // namespace
