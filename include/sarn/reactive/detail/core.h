// The evaluation engine under the reactive language: shared lazy values and
// shared lazy streams, evaluated on demand, each element at most once.
//
// Three rules shape everything here.
//
// 1. Nothing recurses once per stream element. Long chains of cells or of
//    pending values are freed through one worklist (RcObj::release) and
//    evaluated through one explicit stack (force), so reading element
//    1,000,000 of an integral first, or dropping a long stream, costs heap,
//    not stack.
//
// 2. A value whose inputs are all known is computed the moment it is built.
//    Computing it then or later cannot be told apart: the functions lifted
//    into streams are pure, and a Failure they raise is caught and kept in
//    the value, to be raised again only when somebody reads it. Only values
//    that depend on something still pending (or that write a trace line)
//    stay pending. This keeps pending chains from piling up in a long run.
//
// 3. Cells that no consumer can reach any more are freed. Consumers hold a
//    cursor on the last cell they used, never the head; a consumer that may
//    skip elements (snapshot, switch) follows the cells that others have
//    already reached without reaching any itself.
//
// 4. A definition through itself makes a ring of references: its stream's
//    open end owns the producer that holds, through its inputs, a position
//    in that same stream. Counting alone never frees such a ring, so where a
//    switch lets go of a whole stream it asks collectRings to look at what
//    it dropped: every object there whose references all come from inside
//    the dropped part is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/graphics/Fail.h"

namespace sarn::detail {

// ---- intrusive reference counting with iterative teardown -------------------

class RcObj {
public:
    RcObj() noexcept {
        ++live_;
        ++made_;
    }
    RcObj(const RcObj&) = delete;
    RcObj& operator=(const RcObj&) = delete;
    virtual ~RcObj() { --live_; }

    // How many cells, thunks and other engine objects exist: what a long run
    // must keep flat.
    static std::int64_t live() noexcept { return live_; }
    static std::int64_t made() noexcept { return made_; }

    // Cells and thunks are made and freed at every sample: they come from
    // per-size free lists rather than the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    void retain() noexcept { ++rc_; }
    void release() noexcept {
        if (--rc_ == 0) destroy(this);
    }
    std::uint32_t refs() const noexcept { return rc_; }

    // Appends the objects this one holds a reference on, once per reference
    // held. An object may leave some out (it is then only kept longer), but
    // must never name one it does not hold.
    virtual void edges(std::vector<RcObj*>&) const {}
    // Lets go of everything edges() names; called only on objects that no
    // one outside the ring being freed can reach.
    virtual void unlink() noexcept {}

private:
    // Deletes o; objects whose count drops to zero inside that deletion are
    // queued and deleted by the same loop, so a chain of any length is freed
    // at constant stack depth.
    static void destroy(RcObj* o) noexcept;
    std::uint32_t rc_ = 0;
    RcObj* nextDead_ = nullptr;  // link in the queue of objects to delete
    static inline thread_local std::int64_t live_ = 0;
    static inline thread_local std::int64_t made_ = 0;
};

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) {
        if (p_) p_->retain();
    }
    ~Ref() {
        if (p_) p_->release();
    }
    Ref& operator=(const Ref& o) noexcept {
        if (o.p_) o.p_->retain();
        T* old = p_;
        p_ = o.p_;
        if (old) old->release();
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    void reset() noexcept {
        T* old = p_;
        p_ = nullptr;
        if (old) old->release();
    }
    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Gives up ownership without releasing.
    T* detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.p_ = p;
        return r;
    }

private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> makeRef(A&&... a) {
    return Ref<T>(new T(std::forward<A>(a)...));
}

// Frees the rings among the objects reachable from root whose references
// all come from objects reachable from root. The caller holds one reference
// on root, which it releases afterwards.
void collectRings(RcObj* root);

// ---- failures of the language -------------------------------------------------

// Reaching a stream element while that very element is being made: a
// definition that needs its own present value.
[[noreturn]] void failLoop();

// The pattern failure of an operation meeting the end of a finite stream.
// `op` is one of the names below; the message names the operation.
[[noreturn]] void failEnd(std::string_view op);
// The same failure, caught, to be kept in a value.
std::exception_ptr endFailure(std::string_view op);

// ---- lazy values ----------------------------------------------------------------

