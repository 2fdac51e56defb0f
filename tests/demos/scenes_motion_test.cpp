// The moving discs and the bouncing balls, sampled on fixed input streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "sarn/animation/Graphics.h"
#include "sarn/demos/Scenes.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Show.h"
#include "tests/reactive/sarn_test_util.h"

namespace {

using geo::Picture;
using geo::Region;
using pavo::Color;
using sarn::Action;
using sarn::Behavior;
using sarn::InputStreams;
using sarn::Time;
using sarntest::leftPress;
using sarntest::tick;

// A disc as the scenes paint it: colour, centre and radius.
struct Disc {
    Color colour;
    float x, y;
    float r;
};

// The Translate((x, y), Shape(Ellipse r r)) of a region; asserts its form.
void readDisc(const Region& reg, Disc& d) {
    // The ASSERT macros return from the function they stand in, so it has to be void and hand its
    // result back through d. A failed check ends only this helper: the caller carries on with the
    // fields of d set so far.
    ASSERT_EQ(reg.kind(), Region::Kind::Translate);
    d.x = reg.offset().first;
    d.y = reg.offset().second;
    const Region& inner = reg.region();
    ASSERT_EQ(inner.kind(), Region::Kind::Shape);
    ASSERT_EQ(inner.shape().kind(), geo::Shape::Kind::Ellipse);
    d.r = inner.shape().xRadius();
    ASSERT_EQ(inner.shape().yRadius(), d.r);
}

// Reads the first n pictures of b on the input in, one Disc per picture, so index k in the result
// is sample k. The function returns a vector, which rules out ASSERT here; a picture of the wrong
// form is reported but still takes its place, keeping the later indices aligned.
std::vector<Disc> discs(const Behavior<Picture>& b, const InputStreams& in, std::size_t n) {
    std::vector<Disc> out;
    for (const Picture& p : b(in).take(n)) {
        // Zeroed first, so that a readDisc that gives up early leaves zeros and not indeterminate
        // values.
        Disc d{};
        EXPECT_EQ(p.kind(), Picture::Kind::Region);
        d.colour = p.color();
        readDisc(p.region(), d);
        out.push_back(d);
    }
    return out;
}

// Endless ticks at the times time(k).
template <class F>
InputStreams ticks(F time) {
    return sarntest::endless([](std::size_t) { return tick(); }, time);
}
// Halves are exact in binary floating point, so positions stepped on this clock can be compared
// with EXPECT_EQ instead of a tolerance.
InputStreams halfSeconds() {
    return ticks([](std::size_t k) { return static_cast<Time>(k) / 2.0f; });
}

// ---- circling, pulsing and following discs -------------------------------------

TEST(MovingDiscs, CircCirclesTheCentre) {
    const Time halfPi = std::numbers::pi_v<float> / 2.0f;
    std::vector<Disc> ds;
    for (const Region& r : sarnex::circ(sarntest::ticksAt({0.0f, halfPi})).take(2)) {
        Disc d{};
        readDisc(r, d);
        ds.push_back(d);
    }
    ASSERT_EQ(ds.size(), 2u);
    EXPECT_EQ(ds[0].x, 1.0f);
    EXPECT_EQ(ds[0].y, 0.0f);
    EXPECT_EQ(ds[0].r, 0.2f);
    // The float nearest to pi/2 is not pi/2 itself, so its cosine is a tiny nonzero number and
    // needs a tolerance, while its sine rounds to exactly 1.
    EXPECT_NEAR(ds[1].x, 0.0f, 1e-6);
    EXPECT_EQ(ds[1].y, 1.0f);
}

TEST(MovingDiscs, PulseRadiiAndTheirPicture) {
    const Time pi = std::numbers::pi_v<float>;
    const std::vector<Region> rs = sarnex::pulse(sarntest::ticksAt({0.0f, pi})).take(2);
    ASSERT_EQ(rs.size(), 2u);
    for (const Region& r : rs) ASSERT_EQ(r.kind(), Region::Kind::Shape);
    EXPECT_EQ(rs[0].shape().xRadius(), 0.5f);
    EXPECT_EQ(rs[0].shape().yRadius(), 0.5f);
    // The radius is signed: it swings from 0.5 at time 0 to -0.5 at time pi, and the region keeps
    // the sign.
    EXPECT_EQ(rs[1].shape().xRadius(), -0.5f);
    EXPECT_EQ(rs[1].shape().yRadius(), -0.5f);

    // Painted (red before any press), the negative radii draw what the
    // positive ones do.
    const std::vector<Picture> ps = sarnex::pulse1(sarntest::ticksAt({0.0f, pi})).take(2);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].color(), pavo::Red);
    std::vector<pavo::GlCall> calls[2];
    for (int i = 0; i < 2; ++i) {
        // A new recording for each picture keeps the two call lists apart; the calls are copied
        // out before it goes out of scope.
        pavo::GlRecording rec;
        animation::picToGraphic(ps[i]).run();
        calls[i] = rec.calls();
    }
    // Two empty recordings would also compare equal, so the comparison below means something only
    // if calls were made.
    EXPECT_FALSE(calls[0].empty());
    EXPECT_EQ(calls[0], calls[1]);
}

