// Trees of safe operators computed by one stream: the same values and the
// same demand as one stream per operator, fewer engine objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

// Engine objects made while reading n samples of b.
template <class T>
double madePerSample(const Behavior<T>& b, std::size_t n) {
    const std::int64_t made0 = detail::RcObj::made();
    {
        Reader<T> r(b(endlessTicks()));
        for (std::size_t k = 0; k < n; ++k) {
            r.next();
            (void)r.value();
        }
    }
    return static_cast<double>(detail::RcObj::made() - made0) / static_cast<double>(n);
}

}  // namespace

TEST(Fusion, ABounceTestIsOneStreamOverItsInputs) {
    // Ten operators over the time and two integrals of it.
    const Behavior<float> y = integral(sarn::time);
    const Behavior<float> x = integral(3.0f * sarn::time);
    const Behavior<bool> test =
        (y > 1.5f) ||
        ((y > -2.0f) && (y < -1.5f) && (sarn::time > x - 0.25f) && (sarn::time < x + 0.25f));
    // A cell for the test, one for 3 * time and one for the time itself;
    // the integrals are read once however often they appear, and computed in
    // place: far fewer than one per operator.
    EXPECT_LE(madePerSample(test, 1000), 3.5);
    // The values are those of the formula in single precision.
    const std::vector<bool> got = test(endlessTicks()).take(400);
    float yv = 0.0f, xv = 0.0f;
    for (std::size_t k = 0; k < got.size(); ++k) {
        const float t = static_cast<float>(k) / 100.0f;
        const bool want =
            (yv > 1.5f) || ((yv > -2.0f) && (yv < -1.5f) && (t > xv + -0.25f) && (t < xv + 0.25f));
        ASSERT_EQ(got[k], want) << k;
        const float dt = static_cast<float>(k + 1) / 100.0f - t;
        yv = yv + dt * t;
        xv = xv + dt * (3.0f * t);
    }
}

// A user's function over constants is called once for the whole stream, as
// its own constant stream would call it, wherever it sits in a tree.
TEST(Fusion, AUserFunctionOverConstantsIsCalledOnce) {
    auto r = runChild([] {
        const Behavior<float> k = lift1(
            [](float a) {
                std::fprintf(stderr, "called\n");
                return a * 2.0f;
            },
            constB(1.5f));
        const Behavior<float> b = (sarn::time + k) * (k + 1.0f);
        const std::vector<float> v = b(endlessTicks()).take(50);
        if (v[10] != (0.1f + 3.0f) * 4.0f) std::printf("wrong value %g\n", v[10]);
    });
    EXPECT_EQ(r.out, "");
    // k appears twice: two streams of it, each calling the function once.
    EXPECT_EQ(r.err, "called\ncalled\n");
}

// A leaf that traces is read once per appearance, as its own streams would
// be; one memoised or integrated leaf appearing twice is read once, which
// nobody can tell.
TEST(Fusion, RepeatedLeavesTraceOncePerAppearance) {
    auto r = runChild([] {
        InputStreams in = ticksAt({1.0f, 2.0f});
        const Behavior<float> tr = traceBeh("t ", sarn::time);
        (void)(tr + tr * 2.0f)(in).take(2);
        const Behavior<float> m = memoB(traceBeh("m ", sarn::time));
        (void)(m + m * 2.0f)(in).take(2);
        const Behavior<float> i = integral(m);
        (void)((i + i) > 0.0f)(ticksAt({1.0f, 2.0f})).take(2);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "t 1.0\nt 1.0\nt 2.0\nt 2.0\nm 1.0\nm 2.0\nm 1.0\n");
}

// A shared leaf's later appearance takes the cell its first appearance
// reached: the same values as its own stream, and the tree ends with it.
TEST(Fusion, ASharedLeafTwiceFollowsItsOneStreamToItsEnd) {
    const Behavior<float> m = memoB(sarn::time * 2.0f);
    EXPECT_EQ((m + m * 3.0f)(ticksAt({1.0f, 2.0f, 4.0f})).take(5),
              (std::vector<float>{8.0f, 16.0f, 32.0f}));
    EXPECT_EQ(((m > 3.0f) && (m < 5.0f))(ticksAt({1.0f, 2.0f, 4.0f})).take(5),
              (std::vector<bool>{false, true, false}));
}

TEST(Fusion, ALongChainOfOperatorsBuildsAndReads) {
    Behavior<float> b = sarn::time;
    for (int k = 0; k < 20000; ++k) b = b + 1.0f;
    Behavior<float> n = sarn::time;
    for (int k = 0; k < 20000; ++k) n = -n;
    const std::vector<float> v = b(ticksAt({0.5f, 1.5f})).take(2);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1], 20001.5f);
    EXPECT_EQ(n(ticksAt({0.5f})).at(0), 0.5f);
}

// An integral read by a tree is computed in place: the same values, and the
// same failure where the time ends.
TEST(Fusion, AnIntegralInATreeFailsAsItsOwnStreamWould) {
    const Behavior<float> i = integral(sarn::time);
    const std::vector<float> alone = i(ticksAt({0.5f, 1.5f, 4.0f})).take(3);
    const std::vector<float> inTree = (i + 0.0f)(ticksAt({0.5f, 1.5f, 4.0f})).take(3);
    EXPECT_EQ(alone, inTree);
    EXPECT_EQ(inTree.back(), 0.5f + 2.5f * 1.5f);
    auto readPast = [](const Behavior<float>& b) {
        return runChild([b] { (void)b(ticksAt({1.0f, 2.0f})).at(2); });
    };
    const auto a = readPast(i), t = readPast(i + 1.0f);
    EXPECT_NE(a.exitCode, 0);
    EXPECT_EQ(t.exitCode, a.exitCode);
    EXPECT_EQ(t.err, a.err);
    EXPECT_NE(a.err.find("genIntegral"), std::string::npos) << a.err;
}

TEST(Fusion, ElementaryFunctionsOnFloatsJoinTheirTree) {
    // One tree over the time, with the single-precision values of the
    // formula: a cell per sample for the tree and one for the time itself.
    const Behavior<float> x = 2.0f * cos(sarn::time) + sqrt(exp(sarn::time) * 0.5f);
    EXPECT_LE(madePerSample(x, 1000), 2.5);
    const std::vector<float> got = x(endlessTicks()).take(300);
    for (std::size_t k = 0; k < got.size(); ++k) {
        const float t = static_cast<float>(k) / 100.0f;
        ASSERT_EQ(got[k], 2.0f * cosf(t) + sqrtf(expf(t) * 0.5f)) << k;
    }
}