class ThunkBase : public RcObj {
public:
    enum State : unsigned char { Pending, Running, Done, Failed };
    State state = Pending;
    std::exception_ptr error;

    // The next input that must be evaluated before run() can proceed, or
    // null once all that run() will use are evaluated. Called again after
    // each such input is done. Raises the Failure of an input it needs that
    // failed. May reach streams.
    virtual ThunkBase* need() = 0;
    // Computes the value; every input need() named is evaluated.
    virtual void run() = 0;
    // Lets go of the inputs once the value (or failure) is known.
    virtual void drop() noexcept = 0;
    // The objects the inputs hold, as edges().
    virtual void inputEdges(std::vector<RcObj*>&) const {}
};

// Evaluates t and everything it needs, with an explicit stack. Afterwards t
// is Done or Failed.
void force(ThunkBase* t);

[[noreturn]] inline void rethrow(const ThunkBase* t) { std::rethrow_exception(t->error); }

template <class T>
class Val;

// The references a plain value holds: an event's occurrence holds its
// carried value.
template <class T>
void valueEdges(std::vector<RcObj*>&, const T&) {}
template <class T>
void valueEdges(std::vector<RcObj*>& out, const std::optional<Val<T>>& o) {
    if (o) o->edges(out);
}

template <class T>
class Thunk : public ThunkBase {
public:
    std::optional<T> value;
    const T& get() {
        if (state != Done) {
            force(this);
            if (state == Failed) rethrow(this);
        }
        return *value;
    }
    void edges(std::vector<RcObj*>& out) const override {
        inputEdges(out);
        if (value) valueEdges(out, *value);
    }
    void unlink() noexcept override {
        drop();
        value.reset();
    }
};

template <class T>
class FailedThunk final : public Thunk<T> {
public:
    explicit FailedThunk(std::exception_ptr e) {
        this->state = ThunkBase::Failed;
        this->error = std::move(e);
    }
    ThunkBase* need() override { return nullptr; }
    void run() override {}
    void drop() noexcept override {}
};

// A value that is either known or pending (a shared thunk). Copies share the
// pending computation, so it runs once for all of them.
template <class T>
class Val {
public:
    Val() = default;
    Val(T v) : v_(std::move(v)) {}
    explicit Val(Ref<Thunk<T>> t) : t_(std::move(t)) {}
    static Val failed(std::exception_ptr e) { return Val(Ref<Thunk<T>>(new FailedThunk<T>(std::move(e)))); }

    bool empty() const { return !v_ && !t_; }
    // Known and not failed.
    bool known() const { return v_.has_value() || (t_ && t_->state == ThunkBase::Done); }
    // The thunk still to be evaluated, or null when there is none.
    ThunkBase* pendingThunk() const {
        return (!v_ && t_ && t_->state != ThunkBase::Done && t_->state != ThunkBase::Failed) ? t_.get() : nullptr;
    }
    bool failed() const { return !v_ && t_ && t_->state == ThunkBase::Failed; }
    [[noreturn]] void rethrowFailure() const { rethrow(t_.get()); }

    void edges(std::vector<RcObj*>& out) const {
        if (t_) out.push_back(t_.get());
        if (v_) valueEdges(out, *v_);
    }

    // The value, computing it first if needed; raises its failure.
    const T& get() const {
        if (v_) return *v_;
        return t_->get();
    }

    // For need(): the input's thunk while it is pending, null when it is
    // known; raises when it failed.
    ThunkBase* needed() const {
        if (v_) return nullptr;
        switch (t_->state) {
        case ThunkBase::Done: return nullptr;
        case ThunkBase::Failed: rethrow(t_.get());
        default: return t_.get();
        }
    }

private:
    std::optional<T> v_;
    Ref<Thunk<T>> t_;
};

// fn(args...) as a value: computed now when every argument is known (a
// Failure is kept in the value), else a thunk that evaluates the arguments
// in order and then calls fn.
template <class R, class F, class... A>
class ApplyThunk final : public Thunk<R> {
public:
    ApplyThunk(F f, const Val<A>&... a) : f_(std::move(f)), args_(a...) {}
    ThunkBase* need() override {
        return std::apply(
            [](const Val<A>&... a) {
                ThunkBase* t = nullptr;
                ((t = t ? t : a.needed()), ...);
                return t;
            },
            args_);
    }
    void run() override {
        this->value.emplace(std::apply([&](const Val<A>&... a) { return R((*f_)(a.get()...)); }, args_));
    }
    void drop() noexcept override {
        f_.reset();
        args_ = {};
    }
    void inputEdges(std::vector<RcObj*>& out) const override {
        std::apply([&](const Val<A>&... a) { (a.edges(out), ...); }, args_);
    }

private:
    std::optional<F> f_;
    std::tuple<Val<A>...> args_;
};

