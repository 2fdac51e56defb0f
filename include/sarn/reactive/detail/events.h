// The stream makers of the event operators that look at more than one
// element or more than one stream: unique, .|., withElem, snapshot and
// zipWith' (when's, of one type only, is compiled in the library).
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "sarn/reactive/detail/lift.h"

namespace sarn::detail {

// What the occurrences of snapshot and withElem carry: the pair of the
// event's value and the other's, or the other's alone (snapshot_,
// withElem_).
enum class Carries : unsigned char { Pair, Other };
template <Carries C, class A, class B>
using Carried = std::conditional_t<C == Carries::Other, B, std::pair<A, B>>;

// An element computed from an input's element k and the one before it
// (none at k = 0), as unique and when make: those two are its inputs.
template <class R, class X, class Self>
class PrevElemThunk : public ThunkOn<R, Self> {
public:
    // What it holds.
    auto inputs() { return std::tie(cur_, prev_); }
    PrevElemThunk(Lazy<X> cur, std::optional<Lazy<X>> prev)
        : cur_(std::move(cur)), prev_(std::move(prev)) {}

protected:
    Lazy<X> cur_;
    std::optional<Lazy<X>> prev_;
};

// unique: an occurrence of E(k) passes unless E(k-1) occurred with an equal
// value; E(k-1) and the values are looked at only as far as that needs.
template <class A>
class UniqueThunk final : public PrevElemThunk<Occ<A>, Occ<A>, UniqueThunk<A>> {
    using Base = PrevElemThunk<Occ<A>, Occ<A>, UniqueThunk<A>>;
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

// Whether comparing two values of A is the system's own, safe operation.
template <class A>
constexpr bool safeEquality = std::is_arithmetic_v<A> || std::is_same_v<A, Unit>;

template <class A>
class UniqueProd final : public ProducerOn<Occ<A>, UniqueProd<A>> {
public:
    // What it holds.
    auto inputs() { return std::tie(e_, prev_); }
    explicit UniqueProd(Ref<Cell<Occ<A>>> e) : e_(std::move(e)) {}
    Made make() override {
        Cell<Occ<A>>* c = e_.advance();
        if (!c) return {};
        Ref<Thunk<Occ<A>>> t(new UniqueThunk<A>(c->val, prev_));
        Lazy<Occ<A>> v;
        if constexpr (safeEquality<A>) {
            // Every value it looks at known: decide now.
            try {
                if (!t->need()) {
                    t->run();
                    v = Lazy<Occ<A>>(std::move(*t->value));
                } else {
                    v = Lazy<Occ<A>>(std::move(t));
                }
            } catch (const pavo::Failure&) {
                v = Lazy<Occ<A>>::failed(std::current_exception());
            }
        } else {
            v = Lazy<Occ<A>>(std::move(t));
        }
        prev_ = c->val;
        return makeRef<Cell<Occ<A>>>(std::move(v));
    }

private:
    Cursor<Occ<A>> e_;
    std::optional<Lazy<Occ<A>>> prev_;
};

// e1 .|. e2: E1's occurrence, else E2's element.
template <class A>
class OrEThunk final : public ThunkOn<Occ<A>, OrEThunk<A>> {
public:
    // What it holds.
    auto inputs() { return std::tie(a_, b_); }
    OrEThunk(Lazy<Occ<A>> a, Lazy<Occ<A>> b) : a_(std::move(a)), b_(std::move(b)) {}
    ThunkBase* need() override {
        if (ThunkBase* t = a_.needed()) return t;
        if (a_.get()) return nullptr;
        return b_.needed();
    }
    void run() override { this->value.emplace(a_.get() ? a_.get() : b_.get()); }

private:
    Lazy<Occ<A>> a_, b_;
};

template <class A>
class OrEProd final : public ProducerOn<Occ<A>, OrEProd<A>> {
public:
    // What it holds.
    auto inputs() { return std::tie(a_, b_); }
    OrEProd(Ref<Cell<Occ<A>>> a, Ref<Cell<Occ<A>>> b) : a_(std::move(a)), b_(std::move(b)) {}
    Made make() override {
        Cell<Occ<A>>* ca = a_.advance();
        if (!ca) return {};
        Cell<Occ<A>>* cb = b_.advance();
        if (!cb) return {};
        if (ca->val.known()) return makeRef<Cell<Occ<A>>>(ca->val.get() ? ca->val : cb->val);
        return makeRef<Cell<Occ<A>>>(
            Lazy<Occ<A>>(Ref<Thunk<Occ<A>>>(new OrEThunk<A>(ca->val, cb->val))));
    }

private:
    Cursor<Occ<A>> a_, b_;
};

// e withElem xs: the n-th occurrence takes the n-th element of xs, reached
// at the occurrence; carrying the pair, or the list element alone
// (withElem_).
template <class A, class B, Carries C>
class WithElemProd final : public ProducerOn<Occ<Carried<C, A, B>>, WithElemProd<A, B, C>> {
public:
    // What it holds.
    auto inputs() { return std::tie(e_, xs_); }
    using R = Carried<C, A, B>;
    WithElemProd(Ref<Cell<Occ<A>>> e, Ref<Cell<B>> xs) : e_(std::move(e)), xs_(std::move(xs)) {}
    Made make() override {
        Cell<Occ<A>>* ce = e_.advance();
        if (!ce) failEnd(Op::WithElem);
        const Occ<A>& o = ce->val.get();
        if (!o) return makeRef<Cell<Occ<R>>>(Lazy<Occ<R>>(Occ<R>()));
        Cell<B>* cx = xs_.advance();
        if (!cx) failEnd(Op::WithElem);
        if constexpr (C == Carries::Other)
            return makeRef<Cell<Occ<R>>>(Lazy<Occ<R>>(Occ<R>(cx->val)));
        else
            return makeRef<Cell<Occ<R>>>(Lazy<Occ<R>>(Occ<R>(makePair(*o, cx->val))));
    }

private:
    Cursor<Occ<A>> e_;
    Cursor<B> xs_;
};

// e's elements for an operator whose element k needs E(k) only when it is
// read (snapshot, as zipWith' builds it). Where reaching E's elements can be
// told from not reaching them by no one (E reaches quietly, or the operator's
// reader reads each element at once), E is read as it goes, as a tree
// without cells of its own; otherwise its stream is followed, and element k
// is a value that reaches E(k) when read.
template <class A>
class LateOccurrences {
public:
    LateOccurrences(const NodePtr<Occ<A>>& e, const InputStreams& i, Reading r) {
        if (r == Reading::AtOnce) {
            // Its reader reads each element at once: a failure of reaching E
            // is raised when it would be read, as it is.
            read_.emplace(readTree(e, i));
            mode_ = Mode::Read;
        } else if (e->reachesQuietly()) {
            read_.emplace(readTree(e, i));
            mode_ = Mode::ReadGuarded;
        } else {
            follow_ = Follower<Occ<A>>(applyDeep(*e, i));
        }
    }
    // Element k's value (k counting up by one from 0). False where E has
    // ended, or reaching it failed (an integral past the end of its input):
    // reading this element or any later one then gives failure().
    bool next(std::int64_t k, Lazy<Occ<A>>& v, Op op) {
        switch (mode_) {
        case Mode::Read:
            if (read_->next(v)) return true;
            return end(endFailure(op));
        case Mode::ReadGuarded: return nextGuarded(v, op);
        case Mode::Follow: break;
        }
        v = elementAt(follow_, k, op);
        return true;
    }
    const std::exception_ptr& failure() const { return failure_; }
    void edges(std::vector<RcObj*>& out) const {
        if (read_) read_->edges(out);
        follow_.edges(out);
    }

private:
    // Read: E is read as it goes; ReadGuarded: also a failure of reaching it
    // is kept for the element's reading; Follow: E(k) is reached when the
    // element is read.
    enum class Mode : unsigned char { Read, ReadGuarded, Follow };
    bool nextGuarded(Lazy<Occ<A>>& v, Op op) {
        try {
            if (read_->next(v)) return true;
            return end(endFailure(op));
        } catch (const pavo::Failure&) {
            return end(std::current_exception());
        }
    }
    bool end(std::exception_ptr failure) {
        failure_ = std::move(failure);
        read_.reset();
        return false;
    }
    Mode mode_ = Mode::Follow;
    std::optional<TreeReader<Occ<A>>> read_;
    Follower<Occ<A>> follow_;
    std::exception_ptr failure_;
};

// e snapshot b: each occurrence carries (a, B(k)), or B(k) alone
// (snapshot_), B(k) reached and read only when used; reaching an element
// reaches nothing of E or B.
template <class A, class B, Carries C>
class SnapshotProd final : public ProducerOn<Occ<Carried<C, A, B>>, SnapshotProd<A, B, C>> {
public:
    // What it holds.
    auto inputs() { return std::tie(e_, b_, ended_); }
    using R = Carried<C, A, B>;
    SnapshotProd(const NodePtr<Occ<A>>& e, const InputStreams& i, Ref<Cell<B>> b, bool quiet,
                 Reading r)
        : e_(e, i, r), b_(std::move(b)), reachB_(quiet) {}
    Made make() override {
        Lazy<Occ<R>> v;
        step(v);
        if (ended_) {
            // Past the event's end the output goes on for ever, every
            // element the failed value.
            return Made::handOver(constCell<Occ<R>>(std::move(v)));
        }
        return makeRef<Cell<Occ<R>>>(std::move(v));
    }
    // The next element's value. The output never ends: past the event's end
    // every element is the same value, which fails when read.
    // Run once per element: everything it calls is inlined into it.
    [[gnu::flatten]] bool step(Lazy<Occ<R>>& v) {
        if (ended_) {
            v = *ended_;
            return true;
        }
        const std::int64_t k = sample_++;
        Lazy<Occ<A>> ev;
        if (!e_.next(k, ev, Op::Snapshot)) {
            ended_ = Lazy<Occ<R>>::failed(e_.failure());
            b_ = Follower<B>();
            v = *ended_;
            return true;
        }
        // B reached with the snapshot where nobody can tell, so that an
        // occurrence left unread holds B's element, not its stream before it.
        if (reachB_) reachB_ = b_.reachQuietly(k);
        b_.follow(k);
        if (ev.known()) {
            const Occ<A>& o = ev.get();
            if (!o)
                v = Lazy<Occ<R>>(Occ<R>());
            else
                v = Lazy<Occ<R>>(Occ<R>(payload(*o, elementAt(b_, k, Op::Snapshot))));
            return true;
        }
        v = safeApply<Occ<R>>(Carry{elementAt(b_, k, Op::Snapshot)}, ev);
        return true;
    }

private:
    static Lazy<R> payload(const Lazy<A>& a, const Lazy<B>& b) {
        if constexpr (C == Carries::Other)
            return b;
        else
            return makePair(a, b);
    }
    // What an occurrence, once known, carries.
    struct Carry {
        Lazy<B> bk;
        Occ<R> operator()(const Occ<A>& o) const { return o ? Occ<R>(payload(*o, bk)) : Occ<R>(); }
    };
    LateOccurrences<A> e_;
    Follower<B> b_;
    bool reachB_;                        // whether B is reached as the snapshot goes
    std::int64_t sample_ = 0;            // the element made next
    std::optional<Lazy<Occ<R>>> ended_;  // the value of every element past E's end
};

template <class A, class B, Carries C>
struct SnapshotNode final : NodeOn<Occ<Carried<C, A, B>>, SnapshotNode<A, B, C>> {
    using R = Carried<C, A, B>;
    SnapshotNode(Event<A> e, Behavior<B> b)
        : e(std::move(e)),
          b(std::move(b)),
          known(nodeOf(this->e)->knownWhenReached()),
          quietB(nodeOf(this->b)->reachesQuietly()) {}
    Ref<Cell<Occ<R>>> apply(const InputStreams& i) const override {
        return applyFor(i, Reading::Later);
    }
    Ref<Cell<Occ<R>>> applyFor(const InputStreams& i, Reading r) const override {
        return makeHead<SnapshotProd<A, B, C>>(nodeOf(e), i, streamOf(b, i), quietB, r);
    }
    std::unique_ptr<InlineLeaf> inlined(const InputStreams& i, Reading r) const override {
        // Read by one tree alone (a switch's event): computed in place.
        return std::make_unique<StepLeaf<Occ<R>, SnapshotProd<A, B, C>>>(nodeOf(e), i,
                                                                         streamOf(b, i), quietB, r);
    }
    // Reaching an element reaches nothing (see LateOccurrences).
    bool reachesQuietly() const override { return true; }
    // Whether it occurs is E's, read as it goes where E is known at once.
    bool knownWhenReached() const override { return known; }
    auto inputs() { return std::tie(e, b); }
    Event<A> e;
    Behavior<B> b;
    bool known;   // knownWhenReached
    bool quietB;  // whether B reaches quietly
};

// zipWith' f xs ys: element k is f of xs's and ys's elements k, each reached
// only when f reads it.
template <class R, class A, class B, class F>
class ZipWithProd final : public ProducerOn<R, ZipWithProd<R, A, B, F>> {
public:
    // What it holds.
    auto inputs() { return std::tie(xs_, ys_); }
    ZipWithProd(F f, Ref<Cell<A>> xs, Ref<Cell<B>> ys)
        : f_(std::move(f)), xs_(std::move(xs)), ys_(std::move(ys)) {}
    Made make() override {
        const std::int64_t k = sample_++;
        Lazy<A> x = elementAt(xs_, k, Op::ZipWith);
        Lazy<B> y = elementAt(ys_, k, Op::ZipWith);
        return makeRef<Cell<R>>(userApply<R>(Lazily{f_}, std::move(x), std::move(y)));
    }

private:
    // f takes its arguments unevaluated, whatever its parameters say.
    struct Lazily {
        F f;
        R operator()(const Lazy<A>& x, const Lazy<B>& y) const { return f(x, y); }
    };
    F f_;
    Follower<A> xs_;
    Follower<B> ys_;
    std::int64_t sample_ = 0;  // the element made next
};

}  // namespace sarn::detail
