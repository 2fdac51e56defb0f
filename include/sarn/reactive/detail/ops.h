// The functions that the language's operators apply at every sample. Those
// that can neither fail, trap, throw nor trace say so (`safe`), and are
// computed as soon as their arguments are known; every other function,
// including any that a user hands in, only when its result is read.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "sarn/graphics/Event.h"
#include "sarn/reactive/Behavior.h"
#include "sarn/reactive/detail/apply.h"
#include "sarn/reactive/detail/lift.h"

namespace sarn::detail {

template <class... T>
constexpr bool allFloating = (std::is_floating_point_v<T> && ...);
template <class... T>
constexpr bool allArithmetic = (std::is_arithmetic_v<T> && ...);

// Integer arithmetic can trap or overflow; float arithmetic cannot.
struct Plus {
    template <class... T>
    static constexpr bool safeFor = allFloating<T...>;
    template <class T>
    T operator()(const T& a, const T& b) const {
        return a + b;
    }
};
struct Times {
    template <class... T>
    static constexpr bool safeFor = allFloating<T...>;
    template <class T>
    T operator()(const T& a, const T& b) const {
        return a * b;
    }
};
struct Divide {
    template <class... T>
    static constexpr bool safeFor = allFloating<T...>;
    template <class T>
    T operator()(const T& a, const T& b) const {
        return a / b;
    }
};
struct Neg {
    template <class... T>
    static constexpr bool safeFor = allFloating<T...>;
    template <class T>
    T operator()(const T& a) const {
        return -a;
    }
};
struct Greater {
    template <class... T>
    static constexpr bool safeFor = allArithmetic<T...>;
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return a > b;
    }
};
struct Less {
    template <class... T>
    static constexpr bool safeFor = allArithmetic<T...>;
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return a < b;
    }
};
struct Abs {
    template <class... T>
    static constexpr bool safeFor = allFloating<T...>;
    template <class T>
    T operator()(const T& x) const {
        using std::abs;
        return abs(x);
    }
};
struct Signum {
    template <class... T>
    static constexpr bool safeFor = allFloating<T...>;
    template <class T>
    T operator()(const T& x) const {
        if (x > T(0)) return T(1);
        if (x < T(0)) return -T(1);
        return x;
    }
};

// The elementary functions on numbers, each the standard library's of the
// same name: on floating-point values the system's own, safe operations.
// clang-format off
#define SARN_ELEMENTARY_FUNCTIONS(X) \
    X(exp) \
    X(log) \
    X(sqrt) \
    X(sin) \
    X(cos) \
    X(tan) \
    X(asin) \
    X(acos) \
    X(atan) \
    X(sinh) \
    X(cosh) \
    X(tanh) \
    X(asinh) \
    X(acosh) \
    X(atanh)
// clang-format on

namespace elementary {
#define SARN_ELEMENTARY_OP(name)                           \
    struct name {                                          \
        template <class... T>                              \
        static constexpr bool safeFor = allFloating<T...>; \
        template <class T>                                 \
        T operator()(const T& x) const {                   \
            return std::name(x);                           \
        }                                                  \
    };
SARN_ELEMENTARY_FUNCTIONS(SARN_ELEMENTARY_OP)
#undef SARN_ELEMENTARY_OP
}  // namespace elementary

// The float (or double) nearest to num/den, computed exactly.
float nearestFloat(std::int64_t num, std::int64_t den);
double nearestDouble(std::int64_t num, std::int64_t den);
template <class T>
T nearestFraction(std::int64_t num, std::int64_t den) {
    if constexpr (std::is_same_v<T, float>)
        return nearestFloat(num, den);
    else if constexpr (std::is_same_v<T, double>)
        return nearestDouble(num, den);
    else
        return static_cast<T>(static_cast<long double>(num) / static_cast<long double>(den));
}

// g(a) for an element g of a behaviour of functions: the user's function,
// which gets a unevaluated where its parameter is Lazy<A>.
template <class G, class A>
struct Call {
    ResultOf<G, A> operator()(const G& g, const Lazy<A>& a) const { return g(argOf<G, 0, 1>(a)); }
};

// ---- on pending values (for mapStreams) ---------------------------------------------------

template <class V, class A>
struct Always {
    Lazy<V> v;
    Lazy<V> operator()(const Lazy<A>&) const { return v; }
    void edges(std::vector<RcObj*>& out) const { v.edges(out); }
};

// A component of a pair never calls a user's function (it computes the
// pair's own pending value at most): it may be part of a tree of safe
// operations, computed at every sample with them.
template <std::size_t I>
struct Component {
    static constexpr bool fusable = true, shareable = true;
    template <class A, class B>
    auto operator()(const Lazy<std::pair<A, B>>& p) const {
        return component<I>(p);
    }
};

struct MakePair {
    template <class A, class B>
    Lazy<std::pair<A, B>> operator()(const Lazy<A>& a, const Lazy<B>& b) const {
        return makePair(a, b);
    }
};

// The occurrence of e =>> f at one sample: whether there is one is known as
// soon as e's element is; the value f gives is computed when used. It makes
// f's call pending, never calls it: it may be part of a tree, shareable when
// f is safe.
template <class R, class A, class F>
struct MapOcc {
    static constexpr bool fusable = true, shareable = isSafe<F, A>();
    F f;
    struct Outer {
        F f;
        static constexpr bool safe = true;
        Occ<R> operator()(const Occ<A>& o) const {
            return o ? Occ<R>(applyVal<R>(f, *o)) : Occ<R>();
        }
    };
    Lazy<Occ<R>> operator()(const Lazy<Occ<A>>& v) const { return safeApply<Occ<R>>(Outer{f}, v); }
};