template <class R, class F, class... A>
Val<R> lazyApply(const F& f, const Val<A>&... a) {
    if ((a.known() && ...)) {
        try {
            return Val<R>(R(f(a.get()...)));
        } catch (const pavo::Failure&) {
            return Val<R>::failed(std::current_exception());
        }
    }
    return Val<R>(Ref<Thunk<R>>(new ApplyThunk<R, F, A...>(f, a...)));
}

// ---- streams ----------------------------------------------------------------------

template <class T>
struct Cell;

template <class T>
struct Producer {
    virtual ~Producer() = default;
    // Makes the next element: a fresh cell, which takes this producer over
    // when `keep` stays true, or a cell of another stream to continue with
    // (keep set to false), or null at the end of the stream. May raise.
    virtual Ref<Cell<T>> next(bool& keep) = 0;
    // The engine objects the producer holds, as RcObj::edges.
    virtual void edges(std::vector<RcObj*>&) const {}
};

// One stream position. A stream is held by the cell before its element 0
// (its head); element k's cell is reached from element k-1's. A constant
// cell is its own successor: a constant stream is one cell, however far it
// is read.
template <class T>
struct Cell final : RcObj {
    enum Link : unsigned char { Open, Busy, Linked, Ended, Broken };
    Link link = Open;
    bool isConst = false;
    Val<T> val;
    Cell* nextCell = nullptr;   // owned when Linked
    Producer<T>* prod = nullptr;  // owned when Open
    std::exception_ptr error;   // when Broken

    Cell() = default;
    explicit Cell(Val<T> v) : val(std::move(v)) {}
    ~Cell() override {
        if (link == Linked && nextCell != this) nextCell->release();
        delete prod;
    }
    void edges(std::vector<RcObj*>& out) const override {
        if (link == Linked && nextCell != this) out.push_back(nextCell);
        if (prod) prod->edges(out);
        val.edges(out);
    }
    void unlink() noexcept override {
        if (link == Linked && nextCell != this) {
            Cell* n = nextCell;
            nextCell = nullptr;
            link = Ended;
            n->release();
        }
        Producer<T>* p = prod;
        prod = nullptr;
        delete p;
        val = Val<T>();
    }
};

template <class T>
Ref<Cell<T>> constCell(Val<T> v) {
    Ref<Cell<T>> c(new Cell<T>(std::move(v)));
    c->isConst = true;
    c->link = Cell<T>::Linked;
    c->nextCell = c.get();
    return c;
}

template <class T>
Ref<Cell<T>> headCell(Producer<T>* p) {
    Ref<Cell<T>> c(new Cell<T>());
    c->prod = p;
    return c;
}

template <class T>
Cell<T>* produceNext(Cell<T>* c) {
    switch (c->link) {
    case Cell<T>::Busy: failLoop();
    case Cell<T>::Broken: std::rethrow_exception(c->error);
    case Cell<T>::Ended: return nullptr;
    case Cell<T>::Linked: return c->nextCell;
    case Cell<T>::Open: break;
    }
    Producer<T>* p = c->prod;
    if (!p) failLoop();
    c->prod = nullptr;
    c->link = Cell<T>::Busy;
    bool keep = true;
    Ref<Cell<T>> n;
    try {
        n = p->next(keep);
    } catch (...) {
        c->link = Cell<T>::Broken;
        c->error = std::current_exception();
        delete p;
        throw;
    }
    if (!n) {
        c->link = Cell<T>::Ended;
        delete p;
        return nullptr;
    }
    if (keep)
        n->prod = p;
    else
        delete p;
    c->nextCell = n.detach();
    c->link = Cell<T>::Linked;
    return c->nextCell;
}

// Reaches the element after c: null at the end; raises a reach failure.
template <class T>
inline Cell<T>* reachNext(Cell<T>* c) {
    if (c->link == Cell<T>::Linked) return c->nextCell;
    return produceNext(c);
}

