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
//
// Behaviours built from other behaviours (the lifts, the arithmetic, over,
// turn, timeTrans, cond, syncList, syncPair) are sampled and freed in
// bounded stack however deeply they nest: a million nested overs or turns
// sample like a handful. A function given to Beh or to a lift that samples
// other behaviours itself is the user's own recursion.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/animation/Numeric.h"
#include "sarn/graphics/detail/teardown.h"

namespace animation {

template <class T>
class Behavior;

// Seconds, single precision. Any float is accepted, negative ones included.
using Time = float;

namespace detail {

// ---- sampling without one nested call per level -------------------------------
//
// A node whose parts nest at most kDirectDepth levels is sampled the way the
// definitions read, each node calling its parts. Deeper ones are sampled on
// the explicit stacks of a Sampler (behavior.cpp): a node pushes its parts as
// steps, each part leaves its value on a stack of values, and a step of the
// node's own then takes them and leaves the node's value. Both ways sample
// the parts in the same order, each one completely before the next, and call
// the lifted functions in the same order, so nothing tells them apart.

class Sampler;  // one deep sampling's steps and values, in behavior.cpp

inline constexpr unsigned kDirectDepth = 32;

// What a sampling sees of a node, whatever its value type.
struct SampleNode {
    virtual ~SampleNode() = default;
    // Leaves the value at t on the sampler's values, or pushes the steps
    // that will.
    virtual void sample(Time t, Sampler& s) const = 0;
    // The node's own step, pushed by sample(), once its parts' values lie
    // on top of the values.
    virtual void resume(Time, Sampler&) const {}
    // The levels of built nodes at and below this one, counted up to
    // kDirectDepth + 1: a leaf has 0.
    unsigned depth = 0;
};

// The sampler's stacks, through calls that do not depend on the value type.
void pushSample(Sampler& s, const SampleNode& n, Time t);
void pushResume(Sampler& s, const SampleNode& n, Time t);
void* reserveValue(Sampler& s, std::size_t size, std::size_t align);
void commitValue(Sampler& s, void (*destroy)(void*) noexcept);
void* valueFromTop(Sampler& s, std::size_t k);
void popValues(Sampler& s, std::size_t n) noexcept;
// Samples `root` at t on a sampler of its own, then calls collect(s, out)
// with root's value on top of the values.
void runSampler(const SampleNode& root, Time t, void (*collect)(Sampler&, void*), void* out);

template <class T>
void destroyValue(void* p) noexcept {
    static_cast<T*>(p)->~T();
}

// Pushes v onto the values.
template <class T>
void give(Sampler& s, T&& v) {
    using U = std::remove_cvref_t<T>;
    void* p = reserveValue(s, sizeof(U), alignof(U));
    ::new (p) U(std::forward<T>(v));
    commitValue(s, std::is_trivially_destructible_v<U> ? nullptr : &destroyValue<U>);
}
// The value k places below the top (0 is the top), of type T.
template <class T>
T& valueAt(Sampler& s, std::size_t k) {
    return *std::launder(static_cast<T*>(valueFromTop(s, k)));
}
template <class T>
T take(Sampler& s) {
    T v = std::move(valueAt<T>(s, 0));
    popValues(s, 1);
    return v;
}

template <class T>
T sampleDeep(const SampleNode& root, Time t) {
    std::optional<T> r;
    runSampler(
        root, t,
        [](Sampler& s, void* out) { static_cast<std::optional<T>*>(out)->emplace(take<T>(s)); },
        &r);
    return std::move(*r);
}

template <class T>
struct BehaviorNode : SampleNode {
    // The value at t.
    virtual T at(Time t) const = 0;
};

// A node that computes its value at once, without parts: a constant, a
// function of time.
template <class T>
struct LeafNode : BehaviorNode<T> {
    void sample(Time t, Sampler& s) const final { give(s, this->at(t)); }
};

// A node built from other behaviours. Node (final) gives direct(t), the
// value at t with the parts called one inside another, and expand(t, s),
// which pushes the parts' steps and the node's own.
template <class T, class Node>
struct PartsNode : BehaviorNode<T> {
    T at(Time t) const final {
        return this->depth > kDirectDepth ? sampleDeep<T>(*this, t) : self().direct(t);
    }
    void sample(Time t, Sampler& s) const final {
        if (this->depth > kDirectDepth)
            self().expand(t, s);
        else
            give(s, self().direct(t));
    }

private:
    const Node& self() const { return static_cast<const Node&>(*this); }
};

template <class T, class F>
struct FnNode final : LeafNode<T> {
    explicit FnNode(F fn) : f(std::move(fn)) {}
    T at(Time t) const override { return f(t); }
    F f;
};

template <class T>
struct ConstNode final : LeafNode<T> {
    explicit ConstNode(T v) : x(std::move(v)) {}
    T at(Time) const override { return x; }
    T x;
};

template <class R, class F, class... A>
struct LiftNode;
template <class R, class F, class... A>
Behavior<R> makeLift(F f, Behavior<A>... a);

struct BehaviorAccess;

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

