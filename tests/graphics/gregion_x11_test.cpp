#include <gtest/gtest.h>

#include "prim_pixels.h"
#include "sarn/graphics/Pavo.h"

using namespace pavo;
using primtest::Canvas;

namespace {
Canvas& canvas() {
    static Canvas c;
    return c;
}
}  // namespace

TEST(GRegionPixels, TheStencilHasEightBitsAndStartsClear) {
    GLint bits = 0;
    canvas();
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    EXPECT_EQ(bits, 8);
    canvas().draw(Graphic::of([] {}));
    EXPECT_EQ(canvas().maxStencil(), 0u);
}

TEST(GRegionPixels, EllipseAtomCoversTheSamePixelsAsEllipse) {
    Canvas& c = canvas();
    for (auto [p, q] : {std::pair<Point, Point>{{10, 10}, {150, 120}},
                        {{100, 20}, {40, 150}},
                        {{60, 60}, {72, 72}},
                        {{3, 7}, {190, 13}}}) {
        c.draw(withColor(White, ellipse(p, q)));
        auto direct = c.painted();
        c.draw(withColor(White, drawRegion(createEllipse(p, q))));
        auto viaRegion = c.painted();
        EXPECT_GT(Canvas::count(direct), 0u) << show(p) << show(q);
        EXPECT_EQ(direct, viaRegion) << show(p) << show(q);
        EXPECT_EQ(c.maxStencil(), 0u);
    }
}

TEST(GRegionPixels, ExclusiveOrLeavesTheOverlapUnpainted) {
    Canvas& c = canvas();
    GRegion a = createEllipse({20, 20}, {120, 120});  // centre (70, 70), radius 50
    GRegion b = createEllipse({80, 20}, {180, 120});  // centre (130, 70)
    c.draw(withColor(Red, drawRegion(xorRegion(a, b))));
    auto img = c.painted();
    EXPECT_TRUE(c.at(img, 40, 70));    // only in a
    EXPECT_TRUE(c.at(img, 160, 70));   // only in b
    EXPECT_FALSE(c.at(img, 100, 70));  // in both
    EXPECT_FALSE(c.at(img, 100, 50));
    EXPECT_FALSE(c.at(img, 5, 5));  // in neither
    EXPECT_EQ(c.maxStencil(), 0u);
    // The union paints the overlap too, once per conjunction, in one colour.
    c.draw(withColor(Red, drawRegion(orRegion(a, b))));
    EXPECT_TRUE(c.at(c.painted(), 100, 70));
}

TEST(GRegionPixels, DifferenceCutsAHole) {
    Canvas& c = canvas();
    GRegion hole =
        diffRegion(createRectangle({20, 20}, {180, 140}), createEllipse({60, 40}, {140, 120}));
    c.draw(withColor(Green, drawRegion(hole)));
    auto img = c.painted();
    EXPECT_TRUE(c.at(img, 25, 25));    // rectangle corner
    EXPECT_TRUE(c.at(img, 170, 80));   // beside the hole
    EXPECT_FALSE(c.at(img, 100, 80));  // hole centre
    EXPECT_FALSE(c.at(img, 10, 10));   // outside
    EXPECT_EQ(c.maxStencil(), 0u);
    // The rectangle covers exactly its box: 160 x 120 pixels before the cut.
    c.draw(withColor(Green, drawRegion(createRectangle({20, 20}, {180, 140}))));
    EXPECT_EQ(Canvas::count(c.painted()), 160u * 120u);
}

TEST(GRegionPixels, TheStencilIsClearAfterEveryRegion) {
    Canvas& c = canvas();
    GRegion r1 = createRectangle({10, 10}, {100, 100});
    GRegion e1 = createEllipse({50, 30}, {190, 150});
    GRegion p1 = createPolygon({{0, 0}, {150, 10}, {80, 140}});
    const GRegion regions[] = {
        {},
        createPolygon({}),
        createRectangle({0, 0}, {0, 0}),
        r1,
        complementRegion(r1),
        andRegion(r1, r1),                    // [A, A]: n = 2
        andRegion(r1, complementRegion(r1)),  // [A, -A]: nothing
        xorRegion(xorRegion(r1, e1), p1),
        diffRegion(orRegion(r1, e1), p1),
        andRegion(andRegion(r1, e1), p1),
        {Conjunction(300, r1[0][0])},  // counting saturates
        createPolygon({{10, 10}, {150, 10}, {150, 150}, {80, 40}, {10, 150}}),  // not convex
        createPolygon({{10, 10}, {150, 150}, {150, 10}, {10, 150}}),            // crossing
    };
    for (const GRegion& r : regions) {
        c.draw(withColor(Yellow, drawRegion(r)));
        EXPECT_EQ(c.maxStencil(), 0u) << show(r).substr(0, 200);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    }
}

TEST(GRegionPixels, RepeatedAndSelfCancellingAtoms) {
    Canvas& c = canvas();
    GRegion r = createRectangle({10, 10}, {100, 100});
    c.draw(withColor(White, drawRegion(andRegion(r, r))));
    EXPECT_EQ(Canvas::count(c.painted()), 90u * 90u);  // counted twice, painted once
    c.draw(withColor(White, drawRegion(andRegion(r, complementRegion(r)))));
    EXPECT_EQ(Canvas::count(c.painted()), 0u);
    // The complement alone paints nothing: it has no Pos atom.
    c.draw(withColor(White, drawRegion(complementRegion(r))));
    EXPECT_EQ(Canvas::count(c.painted()), 0u);
    // 300 copies of one atom: every pixel counts 255 (saturated), the reference
    // clamps to 255, so the rectangle is painted as the algebra says.
    c.draw(withColor(White, drawRegion({Conjunction(300, r[0][0])})));
    EXPECT_EQ(Canvas::count(c.painted()), 90u * 90u);
}
