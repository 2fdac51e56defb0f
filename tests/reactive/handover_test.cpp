// A recursion through new behaviours: each level shows a count until a left
// press, then hands over to the next level, built only at that press. The
// stream after a hand-over is the next level's stream alone, so a long run
// keeps one level at a time, whatever number of presses came before.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "sarn/reactive/Sarn.h"
#include "support/depth.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

constexpr std::size_t kPresses = kCheckedBuild ? 10000 : 100000;

// How many levels' functions exist: each level's function holds one.
struct Token {
    static inline std::int64_t live = 0;
    Token() { ++live; }
    Token(const Token&) { ++live; }
    ~Token() { --live; }
};

// The plain form: n until the next press, then countFrom(n + 1).
Behavior<float> countFrom(float n) {
    return untilB(
        constB(n), lbp >>= [n, t = Token()](Unit) { return countFrom(n + 1.0f); });
}

// Each level with state of its own: a step and a stepAccum on the very
// press that ends the level (which the level never shows).
Behavior<float> countFromStep(float n) {
    return untilB(
        step(n, lbp >> -1.0f), lbp >>= [n, t = Token()](Unit) { return countFromStep(n + 1.0f); });
}
Behavior<float> countFromStepAccum(float n) {
    return untilB(
        stepAccum(
            n, lbp >> [](float x) { return x - 100.0f; }),
        lbp >>= [n, t = Token()](Unit) { return countFromStepAccum(n + 1.0f); });
}

// Each level a definition through itself: the next level starts from the
// level's own value at the press.
Behavior<float> countOn(float n) {
    return fixB<float>([n](const Behavior<float>& self) {
        return untilB(
            constB(n),
            snapshot_(lbp, self) >>= [t = Token()](float v) { return countOn(v + 1.0f); });
    });
}

// The same recursion under switchB: the outer switch goes back to level 1 at
// every press, so the value is 1 from the first press on.
Behavior<float> switchFrom(float n) {
    return switchB(
        constB(n), lbp >>= [n, t = Token()](Unit) { return switchFrom(n + 1.0f); });
}

struct Case {
    const char* name;
    Behavior<float> (*level)(float);
    float (*expected)(std::size_t pressesBefore);
};

float pressCount(std::size_t p) { return static_cast<float>(p); }
float zeroThenOne(std::size_t p) { return p == 0 ? 0.0f : 1.0f; }

const Case kCases[] = {
    {"untilB over a constant", countFrom, pressCount},
    {"untilB over a step", countFromStep, pressCount},
    {"untilB over a stepAccum", countFromStepAccum, pressCount},
    {"untilB in a definition through itself", countOn, pressCount},
    {"switchB", switchFrom, zeroThenOne},
};

// A left press at every odd sample.
InputStreams pressEverySecond() {
    return endless([](std::size_t k) { return k % 2 == 1 ? leftPress() : tick(); },
                   [](std::size_t k) { return static_cast<Time>(k) / 100.0f; });
}

}  // namespace

TEST(HandOver, ARecursionThroughNewBehavioursKeepsOneLevel) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        detail::RcObj::collectRings();
        const std::int64_t before = liveEngineObjects();
        const std::int64_t tokensBefore = Token::live;
        {
            Reader<float> r(c.level(0.0f)(pressEverySecond()));
            std::size_t sample = 0;
            // Sample k shows the presses at samples before k.
            auto run = [&](std::size_t presses) {
                for (std::size_t i = 0; i < 2 * presses; ++i, ++sample) {
                    ASSERT_TRUE(r.next());
                    ASSERT_EQ(r.value(), c.expected(sample / 2)) << "sample " << sample;
                }
            };
            run(100);
            const std::int64_t early = liveEngineObjects();
            // The live count at several points of the run, not only at its end.
            for (int part = 0; part < 10; ++part) {
                run(kPresses / 10);
                ASSERT_FALSE(testing::Test::HasFatalFailure());
                EXPECT_LE(liveEngineObjects(), early + 100) << "after part " << part;
                // The levels passed are gone, their users' functions with them.
                EXPECT_LE(Token::live - tokensBefore, 4) << "after part " << part;
            }
        }
        detail::RcObj::collectRings();
        EXPECT_EQ(liveEngineObjects(), before);
        EXPECT_EQ(Token::live, tokensBefore);
    }
}

TEST(HandOver, AKeptLevelIsStillItsOwnBehaviour) {
    // The level handed over from, applied again to its own input, gives its
    // stream from the start: letting go of it at the hand-over concerns only
    // the stream that goes on.
    Behavior<float> level = countFrom(5.0f);
    InputStreams in = pressEverySecond();
    Stream<float> s = level(in);
    EXPECT_EQ(s.take(6), (std::vector<float>{5, 5, 6, 6, 7, 7}));
    EXPECT_TRUE(level(in).sameAs(s));
    EXPECT_EQ(level(pressEverySecond()).take(4), (std::vector<float>{5, 5, 6, 6}));
}
