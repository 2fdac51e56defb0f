// Functions applied to pending values.
//
// Two kinds of function are told apart. A function of the system's own that
// can neither fail, trap, throw nor trace (float arithmetic and comparisons,
// the picture constructors, ...) is computed as soon as its arguments are
// known: nobody can tell when it ran, and computing early is what keeps
// pending chains from piling up in a long run. Any other function (every
// function a user hands in) is called only when its result is read, exactly
// as demand-driven evaluation would.
//
// A function whose parameter is the library's lazy type (Lazy<A>) gets that
// argument unevaluated; a plain parameter is evaluated when the result is
// read, before the call.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "sarn/graphics/Fail.h"
#include "sarn/reactive/detail/value.h"

namespace sarn::detail {

// ---- pairs whose components stay pending ----------------------------------------------

template <class A, class B>
class PairThunk final : public ThunkOn<std::pair<A, B>, PairThunk<A, B>> {
public:
    // What it holds.
    auto inputs() { return std::tie(a, b); }
    PairThunk(Lazy<A> a, Lazy<B> b) : a(std::move(a)), b(std::move(b)) {}
    ThunkBase* need() override {
        if (ThunkBase* t = a.needed()) return t;
        return b.needed();
    }
    void run() override { this->value.emplace(a.get(), b.get()); }
    bool settle() noexcept override {
        return this->settleWhen([&] { return a.known() && b.known(); });
    }
    Lazy<A> a;
    Lazy<B> b;
};

// The pair (a, b), each component computed only when used.
template <class A, class B>
Lazy<std::pair<A, B>> makePair(const Lazy<A>& a, const Lazy<B>& b) {
    if (a.known() && b.known()) return Lazy<std::pair<A, B>>(std::pair<A, B>(a.get(), b.get()));
    return Lazy<std::pair<A, B>>(Ref<Thunk<std::pair<A, B>>>(new PairThunk<A, B>(a, b)));
}

// Component I of a pending pair: follows what the pair stands for (an
// element of a stream, reached now) to the pair made by makePair and takes
// that component alone; a pair computed any other way is computed whole.
template <std::size_t I, class A, class B>
class ComponentThunk final
    : public ThunkOn<std::conditional_t<I == 0, A, B>, ComponentThunk<I, A, B>> {
    using C = std::conditional_t<I == 0, A, B>;

public:
    // What it holds.
    auto inputs() { return std::tie(p_, target_); }
    explicit ComponentThunk(Lazy<std::pair<A, B>> p) : p_(std::move(p)) {}
    ThunkBase* need() override {
        while (!found_) {
            if (p_.known()) {
                target_ = Lazy<C>(std::get<I>(p_.get()));
                found_ = true;
                break;
            }
            Thunk<std::pair<A, B>>* t = p_.pending();
            if (!t) return p_.needed();  // failed: raises
            if (auto* pt = dynamic_cast<PairThunk<A, B>*>(t)) {
                if constexpr (I == 0)
                    target_ = pt->a;
                else
                    target_ = pt->b;
                found_ = true;
                break;
            }
            const Lazy<std::pair<A, B>>* to = nullptr;
            if (ThunkBase* first = t->forward(to)) return first;
            if (!to) return p_.needed();  // stands for nothing else: computed whole
            Lazy<std::pair<A, B>> next = *to;
            p_ = std::move(next);
        }
        return target_.needed();
    }
    void run() override { this->value.emplace(target_.get()); }

private:
    Lazy<std::pair<A, B>> p_;
    bool found_ = false;
    Lazy<C> target_;
};

template <std::size_t I, class A, class B>
auto component(const Lazy<std::pair<A, B>>& p) {
    using C = std::conditional_t<I == 0, A, B>;
    if (p.known()) return Lazy<C>(std::get<I>(p.get()));
    if (auto* t = dynamic_cast<PairThunk<A, B>*>(p.pending())) {
        if constexpr (I == 0)
            return t->a;
        else
            return t->b;
    }
    return Lazy<C>(Ref<Thunk<C>>(new ComponentThunk<I, A, B>(p)));
}

// ---- which parameters are lazy ----------------------------------------------------

// How a function's parameter takes its argument: as the value, computed
// before the call; as Lazy<A>, unevaluated; or, for a pair, as
// LazyPair<A, B>, a pair of its two components unevaluated.
enum class Takes : unsigned char { Value, Lazy, LazyPair };

template <class T>
struct TakesOf : std::integral_constant<Takes, Takes::Value> {};
template <class T>
struct TakesOf<Lazy<T>> : std::integral_constant<Takes, Takes::Lazy> {};
template <class A, class B>
struct TakesOf<std::pair<Lazy<A>, Lazy<B>>> : std::integral_constant<Takes, Takes::LazyPair> {};

// The lazy pair of a pair type.
template <class P>
struct LazyPairOf {};
template <class A, class B>
struct LazyPairOf<std::pair<A, B>> {
    using type = std::pair<Lazy<A>, Lazy<B>>;
};

template <class F>
struct Params {
    static constexpr bool known = false;
    using type = std::tuple<>;
};
template <class R, class... P>
struct Params<R (*)(P...)> {
    static constexpr bool known = true;
    using type = std::tuple<P...>;
};
template <class R, class... P>
struct Params<R(P...)> : Params<R (*)(P...)> {};
template <class R, class C, class... P>
struct Params<R (C::*)(P...) const> : Params<R (*)(P...)> {};
template <class R, class C, class... P>
struct Params<R (C::*)(P...)> : Params<R (*)(P...)> {};
template <class F>
requires requires { &F::operator(); }
struct Params<F> : Params<decltype(&F::operator())> {};

// How F's parameter I (of N) takes its argument. Only a function with one
// signature can say; a generic one gets plain values.
template <class F, std::size_t I, std::size_t N>
constexpr Takes paramTakes() {
    using P = Params<std::decay_t<F>>;
    if constexpr (!P::known)
        return Takes::Value;
    else if constexpr (std::tuple_size_v<typename P::type> != N)
        return Takes::Value;
    else
        return TakesOf<std::decay_t<std::tuple_element_t<I, typename P::type>>>::value;
}
// Whether F's parameter I (of N) is left unevaluated by the call.
template <class F, std::size_t I, std::size_t N>
constexpr bool lazyParam() {
    return paramTakes<F, I, N>() != Takes::Value;
}

template <Takes K, class A>
struct ArgForImpl {
    using type = A;
};
template <class A>
struct ArgForImpl<Takes::Lazy, A> {
    using type = Lazy<A>;
};
template <class A>
struct ArgForImpl<Takes::LazyPair, A> : LazyPairOf<A> {};
template <class F, std::size_t I, std::size_t N, class A>
using ArgFor = typename ArgForImpl<paramTakes<F, I, N>(), A>::type;

template <class F, class Seq, class... A>
struct ResultImpl;
template <class F, std::size_t... I, class... A>
struct ResultImpl<F, std::index_sequence<I...>, A...> {
    using type =
        std::decay_t<std::invoke_result_t<const F&, const ArgFor<F, I, sizeof...(A), A>&...>>;
};
// What f gives for arguments of the types A, each lazy where f takes it so.
template <class F, class... A>
using ResultOf = typename ResultImpl<F, std::index_sequence_for<A...>, A...>::type;

template <class F, std::size_t I, std::size_t N, class A>
decltype(auto) argOf(const Lazy<A>& v) {
    if constexpr (paramTakes<F, I, N>() == Takes::LazyPair)
        return typename LazyPairOf<A>::type(component<0>(v), component<1>(v));
    else if constexpr (paramTakes<F, I, N>() == Takes::Lazy)
        return (v);
    else
        return v.get();
}

// An operation that can neither fail, trap, throw nor trace says so with a
// member `safe`: a constant, or a variable template over its argument types.
template <class F, class... A>
constexpr bool isSafe() {
    if constexpr (requires { F::template safeFor<A...>; })
        return F::template safeFor<A...>;
    else if constexpr (requires { F::safe; })
        return F::safe;
    else
        return false;
}

// ---- application ------------------------------------------------------------------

// When a pending call runs: when its value is read (any function of a
// user's), or as soon as its arguments are known (a safe function, whose
// running nobody can see).
enum class Runs : unsigned char { WhenRead, WhenKnown };

// fn(args...) as a pending value: evaluates the plain arguments in order, then
// calls fn, when `When` says.
template <class R, class F, Runs When, class... A>
class ApplyThunk final : public ThunkOn<R, ApplyThunk<R, F, When, A...>> {
    static constexpr std::size_t N = sizeof...(A);

public:
    // What it holds.
    auto inputs() { return std::tie(f_, args_); }
    ApplyThunk(F f, const Lazy<A>&... a) : f_(std::move(f)), args_(a...) {}
    ThunkBase* need() override { return needFrom(std::index_sequence_for<A...>{}); }
    void run() override { this->value.emplace(callWith(std::index_sequence_for<A...>{})); }
    bool settle() noexcept override {
        if constexpr (When == Runs::WhenKnown)
            return this->settleWhen([&] {
                return std::apply([](const Lazy<A>&... a) { return (a.known() && ...); }, args_);
            });
        else
            return this->state == ThunkBase::Done;
    }

private:
    template <std::size_t... I>
    ThunkBase* needFrom(std::index_sequence<I...>) {
        ThunkBase* t = nullptr;
        ((t = t ? t : (lazyParam<F, I, N>() ? nullptr : std::get<I>(args_).needed())), ...);
        return t;
    }
    template <std::size_t... I>
    R callWith(std::index_sequence<I...>) {
        return R((*f_)(argOf<F, I, N>(std::get<I>(args_))...));
    }
    std::optional<F> f_;
    std::tuple<Lazy<A>...> args_;
};

template <class R, class F, std::size_t... I, class... A>
Lazy<R> safeApplyAt(const F& f, std::index_sequence<I...>, const Lazy<A>&... a) {
    constexpr std::size_t N = sizeof...(A);
    if (((lazyParam<F, I, N>() || a.known()) && ...)) {
        try {
            return Lazy<R>(R(f(argOf<F, I, N>(a)...)));
        } catch (const pavo::Failure&) {
            return Lazy<R>::failed(std::current_exception());
        }
    }
    return Lazy<R>(Ref<Thunk<R>>(new ApplyThunk<R, F, Runs::WhenKnown, A...>(f, a...)));
}

// f(a...) for a safe f: computed now when every argument it takes as a plain
// value is known, else as soon as they are.
template <class R, class F, class... A>
Lazy<R> safeApply(const F& f, const Lazy<A>&... a) {
    return safeApplyAt<R>(f, std::index_sequence_for<A...>{}, a...);
}

// f(a...) for any other f: called when the result is first read.
template <class R, class F, class... A>
Lazy<R> userApply(const F& f, const Lazy<A>&... a) {
    return Lazy<R>(Ref<Thunk<R>>(new ApplyThunk<R, F, Runs::WhenRead, A...>(f, a...)));
}

// Whichever of the two f is.
template <class R, class F, class... A>
Lazy<R> applyVal(const F& f, const Lazy<A>&... a) {
    if constexpr (isSafe<F, A...>())
        return safeApply<R>(f, a...);
    else
        return userApply<R>(f, a...);
}

// f as an operation on pending values: applied when read, or as soon as the
// arguments are known for an operation of the system's own.
template <class R, class F>
struct Applier {
    F f;
    template <class... A>
    Lazy<R> operator()(const Lazy<A>&... a) const {
        return applyVal<R>(f, a...);
    }
};

// The same for arguments that go once f has them: known ones are moved into
// f, so that a handle (a picture's, a region's) is not copied and let go
// again at every sample.
template <class R, class F, std::size_t... I, class... A>
Lazy<R> applyValFromAt(const F& f, std::index_sequence<I...> s, Lazy<A>&&... a) {
    constexpr std::size_t N = sizeof...(A);
    if constexpr (isSafe<F, A...>() && (!lazyParam<F, I, N>() && ...)) {
        if ((a.known() && ...)) {
            try {
                return Lazy<R>(R(f(std::move(a).take()...)));
            } catch (const pavo::Failure&) {
                return Lazy<R>::failed(std::current_exception());
            }
        }
        return safeApplyAt<R>(f, s, a...);
    } else {
        return applyVal<R>(f, a...);
    }
}
template <class R, class F, class... A>
Lazy<R> applyValFrom(const F& f, Lazy<A>&&... a) {
    return applyValFromAt<R>(f, std::index_sequence_for<A...>{}, std::move(a)...);
}

// && or ||, and the value of its first operand that decides it alone.
enum class Logic : unsigned char { And, Or };
constexpr bool decidingValue(Logic l) { return l == Logic::Or; }

// Computes v now if it is a safe computation whose inputs are known.
template <class T>
void settle(Lazy<T>& v) {
    if (Thunk<T>* t = v.pending())
        if (t->settle()) v.compact();
}

}  // namespace sarn::detail
