/*
 * Pins down how inches become window pixels and which GL calls a shape turns into. The conversion
 * tests compare numbers directly. The drawing tests run a graphic while a recording is alive and
 * compare its calls with those of a primitive written out in pixels. A graphic has to be run
 * before it shows anything, so both the successful and the failing cases are judged by what run
 * does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sarn/geometry/Draw.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Primitives.h"

using geo::Shape;
using pavo::Point;

namespace {

TEST(InchToPixel, RoundsTheSinglePrecisionProductHalfToEven) {
    const struct {
        float inches;
        std::int64_t pixels;
    } cases[] = {
        {0.125f, 12},
        {0.375f, 38},
        {-0.125f, -12},
        {-0.375f, -38},
        {0.005f, 0},
        {0.015f, 2},
        {0.0f, 0},
        {-0.0f, 0},
        {1.0f, 100},
        {-2.5f, -250},
        {0.126f, 13},
        {-0.124f, -12},
        {0.025f, 2},
        {0.035f, 4},
        {0.01f, 1},
        {3.0f, 300},
        {1048576.0f, 104857600},
    };
    for (const auto& c : cases) EXPECT_EQ(geo::inchToPixel(c.inches), c.pixels) << c.inches;
}

TEST(InchToPixel, ValuesWithoutAnIntegerPixelAreFixed) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(geo::inchToPixel(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(geo::inchToPixel(inf), kMax);
    EXPECT_EQ(geo::inchToPixel(-inf), kMin);
    EXPECT_EQ(geo::inchToPixel(1e30f), kMax);
    EXPECT_EQ(geo::inchToPixel(-1e30f), kMin);
    // The largest products that still fit are exact.
    const float justBelow = std::nextafter(9223372036854775808.0f, 0.0f);
    // The expected value repeats the float multiplication because dividing by 100 and multiplying
    // back need not return justBelow itself.
    EXPECT_EQ(geo::inchToPixel(justBelow / 100.0f),
              static_cast<std::int64_t>(100.0f * (justBelow / 100.0f)));
    // trans saturates where the sum would overflow, and only there.
    EXPECT_EQ(geo::trans({inf, inf}), (Point{kMax, kMin + 251}));
    // Here x is kMin + 300, which fits, while 250 - kMin would overflow and stops at kMax. In the
    // line above, 250 - kMax is exactly kMin + 251.
    EXPECT_EQ(geo::trans({-inf, -inf}), (Point{kMin + 300, kMax}));
    EXPECT_EQ(geo::trans({std::nanf(""), std::nanf("")}), (Point{300, 250}));
}

TEST(PixelToInch, InvertsInchToPixel) {
    EXPECT_EQ(geo::pixelToInch(600), 6.0f);
    EXPECT_EQ(geo::pixelToInch(500), 5.0f);
    for (std::int64_t n = -700; n <= 700; ++n)
        ASSERT_EQ(geo::inchToPixel(geo::pixelToInch(n)), n) << n;
    // 16777217 is 2^24 + 1, halfway between two floats.
    EXPECT_EQ(geo::intToFloat(16777217), 16777216.0f);  // nearest, half to even
    EXPECT_EQ(geo::intToFloat(-3), -3.0f);
}

// The origin in inches is the window centre and y is flipped: (-3, 2.5) gives 300 - 300 and 250 -
// 250, the top left corner.
TEST(Trans, Corners) {
    EXPECT_EQ(geo::trans({0, 0}), (Point{300, 250}));
    EXPECT_EQ(geo::trans({-3, 2.5f}), (Point{0, 0}));
    EXPECT_EQ(geo::trans({3, -2.5f}), (Point{600, 500}));
    EXPECT_EQ(geo::detail::transAll({{0, 0}, {-3, 2.5f}, {3, -2.5f}}),
              (std::vector<Point>{{300, 250}, {0, 0}, {600, 500}}));
    EXPECT_EQ(geo::xWin, 600);
    EXPECT_EQ(geo::yWin, 500);
    EXPECT_EQ(geo::detail::xWinHalf, 300);
    EXPECT_EQ(geo::detail::yWinHalf, 250);
}

std::vector<pavo::GlCall> callsOf(const pavo::Graphic& g) {
    pavo::GlRecording rec;
    g.run();
    return rec.calls();
}

// Halving comes before rounding, so sides of 0.05 and 0.03 give half sides of 2.5 and 1.5 pixels,
// both rounded to 2, and draw the same square. A side of 0.01 gives 0.5, which rounds to 0, and
// all four corners fall on the centre.
TEST(ShapeToGraphic, DrawsThePrimitiveAboutTheCentre) {
    const struct {
        const char* name;
        Shape shape;
        pavo::Graphic expected;
    } cases[] = {
        {"rectangle", Shape::Rectangle(1, 0.5f),
         pavo::polygon({{250, 275}, {250, 225}, {350, 225}, {350, 275}})},
        {"small square", Shape::Rectangle(0.05f, 0.05f),
         pavo::polygon({{298, 252}, {298, 248}, {302, 248}, {302, 252}})},
        {"odd hundredths", Shape::Rectangle(0.03f, 0.03f),
         pavo::polygon({{298, 252}, {298, 248}, {302, 248}, {302, 252}})},
        {"tiny square", Shape::Rectangle(0.01f, 0.01f),
         pavo::polygon({{300, 250}, {300, 250}, {300, 250}, {300, 250}})},
        {"ellipse", Shape::Ellipse(1, 0.5f), pavo::ellipse({200, 300}, {400, 200})},
        {"negative ellipse", Shape::Ellipse(-1, -0.5f), pavo::ellipse({400, 200}, {200, 300})},
        {"right triangle", Shape::RtTriangle(1, 1),
         pavo::polygon({{300, 250}, {400, 250}, {300, 150}})},
        {"polygon", Shape::Polygon({{-3, 2.5f}, {3, 2.5f}, {0, -2.5f}}),
         pavo::polygon({{0, 0}, {600, 0}, {300, 500}})},
    };
    for (const auto& c : cases) {
        const auto got = callsOf(geo::shapeToGraphic(c.shape));
        EXPECT_EQ(got, callsOf(c.expected)) << c.name << "\n" << pavo::toString(got);
        // Two empty recordings would compare equal, so the calls must also be present.
        EXPECT_FALSE(got.empty()) << c.name;
    }
    // Negative radii draw the very same calls as their magnitudes.
    EXPECT_EQ(callsOf(geo::shapeToGraphic(Shape::Ellipse(-1, -0.5f))),
              callsOf(geo::shapeToGraphic(Shape::Ellipse(1, 0.5f))));
}

// Conversion neither throws nor emits a call, even for a polygon without vertices. Running twice
// shows that a failure is not used up by the first draw.
TEST(ShapeToGraphic, FailuresComeWhenDrawnAndAtEveryDraw) {
    pavo::GlRecording rec;
    const pavo::Graphic empty = geo::shapeToGraphic(Shape::Polygon({}));
    const pavo::Graphic bad = geo::shapeToGraphic(Shape::failing("not turnable"));
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_THROW(empty.run(), pavo::Failure);
    EXPECT_THROW(empty.run(), pavo::Failure);
    EXPECT_THROW(bad.run(), pavo::Failure);
    EXPECT_THROW(bad.run(), pavo::Failure);
}

TEST(ShapeToGraphic, ReplaysTheSameCalls) {
    const pavo::Graphic g = geo::shapeToGraphic(Shape::Ellipse(0.7f, 0.3f));
    EXPECT_EQ(callsOf(g), callsOf(g));
}

}  // namespace
