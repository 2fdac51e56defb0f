#include <gtest/gtest.h>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Show.h"

using geo::Region;
using geo::Shape;
using pavo::createEllipse;
using pavo::createPolygon;
using pavo::createRectangle;

namespace {

Region rect(float w, float h) { return Region::Shape(Shape::Rectangle(w, h)); }
Region ell(float rx, float ry) { return Region::Shape(Shape::Ellipse(rx, ry)); }

struct Case {
    const char* name;
    Region region;
    pavo::GRegion expected;
};

TEST(RegionToGRegion, ListedConversions) {
    const Region r21 = rect(2, 1);
    const Case cases[] = {
        {"rectangle", r21, createRectangle({200, 300}, {400, 200})},
        {"ellipse", ell(1, 0.5f), createEllipse({200, 300}, {400, 200})},
        {"right triangle", Region::Shape(Shape::RtTriangle(1, 2)),
         createPolygon({{300, 250}, {400, 250}, {300, 50}})},
        {"polygon", Region::Shape(Shape::Polygon({{0, 0}, {1, 0}, {1, 1}, {0.5f, 2}})),
         createPolygon({{300, 250}, {400, 250}, {400, 150}, {350, 50}})},
        {"empty polygon", Region::Shape(Shape::Polygon({})), createPolygon({})},
        {"translated", Region::Translate({1, 1}, r21), createRectangle({300, 200}, {500, 100})},
        {"scale around translate",
         Region::Scale({2, 2}, Region::Translate({1, 0}, ell(0.5f, 0.5f))),
         createEllipse({400, 350}, {600, 150})},
        {"translate around scale",
         Region::Translate({1, 0}, Region::Scale({2, 2}, ell(0.5f, 0.5f))),
         createEllipse({300, 350}, {500, 150})},
        {"halves to even", rect(0.25f, 0.75f), createRectangle({288, 288}, {312, 212})},
        {"complement", Region::Complement(r21),
         pavo::diffRegion(createRectangle({0, 500}, {600, 0}),
                          createRectangle({200, 300}, {400, 200}))},
        {"complement below translate", Region::Translate({1, 0}, Region::Complement(r21)),
         pavo::diffRegion(createRectangle({100, 500}, {700, 0}),
                          createRectangle({300, 300}, {500, 200}))},
        {"complement below scale", Region::Scale({0.5f, 0.5f}, Region::Complement(r21)),
         pavo::diffRegion(createRectangle({150, 375}, {450, 125}),
                          createRectangle({250, 275}, {350, 225}))},
        {"complement of empty", Region::Complement(Region::Empty()),
         pavo::diffRegion(createRectangle({0, 500}, {600, 0}), createRectangle({0, 0}, {0, 0}))},
        {"empty", Region::Empty(), createRectangle({0, 0}, {0, 0})},
        {"empty below transforms",
         Region::Translate({1, 2}, Region::Scale({3, 0.5f}, Region::Empty())),
         createRectangle({0, 0}, {0, 0})},
        {"mirrored triangle", Region::Scale({-1, 1}, Region::Shape(Shape::RtTriangle(1, 1))),
         createPolygon({{300, 250}, {200, 250}, {300, 150}})},
        {"zero width", Region::Scale({0, 1}, r21), createRectangle({300, 300}, {300, 200})},
        {"union", Region::Union(r21, ell(1, 1)),
         pavo::orRegion(createRectangle({200, 300}, {400, 200}),
                        createEllipse({200, 350}, {400, 150}))},
        {"intersect", Region::Intersect(ell(1, 1), r21),
         pavo::andRegion(createEllipse({200, 350}, {400, 150}),
                         createRectangle({200, 300}, {400, 200}))},
        {"xor", Region::Xor(r21, ell(1, 1)),
         pavo::xorRegion(createRectangle({200, 300}, {400, 200}),
                         createEllipse({200, 350}, {400, 150}))},
        {"nested operands share the frame",
         Region::Translate({-1, 0}, Region::Union(r21, Region::Scale({2, 1}, r21))),
         pavo::orRegion(createRectangle({100, 300}, {300, 200}),
                        createRectangle({0, 300}, {400, 200}))},
    };
    // The text form tells boxes apart, so comparing it compares the regions.
    ASSERT_NE(pavo::show(createRectangle({200, 300}, {400, 200})),
              pavo::show(createRectangle({200, 300}, {400, 201})));
    for (const auto& c : cases) {
        EXPECT_EQ(pavo::show(geo::regionToGRegion(c.region)), pavo::show(c.expected)) << c.name;
    }
}

TEST(ShapeToGRegion, OffsetAndFactorsActBeforeRounding) {
    // Scaled first, the halves 0.125 and 0.375 become 0.25 and 0.75 inches:
    // no half pixel is left to round, since a vertex is rounded once, after
    // the offset and the factors.
    EXPECT_EQ(
        pavo::show(geo::shapeToGRegion({0.0f, 0.0f}, {2.0f, 2.0f}, Shape::Rectangle(0.25f, 0.75f))),
        pavo::show(createRectangle({275, 325}, {325, 175})));
    EXPECT_EQ(
        pavo::show(geo::shapeToGRegion({1.0f, -1.0f}, {1.0f, 1.0f}, Shape::Ellipse(-0.5f, 0.5f))),
        pavo::show(createEllipse({450, 400}, {350, 300})));
    EXPECT_EQ(pavo::show(geo::detail::regionToGRegionAt({0.5f, 0.0f}, {1.0f, 1.0f}, rect(1, 1))),
              pavo::show(createRectangle({300, 300}, {400, 200})));
}

TEST(RegionToGRegion, WindowRectangleIsSixByFiveInches) {
    const Region& w = geo::detail::windowRectRegion();
    EXPECT_EQ(pavo::show(w), "Shape (Rectangle 6.0 5.0)");
    EXPECT_EQ(&w, &geo::detail::windowRectRegion());
}

TEST(RegionToGRegion, FailingRegionFailsWhenConverted) {
    EXPECT_THROW((void)geo::regionToGRegion(Region::Union(rect(1, 1), Region::failing("bad"))),
                 pavo::Failure);
    EXPECT_THROW((void)geo::regionToGRegion(Region::Shape(Shape::failing("bad"))), pavo::Failure);
}

}  // namespace
