// The demonstration values sampled at chosen times: the time text, the
// flashing colours, the snapshot sheet's layout and the kaleidoscopes'
// polygons, copy angles and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "describe.h"
#include "sarn/animation/Animation.h"
#include "sarn/animation/Demos.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Show.h"

namespace animation {
namespace {

using animtest::describe;
using geo::InchPoint;
using geo::Picture;
using geo::Region;
using geo::Shape;

constexpr float kPi = 3.14159274f;

// The pictures of an Over chain that ends in EmptyPic, uppermost first.
std::vector<Picture> chain(const Picture& p) {
    std::vector<Picture> out;
    const Picture* at = &p;
    while (at->kind() == Picture::Kind::Over) {
        out.push_back(at->upper());
        at = &at->lower();
    }
    EXPECT_EQ(at->kind(), Picture::Kind::EmptyPic);
    return out;
}

const std::vector<InchPoint>& polygonOf(const Picture& p) { return p.region().shape().vertices(); }

// ---- the time text ----------------------------------------------------------------

TEST(TellTime, PositionalFromOneTenthScientificBelow) {
    struct Case {
        Time t;
        const char* shown;
    } cases[] = {
        {0.0f, "0.0"},
        {0.05f, "5.0e-2"},
        {0.1f, "0.1"},
        {12.0f, "12.0"},
        {1234.5f, "1234.5"},
        {0.016f, "1.6e-2"},
        {12.345f, "12.345"},
        {0.5f, "0.5"},
        {3.25f, "3.25"},
        {1.0e7f, "1.0e7"},
        {9999999.0f, "9999999.0"},
        {-0.5f, "-0.5"},
        {-0.05f, "-5.0e-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tellTime(c.t), std::string("The time is: ") + c.shown) << c.t;
}

// ---- the revolving and flashing balls -------------------------------------------------

TEST(Balls, PlainFunctionsOfTime) {
    EXPECT_EQ(dt, 0.3926991f);
    EXPECT_EQ(pavo::show(rubberBall(0)), "Ellipse 0.0 1.0");
    EXPECT_EQ(pavo::show(revolvingBall(0)), "Translate (0.0,1.0) (Shape (Ellipse 0.2 0.2))");
    EXPECT_EQ(describe(planets(0)),
              "Over (Region Red (Shape (Ellipse 0.0 1.0))) "
              "(Region Yellow (Translate (0.0,1.0) (Shape (Ellipse 0.2 0.2))))");
    const Time t = 2.0f;
    EXPECT_EQ(rubberBall(t).xRadius(), std::sin(t));
    EXPECT_EQ(rubberBall(t).yRadius(), std::cos(t));
    EXPECT_EQ(revolvingBall(t).offset(), (geo::FloatPair{std::sin(t), std::cos(t)}));
}

TEST(Balls, FlashIsRedOnlyWhileTheSineIsPositive) {
    struct Case {
        Time t;
        pavo::Color c;
    } cases[] = {
        {0.0f, pavo::Yellow},  // sin 0 is not greater than 0
        {0.001f, pavo::Red},  {1.5f, pavo::Red},
        {kPi, pavo::Yellow},  // sin of the float pi is a tiny negative number
        {4.0f, pavo::Yellow}, {-0.1f, pavo::Yellow},
    };
    for (const Case& c : cases) EXPECT_EQ(flash(c.t), c.c) << c.t;
}

TEST(Balls, BehaviourBallsAtTheStart) {
    const std::string ball = "(Translate (0.0,1.0) (Shape (Ellipse 0.2 0.2)))";
    EXPECT_EQ(describe(revolvingBallB(0)), "Region Red " + ball);
    EXPECT_EQ(describe(flashingBall(0)), "Region Yellow " + ball);
    // 8 t = 0.8: the colour flash has at 0.8, with the ball where it is at 0.1.
    const Picture later = flashingBall(0.1f);
    EXPECT_EQ(later.color(), pavo::Red);
    EXPECT_EQ(later.region().offset(), (geo::FloatPair{std::sin(0.1f), std::cos(0.1f)}));
    // Half a flash period on, 8 t lies past pi: yellow again.
    EXPECT_EQ(flashingBall(0.4f).color(), pavo::Yellow);
}

TEST(Balls, EightBallsBallZeroYellowTheOthersRedAtTheStart) {
    const std::vector<Picture> balls = chain(revolvingBalls(0));
    ASSERT_EQ(balls.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const float phase = (static_cast<float>(k) * kPi) / 4.0f;
        EXPECT_EQ(balls[k].color(), k == 0 ? pavo::Yellow : pavo::Red);
        EXPECT_EQ(balls[k].region().offset(), (geo::FloatPair{std::sin(phase), std::cos(phase)}));
        EXPECT_EQ(pavo::show(balls[k].region().region()), "Shape (Ellipse 0.2 0.2)");
    }
    for (const Picture& b : chain(revolvingBalls(0.001f))) EXPECT_EQ(b.color(), pavo::Red);
    for (const Picture& b : chain(revolvingBalls(0.3f))) EXPECT_EQ(b.color(), pavo::Red);
    for (const Picture& b : chain(revolvingBalls(0.5f))) EXPECT_EQ(b.color(), pavo::Yellow);
}

// ---- the snapshot sheet --------------------------------------------------------------

TEST(SnapshotSheet, NineCellsInColumnOrderWithTheirTimes) {
    const float third2 = 2.0f / 3.0f;
    const float third5 = 5.0f / 3.0f;
    // Frame (x, y) has the time dt times the factor (4 + x) - 3 y, which runs
    // 0 to 8 reading row by row from the top left.
    struct Cell {
        float x, y;
        int factor;
    } cells[] = {
        {-1, 1, 0}, {-1, 0, 3}, {-1, -1, 6}, {0, 1, 1},  {0, 0, 4},
        {0, -1, 7}, {1, 1, 2},  {1, 0, 5},   {1, -1, 8},
    };
    const std::vector<Picture>& frames = snapshotFrames;
    ASSERT_EQ(frames.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const Cell& c = cells[i];
        const Time t = dt * static_cast<float>(c.factor);
        SCOPED_TRACE(i);
        const Picture& f = frames[i];
        const Picture& ellipse = f.upper();
        const Picture& ball = f.lower();
        EXPECT_EQ(ellipse.color(), pavo::Red);
        EXPECT_EQ(ball.color(), pavo::Blue);
        for (const Picture* part : {&ellipse, &ball}) {
            const Region& placed = part->region();
            EXPECT_EQ(placed.offset(), (geo::FloatPair{2.0f * c.x, third5 * c.y}));
            EXPECT_EQ(placed.region().factors(), (geo::FloatPair{third2, third2}));
        }
        const Shape& e = ellipse.region().region().region().shape();
        EXPECT_EQ(e.xRadius(), std::sin(t));
        EXPECT_EQ(e.yRadius(), std::cos(t));
        EXPECT_EQ(pavo::show(ball.region().region().region()), pavo::show(revolvingBall(t)));
    }
    // The corners and the centre at 0, pi / 2 and pi.
    EXPECT_EQ(dt * 4.0f, 1.5707964f);
    EXPECT_EQ(dt * 8.0f, 3.1415927f);
    EXPECT_EQ(frames[0].upper().region().region().region().shape().xRadius(), 0.0f);
    EXPECT_LT(frames[8].upper().region().region().region().shape().xRadius(), 0.0f);
    EXPECT_EQ(frames[4].upper().region().region().region().shape().xRadius(), 1.0f);
}

TEST(SnapshotSheet, FoldedFromTheLeftOverTheWhiteSheet) {
    const Picture& sheet = main4book;
    EXPECT_EQ(describe(sheet.lower()), "Region White (Shape (Rectangle 6.0 5.0))");
    // Over (Over (... (Over EmptyPic f1) ...) f8) f9: f9 lowest, EmptyPic on top.
    const Picture* at = &sheet.upper();
    const std::vector<Picture>& frames = snapshotFrames;
    for (int i = 8; i >= 0; --i) {
        ASSERT_EQ(at->kind(), Picture::Kind::Over);
        EXPECT_EQ(describe(at->lower()), describe(frames[i])) << i;
        at = &at->upper();
    }
    EXPECT_EQ(at->kind(), Picture::Kind::EmptyPic);
}

// Converted for the frame loop instead of drawn, the sheet ends with the
// clear of the EmptyPic on top of the fold: a black window.
TEST(SnapshotSheet, AsAFrameItEndsCleared) {
    const pavo::Graphic g = picToGraphic(main4book);
    pavo::GlRecording rec;
    g.run();
    const std::vector<pavo::GlCall>& calls = rec.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back().name, "glClear");
    EXPECT_EQ(toString(calls[calls.size() - 2]), "glClearColor(0,0,0,0)");
}

// ---- kaleidoscopes ----------------------------------------------------------------

TEST(Kaleidoscope, SpectrumAndSheet) {
    using namespace pavo;
    EXPECT_EQ(*spectrum, (std::vector<Color>{Blue, Green, Cyan, Red, Magenta, Yellow, White}));
    EXPECT_EQ(describe(wbg), "Region White (Shape (Rectangle 6.0 5.0))");
}

struct Figure {
    int n;
    const Behavior<Picture>* b;
    std::vector<float> angles;
    std::vector<pavo::Color> colors;
};

// At t = 0 the sway is 0: copy k is the polygon turned by its copy angle
// alone, with the sway's own (zero) turn on top.
TEST(Kaleidoscope, CopiesAtTheStartTurnedByTheirAnglesInTheirColours) {
    using namespace pavo;
    const Figure figures[] = {
        {6,
         &*kaleido1,
         {0.0f, 1.0471976f, 2.0943952f, 3.1415927f, 4.1887903f, 5.2359877f},
         {Blue, Green, Cyan, Red, Magenta, Yellow}},
        {9,
         &*kaleido2,
         {0.0f, 0.69813174f, 1.3962635f, 2.0943952f, 2.792527f, 3.4906588f, 4.1887903f, 4.8869224f,
          5.585054f},
         {Blue, Green, Cyan, Red, Magenta, Yellow, White, Blue, Green}},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.n);
        const std::vector<Picture> copies = chain((*f.b)(0));
        ASSERT_EQ(copies.size(), static_cast<std::size_t>(f.n));
        const std::vector<InchPoint> base = polygonOf(copies[0]);
        ASSERT_EQ(base.size(), static_cast<std::size_t>(f.n));
        for (int k = 0; k < f.n; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(copies[k].color(), f.colors[k]);
            // The polygon's vertex j comes from the vertex function at angle j.
            const std::vector<InchPoint>& vs = polygonOf(copies[k]);
            ASSERT_EQ(vs.size(), base.size());
            for (std::size_t j = 0; j < vs.size(); ++j) {
                const VertexFunction vertex = f.n == 6 ? kaleidoVertex1 : kaleidoVertex2;
                const InchPoint unswayed = rotate(f.angles[k], vertex(f.angles[j])(0));
                EXPECT_EQ(vs[j], rotate(0.0f, unswayed)) << j;
            }
        }
    }
}

void expectNear(InchPoint got, InchPoint want) {
    EXPECT_NEAR(got.first, want.first, 1e-4) << got.first << "," << got.second;
    EXPECT_NEAR(got.second, want.second, 1e-4) << got.first << "," << got.second;
}

TEST(Kaleidoscope, PolygonsAtTheStart) {
    const std::vector<InchPoint> one = polygonOf(chain(kaleido1(0))[0]);
    const InchPoint want1[] = {{2, 0}, {0, 1.7321f},  {1, 1.7321f},
                               {2, 0}, {-1, 1.7321f}, {0, 1.7321f}};
    ASSERT_EQ(one.size(), 6u);
    for (int j = 0; j < 6; ++j) expectNear(one[j], want1[j]);

    const std::vector<InchPoint> two = polygonOf(chain(kaleido2(0))[0]);
    ASSERT_EQ(two.size(), 9u);
    EXPECT_EQ(two[0], (InchPoint{0.0f, 2.0f}));
    expectNear(two[3], {1.8947f, 1.0f});
    const float a = 4.1887903f;  // vertex 6: (2 |sin(a a)|, 2 |cos a|)
    EXPECT_EQ(two[6],
              (InchPoint{2.0f * std::fabs(std::sin(a * a)), 2.0f * std::fabs(std::cos(a))}));
}

TEST(Kaleidoscope, VertexFunctionsStepByStep) {
    const Time t = 23.0f;
    const float u = 0.1f * t;
    for (float x : {0.0f, 1.0471976f, 5.585054f}) {
        SCOPED_TRACE(x);
        const float s1 = x * (u + 1.0f);
        const float sn = std::sin(s1), cs = std::cos(s1);
        EXPECT_EQ(kaleidoVertex1(x)(t), (InchPoint{2.0f * std::cos((x * cs) + s1),
                                                   2.0f * std::fabs(std::sin((u * sn) - s1))}));
        const float s2 = x + (u * std::sin(x * u));
        EXPECT_EQ(kaleidoVertex2(x)(t), (InchPoint{2.0f * std::fabs(std::sin((x * s2) + u)),
                                                   2.0f * std::fabs(std::cos(s2 + u))}));
    }
}

// One copy of a fixed one-vertex polygon shows the sway alone.
TEST(Kaleidoscope, SwayOfTheWholeFigure) {
    const Behavior<Picture> k = kaleido(1, [](float) { return lift0(InchPoint{1.0f, 0.0f}); });
    struct Case {
        Time t;
        float angle;
    } cases[] = {
        {0.0f, 0.0f},
        {10.0f, 2.643559f},  // u = 1.0 exactly: pi sin 1
        {5.0f * kPi, kPi * std::sin(0.1f * (5.0f * kPi))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const std::vector<Picture> copies = chain(k(c.t));
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].color(), pavo::Blue);
        EXPECT_EQ(polygonOf(copies[0]),
                  (std::vector<InchPoint>{rotate(c.angle, rotate(0.0f, {1.0f, 0.0f}))}));
    }
    // At 5 pi seconds the figure stands half a turn from where it started.
    expectNear(polygonOf(chain(k(5.0f * kPi))[0])[0], {-1.0f, 0.0f});
}

TEST(Kaleidoscope, NoCopiesForACountOfZeroOrLess) {
    int calls = 0;
    const VertexFunction f = [&calls](float) {
        ++calls;
        return lift0(InchPoint{1.0f, 1.0f});
    };
    for (int n : {0, -1, -9}) {
        const Behavior<Picture> k = kaleido(n, f);
        for (Time t : {0.0f, 10.0f, 123.0f}) EXPECT_EQ(describe(k(t)), "EmptyPic") << n << " " << t;
    }
    EXPECT_EQ(calls, 0);
}

TEST(Kaleidoscope, TheStillIsMain8book) { EXPECT_EQ(&x, &main8book); }

}  // namespace
}  // namespace animation