    Behavior(const Behavior&) = default;
    Behavior(Behavior&&) noexcept = default;
    Behavior& operator=(Behavior other) noexcept {
        node_.swap(other.node_);
        return *this;
    }
    // The last handle of a node lets go of it through the trees' common
    // release, so that a million nested behaviours free in a loop. A handle
    // that is not the last only drops its count.
    ~Behavior() {
        if (node_.use_count() == 1) pavo::detail::releaseChild(std::move(node_));
    }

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
        return detail::makeLift<bool>([](const T& x, const T& y) -> bool { return x > y; }, a, b);
    }

private:
    friend struct detail::BehaviorAccess;
    explicit Behavior(std::shared_ptr<const detail::BehaviorNode<T>> node)
        : node_(std::move(node)) {}

    // Both arguments sampled at the same t, the first one first.
    template <class Op>
    static Behavior zip(const Behavior& a, const Behavior& b, Op op) {
        return detail::makeLift<T>(std::move(op), a, b);
    }
    template <class Op>
    static Behavior map(const Behavior& b, Op op) {
        return detail::makeLift<T>(std::move(op), b);
    }
    static T one() { return NumOps<T>::fromInteger(1); }

    std::shared_ptr<const detail::BehaviorNode<T>> node_;
};

namespace detail {

struct BehaviorAccess {
    template <class T>
    static const BehaviorNode<T>& node(const Behavior<T>& b) {
        return *b.node_;
    }
    template <class T>
    static Behavior<T> make(std::shared_ptr<const BehaviorNode<T>> n) {
        return Behavior<T>(std::move(n));
    }
};

template <class T>
const BehaviorNode<T>& nodeOf(const Behavior<T>& b) {
    return BehaviorAccess::node(b);
}

// One more level than the deepest part, counted up to kDirectDepth + 1.
template <class... A>
unsigned depthAbove(const Behavior<A>&... parts) {
    return std::min(kDirectDepth + 1, 1 + std::max({0u, nodeOf(parts).depth...}));
}

// At t: f(a1(t), ..., an(t)), the arguments sampled in order into variables
// and passed as lvalues (n is 1, 2 or 3).
template <class R, class F, class... A>
struct LiftNode final : PartsNode<R, LiftNode<R, F, A...>> {
    static constexpr std::size_t N = sizeof...(A);
    static_assert(N >= 1 && N <= 3);
    template <std::size_t I>
    using Arg = std::tuple_element_t<I, std::tuple<A...>>;

    explicit LiftNode(F fn, Behavior<A>... a) : f(std::move(fn)), parts(std::move(a)...) {
        if constexpr (N == 1)
            this->depth = depthAbove(part<0>());
        else if constexpr (N == 2)
            this->depth = depthAbove(part<0>(), part<1>());
        else
            this->depth = depthAbove(part<0>(), part<1>(), part<2>());
    }

