// Behaviours, lifting, traceBeh, text and equality; numeric behaviours.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

// A behaviour whose stream is the given finite list on any input.
template <class T>
Behavior<T> listB(std::vector<T> xs) {
    // The list is captured by value, so the behaviour doesn't depend on the caller's vector, and
    // each application builds a stream of its own. As the input is ignored, the length is that of
    // the list alone.
    return Behavior<T>(std::function<Stream<T>(const InputStreams&)>(
        [xs](const InputStreams&) { return Stream<T>::fromList(xs); }));
}

// Counts elements by reaching them with has, without reading a value. The limit makes the loop end
// on an endless stream too, so a result equal to limit means "at least that many", and only a
// smaller one is the true length.
std::size_t lengthUpTo(const Stream<float>& s, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && s.has(n)) ++n;
    return n;
}

}  // namespace

TEST(Lifting, TimeIsTheInputTimeStreamItself) {
    InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
    Stream<Time> s = sarn::time(in);
    // Asks about the stream itself; equal elements alone would not be enough here, and are checked
    // separately below.
    EXPECT_TRUE(s.sameAs(in.times()));
    EXPECT_EQ(s.take(10), (std::vector<Time>{1.0f, 2.0f, 3.0f}));
}

TEST(Lifting, ConstantGoesOnPastTheInputAndNeedsNone) {
    InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
    // Index 1000 lies far past the three input samples, and the next check reads a constant where
    // there are no samples at all.
    EXPECT_EQ(constB(5)(in).at(1000), 5);
    EXPECT_EQ(lift0(7.5f)(ticksAt({})).at(3), 7.5f);
}

TEST(Lifting, LengthsFollowTheShortestArgument) {
    InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
    // The constant is endless, so the three times decide the length. The limit of 10 is well above
    // 3, so the count shows a real end.
    EXPECT_EQ(lengthUpTo(lift2(std::plus<float>(), constB(1.0f), sarn::time)(in), 10), 3u);
    EXPECT_EQ(lift2(std::plus<float>(), constB(1.0f), sarn::time)(in).take(5),
              (std::vector<float>{2.0f, 3.0f, 4.0f}));
    // Three times, an endless constant and a list of two: the list is the shortest, so the result
    // ends after two.
    EXPECT_EQ(lengthUpTo(lift3([](float a, float b, float c) { return a + b + c; }, sarn::time,
                               constB(0.0f), listB<float>({1, 2}))(in),
                         10),
              2u);

    using Fn = std::function<float(float)>;
    // Four functions meet two arguments: 10 + 1 = 11 and 20 * 2 = 40. The last two functions find
    // no argument, and the stream ends there.
    Behavior<Fn> fs = listB<Fn>({[](float x) { return x + 1; }, [](float x) { return x * 2; },
                                 [](float x) { return x; }, [](float x) { return -x; }});
    Stream<float> r = ap(fs, listB<float>({10.0f, 20.0f}))(in);
    EXPECT_EQ(r.take(10), (std::vector<float>{11.0f, 40.0f}));
}

