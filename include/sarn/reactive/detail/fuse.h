// Expression trees of the system's own safe operations, computed by one
// stream.
//
// A scene's tests and pictures are trees of float arithmetic, comparisons,
// && and || and picture constructors: a bounce test alone is about ten
// operators. Made one stream per operator, every sample would make and free
// a cell for each. Those operations can neither fail, trap, throw nor trace,
// and each takes its inputs' values at the same sample, so nobody can tell
// whether the tree's inner values sit in cells or are passed along inside one
// computation: a lifted safe operation whose inputs are such trees is built,
// when the behaviour is made, as one bigger tree. Its stream reaches the
// leaves' elements in the order the operators' own streams would (left to
// right, depth first) and applies the very functions the operators' cells
// would apply to pending values, so every value, pending or known, is what
// those cells would hold. The engine's own operations on pending values that
// make no call (a pair's component, an occurrence's =>> or ->>, reading an
// event off the action stream) join trees the same way.
//
// A user's function is never computed inside a tree: a lifting of one stays
// a stream of its own (a leaf), whose values are called only when read.
// Where leaves are constant streams, each subtree over constants alone is
// computed once for the tree's stream, as the operators' own constant
// streams would be.
//
// A tree's stream has one reader, the operator that applied it. Some readers
// (when, snapshot, switch) read the tree itself, without its cells. And a
// leaf that only the tree reads, with a form computed in place (an integral,
// a when, a snapshot), writes its elements into one cell of its own that
// nobody else sees, rather than making a cell per element.
//
// For tests only, fusion can be switched off (setFusion): the behaviours
// built while it is off make one stream per operator (a tree of one, over its
// operands' own streams, none shared or computed in place), so that a test
// can check that nobody can tell the two apart. The switch is read only
// while behaviours are built and streams applied, never per sample.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "sarn/reactive/Behavior.h"
#include "sarn/reactive/detail/apply.h"

