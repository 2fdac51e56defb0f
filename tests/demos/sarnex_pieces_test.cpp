// The paddle-ball scene written with its ball's positions memoised and built
// inside the definitions of the velocities, keeping only the positions: the
// velocities, fixB's results, are dropped at once. The positions hold their
// definitions, so the scene gives the demonstration's own pictures, stays
// flat in engine objects over a long run, and is freed whole when dropped.
#include <gtest/gtest.h>

#include <cstdint>

#include "sarn/demos/SarnEx.h"
#include "sarn/reactive/Sarn.h"
#include "support/depth.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

constexpr std::size_t kSamples = kCheckedBuild ? 100000 : 1000000;

Behavior<geo::Picture> piecesOnly(float v) {
    const Behavior<float> mx = mouse.first;
    Behavior<float> x{0.0f}, y{0.0f};
    (void)fixB<float>([&](const Behavior<float>& self) {
        x = memoB(integral(self));
        return stepAccum(v, when((x > 2.0f) || (x < -2.0f)) >> negate);
    });
    (void)fixB<float>([&](const Behavior<float>& self) {
        y = memoB(integral(self));
        Behavior<bool> band = (y > -2.0f) && (y < -1.5f) && (mx > x - 0.25f) && (mx < x + 0.25f);
        return stepAccum(v, when((y > 1.5f) || band) >> negate);
    });
    return over(over(sarnex::walls, sarnex::paddle),
                paint(yellow, translate({x, y}, ell(0.2f, 0.2f))));
}

// Ticks every 1/100 s, the mouse swaying every tenth sample.
InputStreams swaying() {
    return endless(
        [](std::size_t k) {
            return k % 10 == 0 ? moveTo(300 + static_cast<std::int64_t>(k / 10 % 200) - 100, 420)
                               : tick();
        },
        [](std::size_t k) { return static_cast<Time>(k) / 100.0f; });
}

}  // namespace

TEST(Pieces, KeepingOnlyThePositionsGivesTheScenesPictures) {
    Reader<geo::Picture> mine(piecesOnly(1.0f)(swaying()));
    Reader<geo::Picture> theirs(sarnex::paddleball(1.0f)(swaying()));
    for (int k = 0; k < 5000; ++k) {
        ASSERT_TRUE(mine.next());
        ASSERT_TRUE(theirs.next());
        ASSERT_EQ(pavo::show(mine.value()), pavo::show(theirs.value())) << k;
    }
}

TEST(Pieces, ALongRunStaysFlatAndTheSceneIsFreedWhenDropped) {
    detail::RcObj::collectRings();
    const std::int64_t before = liveEngineObjects();
    {
        Reader<geo::Picture> r(piecesOnly(1.0f)(swaying()));
        auto run = [&](std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) ASSERT_TRUE(r.next());
        };
        run(1000);
        const std::int64_t early = liveEngineObjects();
        run(kSamples);
        EXPECT_LE(liveEngineObjects(), early + 100);
    }
    detail::RcObj::collectRings();
    EXPECT_EQ(liveEngineObjects(), before);
}
