// A long paddle-ball run: memory and cache misses stay flat.
#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {
int regions(const geo::Picture& p) {
    switch (p.kind()) {
    case geo::Picture::Kind::Region: return 1;
    case geo::Picture::Kind::Over: return regions(p.upper()) + regions(p.lower());
    default: return 0;
    }
}
}  // namespace

TEST(LongRun, MemoryAndCacheMissesStayFlat) {
    Ball b = paddleBall(1.0f);
    // Sway the mouse so that the paddle moves.
    InputStreams in = endless(
        [](std::size_t k) { return k % 10 == 0 ? moveTo(300 + static_cast<std::int64_t>(k / 10 % 200) - 100, 400) : tick(); },
        [](std::size_t k) { return static_cast<Time>(k / 2) / 100.0f; });
    MemoCounts start = memoCounts();
    Reader<geo::Picture> r(b.picture(in));
    in = InputStreams(Stream<Action>::constant(std::nullopt), Stream<Time>::constant(0.0f));
    auto run = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_TRUE(r.next());
            ASSERT_EQ(regions(r.value()), 5);
        }
    };
    run(1000);
    const std::int64_t liveEarly = detail::RcObj::live();
    const std::uint64_t missesEarly = memoCounts().misses - start.misses;
    run(200000);
    EXPECT_EQ(memoCounts().misses - start.misses, missesEarly);
    EXPECT_LE(missesEarly, 8u);
    EXPECT_LE(detail::RcObj::live(), liveEarly + 50);
}

TEST(LongRun, RecursiveHandOversAndSelfSnapshotsStayFlat) {
    using pavo::Color;
    // color1r hands over at every press to a fresh copy of itself; the
    // falling ball's velocity switches on a snapshot of itself.
    Behavior<Color> color1r = fixB<Color>([](const Behavior<Color>& self) {
        return untilB(red, lbp >> untilB(blue, lbp >> self));
    });
    Behavior<float> v = fixB<float>([](const Behavior<float>& self) {
        Behavior<float> y = 1.5f + integral(self);
        return switchB(integral(constB(-4.0f)),
                       snapshot_(when(y < -1.5f), self) >>= [](float u) { return lift0(-u) + integral(constB(-4.0f)); });
    });
    Behavior<std::pair<Color, float>> both = pairB(color1r, 1.5f + integral(v));
    Reader<std::pair<Color, float>> r(both(endless([](std::size_t k) { return k % 7 == 3 ? leftPress() : tick(); },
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
