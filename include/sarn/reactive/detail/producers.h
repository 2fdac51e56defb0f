// The stream makers of the language's operations. Each does a fixed amount
// of work per element and holds only its position in its inputs.
#pragma once

#include <cstdio>
#include <string>
#include <tuple>
#include <optional>
#include <utility>

#include "sarn/graphics/Show.h"
#include "sarn/reactive/Behavior.h"

namespace sarn::detail {

// ---- pointwise lifting ---------------------------------------------------------

template <class R, class F, class... A>
class LiftProd final : public Producer<R> {
public:
    LiftProd(F f, Ref<Cell<A>>... heads) : f_(std::move(f)), cs_(Cursor<A>(std::move(heads))...) {}
    Ref<Cell<R>> next(bool&) override { return step(std::index_sequence_for<A...>{}); }

private:
    template <std::size_t... I>
    Ref<Cell<R>> step(std::index_sequence<I...>) {
        std::tuple<Cell<A>*...> cells{};
        bool ok = true;
        // Reach the arguments in order, stopping at the first that ended.
        ((ok = ok && (std::get<I>(cells) = std::get<I>(cs_).advance()) != nullptr), ...);
        if (!ok) return {};
        return makeRef<Cell<R>>(lazyApply<R>(f_, std::get<I>(cells)->val...));
    }
public:
    void edges(std::vector<RcObj*>& out) const override {
        std::apply([&](const Cursor<A>&... c) { (c.edges(out), ...); }, cs_);
    }

private:
    F f_;
    std::tuple<Cursor<A>...> cs_;
};

// The stream of f over the arguments' elements; constant when every argument
// is constant.
template <class R, class F, class... A>
Ref<Cell<R>> liftStreams(const F& f, Ref<Cell<A>>... heads) {
    if ((heads->isConst && ...)) return constCell<R>(lazyApply<R>(f, heads->val...));
    return headCell<R>(new LiftProd<R, F, A...>(f, std::move(heads)...));
}

template <class R, class F, class... A>
Behavior<R> liftB(F f, const Behavior<A>&... bs) {
    return Behavior<R>(node<R>([f = std::move(f), bs...](const InputStreams& i) {
        return liftStreams<R>(f, bs.apply(i)...);
    }));
}

// ---- && and || ------------------------------------------------------------------

// A pending value computed from two inputs a_ and b_, which it lets go of
// once the value is known.
template <class T, class A, class B>
class BinaryThunk : public Thunk<T> {
public:
    BinaryThunk(Val<A> a, Val<B> b) : a_(std::move(a)), b_(std::move(b)) {}
    void drop() noexcept override {
        a_ = {};
        b_ = {};
    }
    void inputEdges(std::vector<RcObj*>& out) const override {
        a_.edges(out);
        b_.edges(out);
    }

protected:
    Val<A> a_;
    Val<B> b_;
};

// A pending value computed from an element cur_ and the one before it, prev_
// (none at the first element), which it lets go of once the value is known.
template <class T, class A>
class StepThunk : public Thunk<T> {
public:
    StepThunk(Val<A> cur, std::optional<Val<A>> prev) : cur_(std::move(cur)), prev_(std::move(prev)) {}
    void drop() noexcept override {
        cur_ = {};
        prev_.reset();
    }
    void inputEdges(std::vector<RcObj*>& out) const override {
        cur_.edges(out);
        if (prev_) prev_->edges(out);
    }

protected:
    Val<A> cur_;
    std::optional<Val<A>> prev_;
};

// The value of a && b (Or = false) or a || b (Or = true): b's value only when
// a's does not decide.
template <bool Or>
class LogicThunk final : public BinaryThunk<bool, bool, bool> {
public:
    using BinaryThunk::BinaryThunk;
    ThunkBase* need() override {
        if (ThunkBase* t = a_.needed()) return t;
        if (a_.get() == Or) return nullptr;
        return b_.needed();
    }
    void run() override { value.emplace(a_.get() == Or ? Or : b_.get()); }
};

template <bool Or>
Val<bool> logicVal(const Val<bool>& a, const Val<bool>& b) {
    if (a.known()) return a.get() == Or ? Val<bool>(Or) : b;
    return Val<bool>(Ref<Thunk<bool>>(new LogicThunk<Or>(a, b)));
}

template <bool Or>
class LogicProd final : public Producer<bool> {
public:
    LogicProd(Ref<Cell<bool>> a, Ref<Cell<bool>> b) : a_(std::move(a)), b_(std::move(b)) {}
    Ref<Cell<bool>> next(bool&) override {
        Cell<bool>* ca = a_.advance();
        if (!ca) return {};
        Cell<bool>* cb = b_.advance();
        if (!cb) return {};
        return makeRef<Cell<bool>>(logicVal<Or>(ca->val, cb->val));
    }
    void edges(std::vector<RcObj*>& out) const override {
        a_.edges(out);
        b_.edges(out);
    }

private:
    Cursor<bool> a_, b_;
};

// ---- traceBeh ---------------------------------------------------------------------

template <class T>
class TraceThunk final : public Thunk<T> {
public:
    TraceThunk(std::shared_ptr<const std::string> label, Val<T> v) : label_(std::move(label)), v_(std::move(v)) {}
    ThunkBase* need() override { return v_.needed(); }
    void run() override {
        const T& x = v_.get();
        std::string line = *label_;
        pavo::showsPrec(line, 0, x);
        line += '\n';
        this->value.emplace(x);
        std::fflush(stdout);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    void drop() noexcept override {
        label_.reset();
        v_ = {};
    }
    void inputEdges(std::vector<RcObj*>& out) const override {
        v_.edges(out);
    }

private:
    std::shared_ptr<const std::string> label_;
    Val<T> v_;
};

template <class T>
class TraceProd final : public Producer<T> {
public:
    TraceProd(std::shared_ptr<const std::string> label, Ref<Cell<T>> b) : label_(std::move(label)), b_(std::move(b)) {}
    Ref<Cell<T>> next(bool&) override {
        Cell<T>* c = b_.advance();
        if (!c) return {};
        return makeRef<Cell<T>>(Val<T>(Ref<Thunk<T>>(new TraceThunk<T>(label_, c->val))));
    }
    void edges(std::vector<RcObj*>& out) const override {
        b_.edges(out);
    }

private:
    std::shared_ptr<const std::string> label_;
    Cursor<T> b_;
};

// ---- events -------------------------------------------------------------------------

// Maps each element of a stream through fn(const Val<A>&) -> Val<R>, which
// must not reach anything.
template <class R, class A, class F>
class MapValProd final : public Producer<R> {
public:
    MapValProd(F f, Ref<Cell<A>> in) : f_(std::move(f)), in_(std::move(in)) {}
    Ref<Cell<R>> next(bool&) override {
        Cell<A>* c = in_.advance();
        if (!c) return {};
        return makeRef<Cell<R>>(f_(c->val));
    }
    void edges(std::vector<RcObj*>& out) const override {
        in_.edges(out);
    }

private:
    F f_;
    Cursor<A> in_;
};

template <class R, class A, class F>
Ref<Cell<R>> mapValStream(F f, Ref<Cell<A>> in) {
    if (in->isConst) return constCell<R>(f(in->val));
    return headCell<R>(new MapValProd<R, A, F>(std::move(f), std::move(in)));
}

}  // namespace sarn::detail
