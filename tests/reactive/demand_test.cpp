// Exactly what demand-driven evaluation computes: no user function called,
// no trace line written and no failure raised for a value nobody reads; a
// behaviour that looks at itself one sample late follows sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/case_tables.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

// Ticks every 0.1 s after a move to pixel (400, 150), the inch point (1, 1).
InputStreams moveThenTenths() {
    // Sample k falls at time k/10: the move is sample 0 at time 0, and what follows is ticks
    // without end, so a test may read as far as it likes.
    return endless([](std::size_t k) { return k == 0 ? moveTo(400, 150) : tick(); },
                   [](std::size_t k) { return static_cast<Time>(k) / 10.0f; });
}

// What stderr got while f ran.
template <class F>
std::string stderrOf(F f) {
    // GoogleTest allows one stderr capture at a time, so f must not start its own and calls of
    // stderrOf must not be nested.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// ---- a definition through itself ------------------------------------------------------

TEST(SelfReference, AnIntegralOfItselfFollowsSampleBySample) {
    // A ball that lags behind the pointer.
    const Behavior<float> x =
        fixB<float>([](const Behavior<float>& x) { return integral(3.0f * (mouse.first - x)); });
    const std::vector<float> xs = x(moveThenTenths()).take(6);
    ASSERT_EQ(xs.size(), 6u);
    // By hand, with steps of 0.1: the pointer still counts as 0 at sample 0, so sample 1 stays 0;
    // then 0 + 0.1 * 3 * (1 - 0) = 0.3, 0.3 + 0.1 * 3 * 0.7 = 0.51, and 0.51 + 0.1 * 3 * 0.49 =
    // 0.657.
    const float expected[] = {0.0f, 0.0f, 0.3f, 0.51f, 0.657f, 0.7599f};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(xs[k], expected[k], 1e-5f) << k;
    // Exactly the Euler steps in single precision.
    float v = 0.0f;
    for (std::size_t k = 0; k + 1 < 6; ++k) {
        // The step to sample k + 1 uses the pointer and x as they were at sample k. The move made
        // at sample 0 is therefore first felt in the step from 1 to 2.
        const float m = k == 0 ? 0.0f : 1.0f;
        // The difference of two rounded times, not the constant 0.1f: the two can differ in the
        // last bits, and the comparison below is exact.
        const Time dt = static_cast<Time>(k + 1) / 10.0f - static_cast<Time>(k) / 10.0f;
        v = v + dt * (3.0f * (m + -v));
        EXPECT_EQ(xs[k + 1], v) << k + 1;
    }
}

TEST(SelfReference, AThousandthSampleFirstThenInOrder) {
    const Behavior<float> x =
        fixB<float>([](const Behavior<float>& x) { return integral(3.0f * (mouse.first - x)); });
    // Reading sample 1000 first leaves the steps before it to be worked out on demand. The reader
    // below runs over a second, separate application, so it cannot reuse anything computed here.
    const float direct = x(moveThenTenths()).at(1000);
    Reader<float> r(x(moveThenTenths()));
    float inOrder = 0;
    for (int k = 0; k <= 1000; ++k) {
        ASSERT_TRUE(r.next());
        inOrder = r.value();
    }
    EXPECT_EQ(direct, inOrder);
    // Each step leaves about 0.7 of the gap to the pointer, so after a thousand steps nothing
    // measurable is left of it.
    EXPECT_NEAR(direct, 1.0f, 1e-5f);
}

TEST(SelfReference, NeedingItsOwnPresentValueFailsWithLoop) {
    for (const auto& c : cases::loopCases()) {
        // The failure ends the process, so each case runs in a child. A zero signal tells the
        // reported loop from a crash, such as a stack run out by endless recursion.
        ChildResult r = runChild(c.read);
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.signal, 0) << c.name;
        EXPECT_NE(r.err.find("<<loop>>"), std::string::npos) << c.name << ": " << r.err;
    }
}

// ---- skipped operands are never computed -------------------------------------------------

