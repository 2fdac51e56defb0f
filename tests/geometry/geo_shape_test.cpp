/*
 * Fixes the area of shapes to the exact float, along with distances, printed text, field access
 * and the behaviour of failing shapes. Areas are compared without tolerance, so reordering the
 * arithmetic can break a case even if the formula stays mathematically the same. A polygon without
 * vertices can be built and printed but has no area, and that case runs in a child process because
 * it ends the program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sarn/geometry/Shape.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"
#include "support/child.h"

using geo::InchPoint;
using geo::Shape;

namespace {

struct AreaCase {
    const char* name;
    Shape shape;
    float expected;
};

// Signs carry through the products, so one negative side gives a negative area. Exchanging the
// radii 0.1 and 3.1 changes the last bit, which fixes the order of multiplication. A polygon is
// summed as a fan of triangles from its first vertex, each counted as positive. Starting the
// dented outline at (4, 0) adds triangles of 4 and 8 to give 12, though the outline encloses 4;
// starting at (0, 0) adds 2 and 2.
TEST(ShapeArea, MatchesTheFormulasToTheLastBit) {
    const AreaCase cases[] = {
        {"rectangle", Shape::Rectangle(6, 5), 30.0f},
        {"rectangle one negative side", Shape::Rectangle(-2, 3), -6.0f},
        {"rectangle two negative sides", Shape::Rectangle(-2, -3), 6.0f},
        {"unit circle", Shape::Ellipse(1, 1), 3.1415927410125732f},
        {"thin ellipse", Shape::Ellipse(0.1f, 3.1f), 0.9738937f},
        {"thin ellipse, radii exchanged", Shape::Ellipse(3.1f, 0.1f), 0.97389376f},
        {"ellipse negative radius", Shape::Ellipse(-1, 2), -6.2831855f},
        {"right triangle", Shape::RtTriangle(3, 4), 6.0f},
        {"right triangle negative side", Shape::RtTriangle(-2, 3), -3.0f},
        {"unit right triangle", Shape::RtTriangle(1, 1), 0.5f},
        {"triangle as polygon", Shape::Polygon({{0, 0}, {1, 0}, {0, 1}}), 0.5000001f},
        {"unit square", Shape::Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1.0000002f},
        {"unit square clockwise", Shape::Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1.0000002f},
        {"2 by 1", Shape::Polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}}), 1.9999993f},
        {"0.3 by 0.7", Shape::Polygon({{0, 0}, {0.3f, 0}, {0.3f, 0.7f}, {0, 0.7f}}), 0.21000007f},
        {"0.3 by 0.7 clockwise", Shape::Polygon({{0, 0}, {0, 0.7f}, {0.3f, 0.7f}, {0.3f, 0}}),
         0.21000005f},
        {"fan outside the outline", Shape::Polygon({{4, 0}, {1, 1}, {0, 4}, {0, 0}}), 12.0f},
        {"same outline from (0,0)", Shape::Polygon({{0, 0}, {4, 0}, {1, 1}, {0, 4}}), 4.0000005f},
        {"near collinear, positive", Shape::Polygon({{0, 0}, {0.1f, 0.1f}, {0.5f, 0.5f}}),
         5.8066762e-5f},
        {"collinear", Shape::Polygon({{0, 0}, {1, 1}, {2, 2}}), 0.0f},
        {"one vertex", Shape::Polygon({{1, 2}}), 0.0f},
        {"two vertices", Shape::Polygon({{1, 2}, {3, 4}}), 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(geo::area(c.shape), c.expected) << c.name;
    EXPECT_EQ(geo::area(Shape::RtTriangle(1, 1)), 0.5f);
    // The same triangle as a polygon is two float steps above 0.5, as it takes the general route
    // with its rounding. The unit square below comes to exactly twice this value.
    EXPECT_EQ(geo::area(Shape::Polygon({{0, 0}, {1, 0}, {0, 1}})), 0.5f + std::ldexp(1.0f, -23));
    EXPECT_EQ(geo::area(Shape::Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})),
              1.0f + std::ldexp(1.0f, -22));
}

// These points are collinear, so the quantity under the square root should be 0; rounding takes it
// below zero, and the root of a negative number is NaN.
TEST(ShapeArea, RoundingBelowZeroGivesNaN) {
    EXPECT_TRUE(std::isnan(geo::area(Shape::Polygon({{0, 0}, {0.1f, 0.1f}, {0.8f, 0.8f}}))));
}

TEST(ShapeArea, EmptyPolygonEndsTheProgram) {
    auto r = sarntest::runChild([] { (void)geo::area(Shape::Polygon({})); });
    EXPECT_EQ(r.exitCode, 1);
    // Only the text from the colon on is compared, so whatever is printed before it may vary.
    EXPECT_NE(r.err.find(": Shape:(88,3)-(95,37): Non-exhaustive patterns in function area\n"),
              std::string::npos)
        << r.err;
    // Building and printing it is fine.
    EXPECT_EQ(pavo::show(Shape::Polygon({})), "Polygon []");
}

TEST(DistBetween, Cases) {
    EXPECT_EQ(geo::distBetween({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(geo::distBetween({3, 4}, {0, 0}), 5.0f);
    EXPECT_EQ(geo::distBetween({1.5f, -2.25f}, {1.5f, -2.25f}), 0.0f);
    // The distance itself would fit, but 2e19 squared is 4e38, above the largest float of about
    // 3.4e38, so the sum is already infinite before the root.
    EXPECT_EQ(geo::distBetween({0, 0}, {2e19f, 0}), std::numeric_limits<float>::infinity());
}

// Negative arguments are bracketed, -0.0 included, but not inside the pairs of a vertex list,
// where commas separate them.
TEST(ShapeText, Forms) {
    EXPECT_EQ(pavo::show(Shape::Rectangle(6, 5)), "Rectangle 6.0 5.0");
    EXPECT_EQ(pavo::show(Shape::RtTriangle(1, -2)), "RtTriangle 1.0 (-2.0)");
    EXPECT_EQ(pavo::show(Shape::Ellipse(-0.0f, 0.5f)), "Ellipse (-0.0) 0.5");
    EXPECT_EQ(pavo::show(Shape::Polygon({{0, 0}, {1, -1}})), "Polygon [(0.0,0.0),(1.0,-1.0)]");
    EXPECT_EQ(pavo::show(geo::square(2)), pavo::show(Shape::Rectangle(2, 2)));
    EXPECT_EQ(pavo::show(geo::circle(0.5f)), "Ellipse 0.5 0.5");
    EXPECT_EQ(pavo::showAt(11, Shape::Ellipse(0.2f, 0.2f)), "(Ellipse 0.2 0.2)");
    // An empty vertex list is still an argument, so brackets are needed here too.
    EXPECT_EQ(pavo::showAt(11, Shape::Polygon({})), "(Polygon [])");
    EXPECT_EQ(pavo::showAt(10, Shape::Rectangle(1, 2)), "Rectangle 1.0 2.0");
    EXPECT_EQ(pavo::show(std::vector<Shape>{Shape::Rectangle(1, 2), Shape::Ellipse(1, 1)}),
              "[Rectangle 1.0 2.0,Ellipse 1.0 1.0]");
}

TEST(ShapeFields, KindsAndFields) {
    const Shape r = Shape::Rectangle(1, 2);
    EXPECT_EQ(r.kind(), Shape::Kind::Rectangle);
    EXPECT_EQ(r.width(), 1.0f);
    EXPECT_EQ(r.height(), 2.0f);
    // An accessor that does not belong to the shape's kind raises logic_error instead of returning
    // another field's number.
    EXPECT_THROW((void)r.xRadius(), std::logic_error);
    const Shape p = Shape::Polygon({{1, 2}});
    EXPECT_EQ(p.kind(), Shape::Kind::Polygon);
    EXPECT_EQ(p.vertices(), (std::vector<InchPoint>{{1, 2}}));
    EXPECT_THROW((void)p.first(), std::logic_error);
    EXPECT_EQ(Shape::RtTriangle(3, 4).ySide(), 4.0f);
    EXPECT_EQ(Shape::Ellipse(3, 4).xRadius(), 3.0f);
}

TEST(ShapeFailing, RaisesOnEveryExaminationAndNotBefore) {
    const Shape f = Shape::failing("boom");
    const Shape copy = f;  // copying examines nothing
    // True only for a Failure with exactly this message. A body that returns normally gives false,
    // and an exception of another type leaves the lambda and fails the test.
    auto raises = [](auto&& body) {
        try {
            body();
        } catch (const pavo::Failure& e) {
            return std::string(e.what()) == "boom";
        }
        return false;
    };
    EXPECT_TRUE(raises([&] { (void)copy.kind(); }));
    // On a failing shape the stored failure comes first, before any check of whether the accessor
    // fits the kind.
    EXPECT_TRUE(raises([&] { (void)f.first(); }));
    EXPECT_TRUE(raises([&] { (void)f.vertices(); }));
    EXPECT_TRUE(raises([&] { (void)geo::area(f); }));
    EXPECT_TRUE(raises([&] { (void)pavo::show(f); }));
}

}  // namespace
