// Switching, stepping, self-reference and the one-entry cache.
#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/case_tables.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;
using pavo::Color;

namespace {
// Sample k is at time k + 1, so wherever a test expects a value of time, it is one more than its
// index. Being endless, the input never cuts a take short.
InputStreams ticksEndless() {
    return endless([](std::size_t) { return tick(); },
                   [](std::size_t k) { return static_cast<Time>(k + 1); });
}
}  // namespace

TEST(Step, OccurrencesShowFromTheNextSample) {
    Behavior<int> b = step(0, occurringAt<int>({{2, 7}, {5, 9}}));
    EXPECT_EQ(b(ticksEndless()).take(9), (std::vector<int>{0, 0, 0, 7, 7, 7, 9, 9, 9}));
    // An occurrence at sample 0 still leaves the start value on show there: 1 first, and 4 only
    // from sample 1.
    Behavior<int> b0 = step(1, occurringAt<int>({{0, 4}}));
    EXPECT_EQ(b0(ticksEndless()).take(3), (std::vector<int>{1, 4, 4}));
}

TEST(Step, StepAccumAppliesEachFunctionOneSampleLate) {
    std::function<int(int)> inc = [](int n) { return n + 1; };
    // The function at sample 1 turns 0 into 1 from sample 2, and the one at sample 3 turns that 1
    // into 2 from sample 4.
    Behavior<int> b = stepAccum(0, occurringAt<std::function<int(int)>>({{1, inc}, {3, inc}}));
    EXPECT_EQ(b(ticksEndless()).take(7), (std::vector<int>{0, 0, 1, 1, 2, 2, 2}));

    // Presses fall on samples 1, 4, 7 and so on, so the count rises at samples 2, 5, 8; the
    // seventh press, at sample 19, shows as the last of the 21 values.
    Behavior<std::int64_t> counter = stepAccum<std::int64_t>(
        0, lbp >> [](std::int64_t n) { return n + 1; });
    EXPECT_EQ(
        counter(pressEveryThird()).take(21),
        (std::vector<std::int64_t>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7}));
}

TEST(Switch, UntilHandsOverOnceAndSwitchAtEveryOccurrence) {
    auto e = occurringAt<Behavior<float>>({{1, constB(10.0f)}, {3, constB(20.0f)}});
    InputStreams in = ticksEndless();  // times 1, 2, 3, ...
    // Both hand over at sample 2, one after the first occurrence. untilB then ignores the
    // occurrence at sample 3, while switchB takes it and shows 20 from sample 4.
    EXPECT_EQ(untilB(sarn::time, e)(in).take(6), (std::vector<float>{1, 2, 10, 10, 10, 10}));
    EXPECT_EQ(switchB(sarn::time, e)(in).take(6), (std::vector<float>{1, 2, 10, 10, 20, 20}));
    EXPECT_EQ(sarn::time.untilB(e)(in).take(3), untilB(sarn::time, e)(in).take(3));
}

TEST(Switch, CarriedBehavioursSeeTheInputFromTheNextSample) {
    InputStreams in = ticksEndless();
    // time stays absolute; an integral starts again from 0.
    auto toTime = occurringAt<Behavior<float>>({{1, sarn::time}});
    EXPECT_EQ(switchB(constB(0.0f), toTime)(in).take(4), (std::vector<float>{0, 0, 3, 4}));
    auto toIntegral = occurringAt<Behavior<float>>({{1, integral(constB(1.0f))}});
    // The integral's own first sample is sample 2, so it reads 0 there however late the clock is,
    // then grows by 1 for each unit of time.
    EXPECT_EQ(untilB(constB(-1.0f), toIntegral)(in).take(5), (std::vector<float>{-1, -1, 0, 1, 2}));
    // A press that hands over is not seen by the carried behaviour's own event.
    Behavior<Color> c = untilB(red, lbp >> untilB(blue, lbp >> yellow));
    // The press at sample 0 gives blue from sample 1. If the inner untilB also saw that press,
    // yellow would follow at once; it has to wait for the press at sample 3.
    InputStreams presses = withActions({leftPress(), tick(), tick(), leftPress(), tick()});
    EXPECT_EQ(c(presses).take(5),
              (std::vector<Color>{pavo::Red, pavo::Blue, pavo::Blue, pavo::Blue, pavo::Yellow}));
}

