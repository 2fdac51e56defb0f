// Time behaviours: values that are plain functions of time.
//
// A Behavior<T> is a cheap, immutable handle over one shared function from
// Time (seconds, single precision) to T. Sampling it at t applies that
// function; it keeps no state and caches nothing, so sampling twice at the
// same time computes the value twice. Copies share the function and whatever
// it was built from.
//
// Behaviours of numbers have pointwise arithmetic (the numeric interfaces of
// Numeric.h lifted): b1 + b2, 2 * time, sin(time) ... A number written where a
// behaviour of numbers is expected stands for the constant behaviour of it.
//
// The arithmetic and elementary functions are friends of the class, found by
// argument-dependent lookup: call them unqualified (sin(time), not
// animation::sin(time)), which leaves std::sin and friends untouched.
//
// Comparing two behaviours for equality, and showing one, end the program:
// neither can be answered for a function of time.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/animation/Numeric.h"

namespace animation {

// Seconds, single precision. Any float is accepted, negative ones included.
using Time = float;

namespace detail {

template <class T>
struct BehaviorNode {
    virtual ~BehaviorNode() = default;
    virtual T at(Time t) const = 0;
};

template <class T, class F>
struct FnNode final : BehaviorNode<T> {
    explicit FnNode(F fn) : f(std::move(fn)) {}
    T at(Time t) const override { return f(t); }
    F f;
};

template <class T>
struct ConstNode final : BehaviorNode<T> {
    explicit ConstNode(T v) : x(std::move(v)) {}
    T at(Time) const override { return x; }
    T x;
};

[[noreturn]] void failCompareBehaviors();
[[noreturn]] void failShowBehavior();

}  // namespace detail

template <class T>
class Behavior {
public:
    using value_type = T;

    // The constant behaviour of x (lift0). Implicit for numbers and Bool, so
    // that `time + 1` and `sin(time) > 0` read as written.
    explicit(!std::is_arithmetic_v<T>) Behavior(T x)
        : node_(std::make_shared<const detail::ConstNode<T>>(std::move(x))) {}

    // The behaviour whose value at t is f(t) (the constructor Beh).
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Behavior> &&
             std::is_invocable_r_v<T, const std::remove_cvref_t<F>&, Time>) explicit Behavior(F&& f)
        : node_(std::make_shared<const detail::FnNode<T, std::remove_cvref_t<F>>>(
              std::forward<F>(f))) {}

    // Samples the behaviour at t.
    T operator()(Time t) const { return node_->at(t); }
    T at(Time t) const { return node_->at(t); }

    // ---- Eq and Show: both end the program --------------------------------

    // Always fails with "Can't compare behaviors.", whatever the operands (a
    // behaviour compared with itself included); != is its negation and fails
    // the same way. Nothing is sampled.
    friend bool operator==(const Behavior&, const Behavior&) { detail::failCompareBehaviors(); }

    // Always fails with "<< Behavior >>"; nothing is written or sampled.
    friend void showsPrec(std::string&, int, const Behavior&) { detail::failShowBehavior(); }
    // "[]" for the empty list; any other list fails like showsPrec.
    friend void showList(std::string& out, const std::vector<Behavior>& bs) {
        if (!bs.empty()) detail::failShowBehavior();
        out += "[]";
    }

    // ---- Num: pointwise +, *, negate, abs, signum; - by its formula ----------

    friend Behavior operator+(const Behavior& a, const Behavior& b) requires Num<T> {
        return zip(a, b, [](const T& x, const T& y) { return NumOps<T>::add(x, y); });
    }
    friend Behavior operator*(const Behavior& a, const Behavior& b) requires Num<T> {
        return zip(a, b, [](const T& x, const T& y) { return NumOps<T>::mul(x, y); });
    }
    // a + negate(b), never T's own subtraction.
    friend Behavior operator-(const Behavior& a, const Behavior& b) requires Num<T> {
        return zip(a, b,
                   [](const T& x, const T& y) { return NumOps<T>::add(x, NumOps<T>::negate(y)); });
    }
    friend Behavior negate(const Behavior& b) requires Num<T> {
        return map(b, [](const T& x) { return NumOps<T>::negate(x); });
    }
    friend Behavior operator-(const Behavior& b) requires Num<T> { return negate(b); }
    friend Behavior abs(const Behavior& b) requires Num<T> {
        return map(b, [](const T& x) { return NumOps<T>::abs(x); });
    }
    friend Behavior signum(const Behavior& b) requires Num<T> {
        return map(b, [](const T& x) { return NumOps<T>::signum(x); });
    }
    // The constant behaviour of T's conversion of n.
    static Behavior fromInteger(std::int64_t n) requires Num<T> {
        return Behavior(NumOps<T>::fromInteger(n));
    }

    // ---- Fractional: pointwise /; recip by its formula ----------------------

