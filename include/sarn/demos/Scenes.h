// The reactive demonstrations: colour behaviours driven by the left mouse
// button, typed characters and the clock; discs that follow the mouse, circle
// the window centre or pulse; balls under gravity; and sample-stream tests
// that apply behaviours to fixed input streams without a window.
//
// Every name below is a program-wide constant, made on first use and kept
// for the program's life. Users share it, with the one-entry caches inside:
// cball1 and ball1 paint the very same color1, and the ten circling pictures
// the very same circ. A constant converts to the value it stands for
// (`const sarn::Behavior<pavo::Color>& c = sarnex::color1;`), gives it with
// `*` or get(), and a behaviour constant applies directly:
// `sarnex::color1(in)`.
//
// Geometry is in inches, origin at the window centre, y up; times are
// single-precision seconds. A picture scene runs in a window through
// `sarnex::test`.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/ProgramValue.h"
#include "sarn/reactive/Sarn.h"

namespace sarnex {

namespace detail {

using ColorB = sarn::Behavior<pavo::Color>;
using RegionB = sarn::Behavior<geo::Region>;
using PictureB = sarn::Behavior<geo::Picture>;

const ColorB& makeColor1();
const ColorB& makeColor1r();
const ColorB& makeColor1h();
const ColorB& makeColor2();
const ColorB& makeColor2r();
const ColorB& makeColor2h();
const ColorB& makeColor3();
const ColorB& makeColor4();
const ColorB& makeColor5();

const RegionB& makeCirc3();
const PictureB& makeBall3();
const RegionB& makePulse();
const PictureB& makePulse1();
const RegionB& makeCirc();
const PictureB& makeCball1();
const PictureB& makeCball1r();
const PictureB& makeCball1h();
const PictureB& makeCball2();
const PictureB& makeCball2r();
const PictureB& makeCball2h();
const PictureB& makeCball3();
const PictureB& makeCball4();
const PictureB& makeCball5();
const PictureB& makeBall1();
const PictureB& makeBall2();
const PictureB& makeBall2x();

const sarn::Stream<sarn::Action>& makeUas();
const sarn::Stream<sarn::Time>& makeTs();
const std::vector<pavo::Color>& makeStream1();
const sarn::Behavior<std::int64_t>& makeCounter();
const std::vector<std::int64_t>& makeStream2();
const geo::Picture& makePb();

}  // namespace detail

// ---- colour demonstrations --------------------------------------------------------
//
// At an occurrence at sample k the old colour still stands at k; the new one
// shows from sample k + 1 on. R, B and Y are the upper-case characters only.

// Red until the first left press, then blue for good.
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor1> color1{};
// Red and blue in turn at every left press, by recursion of untilB.
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor1r> color1r{};
// Red and blue in turn at every left press, one switch handing out blue, red,
// blue, ...
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor1h> color1h{};
// Red until the first left press (then blue) or key press (then yellow).
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor2> color2{};
// Red, then blue after each left press and yellow after each key press, by
// recursion of untilB through one self-referring event.
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor2r> color2r{};
// As color2r, with one switch.
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor2h> color2h{};
// White, then the colour that the latest key chooses: R red, B blue, Y
// yellow, any other white.
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor3> color3{};
// White, then the colour of the latest R, B or Y; other keys keep the colour
// (through a snapshot of color4 itself).
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor4> color4{};
// Red until the first sample whose time is above 5 seconds, then blue.
inline constexpr pavo::ProgramValue<detail::ColorB, detail::makeColor5> color5{};

// ---- moving shapes and bouncing balls -----------------------------------------------

// A disc of radius 0.2 centred on the mouse.
inline constexpr pavo::ProgramValue<detail::RegionB, detail::makeCirc3> circ3{};
// circ3 painted in color4.
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeBall3> ball3{};
// A disc at the origin of radius cos(time) * 0.5 (drawn as its absolute value).
inline constexpr pavo::ProgramValue<detail::RegionB, detail::makePulse> pulse{};
// pulse painted in color2.
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makePulse1> pulse1{};
// A disc of radius 0.2 at (cos time, sin time): one turn about the window
// centre every 2 pi seconds, counter-clockwise.
inline constexpr pavo::ProgramValue<detail::RegionB, detail::makeCirc> circ{};
// circ painted in each colour demonstration.
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball1> cball1{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball1r> cball1r{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball1h> cball1h{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball2> cball2{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball2r> cball2r{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball2h> cball2h{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball3> cball3{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball4> cball4{};
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeCball5> cball5{};
// circ painted in color1: a constant of its own, the same scene as cball1.
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeBall1> ball1{};
// A red ball from (-3, 1.5) moving right at 0.5 in/s, falling at 4 in/s^2
// and bouncing when its centre first passes below y = -1.5.
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeBall2> ball2{};
// ball2's fall, and a horizontal motion that also turns where x leaves
// -3 to 3.
inline constexpr pavo::ProgramValue<detail::PictureB, detail::makeBall2x> ball2x{};

// ---- sample-stream tests --------------------------------------------------------------

// Window events none, a left press at pixel (0, 0), none, repeated for ever.
inline constexpr pavo::ProgramValue<sarn::Stream<sarn::Action>, detail::makeUas> uas{};
// Times 1.0, 2.0, 3.0, ... for ever.
inline constexpr pavo::ProgramValue<sarn::Stream<sarn::Time>, detail::makeTs> ts{};
// The first 3 colours of color1 on (uas, ts): Red, Red, Blue.
inline constexpr pavo::ProgramValue<std::vector<pavo::Color>, detail::makeStream1> stream1{};
// The number of left presses before each sample.
inline constexpr pavo::ProgramValue<sarn::Behavior<std::int64_t>, detail::makeCounter> counter{};
// The first 20 values of counter on (uas, ts).
inline constexpr pavo::ProgramValue<std::vector<std::int64_t>, detail::makeStream2> stream2{};
// Sample 3 of the paddle-ball scene with a ball at 2.0 inches per second, on
// ticks at the times 0.1, 0.2, 0.3, ...: the ball three steps up the diagonal.
inline constexpr pavo::ProgramValue<geo::Picture, detail::makePb> pb{};

}  // namespace sarnex
