/*
 * Samples numeric behaviours at chosen times and checks the floats they give, then checks
 * arithmetic on nested behaviours and, at compile time, which element types have arithmetic at
 * all. Each table entry carries a factory, a time and the wanted value; NumericCase builds the
 * behaviour, samples it and compares through same. Wanted values are literals, run-time library
 * results from rt, or formulas written out in the order the behaviour has to follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sarn/animation/Animation.h"

namespace animation {
namespace {

using FB = Behavior<float>;
constexpr float inf = std::numeric_limits<float>::infinity();

// Compares bit for bit, NaN equal to NaN, so that -0.0 and NaN results are
// checked exactly.
bool same(float a, float b) {
    // NaN is tested first because two NaNs may differ in their bits. memcmp then tells 0.0 from
    // -0.0, which == would treat as equal.
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// make is a factory called in the test body, so listing the cases builds no behaviour.
struct Case {
    const char* name;
    std::function<FB()> make;
    Time t;
    float want;
};

// GoogleTest finds this overload by argument type and uses it to name the parameter in its output;
// without it the struct would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " at " << c.t; }

class NumericCase : public ::testing::TestWithParam<Case> {};

TEST_P(NumericCase, Value) {
    const Case& c = GetParam();
    const float got = c.make()(c.t);
    EXPECT_TRUE(same(got, c.want))
        << c.name << " at " << c.t << ": got " << got << ", want " << c.want;
}

// The library function at run time: constant folding may round differently
// from the run-time library in the last bit.
float rt(float (*f)(float), float x) {
    // The volatile read hides the value from the optimiser, so f can't be folded into a constant.
    volatile float v = x;
    return f(v);
}

// The formula methods, computed the way their formulas arrange the element
// operations (not by the library function of the same name).
float powFormula(float x, float y) { return ::expf(::logf(x) * y); }

// Many edge values follow from the formulas. For pow, exp(log x * y): 0 ** 0 is exp(-inf * 0), a
// NaN, where the library's powf gives 1; 0 ** -1 is exp(inf); -3 ** 2 is NaN because log -3 is.
// expm1 at 1e-10 gives 0, since exp rounds to 1 before 1 is taken away. Unary minus of 0 must give
// -0, which 0 - x would not. The last case, 2.643559, is pi * sin(1), so slowTime has to read 1 at
// time 10.
INSTANTIATE_TEST_SUITE_P(
    Float, NumericCase,
    ::testing::Values(
        Case{"time + 1", [] { return time + 1; }, 2.0f, 3.0f},
        Case{"2 * time", [] { return 2 * time; }, 1.5f, 3.0f},
        Case{"time - time", [] { return time - time; }, 1.25f, 0.0f},
        Case{"time - time at -0", [] { return time - time; }, -0.0f, 0.0f},
        Case{"time - 1", [] { return time - 1; }, 0.1f, 0.1f - 1.0f},
        Case{"negate", [] { return negate(time); }, 2.0f, -2.0f},
        Case{"unary minus of 0", [] { return -time; }, 0.0f, -0.0f},
        Case{"abs", [] { return abs(time); }, -2.5f, 2.5f},
        Case{"signum +", [] { return signum(time); }, 7.0f, 1.0f},
        Case{"signum -", [] { return signum(time); }, -0.5f, -1.0f},
        Case{"signum -0", [] { return signum(time); }, -0.0f, -0.0f},
        Case{"signum NaN", [] { return signum(time); }, NAN, NAN},
        Case{"fromInteger", [] { return FB::fromInteger(-3); }, 9.0f, -3.0f},
        Case{"fromInteger 2^24+1", [] { return FB::fromInteger(16777217); }, 0.0f, 16777216.0f},
        Case{"time / 4", [] { return time / 4; }, 1.0f, 0.25f},
        Case{"recip 0", [] { return recip(time); }, 0.0f, inf},
        Case{"recip -0", [] { return recip(time); }, -0.0f, -inf},
        Case{"recip 4", [] { return recip(time); }, 4.0f, 0.25f},
        Case{"fromRational 1/5", [] { return FB::fromRational(1, 5); }, 3.0f, 0.2f},
        Case{"fromRational 17/10", [] { return FB::fromRational(17, 10); }, 3.0f, 1.7f},
        Case{"0.1 * time", [] { return FB::fromRational(1, 10) * time; }, 10.0f, 1.0f},
        Case{"pi", [] { return FB::pi(); }, 5.0f, 3.14159274f},
        Case{"negate pi", [] { return negate(FB::pi()); }, 5.0f, -3.14159274f},
        Case{"time ** 2 at 3", [] { return pow(time, 2); }, 3.0f, powFormula(3.0f, 2.0f)},
        Case{"time ** 2 at -3", [] { return pow(time, 2); }, -3.0f, NAN},
        Case{"time ** 2 at 0", [] { return pow(time, 2); }, 0.0f, 0.0f},
        Case{"0 ** -1", [] { return pow(0, time); }, -1.0f, inf},
        Case{"0 ** 0", [] { return pow(0, time); }, 0.0f, NAN},
        Case{"logBase 2 at 8", [] { return logBase(2, time); }, 8.0f, ::logf(8.0f) / ::logf(2.0f)},
        Case{"expm1 0", [] { return expm1(time); }, 0.0f, 0.0f},
        Case{"expm1 1e-10 (no extra precision)", [] { return expm1(time); }, 1e-10f, 0.0f},
        Case{"log1p 0", [] { return log1p(time); }, 0.0f, 0.0f},
        Case{"log1p 1e-10 (no extra precision)", [] { return log1p(time); }, 1e-10f, 0.0f},
        Case{"log1pexp 0", [] { return log1pexp(time); }, 0.0f, ::logf(2.0f)},
        Case{"log1mexp -1", [] { return log1mexp(time); }, -1.0f, ::logf(1.0f + -::expf(-1.0f))},
        Case{"log1mexp 0", [] { return log1mexp(time); }, 0.0f, -inf},
        Case{"sqrt", [] { return sqrt(time); }, 2.0f, rt(::sqrtf, 2.0f)},
        Case{"sin", [] { return sin(time); }, 1.0f, rt(::sinf, 1.0f)},
        Case{"cos", [] { return cos(time); }, 1.0f, rt(::cosf, 1.0f)},
        Case{"tan", [] { return tan(time); }, 1.0f, rt(::tanf, 1.0f)},
        Case{"asin", [] { return asin(time); }, 0.5f, rt(::asinf, 0.5f)},
        Case{"acos", [] { return acos(time); }, 0.5f, rt(::acosf, 0.5f)},
        Case{"atan", [] { return atan(time); }, 0.5f, rt(::atanf, 0.5f)},
        Case{"sinh", [] { return sinh(time); }, 0.5f, rt(::sinhf, 0.5f)},
        Case{"cosh", [] { return cosh(time); }, 0.5f, rt(::coshf, 0.5f)},
        Case{"tanh", [] { return tanh(time); }, 0.5f, rt(::tanhf, 0.5f)},
        Case{"asinh", [] { return asinh(time); }, 0.5f, rt(::asinhf, 0.5f)},
        Case{"acosh", [] { return acosh(time); }, 2.0f, rt(::acoshf, 2.0f)},
        Case{"atanh", [] { return atanh(time); }, 0.5f, rt(::atanhf, 0.5f)},
        Case{"exp", [] { return exp(time); }, 1.0f, rt(::expf, 1.0f)},
        Case{"log 0", [] { return log(time); }, 0.0f, -inf},
        Case{"log -1", [] { return log(time); }, -1.0f, NAN},
        Case{"pi * sin slowTime at 10", [] { return FB::pi() * sin(slowTime); }, 10.0f,
             2.643559f}));

TEST(Numeric, PowIsTheFormulaNotTheLibraryPower) {
    // powf(3, 2) is exactly 9; the formula rounds through the logarithm.
    EXPECT_EQ(pow(time, 2)(3.0f), ::expf(::logf(3.0f) * 2.0f));
    // Neighbouring floats just above 9 lie about 9.5e-7 apart, so the tolerance allows roughly ten
    // steps of rounding.
    EXPECT_NEAR(pow(time, 2)(3.0f), 9.0f, 1e-5f);
}

TEST(Numeric, BehavioursOfBehaviours) {
    // The element type may itself be a behaviour: arithmetic is pointwise at
    // both levels.
    Behavior<FB> bb = Beh([](Time t) { return lift0(t) + time; });
    // The 1 has to be lifted through both levels. At outer time 2 and inner time 3 the sum is 2 +
    // 3 + 1 = 6.
    Behavior<FB> sum = bb + Behavior<FB>::fromInteger(1);
    EXPECT_EQ(sum(2.0f)(3.0f), 6.0f);
    // 0.5 from the outer time plus 0.5 from the inner one makes the argument 1.
    EXPECT_EQ(sin(bb)(0.5f)(0.5f), ::sinf(1.0f));
    // (1 + 1) / 0.5 = 4, with the rational also lifted twice.
    EXPECT_EQ((bb / Behavior<FB>::fromRational(1, 2))(1.0f)(1.0f), 4.0f);
}

// Asks whether the expression compiles for B. A missing or constrained-away operator makes the
// concept false instead of stopping the build, which is what lets the test assert that an operator
// is absent.
template <class B>
concept Divides = requires(B b) {
    b / b;
};
template <class B>
concept Subtracts = requires(B b) {
    b - b;
};

// All but the last check are settled by the compiler: if one fails, this test program doesn't
// build.
TEST(Numeric, OnlyTypesWithArithmetic) {
    static_assert(Num<float> && Fractional<float> && Floating<float>);
    // Integers count as Num but not as Fractional, even though C++ itself has a truncating / for
    // them.
    static_assert(Num<std::int64_t> && !Fractional<std::int64_t>);
    static_assert(Floating<FB> && Floating<Behavior<FB>>);
    static_assert(!Num<std::string> && !Num<Behavior<std::string>>);
    // The two halves belong together: subtraction working on the same type shows that division is
    // refused because of the element type, not because the behaviour lacks operators altogether.
    static_assert(!Divides<Behavior<std::int64_t>> && Subtracts<Behavior<std::int64_t>>);
    static_assert(!Subtracts<Behavior<std::string>>);
    // 7 - 9 below zero also confirms that the element type stays signed.
    EXPECT_EQ((lift0<std::int64_t>(7) - lift0<std::int64_t>(9))(0.0f), -2);
}

}  // namespace
}  // namespace animation
