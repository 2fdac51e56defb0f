// What a behaviour or an event is inside: one shared, immutable node whose
// apply gives the stream for an InputStreams object; the one-entry cache;
// and the reference through which a definition looks at itself.
//
// How an operator is made. A pointwise one (element k from its inputs'
// elements k alone) is a function handed to liftB (a user's) or, if it is
// the system's own and can neither fail, trap, throw nor trace, marked
// `safe` so that it joins trees (fuse.h); nothing else is written. Any other
// operator is three small pieces, each in the header of its kind (events.h,
// switching.h, integration.h):
//   1. Its producer, a ProducerOn<T, Self> (cell.h): make() gives the next
//      element from its inputs, which it holds as positions: a Cursor for
//      an input it reaches at every element, a Follower for one it reads
//      only where others reached it, a TreeReader for an event read at once
//      (fuse.h), LateOccurrences for an event needed only when the element
//      is read (events.h). inputs() ties them, so that the collector hears
//      of them (inputs.h). Where the operator can be a tree's leaf computed
//      in place, make() is written over a step(Lazy<T>&) that StepLeaf
//      drives too.
//   2. The pending value of an element whose value must wait, a
//      ThunkOn<T, Self> (value.h): need() names what must be computed first,
//      run() computes it, inputs() ties what it holds.
//   3. Its node, a Node<T>: the operands, apply() making the producer's head
//      cell (makeHead<P>(args...), which builds the producer inside the cell
//      that owns it), and what the node can say of itself (inlined,
//      shareable, reachesQuietly, knownWhenReached, carriesQuietly,
//      appliesUnseen). Sarn.h makes it.
// No engine object is ever held by a bare pointer between its allocation
// and its owner: an allocation that fails, or a user's function that
// raises, anywhere on the way leaves nothing behind.
// Reaching an element must read no value that demand-driven evaluation
// would not read: values stay pending unless computing them is safe. A
// failure at the end of a finite stream gets its row in SARN_END_FAILURES
// (value.h).
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "sarn/graphics/Fail.h"
#include "sarn/reactive/Input.h"
#include "sarn/reactive/detail/stack.h"

