// Streams as chains of cells.
//
// A stream is held by the cell before its element 0 (its head); element k's
// cell is reached from element k-1's. A cell that has not been followed yet
// owns the producer that makes the next element; once followed, it owns the
// next cell. A constant cell is its own successor: a constant stream is one
// cell, however far it is read.
//
// Consumers hold a position (Cursor) on the last cell they used, never the
// head, so cells behind every consumer are freed. A consumer that needs an
// element only sometimes (snapshot, switch) follows the cells that others
// have reached already (Follower) without reaching any itself; where
// reaching the stream can be told by no one, it reaches it as it goes, so
// that an element it leaves unread holds that element alone, not the
// stream before it.
//
// Everything that does not depend on the element type (reaching, following,
// the state of a cell) is compiled once, in cell.cpp.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "sarn/reactive/detail/value.h"

namespace sarn::detail {

class CellBase;

// What a producer gives for the next element: a fresh cell, which takes the
// producer over; or, handing over, a cell of another stream that this one
// continues as, the producer being done; or no cell, at the end of the
// stream. It holds one reference on the cell, which the caller takes over.
struct Made {
    Made() = default;
    template <class T>
    Made(Ref<T>&& c) noexcept : cell(std::move(c)) {}
    template <class T>
    Made(const Ref<T>& c) noexcept : cell(c) {}
    // Continue as the stream from c on.
    template <class T>
    static Made handOver(Ref<T> c) noexcept {
        Made m(std::move(c));
        m.handsOver = true;
        return m;
    }
    Ref<CellBase> cell;
    bool handsOver = false;
};

class ProducerBase {
public:
    virtual ~ProducerBase() = default;
    // Makes the next element (see Made). May raise.
    virtual Made make() = 0;
    // The engine objects the producer holds, as RcObj::edges.
    virtual void edges(std::vector<RcObj*>&) const {}
};

class CellBase : public RcObj {
public:
    enum class Link : unsigned char { Open, Busy, Linked, Ended, Broken };

    ~CellBase() override;

    bool isConst() const noexcept { return isConst_; }
    bool reached() const noexcept { return link_ == Link::Linked; }
    // The element after this one, reaching it if nobody has: null at the end;
    // raises the failure of reaching it.
    CellBase* reachNext() {
        if (link_ == Link::Linked) return next_;
        return produce();
    }
    // The element after this one if some consumer has reached it, else null.
    CellBase* peekNext() const noexcept { return link_ == Link::Linked ? next_ : nullptr; }

    // A fresh head cell that will continue as the stream r; see MemoCell.
    // Does nothing when r is this very cell (a stream made of itself, which
    // then fails with <<loop>> when reached).
    void continueAs(CellBase* r);
    // Puts a producer round this cell's own: wrap(p) replaces p by the new
    // producer that owns it, leaving p as it was if it raises. Only on a
    // cell not followed yet.
    template <class Wrap>
    void wrapProducer(Wrap&& wrap) {
        if (link_ == Link::Open && prod_) wrap(prod_);
    }

    // Makes n the element after this one; for building fixed chains (an
    // endless repetition is a ring of cells). Only on a fresh cell.
    void linkTo(CellBase* n) noexcept {
        n->retain();
        next_ = n;
        link_ = Link::Linked;
    }

    void edges(std::vector<RcObj*>& out) const override;
    void unlink() noexcept override;

protected:
    CellBase() = default;
    // A constant cell: its own successor.
    void makeConstant() noexcept {
        isConst_ = true;
        link_ = Link::Linked;
        next_ = this;
    }
    void setProducer(std::unique_ptr<ProducerBase> p) noexcept { prod_ = std::move(p); }
    virtual void valueEdges(std::vector<RcObj*>&) const {}
    virtual void dropValue() noexcept {}

private:
    CellBase* produce();
    Link link_ = Link::Open;
    bool isConst_ = false;
    CellBase* next_ = nullptr;            // owned when Linked (and not constant)
    std::unique_ptr<ProducerBase> prod_;  // while Open: what makes the next element
    std::exception_ptr error_;            // when Broken
};

template <class T>
class Cell;

// A producer of elements of type T.
template <class T>
class Producer : public ProducerBase {
public:
    using Element = T;
};

// A producer whose inputs are Self::inputs() (see inputs.h), listed to the
// collector here for all.
template <class T, class Self>
class ProducerOn : public Producer<T> {
public:
    void edges(std::vector<RcObj*>& out) const final {
        inputEdgesOf(static_cast<const Self&>(*this), out);
    }
};

template <class T>
class Cell final : public CellBase {
public:
    Cell() = default;
    explicit Cell(Lazy<T> v) : val(std::move(v)) {}
    static Ref<Cell> constant(Lazy<T> v) {
        Ref<Cell> c(new Cell(std::move(v)));
        c->makeConstant();
        return c;
    }
    // A head cell whose producer is P(a...), made once the cell is: from
    // the first moment, whatever the producer holds is the cell's.
    template <class P, class... A>
    static Ref<Cell> head(A&&... a) {
        Ref<Cell> c(new Cell());
        c->setProducer(std::make_unique<P>(std::forward<A>(a)...));
        return c;
    }
    Cell* reachNext() { return static_cast<Cell*>(CellBase::reachNext()); }
    Cell* peekNext() const noexcept { return static_cast<Cell*>(CellBase::peekNext()); }

