// A long run of the demonstrations' paddle-ball scene: memory and cache
// misses stay flat.
#include <gtest/gtest.h>

#include "sarn/demos/SarnEx.h"
#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {
// Walks the tree of Over nodes and adds up its Region leaves; a picture of another kind counts 0,
// whatever it may contain.
int regions(const geo::Picture& p) {
    switch (p.kind()) {
    case geo::Picture::Kind::Region: return 1;
    case geo::Picture::Kind::Over: return regions(p.upper()) + regions(p.lower());
    default: return 0;
    }
}
}  // namespace

TEST(LongRun, MemoryAndCacheMissesStayFlat) {
    const Behavior<geo::Picture> scene = sarnex::paddleball(1.0f);
    // Sway the mouse so that the paddle moves.
    InputStreams in = endless(
        [](std::size_t k) {
            // The x runs from 200 to 399, one pixel per ten samples: k = 1230 gives 300 + 123 -
            // 100 = 323.
            return k % 10 == 0 ? moveTo(300 + static_cast<std::int64_t>(k / 10 % 200) - 100, 400)
                               : tick();
        },
        [](std::size_t k) { return static_cast<Time>(k / 2) / 100.0f; });
    MemoCounts start = memoCounts();
    Reader<geo::Picture> r(scene(in));
    in = InputStreams(Stream<Action>::constant(std::nullopt), Stream<Time>::constant(0.0f));
    auto run = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_TRUE(r.next());
            ASSERT_EQ(regions(r.value()), 5);
        }
    };
    // The first 1000 samples take the start-up cost, so the baselines below already include it.
    run(1000);
    const std::int64_t liveEarly = detail::RcObj::live();
    const std::uint64_t missesEarly = memoCounts().misses - start.misses;
    run(200000);
    EXPECT_EQ(memoCounts().misses - start.misses, missesEarly);
    EXPECT_LE(missesEarly, 8u);
    // The slack of 50 is far below one object per sample, which would add 200000.
    EXPECT_LE(detail::RcObj::live(), liveEarly + 50);
}
