// switch and untilB: a behaviour handed over to the behaviours that an
// event's occurrences carry.
#pragma once

#include <optional>
#include <utility>

#include "sarn/reactive/detail/lift.h"

namespace sarn::detail {

// A carried behaviour not applied yet, with the input it will be applied to:
// it is applied when a value of its stream is first read, and never if
// another occurrence replaces it before that.
template <class T>
class Pending final : public RcObj {
public:
    // Held from the switch's elements, it holds a stream (and an input whose
    // caches hold more) that may hold the switch: a place a ring may pass
    // through, as ElemThunk.
    Pending(Lazy<Behavior<T>> b, InputStreams in) : b_(std::move(b)), in_(std::move(in)) {
        RcObj::mayBeRing(this);
    }

    // Applies the behaviour, once its value is known; else names what it
    // waits for.
    ThunkBase* needApplied() {
        if (applied_) return nullptr;
        if (ThunkBase* t = b_.needed()) return t;
        head_ = streamOf(b_.get(), *in_);
        quiet_ = nodeOf(b_.get())->reachesQuietly();
        front_ = Follower<T>(head_);
        in_.reset();
        b_ = {};
        applied_ = true;
        return nullptr;
    }
    bool applied() const { return applied_; }
    // Whether the applied behaviour reaches quietly.
    bool quiet() const { return quiet_; }
    // The furthest element of the applied stream that has been reached.
    Follower<T>& front() { return front_; }
    const Ref<Cell<T>>& head() const { return head_; }

    // What it holds.
    auto inputs() { return std::tie(head_, front_, b_, in_); }
    void edges(std::vector<RcObj*>& out) const override { inputEdgesOf(*this, out); }
    void unlink() noexcept override { dropInputsOf(*this); }

private:
    bool applied_ = false;
    bool quiet_ = false;
    Ref<Cell<T>> head_;
    Follower<T> front_;
    Lazy<Behavior<T>> b_;
    std::optional<InputStreams> in_;
};

// Element j of a Pending behaviour's stream: applies it and reaches j when read.
template <class T>
class PendingElem final : public ThunkOn<T, PendingElem<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(p_, target_); }
    PendingElem(Ref<Pending<T>> p, std::int64_t j) : p_(std::move(p)), index_(j) {}
    ThunkBase* need() override {
        if (ThunkBase* t = reach()) return t;
        return target_.needed();
    }
    ThunkBase* forward(const Lazy<T>*& to) override {
        to = nullptr;
        if (ThunkBase* t = reach()) return t;
        to = &target_;
        return nullptr;
    }
    void run() override { this->value.emplace(target_.get()); }

private:
    // Applies the behaviour and reaches element j; else names what the
    // application waits for.
    ThunkBase* reach() {
        if (p_) {
            if (ThunkBase* t = p_->needApplied()) return t;
            Follower<T>& f = p_->front();
            const bool ahead = f.index() <= index_;
            Ref<CellBase> at(ahead ? f.ref() : p_->head());
            std::int64_t idx = ahead ? f.index() : -1;
            if (!walk(at, idx, index_, true)) failEnd(Op::Switch);
            target_ = static_cast<Cell<T>*>(at.get())->val;
            if (idx > f.index()) f.jump(Ref<Cell<T>>(static_cast<Cell<T>*>(at.get())), idx);
            p_.reset();
        }
        return nullptr;
    }
    Ref<Pending<T>> p_;
    std::int64_t index_;  // the element of the carried behaviour's stream
    Lazy<T> target_;
};

// The pace of switch, untilB and step. At every element after the first,
// the event's element at the sample before, read at once: an occurrence at
// sample k hands over from sample k + 1 on. Then the input's next sample, so
// that a behaviour handed over is applied to the input from that sample on.
template <class A>
class HandOverPace {
public:
    HandOverPace(const InputStreams& i, TreeReader<Occ<A>> e)
        : actions_(i.actions().head()), times_(i.times().head()), e_(std::move(e)) {}
    // The occurrence at the sample before the next element, if any (none
    // before element 0); fails as `op` at the event's end.
    Occ<A> occurrence(Op op) {
        if (sample_ == 0) return {};
        Lazy<Occ<A>> ev;
        if (!e_.next(ev)) failEnd(op);
        return std::move(ev).take();
    }
    // Moves on to the next element's sample; fails as `op` at the input's end.
    void moveOn(Op op) {
        if (!actions_.advance() || !times_.advance()) failEnd(op);
        ++sample_;
    }
    // The input from the current sample on.
    InputStreams rest() const {
        return InputStreams{Stream<Action>(actions_.ref()), Stream<Time>(times_.ref())};
    }
    void edges(std::vector<RcObj*>& out) const {
        actions_.edges(out);
        times_.edges(out);
        e_.edges(out);
    }

private:
    Cursor<Action> actions_;
    Cursor<Time> times_;
    TreeReader<Occ<A>> e_;
    std::int64_t sample_ = 0;  // the element reached next
};