    friend Behavior operator/(const Behavior& a, const Behavior& b) requires Fractional<T> {
        return zip(a, b, [](const T& x, const T& y) { return FractionalOps<T>::div(x, y); });
    }
    // fromInteger(1) / b.
    friend Behavior recip(const Behavior& b) requires Fractional<T> {
        return map(b, [](const T& x) { return FractionalOps<T>::div(one(), x); });
    }
    // The constant behaviour of num/den converted by T (for float: rounded
    // once). fromRational(1, 5) is the decimal 0.2.
    static Behavior fromRational(std::int64_t num, std::int64_t den) requires Fractional<T> {
        return Behavior(FractionalOps<T>::fromRational(num, den));
    }

    // ---- Floating: pointwise elementary functions; the rest by formulas ------

    static Behavior pi() requires Floating<T> { return Behavior(FloatingOps<T>::pi()); }

#define SARN_ANIMATION_POINTWISE(name)                                     \
    friend Behavior name(const Behavior& b) requires Floating<T> {         \
        return map(b, [](const T& x) { return FloatingOps<T>::name(x); }); \
    }
    ANIMATION_FLOATING_FUNCTIONS(SARN_ANIMATION_POINTWISE)
#undef SARN_ANIMATION_POINTWISE

    // base ** exponent, as exp(log(base) * exponent): a negative base gives
    // NaN, a zero base 0, infinity or NaN by the sign of the exponent.
    friend Behavior pow(const Behavior& base, const Behavior& exponent) requires Floating<T> {
        return zip(base, exponent, [](const T& x, const T& y) {
            using F = FloatingOps<T>;
            return F::exp(NumOps<T>::mul(F::log(x), y));
        });
    }
    // log(x) / log(base).
    friend Behavior logBase(const Behavior& base, const Behavior& x) requires Floating<T> {
        return zip(base, x, [](const T& b, const T& v) {
            using F = FloatingOps<T>;
            return FractionalOps<T>::div(F::log(v), F::log(b));
        });
    }
    // log(1 + x), without the extra precision of a dedicated function.
    friend Behavior log1p(const Behavior& b) requires Floating<T> {
        return map(b, [](const T& x) { return FloatingOps<T>::log(NumOps<T>::add(one(), x)); });
    }
    // exp(x) + negate(1).
    friend Behavior expm1(const Behavior& b) requires Floating<T> {
        return map(b, [](const T& x) {
            return NumOps<T>::add(FloatingOps<T>::exp(x), NumOps<T>::negate(one()));
        });
    }
    // log1p(exp(x)): log(1 + exp(x)).
    friend Behavior log1pexp(const Behavior& b) requires Floating<T> {
        return map(b, [](const T& x) {
            using F = FloatingOps<T>;
            return F::log(NumOps<T>::add(one(), F::exp(x)));
        });
    }
    // log1p(negate(exp(x))): log(1 + negate(exp(x))).
    friend Behavior log1mexp(const Behavior& b) requires Floating<T> {
        return map(b, [](const T& x) {
            using F = FloatingOps<T>;
            return F::log(NumOps<T>::add(one(), NumOps<T>::negate(F::exp(x))));
        });
    }

    // ---- comparison lifted: the operator >* ---------------------------------

    // At t: a(t) > b(t) with T's greater-than (false against a NaN).
    friend Behavior<bool> operator>(const Behavior& a, const Behavior& b) requires
        requires(const T& x) {
        { x > x } -> std::convertible_to<bool>;
    }
    {
        return Behavior<bool>([a, b](Time t) -> bool {
            T x = a(t);
            T y = b(t);
            return x > y;
        });
    }

private:
    // Both arguments sampled at the same t, the first one first.
    template <class Op>
    static Behavior zip(const Behavior& a, const Behavior& b, Op op) {
        return Behavior([a, b, op](Time t) -> T {
            T x = a(t);
            T y = b(t);
            return op(x, y);
        });
    }
    template <class Op>
    static Behavior map(const Behavior& b, Op op) {
        return Behavior([b, op](Time t) -> T { return op(b(t)); });
    }
    static T one() { return NumOps<T>::fromInteger(1); }

    std::shared_ptr<const detail::BehaviorNode<T>> node_;
};

// The behaviour whose value at t is f(t).
template <class F>
auto Beh(F f) {
    using T = std::decay_t<std::invoke_result_t<const F&, Time>>;
    return Behavior<T>(std::move(f));
}

// ---- behaviours of behaviours: the interfaces built from the element's -------
//
// A Behavior<T> is itself an element type with arithmetic whenever T has it,
// so behaviours of behaviours compute pointwise as well.

namespace detail {
// Reached through argument-dependent lookup, which finds Behavior's friends.
template <class B>
struct BehaviorArith {
    static B abs_(const B& b) { return abs(b); }
    static B signum_(const B& b) { return signum(b); }
    static B div_(const B& a, const B& b) { return a / b; }
#define SARN_ANIMATION_FORWARD(name) \
    static B name##_(const B& b) { return name(b); }
    ANIMATION_FLOATING_FUNCTIONS(SARN_ANIMATION_FORWARD)
#undef SARN_ANIMATION_FORWARD
};
}  // namespace detail

