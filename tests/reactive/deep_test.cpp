// Deep demand, long streams and long runs: no recursion per element, no
// growth per sample, a constant number of cache misses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "support/depth.h"
#include "tests/reactive/deep_structures.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {
constexpr std::size_t kLong = 1000000;

InputStreams ticksHundredths() { return endlessTicks(); }
}  // namespace

// The paddle ball's position is checked the same way in ball_deep_test.
TEST(Deep, ElementOfAMillionFirstEqualsInOrder) {
    struct Case {
        const char* name;
        std::function<Behavior<float>()> make;
    };
    const Case cases[] = {
        {"integral time", [] { return integral(sarn::time); }},
        {"genIntegral of a user's add and scale",
         [] {
             return genIntegral(
                 0.0f, [](float p, float q) { return p + q; },
                 [](float dt, float a) { return dt * a; }, sarn::time);
         }},
        {"stepAccum counting",
         [] {
             Event<Unit> every = whileB(constB(true));
             return stepAccum(
                 0.0f, every >> [](float n) { return n + 1.0f; });
         }},
    };
    for (const Case& c : cases) {
        float direct = c.make()(ticksHundredths()).at(kLong);
        Reader<float> r(c.make()(ticksHundredths()));
        float inOrder = 0;
        for (std::size_t k = 0; k <= kLong; ++k) {
            ASSERT_TRUE(r.next());
            inOrder = r.value();
        }
        EXPECT_EQ(direct, inOrder) << c.name;
    }
}

TEST(Deep, LongPendingChainIsEvaluatedWithoutRecursion) {
    // A traced integrand keeps every step pending until the last is read,
    // which then evaluates the whole chain, oldest step first.
    const std::size_t n = 200000;
    auto r = runChild([n] {
        InputStreams in = ticksHundredths();
        float v = integral(traceBeh("", constB(1.0f)))(in).at(n);
        std::printf("%s\n", pavo::show(v).c_str());
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')), n);
    EXPECT_FALSE(r.out.empty());
}

TEST(Deep, AMillionElementStreamIsFreedWithoutRecursion) {
    // Rings the tests before let go of are freed first.
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    {
        Stream<float> s = integral(sarn::time)(ticksHundredths());
        ASSERT_TRUE(s.has(kLong));
        EXPECT_GT(detail::RcObj::live() - before, static_cast<std::int64_t>(kLong));
    }
    EXPECT_EQ(detail::RcObj::live(), before);
}

// Every operator at a thousand levels, a depth the definitions' own
// recursion takes: the same values with fusion on and off (and the values
// they have by their form). At full depth: deep_structures_cases.cpp.
TEST(Deep, EveryNestingAtAThousandLevelsAsWithFusionOff) {
    for (const DeepStructure& d : deepStructures()) {
        const std::vector<float> on = firstSamples(d.make(kShallow), 100);
        detail::setFusion(false);
        std::vector<float> off;
        try {
            off = firstSamples(d.make(kShallow), 100);
        } catch (...) {
            detail::setFusion(true);
            throw;
        }
        detail::setFusion(true);
        EXPECT_EQ(on, off) << d.name;
        if (d.expect) {
            for (std::size_t k = 0; k < on.size(); ++k)
                EXPECT_EQ(on[k], d.expect(kShallow, k)) << d.name << " sample " << k;
        }
    }
}

TEST(Deep, DeepNestingsRunOnASmallThreadStack) {
    // A thread of 256 kB would hold a few hundred levels of any of them.
    const char* const names[] = {"switchB nest", ".|. chain (left)", "snapshot nest",
                                 "user lift1 chain"};
    for (const char* name : names)
        for (const DeepStructure& d : deepStructures())
            if (std::string(d.name) == name)
                onSmallStack([&d] {
                    const std::vector<float> got = firstSamples(d.make(kDeep / 10), 100);
                    ASSERT_EQ(got.size(), 100u) << d.name;
                    if (d.expect) {
                        EXPECT_EQ(got.back(), d.expect(kDeep / 10, 99)) << d.name;
                    }
                });
}

namespace {
// A merge chain n deep over an event whose occurrences a user's function
// decides, which throws from time 0.05 on: reaching the chain calls it at
// the bottom.
Behavior<float> mergeOverThrowing(int n) {
    Event<float> e = when(lift1(
                         [](float t) -> bool {
                             if (t > 0.05f) throw std::runtime_error("the user's function");
                             return true;
                         },
                         sarn::time)) >>
                     0.0f;
    for (int k = 0; k < n; ++k) e = e | (deep::never() >> 1.0f);
    return step(-1.0f, e);
}
// An untilB nest n deep over a behaviour of three samples: reading the
// fourth fails at the bottom.
Behavior<float> untilOverThree(int n) {
    Behavior<float> acc = listed<float>({1.0f, 2.0f, 3.0f});
    for (int k = 0; k < n; ++k) acc = untilB(acc, deep::never() >> constB(-1.0f));
    return acc;
}
}  // namespace

TEST(Deep, FailuresAtTheBottomOfADeepNestingReachItsReader) {
    struct Case {
        const char* name;
        Behavior<float> (*make)(int);
        bool userThrows;  // else the engine's own failure
    };
    const Case cases[] = {
        {"a user's function throwing under a merge chain", &mergeOverThrowing, true},
        {"the end of a finite behaviour under an untilB nest", &untilOverThree, false},
    };
    for (const Case& c : cases) {
        detail::RcObj::collectRings();
        const std::int64_t before = detail::RcObj::live();
        {
            Behavior<float> b = c.make(kDeep);
            Stream<float> s = b(ticksHundredths());
            // Each of the first samples is read before the failure.
            EXPECT_NO_THROW((void)s.at(2)) << c.name;
            if (c.userThrows)
                EXPECT_THROW((void)s.at(10), std::runtime_error) << c.name;
            else
                EXPECT_THROW((void)s.at(3), pavo::Failure) << c.name;
            // Read again, the element fails the same way.
            EXPECT_ANY_THROW((void)s.at(10)) << c.name;
        }
        detail::RcObj::collectRings();
        EXPECT_EQ(detail::RcObj::live(), before) << c.name;
    }
}
