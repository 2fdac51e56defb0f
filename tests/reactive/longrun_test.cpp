// Long runs through recursive hand-overs and self-snapshots: memory stays
// flat. (The paddle-ball scene's long run is in tests/demos.)
#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

TEST(LongRun, RecursiveHandOversAndSelfSnapshotsStayFlat) {
    using pavo::Color;
    // color1r hands over at every press to a fresh copy of itself; the
    // falling ball's velocity switches on a snapshot of itself.
    Behavior<Color> color1r = fixB<Color>(
        [](const Behavior<Color>& self) { return untilB(red, lbp >> untilB(blue, lbp >> self)); });
    Behavior<float> v = fixB<float>([](const Behavior<float>& self) {
        Behavior<float> y = 1.5f + integral(self);
        return switchB(
            integral(constB(-4.0f)), snapshot_(when(y < -1.5f), self) >>=
                                     [](float u) { return lift0(-u) + integral(constB(-4.0f)); });
    });
    Behavior<std::pair<Color, float>> both = pairB(color1r, 1.5f + integral(v));
    Reader<std::pair<Color, float>> r(
        both(endless([](std::size_t k) { return k % 7 == 3 ? leftPress() : tick(); },
                     [](std::size_t k) { return static_cast<Time>(k) / 100.0f; })));
    auto run = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_TRUE(r.next());
            ASSERT_GT(r.value().second, -3.0f);
        }
    };
    run(2000);
    const std::int64_t liveEarly = detail::RcObj::live();
    run(100000);
    EXPECT_LE(detail::RcObj::live(), liveEarly + 50);
}
