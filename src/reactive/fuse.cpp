#include "sarn/reactive/detail/fuse.h"

#include "sarn/reactive/detail/lift.h"

namespace sarn::detail {

namespace {
bool fusion = true;
}
void setFusion(bool on) noexcept { fusion = on; }
bool fusionOn() noexcept { return fusion; }

template <Logic L>
Lazy<bool> LogicExpr<L>::eval(CellBase* const* leaves) const {
    Lazy<bool> a = a_->eval(leaves);
    if (a.known() && a.get() == decidingValue(L)) return Lazy<bool>(decidingValue(L));
    return logicVal<L>(a, b_->eval(leaves + bAt_));
}
template <Logic L>
ExprPtr<bool> LogicExpr<L>::foldChildren(CellBase* const* heads) const {
    ExprPtr<bool> a = fold(a_, heads), b = fold(b_, heads + bAt_);
    if (a == a_ && b == b_) return nullptr;
    return std::make_shared<const LogicExpr>(std::move(a), std::move(b), bAt_);
}
template class LogicExpr<Logic::And>;
template class LogicExpr<Logic::Or>;

bool allConstant(CellBase* const* heads, std::uint32_t n) noexcept {
    for (std::uint32_t k = 0; k < n; ++k)
        if (!heads[k]->isConst()) return false;
    return true;
}

std::vector<std::int32_t> sharedLeaves(const std::vector<FusedLeaf>& leaves) {
    std::vector<std::int32_t> same(leaves.size(), -1);
    for (std::size_t k = 0; k < leaves.size(); ++k)
        if (leaves[k].shareable)
            for (std::size_t j = 0; j < k; ++j)
                if (leaves[j].node.get() == leaves[k].node.get()) {
                    same[k] = static_cast<std::int32_t>(j);
                    break;
                }
    return same;
}

FusedCursors::FusedCursors(const std::vector<FusedLeaf>& leaves,
                           const std::vector<std::int32_t>& same, const InputStreams& i, Reading r)
    : FusedCursors() {
    // Follow: a stream reached element by element; Fixed: a constant stream
    // (its own successor: nothing to reach); Step: computed in place; Same:
    // the cell of an earlier inline leaf.
    enum Kind : std::uint8_t { Follow, Fixed, Step, Same };
    const std::size_t n = leaves.size();
    // A leaf is read at once where the tree is, unless another leaf's
    // reaching, which comes between, could be seen.
    std::size_t loud = 0;
    for (const FusedLeaf& l : leaves) loud += l.quiet ? 0 : 1;
    std::vector<Kind> kind;
    at_.reserve(n);
    in_.reserve(n);
    kind.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const FusedLeaf& l = leaves[k];
        if (same[k] >= 0) {
            const auto j = static_cast<std::size_t>(same[k]);
            at_.push_back(at_[j]);
            at_.back()->retain();
            in_.push_back(nullptr);
            // An inline leaf is computed once, where it first appears.
            kind.push_back(kind[j] == Step ? Same : kind[j]);
        } else if (std::unique_ptr<InlineLeaf> in =
                       !fusionOn()
                           ? nullptr
                           : l.inlined(l.node.get(), i,
                                       loud - (l.quiet ? 0 : 1) == 0 ? r : Reading::Later)) {
            CellBase* c = in->cell();
            in_.push_back(std::move(in));
            at_.push_back(c);
            c->retain();
            kind.push_back(Step);
        } else {
            Ref<CellBase> h = l.apply(l.node.get(), i);
            at_.push_back(h.get());
            kind.push_back(h->isConst() ? Fixed : Follow);
            (void)h.detach();
            in_.push_back(nullptr);
        }
    }
    moves_.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto kk = static_cast<std::uint32_t>(k);
        switch (kind[k]) {
        case Step: moves_.push_back(Move{kk, MoveStep, kk}); break;
        case Follow:
            // A later appearance of a followed stream mirrors the first.
            moves_.push_back(same[k] >= 0
                                 ? Move{kk, MoveMirror, static_cast<std::uint32_t>(same[k])}
                                 : Move{kk, MoveFollow, kk});
            break;
        case Fixed:
        case Same: break;
        }
    }
}

FusedCursors::FusedCursors(Ref<CellBase> head) : FusedCursors() {
    at_.reserve(1);
    CellBase* h = head.detach();
    at_.push_back(h);
    in_.emplace_back();
    if (!h->isConst()) moves_.push_back(Move{0, MoveFollow, 0});
}

FusedCursors::FusedCursors(FusedCursors&& o) noexcept
    : at_(std::move(o.at_)), in_(std::move(o.in_)), moves_(std::move(o.moves_)) {
    o.at_.clear();
    o.in_.clear();
    o.moves_.clear();
}

// A leaf computed in place may read a tree with leaves computed in place (a
// snapshot of a snapshot): the leaves nest as deep as the definition, and so
// do letting them go and listing them.
FusedCursors::~FusedCursors() {
    withStack([this] { release(); });
}

void FusedCursors::release() noexcept {
    for (CellBase* c : at_) c->release();
    in_.clear();
    at_.clear();
    moves_.clear();
}

namespace {
// A cursor's cell becomes n (the same cell when the stream is constant).
inline void moveTo(CellBase*& c, CellBase* n) noexcept {
    if (n == c) return;
    n->retain();
    CellBase* old = c;
    c = n;
    old->release();
}
}  // namespace

bool FusedCursors::advance() {
    CellBase** at = at_.data();
    for (const Move& m : moves_) {
        switch (m.kind) {
        case MoveStep:
            // Stepped in place, without a cell's reaching: as deep as the
            // leaves nest.
            if (!withStack([&] { return in_[m.k]->step(); })) return false;
            break;
        case MoveFollow: {
            CellBase* n = at[m.k]->reachNext();
            if (!n) return false;
            moveTo(at[m.k], n);
            break;
        }
        case MoveMirror: moveTo(at[m.k], at[m.from]); break;
        }
    }
    return true;
}

void FusedCursors::edges(std::vector<RcObj*>& out) const {
    for (CellBase* c : at_) out.push_back(c);
    withStack([&] {
        for (const std::unique_ptr<InlineLeaf>& in : in_)
            if (in) in->edges(out);
    });
}

}  // namespace sarn::detail
