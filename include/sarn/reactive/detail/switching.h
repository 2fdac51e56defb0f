// The stream makers of the event operators, switching and integration.
#pragma once

#include <optional>
#include <utility>

#include "sarn/reactive/detail/producers.h"

namespace sarn::detail {

// ---- event operators ----------------------------------------------------------------

// unique: an occurrence of E(k) passes unless E(k-1) occurred with an equal
// value; E(k-1) and the values are looked at only as far as that needs.
template <class A>
class UniqueThunk final : public StepThunk<Occ<A>, Occ<A>> {
    using Base = StepThunk<Occ<A>, Occ<A>>;
    using Base::cur_;
    using Base::prev_;

public:
    using Base::Base;
    ThunkBase* need() override {
        if (ThunkBase* t = cur_.needed()) return t;
        const Occ<A>& c = cur_.get();
        if (!c || !prev_) return nullptr;
        if (ThunkBase* t = prev_->needed()) return t;
        const Occ<A>& p = prev_->get();
        if (!p) return nullptr;
        if (ThunkBase* t = c->needed()) return t;
        return p->needed();
    }
    void run() override {
        const Occ<A>& c = cur_.get();
        if (c && prev_) {
            const Occ<A>& p = prev_->get();
            if (p && p->get() == c->get()) {
                this->value.emplace();
                return;
            }
        }
        this->value.emplace(c);
    }
};

// Evaluates a thunk at once when it needs nothing pending (its need() must
// not reach streams); else leaves it pending.
template <class T>
Val<T> settle(Ref<Thunk<T>> t) {
    try {
        if (!t->need()) {
            t->run();
            Val<T> v(std::move(*t->value));
            return v;
        }
    } catch (const pavo::Failure&) {
        return Val<T>::failed(std::current_exception());
    }
    return Val<T>(std::move(t));
}

template <class A>
class UniqueProd final : public Producer<Occ<A>> {
public:
    explicit UniqueProd(Ref<Cell<Occ<A>>> e) : e_(std::move(e)) {}
    Ref<Cell<Occ<A>>> next(bool&) override {
        Cell<Occ<A>>* c = e_.advance();
        if (!c) return {};
        Val<Occ<A>> v = settle<Occ<A>>(Ref<Thunk<Occ<A>>>(new UniqueThunk<A>(c->val, prev_)));
        prev_ = c->val;
        return makeRef<Cell<Occ<A>>>(std::move(v));
    }
    void edges(std::vector<RcObj*>& out) const override {
        e_.edges(out);
        if (prev_) prev_->edges(out);
    }

private:
    Cursor<Occ<A>> e_;
    std::optional<Val<Occ<A>>> prev_;
};

// when: an occurrence where B(k) is true and B(k-1) was not (or k = 0).
class WhenThunk final : public StepThunk<Occ<Unit>, bool> {
public:
    using StepThunk::StepThunk;
    ThunkBase* need() override {
        if (ThunkBase* t = cur_.needed()) return t;
        if (!cur_.get() || !prev_) return nullptr;
        return prev_->needed();
    }
    void run() override {
        if (cur_.get() && (!prev_ || !prev_->get()))
            value.emplace(Lazy<Unit>(Unit{}));
        else
            value.emplace();
    }
};

class WhenProd final : public Producer<Occ<Unit>> {
public:
    explicit WhenProd(Ref<Cell<bool>> b) : b_(std::move(b)) {}
    Ref<Cell<Occ<Unit>>> next(bool&) override {
        Cell<bool>* c = b_.advance();
        if (!c) return {};
        Val<Occ<Unit>> v;
        if (c->val.known() && (!prev_ || prev_->known())) {
            bool now = c->val.get();
            v = (now && (!prev_ || !prev_->get())) ? Occ<Unit>(Lazy<Unit>(Unit{})) : Occ<Unit>();
        } else {
            v = Val<Occ<Unit>>(Ref<Thunk<Occ<Unit>>>(new WhenThunk(c->val, prev_)));
        }
        prev_ = c->val;
        return makeRef<Cell<Occ<Unit>>>(std::move(v));
    }
    void edges(std::vector<RcObj*>& out) const override {
        b_.edges(out);
        if (prev_) prev_->edges(out);
    }

private:
    Cursor<bool> b_;
    std::optional<Val<bool>> prev_;
};

// e1 .|. e2: E1's occurrence, else E2's element.
template <class A>
class OrEThunk final : public BinaryThunk<Occ<A>, Occ<A>, Occ<A>> {
    using Base = BinaryThunk<Occ<A>, Occ<A>, Occ<A>>;
    using Base::a_;
    using Base::b_;

public:
    using Base::Base;
    ThunkBase* need() override {
        if (ThunkBase* t = a_.needed()) return t;
        if (a_.get()) return nullptr;
        return b_.needed();
    }
    void run() override { this->value.emplace(a_.get() ? a_.get() : b_.get()); }
};

template <class A>
class OrEProd final : public Producer<Occ<A>> {
public:
    OrEProd(Ref<Cell<Occ<A>>> a, Ref<Cell<Occ<A>>> b) : a_(std::move(a)), b_(std::move(b)) {}
    Ref<Cell<Occ<A>>> next(bool&) override {
        Cell<Occ<A>>* ca = a_.advance();
        if (!ca) return {};
        Cell<Occ<A>>* cb = b_.advance();
        if (!cb) return {};
        if (ca->val.known()) return makeRef<Cell<Occ<A>>>(ca->val.get() ? ca->val : cb->val);
        return makeRef<Cell<Occ<A>>>(Val<Occ<A>>(Ref<Thunk<Occ<A>>>(new OrEThunk<A>(ca->val, cb->val))));
    }
    void edges(std::vector<RcObj*>& out) const override {
        a_.edges(out);
        b_.edges(out);
    }

private:
    Cursor<Occ<A>> a_, b_;
};

// e withElem xs: the n-th occurrence takes the n-th element of xs, reached
// at the occurrence. Second = true keeps only the list element.
template <class A, class B, bool Second>
class WithElemProd final : public Producer<Occ<std::conditional_t<Second, B, std::pair<A, B>>>> {
public:
    using R = std::conditional_t<Second, B, std::pair<A, B>>;
    WithElemProd(Ref<Cell<Occ<A>>> e, Ref<Cell<B>> xs) : e_(std::move(e)), xs_(std::move(xs)) {}
    Ref<Cell<Occ<R>>> next(bool&) override {
        Cell<Occ<A>>* ce = e_.advance();
        if (!ce) failEnd("withElem");
        const Occ<A>& o = ce->val.get();
        if (!o) return makeRef<Cell<Occ<R>>>(Val<Occ<R>>(Occ<R>()));
        Cell<B>* cx = xs_.advance();
        if (!cx) failEnd("withElem");
        if constexpr (Second)
            return makeRef<Cell<Occ<R>>>(Val<Occ<R>>(Occ<R>(cx->val)));
        else
            return makeRef<Cell<Occ<R>>>(Val<Occ<R>>(
                Occ<R>(lazyApply<R>([](const A& a, const B& b) { return std::pair<A, B>(a, b); }, *o, cx->val))));
    }
    void edges(std::vector<RcObj*>& out) const override {
        e_.edges(out);
        xs_.edges(out);
    }

private:
    Cursor<Occ<A>> e_;
    Cursor<B> xs_;
};

// e snapshot b: each occurrence carries (a, B(k)), B(k) reached and read only
// when used. Second = true carries B(k) alone (snapshot_).
template <class A, class B, bool Second>
class SnapshotProd final : public Producer<Occ<std::conditional_t<Second, B, std::pair<A, B>>>> {
public:
    using R = std::conditional_t<Second, B, std::pair<A, B>>;
    SnapshotProd(Ref<Cell<Occ<A>>> e, Ref<Cell<B>> b) : e_(std::move(e)), b_(std::move(b)) {}
    Ref<Cell<Occ<R>>> next(bool& keep) override {
        Cell<Occ<A>>* ce = e_.advance();
        if (!ce) {
            // The output goes on for ever; every element from here fails when read.
            keep = false;
            return constCell<Occ<R>>(Val<Occ<R>>::failed(endFailure("snapshot")));
        }
        const std::int64_t k = k_++;
        b_.follow(k);
        const Val<Occ<A>>& ev = ce->val;
        if (ev.known()) {
            const Occ<A>& o = ev.get();
            if (!o) return makeRef<Cell<Occ<R>>>(Val<Occ<R>>(Occ<R>()));
            return makeRef<Cell<Occ<R>>>(Val<Occ<R>>(Occ<R>(payload(*o, elementAt(b_, k, "snapshot")))));
        }
        Val<B> bk = elementAt(b_, k, "snapshot");
        return makeRef<Cell<Occ<R>>>(
            lazyApply<Occ<R>>([bk](const Occ<A>& o) { return o ? Occ<R>(payload(*o, bk)) : Occ<R>(); }, ev));
    }
    void edges(std::vector<RcObj*>& out) const override {
        e_.edges(out);
        b_.edges(out);
    }

private:
    static Val<R> payload(const Val<A>& a, const Val<B>& b) {
        if constexpr (Second)
            return b;
        else
            return lazyApply<R>([](const A& x, const B& y) { return std::pair<A, B>(x, y); }, a, b);
    }
    Cursor<Occ<A>> e_;
    Follower<B> b_;
    std::int64_t k_ = 0;
};

// zipWith' f xs ys: element k is f of xs's and ys's elements k, each reached
// only when f reads it.
template <class R, class A, class B, class F>
class ZipWithProd final : public Producer<R> {
public:
    ZipWithProd(F f, Ref<Cell<A>> xs, Ref<Cell<B>> ys) : f_(std::move(f)), xs_(std::move(xs)), ys_(std::move(ys)) {}
    Ref<Cell<R>> next(bool&) override {
        const std::int64_t k = k_++;
        Val<A> x = elementAt(xs_, k, "zipWith'");
        Val<B> y = elementAt(ys_, k, "zipWith'");
        struct Z final : Thunk<R> {
            Z(F f, Val<A> x, Val<B> y) : f(std::move(f)), x(std::move(x)), y(std::move(y)) {}
            ThunkBase* need() override { return nullptr; }
            void run() override { this->value.emplace(f(x, y)); }
            void drop() noexcept override {
                x = {};
                y = {};
            }
            void inputEdges(std::vector<RcObj*>& out) const override {
                x.edges(out);
                y.edges(out);
            }
            F f;
            Val<A> x;
            Val<B> y;
        };
        return makeRef<Cell<R>>(Val<R>(Ref<Thunk<R>>(new Z(f_, std::move(x), std::move(y)))));
    }
    void edges(std::vector<RcObj*>& out) const override {
        xs_.edges(out);
        ys_.edges(out);
    }

private:
    F f_;
    Follower<A> xs_;
    Follower<B> ys_;
    std::int64_t k_ = 0;
};

// ---- switching ----------------------------------------------------------------------

// A carried behaviour not applied yet, with the input it will be applied to.
template <class T>
class Pending final : public RcObj {
public:
    Pending(Val<Behavior<T>> b, InputStreams in) : b_(std::move(b)), in_(std::move(in)) {}

