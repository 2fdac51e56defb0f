#include "sarn/reactive/detail/cell.h"

#include "reactive/detail/engine_scope.h"
#include "sarn/graphics/Fail.h"
#include "sarn/reactive/detail/stack.h"

namespace sarn::detail {

namespace {

// A stream that continues as another, shared one: its element 0 is that
// stream's element 0, and so on.
class AliasProducer final : public ProducerBase {
public:
    explicit AliasProducer(CellBase* r) : r_(r) {}
    Made make() override { return Made::handOver(Ref<CellBase>(r_->reachNext())); }
    void edges(std::vector<RcObj*>& out) const override { out.push_back(r_.get()); }

private:
    Ref<CellBase> r_;
};

}  // namespace

// A constant cell is its own successor without a count on itself; any other
// cell counts its successor, even when that is itself (the one cell of an
// endless repetition of one element, a ring the collector frees).
CellBase::~CellBase() {
    if (link_ == Link::Linked && !isConst_) next_->release();
}

CellBase* CellBase::produce() {
    switch (link_) {
    case Link::Busy: failLoop();
    case Link::Broken: std::rethrow_exception(error_);
    case Link::Ended: return nullptr;
    case Link::Linked: return next_;
    case Link::Open: break;
    }
    if (!prod_) failLoop();
    // Reaching an element reaches the operands' elements, and theirs: as
    // deep as the definition.
    if (stackLow()) [[unlikely]]
        return withStack([this] { return produce(); });
    EngineScope scope;
    std::unique_ptr<ProducerBase> p = std::move(prod_);
    link_ = Link::Busy;
    Made made;
    try {
        made = p->make();
    } catch (...) {
        link_ = Link::Broken;
        error_ = std::current_exception();
        p.reset();
        throw;
    }
    CellBase* n = made.cell.detach();
    if (!n) {
        link_ = Link::Ended;
        p.reset();
        return nullptr;
    }
    if (!made.handsOver)
        n->prod_ = std::move(p);
    else
        p.reset();
    next_ = n;
    link_ = Link::Linked;
    return n;
}

void CellBase::continueAs(CellBase* r) {
    if (r == this) return;
    if (r->isConst_) {
        r->retain();
        next_ = r;
        link_ = Link::Linked;
        return;
    }
    switch (r->link_) {
    case Link::Linked:
        r->next_->retain();
        next_ = r->next_;
        link_ = Link::Linked;
        return;
    case Link::Ended: link_ = Link::Ended; return;
    case Link::Broken:
        error_ = r->error_;
        link_ = Link::Broken;
        return;
    default: break;
    }
    if (r->link_ == Link::Open && r->refs() == 1 && r->prod_) {
        // Nobody else has r: take its producer over.
        prod_ = std::move(r->prod_);
        return;
    }
    prod_ = std::make_unique<AliasProducer>(r);
}

void CellBase::edges(std::vector<RcObj*>& out) const {
    if (link_ == Link::Linked && !isConst_) out.push_back(next_);
    if (prod_) prod_->edges(out);
    valueEdges(out);
}

void CellBase::unlink() noexcept {
    if (link_ == Link::Linked && !isConst_) {
        CellBase* n = next_;
        next_ = nullptr;
        link_ = Link::Ended;
        n->release();
    }
    prod_.reset();
    dropValue();
}

bool walk(Ref<CellBase>& at, std::int64_t& idx, std::int64_t k, bool reach) {
    CellBase* c = at.get();
    bool ok = true;
    while (idx < k && !c->isConst()) {
        CellBase* n = reach ? c->reachNext() : c->peekNext();
        if (!n) {
            ok = false;
            break;
        }
        if (n == c) {
            // A cell that is its own successor: every later element is this one.
            idx = k;
            break;
        }
        c = n;
        ++idx;
    }
    if (c != at.get()) at = Ref<CellBase>(c);
    return ok;
}

bool reachQuietly(Ref<CellBase>& at, std::int64_t& idx, std::int64_t k) {
    Ref<CellBase> to(at);
    std::int64_t i = idx;
    try {
        if (!walk(to, i, k, true)) return false;
    } catch (const pavo::Failure&) {
        // Kept by the cell that failed, for whoever reads that element.
        return false;
    }
    at = std::move(to);
    idx = i;
    return true;
}

}  // namespace sarn::detail