template <class T>
class SwitchProd final : public ProducerOn<T, SwitchProd<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(pace_, cur_, pend_); }
    using BT = Behavior<T>;
    SwitchProd(const InputStreams& i, Ref<Cell<T>> c, bool quiet, TreeReader<Occ<BT>> e)
        : pace_(i, std::move(e)), cur_(std::move(c)), reachCur_(quiet) {}

    // Run once per element: everything it calls is inlined into it.
    [[gnu::flatten]] Made make() override {
        if (Occ<BT> o = pace_.occurrence(Op::Switch)) handOver(*o);
        pace_.moveOn(Op::Switch);
        return makeRef<Cell<T>>(current(index_++));
    }

private:
    void handOver(const Lazy<BT>& b) {
        // What the switch followed so far may be a ring (a copy of a
        // definition through itself) that nothing else holds now.
        RcObj::lookSoonAfter(cur_.cell());
        RcObj::lookSoonAfter(pend_.get());
        index_ = 0;
        pend_.reset();
        if (b.known() && nodeOf(b.get())->reachesQuietly() && nodeOf(b.get())->appliesUnseen()) {
            // Applying it and reaching its elements can be told by no one:
            // done as the switch goes, so that an element left unread holds
            // nothing of the input before it.
            cur_ = Follower<T>(streamOf(b.get(), pace_.rest()));
            reachCur_ = true;
            return;
        }
        cur_ = Follower<T>();
        reachCur_ = false;
        pend_ = makeRef<Pending<T>>(b, pace_.rest());
    }
    Lazy<T> current(std::int64_t j) {
        if (pend_) {
            if (!pend_->applied()) return Lazy<T>(Ref<Thunk<T>>(new PendingElem<T>(pend_, j)));
            cur_ = pend_->front();
            reachCur_ = pend_->quiet();
            pend_.reset();
        }
        // A stream that reaches quietly is reached with the switch; once it
        // ends or fails, its elements wait for their reading, which meets
        // that end or failure.
        if (reachCur_) reachCur_ = cur_.reachQuietly(j);
        return elementAt(cur_, j, Op::Switch);
    }

    HandOverPace<BT> pace_;
    Follower<T> cur_;
    bool reachCur_;  // whether cur_'s stream is reached as the switch goes
    Ref<Pending<T>> pend_;
    std::int64_t index_ = 0;  // the next element's index in the current behaviour's stream
};

template <class T>
class UntilProd final : public ProducerOn<T, UntilProd<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(pace_, c_); }
    using BT = Behavior<T>;
    UntilProd(const InputStreams& i, Ref<Cell<T>> c, TreeReader<Occ<BT>> e)
        : pace_(i, std::move(e)), c_(std::move(c)) {}

    Made make() override {
        if (Occ<BT> o = pace_.occurrence(Op::UntilB)) {
            // From here on the output is the carried behaviour's stream.
            Ref<Cell<T>> h = streamOf(o->get(), pace_.rest());
            // The behaviour followed so far may be a ring that nothing else
            // holds now.
            RcObj::lookSoon();
            return Made::handOver(Ref<Cell<T>>(h->reachNext()));
        }
        pace_.moveOn(Op::UntilB);
        Cell<T>* cc = c_.advance();
        if (!cc) failEnd(Op::UntilB);
        return makeRef<Cell<T>>(cc->val);
    }

private:
    HandOverPace<BT> pace_;
    Cursor<T> c_;
};

