// The demonstration animations of the time-based library: a rubber ball, a
// revolving ball, planets, flashing balls, a sheet of snapshots, animated
// text and two kaleidoscopes, with the actions that show them.
//
// Geometry is in single-precision inches (origin at the window centre, x to
// the right, y up, 100 pixels to the inch) in the 600 by 500 pixel window of
// the frame loop. Every frame of the actions main1 ... main8 starts from a
// window cleared to black; main4book and main8book are still pictures drawn
// on a white sheet.
//
// The named values are program-wide constants, built on their first use and
// shared afterwards: a behaviour used by several scenes (flashingBall inside
// revolvingBalls and main6) is one and the same behaviour. They are
// conversion objects: use them where their type is expected, or take the
// value with `*` (`*flashingBall`); behaviours sample directly
// (`flashingBall(t)`).
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/animation/Behavior.h"
#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/geometry/Shape.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/ProgramValue.h"

namespace animation {

namespace detail {

const std::vector<pavo::Color>& spectrumValue();
const Behavior<geo::Picture>& revolvingBallBValue();
const Behavior<pavo::Color>& flashValue();
const Behavior<geo::Picture>& flashingBallValue();
const Behavior<geo::Picture>& revolvingBallsValue();
const std::vector<geo::Picture>& snapshotFramesValue();
const geo::Picture& main4bookValue();
const Behavior<geo::Picture>& kaleido1Value();
const Behavior<geo::Picture>& kaleido2Value();
const geo::Picture& wbgValue();

}  // namespace detail

// ---- plain functions of time ---------------------------------------------------

// The time step between neighbouring snapshots of main4book: pi / 8 in single
// precision, 0.3926991.
inline constexpr float dt = 3.14159274f / 8.0f;

// "The time is: " followed by the shortest decimal form of t that reads back
// as the same float: 0.0, 5.0e-2 (below 0.1), 0.1, 12.0, 1234.5 ...
std::string tellTime(Time t);

// Ellipse(sin t, cos t): radii that go negative during part of each turn,
// drawn like their absolute values.
geo::Shape rubberBall(Time t);

// A ball of radius 0.2 inch centred at (sin t, cos t): at the top of the unit
// circle at t = 0, going round clockwise once every 2 pi seconds.
geo::Region revolvingBall(Time t);

// The red rubber ball over the yellow revolving ball.
geo::Picture planets(Time t);

// ---- behaviours ------------------------------------------------------------------

// The revolving ball in red.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::revolvingBallBValue>
    revolvingBallB{};

// Red while sin t > 0, yellow otherwise (so yellow at t = 0).
inline constexpr pavo::ProgramValue<Behavior<pavo::Color>, &detail::flashValue> flash{};

// The revolving ball in the colour of flash at 8 t: it changes every pi / 8
// seconds.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::flashingBallValue>
    flashingBall{};

// Eight flashing balls evenly spaced on the unit circle: ball k is
// flashingBall shifted in time by k pi / 4, ball 0 uppermost.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::revolvingBallsValue>
    revolvingBalls{};

// ---- the snapshot sheet -------------------------------------------------------------

// Nine snapshots of the planets (the ball blue), each shrunk to 2/3 and set in
// a cell of a 3 by 3 grid: column x and row y for x = -1, 0, 1 (outer) and
// y = 1, 0, -1 (inner), at time dt * ((4 + x) - 3 y), so 0 at the top left to
// pi at the bottom right, reading row by row.
inline constexpr pavo::ProgramValue<std::vector<geo::Picture>, &detail::snapshotFramesValue>
    snapshotFrames{};

// The snapshots laid on the white 6 by 5 inch sheet. The fold of the frames
// keeps EmptyPic uppermost, which draw paints as nothing but picToGraphic
// turns into a clear: show this sheet with geo::draw.
inline constexpr pavo::ProgramValue<geo::Picture, &detail::main4bookValue> main4book{};

// ---- kaleidoscopes ----------------------------------------------------------------

// The seven colours after Black, in order: Blue ... White.
inline constexpr pavo::ProgramValue<std::vector<pavo::Color>, &detail::spectrumValue> spectrum{};

// A vertex function: an angle in radians to a point behaviour (inches).
using VertexFunction = std::function<Behavior<geo::InchPoint>(float)>;

// n copies of the polygon whose vertex j is f(a_j), copy k turned clockwise by
// a_k = k * (2 pi / n) and painted in spectrum[k mod 7], copy 0 uppermost; the
// whole figure turned by pi * sin(slowTime). EmptyPic at every time when
// n <= 0.
Behavior<geo::Picture> kaleido(int n, const VertexFunction& f);

// At t, with u = slowTime at t and s = x * (u + 1):
// (2 cos(x cos s + s), 2 |sin(u sin s - s)|).
Behavior<geo::InchPoint> kaleidoVertex1(float x);

// At t, with u = slowTime at t and s = x + u sin(x u):
// (2 |sin(x s + u)|, 2 |cos(s + u)|).
Behavior<geo::InchPoint> kaleidoVertex2(float x);

// kaleido 6 kaleidoVertex1: six copies, Blue to Yellow.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::kaleido1Value> kaleido1{};

// kaleido 9 kaleidoVertex2: nine copies, Blue to White, then Blue and Green.
inline constexpr pavo::ProgramValue<Behavior<geo::Picture>, &detail::kaleido2Value> kaleido2{};

// A white rectangle of 6 by 5 inches covering the whole window.
inline constexpr pavo::ProgramValue<geo::Picture, &detail::wbgValue> wbg{};

// ---- the demonstration actions --------------------------------------------------------
//
// Each runs the frame loop in a 600 by 500 window of its own and returns when
// the space bar or the close button ends it.

void main1();  // "Animated Shape": the rubber ball in blue
void main2();  // "Animated Text": tellTime at pixel (100, 200), in white
void main3();  // "Animated Region": the revolving ball in yellow
void main4();  // "Animated Picture": the planets
void main5();  // "Revolving Ball Behavior": revolvingBallB
void main6();  // "Flashing Ball": flashingBall
void main7();  // "Lots of Flashing Balls": revolvingBalls

// "kaleido1 (close window for next demo)" with kaleido1, and when that window
// ends, "kaleido2" with kaleido2 (its clock starting again at 0).
void main8();

// The still of kaleido1 at t over the white sheet, in a window titled
// "Kaleidoscope Snapshots" drawn with geo::draw; returns when the window is
// closed (the space bar or the close button).
void main8book(Time t);

// The same function as main8book.
inline constexpr void (&x)(Time) = main8book;

}  // namespace animation
