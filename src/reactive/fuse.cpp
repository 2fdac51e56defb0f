#include "sarn/reactive/detail/fuse.h"

#include "sarn/reactive/detail/lift.h"

namespace sarn::detail {

template <bool Or>
Val<bool> LogicExpr<Or>::eval(CellBase* const* leaves) const {
    Val<bool> a = a_->eval(leaves);
    if (a.known() && a.get() == Or) return Val<bool>(Or);
    return logicVal<Or>(a, b_->eval(leaves + bAt_));
}
template <bool Or>
ExprPtr<bool> LogicExpr<Or>::foldChildren(CellBase* const* heads) const {
    ExprPtr<bool> a = fold(a_, heads), b = fold(b_, heads + bAt_);
    if (a == a_ && b == b_) return nullptr;
    return std::make_shared<const LogicExpr>(std::move(a), std::move(b), bAt_);
}
template class LogicExpr<false>;
template class LogicExpr<true>;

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
                if (leaves[j].node == leaves[k].node) {
                    same[k] = static_cast<std::int32_t>(j);
                    break;
                }
    return same;
}

bool applyLeaves(const std::vector<FusedLeaf>& leaves, const std::vector<std::int32_t>& same,
                 const InputStreams& i, std::vector<CellBase*>& heads) {
    heads.reserve(leaves.size());
    bool allConst = true;
    try {
        for (std::size_t k = 0; k < leaves.size(); ++k) {
            const FusedLeaf& l = leaves[k];
            CellBase* h;
            if (same[k] >= 0) {
                h = heads[static_cast<std::size_t>(same[k])];
                h->retain();
            } else {
                h = l.apply(l.node.get(), i).detach();
            }
            allConst = allConst && h->isConst();
            heads.push_back(h);
        }
    } catch (...) {
        for (CellBase* h : heads) h->release();
        heads.clear();
        throw;
    }
    return allConst;
}

FusedCursors::~FusedCursors() {
    for (CellBase* c : at_) c->release();
}

bool FusedCursors::advance() {
    for (CellBase*& c : at_) {
        CellBase* n = c->reachNext();
        if (!n) return false;
        if (n != c) {
            n->retain();
            CellBase* old = c;
            c = n;
            old->release();
        }
    }
    return true;
}

void FusedCursors::edges(std::vector<RcObj*>& out) const {
    for (CellBase* c : at_) out.push_back(c);
}

}  // namespace sarn::detail