TEST(Demand, AGuardedDivisionIsNotComputed) {
    ChildResult r = runChild([] {
        const Behavior<int> n = listed<int>({5, 0, 20});
        // For 5, 100 / 5 = 20 gives true; for 0 the left side is false and the division must be
        // skipped; for 20, 100 / 20 = 5 gives true. Dividing an int by zero may kill the process,
        // hence the child.
        const Behavior<bool> b = (n > 0) && ((100 / n) > 1);
        for (bool v : b(endlessTicks()).take(3)) std::printf("%d", v ? 1 : 0);
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "101");
}

TEST(Demand, AGuardedAccessThrowsNothing) {
    const Behavior<std::vector<int>> xs = listed<std::vector<int>>({{3}, {}, {-1}});
    const Behavior<bool> nonEmpty = lift1([](const std::vector<int>& v) { return !v.empty(); }, xs);
    // On the empty vector of sample 1, at(0) would throw std::out_of_range, so a false there must
    // come from nonEmpty alone. The false of sample 2 is a real answer: -1 is not positive.
    const Behavior<bool> firstPositive =
        lift1([](const std::vector<int>& v) { return v.at(0) > 0; }, xs);
    std::vector<bool> got;
    EXPECT_NO_THROW(got = (nonEmpty && firstPositive)(endlessTicks()).take(3));
    EXPECT_EQ(got, (std::vector<bool>{true, false, false}));
}

TEST(Demand, AnUnusedCarriedValueNeverCallsItsFunction) {
    int calls = 0;
    // The carried value is the number of the call that made it, so it shows both whether and in
    // which order the function ran.
    const Event<int> e = lbp >>= [&calls](Unit) { return ++calls; };
    InputStreams in = withActions({leftPress(), tick(), leftPress()});
    EXPECT_EQ(occursAt(e, in, 3), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(calls, 0);
    // Stepping to it reads the value only when the stepped behaviour is read.
    const Behavior<int> s = step(0, e);
    Stream<int> st = s(in);
    ASSERT_TRUE(st.has(2));
    EXPECT_EQ(calls, 0);
    // Sample 1 shows the press of sample 0. Its value 1 proves this was the first call, and the
    // count staying at 1 shows that the press of sample 2 is still uncomputed.
    EXPECT_EQ(st.at(1), 1);
    EXPECT_EQ(calls, 1);
}

TEST(Demand, KeyEventCallsItsFunctionOnlyWhenItsElementIsRead) {
    int calls = 0;
    const Event<char32_t> e = keyEvent([&calls](char32_t c) -> std::optional<char32_t> {
        ++calls;
        return c;
    });
    Stream<Occ<char32_t>> s = e(withActions({keyDown(U'a'), keyDown(U'b')}));
    ASSERT_TRUE(s.has(1));
    EXPECT_EQ(calls, 0);
    // Whether a key occurs at all is the function's decision, so even has_value() needs a call. It
    // is one call, for sample 1; sample 0 stays undecided.
    EXPECT_TRUE(s.at(1).has_value());
    EXPECT_EQ(calls, 1);
}

// ---- unused arguments are never computed ---------------------------------------------------

TEST(Demand, UnusedComponentsWriteNoTrace) {
    for (const auto& c : cases::unusedTraceCases()) {
        std::vector<float> got;
        // take(3) does read the values, so silence means that the traced part was skipped, not
        // that nothing was asked for.
        const std::string err = stderrOf([&] { got = c.b(ticksAt({1, 2, 3})).take(3); });
        EXPECT_EQ(err, "") << c.name;
        EXPECT_EQ(got.size(), 3u) << c.name;
    }
}

namespace {
// Samples 3 and then 0 of each case's behaviour: the values and the lines
// written meanwhile.
void expectValuesAndLines(const std::vector<cases::LazyArgCase>& cs) {
    for (const auto& c : cs) {
        float at0 = -1, at3 = -1;
        const std::string err = stderrOf([&] {
            const Stream<float> s = c.b(ticksAt({1, 2, 3, 4}));
            // The later sample is read first, so the order of the lines shows what sample 3
            // demanded and what was left for sample 0. Both reads go to one stream, where a value
            // already computed is not traced again.
            at3 = s.at(3);
            at0 = s.at(0);
        });
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_EQ(at0, c.at0) << c.name;
        EXPECT_EQ(at3, c.at3) << c.name;
    }
}
}  // namespace

TEST(Demand, AFunctionTakingALazyArgumentComputesOnlyWhatItUses) {
    expectValuesAndLines(cases::lazyArgCases());
}

TEST(Demand, PendingCallsTraceOncePerStreamInArgumentOrder) {
    expectValuesAndLines(cases::traceOrderCases());
}

TEST(Demand, AFailingIgnoredArgumentDoesNotFail) {
    // The return type is spelled out because the body returns nothing: deduced, it would be void
    // and not a float behaviour's function.
    const Behavior<float> failing =
        lift1([](float) -> float { pavo::fail("not to be computed"); }, sarn::time);
    const Behavior<float> b = lift2(
        [](const Lazy<float>& a, const Lazy<float>&) { return a.get(); }, sarn::time, failing);
    EXPECT_EQ(b(ticksAt({1, 2})).take(2), (std::vector<float>{1, 2}));
    const Behavior<float> f = fstB(pairB(sarn::time, failing));
    EXPECT_EQ(f(ticksAt({1, 2})).take(2), (std::vector<float>{1, 2}));
}

TEST(Demand, ZipWithReachesOnlyWhatItsFunctionReads) {
    int reads = 0;
    Stream<float> xs = Stream<float>::fromList({1, 2, 3});
    // The generator has to be called to learn whether ys has another element. A count of zero thus
    // shows that zipWithE neither read ys nor checked that it goes on.
    Stream<float> ys = Stream<float>::generate([&reads]() -> std::optional<float> {
        ++reads;
        return 0.0f;
    });
    Stream<float> z =
        zipWithE([](const Lazy<float>& x, const Lazy<float>&) { return x.get() * 2.0f; }, xs, ys);
    EXPECT_EQ(z.take(3), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(reads, 0);
}

// ---- a stepped value is computed when read, as far as it is read ----------------------------

TEST(Demand, ASteppedValueIsComputedWhenReadOnceAndOnlyAsFarAsRead) {
    for (const auto& c : cases::steppedCases()) {
        const ChildResult r = runChild(c.read);
        EXPECT_EQ(r.signal, 0) << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

// ---- a carried behaviour is applied when first read -------------------------------------------

TEST(Demand, ACarriedBehaviourNotReadKeepsItsCacheEntry) {
    const Behavior<float> m = memoB(traceBeh("m=", sarn::time));
    // The same in must be used throughout: another ticksAt call would build other streams, which
    // the cache entry made by m(in) does not answer for.
    InputStreams in = ticksAt({1, 2, 3, 4});
    Stream<float> first = m(in);
    EXPECT_EQ(stderrOf([&] { (void)first.take(2); }), "m=1.0\nm=2.0\n");
    // Switched in at sample 0: the switch is reached, never read.
    const Behavior<float> sw = switchB(constB(0.0f), occurringAt<Behavior<float>>({{0, m}}));
    EXPECT_TRUE(sw(in).has(3));
    std::string again;
    again = stderrOf([&] {
        // sameAs asks for the very same stream, not equal values. Its first two elements are
        // already computed, so reading them again writes no trace.
        EXPECT_TRUE(m(in).sameAs(first));
        EXPECT_EQ(m(in).take(2), (std::vector<float>{1, 2}));
    });
    EXPECT_EQ(again, "");
}

TEST(Demand, AReplacedCarriedBehaviourIsNeverApplied) {
    int applied = 0;
    const Behavior<float> counted(
        std::function<Stream<float>(const InputStreams&)>([&applied](const InputStreams& i) {
            ++applied;
            return sarn::time(i);
        }));
    const Behavior<float> sw =
        switchB(constB(0.0f), occurringAt<Behavior<float>>({{0, counted}, {1, constB(5.0f)}}));
    // Sample 0 is the initial 0; the behaviour switched in there shows from sample 1, where the
    // time is 2; the one from sample 1 shows from sample 2 on. Reading sample 1 is what applies
    // counted, once.
    EXPECT_EQ(sw(ticksAt({1, 2, 3, 4})).take(4), (std::vector<float>{0, 2, 5, 5}));
    EXPECT_EQ(applied, 1);
    // On fresh inputs the switch is only reached. Counted is replaced before anyone reads it, so
    // the count stays at 1.
    EXPECT_TRUE(sw(ticksAt({1, 2, 3, 4})).has(3));
    EXPECT_EQ(applied, 1);
}

// ---- numbers and caches
// --------------------------------------------------------------------------

TEST(Numbers, AbsOfNegativeZeroIsZero) {
    const float a = sarn::abs(constB(-0.0f))(endlessTicks()).at(0);
    EXPECT_EQ(a, 0.0f);
    // -0.0f == 0.0f holds, so the comparison above would accept a negative zero; only the sign bit
    // tells them apart.
    EXPECT_FALSE(std::signbit(a));
    EXPECT_EQ(sarn::abs(constB(-2.5f))(endlessTicks()).at(0), 2.5f);
    EXPECT_EQ(sarn::abs(constB<std::int64_t>(-3))(endlessTicks()).at(0), 3);
}

TEST(Numbers, FromRationalIsTheNearestFloatToTheExactFraction) {
    struct Case {
        std::int64_t num, den;
        float nearest;
    };
    // 4611686293305294847 / (2^62 - 1) lies just above the midpoint between 1
    // and the float after it; rounded to a long double first it lands on the
    // midpoint, and then on 1.
    const Case cases[] = {
        {4611686293305294847, 4611686018427387903, 1.0f + 0x1p-23f},
        {-4611686293305294847, 4611686018427387903, -(1.0f + 0x1p-23f)},
        {1, 3, 1.0f / 3.0f},
        {-7, -2, 3.5f},
        {0, 5, 0.0f},
        {1, 10, 0.1f},
        {9007199254740993, 1, 9007199254740992.0f},
    };
    // Two negative signs cancel in -7 / -2, and 9007199254740993 is 2^53 + 1, which a double
    // cannot hold; the nearest float is 2^53.
    for (const Case& c : cases)
        EXPECT_EQ(fromRational<float>(c.num, c.den)(endlessTicks()).at(0), c.nearest)
            << c.num << "/" << c.den;
    EXPECT_EQ(fromRational<double>(1, 3)(endlessTicks()).at(0), 1.0 / 3.0);
}

TEST(Memo, Memo1KeysAnyArgumentByItsIdentity) {
    int calls = 0;
    auto twice = memo1<std::shared_ptr<int>>([&calls](const std::shared_ptr<int>& p) {
        ++calls;
        return *p * 2;
    });
    auto a = std::make_shared<int>(4);
    auto sameValue = std::make_shared<int>(4);
    EXPECT_EQ(twice(a), 8);
    EXPECT_EQ(twice(a), 8);
    EXPECT_EQ(calls, 1);
    auto copy = twice;  // copies share the cache
    EXPECT_EQ(copy(a), 8);
    EXPECT_EQ(calls, 1);
    // The cache holds one entry: this miss replaces the one for a, so the next call with a
    // computes again and brings the count to 3.
    EXPECT_EQ(twice(sameValue), 8);  // equal contents, another object
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(twice(a), 8);
    EXPECT_EQ(calls, 3);

    int sized = 0;
    auto size = memo1<std::vector<int>>([&sized](const std::vector<int>& v) {
        ++sized;
        return v.size();
    });
    // A named vector, so that both calls get the same object; an equal vector built anew would be
    // another identity.
    const std::vector<int> v{1, 2, 3};
    EXPECT_EQ(size(v), 3u);
    EXPECT_EQ(size(v), 3u);
    EXPECT_EQ(sized, 1);
}