// a step e: the switch from the constant a to the constant of each
// occurrence's value, which is handed on as it is carried, pending: it is
// computed when the step's value is read, once for every sample that shows
// it, and only as far as it is read (a pair's one component).
template <class T>
class StepProd final : public ProducerOn<T, StepProd<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(pace_, cur_); }
    StepProd(const InputStreams& i, Lazy<T> a, TreeReader<Occ<T>> e)
        : pace_(i, std::move(e)), cur_(std::move(a)) {}

    // Run once per element: everything it calls is inlined into it.
    [[gnu::flatten]] Made make() override {
        if (Occ<T> o = pace_.occurrence(Op::Switch)) {
            // The value shown so far, while it holds engine objects (pending,
            // a step of its own snapshot), may hold a ring that nothing else
            // holds now.
            std::vector<RcObj*> held;
            cur_.edges(held);
            if (!held.empty()) RcObj::lookSoon();
            cur_ = std::move(*o);
        }
        pace_.moveOn(Op::Switch);
        return makeRef<Cell<T>>(cur_);
    }

private:
    HandOverPace<T> pace_;
    Lazy<T> cur_;
};

// step: one cache per behaviour value, as every switch.
template <class T>
struct StepNode final : NodeOn<T, StepNode<T>> {
    StepNode(T a, Event<T> e)
        : a(std::move(a)), e(std::move(e)), quiet(nodeOf(this->e)->knownWhenReached()) {}
    Ref<Cell<T>> apply(const InputStreams& i) const override {
        return memo.apply(
            i,
            [this](const InputStreams& j) -> Ref<Cell<T>> {
                // A step reads its event's tree itself, as a switch.
                return makeHead<StepProd<T>>(j, Lazy<T>(a),
                                             readTree(nodeOf(e), j, Reading::AtOnce));
            },
            Ref<const RcObj>(this));
    }
    bool memoised() const override { return true; }
    // Reaching an element reads whether the event occurred at the sample
    // before, and keeps what it carries pending.
    bool reachesQuietly() const override { return quiet; }
    auto inputs() { return std::tie(e); }
    T a;
    Event<T> e;
    bool quiet;
    MemoCell<T> memo;
};

// The node of a step e.
template <class T>
NodePtr<T> stepNode(T a, const Event<T>& e) {
    return makeNode<StepNode<T>>(std::move(a), e);
}

// Which occurrences hand over: every one (switch) or the first alone
// (untilB).
enum class Handing : unsigned char { EveryOccurrence, FirstOnly };

// switch and untilB: one cache per behaviour value.
template <class T>
struct SwitchNode final : NodeOn<T, SwitchNode<T>> {
    SwitchNode(Behavior<T> b, Event<Behavior<T>> e, Handing handing)
        : b(std::move(b)),
          e(std::move(e)),
          handing(handing),
          quiet(quietly(this->b, this->e, handing)) {}
    Ref<Cell<T>> apply(const InputStreams& i) const override {
        return memo.apply(
            i,
            [this](const InputStreams& j) -> Ref<Cell<T>> {
                Ref<Cell<T>> c = streamOf(b, j);
                if (handing == Handing::FirstOnly)
                    return makeHead<UntilProd<T>>(j, std::move(c),
                                                  readTree(nodeOf(e), j, Reading::AtOnce));
                // A switch reads its event's tree itself (see fuse.h).
                return makeHead<SwitchProd<T>>(j, std::move(c), nodeOf(b)->reachesQuietly(),
                                               readTree(nodeOf(e), j, Reading::AtOnce));
            },
            Ref<const RcObj>(this));
    }
    bool memoised() const override { return true; }
    bool reachesQuietly() const override { return quiet; }
    auto inputs() { return std::tie(b, e); }
    Behavior<T> b;
    Event<Behavior<T>> e;
    Handing handing;
    bool quiet;
    MemoCell<T> memo;

private:
    // Reaching an element reaches b and reads whether e occurred at the
    // sample before; a switch keeps the behaviour an occurrence carries
    // pending, but untilB applies it and reaches its stream from there on.
    static bool quietly(const Behavior<T>& b, const Event<Behavior<T>>& e, Handing handing) {
        const auto& en = nodeOf(e);
        return nodeOf(b)->reachesQuietly() && en->knownWhenReached() &&
               (handing == Handing::EveryOccurrence || en->carriesQuietly());
    }
};

// The node of b switch e or b untilB e; made here, not inline, as memoNode.
template <class T>
NodePtr<T> switchNode(const Behavior<T>& b, const Event<Behavior<T>>& e, Handing handing) {
    return makeNode<SwitchNode<T>>(b, e, handing);
}

}  // namespace sarn::detail
