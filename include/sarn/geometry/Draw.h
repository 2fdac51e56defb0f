// The drawing window's size and the mapping between inches and its pixels.
//
// Inch space: origin at the window centre, x to the right, y up, 100 pixels
// to the inch, single precision. Pixel space: origin at the top left, y down,
// 64-bit integers. The inch origin is the pixel (300, 250) whatever size the
// window actually has.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <vector>

#include "sarn/geometry/Shape.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Point.h"
#include "sarn/graphics/Window.h"

namespace geo {

// The width and height in pixels of the windows of the run loops and of draw.
inline constexpr std::int64_t xWin = 600;
inline constexpr std::int64_t yWin = 500;

// The nearest single-precision value of n (exact up to 2^24 in magnitude).
float intToFloat(std::int64_t n);

// Pixels to inches: intToFloat(n) / 100, a single-precision division.
float pixelToInch(std::int64_t n);

// Inches to pixels: the single-precision product 100 * x rounded to the
// nearest integer, an exact half to the even one; so inchToPixel(-x) ==
// -inchToPixel(x). A product with no integer value is given a fixed one:
// NaN gives 0, and a product beyond the 64-bit range (infinities included)
// gives the nearest end of that range.
std::int64_t inchToPixel(float x);

// The pixel of an inch point: (300 + inchToPixel x, 250 - inchToPixel y),
// each sum saturating at the ends of the 64-bit range.
pavo::Point trans(InchPoint p);

// The shape drawn about the window centre in the current colour: a polygon
// for rectangles, right triangles and polygons, an ellipse for ellipses.
// Nothing is computed until the graphic first runs; a failing shape, or a
// polygon of no vertices, fails each time the graphic runs.
pavo::Graphic shapeToGraphic(const Shape& s);

// Waits for a space, or for the window's closing (getKey gives code 0), then
// closes the window. Every other character starts the next wait.
void spaceClose(const pavo::Window& w);

namespace detail {

// The pixel coordinates of the inch origin: xWin / 2 and yWin / 2.
inline constexpr std::int64_t xWinHalf = xWin / 2;
inline constexpr std::int64_t yWinHalf = yWin / 2;

// trans of every point, in order.
std::vector<pavo::Point> transAll(const std::vector<InchPoint>& ps);

}  // namespace detail

}  // namespace geo
