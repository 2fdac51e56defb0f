// Internals of the drawing primitives, shared with the graphics regions and
// reachable by tests. No promise outside graphics/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "graphics/detail/gl.h"
#include "sarn/graphics/Point.h"

namespace pavo::detail {

// glBegin now, glEnd on every way out: a failure of the drawing or an
// exception from a GL call unwinding through the primitive included, so the
// GL is never left inside glBegin.
struct OpenPrimitive {
    explicit OpenPrimitive(GLenum mode) { gl.Begin(mode); }
    ~OpenPrimitive() { gl.End(); }
    OpenPrimitive(const OpenPrimitive&) = delete;
    OpenPrimitive& operator=(const OpenPrimitive&) = delete;
};

// (x, y, w, h): the smaller x and y of the two corners and the absolute
// differences of the coordinates. Integer arithmetic wraps like the
// system's Int (two's complement) rather than overflowing.
using IntBox = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
using FloatBox = std::tuple<float, float, float, float>;

IntBox pixelBox(Point p1, Point p2);
// pixelBox, each integer then rounded to the nearest float.
FloatBox floatBox(Point p1, Point p2);

// The most angles below the stop that one sequence produces; see angleSteps.
inline constexpr std::size_t maxAngleSteps = std::size_t{1} << 20;

// start, start+step, start+2 steps, ... (each the previous plus step, in
// single precision) while below stop, then stop itself. To stay finite on
// degenerate input the sequence also ends (with stop) as soon as adding the
// step no longer increases the running value (a zero, negative or NaN step,
// infinite or NaN angles, a step too small to register) or maxAngleSteps
// angles have been produced.
std::vector<float> angleSteps(float start, float stop, float step);

struct Vertex2 {
    float x = 0, y = 0;
    friend bool operator==(const Vertex2&, const Vertex2&) = default;
};

// (rx * cos t, ry * sin t) for each t of angleSteps(start, stop, step).
std::vector<Vertex2> ellipseVertices(float rx, float ry, float start, float stop, float step);

// glVertex3f(x, y, 0) for each vertex, in order.
void emitVertices(const std::vector<Vertex2>& vs);

// Each point as its nearest-float vertex, x before y.
std::vector<Vertex2> pointVertices(const std::vector<Point>& ps);

// The length of the control polygon: the sum, from the last segment
// backwards, of sqrtf of each squared integer segment length.
float pathLength(const std::vector<Point>& ps);

// de Casteljau on integer points, truncating toward zero at every level.
// `ps` must not be empty.
Point bezierPoint(const std::vector<Point>& ps, float t);

// The most interpolations the samples of one polyBezier may cost; see
// bezierSamples and polyBezier's contract.
inline constexpr std::uint64_t bezierBudget = std::uint64_t{1} << 26;

// The samples polyBezier draws for the non-empty control points `ps`:
// bezierPoint at each parameter of angleSteps(0, 1, 1 / (pathLength / 8)),
// with the work bounded by `budget` interpolations. A sample costs
// n(n - 1) / 2 interpolations for n points, except the two ends, which are
// known without interpolating: t = 0 always gives the first point, and t = 1
// the last whenever every neighbouring difference survives its conversion to
// float. When the interior samples would cost more than what the ends leave
// of the budget, only every j-th parameter is kept (counting from 0, the
// last always kept), j the smallest stride that fits. If one sample alone
// costs more than the budget and t = 1 is not known, the last sample is
// taken to be the last control point.
std::vector<Point> bezierSamples(const std::vector<Point>& ps, std::uint64_t budget = bezierBudget);

}  // namespace pavo::detail
