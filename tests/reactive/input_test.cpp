// User input events, the mouse, pixel conversions and integration.
#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

TEST(Input, ButtonAndKeyEventsMatchTheirWindowEvents) {
    // One action per sample, so the position in this list is the index in the expected vectors
    // below.
    InputStreams in = withActions({
        pavo::Event(pavo::Button{{5, 5}, false, true}),   // right press
        pavo::Event(pavo::Button{{5, 5}, true, false}),   // left release
        pavo::Event(pavo::Button{{500, 7}, true, true}),  // left press
        keyUp(U'a'),
        keyDown(U'A'),
        keyDown(U'a'),
        moveTo(3, 4),
        tick(),
    });
    // Both flags must be true: sample 0 fails on the first, sample 1 on the second. The position
    // plays no part.
    EXPECT_EQ(occursAt(lbp, in, 20),
              (std::vector<bool>{false, false, true, false, false, false, false, false}));
    // Key releases do not count, so the keyUp at sample 3 gives nothing.
    EXPECT_EQ(occurrences(key(in), 20), (std::vector<std::optional<char32_t>>{
                                            std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            U'A', U'a', std::nullopt, std::nullopt}));
    // Case matters: the 'A' at sample 4 is no press of 'a'.
    EXPECT_EQ(occursAt(keyPress(U'a'), in, 20),
              (std::vector<bool>{false, false, false, false, false, true, false, false}));
    // Returning nullopt suppresses the occurrence, as for 'A' at sample 4. The 'a' gives 0, which
    // is still an occurrence and must not be mistaken for none.
    auto lower = keyEvent([](char32_t c) -> std::optional<int> {
        if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a');
        return std::nullopt;
    });
    EXPECT_EQ(
        occurrences(lower(in), 20),
        (std::vector<std::optional<int>>{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                         std::nullopt, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(occursAt(mm, in, 20),
              (std::vector<bool>{false, false, false, false, false, false, true, false}));
}

TEST(Input, PixelsToInches) {
    struct Case {
        pavo::Point p;
        InchPoint q;
    };
    // Pixel (300, 250) is the origin, an inch is 100 pixels, and y is turned to point up: (350,
    // 200) gives ((350 - 300) / 100, (250 - 200) / 100) = (0.5, 0.5).
    for (const Case& c : {Case{{300, 250}, {0.0f, 0.0f}}, Case{{0, 0}, {-3.0f, 2.5f}},
                          Case{{600, 500}, {3.0f, -2.5f}}, Case{{350, 200}, {0.5f, 0.5f}},
                          Case{{301, 249}, {0.01f, 0.01f}}})
        EXPECT_EQ(gPtToPt(c.p), c.q) << c.p.x << "," << c.p.y;
    EXPECT_EQ(sarn::pixelToInch(150), 1.5f);
    // Scaling only, with no shift of origin; a single negative pixel keeps its sign and fraction
    // instead of rounding to 0.
    EXPECT_EQ(sarn::pixelToInch(-1), -0.01f);
}

TEST(Input, MouseFollowsMovesFromTheNextSample) {
    // Pairs the two coordinates by sample. The loop runs to the size of xs, so ys must be at least
    // as long.
    auto positions = [](const InputStreams& in, std::size_t n) {
        std::vector<InchPoint> out;
        auto xs = mouse.first(in).take(n);
        auto ys = mouse.second(in).take(n);
        for (std::size_t k = 0; k < xs.size(); ++k) out.emplace_back(xs[k], ys[k]);
        return out;
    };
    EXPECT_EQ(positions(withActions({tick(), leftPress(), tick()}), 3),
              (std::vector<InchPoint>(3, {0.0f, 0.0f})));
    // The move at sample 0 shows from sample 1 on, as (400 - 300) / 100 = 1 and (250 - 150) / 100
    // = 1, and then holds.
    EXPECT_EQ(positions(withActions({moveTo(400, 150), tick(), tick()}), 3),
              (std::vector<InchPoint>{{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}}));
    // Two moves in one batch: the tick after them shows the later one.
    EXPECT_EQ(positions(withActions({moveTo(400, 150), moveTo(350, 200), tick(), tick()}), 4),
              (std::vector<InchPoint>{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}}));
    // x and y read one stream per input.
    InputStreams in = withActions({moveTo(400, 150), tick()});
    // The counts are running totals, so only differences mean anything. The input is a new one, so
    // the first coordinate has to miss, and the second hits what the first stored for that same
    // input.
    MemoCounts before = memoCounts();
    (void)mouse.first(in);
    (void)mouse.second(in);
    EXPECT_EQ(memoCounts().misses - before.misses, 1u);
    EXPECT_EQ(memoCounts().hits - before.hits, 1u);
}

TEST(Integral, EulerStepsOverTheSampleTimes) {
    InputStreams in = ticksAt({1, 2, 3, 4});
    EXPECT_EQ(integral(constB(1.0f))(in).take(4), (std::vector<float>{0, 1, 2, 3}));
    // Each step adds the time difference times the integrand at the earlier sample: 0, then 0 + 1
    // * 1 = 1, 1 + 1 * 2 = 3 and 3 + 1 * 3 = 6.
    EXPECT_EQ(integral(sarn::time)(in).take(4), (std::vector<float>{0, 1, 3, 6}));
    // Equal times give a step of 0, so the value stays; the last step adds 0.25 * 2 = 0.5.
    EXPECT_EQ(integral(constB(2.0f))(ticksAt({0.5f, 0.5f, 0.75f})).take(3),
              (std::vector<float>{0, 0, 0.5f}));
    using P = std::pair<float, float>;
    EXPECT_EQ(vecIntegral(constB(P(1.0f, -2.0f)))(ticksAt({0.0f, 0.5f, 1.0f})).take(3),
              (std::vector<P>{{0, 0}, {0.5f, -1.0f}, {1.0f, -2.0f}}));
    InputStreams g = ticksAt({0.0f, 0.5f, 1.0f});
    Behavior<float> v = integral(constB(-4.0f));
    EXPECT_EQ(v(g).take(3), (std::vector<float>{0, -2, -4}));
    // The outer integral also uses the earlier velocity: 1.5 + 0.5 * 0 = 1.5, then 1.5 + 0.5 * -2
    // = 0.5. Using the new velocity would already move it at sample 1.
    EXPECT_EQ((1.5f + integral(v))(g).take(3), (std::vector<float>{1.5f, 1.5f, 0.5f}));
    // A step of 0 across an infinite sample still multiplies: NaN.
    Behavior<float> inf = constB(std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(integral(inf)(ticksAt({1, 1})).at(1)));
}

TEST(Integral, StartValueNeedsATimeButNoIntegrand) {
    Behavior<float> none(std::function<Stream<float>(const InputStreams&)>(
        [](const InputStreams&) { return Stream<float>::fromList({}); }));
    // Sample 0 is 0 without a look at the integrand, which has no samples at all here.
    EXPECT_EQ(integral(none)(ticksAt({1})).at(0), 0.0f);
    struct Case {
        const char* name;
        std::function<void()> body;
    };
    // Each case asks for the first sample that lacks something: a first time, a third time, or the
    // integrand at sample 0, which the step to sample 1 needs.
    const Case cases[] = {
        {"empty times", [] { (void)integral(constB(1.0f))(ticksAt({})).has(0); }},
        {"past the times",
         [] {
             (void)integral(constB(1.0f))(ticksAt({1, 2})).has(2);
         }},
        {"past the integrand",
         [none] {
             (void)integral(none)(ticksAt({1, 2})).has(1);
         }},
    };
    for (const Case& c : cases) {
        // A failure ends the process, so each case runs in a child of its own.
        auto r = runChild(c.body);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.ends_with("Non-exhaustive patterns in function genIntegral\n\n"))
            << c.name << r.err;
    }
}