namespace sarn::detail {

// How a stream's one reader reads it. Later: its elements may be reached
// and left unread, or read long after. AtOnce: each element's value is read
// as soon as the element is reached, with nothing in between that anyone can
// see (a switch's or a step's event, the run loop's frames); so reaching what
// that value needs before it is asked for can be told by no one.
enum class Reading : unsigned char { Later, AtOnce };

// A leaf stream that one tree alone reads, computed in place (see fuse.h).
class InlineLeaf {
public:
    virtual ~InlineLeaf() = default;
    // The cell that holds the element computed last; only the tree sees it.
    virtual CellBase* cell() const noexcept = 0;
    // Computes the next element into cell(); false at the end of the
    // stream. May raise.
    virtual bool step() = 0;
    // The engine objects it holds besides cell(), as RcObj::edges.
    virtual void edges(std::vector<RcObj*>&) const = 0;
};

// A producer's elements computed in place: P::step(Lazy<T>&) writes the next
// element's value and gives false at the end of the stream.
template <class T, class P>
class StepLeaf final : public InlineLeaf {
public:
    template <class... A>
    explicit StepLeaf(A&&... a) : prod_(std::forward<A>(a)...), cell_(makeRef<Cell<T>>()) {}
    CellBase* cell() const noexcept override { return cell_.get(); }
    bool step() override { return prod_.step(cell_->val); }
    void edges(std::vector<RcObj*>& out) const override {
        prod_.edges(out);
        out.push_back(cell_.get());
    }

private:
    P prod_;
    Ref<Cell<T>> cell_;
};

// A node is an engine object like a cell: counted, and seen by the collector
// through what it holds (its operands, a constant's cell), so that a
// definition through itself, a ring of nodes, is freed like a ring of cells.
template <class E>
struct Node : RcObj {
    // The stream of this behaviour or event on i; builds without reaching.
    virtual Ref<Cell<E>> apply(const InputStreams& i) const = 0;
    // Whether apply keeps a one-entry cache: applied again to the same
    // object while its stream is being built, it gives that stream.
    virtual bool memoised() const { return false; }
    // Whether two streams of this behaviour on the same input may be one:
    // applied twice, it would give streams whose values are equal and share
    // every computation a user could see (a user's function, a trace line),
    // as a memoised behaviour's, an integral of one, or a tree of safe
    // operations over such. A tree reads such a behaviour once where it
    // appears more than once among its leaves.
    virtual bool shareable() const { return memoised(); }
    // Whether reaching an element of this stream can be told from not
    // reaching it by no one: it calls no user's function (its calls stay
    // pending), writes no trace line, and raises nothing but the engine's
    // own failures at the end of a finite input. An operator that must not
    // reach its input yet (snapshot) may then reach it all the same, and
    // read it as it goes rather than through cells.
    virtual bool reachesQuietly() const { return false; }
    // Whether, besides, an element's value is known as soon as the element
    // is reached: computed by nothing but the system's own operations from
    // input and constants. For an event, whether it occurs; what an
    // occurrence carries may still wait.
    virtual bool knownWhenReached() const { return false; }
    // For an event of behaviours: whether every occurrence carries one and
    // the same known behaviour that reaches quietly and whose application
    // nobody sees (e ->> b).
    virtual bool carriesQuietly() const { return false; }
    // Whether applying it can be told from not applying it by no one: it
    // calls no user's stream function and enters no one-entry cache (whose
    // entry for another input a later application could see gone).
    virtual bool appliesUnseen() const { return false; }
    // This behaviour's stream on i computed in place, for a tree that is its
    // one reader: element after element in one cell rather than a cell per
    // element. Null where it has no such form.
    virtual std::unique_ptr<InlineLeaf> inlined(const InputStreams&, Reading) const {
        return nullptr;
    }
    // This stream for a reader that reads it as `Reading` says.
    virtual Ref<Cell<E>> applyFor(const InputStreams& i, Reading) const { return apply(i); }
};

template <class E>
using NodePtr = Ref<const Node<E>>;

// n applied to i, or applied for a reader as r says, from any depth of
// nesting: every application of an operand goes through one of these.
template <class E>
Ref<Cell<E>> applyDeep(const Node<E>& n, const InputStreams& i) {
    return withStack([&] { return n.apply(i); });
}
template <class E>
Ref<Cell<E>> applyDeep(const Node<E>& n, const InputStreams& i, Reading r) {
    return withStack([&] { return n.applyFor(i, r); });
}

// A node whose operands and other engine objects are Self::inputs() (see
// inputs.h): listed to the collector, and let go of where a ring of nodes
// is freed, here for all.
template <class E, class Self>
struct NodeOn : Node<E> {
    void edges(std::vector<RcObj*>& out) const final {
        inputEdgesOf(static_cast<const Self&>(*this), out);
    }
    void unlink() noexcept final { dropInputsOf(static_cast<Self&>(*this)); }
};

// The one way a node is made.
template <class X, class... A>
Ref<const X> makeNode(A&&... a) {
    return Ref<const X>(new X(std::forward<A>(a)...));
}

// What a node says of its reaching and applying: Node::reachesQuietly,
// Node::knownWhenReached, Node::carriesQuietly and Node::appliesUnseen.
struct Quietness {
    Quietness(bool reaches = false, bool known = false, bool carries = false, bool unseen = false)
        : reaches(reaches), known(reaches && known), carries(carries), unseen(unseen) {}
    bool reaches, known, carries, unseen;
};

// The stream function f of the input and the operands `in`, which it is
// given at every application rather than keeping them where the collector
// cannot see them; `quiet` as Quietness says (a stream function of the
// user's can say nothing of what its reaching does).
template <class E, class F, class... In>
struct FnNode final : NodeOn<E, FnNode<E, F, In...>> {
    FnNode(F f, Quietness quiet, In... in) : f(std::move(f)), quiet(quiet), in(std::move(in)...) {}
    Ref<Cell<E>> apply(const InputStreams& i) const override {
        return std::apply([&](const In&... x) { return f(i, x...); }, in);
    }
    bool reachesQuietly() const override { return quiet.reaches; }
    bool knownWhenReached() const override { return quiet.known; }
    bool carriesQuietly() const override { return quiet.carries; }
    bool appliesUnseen() const override { return quiet.unseen; }
    auto inputs() { return std::tie(in); }
    F f;
    Quietness quiet;
    std::tuple<In...> in;
};

template <class E, class F, class... In>
NodePtr<E> node(F f, Quietness quiet = {}, In... in) {
    return makeNode<FnNode<E, F, In...>>(std::move(f), quiet, std::move(in)...);
}

// ---- the one-entry cache ------------------------------------------------------------

void countHit();
void countMiss();

// A producer that keeps nodes alive for as long as its stream may still
// need them (the stream of a definition through itself applies that very
// definition again at its hand-overs). When the stream it wraps continues as
// another stream, they are let go: that stream is made by nodes of its own.
//
// Such a stream may be a ring: the producer registers the cell that owns it
// as a place a ring may pass through.
class AnchoredProducer final : public ProducerBase, public RingSource {
public:
    // Takes `inner` over only once nothing more can raise: if making this
    // producer fails, inner stays where it was.
    AnchoredProducer(std::unique_ptr<ProducerBase>&& inner, CellBase* owner)
        : inner_(std::move(inner)), owner_(owner) {}
    Made make() override;
    void edges(std::vector<RcObj*>& out) const override;
    RcObj* ringMember() const noexcept override { return owner_; }
    // Makes the stream from cell c on keep these nodes alive too, and a
    // place a ring may pass through.
    static void anchor(CellBase* c, const std::vector<Ref<const RcObj>>& anchors);

private:
    std::vector<Ref<const RcObj>> anchors_;
    std::unique_ptr<ProducerBase> inner_;
    CellBase* owner_;  // the cell that owns this producer
};

// Something that is not an engine object (a memo1 cache of the user's),
// kept alive by the streams that hold this; the collector sees nothing
// inside it.
struct KeptAlive final : RcObj {
    explicit KeptAlive(std::shared_ptr<const void> p) : p(std::move(p)) {}
    std::shared_ptr<const void> p;
};

struct MemoBase {
    std::uint64_t serial = 0;
    CellBase* head = nullptr;   // owned by the entry in the object
    InputObj* owner = nullptr;  // whose entry holds the stream, while it lives
    ~MemoBase();
    // The stream kept for i, or null (and the entry cleared) on a miss.
    CellBase* lookup(const InputStreams& i);
    // Makes a fresh head cell the entry for i.
    Ref<CellBase> enter(const InputStreams& i, Ref<CellBase> fresh);
    // The stream entered could not be built: the entry goes, so that a later
    // application builds it again, and the fresh cell lets go of what it was
    // given. Once it is closed, the stream of a definition through itself is
    // a ring that only its anchoring would have shown the collector.
    void abandon(CellBase* fresh) noexcept;
};

template <class T>
class MemoCell {
public:
    MemoCell() = default;
    MemoCell(const MemoCell&) = delete;

