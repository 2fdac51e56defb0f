/*
 * Builds small animations in two styles: plain functions that turn a time straight into a shape,
 * region, picture or text, and behaviours, which are combined first and sampled later. The value
 * functions in detail build their behaviour, list or picture once, in a function-local static on
 * the first call, and hand out a reference to it. Some of them rest on others, as the ring of
 * balls does on the flashing ball and that on the flash, so such a chain must not lead back to its
 * start. The main actions show the results in windows.
 */
#include "sarn/animation/Demos.h"

#include <cmath>
#include <cstdint>

#include "sarn/animation/Animate.h"
#include "sarn/animation/Combine.h"
#include "sarn/animation/Graphics.h"
#include "sarn/animation/Vocabulary.h"
#include "sarn/geometry/Draw.h"
#include "sarn/graphics/ColorOps.h"
#include "sarn/graphics/Primitives.h"
#include "sarn/graphics/Show.h"

namespace animation {

using geo::InchPoint;
using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

using Float = Behavior<float>;

Float num(std::int64_t n) { return Float::fromInteger(n); }

// The 0.2 of the behaviour balls is the fraction 1/5 converted once.
Float fifth() { return Float::fromRational(1, 5); }

// The ball of radius 0.2 inch on the unit circle, as a region behaviour; the
// offset (sin t, cos t) is sampled x first.
Behavior<Region> revolvingRegionB() {
    return translate({sin(time), cos(time)}, shape(ell(fifth(), fifth())));
}

// The point behaviour (bx, by).
Behavior<InchPoint> pointB(Float bx, Float by) {
    return lift2(
        [](float px, float py) {
            return InchPoint{px, py};
        },
        std::move(bx), std::move(by));
}

}  // namespace

// ---- plain functions of time ---------------------------------------------------

std::string tellTime(Time t) { return "The time is: " + pavo::show(t); }

// The radii swing out of step: 0 and 1 inch at t = 0, about 1 and 0 at t = pi/2, so the ellipse
// flattens along each axis in turn.
Shape rubberBall(Time t) { return Shape::Ellipse(::sinf(t), ::cosf(t)); }

// The plain counterpart of revolvingRegionB. The centre starts at (0, 1) and reaches (1, 0) at t =
// pi/2; a full turn takes 2 pi seconds.
Region revolvingBall(Time t) {
    return Region::Translate({::sinf(t), ::cosf(t)}, Region::Shape(Shape::Ellipse(0.2f, 0.2f)));
}

Picture planets(Time t) {
    // The first argument of Over is the upper picture, so the ellipse hides the ball where they
    // overlap.
    return Picture::Over(Picture::Region(pavo::Red, Region::Shape(rubberBall(t))),
                         Picture::Region(pavo::Yellow, revolvingBall(t)));
}

namespace detail {

// ---- behaviours ------------------------------------------------------------------

const Behavior<Picture>& revolvingBallBValue() {
    static const Behavior<Picture> b = reg(red, revolvingRegionB());
    return b;
}

const Behavior<pavo::Color>& flashValue() {
    // The test is strict: at time 0 the sine is 0, which gives yellow, and red follows until time
    // pi.
    static const Behavior<pavo::Color> b = cond(sin(time) > num(0), red, yellow);
    return b;
}

const Behavior<Picture>& flashingBallValue() {
    // Only the colour runs on the faster clock, changing every pi/8 seconds. The region keeps the
    // ordinary time, so the ball still circles once in 2 pi seconds.
    static const Behavior<Picture> b = reg(timeTrans(num(8) * time, *flash), revolvingRegionB());
    return b;
}

// The shift in time moves each ball along the circle: ball 2 has phase pi/2 and starts at (1, 0).
// It shifts the colour too, but eight times k pi/4 is k whole colour periods, so the balls change
// colour together, up to rounding.
const Behavior<Picture>& revolvingBallsValue() {
    static const Behavior<Picture> b = [] {
        const float pi = FloatingOps<float>::pi();
        std::vector<Behavior<Picture>> balls;
        // k counts 0.0, 1.0, ..., 7.0; each ball's phase is (k pi) / 4.
        for (float k = 0.0f; k <= 7.0f; k += 1.0f)
            balls.push_back(timeTrans(lift0((k * pi) / 4.0f) + time, *flashingBall));
        return overMany(balls);
    }();
    return b;
}

// ---- the snapshot sheet -------------------------------------------------------------

const std::vector<Picture>& snapshotFramesValue() {
    static const std::vector<Picture> frames = [] {
        const float third2 = 2.0f / 3.0f;
        const float third5 = 5.0f / 3.0f;
        std::vector<Picture> fs;
        for (float cx : {-1.0f, 0.0f, 1.0f}) {
            for (float cy : {1.0f, 0.0f, -1.0f}) {
                // Time runs along the rows from the top left: (-1, 1) gives 0 steps of dt, (0, 1)
                // gives 1, (-1, 0) gives 3 and (1, -1) gives 8. The loops go down the columns
                // instead, so the list holds steps 0, 3, 6, 1, 4, 7, 2, 5, 8.
                const Time t = dt * ((4.0f + cx) - 3.0f * cy);
                // Shrunk to 2/3 about its own origin, then moved to its cell.
                auto place = [&](Region r) {
                    // Cells are 2 by 5/3 inches, which makes three by three fill the 6 by 5 sheet.
                    // The ball reaches 1.2 inches from its origin, 0.8 after scaling, and so stays
                    // inside the half height of 0.83.
                    return Region::Translate({2.0f * cx, third5 * cy},
                                             Region::Scale({third2, third2}, std::move(r)));
                };
                fs.push_back(
                    Picture::Over(Picture::Region(pavo::Red, place(Region::Shape(rubberBall(t)))),
                                  Picture::Region(pavo::Blue, place(revolvingBall(t)))));
            }
        }
        return fs;
    }();
    return frames;
}

const Picture& main4bookValue() {
    static const Picture sheet = [] {
        // Folded from the left: EmptyPic ends up uppermost, the first frame
        // above the second and so on down to the ninth.
        Picture frames = Picture::EmptyPic();
        for (const Picture& f : *snapshotFrames) frames = Picture::Over(frames, f);
        // The sheet must go in last, as the lowest layer; any earlier and it would cover the
        // frames folded in after it.
        return Picture::Over(frames, *wbg);
    }();
    return sheet;
}

// ---- kaleidoscopes ----------------------------------------------------------------

const std::vector<pavo::Color>& spectrumValue() {
    static const std::vector<pavo::Color> colors = [] {
        std::vector<pavo::Color> cs;
        // Keeps the enumeration's order, which decides the colour of each copy in kaleido.
        for (pavo::Color c : pavo::enumFrom(pavo::minBound<pavo::Color>()))
            if (c != pavo::Black) cs.push_back(c);
        return cs;
    }();
    return colors;
}

const Behavior<Picture>& kaleido1Value() {
    static const Behavior<Picture> b = kaleido(6, kaleidoVertex1);
    return b;
}

const Behavior<Picture>& kaleido2Value() {
    static const Behavior<Picture> b = kaleido(9, kaleidoVertex2);
    return b;
}

const Picture& wbgValue() {
    static const Picture p =
        Picture::Region(pavo::White, Region::Shape(Shape::Rectangle(6.0f, 5.0f)));
    return p;
}

}  // namespace detail

