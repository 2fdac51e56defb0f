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

#include "sarn/graphics/detail/require_cxx20.h"

#include <cmath>
#include <concepts>
#include <cstdint>

// The fifteen elementary functions of the Floating interface, in its order;
// X(name) once per function.
// clang-format off
#define ANIMATION_FLOATING_FUNCTIONS(X) \
    X(exp) X(log) X(sqrt) X(sin) X(cos) X(tan) X(asin) X(acos) X(atan) X(sinh) X(cosh) \
    X(tanh) X(asinh) X(acosh) X(atanh)
// clang-format on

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

}  // namespace detail

// ---- floating point: single precision is what every animation of the system
// uses; the other widths come with it. For float, std::sin and its kin are
// the C library's single-precision functions (sinf, cosf, sqrtf ...).

template <std::floating_point F>
struct NumOps<F> {
    static constexpr bool enabled = true;
    static F add(F a, F b) { return a + b; }
    static F mul(F a, F b) { return a * b; }
    static F negate(F a) { return -a; }
    static F abs(F a) { return std::fabs(a); }
    static F signum(F a) { return detail::signumOf(a); }
    // The nearest value, halves to even.
    static F fromInteger(std::int64_t n) { return static_cast<F>(n); }
};

template <std::floating_point F>
struct FractionalOps<F> {
    static constexpr bool enabled = true;
    static F div(F a, F b) { return a / b; }
    // num/den through an extended-precision quotient (at least 64 bits of
    // mantissa, of exactly representable operands). For float, with more than
    // 2*24+2 bits that intermediate rounding never changes the single-precision
    // result; for double it can differ from the once-rounded quotient only at
    // rare near-ties, and no animation of the system uses double behaviours.
    static F fromRational(std::int64_t num, std::int64_t den) {
        return static_cast<F>(static_cast<long double>(num) / static_cast<long double>(den));
    }
};

template <std::floating_point F>
struct FloatingOps<F> {
    static constexpr bool enabled = true;
    // The value of this width nearest to pi: 3.14159274f in single precision.
    static F pi() { return static_cast<F>(3.14159265358979323846264338327950288L); }
#define ANIMATION_FLOATING_OP(name) \
    static F name(F x) { return std::name(x); }
    ANIMATION_FLOATING_FUNCTIONS(ANIMATION_FLOATING_OP)
#undef ANIMATION_FLOATING_OP
};

// ---- plain integers ---------------------------------------------------------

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

}  // namespace animation