TEST(Switch, ColourDemonstrationsOnTheSampleStreamInput) {
    Behavior<Color> color1 = untilB(red, lbp >> blue);
    EXPECT_EQ(color1(pressEveryThird()).take(3),
              (std::vector<Color>{pavo::Red, pavo::Red, pavo::Blue}));
    // The self reference is applied to the input that remains after the second press, so it starts
    // again at red and waits for a fresh press. Presses at samples 1, 4 and 7 change the colour at
    // 2, 5 and 8.
    Behavior<Color> color1r = fixB<Color>(
        [](const Behavior<Color>& self) { return untilB(red, lbp >> untilB(blue, lbp >> self)); });
    Behavior<Color> color1h =
        switchB(red, withElem_(lbp, List<Behavior<Color>>::cycle({blue, red})));
    const std::vector<Color> toggling{pavo::Red, pavo::Red, pavo::Blue, pavo::Blue, pavo::Blue,
                                      pavo::Red, pavo::Red, pavo::Red,  pavo::Blue};
    EXPECT_EQ(color1r(pressEveryThird()).take(9), toggling);
    EXPECT_EQ(color1h(pressEveryThird()).take(9), toggling);
    // Time first exceeds 5 at sample 5, where it is 6, so blue begins at sample 6.
    Behavior<Color> color5 = untilB(red, when(sarn::time > 5) >> blue);
    EXPECT_EQ(color5(pressEveryThird()).take(8),
              (std::vector<Color>{pavo::Red, pavo::Red, pavo::Red, pavo::Red, pavo::Red, pavo::Red,
                                  pavo::Blue, pavo::Blue}));
}

TEST(Switch, ASnapshotOfItselfKeepsItsColour) {
    // color4: R, B, Y choose; any other character keeps the colour through a
    // snapshot of the behaviour itself.
    Behavior<Color> color4 = fixB<Color>([](const Behavior<Color>& self) {
        // Reading itself here is sound because a switch shows one sample late: the colour at the
        // key's sample is settled before the new behaviour is needed.
        return switchB(
            white,
            snapshot(key, self) >>= [](const std::pair<char32_t, Color>& p) -> Behavior<Color> {
                switch (p.first) {
                case U'R': return red;
                case U'B': return blue;
                case U'Y': return yellow;
                // Lifting the captured colour gives a constant. Both 'x' at sample 3 and
                // lower-case 'r' at sample 5 come here and carry on the red.
                default: return lift0(p.second);
                }
            });
    });
    InputStreams in =
        withActions({tick(), keyDown(U'R'), tick(), keyDown(U'x'), tick(), keyDown(U'r'), tick()});
    EXPECT_EQ(color4(in).take(7), (std::vector<Color>{pavo::White, pavo::White, pavo::Red,
                                                      pavo::Red, pavo::Red, pavo::Red, pavo::Red}));
}

TEST(Switch, FallingBallBouncesOnItsOwnSnapshot) {
    // ball2's velocity switches on an event that takes a snapshot of itself.
    Behavior<float> v = fixB<float>([](const Behavior<float>& self) {
        // The height at a sample uses velocities of earlier samples only, which is what lets the
        // velocity depend on the height without a circle.
        Behavior<float> y = 1.5f + integral(self);
        Event<float> floor = snapshot_(when(y < -1.5f), self);
        return switchB(
            integral(constB(-4.0f)),
            floor >>= [](float u) { return lift0(-u) + integral(constB(-4.0f)); });
    });
    Behavior<float> y = 1.5f + integral(v);
    // Steps of one half keep every value exact in a float, so the lists can be compared for
    // equality.
    InputStreams in = endless([](std::size_t) { return tick(); },
                              [](std::size_t k) { return static_cast<Time>(k) / 2; });
    EXPECT_EQ(y(in).take(15),
              (std::vector<float>{1.5f, 1.5f, 0.5f, -1.5f, -4.5f, -8.5f, -4.5f, -1.5f, 0.5f, 1.5f,
                                  1.5f, 0.5f, -1.5f, -4.5f, -8.5f}));
    // The height is exactly -1.5 at sample 3, which is not below the floor; at sample 4 it is -4.5
    // and the snapshot takes -8. The velocity restarts at 8 from sample 5, and the heights still
    // below the floor at samples 5 and 6 cause no second bounce.
    EXPECT_EQ(v(in).take(15),
              (std::vector<float>{0, -2, -4, -6, -8, 8, 6, 4, 2, 0, -2, -4, -6, -8, 8}));
}

