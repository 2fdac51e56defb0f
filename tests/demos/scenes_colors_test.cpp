// The colour demonstrations, sampled on fixed input streams.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sarn/demos/Scenes.h"
#include "tests/reactive/sarn_test_util.h"

namespace {

using pavo::Color;
using sarn::Action;
using sarn::Behavior;
using sarn::InputStreams;
using sarntest::keyDown;
using sarntest::leftPress;
using sarntest::tick;
using sarntest::withActions;

// One letter per colour: R(ed), B(lue), Y(ellow), W(hite), anything else '?'.
std::string letters(const std::vector<Color>& cs) {
    std::string s;
    for (Color c : cs) {
        switch (c) {
        case pavo::Red: s += 'R'; break;
        case pavo::Blue: s += 'B'; break;
        case pavo::Yellow: s += 'Y'; break;
        case pavo::White: s += 'W'; break;
        // A colour outside the four becomes '?', which no expected string contains, so it shows up
        // as a mismatch at its own position.
        default: s += '?'; break;
        }
    }
    return s;
}

// Applies the behavior to the input and reads the first n samples, so character k of the result is
// the colour at sample k.
std::string colours(const Behavior<Color>& b, const InputStreams& in, std::size_t n) {
    return letters(b(in).take(n));
}

// The first flag of a Button tells left from right and the second press from release; these two
// helpers each differ from a left press in one flag.
Action rightPress() { return pavo::Event(pavo::Button{{10, 20}, false, true}); }
Action leftRelease() { return pavo::Event(pavo::Button{{10, 20}, true, false}); }

struct Row {
    const char* name;
    // Held by reference, so the behavior has to outlive the row; the program-wide constants do.
    const Behavior<Color>& colour;
    const char* expected;
};

// The input of the sample-stream tests: left presses at samples 1, 4, 7, ...,
// times 1, 2, 3, ...; each row gets a fresh input object.
TEST(ColourDemos, TableOnThePressEveryThirdInput) {
    // A change shows one sample after its cause. The press at sample 1 turns color1 blue from
    // sample 2 on, for good, while color1r changes again after the presses at 4 and 7. For color5,
    // sample 5 has time 6, the first above 5, and blue starts at sample 6.
    const Row rows[] = {
        {"color1", sarnex::color1, "RRBBBBBBB"},   {"color1r", sarnex::color1r, "RRBBBRRRB"},
        {"color1h", sarnex::color1h, "RRBBBRRRB"}, {"color2", sarnex::color2, "RRBBBBBBB"},
        {"color2r", sarnex::color2r, "RRBBBBBBB"}, {"color2h", sarnex::color2h, "RRBBBBBBB"},
        {"color3", sarnex::color3, "WWWWWWWWW"},   {"color4", sarnex::color4, "WWWWWWWWW"},
        {"color5", sarnex::color5, "RRRRRRBBB"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(colours(r.colour, InputStreams(sarnex::uas, sarnex::ts), 9), r.expected)
            << r.name;
        // Applied again to another object it starts afresh.
        EXPECT_EQ(colours(r.colour, sarntest::pressEveryThird(), 9), r.expected)
            << r.name << " again";
    }
}

TEST(ColourDemos, RecursiveAndSwitchedFormsAgreeOnALongRun) {
    // Left presses, key presses and other events at irregular samples.
    auto in = [] {
        // Each call of the lambda builds a new input, so the compared runs share the events but no
        // input object.
        return sarntest::endless(
            [](std::size_t k) -> Action {
                // Presses are tested before keys: sample 16 fits both 16 % 11 == 5 and 16 % 5 == 1
                // and is a press. The checking loop below must keep this order.
                if (k % 7 == 3 || k % 11 == 5) return leftPress();
                if (k % 5 == 1) return keyDown(U'a' + static_cast<char32_t>(k % 26));
                if (k % 13 == 0) return rightPress();
                return tick();
            },
            [](std::size_t k) { return static_cast<sarn::Time>(k) / 100.0f; });
    };
    const std::size_t n = 3000;
    EXPECT_EQ(colours(sarnex::color1r, in(), n), colours(sarnex::color1h, in(), n));
    EXPECT_EQ(colours(sarnex::color2r, in(), n), colours(sarnex::color2h, in(), n));

    // And both match the rule: the latest left press or key before the sample.
    const std::string two = colours(sarnex::color2r, in(), n);
    const std::string one = colours(sarnex::color1r, in(), n);
    // The expected state is compared first and updated afterwards, because an event shows only
    // from the next sample. Sample 1 is a key, so color2r is still 'R' there and 'Y' at sample 2;
    // the press at sample 3 gives 'B' at sample 4.
    char latest = 'R';
    int presses = 0;
    for (std::size_t k = 0; k < n; ++k) {
        ASSERT_EQ(two[k], latest) << "color2r at sample " << k;
        // Only the parity of the presses so far matters, as every left press swaps red and blue
        // and keys have no effect.
        ASSERT_EQ(one[k], presses % 2 == 0 ? 'R' : 'B') << "color1r at sample " << k;
        if (k % 7 == 3 || k % 11 == 5) {
            latest = 'B';
            ++presses;
        } else if (k % 5 == 1) {
            latest = 'Y';
        }
    }
}

// Each expected string has one letter per input action, since the number of samples read is the
// input's size. An action's effect can be seen only if another action follows it.
struct Case {
    const char* what;
    std::vector<Action> input;
    const char* c1;   // color1
    const char* c2;   // color2
    const char* c2r;  // color2r and color2h
};

TEST(ColourDemos, LeftPressesAndKeys) {
    // Where color2 and color2r part: after a key and then a press, color2 stays with the first
    // event ("RYYY"), while color2r follows the later one too ("RYYB").
    const Case cases[] = {
        {"a right press, a left release and a move are no left press",
         {rightPress(), leftRelease(), sarntest::moveTo(5, 5), tick()},
         "RRRR",
         "RRRR",
         "RRRR"},
        {"a key, then a left press",
         {keyDown(U'k'), tick(), leftPress(), tick()},
         "RRRB",
         "RYYY",
         "RYYB"},
        {"a digit counts as a key", {tick(), keyDown(U'7'), tick()}, "RRR", "RRY", "RRY"},
        {"a left press at sample 0",
         {leftPress(), tick(), keyDown(U'x'), tick()},
         "RBBB",
         "RBBB",
         "RBBY"},
        {"a key release is no key", {sarntest::keyUp(U'x'), tick()}, "RR", "RR", "RR"},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.input.size();
        EXPECT_EQ(colours(sarnex::color1, withActions(c.input), n), c.c1) << c.what;
        EXPECT_EQ(colours(sarnex::color2, withActions(c.input), n), c.c2) << c.what;
        EXPECT_EQ(colours(sarnex::color2r, withActions(c.input), n), c.c2r) << c.what;
        EXPECT_EQ(colours(sarnex::color2h, withActions(c.input), n), c.c2r) << c.what;
    }
}

struct KeyCase {
    const char* what;
    std::vector<Action> input;
    const char* c3;  // color3
    const char* c4;  // color4
};

TEST(ColourDemos, ChoosingByCharacter) {
    // Both hold a colour through ticks, but color3 falls back to white on a key other than the
    // capitals R, B and Y, while color4 ignores such a key. With R at sample 1 and x at sample 3,
    // sample 4 is white for color3 and still red for color4.
    const KeyCase cases[] = {
        {"R, then x", {tick(), keyDown(U'R'), tick(), keyDown(U'x'), tick()}, "WWRRW", "WWRRR"},
        {"a lower-case r", {tick(), keyDown(U'r'), tick()}, "WWW", "WWW"},
        {"B, then a lower-case r", {keyDown(U'B'), tick(), keyDown(U'r'), tick()}, "WBBW", "WBBB"},
        {"Y, then B, then R",
         {keyDown(U'Y'), keyDown(U'B'), keyDown(U'R'), tick()},
         "WYBR",
         "WYBR"},
        {"Y, other keys, a press",
         {keyDown(U'Y'), keyDown(U'q'), leftPress(), keyDown(U' '), tick()},
         "WYWWW",
         "WYYYY"},
    };
    for (const KeyCase& c : cases) {
        const std::size_t n = c.input.size();
        EXPECT_EQ(colours(sarnex::color3, withActions(c.input), n), c.c3) << c.what;
        EXPECT_EQ(colours(sarnex::color4, withActions(c.input), n), c.c4) << c.what;
    }
}

TEST(ColourDemos, Color5TurnsAtTheFirstTimeAboveFive) {
    // Even when the very first time is above 5, sample 0 is still red and the change shows at
    // sample 1.
    EXPECT_EQ(colours(sarnex::color5, sarntest::ticksAt({5.5f, 6.0f, 7.0f}), 3), "RBB");
    // The comparison is strict: both samples at exactly 5.0 leave it red. 5.00001f is distinct
    // from 5 as a float, so sample 3 triggers and sample 4 is blue although its time is 1.0.
    EXPECT_EQ(
        colours(sarnex::color5, sarntest::ticksAt({4.0f, 5.0f, 5.0f, 5.00001f, 1.0f, 9.0f}), 6),
        "RRRRBB");
    // Falling back below 5 changes nothing: the hand-over is for good.
    EXPECT_EQ(colours(sarnex::color5, sarntest::ticksAt({6.0f, 1.0f, 2.0f}), 3), "RBB");
}

// color4 reads itself through a snapshot on the input it is being computed
// on; the stream under construction must be handed back, not recomputed.
TEST(ColourDemos, Color4ComputesItsStreamOnce) {
    auto in = sarntest::endless(
        [](std::size_t k) -> Action {
            // The q keys come round every fourth sample, so color4 has to look up its own current
            // colour again and again, before and after the Y at sample 6.
            if (k % 4 == 1) return keyDown(U'q');
            if (k == 6) return keyDown(U'Y');
            return tick();
        },
        [](std::size_t k) { return static_cast<sarn::Time>(k); });
    // The counters may already hold counts from earlier work, so only the difference across this
    // run is checked.
    const sarn::MemoCounts before = sarn::memoCounts();
    const std::vector<Color> cs = sarnex::color4(in).take(4000);
    const sarn::MemoCounts after = sarn::memoCounts();
    EXPECT_EQ(letters(std::vector<Color>(cs.begin(), cs.begin() + 10)), "WWWWWWWYYY");
    // Sample 3999 is still yellow after hundreds of q keys, so the colour is carried along the
    // whole run.
    EXPECT_EQ(cs.back(), pavo::Yellow);
    // The bound does not grow with the 4000 samples read; recomputing the stream at each snapshot
    // would exceed it.
    EXPECT_LE(after.misses - before.misses, 2u);
}

TEST(ColourDemos, ConstantsAreSharedValues) {
    const Behavior<Color>& a = sarnex::color1;
    const Behavior<Color>& b = sarnex::color1.get();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(sarn::detail::nodeOf(a), sarn::detail::nodeOf(b));
    // Two separate get() calls must yield the same node, so access does not build the behavior
    // anew.
    EXPECT_EQ(sarn::detail::nodeOf(sarnex::color4.get()),
              sarn::detail::nodeOf(sarnex::color4.get()));
}

}  // namespace