    R direct(Time t) const {
        if constexpr (N == 1) {
            Arg<0> x = part<0>()(t);
            return call(x);
        } else if constexpr (N == 2) {
            Arg<0> x = part<0>()(t);
            Arg<1> y = part<1>()(t);
            return call(x, y);
        } else {
            Arg<0> x = part<0>()(t);
            Arg<1> y = part<1>()(t);
            Arg<2> z = part<2>()(t);
            return call(x, y, z);
        }
    }
    // The last part pushed first, so that the first one runs first.
    void expand(Time t, Sampler& s) const {
        pushResume(s, *this, t);
        if constexpr (N == 3) pushSample(s, nodeOf(part<2>()), t);
        if constexpr (N >= 2) pushSample(s, nodeOf(part<1>()), t);
        pushSample(s, nodeOf(part<0>()), t);
    }
    void resume(Time, Sampler& s) const override {
        R r = [&]() -> R {
            if constexpr (N == 1)
                return call(valueAt<Arg<0>>(s, 0));
            else if constexpr (N == 2)
                return call(valueAt<Arg<0>>(s, 1), valueAt<Arg<1>>(s, 0));
            else
                return call(valueAt<Arg<0>>(s, 2), valueAt<Arg<1>>(s, 1), valueAt<Arg<2>>(s, 0));
        }();
        popValues(s, N);
        give(s, std::move(r));
    }

    template <std::size_t I>
    const Behavior<Arg<I>>& part() const {
        return std::get<I>(parts);
    }
    // The one place that calls f, for both ways of sampling.
    R call(A&... xs) const { return std::invoke(f, xs...); }

    F f;
    std::tuple<Behavior<A>...> parts;
};

template <class R, class F, class... A>
Behavior<R> makeLift(F f, Behavior<A>... a) {
    return BehaviorAccess::make<R>(
        std::make_shared<const LiftNode<R, F, A...>>(std::move(f), std::move(a)...));
}

// At t: b(f(t)).
template <class T>
struct TimeTransNode final : PartsNode<T, TimeTransNode<T>> {
    TimeTransNode(Behavior<Time> fn, Behavior<T> beh) : f(std::move(fn)), b(std::move(beh)) {
        this->depth = depthAbove(f, b);
    }
    T direct(Time t) const { return b(f(t)); }
    void expand(Time t, Sampler& s) const {
        pushResume(s, *this, t);
        pushSample(s, nodeOf(f), t);
    }
    void resume(Time, Sampler& s) const override {
        const Time u = take<Time>(s);
        pushSample(s, nodeOf(b), u);  // its value is this node's
    }
    Behavior<Time> f;
    Behavior<T> b;
};

// At t: c(t) when p(t), otherwise a(t); only the chosen one is sampled.
template <class T>
struct CondNode final : PartsNode<T, CondNode<T>> {
    CondNode(Behavior<bool> pb, Behavior<T> cb, Behavior<T> ab)
        : p(std::move(pb)), c(std::move(cb)), a(std::move(ab)) {
        this->depth = depthAbove(p, c, a);
    }
    T direct(Time t) const { return p(t) ? c(t) : a(t); }
    void expand(Time t, Sampler& s) const {
        pushResume(s, *this, t);
        pushSample(s, nodeOf(p), t);
    }
    void resume(Time t, Sampler& s) const override {
        const bool chosen = take<bool>(s);
        pushSample(s, nodeOf(chosen ? c : a), t);
    }
    Behavior<bool> p;
    Behavior<T> c, a;
};

// At t: [b1(t), ..., bn(t)], sampled in list order.
template <class T>
struct SyncListNode final : PartsNode<std::vector<T>, SyncListNode<T>> {
    explicit SyncListNode(std::vector<Behavior<T>> parts) : bs(std::move(parts)) {
        unsigned d = 0;
        for (const Behavior<T>& b : bs) d = std::max(d, nodeOf(b).depth);
        this->depth = std::min(kDirectDepth + 1, d + 1);
    }
    std::vector<T> direct(Time t) const {
        std::vector<T> xs;
        xs.reserve(bs.size());
        for (const Behavior<T>& b : bs) xs.push_back(b(t));
        return xs;
    }
    void expand(Time t, Sampler& s) const {
        pushResume(s, *this, t);
        for (auto it = bs.rbegin(); it != bs.rend(); ++it) pushSample(s, nodeOf(*it), t);
    }
    void resume(Time, Sampler& s) const override {
        const std::size_t n = bs.size();
        std::vector<T> xs;
        xs.reserve(n);
        for (std::size_t i = 0; i < n; ++i) xs.push_back(std::move(valueAt<T>(s, n - 1 - i)));
        popValues(s, n);
        give(s, std::move(xs));
    }
    std::vector<Behavior<T>> bs;
};

template <class N, class T, class... Args>
Behavior<T> makeNode(Args&&... args) {
    return BehaviorAccess::make<T>(std::make_shared<const N>(std::forward<Args>(args)...));
}

}  // namespace detail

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
    return detail::makeLift<R>(std::move(f), std::move(a));
}