namespace sarn::detail {

// Whether behaviours built from now on fuse trees (on unless a test said
// otherwise). Test-only: a program never switches it, and behaviours built
// before a switch keep the form they were built with (so set it before the
// behaviours to compare are built). The program-wide ones are built before
// main, but each is an input stream, a constant or one operation over one
// of those, the same in either mode.
void setFusion(bool on) noexcept;
bool fusionOn() noexcept;

// A tree's value at one sample from its leaves' cells at that sample, the
// first of this subtree's leaves at `leaves`.
template <class R>
struct Expr {
    explicit Expr(std::uint32_t width) : width(width) {}
    virtual ~Expr() = default;
    virtual Lazy<R> eval(CellBase* const* leaves) const = 0;
    // The tree for one stream whose leaves start with `heads`: every subtree
    // whose leaves are all constant streams is computed once, as its own
    // stream would be, and its value kept. Null when nothing changes.
    virtual std::shared_ptr<const Expr> foldChildren(CellBase* const*) const { return nullptr; }
    const std::uint32_t width;  // how many leaves
};
template <class R>
using ExprPtr = std::shared_ptr<const Expr<R>>;

bool allConstant(CellBase* const* heads, std::uint32_t n) noexcept;

// A subtree's value computed once for its stream.
template <class R>
struct ConstExpr final : Expr<R> {
    ConstExpr(Lazy<R> v, std::uint32_t width) : Expr<R>(width), v(std::move(v)) {}
    Lazy<R> eval(CellBase* const*) const override { return v; }
    const Lazy<R> v;
};

template <class R>
ExprPtr<R> fold(const ExprPtr<R>& e, CellBase* const* heads) {
    if (allConstant(heads, e->width))
        return std::make_shared<const ConstExpr<R>>(e->eval(heads), e->width);
    ExprPtr<R> f = e->foldChildren(heads);
    return f ? f : e;
}

template <class A>
struct LeafExpr final : Expr<A> {
    LeafExpr() : Expr<A>(1) {}
    Lazy<A> eval(CellBase* const* leaves) const override {
        return static_cast<const Cell<A>*>(leaves[0])->val;
    }
};
// The one leaf expression of each type.
template <class A>
const ExprPtr<A>& leafExpr() {
    static const ExprPtr<A> leaf = std::make_shared<const LeafExpr<A>>();
    return leaf;
}

// f of its arguments' values, as the operator's own cell would compute it:
// a lifted operation applied to pending values (Lifted), or an operation on
// pending values itself (as mapB's).
template <class R, bool Lifted, class F, class... A>
class OpExpr final : public Expr<R> {
public:
    using At = std::array<std::uint32_t, sizeof...(A)>;
    OpExpr(F f, std::tuple<ExprPtr<A>...> args, At at)
        : Expr<R>(std::apply([](const ExprPtr<A>&... a) { return (a->width + ...); }, args)),
          f_(std::move(f)),
          args_(std::move(args)),
          at_(at) {}
    Lazy<R> eval(CellBase* const* leaves) const override {
        return evalAt(leaves, std::index_sequence_for<A...>{});
    }
    ExprPtr<R> foldChildren(CellBase* const* heads) const override {
        return foldAt(heads, std::index_sequence_for<A...>{});
    }

private:
    template <std::size_t... I>
    Lazy<R> evalAt(CellBase* const* leaves, std::index_sequence<I...>) const {
        if constexpr (Lifted)
            return applyValFrom<R>(f_, std::get<I>(args_)->eval(leaves + at_[I])...);
        else
            return f_(std::get<I>(args_)->eval(leaves + at_[I])...);
    }
    template <std::size_t... I>
    ExprPtr<R> foldAt(CellBase* const* heads, std::index_sequence<I...>) const {
        std::tuple<ExprPtr<A>...> args{fold(std::get<I>(args_), heads + at_[I])...};
        if (((std::get<I>(args) == std::get<I>(args_)) && ...)) return nullptr;
        return std::make_shared<const OpExpr>(f_, std::move(args), at_);
    }
    F f_;
    std::tuple<ExprPtr<A>...> args_;
    At at_;
};

// a && b (L = And) or a || b (L = Or), as logicVal. b's subtree is not
// evaluated where a's value decides: it would only have made a value that
// nobody reads.
template <Logic L>
class LogicExpr final : public Expr<bool> {
public:
    LogicExpr(ExprPtr<bool> a, ExprPtr<bool> b, std::uint32_t bAt)
        : Expr<bool>(a->width + b->width), a_(std::move(a)), b_(std::move(b)), bAt_(bAt) {}
    Lazy<bool> eval(CellBase* const* leaves) const override;
    ExprPtr<bool> foldChildren(CellBase* const* heads) const override;

private:
    ExprPtr<bool> a_, b_;
    std::uint32_t bAt_;
};
extern template class LogicExpr<Logic::And>;
extern template class LogicExpr<Logic::Or>;

// ---- the leaves ---------------------------------------------------------------------

// A leaf: a behaviour of any element type that is not itself a tree.
struct FusedLeaf {
    Ref<const RcObj> node;
    Ref<CellBase> (*apply)(const RcObj* node, const InputStreams& i);
    std::unique_ptr<InlineLeaf> (*inlined)(const RcObj* node, const InputStreams& i, Reading r);
    bool shareable;
    bool quiet;   // Node::reachesQuietly
    bool known;   // Node::knownWhenReached
    bool unseen;  // Node::appliesUnseen
    void edges(std::vector<RcObj*>& out) const { out.push_back(edgeOf(node.get())); }
};
template <class A>
Ref<CellBase> applyLeaf(const RcObj* n, const InputStreams& i) {
    return applyDeep(*static_cast<const Node<A>*>(n), i);
}
template <class A>
std::unique_ptr<InlineLeaf> inlineLeaf(const RcObj* n, const InputStreams& i, Reading r) {
    return withStack([&] { return static_cast<const Node<A>*>(n)->inlined(i, r); });
}

// For each leaf, the earlier leaf whose stream it reads (the same shareable
// behaviour), or -1.
std::vector<std::int32_t> sharedLeaves(const std::vector<FusedLeaf>& leaves);

// The positions in the leaves' streams. Reaching the next sample reaches
// every leaf's next element in order, stopping at the first that has ended.
// A leaf that can be computed in place (an integral) is: the tree is its
// only reader, so nobody can tell that its elements share one cell.
class FusedCursors {
public:
    // The leaves of a tree applied to i, in order, for a reader of the
    // tree's values that reads as r says.
    FusedCursors(const std::vector<FusedLeaf>& leaves, const std::vector<std::int32_t>& same,
                 const InputStreams& i, Reading r = Reading::Later);
    // One stream, from its head.
    explicit FusedCursors(Ref<CellBase> head);
    FusedCursors(FusedCursors&& o) noexcept;
    ~FusedCursors();
    FusedCursors(const FusedCursors&) = delete;
    FusedCursors& operator=(const FusedCursors&) = delete;
    // Whether every leaf is a constant stream: then no leaf ever moves.
    bool allConstant() const noexcept { return moves_.empty(); }
    bool advance();
    CellBase* const* cells() const noexcept { return at_.data(); }
    void edges(std::vector<RcObj*>& out) const;

private:
    // Empty: the constructors that fill the cursors start from it, so that
    // whatever they have taken is let go if they fail half way.
    FusedCursors() noexcept = default;
    void release() noexcept;
    // One reference each, taken the moment a cell is put in: the tree reads
    // the cells as a plain array.
    std::vector<CellBase*> at_;
    std::vector<std::unique_ptr<InlineLeaf>> in_;  // where computed in place
    // What reaching the next sample does, leaf by leaf in order, for the
    // leaves that move (constant ones and an inline leaf's later
    // appearances have nothing to do). Follow: a stream reached element by
    // element; Step: computed in place; Mirror: a later appearance of a
    // followed stream takes the cell its first appearance just reached,
    // which is the cell it would reach itself.
    enum MoveKind : std::uint8_t { MoveFollow, MoveStep, MoveMirror };
    struct Move {
        std::uint32_t k;
        MoveKind kind;
        std::uint32_t from;  // Mirror: the first appearance
    };
    std::vector<Move> moves_;
};

template <class R>
class FusedProd final : public ProducerOn<R, FusedProd<R>> {
public:
    // What it holds.
    auto inputs() { return std::tie(at_); }
    FusedProd(ExprPtr<R> root, FusedCursors at) : root_(std::move(root)), at_(std::move(at)) {}
    Made make() override {
        if (!at_.advance()) return {};
        return makeRef<Cell<R>>(root_->eval(at_.cells()));
    }

private:
    ExprPtr<R> root_;
    FusedCursors at_;
};

// Trees of this many operators and leaves are not grown further (their
// parent takes them as one leaf): building a long chain of operators stays
// linear, and evaluating a tree never goes deep.
inline constexpr std::size_t kMaxFusedSize = 48;

// How big a tree is (operators and leaves), and whether its operators are
// all shareable: safe ones, or operations on pending values that make no
// pending call of a user's function.
struct TreeShape {
    std::size_t size = 1;
    bool pure = true;
};

template <class R>
struct FusedNode final : NodeOn<R, FusedNode<R>> {
    FusedNode(ExprPtr<R> root, std::vector<FusedLeaf> leaves, TreeShape shape)
        : root(std::move(root)),
          leaves(std::move(leaves)),
          shape(shape),
          same(fusionOn() ? sharedLeaves(this->leaves)
                          : std::vector<std::int32_t>(this->leaves.size(), -1)) {}
    Ref<Cell<R>> apply(const InputStreams& i) const override { return applyFor(i, Reading::Later); }
    Ref<Cell<R>> applyFor(const InputStreams& i, Reading reading) const override {
        FusedCursors at(leaves, same, i, reading);
        if (at.allConstant()) return constCell<R>(root->eval(at.cells()));
        ExprPtr<R> r = fold(root, at.cells());
        return makeHead<FusedProd<R>>(std::move(r), std::move(at));
    }
    // Shareable operations over shareable leaves.
    bool shareable() const override { return shape.pure && everyLeaf(&FusedLeaf::shareable); }
    // The operations make no call, compute at once what their known
    // operands give and are applied with the tree: the leaves say.
    bool reachesQuietly() const override { return everyLeaf(&FusedLeaf::quiet); }
    bool knownWhenReached() const override { return everyLeaf(&FusedLeaf::known); }
    bool appliesUnseen() const override { return everyLeaf(&FusedLeaf::unseen); }
    bool everyLeaf(bool FusedLeaf::*what) const {
        for (const FusedLeaf& l : leaves)
            if (!(l.*what)) return false;
        return true;
    }
    ExprPtr<R> root;
    std::vector<FusedLeaf> leaves;
    TreeShape shape;
    std::vector<std::int32_t> same;
    auto inputs() { return std::tie(leaves); }
};

// b as a subtree: its own tree if it has one (and it is small enough),
// else one leaf. Appends its leaves and adds its shape; returns where its
// leaves start.
template <class A>
std::uint32_t subtree(const NodePtr<A>& b, std::vector<FusedLeaf>& leaves, TreeShape& shape,
                      ExprPtr<A>& root) {
    const auto at = static_cast<std::uint32_t>(leaves.size());
    // With fusion off every operator is a tree of one, over its operands'
    // own streams.
    const auto* f = fusionOn() ? dynamic_cast<const FusedNode<A>*>(b.get()) : nullptr;
    if (f && f->shape.size < kMaxFusedSize) {
        root = f->root;
        leaves.insert(leaves.end(), f->leaves.begin(), f->leaves.end());
        shape.size += f->shape.size;
        shape.pure = shape.pure && f->shape.pure;
    } else {
        root = leafExpr<A>();
        leaves.push_back(FusedLeaf{b, &applyLeaf<A>, &inlineLeaf<A>, b->shareable(),
                                   b->reachesQuietly(), b->knownWhenReached(), b->appliesUnseen()});
        ++shape.size;
    }
    return at;
}

// A behaviour's (or an event's) values read by the one consumer of its
// stream (a `when`, a snapshot's or a switch's event):
// a tree is read without cells of its own, its leaves reached in the order
// its stream would reach them; any other behaviour is one leaf.
template <class T>
class TreeReader {
public:
    TreeReader(ExprPtr<T> root, FusedCursors at) : root_(std::move(root)), at_(std::move(at)) {}
    // A stream read as a tree of one leaf.
    TreeReader(Ref<Cell<T>> head)
        : TreeReader(leafExpr<T>(), FusedCursors(Ref<CellBase>(std::move(head)))) {}
    // The next sample's value; false at the end of the stream.
    bool next(Lazy<T>& v) {
        if (!at_.advance()) return false;
        v = root_->eval(at_.cells());
        return true;
    }
    void edges(std::vector<RcObj*>& out) const { at_.edges(out); }

private:
    ExprPtr<T> root_;
    FusedCursors at_;
};

template <class T>
TreeReader<T> readTree(const NodePtr<T>& b, const InputStreams& i, Reading r = Reading::Later) {
    const auto* f = fusionOn() ? dynamic_cast<const FusedNode<T>*>(b.get()) : nullptr;
    if (f) {
        FusedCursors at(f->leaves, f->same, i, r);
        ExprPtr<T> root = fold(f->root, at.cells());
        return TreeReader<T>(std::move(root), std::move(at));
    }
    return TreeReader<T>(applyDeep(*b, i, r));
}
template <class T>
TreeReader<T> readTree(const Behavior<T>& b, const InputStreams& i, Reading r = Reading::Later) {
    return readTree(nodeOf(b), i, r);
}

// The behaviour of the safe f lifted over bs (Lifted), or of the operation
// f on pending values over bs, as one tree with theirs. An operation on
// pending values says whether it is shareable (see TreeShape).
template <class R, bool Lifted, class F, class... A>
NodePtr<R> fuseOp(F f, const Behavior<A>&... bs) {
    using Op = OpExpr<R, Lifted, F, A...>;
    std::vector<FusedLeaf> leaves;
    TreeShape shape;
    if constexpr (!Lifted) shape.pure = F::shareable;
    std::tuple<ExprPtr<A>...> args;
    typename Op::At at{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((at[I] = subtree(nodeOf(bs), leaves, shape, std::get<I>(args))), ...);
    }
    (std::index_sequence_for<A...>{});
    auto root = std::make_shared<const Op>(std::move(f), std::move(args), at);
    return makeNode<FusedNode<R>>(std::move(root), std::move(leaves), shape);
}

// a && b (L = And) or a || b (L = Or), as one tree with theirs.
template <Logic L>
NodePtr<bool> fuseLogic(const Behavior<bool>& a, const Behavior<bool>& b) {
    std::vector<FusedLeaf> leaves;
    TreeShape shape;
    ExprPtr<bool> ra, rb;
    subtree(nodeOf(a), leaves, shape, ra);
    const std::uint32_t bAt = subtree(nodeOf(b), leaves, shape, rb);
    return makeNode<FusedNode<bool>>(
        std::make_shared<const LogicExpr<L>>(std::move(ra), std::move(rb), bAt), std::move(leaves),
        shape);
}

}  // namespace sarn::detail
