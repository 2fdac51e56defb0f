// Deep demand, long streams and long runs: no recursion per element, no
// growth per sample, a constant number of cache misses.
#include <gtest/gtest.h>

#include <string>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {
constexpr std::size_t kDeep = 1000000;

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
        float direct = c.make()(ticksHundredths()).at(kDeep);
        Reader<float> r(c.make()(ticksHundredths()));
        float inOrder = 0;
        for (std::size_t k = 0; k <= kDeep; ++k) {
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
        ASSERT_TRUE(s.has(kDeep));
        EXPECT_GT(detail::RcObj::live() - before, static_cast<std::int64_t>(kDeep));
    }
    EXPECT_EQ(detail::RcObj::live(), before);
}
