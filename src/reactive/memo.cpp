#include "sarn/reactive/Memo1.h"
#include "sarn/reactive/detail/node.h"

#include <algorithm>

#include "sarn/graphics/Fail.h"

namespace sarn {

namespace detail {

std::uint64_t nextSerial() {
    static std::uint64_t n = 0;
    return ++n;
}

namespace {
MemoCounts counts;
}
void countHit() { ++counts.hits; }
void countMiss() { ++counts.misses; }

InputObj::~InputObj() {
    for (const auto& e : memo) e.first->owner = nullptr;
}

void InputObj::forget(const MemoBase* cache) {
    // The stream goes once the list is whole again: freeing it may free
    // caches that forget their own entries here.
    Ref<RcObj> gone;
    for (std::size_t i = 0; i < memo.size(); ++i)
        if (memo[i].first == cache) {
            gone = std::move(memo[i].second);
            memo[i] = std::move(memo.back());
            memo.pop_back();
            break;
        }
}

MemoBase::~MemoBase() {
    if (owner) owner->forget(this);
}

CellBase* MemoBase::lookup(const InputStreams& i) {
    if (serial != 0 && serial == i.serial()) {
        countHit();
        return head;
    }
    countMiss();
    return nullptr;
}

Ref<CellBase> MemoBase::enter(const InputStreams& i, Ref<CellBase> fresh) {
    if (owner) owner->forget(this);
    i.object()->remember(this, fresh);
    serial = i.serial();
    head = fresh.get();
    owner = i.object().get();
    return fresh;
}

void MemoBase::abandon(CellBase* fresh) noexcept {
    if (head == fresh) {
        if (owner) owner->forget(this);
        serial = 0;
        head = nullptr;
        owner = nullptr;
    }
    fresh->unlink();
}

namespace {
// Out of line: make() runs once per element, a hand-over once per stream.
[[gnu::noinline, gnu::cold]] void keepRingSource(CellBase* c) { AnchoredProducer::anchor(c, {}); }
}  // namespace

Made AnchoredProducer::make() {
    Made n = inner_->make();
    if (!n.cell) return n;
    if (!n.handsOver) {
        owner_ = n.cell.get();  // which takes this producer over
        return n;
    }
    // The stream goes on as another one, which needs none of the nodes that
    // made it so far: they go with this producer, and with them the earlier
    // level's cache entries. A recursion through new behaviours then keeps
    // one level at a time. The open end stays a place a ring may pass
    // through.
    keepRingSource(n.cell.get());
    return n;
}

void AnchoredProducer::edges(std::vector<RcObj*>& out) const {
    inner_->edges(out);
    for (const Ref<const RcObj>& a : anchors_) out.push_back(edgeOf(a.get()));
}

void AnchoredProducer::anchor(CellBase* c, const std::vector<Ref<const RcObj>>& anchors) {
    // The open end of the stream: where its producer is. A constant and an
    // endless list (a ring of cells) have none, and need no nodes kept: the
    // walk ends where it comes round to a cell it passed (looked for at
    // doubling distances, so it stays linear).
    CellBase* mark = c;
    for (std::size_t steps = 0, lap = 1;;) {
        CellBase* n = c->peekNext();
        if (!n) break;
        if (n == c || n == mark) return;
        c = n;
        if (++steps == lap) {
            mark = c;
            steps = 0;
            lap *= 2;
        }
    }
    // Whatever raises (memory running out) leaves the producer as it was.
    c->wrapProducer([&](std::unique_ptr<ProducerBase>& p) {
        if (!dynamic_cast<AnchoredProducer*>(p.get()))
            p = std::make_unique<AnchoredProducer>(std::move(p), c);
        auto* a = static_cast<AnchoredProducer*>(p.get());
        a->anchors_.reserve(a->anchors_.size() + anchors.size());
        for (const auto& x : anchors)
            if (std::find(a->anchors_.begin(), a->anchors_.end(), x) == a->anchors_.end())
                a->anchors_.push_back(x);
    });
}

void failSelfUndefined() {
    pavo::fail(
        "Sarn: a behaviour defined through itself was applied during its own definition "
        "(what fixB's definition builds can be applied only once fixB has returned)");
}

}  // namespace detail

MemoCounts memoCounts() { return detail::counts; }

}  // namespace sarn