TEST(MovingDiscs, Circ3AndBall3FollowTheMouse) {
    const InputStreams in =
        sarntest::withActions({tick(), sarntest::moveTo(400, 150), tick(), sarntest::keyDown(U'B'),
                               sarntest::keyDown(U'z'), tick()});
    const std::vector<Disc> ds = discs(sarnex::ball3, in, 6);
    ASSERT_EQ(ds.size(), 6u);
    // An event shows one sample after it happens. The move at sample 1 puts the disc at (1, 1)
    // from sample 2, and the 'B' at sample 3 turns it blue from sample 4. The 'z' at sample 4
    // leaves the colour at sample 5 unchanged.
    const float xs[] = {0, 0, 1, 1, 1, 1}, ys[] = {0, 0, 1, 1, 1, 1};
    const Color cs[] = {pavo::White, pavo::White, pavo::White, pavo::White, pavo::Blue, pavo::Blue};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(ds[k].x, xs[k]) << k;
        EXPECT_EQ(ds[k].y, ys[k]) << k;
        EXPECT_EQ(ds[k].colour, cs[k]) << k;
        EXPECT_EQ(ds[k].r, 0.2f) << k;
    }
    const std::vector<Region> rs = sarnex::circ3(sarntest::ticksAt({1.0f, 2.0f})).take(2);
    for (const Region& r : rs) {
        Disc d{};
        readDisc(r, d);
        EXPECT_EQ(d.x, 0.0f);
        EXPECT_EQ(d.y, 0.0f);
    }
}

// Every circling picture paints the one circ in its colour demonstration.
TEST(MovingDiscs, CirclingBallsPaintTheirColours) {
    struct Row {
        const char* name;
        const Behavior<Picture>& scene;
        const Behavior<Color>& colour;
    };
    const Row rows[] = {
        {"cball1", sarnex::cball1, sarnex::color1},
        {"cball1r", sarnex::cball1r, sarnex::color1r},
        {"cball1h", sarnex::cball1h, sarnex::color1h},
        {"cball2", sarnex::cball2, sarnex::color2},
        {"cball2r", sarnex::cball2r, sarnex::color2r},
        {"cball2h", sarnex::cball2h, sarnex::color2h},
        {"cball3", sarnex::cball3, sarnex::color3},
        {"cball4", sarnex::cball4, sarnex::color4},
        {"cball5", sarnex::cball5, sarnex::color5},
        {"ball1", sarnex::ball1, sarnex::color1},
    };
    const std::size_t n = 30;
    for (const Row& r : rows) {
        // Scene, colour and circ are each applied to an input of their own. Comparing them index
        // by index relies on pressEveryThird giving the same actions and times at every call.
        const std::vector<Disc> ds = discs(r.scene, sarntest::pressEveryThird(), n);
        const std::vector<Color> cs = r.colour(sarntest::pressEveryThird()).take(n);
        const std::vector<Region> circ = sarnex::circ(sarntest::pressEveryThird()).take(n);
        ASSERT_EQ(ds.size(), n) << r.name;
        for (std::size_t k = 0; k < n; ++k) {
            Disc c{};
            readDisc(circ[k], c);
            EXPECT_EQ(ds[k].colour, cs[k]) << r.name << " at " << k;
            EXPECT_EQ(ds[k].x, c.x) << r.name << " at " << k;
            EXPECT_EQ(ds[k].y, c.y) << r.name << " at " << k;
            EXPECT_EQ(ds[k].r, 0.2f) << r.name << " at " << k;
        }
    }
}

