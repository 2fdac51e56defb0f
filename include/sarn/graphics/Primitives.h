// Drawing primitives: curves, lines, polygons, Bezier curves and text.
//
// All coordinates are integer pixels in the window's current frame (after the
// window's resize handling: one unit per pixel, origin at the top left, y
// down). Each function only builds a Graphic: nothing is computed or drawn
// until the graphic runs, and it draws in whatever colour is current. The
// vertices a graphic computes are computed on its first run and kept with it,
// so replays re-emit them.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <string>
#include <vector>

#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Point.h"

namespace pavo {

// A filled ellipse inscribed in the box of two opposite corners (any order).
// Saves and restores the matrix and matrix mode, also when drawing fails.
Graphic ellipse(Point p1, Point p2);

// The outline of the part of the ellipse inscribed in the box of p1 and p2
// from `start` to `start + extent` degrees (single precision; 0 at the right,
// 90 at the top, counter-clockwise on the screen), as one line strip.
Graphic arc(Point p1, Point p2, float start, float extent);

// A filled ellipse inscribed in the parallelogram with corner p0 whose two
// adjacent corners are the corners of the box of p1 and p2 with both
// coordinates smallest and both largest. Absolute vertices; the matrix is not
// touched.
Graphic shearEllipse(Point p0, Point p1, Point p2);

// A line strip of the two points.
Graphic line(Point p1, Point p2);

// An open line strip through the points in order. Building never fails;
// running the graphic of an empty list fails after the strip was opened (and
// closes it first).
Graphic polyline(std::vector<Point> ps);

// A filled GL polygon through the points as given (GL fills convex outlines
// only; nothing is checked or reordered). An empty list fails when run, like
// polyline.
Graphic polygon(std::vector<Point> ps);

// The Bezier curve of the control points, sampled about every 8 pixels of
// the control polygon's length and drawn with polyline. An empty list draws
// nothing. The strip always starts at the first control point, and ends at
// the last whenever neighbouring points are less than 2^24 pixels apart.
//
// Work bound: each sample is a de Casteljau construction of n(n - 1) / 2
// interpolations for n control points (the two end samples need none when
// they are known exactly). One graphic spends at most 2^26 = 67,108,864
// interpolations on its samples (a fifth of a second or less): past that the
// samples are thinned to every j-th parameter, the first and the last kept,
// j the smallest stride within the budget. Every curve of up to 64 points
// across a window of 600 by 500 pixels stays far below it (12.4 million at
// most) and keeps every sample. A curve whose single sample exceeds the
// budget (more than 11,585 points) draws only its two ends, the last
// control point standing for the sample at 1 when that is not known exactly.
Graphic polyBezier(std::vector<Point> ps);

// The string in the fixed 8x16 font, the first cell's top left corner at p,
// one cell per byte (the byte is the character code 0..255, no line
// breaking), the pen advancing 8 pixels. Leaves the matrix as it found it
// and two-dimensional texturing disabled.
Graphic text(Point p, std::string s);

}  // namespace pavo