// The element after c if some consumer has reached it already, else null.
template <class T>
inline Cell<T>* peekNext(Cell<T>* c) {
    return c->link == Cell<T>::Linked ? c->nextCell : nullptr;
}

// A consumer's position in a stream: the last cell it has reached.
template <class T>
class Cursor {
public:
    Cursor() = default;
    explicit Cursor(Ref<Cell<T>> at) : at_(std::move(at)) {}
    Cell<T>* at() const { return at_.get(); }
    const Ref<Cell<T>>& ref() const { return at_; }
    // Reaches the next element and moves onto it; null at the end.
    Cell<T>* advance() {
        Cell<T>* c = at_.get();
        Cell<T>* n = reachNext(c);
        if (n && n != c) at_ = Ref<Cell<T>>(n);
        return n;
    }
    void moveTo(Cell<T>* n) {
        if (n != at_.get()) at_ = Ref<Cell<T>>(n);
    }
    void edges(std::vector<RcObj*>& out) const {
        if (at_) out.push_back(at_.get());
    }

private:
    Ref<Cell<T>> at_;
};

// A position that follows the cells other consumers have reached, up to a
// given element, without ever reaching one itself. Used where an operation
// needs element k of a stream only sometimes (snapshot, switch): it holds
// neither the stream's history nor any pending element.
template <class T>
class Follower {
public:
    Follower() = default;
    explicit Follower(Ref<Cell<T>> head) : cur_(std::move(head)) {}

    // Moves forward along reached cells as far as element k at most.
    void follow(std::int64_t k) {
        Cell<T>* c = cur_.at();
        if (c->isConst) return;
        while (idx_ < k) {
            Cell<T>* n = peekNext(c);
            if (!n) break;
            c = n;
            ++idx_;
            if (c->isConst) break;
        }
        cur_.moveTo(c);
    }

    // Element k's value if that element is reached already (or the stream is
    // constant from here on); null otherwise.
    const Val<T>* reached(std::int64_t k) {
        follow(k);
        Cell<T>* c = cur_.at();
        if (c->isConst || idx_ == k) return &c->val;
        return nullptr;
    }

    // Moves to cell c, element idx, known to be reached.
    void jump(Ref<Cell<T>> c, std::int64_t idx) {
        cur_ = Cursor<T>(std::move(c));
        idx_ = idx;
    }

    Cell<T>* cell() const { return cur_.at(); }
    const Ref<Cell<T>>& ref() const { return cur_.ref(); }
    std::int64_t index() const { return idx_; }
    void edges(std::vector<RcObj*>& out) const { cur_.edges(out); }

private:
    Cursor<T> cur_;
    std::int64_t idx_ = -1;  // the head is the position before element 0
};

// Element `dist` steps after the cell `from`, reached and read only when
// demanded. `op` names the operation whose failure it is when the stream
// ends first.
template <class T>
class ElemThunk final : public Thunk<T> {
public:
    ElemThunk(Ref<Cell<T>> from, std::int64_t dist, const char* op)
        : from_(std::move(from)), dist_(dist), op_(op) {}
    ThunkBase* need() override {
        if (!reached_) {
            Cursor<T> c(std::move(from_));
            for (std::int64_t i = 0; i < dist_; ++i) {
                if (c.at()->isConst) break;
                if (!c.advance()) failEnd(op_);
            }
            target_ = c.at()->val;
            reached_ = true;
        }
        return target_.needed();
    }
    void run() override { this->value.emplace(target_.get()); }
    void drop() noexcept override {
        from_.reset();
        target_ = Val<T>();
    }
    void inputEdges(std::vector<RcObj*>& out) const override {
        if (from_) out.push_back(from_.get());
        target_.edges(out);
    }

private:
    Ref<Cell<T>> from_;
    std::int64_t dist_;
    const char* op_;
    bool reached_ = false;
    Val<T> target_;
};

// Element k of the stream a follower is on, as a value: the element's own
// value when it has been reached, else a thunk that reaches it on demand.
template <class T>
Val<T> elementAt(Follower<T>& f, std::int64_t k, const char* op) {
    if (const Val<T>* v = f.reached(k)) return *v;
    return Val<T>(Ref<Thunk<T>>(new ElemThunk<T>(f.ref(), k - f.index(), op)));
}

}  // namespace sarn::detail