TEST(MovingDiscs, Ball1IsCball1AndSharesItsColour) {
    const InputStreams in = sarntest::pressEveryThird();
    const std::vector<Picture> a = sarnex::cball1(in).take(200);
    const std::vector<Picture> b = sarnex::ball1(in).take(200);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_EQ(pavo::show(a[k]), pavo::show(b[k])) << k;

    // The two scenes and color1 are one colour value: once cball1 has been
    // applied to an input object, color1 and ball1 find its stream cached.
    const InputStreams fresh = sarntest::pressEveryThird();
    (void)sarnex::cball1(fresh);
    // Counted only after cball1 has been applied to fresh, so the misses of that first application
    // stay out of the difference.
    const sarn::MemoCounts before = sarn::memoCounts();
    EXPECT_TRUE(sarnex::color1(fresh).sameAs(sarnex::color1(fresh)));
    (void)sarnex::ball1(fresh);
    const sarn::MemoCounts after = sarn::memoCounts();
    EXPECT_EQ(after.misses, before.misses);
    // Two hits come from the two uses of color1 and at least one more from ball1, hence a lower
    // bound and not an exact count.
    EXPECT_GE(after.hits - before.hits, 3u);
}

// ---- falling balls ------------------------------------------------------------------

TEST(FallingBalls, Ball2OnHalfSecondSamples) {
    const float ys[] = {1.5f, 1.5f, 0.5f, -1.5f, -4.5f, -8.5f, -4.5f, -1.5f,
                        0.5f, 1.5f, 1.5f, 0.5f,  -1.5f, -4.5f, -8.5f};
    // The velocity falls by 2 per half second, and at the bounce it is reversed instead: -8 at
    // sample 4 becomes 8 at sample 5, not -10. The height follows, from -4.5 + 0.5 * -8 = -8.5 at
    // sample 5 back to -8.5 + 0.5 * 8 = -4.5 at sample 6.
    const float vs[] = {0, -2, -4, -6, -8, 8, 6, 4, 2, 0, -2, -4, -6, -8, 8};
    // One sample beyond the table, to read v at its last sample from the step.
    const std::vector<Disc> ds = discs(sarnex::ball2, halfSeconds(), 16);
    ASSERT_EQ(ds.size(), 16u);
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_EQ(ds[k].y, ys[k]) << "y at " << k;
        // Each step is y(k + 1) = y(k) + 0.5 * v(k), exactly.
        EXPECT_EQ((ds[k + 1].y - ds[k].y) * 2.0f, vs[k]) << "v at " << k;
        EXPECT_EQ(ds[k].x, -3.0f + 0.25f * static_cast<float>(k)) << "x at " << k;
        EXPECT_EQ(ds[k].colour, pavo::Red);
        EXPECT_EQ(ds[k].r, 0.2f);
    }
    // The bounce repeats every 9 samples.
    const std::vector<Disc> more = discs(sarnex::ball2, halfSeconds(), 400);
    // Adding 9 on the left, rather than subtracting it from the size, keeps the unsigned
    // arithmetic from wrapping if the list is short.
    for (std::size_t k = 4; k + 9 < more.size(); ++k) ASSERT_EQ(more[k + 9].y, more[k].y) << k;
}

