// The scenes keep their live engine objects flat whatever is read of them:
// a bouncing ball with a mouse move at every second sample, read at every
// tick or only at every third sample, and a colour handed over at a million
// left presses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "sarn/demos/Scenes.h"
#include "sarn/reactive/Sarn.h"

using namespace sarn;

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::size_t kEarly = 20000, kLate = 100000;
#else
constexpr std::size_t kEarly = 100000, kLate = 1000000;
#endif

// Endless input: actions(k) at sample k, two samples to a hundredth of a second.
InputStreams input(std::function<Action(std::size_t)> actions) {
    std::size_t i = 0, j = 0;
    return InputStreams(Stream<Action>::generate([actions, i]() mutable -> std::optional<Action> {
                            return actions(i++);
                        }),
                        Stream<Time>::generate([j]() mutable -> std::optional<Time> {
                            return static_cast<Time>(j++ / 2) / 100.0f;
                        }));
}

Action moveAtEven(std::size_t k) {
    if (k % 2 != 0) return std::nullopt;
    return pavo::Event(pavo::MouseMove{{static_cast<std::int64_t>(300 + k % 50), 200}});
}

Action pressAtEven(std::size_t k) {
    if (k % 2 != 0) return std::nullopt;
    return pavo::Event(pavo::Button{{0, 0}, true, true});
}

// Runs `step` for samples 1 to kLate and gives the live engine objects after
// kEarly and after kLate samples.
std::pair<std::int64_t, std::int64_t> liveAt(const std::function<void(std::size_t)>& step) {
    std::int64_t early = 0;
    for (std::size_t k = 1; k <= kLate; ++k) {
        step(k);
        if (k == kEarly) early = liveEngineObjects();
    }
    return {early, liveEngineObjects()};
}

}  // namespace

TEST(SceneMemory, Ball2xReadAtEveryTickStaysFlat) {
    Reader<Occ<geo::Picture>> frames(snapshot_(sample, *sarnex::ball2x)(input(moveAtEven)));
    const auto [early, late] = liveAt([&](std::size_t) {
        ASSERT_TRUE(frames.next());
        if (const Occ<geo::Picture>& f = frames.value()) (void)f->get();
    });
    EXPECT_LE(late, early + 300);
}

TEST(SceneMemory, Ball2xReadAtEveryThirdSampleStaysFlat) {
    Reader<geo::Picture> r(sarnex::ball2x(input(moveAtEven)));
    const auto [early, late] = liveAt([&](std::size_t k) {
        ASSERT_TRUE(r.next());
        if (k % 3 == 0) (void)r.value();
    });
    EXPECT_LE(late, early + 300);
}

TEST(SceneMemory, AColourHandedOverAtEveryPressStaysFlat) {
    for (const Behavior<geo::Picture>* b : {&*sarnex::cball1h, &*sarnex::cball1r}) {
        Reader<geo::Picture> r((*b)(input(pressAtEven)));
        const auto [early, late] = liveAt([&](std::size_t) {
            ASSERT_TRUE(r.next());
            (void)r.value();
        });
        EXPECT_LE(late, early + 300);
    }
    // The colours themselves, read at every press as well.
    Reader<pavo::Color> c(sarnex::color1h(input(pressAtEven)));
    std::int64_t blues = 0;
    const auto [early, late] = liveAt([&](std::size_t) {
        ASSERT_TRUE(c.next());
        blues += c.value() == pavo::Blue ? 1 : 0;
    });
    EXPECT_LE(late, early + 300);
    EXPECT_EQ(blues, static_cast<std::int64_t>(kLate / 2));
}