    // Applies the behaviour, once its value is known; else names what it
    // waits for.
    ThunkBase* needApplied() {
        if (applied) return nullptr;
        if (ThunkBase* t = b_.needed()) return t;
        head = b_.get().apply(*in_);
        front = Follower<T>(head);
        in_.reset();
        b_ = {};
        applied = true;
        return nullptr;
    }

    void edges(std::vector<RcObj*>& out) const override {
        if (head) out.push_back(head.get());
        front.edges(out);
        b_.edges(out);
    }
    void unlink() noexcept override {
        head.reset();
        front = Follower<T>();
        b_ = {};
        in_.reset();
    }

    bool applied = false;
    Ref<Cell<T>> head;
    Follower<T> front;

private:
    Val<Behavior<T>> b_;
    std::optional<InputStreams> in_;
};

// Element j of a Pending behaviour's stream: applies it and reaches j when read.
template <class T>
class PendingElem final : public Thunk<T> {
public:
    PendingElem(Ref<Pending<T>> p, std::int64_t j) : p_(std::move(p)), j_(j) {}
    ThunkBase* need() override {
        if (!reached_) {
            if (ThunkBase* t = p_->needApplied()) return t;
            Follower<T>& f = p_->front;
            Cursor<T> c(f.index() <= j_ ? f.ref() : p_->head);
            std::int64_t idx = f.index() <= j_ ? f.index() : -1;
            while (idx < j_ && !c.at()->isConst) {
                if (!c.advance()) failEnd("switch");
                ++idx;
            }
            if (idx > f.index()) f.jump(c.ref(), idx);
            target_ = c.at()->val;
            reached_ = true;
            p_.reset();
        }
        return target_.needed();
    }
    void run() override { this->value.emplace(target_.get()); }
    void drop() noexcept override {
        p_.reset();
        target_ = {};
    }
    void inputEdges(std::vector<RcObj*>& out) const override {
        if (p_) out.push_back(p_.get());
        target_.edges(out);
    }

private:
    Ref<Pending<T>> p_;
    std::int64_t j_;
    bool reached_ = false;
    Val<T> target_;
};

template <class T>
class SwitchProd final : public Producer<T> {
public:
    using BT = Behavior<T>;
    SwitchProd(const InputStreams& i, Ref<Cell<T>> c, Ref<Cell<Occ<BT>>> e)
        : u_(i.actions().head()), t_(i.times().head()), e_(std::move(e)), cur_(std::move(c)) {}