TEST(FallingBalls, Ball2OnTenthSecondSamples) {
    const std::vector<Disc> ds =
        discs(sarnex::ball2, ticks([](std::size_t k) { return static_cast<Time>(k) / 10.0f; }), 20);
    ASSERT_EQ(ds.size(), 20u);
    // v(k) from the step to the next sample.
    auto v = [&](std::size_t k) {
        // Divides by the difference of the two float sample times, which need not equal 0.1f. It
        // reads sample k + 1, so with 20 samples k may be at most 18.
        return (ds[k + 1].y - ds[k].y) /
               (static_cast<float>(k + 1) / 10.0f - static_cast<float>(k) / 10.0f);
    };
    for (std::size_t k = 0; k < 13; ++k) EXPECT_GE(ds[k].y, -1.5f) << k;
    EXPECT_NEAR(ds[13].y, -1.62f, 0.01);
    // Thirteen steps of -0.4 give -5.2. The next sample has that reversed, 5.2, where falling on
    // would give -5.6.
    EXPECT_NEAR(v(13), -5.2f, 0.01);
    EXPECT_NEAR(v(14), 5.2f, 0.01);
    for (std::size_t k = 15; k < 19; ++k) EXPECT_NEAR(v(k), v(k - 1) - 0.4f, 1e-3) << k;
    EXPECT_NEAR(ds[14].y, -2.14f, 0.01);
    for (std::size_t k = 0; k < 20; ++k) EXPECT_GE(ds[k].y, ds[14].y) << k;
    // The ball is still below -1.5 one sample after turning, at about -2.14 + 0.52 = -1.62, yet it
    // must not turn again: the loop above requires v(15) to be v(14) - 0.4, still upward.
    EXPECT_LT(ds[15].y, -1.5f);
    EXPECT_GT(ds[16].y, -1.5f);
}

TEST(FallingBalls, Ball2xTurnsAtTheSidesWithAPeriodOf52) {
    // Twelve whole periods, with two samples to spare because xv(k) also reads sample k + 1.
    const std::size_t n = 52 * 12 + 2;
    const std::vector<Disc> ds = discs(sarnex::ball2x, halfSeconds(), n);
    const std::vector<Disc> plain = discs(sarnex::ball2, halfSeconds(), n);
    ASSERT_EQ(ds.size(), n);
    auto xv = [&](std::size_t k) { return (ds[k + 1].x - ds[k].x) * 2.0f; };

    struct At {
        std::size_t k;
        float x, xv;
    };
    // The turning points are not symmetric: the disc reverses at 3.5 and at -3.0. That is 6.5
    // apart, or 26 steps of 0.25 each way, which makes the period 52.
    const At listed[] = {{24, 3.0f, 0.5f},    {25, 3.25f, 0.5f}, {26, 3.5f, -0.5f},
                         {51, -2.75f, -0.5f}, {52, -3.0f, 0.5f}, {77, 3.25f, 0.5f},
                         {78, 3.5f, -0.5f}};
    for (const At& a : listed) {
        EXPECT_EQ(ds[a.k].x, a.x) << "x at " << a.k;
        EXPECT_EQ(xv(a.k), a.xv) << "xv at " << a.k;
    }
    for (std::size_t k = 0; k <= 25; ++k) {
        EXPECT_EQ(ds[k].x, -3.0f + 0.25f * static_cast<float>(k)) << k;
        EXPECT_EQ(xv(k), 0.5f) << k;
    }
    for (std::size_t k = 26; k <= 51; ++k) EXPECT_EQ(xv(k), -0.5f) << k;
    for (std::size_t k = 52; k <= 77; ++k) EXPECT_EQ(xv(k), 0.5f) << k;
    for (std::size_t k = 0; k + 52 < n; ++k) ASSERT_EQ(ds[k + 52].x, ds[k].x) << k;
    // The vertical motion is ball2's.
    for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(ds[k].y, plain[k].y) << k;
}

}  // namespace