template <Num T>
struct NumOps<Behavior<T>> {
    static constexpr bool enabled = true;
    using B = Behavior<T>;
    static B add(const B& a, const B& b) { return a + b; }
    static B mul(const B& a, const B& b) { return a * b; }
    static B negate(const B& a) { return -a; }
    static B abs(const B& a) { return detail::BehaviorArith<B>::abs_(a); }
    static B signum(const B& a) { return detail::BehaviorArith<B>::signum_(a); }
    static B fromInteger(std::int64_t n) { return B::fromInteger(n); }
};

template <Fractional T>
struct FractionalOps<Behavior<T>> {
    static constexpr bool enabled = true;
    using B = Behavior<T>;
    static B div(const B& a, const B& b) { return detail::BehaviorArith<B>::div_(a, b); }
    static B fromRational(std::int64_t num, std::int64_t den) { return B::fromRational(num, den); }
};

template <Floating T>
struct FloatingOps<Behavior<T>> {
    static constexpr bool enabled = true;
    using B = Behavior<T>;
    static B pi() { return B::pi(); }
#define SARN_ANIMATION_FORWARD(name) \
    static B name(const B& b) { return detail::BehaviorArith<B>::name##_(b); }
    ANIMATION_FLOATING_FUNCTIONS(SARN_ANIMATION_FORWARD)
#undef SARN_ANIMATION_FORWARD
};

// ---- lifting ----------------------------------------------------------------

// The constant behaviour of x.
template <class T>
Behavior<T> lift0(T x) {
    return Behavior<T>(std::move(x));
}

// At t: f(a(t)).
template <class F, class A>
auto lift1(F f, Behavior<A> a) {
    using R = std::decay_t<std::invoke_result_t<const F&, A&>>;
    return Behavior<R>([f = std::move(f), a = std::move(a)](Time t) -> R {
        A x = a(t);
        return std::invoke(f, x);
    });
}

// At t: f(a(t), b(t)); the arguments are sampled in order.
template <class F, class A, class B>
auto lift2(F f, Behavior<A> a, Behavior<B> b) {
    using R = std::decay_t<std::invoke_result_t<const F&, A&, B&>>;
    return Behavior<R>([f = std::move(f), a = std::move(a), b = std::move(b)](Time t) -> R {
        A x = a(t);
        B y = b(t);
        return std::invoke(f, x, y);
    });
}

// At t: f(a(t), b(t), c(t)); the arguments are sampled in order.
template <class F, class A, class B, class C>
auto lift3(F f, Behavior<A> a, Behavior<B> b, Behavior<C> c) {
    using R = std::decay_t<std::invoke_result_t<const F&, A&, B&, C&>>;
    return Behavior<R>(
        [f = std::move(f), a = std::move(a), b = std::move(b), c = std::move(c)](Time t) -> R {
            A x = a(t);
            B y = b(t);
            C z = c(t);
            return std::invoke(f, x, y, z);
        });
}

// ---- clocks and time transformation ------------------------------------------

// The identity: its value at t is t.
inline const Behavior<Time> time{[](Time t) { return t; }};

// 0.1 * time: the single-precision product of 0.1 (the float nearest one
// tenth) and t, so exactly 1.0 at t = 10.
inline const Behavior<Time> slowTime = Behavior<Time>::fromRational(1, 10) * time;

// At t: b(f(t)). timeTrans(8 * time, b) plays b eight times as fast;
// timeTrans(lift0(3.0f), b) freezes b at 3.
template <class T>
Behavior<T> timeTrans(Behavior<Time> f, Behavior<T> b) {
    return Behavior<T>([f = std::move(f), b = std::move(b)](Time t) -> T { return b(f(t)); });
}

// ---- choice -------------------------------------------------------------------

// c when p, otherwise a.
template <class T>
T ifFun(bool p, T c, T a) {
    return p ? std::move(c) : std::move(a);
}

// At t: c(t) when p(t), otherwise a(t). Only the chosen branch is sampled, so
// a failure the other would raise at t does not happen.
template <class T>
Behavior<T> cond(Behavior<bool> p, Behavior<T> c, Behavior<T> a) {
    return Behavior<T>([p = std::move(p), c = std::move(c), a = std::move(a)](Time t) -> T {
        return p(t) ? c(t) : a(t);
    });
}

// ---- gathering ----------------------------------------------------------------

// At t: [b1(t), ..., bn(t)], sampled in list order.
template <class T>
Behavior<std::vector<T>> syncList(std::vector<Behavior<T>> bs) {
    return Behavior<std::vector<T>>([bs = std::move(bs)](Time t) {
        std::vector<T> xs;
        xs.reserve(bs.size());
        for (const Behavior<T>& b : bs) xs.push_back(b(t));
        return xs;
    });
}

// At t: (bx(t), by(t)), the first member sampled first.
template <class A, class B>
Behavior<std::pair<A, B>> syncPair(std::pair<Behavior<A>, Behavior<B>> bs) {
    return Behavior<std::pair<A, B>>([bs = std::move(bs)](Time t) {
        A x = bs.first(t);
        B y = bs.second(t);
        return std::pair<A, B>(std::move(x), std::move(y));
    });
}

}  // namespace animation