    Ref<Cell<T>> next(bool&) override {
        if (k_ > 0) {
            Cell<Occ<BT>>* ce = e_.advance();
            if (!ce) failEnd("switch");
            const Occ<BT>& o = ce->val.get();
            if (o) handOver(*o);
        }
        if (!u_.advance() || !t_.advance()) failEnd("switch");
        ++k_;
        return makeRef<Cell<T>>(current(j_++));
    }
    void edges(std::vector<RcObj*>& out) const override {
        u_.edges(out);
        t_.edges(out);
        e_.edges(out);
        cur_.edges(out);
        if (pend_) out.push_back(pend_.get());
    }

private:
    void handOver(const Val<BT>& b) {
        InputStreams tails{Stream<Action>(u_.ref()), Stream<Time>(t_.ref())};
        j_ = 0;
        // What the switch followed so far may be a ring (a copy of a
        // definition through itself) that nothing else can reach now.
        Ref<RcObj> oldCur(cur_.ref());
        Ref<RcObj> oldPend(pend_);
        if (b.known()) {
            cur_ = Follower<T>(b.get().apply(tails));
            pend_.reset();
        } else {
            pend_ = makeRef<Pending<T>>(b, std::move(tails));
        }
        if (oldCur && oldCur.get() != cur_.cell()) collectRings(oldCur.get());
        if (oldPend && oldPend.get() != pend_.get()) collectRings(oldPend.get());
    }
    Val<T> current(std::int64_t j) {
        if (pend_) {
            if (!pend_->applied) return Val<T>(Ref<Thunk<T>>(new PendingElem<T>(pend_, j)));
            cur_ = pend_->front;
            pend_.reset();
        }
        return elementAt(cur_, j, "switch");
    }