// Makes a polygon of n moving vertices, one from f for each angle, then lays n turned copies of it
// over each other and sways the whole. With n of 0 or less there are no angles, hence no vertices
// and no copies.
Behavior<Picture> kaleido(int n, const VertexFunction& f) {
    std::vector<float> angles;
    if (n > 0) {
        // 2 pi first, then divided by n, then multiplied by k: this order
        // fixes the single-precision angles.
        const float step = (2.0f * FloatingOps<float>::pi()) / static_cast<float>(n);
        for (int k = 0; k < n; ++k) angles.push_back(step * static_cast<float>(k));
    }
    std::vector<Behavior<InchPoint>> vertices;
    for (float a : angles) vertices.push_back(f(a));
    const Behavior<Region> polygon = polyShapeAnim(std::move(vertices));

    const std::vector<pavo::Color>& colors = *spectrum;
    std::vector<Behavior<Picture>> copies;
    // The same angles serve again as the turns of the copies; the first is 0, so copy 0 is
    // unturned. The remainder starts the colours over when there are more copies than colours.
    for (std::size_t k = 0; k < angles.size(); ++k)
        copies.push_back(reg(lift0(colors[k % colors.size()]), turn(angles[k], polygon)));
    const Behavior<Picture> figure = overMany(copies);

    // The sway stays between -pi and pi, up to half a turn either way.
    const Float sway = Float::pi() * sin(slowTime);
    return lift2([](float a, const Picture& p) { return turn(a, p); }, sway, figure);
}

// The point stays within x from -2 to 2 and y from 0 to 2, since abs folds the lower half up. For
// x = 0, s is 0 throughout, so that vertex rests at (2, 0).
Behavior<InchPoint> kaleidoVertex1(float x) {
    const Float s = lift0(x) * (slowTime + num(1));
    const Float sn = sin(s);
    const Float cs = cos(s);
    return pointB(num(2) * cos((lift0(x) * cs) + s), num(2) * abs(sin((slowTime * sn) - s)));
}

// Both coordinates are folded by abs into 0 to 2. For x = 0, s is 0 and the vertex runs along the
// quarter circle of radius 2.
Behavior<InchPoint> kaleidoVertex2(float x) {
    const Float s = lift0(x) + (slowTime * sin(lift0(x) * slowTime));
    return pointB(num(2) * abs(sin((lift0(x) * s) + slowTime)), num(2) * abs(cos(s + slowTime)));
}

// ---- the demonstration actions --------------------------------------------------------

void main1() {
    animate("Animated Shape",
            [](Time t) { return pavo::withColor(pavo::Blue, geo::shapeToGraphic(rubberBall(t))); });
}

void main2() {
    animate("Animated Text", [](Time t) { return pavo::text(pavo::Point{100, 200}, tellTime(t)); });
}

void main3() {
    animate("Animated Region", [](Time t) {
        return pavo::withColor(pavo::Yellow, regionToGraphic(revolvingBall(t)));
    });
}

void main4() {
    animate("Animated Picture", [](Time t) { return picToGraphic(planets(t)); });
}

void main5() { animateB("Revolving Ball Behavior", revolvingBallB); }

void main6() { animateB("Flashing Ball", flashingBall); }

void main7() { animateB("Lots of Flashing Balls", revolvingBalls); }

// The second window opens only once the first call has returned.
void main8() {
    animateB("kaleido1 (close window for next demo)", kaleido1);
    animateB("kaleido2", kaleido2);
}

void main8book(Time t) { geo::draw("Kaleidoscope Snapshots", Picture::Over(kaleido1(t), wbg)); }

}  // namespace animation
