/*
 * Draws graphics into one shared GL canvas and checks which pixels were painted. A typical test
 * draws, takes the image with painted(), then queries it by pixel or by total count. Since the
 * canvas outlives each test, GL state that one draw leaves behind can affect later draws, and
 * several tests look for such leftovers.
 */
#include <gtest/gtest.h>

#include <array>

#include "graphics/detail/font8x16.h"
#include "prim_pixels.h"
#include "sarn/graphics/Pavo.h"

using namespace pavo;
using primtest::Canvas;

namespace {
// Built on the first call and kept until exit. Tests call this before any direct GL query.
Canvas& canvas() {
    static Canvas c(300, 260);
    return c;
}

std::array<float, 16> projection() {
    std::array<float, 16> m{};
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}
}  // namespace

TEST(PrimPixels, TextCellsLandAtTheirPixelsUpright) {
    Canvas& c = canvas();
    const std::string s = "Ab#g\x01\xe9";
    c.draw(withColor(White, text({100, 200}, s)));
    auto img = c.painted();
    std::size_t lit = 0;
    for (std::size_t k = 0; k < s.size(); ++k) {
        // Without the cast, \xe9 would be -23 where char is signed and index before the table; as
        // unsigned it is 233.
        const auto code = static_cast<unsigned char>(s[k]);
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b) {
                // The high bit is the leftmost pixel: b = 0 tests 0x80 and b = 7 tests 0x01. Row 0
                // is the top of the cell, so a flipped glyph fails.
                const bool ink = detail::font8x16[code][r] & (0x80 >> b);
                lit += ink;
                EXPECT_EQ(c.at(img, 100 + 8 * static_cast<int>(k) + b, 200 + r), ink)
                    << "char " << k << " row " << r << " column " << b;
            }
    }
    // Nothing outside the cells.
    EXPECT_EQ(Canvas::count(img), lit);
    // Keeps the test from passing on blank glyphs with nothing drawn, where both counts would be
    // 0.
    EXPECT_GT(lit, 50u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST(PrimPixels, TextTakesTheCurrentColourAndLeavesNoTexture) {
    Canvas& c = canvas();
    // A rectangle drawn after text is untextured: every pixel of it painted.
    c.draw(withColor(
        Red, overGraphic(polygon({{10, 10}, {50, 10}, {50, 30}, {10, 30}}), text({10, 40}, "xy"))));
    auto img = c.painted();
    std::size_t inRect = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x) inRect += c.at(img, x, y);
    EXPECT_EQ(inRect, 40u * 20u);
    std::array<unsigned char, 4> px{};
    // glReadPixels counts rows from the bottom, so row 20 from the top of a 260-high canvas is
    // 239.
    glReadPixels(20, c.height() - 1 - 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 0);
}

TEST(PrimPixels, CurvesAndTextLeaveTheMatrixAsTheyFoundIt) {
    Canvas& c = canvas();
    const auto before = projection();
    GLint modeBefore = 0;
    glGetIntegerv(GL_MATRIX_MODE, &modeBefore);
    const Graphic gs[] = {ellipse({10, 10}, {90, 60}), arc({10, 10}, {90, 60}, 30, 200),
                          text({5, 5}, "matrix"), shearEllipse({0, 0}, {40, 0}, {60, 40})};
    for (const Graphic& g : gs) {
        c.draw(g);
        // Exact float comparison is intended: the matrix must come back unchanged, not merely
        // close.
        EXPECT_EQ(projection(), before);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, modeBefore);
    }
    // A polygon after an ellipse lands where it would alone.
    c.draw(withColor(White, polygon({{200, 200}, {220, 200}, {220, 220}, {200, 220}})));
    auto alone = c.painted();
    c.draw(withColor(White, overGraphic(polygon({{200, 200}, {220, 200}, {220, 220}, {200, 220}}),
                                        ellipse({10, 10}, {90, 60}))));
    auto after = c.painted();
    // The five-pixel margin around the square exposes a shift in any direction, and the ellipse
    // ends well short of it.
    for (int y = 195; y < 225; ++y)
        for (int x = 195; x < 225; ++x) EXPECT_EQ(c.at(after, x, y), c.at(alone, x, y));
}

TEST(PrimPixels, EllipseFillsItsBox) {
    Canvas& c = canvas();
    c.draw(withColor(Blue, ellipse({50, 50}, {150, 150})));
    auto img = c.painted();
    EXPECT_TRUE(c.at(img, 100, 100));
    EXPECT_TRUE(c.at(img, 52, 100));
    EXPECT_TRUE(c.at(img, 100, 147));
    EXPECT_FALSE(c.at(img, 55, 55));  // corner of the box, outside the circle
    EXPECT_FALSE(c.at(img, 151, 100));
    // A disc of radius 50: about pi * 2500 pixels.
    const double n = static_cast<double>(Canvas::count(img));
    // The expected area is about 7854. A radius wrong by one pixel would change it by about 314,
    // far beyond the tolerance of 60.
    EXPECT_NEAR(n, 3.14159 * 2500, 60);
}