    Cursor<Action> u_;
    Cursor<Time> t_;
    Cursor<Occ<BT>> e_;
    Follower<T> cur_;
    Ref<Pending<T>> pend_;
    std::int64_t k_ = 0;
    std::int64_t j_ = 0;
};

template <class T>
class UntilProd final : public Producer<T> {
public:
    using BT = Behavior<T>;
    UntilProd(const InputStreams& i, Ref<Cell<T>> c, Ref<Cell<Occ<BT>>> e)
        : u_(i.actions().head()), t_(i.times().head()), e_(std::move(e)), c_(std::move(c)) {}

    Ref<Cell<T>> next(bool& keep) override {
        if (k_ > 0) {
            Cell<Occ<BT>>* ce = e_.advance();
            if (!ce) failEnd("untilB");
            const Occ<BT>& o = ce->val.get();
            if (o) {
                // From here on the output is the carried behaviour's stream.
                Ref<Cell<T>> h = o->get().apply(InputStreams{Stream<Action>(u_.ref()), Stream<Time>(t_.ref())});
                keep = false;
                // The behaviour followed so far may be a ring that nothing
                // else can reach now.
                Ref<RcObj> old(c_.ref());
                c_ = Cursor<T>();
                collectRings(old.get());
                old.reset();
                return Ref<Cell<T>>(reachNext(h.get()));
            }
        }
        if (!u_.advance() || !t_.advance()) failEnd("untilB");
        Cell<T>* cc = c_.advance();
        if (!cc) failEnd("untilB");
        ++k_;
        return makeRef<Cell<T>>(cc->val);
    }
    void edges(std::vector<RcObj*>& out) const override {
        u_.edges(out);
        t_.edges(out);
        e_.edges(out);
        c_.edges(out);
    }

private:
    Cursor<Action> u_;
    Cursor<Time> t_;
    Cursor<Occ<BT>> e_;
    Cursor<T> c_;
    std::int64_t k_ = 0;
};

// switch and untilB: one cache per behaviour value.
template <class T>
struct SwitchNode final : Node<T> {
    SwitchNode(Behavior<T> b, std::optional<Event<Behavior<T>>> e, bool until)
        : b(std::move(b)), e(std::move(e)), until(until) {}
    Ref<Cell<T>> apply(const InputStreams& i) const override {
        return memo.apply(i, [this](const InputStreams& j) -> Ref<Cell<T>> {
            Ref<Cell<T>> c = b.apply(j);
            Ref<Cell<Occ<Behavior<T>>>> ev = e->apply(j);
            if (until) return headCell<T>(new UntilProd<T>(j, std::move(c), std::move(ev)));
            return headCell<T>(new SwitchProd<T>(j, std::move(c), std::move(ev)));
        });
    }
    Behavior<T> b;
    std::optional<Event<Behavior<T>>> e;  // set once, before first use
    bool until;
    MemoCell<T> memo;
};

// ---- integration ----------------------------------------------------------------------

template <class T, class Add, class Scale>
class IntegralProd final : public Producer<T> {
public:
    IntegralProd(T start, Add add, Scale scale, Ref<Cell<Time>> ts, Ref<Cell<T>> b)
        : start_(std::move(start)), add_(std::move(add)), scale_(std::move(scale)), t_(std::move(ts)), a_(std::move(b)) {}

    Ref<Cell<T>> next(bool&) override {
        Cell<Time>* ct = t_.advance();
        if (!ct) failEnd("integral");
        if (first_) {
            first_ = false;
            prevT_ = ct->val;
            prev_ = Val<T>(start_);
            return makeRef<Cell<T>>(prev_);
        }
        Cell<T>* ca = a_.advance();
        if (!ca) failEnd("integral");
        Val<T> v = lazyApply<T>(
            [add = add_, scale = scale_](const T& p, Time t1, Time t0, const T& a) {
                const Time dt = t1 - t0;
                return add(p, scale(dt, a));
            },
            prev_, ct->val, prevT_, ca->val);
        prev_ = v;
        prevT_ = ct->val;
        return makeRef<Cell<T>>(std::move(v));
    }
    void edges(std::vector<RcObj*>& out) const override {
        t_.edges(out);
        a_.edges(out);
        prev_.edges(out);
        prevT_.edges(out);
    }

private:
    T start_;
    Add add_;
    Scale scale_;
    Cursor<Time> t_;
    Cursor<T> a_;
    bool first_ = true;
    Val<T> prev_;
    Val<Time> prevT_;
};

}  // namespace sarn::detail