TEST(Lifting, FmapIsLift1AndReplaceKeepsTheLength) {
    InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
    auto f = [](float t) { return t * 10.0f; };
    // Asking for nine elements of a three-sample stream compares the lengths as well as the
    // values.
    EXPECT_EQ(fmap(f, sarn::time)(in).take(9), lift1(f, sarn::time)(in).take(9));
    EXPECT_EQ(replace(std::string("x"), sarn::time)(in).take(9),
              (std::vector<std::string>(3, "x")));
    // The pair ends with the time stream after three samples, so even its endless constant half
    // comes back from sndB as just three ones.
    EXPECT_EQ(fstB(pairB(sarn::time, constB(1)))(in).take(9),
              (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(sndB(pairB(sarn::time, constB(1)))(in).take(9), (std::vector<int>{1, 1, 1}));
}

TEST(Lifting, ComparisonsAreStrict) {
    InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
    // The middle sample is exactly 2.0, so it must be false both here and in the < check that
    // follows.
    EXPECT_EQ((sarn::time > 2.0f)(in).take(3), (std::vector<bool>{false, false, true}));
    EXPECT_EQ((sarn::time < 2.0f)(in).take(3), (std::vector<bool>{true, false, false}));
    EXPECT_EQ((2.0f < sarn::time)(in).take(3), (std::vector<bool>{false, false, true}));
}

TEST(Lifting, ShowNeverLooksAtTheBehaviour) {
    Behavior<float> b = sarn::time;
    EXPECT_EQ(pavo::show(b), "<< Behavior >>");
    std::string s;
    // The text is appended to s, and gets no brackets even at precedence 11.
    showsPrec(s, 11, b);
    s += " rest";
    EXPECT_EQ(s, "<< Behavior >> rest");
    EXPECT_EQ(pavo::show(std::vector<Behavior<float>>{b, b}), "[<< Behavior >>,<< Behavior >>]");
}

TEST(Lifting, ComparingBehavioursEndsTheProgram) {
    for (bool notEqual : {false, true}) {
        // A comparison ends its process, so each operator needs a child of its own. The operands
        // are the same object, which shows that not even identity is answered.
        auto r = runChild([notEqual] {
            Behavior<float> b = sarn::time;
            bool x = notEqual ? (b != b) : (b == b);
            std::printf("returned %d\n", x);
        });
        EXPECT_EQ(r.exitCode, 1);
        // Empty output shows that control never came back from the comparison to the printf.
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.ends_with(": Can't compare behaviors.\n")) << r.err;
    }
}

TEST(Trace, OneLinePerReadSampleInReadingOrder) {
    auto r = runChild([] {
        InputStreams in = ticksAt({1.5f, 2.0f, 3.25f});
        Stream<float> s = traceBeh("x=", sarn::time)(in);
        (void)s.at(2);
        (void)s.at(0);
        (void)s.at(0);
        (void)s.at(2);
    });
    EXPECT_EQ(r.exitCode, 0);
    // Four reads leave two lines: sample 2 and then sample 0, each at its first read only. Sample
    // 1 is never read and so has no line.
    EXPECT_EQ(r.err, "x=3.25\nx=1.5\n");
}

// A traced value prints in its own text form, whatever its type's namespace.
TEST(Trace, PicturesAndColoursInTheirTextForm) {
    auto r = runChild([] {
        InputStreams in = ticksAt({1.0f});
        (void)traceBeh("c=", constB(pavo::Red))(in).at(0);
        (void)traceBeh("p=", paint(blue, ell(0.5f, 0.25f)))(in).at(0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "c=Red\np=" +
                         pavo::show(geo::Picture::Region(
                             pavo::Blue, geo::Region::Shape(geo::Shape::Ellipse(0.5f, 0.25f)))) +
                         "\n");
}

TEST(Trace, AFailingValueWritesNoLine) {
    auto r = runChild([] {
        Behavior<float> b = lift1(
            [](float t) {
                // The threshold lies between the two samples: 1.0 passes and is traced, 2.0 fails
                // while its value is being computed.
                if (t > 1.5f) pavo::fail("boom");
                return t;
            },
            sarn::time);
        Stream<float> s = traceBeh("v ", b)(ticksAt({1.0f, 2.0f}));
        (void)s.at(0);
        (void)s.at(1);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.starts_with("v 1.0\n")) << r.err;
    EXPECT_TRUE(r.err.ends_with(": boom\n")) << r.err;
    // One newline ends the trace line of sample 0 and one the failure message, so a further line
    // for sample 1 would be counted.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
}

TEST(Trace, ReachingWritesNothing) {
    auto r = runChild([] {
        InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
        Stream<float> s = traceBeh("t ", sarn::time)(in);
        EXPECT_TRUE(s.has(2));
        // The replaced behaviour's values are never computed.
        (void)replace(0, traceBeh("r ", sarn::time))(in).take(3);
        // The marker divides the output: a line before it would come from reaching elements or
        // from replace, a line after it from the read of sample 1.
        std::fprintf(stderr, "--\n");
        (void)s.at(1);
    });
    EXPECT_EQ(r.err, "--\nt 2.0\n");
}

TEST(Trace, LogicalOperatorsSkipTheSecondOperand) {
    struct Case {
        bool isOr;
        std::vector<bool> expect;
        const char* lines;
    };
    // For && a is true at samples 1 and 2, for || at samples 0 and 1.
    for (const Case& c : {Case{false, {false, false, true}, "b 2.0\nb 3.0\n"},
                          Case{true, {true, true, true}, "b 3.0\n"}}) {
        auto r = runChild([c] {
            InputStreams in = ticksAt({1.0f, 2.0f, 3.0f});
            Behavior<bool> a = c.isOr ? (sarn::time < 2.5f) : (sarn::time > 1.5f);
            // The trace sits beneath the comparison, so a line appears when b is computed. For &&,
            // a is false at 1.0 and b is skipped; at 2.0 and 3.0 b decides, giving false and true.
            // For ||, a is already true at 1.0 and 2.0, so b is computed at 3.0 only.
            Behavior<bool> b = traceBeh("b ", sarn::time) > 2.5f;
            Behavior<bool> ab = c.isOr ? (a || b) : (a && b);
            std::vector<bool> got = ab(in).take(3);
            // The child reports a mismatch on its standard output, which the parent requires to be
            // empty.
            if (got != c.expect) std::printf("wrong values\n");
        });
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.lines) << (c.isOr ? "||" : "&&");
    }
}

TEST(Trace, TextFormsFollowTheElementType) {
    auto r = runChild([] {
        InputStreams in = ticksAt({0.05f});
        (void)traceBeh("t=", sarn::time)(in).at(0);
        (void)traceBeh("p=", pairB(sarn::time, constB(-1)))(in).at(0);
        (void)traceBeh("b=", sarn::time > 0.0f)(in).at(0);
    });
    // 0.05 prints in exponent form, also inside a pair, where -1 stands without brackets.
    EXPECT_EQ(r.err, "t=5.0e-2\np=(5.0e-2,-1)\nb=True\n");
}

// ---- numeric behaviours ----------------------------------------------------------

TEST(Numeric, NumbersAreConstantBehaviours) {
    Behavior<float> two = 2;
    Behavior<float> twentieth = fromRational<float>(1, 20);
    InputStreams none = ticksAt({});
    EXPECT_EQ(two(none).at(7), 2.0f);
    EXPECT_EQ(twentieth(none).at(7), 0.05f);
    EXPECT_EQ(fromInteger<float>(3)(none).at(0), 3.0f);
    EXPECT_EQ(pi<float>()(none).at(0), 3.14159265f);
    // A plain number may stand on either side of the operator. The result ends with the time
    // stream, so take(5) yields two elements here.
    EXPECT_EQ((sarn::time - 1)(ticksAt({1.5f, 2.5f})).take(5), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ((10 - sarn::time)(ticksAt({1.5f})).take(5), (std::vector<float>{8.5f}));
    EXPECT_EQ((sarn::time * 2 / 4)(ticksAt({3.0f})).take(5), (std::vector<float>{1.5f}));
}

TEST(Numeric, CompositesFollowTheirFormulas) {
    InputStreams in = ticksAt({0.0f});
    auto at0 = [&](const Behavior<float>& b) { return b(in).at(0); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Behavior<float> b;
        float expect;
    };
    // The expected values are those of the plain float formulas. With x**y as exp(y * log x), a
    // negative base gives NaN, and so does 0**0, from 0 * -infinity, while 0**2 is exp(-infinity)
    // = 0. For log1p, 1 + 1e-10 rounds to 1 in float, so the result is exactly 0.
    const Case cases[] = {
        {"(-2)**2", pow(constB(-2.0f), constB(2.0f)), nan},
        {"0**0", pow(constB(0.0f), constB(0.0f)), nan},
        {"0**2", pow(constB(0.0f), 2.0f), 0.0f},
        {"logBase 2 8", logBase(constB(2.0f), constB(8.0f)), 3.0f},
        {"log1p 1e-10", log1p(constB(1e-10f)), 0.0f},
        {"expm1 0", expm1(constB(0.0f)), 0.0f},
        {"recip 0", recip(constB(0.0f)), std::numeric_limits<float>::infinity()},
        {"log1pexp 0", log1pexp(constB(0.0f)), std::log(1.0f + std::exp(0.0f))},
        {"log1mexp -1", log1mexp(constB(-1.0f)), std::log(1.0f + -std::exp(-1.0f))},
        {"sqrt 2", sqrt(constB(2.0f)), std::sqrt(2.0f)},
        {"cos 1", cos(constB(1.0f)), std::cos(1.0f)},
        {"atanh 0.5", atanh(constB(0.5f)), std::atanh(0.5f)},
    };
    for (const Case& c : cases) {
        float got = at0(c.b);
        // NaN is unequal even to itself, so EXPECT_EQ could not check those rows.
        if (std::isnan(c.expect))
            EXPECT_TRUE(std::isnan(got)) << c.name;
        else
            EXPECT_EQ(got, c.expect) << c.name;
    }
}

TEST(Numeric, SignOperationsArePointwise) {
    InputStreams in = ticksAt({-2.5f, 0.0f, 3.0f});
    EXPECT_EQ(abs(sarn::time)(in).take(3), (std::vector<float>{2.5f, 0.0f, 3.0f}));
    EXPECT_EQ(signum(sarn::time)(in).take(3), (std::vector<float>{-1.0f, 0.0f, 1.0f}));
    // -0.0f == 0.0f holds, so this comparison would accept either zero; the signbit checks below
    // tell them apart.
    EXPECT_EQ(negate(sarn::time)(in).take(3), (std::vector<float>{2.5f, -0.0f, -3.0f}));
    // Not 0 - a: the negation of +0 is -0.
    EXPECT_TRUE(std::signbit(negate(constB(0.0f))(in).at(0)));
    EXPECT_TRUE(std::signbit((-constB(0.0f))(in).at(0)));
}
