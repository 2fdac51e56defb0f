// Pointwise lifting, && and ||, traceBeh and element-wise mapping: the
// operations whose element k depends on their inputs' elements k alone.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "sarn/graphics/Show.h"
#include "sarn/reactive/Behavior.h"
#include "sarn/reactive/detail/apply.h"
#include "sarn/reactive/detail/fuse.h"

namespace sarn::detail {

// ---- element-wise mapping -----------------------------------------------------------

// The stream whose element k is f(the arguments' elements k), f mapping
// pending values to a pending value without reaching anything. It has an
// element k when every argument has one; reaching it reaches the arguments'
// elements k in order, stopping at the first that has ended.
template <class R, class F, class... A>
class MapProd final : public ProducerOn<R, MapProd<R, F, A...>> {
public:
    // What it holds.
    auto inputs() { return std::tie(f_, cs_); }
    MapProd(F f, Ref<Cell<A>>... heads) : f_(std::move(f)), cs_(Cursor<A>(std::move(heads))...) {}
    Made make() override { return step(std::index_sequence_for<A...>{}); }

private:
    template <std::size_t... I>
    Ref<Cell<R>> step(std::index_sequence<I...>) {
        std::tuple<Cell<A>*...> cells{};
        bool ok = true;
        ((ok = ok && (std::get<I>(cells) = std::get<I>(cs_).advance()) != nullptr), ...);
        if (!ok) return {};
        return makeRef<Cell<R>>(f_(std::get<I>(cells)->val...));
    }
    F f_;
    std::tuple<Cursor<A>...> cs_;
};

// As MapProd; a constant stream when every argument is constant.
template <class R, class F, class... A>
Ref<Cell<R>> mapStreams(F f, Ref<Cell<A>>... heads) {
    if ((heads->isConst() && ...)) return constCell<R>(f(heads->val...));
    return makeHead<MapProd<R, F, A...>>(std::move(f), std::move(heads)...);
}

template <class R, class A, class F>
Ref<Cell<R>> mapValStream(F f, Ref<Cell<A>> in) {
    return mapStreams<R>(std::move(f), std::move(in));
}

// ---- pointwise lifting ---------------------------------------------------------

template <class R, class F, class... A>
Ref<Cell<R>> liftStreams(const F& f, Ref<Cell<A>>... heads) {
    return mapStreams<R>(Applier<R, F>{f}, std::move(heads)...);
}

// A behaviour whose element k is f of the arguments' elements k.
template <class R, class F, class... A>
struct LiftNode final : NodeOn<R, LiftNode<R, F, A...>> {
    LiftNode(F f, const Behavior<A>&... bs)
        : f(std::move(f)), bs(bs...), quiet((nodeOf(bs)->reachesQuietly() && ...)) {}
    Ref<Cell<R>> apply(const InputStreams& i) const override {
        return std::apply(
            [&](const Behavior<A>&... b) { return liftStreams<R>(f, streamOf(b, i)...); }, bs);
    }
    // Reaching makes f's call pending. Asked of the operands once, when
    // made: asking never walks down a deep definition.
    bool reachesQuietly() const override { return quiet; }
    auto inputs() { return std::tie(bs); }
    F f;
    std::tuple<Behavior<A>...> bs;
    bool quiet;
};

template <class R, class F, class Seq, class... A>
struct ErasedImpl;
template <class R, class F, std::size_t... I, class... A>
struct ErasedImpl<R, F, std::index_sequence<I...>, A...> {
    using type = std::function<R(const ArgFor<F, I, sizeof...(A), A>&...)>;
};
// A user's function as one type per signature, so that every function of
// that signature shares the machinery compiled for it.
template <class R, class F, class... A>
using Erased = typename ErasedImpl<R, F, std::index_sequence_for<A...>, A...>::type;

template <class R, class F, class... A>
Behavior<R> liftB(F f, const Behavior<A>&... bs) {
    // A safe operation joins its arguments' trees (see fuse.h).
    if constexpr (isSafe<F, A...>())
        return Behavior<R>(fuseOp<R, true>(std::move(f), bs...));
    else
        return Behavior<R>(makeNode<LiftNode<R, Erased<R, F, A...>, A...>>(
            Erased<R, F, A...>(std::move(f)), bs...));
}

// Whether the operation on pending values F joins trees.
template <class F>
constexpr bool fusableOp() {
    if constexpr (requires { F::fusable; })
        return F::fusable;
    else
        return false;
}

// What a stream of f over the streams of bs says of its reaching: f is an
// operation on pending values that makes no call; one of the engine's own
// (it says whether it joins trees) computes at once what known values give.
template <class F, class... A>
Quietness mappedQuietness(const F& f, const Behavior<A>&... bs) {
    bool carries = false;
    if constexpr (requires { f.carriesQuietly(); }) carries = f.carriesQuietly();
    return Quietness((nodeOf(bs)->reachesQuietly() && ...),
                     requires { F::fusable; } && (nodeOf(bs)->knownWhenReached() && ...), carries,
                     (nodeOf(bs)->appliesUnseen() && ...));
}

// A behaviour whose element k is f(the arguments' elements k as pending values).
template <class R, class F, class... A>
Behavior<R> mapB(F f, const Behavior<A>&... bs) {
    // An operation of the engine's own that makes no call of a user's
    // function joins its arguments' trees (see fuse.h).
    if constexpr (fusableOp<F>())
        return Behavior<R>(fuseOp<R, false>(std::move(f), bs...));
    else {
        // f is an input too: what it holds is heard of by the collector.
        const Quietness quiet = mappedQuietness(f, bs...);
        return Behavior<R>(
            node<R>([](const InputStreams& i, const F& g,
                       const Behavior<A>&... b) { return mapStreams<R>(g, streamOf(b, i)...); },
                    quiet, std::move(f), bs...));
    }
}

// ---- && and || ------------------------------------------------------------------

// The value of a && b (L = And) or a || b (L = Or): b's value only when
// a's does not decide.
template <Logic L>
class LogicThunk final : public ThunkOn<bool, LogicThunk<L>> {
public:
    // What it holds.
    auto inputs() { return std::tie(a_, b_); }
    LogicThunk(Lazy<bool> a, Lazy<bool> b) : a_(std::move(a)), b_(std::move(b)) {}
    ThunkBase* need() override {
        if (ThunkBase* t = a_.needed()) return t;
        if (a_.get() == decidingValue(L)) return nullptr;
        return b_.needed();
    }
    void run() override {
        this->value.emplace(a_.get() == decidingValue(L) ? decidingValue(L) : b_.get());
    }
    bool settle() noexcept override {
        return this->settleWhen(
            [&] { return a_.known() && (a_.get() == decidingValue(L) || b_.known()); });
    }

private:
    Lazy<bool> a_, b_;
};

template <Logic L>
Lazy<bool> logicVal(const Lazy<bool>& a, const Lazy<bool>& b) {
    if (a.known()) return a.get() == decidingValue(L) ? Lazy<bool>(decidingValue(L)) : b;
    return Lazy<bool>(Ref<Thunk<bool>>(new LogicThunk<L>(a, b)));
}

// ---- traceBeh ---------------------------------------------------------------------

void writeTrace(const std::string& line);

template <class T>
class TraceThunk final : public ThunkOn<T, TraceThunk<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(label_, v_); }
    TraceThunk(std::shared_ptr<const std::string> label, Lazy<T> v)
        : label_(std::move(label)), v_(std::move(v)) {}
    ThunkBase* need() override { return v_.needed(); }
    void run() override {
        const T& x = v_.get();
        std::string line = *label_;
        // Unqualified, so that the text forms of the value's own namespace
        // (pictures, regions, colours) are found wherever they are declared.
        using pavo::showsPrec;
        showsPrec(line, 0, x);
        line += '\n';
        this->value.emplace(x);
        writeTrace(line);
    }

private:
    std::shared_ptr<const std::string> label_;
    Lazy<T> v_;
};

template <class T>
class TraceProd final : public ProducerOn<T, TraceProd<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(b_); }
    TraceProd(std::shared_ptr<const std::string> label, Ref<Cell<T>> b)
        : label_(std::move(label)), b_(std::move(b)) {}
    Made make() override {
        Cell<T>* c = b_.advance();
        if (!c) return {};
        return makeRef<Cell<T>>(Lazy<T>(Ref<Thunk<T>>(new TraceThunk<T>(label_, c->val))));
    }

private:
    std::shared_ptr<const std::string> label_;
    Cursor<T> b_;
};

}  // namespace sarn::detail