TEST(Memo, OneStreamPerInputObject) {
    Behavior<float> b = switchB(sarn::time, occurringAt<Behavior<float>>({{1, constB(0.0f)}}));
    InputStreams i1 = ticksAt({1, 2, 3});
    InputStreams i2 = ticksAt({1, 2, 3});
    // The counts are compared as differences, so whatever ran earlier in the process does not
    // matter.
    MemoCounts before = memoCounts();
    Stream<float> s1 = b(i1);
    EXPECT_TRUE(b(i1).sameAs(s1));
    Behavior<float> copy = b;
    EXPECT_TRUE(copy(i1).sameAs(s1));
    Stream<float> s2 = b(i2);
    EXPECT_FALSE(s2.sameAs(s1));
    // The cache holds one entry, and the call with i2 replaced it. Going back to i1 therefore
    // builds a new stream with equal values: the third miss, after i1 and i2.
    Stream<float> s3 = b(i1);
    EXPECT_FALSE(s3.sameAs(s1));
    EXPECT_FALSE(s3.sameAs(s2));
    EXPECT_EQ(s3.take(3), s1.take(3));
    MemoCounts after = memoCounts();
    EXPECT_EQ(after.hits - before.hits, 2u);
    EXPECT_EQ(after.misses - before.misses, 3u);

    Behavior<float> m = memoB(sarn::time + 1);
    EXPECT_TRUE(m(i1).sameAs(m(i1)));
    EXPECT_EQ(m(i1).take(3), (std::vector<float>{2, 3, 4}));
}

TEST(Switch, FiniteInputEndsSwitchAndHandsOverUntil) {
    InputStreams in = ticksAt({1, 2, 3});
    // switch: exactly as many elements as samples, also with an occurrence at the last one.
    Behavior<float> sw = switchB(sarn::time, occurringAt<Behavior<float>>({{2, constB(5.0f)}}));
    EXPECT_TRUE(sw(in).has(2));
    // untilB whose first occurrence, at the last sample, carries a constant: endless.
    Behavior<float> ut = untilB(sarn::time, occurringAt<Behavior<float>>({{2, constB(5.0f)}}));
    // Index 50 lies far past the three samples; the constant needs no input to go on.
    EXPECT_EQ(ut(in).at(50), 5.0f);
    EXPECT_EQ(ut(in).take(4), (std::vector<float>{1, 2, 3, 5}));
}

TEST(Switch, FailuresOnFiniteInput) {
    for (const auto& c : cases::finiteFailureCases()) {
        // A failure ends the process, so each case runs in a child.
        auto r = runChild(c.body);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_TRUE(r.err.ends_with(c.what)) << c.name << ": " << r.err;
    }
}

TEST(Memo, Memo1CallsTheFunctionOncePerInputObject) {
    int calls = 0;
    auto f = memo1<float>([&calls](const InputStreams& i) {
        ++calls;
        return sarn::time(i);
    });
    InputStreams i1 = ticksAt({1, 2});
    InputStreams i2 = ticksAt({1, 2});
    Stream<float> a = f(i1);
    auto g = f;  // copies share the cache
    EXPECT_TRUE(g(i1).sameAs(a));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f(i2).take(2), a.take(2));
    EXPECT_EQ(calls, 2);
    // The call with i2 pushed out the entry for i1, so the function runs a third time.
    EXPECT_FALSE(f(i1).sameAs(a));
    EXPECT_EQ(calls, 3);
}