// At t: f(a(t), b(t)); the arguments are sampled in order.
template <class F, class A, class B>
auto lift2(F f, Behavior<A> a, Behavior<B> b) {
    using R = std::decay_t<std::invoke_result_t<const F&, A&, B&>>;
    return detail::makeLift<R>(std::move(f), std::move(a), std::move(b));
}

// At t: f(a(t), b(t), c(t)); the arguments are sampled in order.
template <class F, class A, class B, class C>
auto lift3(F f, Behavior<A> a, Behavior<B> b, Behavior<C> c) {
    using R = std::decay_t<std::invoke_result_t<const F&, A&, B&, C&>>;
    return detail::makeLift<R>(std::move(f), std::move(a), std::move(b), std::move(c));
}

// ---- clocks and time transformation ------------------------------------------

// The program-wide behaviours here and in Vocabulary.h and Combine.h name
// the one value the library keeps for each, made on first use: a file that
// uses them compiles none of their making.
namespace detail {
const Behavior<Time>& timeBehavior();
const Behavior<Time>& slowTimeBehavior();
}  // namespace detail

// The identity: its value at t is t.
inline const Behavior<Time>& time = detail::timeBehavior();

// 0.1 * time: the single-precision product of 0.1 (the float nearest one
// tenth) and t, so exactly 1.0 at t = 10.
inline const Behavior<Time>& slowTime = detail::slowTimeBehavior();

// At t: b(f(t)). timeTrans(8 * time, b) plays b eight times as fast;
// timeTrans(lift0(3.0f), b) freezes b at 3.
template <class T>
Behavior<T> timeTrans(Behavior<Time> f, Behavior<T> b) {
    return detail::makeNode<detail::TimeTransNode<T>, T>(std::move(f), std::move(b));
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
    return detail::makeNode<detail::CondNode<T>, T>(std::move(p), std::move(c), std::move(a));
}

// ---- gathering ----------------------------------------------------------------

// At t: [b1(t), ..., bn(t)], sampled in list order.
template <class T>
Behavior<std::vector<T>> syncList(std::vector<Behavior<T>> bs) {
    return detail::makeNode<detail::SyncListNode<T>, std::vector<T>>(std::move(bs));
}

// At t: (bx(t), by(t)), the first member sampled first.
template <class A, class B>
Behavior<std::pair<A, B>> syncPair(std::pair<Behavior<A>, Behavior<B>> bs) {
    return detail::makeLift<std::pair<A, B>>(
        [](A& x, B& y) { return std::pair<A, B>(std::move(x), std::move(y)); }, std::move(bs.first),
        std::move(bs.second));
}

}  // namespace animation