// e ->> v at one sample; part of a tree as MapOcc.
template <class V, class A>
struct CarryOcc {
    // A value that holds engine objects (a behaviour handed over by a
    // switch) is held where the collector hears of it, by the node: such an
    // occurrence is a stream of its own rather than part of a tree.
    static constexpr bool fusable = !holdsEngineObjects<V>, shareable = true;
    Lazy<V> v;
    struct Outer {
        Lazy<V> v;
        Occ<V> operator()(const Occ<A>& o) const { return o ? Occ<V>(v) : Occ<V>(); }
        void edges(std::vector<RcObj*>& out) const { v.edges(out); }
    };
    Lazy<Occ<V>> operator()(const Lazy<Occ<A>>& x) const { return safeApply<Occ<V>>(Outer{v}, x); }
    void edges(std::vector<RcObj*>& out) const { v.edges(out); }
    // Whether what it carries is a behaviour that reaches quietly and whose
    // application nobody sees.
    bool carriesQuietly() const {
        if constexpr (requires(const V& b) { nodeOf(b)->reachesQuietly(); })
            return v.known() && nodeOf(v.get())->reachesQuietly() &&
                   nodeOf(v.get())->appliesUnseen();
        else
            return false;
    }
};

// keyEvent f at one sample: f is the user's, so the whole element waits for
// its reading.
template <class R, class F>
struct KeyOcc {
    F f;
    struct Outer {
        F f;
        Occ<R> operator()(const Action& a) const {
            if (a)
                if (const pavo::Key* k = a->getIf<pavo::Key>())
                    if (k->isDown) {
                        std::optional<R> r = f(k->ch);
                        if (r) return Occ<R>(Lazy<R>(std::move(*r)));
                    }
            return Occ<R>();
        }
    };
    Lazy<Occ<R>> operator()(const Lazy<Action>& v) const { return userApply<Occ<R>>(Outer{f}, v); }
};

// stepAccum's step: the occurrence's function f applied to the value x
// before, when the stepped value is read. x is computed first only when f
// takes it as a plain value; a Lazy<T> parameter gets it pending.
template <class F, class T>
class AccumThunk final : public ThunkOn<T, AccumThunk<F, T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(f_, x_); }
    AccumThunk(Lazy<F> f, Lazy<T> x) : f_(std::move(f)), x_(std::move(x)) {}
    ThunkBase* need() override {
        if (ThunkBase* t = f_.needed()) return t;
        if constexpr (lazyParam<F, 0, 1>())
            return nullptr;
        else
            return x_.needed();
    }
    void run() override { this->value.emplace(T(f_.get()(argOf<F, 0, 1>(x_)))); }

private:
    Lazy<F> f_;
    Lazy<T> x_;
};

// The occurrences of (e snapshot B) =>> ((f, x) -> f x): one where the
// snapshot has one, carrying f x pending.
template <class F, class T>
struct AccumOcc {
    // It makes the call pending and never calls f, so it may be part of a
    // tree; never shared, since each reading of it is a call of f of its own.
    static constexpr bool fusable = true, shareable = false;
    struct Outer {
        Occ<T> operator()(const Occ<std::pair<F, T>>& o) const {
            if (!o) return Occ<T>();
            return Occ<T>(
                Lazy<T>(Ref<Thunk<T>>(new AccumThunk<F, T>(component<0>(*o), component<1>(*o)))));
        }
    };
    Lazy<Occ<T>> operator()(const Lazy<Occ<std::pair<F, T>>>& v) const {
        return safeApply<Occ<T>>(Outer{}, v);
    }
};

template <class A>
Behavior<Occ<A>> asBehavior(const Event<A>& e) {
    return Behavior<Occ<A>>(nodeOf(e));
}
template <class A>
Event<A> asEvent(const Behavior<Occ<A>>& b) {
    return Event<A>(nodeOf(b));
}

// e =>> f. Made here, not inline: for a user's function in its one type per
// signature, the common signatures are compiled once in the library.
template <class R, class A, class F>
Event<R> mapOccurrences(const Event<A>& e, F f) {
    return asEvent(mapB<Occ<R>>(MapOcc<R, A, F>{std::move(f)}, asBehavior(e)));
}

// ---- integration ---------------------------------------------------------------------------

struct AddF {
    static constexpr bool safe = true;
    float operator()(float p, float q) const { return p + q; }
};
struct ScaleF {
    static constexpr bool safe = true;
    float operator()(float dt, float a) const { return dt * a; }
};
struct AddV {
    static constexpr bool safe = true;
    using Component = AddF;  // the same on each component
    std::pair<float, float> operator()(const std::pair<float, float>& p,
                                       const std::pair<float, float>& q) const {
        return {p.first + q.first, p.second + q.second};
    }
};
struct ScaleV {
    static constexpr bool safe = true;
    using Component = ScaleF;  // the same on each component
    std::pair<float, float> operator()(float dt, const std::pair<float, float>& a) const {
        return {dt * a.first, dt * a.second};
    }
};

}  // namespace sarn::detail