    // make(i) builds the stream for i; it may itself call apply with i again
    // (a definition through its own event), which then gets the stream
    // being built. `anchor`, when given, is kept alive by the stream.
    template <class Make>
    Ref<Cell<T>> apply(const InputStreams& i, Make&& make, Ref<const RcObj> anchor = {}) const {
        if (CellBase* h = m_.lookup(i)) return Ref<Cell<T>>(static_cast<Cell<T>*>(h));
        Ref<CellBase> s = m_.enter(i, Ref<CellBase>(new Cell<T>()));
        try {
            Ref<Cell<T>> r = make(i);
            s->continueAs(r.get());
            if (anchor) AnchoredProducer::anchor(s.get(), {std::move(anchor)});
        } catch (const pavo::Failure&) {
            // A failure of the language while building: the entry stays as
            // it always has.
            throw;
        } catch (...) {
            // Out of memory, or a user's exception: built again next time.
            m_.abandon(s.get());
            throw;
        }
        return Ref<Cell<T>>(static_cast<Cell<T>*>(s.get()));
    }

private:
    mutable MemoBase m_;
};

// b with a one-entry cache of its own.
template <class E>
struct MemoNode final : NodeOn<E, MemoNode<E>> {
    explicit MemoNode(NodePtr<E> b)
        : b(std::move(b)), quiet(this->b->reachesQuietly(), this->b->knownWhenReached()) {}
    Ref<Cell<E>> apply(const InputStreams& i) const override {
        return memo.apply(
            i, [this](const InputStreams& j) { return applyDeep(*b, j); }, Ref<const RcObj>(this));
    }
    bool memoised() const override { return true; }
    // Its stream is b's.
    bool reachesQuietly() const override { return quiet.reaches; }
    bool knownWhenReached() const override { return quiet.known; }
    auto inputs() { return std::tie(b); }
    NodePtr<E> b;
    Quietness quiet;
    MemoCell<E> memo;
};

// ---- self-reference -----------------------------------------------------------------

[[noreturn]] void failSelfUndefined();

// The reference through which a definition looks at itself. It holds the
// definition as every other operand is held, so that whatever is built
// inside the definition keeps it alive; the definition holds the reference
// in turn, a ring of nodes that the collector frees once nothing outside it
// holds any of it.
template <class E>
struct SelfNode final : NodeOn<E, SelfNode<E>> {
    SelfNode() { RcObj::mayBeRing(this); }
    Ref<Cell<E>> apply(const InputStreams& i) const override {
        if (!target) failSelfUndefined();
        return applyDeep(*target, i);
    }
    // The target is memoised (see fixNode).
    bool shareable() const override { return true; }
    auto inputs() { return std::tie(target); }
    NodePtr<E> target;  // set once the definition has returned
};

// The nodes of a cache and of a definition through itself are made by these
// functions (not inline, and compiled once in the library for the common
// element types): a file that only uses them for those types compiles none
// of the nodes' machinery.

// b with a one-entry cache of its own.
template <class E>
NodePtr<E> memoNode(NodePtr<E> b) {
    return makeNode<MemoNode<E>>(std::move(b));
}

// The fixed point of the definition def(ctx, self), as fixNode.
template <class E>
NodePtr<E> fixWith(NodePtr<E> (*def)(void* ctx, NodePtr<E> self), void* ctx) {
    Ref<SelfNode<E>> self(new SelfNode<E>());
    NodePtr<E> body = def(ctx, NodePtr<E>(self));
    NodePtr<E> n = body->memoised() ? body : memoNode<E>(body);
    self->target = n;
    return n;
}

// The fixed point of def: def receives a reference to the result and gives
// the definition. The result has a one-entry cache, so that applied inside
// itself to the object it is being applied to, it gives the stream being
// built, and element k+1 can follow from element k.
template <class E, class Def>
NodePtr<E> fixNode(Def&& def) {
    using D = std::remove_reference_t<Def>;
    return fixWith<E>(
        [](void* d, NodePtr<E> self) { return (*static_cast<D*>(d))(std::move(self)); },
        const_cast<void*>(static_cast<const void*>(std::addressof(def))));
}

}  // namespace sarn::detail
