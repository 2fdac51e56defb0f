// The numeric interfaces of element types, as compile-time traits.
//
// An element type T joins an interface by specialising its traits struct with
// `enabled = true` and the operations below. The behaviour type builds its own
// implementation of each interface from T's (Behavior.h), so a behaviour of T
// has arithmetic exactly when T has.
//
//   NumOps<T>         add, mul, negate, abs, signum, fromInteger
//   FractionalOps<T>  div, fromRational            (T must also be Num)
//   FloatingOps<T>    pi, exp, log, sqrt, sin, cos, tan, asin, acos, atan,
//                     sinh, cosh, tanh, asinh, acosh, atanh
//                                                   (T must also be Fractional)
//
// Only these operations belong to T. Subtraction, reciprocals, powers,
// logarithms to a base, log1p, expm1, log1pexp and log1mexp are always
// computed from them by fixed formulas (Behavior.h), never by T's own
// function of that name.
#pragma once

#include <cmath>
#include <cstdint>

// The fifteen elementary functions of the Floating interface, in its order;
// X(name) once per function.
#define ANIMATION_FLOATING_FUNCTIONS(X) \
    X(exp) X(log) X(sqrt) X(sin) X(cos) X(tan) X(asin) X(acos) X(atan) X(sinh) X(cosh) \
    X(tanh) X(asinh) X(acosh) X(atanh)

namespace animation {

template <class T>
struct NumOps {
    static constexpr bool enabled = false;
};
template <class T>
struct FractionalOps {
    static constexpr bool enabled = false;
};
template <class T>
struct FloatingOps {
    static constexpr bool enabled = false;
};

template <class T>
concept Num = NumOps<T>::enabled;
template <class T>
concept Fractional = Num<T> && FractionalOps<T>::enabled;
template <class T>
concept Floating = Fractional<T> && FloatingOps<T>::enabled;

namespace detail {

// Sign of x as 1, -1, or x itself for zeros and NaN (so -0.0 stays -0.0).
template <class F>
F signumOf(F x) {
    if (x > F(0)) return F(1);
    if (x < F(0)) return F(-1);
    return x;
}

} // namespace detail

// ---- single precision: the type every animation of the system uses ---------

template <>
struct NumOps<float> {
    static constexpr bool enabled = true;
    static float add(float a, float b) { return a + b; }
    static float mul(float a, float b) { return a * b; }
    static float negate(float a) { return -a; }
    static float abs(float a) { return ::fabsf(a); }
    static float signum(float a) { return detail::signumOf(a); }
    // The nearest float, halves to even.
    static float fromInteger(std::int64_t n) { return static_cast<float>(n); }
};

template <>
struct FractionalOps<float> {
    static constexpr bool enabled = true;
    static float div(float a, float b) { return a / b; }
    // num/den rounded once to single precision. The quotient is first formed
    // in extended precision (at least 53 bits, of exactly representable
    // operands); with more than 2·24+2 bits that intermediate rounding never
    // changes the final single-precision result.
    static float fromRational(std::int64_t num, std::int64_t den) {
        return static_cast<float>(static_cast<long double>(num) / static_cast<long double>(den));
    }
};

template <>
struct FloatingOps<float> {
    static constexpr bool enabled = true;
    static float pi() { return 3.14159274f; }
    static float exp(float x) { return ::expf(x); }
    static float log(float x) { return ::logf(x); }
    static float sqrt(float x) { return ::sqrtf(x); }
    static float sin(float x) { return ::sinf(x); }
    static float cos(float x) { return ::cosf(x); }
    static float tan(float x) { return ::tanf(x); }
    static float asin(float x) { return ::asinf(x); }
    static float acos(float x) { return ::acosf(x); }
    static float atan(float x) { return ::atanf(x); }
    static float sinh(float x) { return ::sinhf(x); }
    static float cosh(float x) { return ::coshf(x); }
    static float tanh(float x) { return ::tanhf(x); }
    static float asinh(float x) { return ::asinhf(x); }
    static float acosh(float x) { return ::acoshf(x); }
    static float atanh(float x) { return ::atanhf(x); }
};

// ---- double precision and plain integers, for completeness ------------------

template <>
struct NumOps<double> {
    static constexpr bool enabled = true;
    static double add(double a, double b) { return a + b; }
    static double mul(double a, double b) { return a * b; }
    static double negate(double a) { return -a; }
    static double abs(double a) { return std::fabs(a); }
    static double signum(double a) { return detail::signumOf(a); }
    static double fromInteger(std::int64_t n) { return static_cast<double>(n); }
};

template <>
struct FractionalOps<double> {
    static constexpr bool enabled = true;
    static double div(double a, double b) { return a / b; }
    // Through an extended-precision quotient: with a 64-bit long double this
    // can differ from the once-rounded quotient only at rare near-ties. No
    // animation of the system uses double behaviours.
    static double fromRational(std::int64_t num, std::int64_t den) {
        return static_cast<double>(static_cast<long double>(num) / static_cast<long double>(den));
    }
};

template <>
struct FloatingOps<double> {
    static constexpr bool enabled = true;
    static double pi() { return 3.141592653589793; }
    static double exp(double x) { return std::exp(x); }
    static double log(double x) { return std::log(x); }
    static double sqrt(double x) { return std::sqrt(x); }
    static double sin(double x) { return std::sin(x); }
    static double cos(double x) { return std::cos(x); }
    static double tan(double x) { return std::tan(x); }
    static double asin(double x) { return std::asin(x); }
    static double acos(double x) { return std::acos(x); }
    static double atan(double x) { return std::atan(x); }
    static double sinh(double x) { return std::sinh(x); }
    static double cosh(double x) { return std::cosh(x); }
    static double tanh(double x) { return std::tanh(x); }
    static double asinh(double x) { return std::asinh(x); }
    static double acosh(double x) { return std::acosh(x); }
    static double atanh(double x) { return std::atanh(x); }
};

// Wrapping arithmetic: an int behaviour never overflows into undefined
// behaviour.
template <>
struct NumOps<std::int64_t> {
    static constexpr bool enabled = true;
    using U = std::uint64_t;
    static std::int64_t add(std::int64_t a, std::int64_t b) {
        return static_cast<std::int64_t>(static_cast<U>(a) + static_cast<U>(b));
    }
    static std::int64_t mul(std::int64_t a, std::int64_t b) {
        return static_cast<std::int64_t>(static_cast<U>(a) * static_cast<U>(b));
    }
    static std::int64_t negate(std::int64_t a) {
        return static_cast<std::int64_t>(U(0) - static_cast<U>(a));
    }
    static std::int64_t abs(std::int64_t a) { return a < 0 ? negate(a) : a; }
    static std::int64_t signum(std::int64_t a) { return (a > 0) - (a < 0); }
    static std::int64_t fromInteger(std::int64_t n) { return n; }
};

} // namespace animation
