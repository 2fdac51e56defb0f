// The one-entry cache of stream functions, keyed by the identity of the
// InputStreams object they are applied to.
//
// A cache cell remembers the serial number of the last object it missed on
// and the stream it made for it. A call with that same object returns that
// very stream; any other object replaces the entry. Serial numbers are never
// reused, so an entry can never be hit by another object.
//
// The stream is owned by the InputStreams object it was made for, not by the
// cache: it stays alive exactly as long as somebody can still ask for it
// (only a holder of that object can), and is freed with the object. So a
// program-wide behaviour such as the mouse position does not pin the history
// of streams that nobody can reach any more, and a run of any length keeps a
// bounded amount of memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "sarn/reactive/Input.h"

namespace sarn {

struct MemoCounts {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};
// Counts of every cache cell's hits and misses since the program started.
MemoCounts memoCounts();

namespace detail {

void countHit();
void countMiss();

// A head cell s (already handed out) continues as the fresh stream r.
template <class T>
void becomeStream(Cell<T>* s, const Ref<Cell<T>>& r) {
    if (r->isConst) {
        r->retain();
        s->nextCell = r.get();
        s->link = Cell<T>::Linked;
        return;
    }
    switch (r->link) {
    case Cell<T>::Linked:
        r->nextCell->retain();
        s->nextCell = r->nextCell;
        s->link = Cell<T>::Linked;
        return;
    case Cell<T>::Ended: s->link = Cell<T>::Ended; return;
    case Cell<T>::Broken:
        s->error = r->error;
        s->link = Cell<T>::Broken;
        return;
    default: break;
    }
    if (r->link == Cell<T>::Open && r->refs() == 1 && r->prod) {
        // Nobody else has r: take its producer over.
        s->prod = r->prod;
        r->prod = nullptr;
        return;
    }
    // r is shared: s's element 0 is r's element 0, and so on.
    struct Alias final : Producer<T> {
        explicit Alias(Ref<Cell<T>> r) : r(std::move(r)) {}
        Ref<Cell<T>> next(bool& keep) override {
            keep = false;
            return Ref<Cell<T>>(reachNext(r.get()));
        }
        void edges(std::vector<RcObj*>& out) const override { out.push_back(r.get()); }
        Ref<Cell<T>> r;
    };
    s->prod = new Alias(r);
}

template <class T>
class MemoCell {
public:
    MemoCell() = default;
    MemoCell(const MemoCell&) = delete;
    ~MemoCell() {
        if (auto o = owner_.lock()) o->forget(this);
    }

    // make(i) builds the stream for i; it may itself call apply with i again
    // (a definition through its own event), which then gets the stream
    // being built.
    template <class Make>
    Ref<Cell<T>> apply(const InputStreams& i, Make&& make) const {
        if (serial_ != 0 && serial_ == i.serial()) {
            countHit();
            return Ref<Cell<T>>(head_);
        }
        countMiss();
        if (auto o = owner_.lock()) o->forget(this);
        Ref<Cell<T>> s(new Cell<T>());
        i.object()->remember(this, s);
        serial_ = i.serial();
        head_ = s.get();
        owner_ = i.object();
        Ref<Cell<T>> r = make(i);
        becomeStream(s.get(), r);
        return s;
    }

private:
    mutable std::uint64_t serial_ = 0;
    mutable Cell<T>* head_ = nullptr;  // owned by the entry in the object
    mutable std::weak_ptr<InputObj> owner_;
};

}  // namespace detail

// The function with f's results that keeps a one-entry cache: a call with
// the InputStreams object of the call before it returns the same stream.
// Copies of the result share the one cache.
template <class T>
std::function<Stream<T>(const InputStreams&)> memo1(std::function<Stream<T>(const InputStreams&)> f) {
    auto cell = std::make_shared<detail::MemoCell<T>>();
    return [cell, f = std::move(f)](const InputStreams& i) {
        return Stream<T>(cell->apply(i, [&](const InputStreams& j) { return f(j).head(); }));
    };
}

}  // namespace sarn