    Lazy<T> val;

private:
    void valueEdges(std::vector<RcObj*>& out) const override { val.edges(out); }
    void dropValue() noexcept override { val = Lazy<T>(); }
};

template <class T>
Ref<Cell<T>> constCell(Lazy<T> v) {
    return Cell<T>::constant(std::move(v));
}
// The head cell of a stream whose producer is P(a...), built in place.
template <class P, class... A>
Ref<Cell<typename P::Element>> makeHead(A&&... a) {
    return Cell<typename P::Element>::template head<P>(std::forward<A>(a)...);
}

// ---- positions ----------------------------------------------------------------------

// The one walk along cells: from `at`, element `idx`, towards element k, at
// most. reach = true reaches elements nobody has reached yet; false only
// follows those already reached. Stops at a constant cell or one that is
// its own successor (every later element is the same). Returns false when the stream ends before k
// (reach) or the next element is not reached yet (follow).
bool walk(Ref<CellBase>& at, std::int64_t& idx, std::int64_t k, bool reach);

// A consumer's position in a stream: the last cell it has reached.
template <class T>
class Cursor {
public:
    Cursor() = default;
    explicit Cursor(Ref<Cell<T>> at) : at_(std::move(at)) {}
    Cell<T>* at() const { return static_cast<Cell<T>*>(at_.get()); }
    Ref<Cell<T>> ref() const { return Ref<Cell<T>>(at()); }
    // Reaches the next element and moves onto it; null at the end.
    Cell<T>* advance() {
        CellBase* c = at_.get();
        CellBase* n = c->reachNext();
        if (n && n != c) at_ = Ref<CellBase>(n);
        return static_cast<Cell<T>*>(n);
    }
    void edges(std::vector<RcObj*>& out) const {
        if (at_) out.push_back(at_.get());
    }

private:
    Ref<CellBase> at_;
};

// walk reaching towards element k, for a stream that reaches quietly: moves
// `at` only when element k is reached; false where the stream ends first or
// reaching fails (a failure stays with the cell that failed).
bool reachQuietly(Ref<CellBase>& at, std::int64_t& idx, std::int64_t k);

// A position that follows the cells other consumers have reached, up to a
// given element, without ever reaching one itself.
template <class T>
class Follower {
public:
    Follower() = default;
    explicit Follower(Ref<Cell<T>> head) : at_(std::move(head)) {}

    // Element k's value if that element is reached already (or the stream is
    // constant from here on); null otherwise.
    const Lazy<T>* reached(std::int64_t k) {
        if (walk(at_, idx_, k, false) || at_->isConst()) return &cell()->val;
        return nullptr;
    }
    void follow(std::int64_t k) { walk(at_, idx_, k, false); }
    // Reaches up to element k itself, for a stream whose reaching nobody
    // can tell (Node::reachesQuietly): its reader then holds the element,
    // not the stream before it. False where the stream ends first or
    // reaching fails; the position stays where it was, and reading the
    // element later meets the same end or failure.
    bool reachQuietly(std::int64_t k) { return detail::reachQuietly(at_, idx_, k); }
    // Moves to cell c, element idx, known to be reached.
    void jump(Ref<Cell<T>> c, std::int64_t idx) {
        at_ = std::move(c);
        idx_ = idx;
    }

    Cell<T>* cell() const { return static_cast<Cell<T>*>(at_.get()); }
    Ref<Cell<T>> ref() const { return Ref<Cell<T>>(cell()); }
    std::int64_t index() const { return idx_; }
    void edges(std::vector<RcObj*>& out) const {
        if (at_) out.push_back(at_.get());
    }

private:
    Ref<CellBase> at_;
    std::int64_t idx_ = -1;  // the head is the position before element 0
};

// Element k of a stream, from cell `from` (element idx), reached and read
// only when demanded. `op` is the operation whose failure it is when the
// stream ends first.
template <class T>
class ElemThunk final : public ThunkOn<T, ElemThunk<T>> {
public:
    // What it holds.
    auto inputs() { return std::tie(from_, target_); }
    // A stream's element may hold this value while it holds a position in
    // that same stream (a switch over an integral of the switch itself, left
    // unread): such a ring passes through no open end, so it passes through
    // here.
    ElemThunk(Ref<Cell<T>> from, std::int64_t idx, std::int64_t k, Op op)
        : from_(std::move(from)), idx_(idx), wanted_(k), op_(op) {
        RcObj::mayBeRing(this);
    }
    ThunkBase* need() override {
        reach();
        return target_.needed();
    }
    ThunkBase* forward(const Lazy<T>*& to) override {
        reach();
        to = &target_;
        return nullptr;
    }
    void run() override { this->value.emplace(target_.get()); }

private:
    void reach() {
        if (from_) {
            Ref<CellBase> at(from_);
            if (!walk(at, idx_, wanted_, true)) failEnd(op_);
            from_.reset();
            target_ = static_cast<Cell<T>*>(at.get())->val;
        }
    }
    Ref<Cell<T>> from_;
    std::int64_t idx_;     // from_'s index
    std::int64_t wanted_;  // the element this value is
    Op op_;
    Lazy<T> target_;
};

// Element k of the stream a follower is on, as a value: the element's own
// value when it has been reached, else a pending value that reaches it.
template <class T>
Lazy<T> elementAt(Follower<T>& f, std::int64_t k, Op op) {
    if (const Lazy<T>* v = f.reached(k)) return *v;
    return Lazy<T>(Ref<Thunk<T>>(new ElemThunk<T>(f.ref(), f.index(), k, op)));
}

}  // namespace sarn::detail
