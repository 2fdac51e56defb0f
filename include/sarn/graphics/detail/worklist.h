// The explicit stack that every walk over a user-built value runs on.
//
// Graphics, graphics regions, regions and pictures are trees that users
// build as deep as they like (one overGraphic per drawInWindow, a fold of a
// million unions). A walk that called itself once per level would overflow
// the stack long before memory runs out, so each walk is written as steps on
// a Worklist instead: a step does its own part of the work at once and
// pushes the steps that must follow it. A walk that computes one value per
// subtree keeps those values on a Results stack, where a combining step
// finds the values of its parts.
//
// Shared by the graphics, geometry and animation layers; private to them.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace pavo::detail {

// A stack whose first `InPlace` entries live inside the object (on the
// caller's stack), the rest in a vector: the small values of every frame (a
// scene of five regions) are walked without touching the heap.
template <class T, std::size_t InPlace = 32>
class InPlaceStack {
    // bool is kept as a byte, so that top() is a plain reference.
    using Stored = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;

public:
    InPlaceStack() {}
    InPlaceStack(const InPlaceStack&) = delete;
    InPlaceStack& operator=(const InPlaceStack&) = delete;
    ~InPlaceStack() {
        while (n_ > 0) slots_[--n_].v.~Stored();
    }

    void push(T v) {
        if (n_ < InPlace && more_.empty())
            new (&slots_[n_++].v) Stored(std::move(v));
        else
            more_.push_back(std::move(v));
    }
    T pop() {
        if (!more_.empty()) {
            T v = std::move(more_.back());
            more_.pop_back();
            return v;
        }
        Stored& s = slots_[--n_].v;
        T v = std::move(s);
        s.~Stored();
        return v;
    }
    Stored& top() { return more_.empty() ? slots_[n_ - 1].v : more_.back(); }
    bool empty() const { return n_ == 0 && more_.empty(); }
    std::size_t size() const { return n_ + more_.size(); }
    // Reverses the entries from the one at `from` (0 at the bottom) to the top.
    void reverseFrom(std::size_t from) {
        using std::swap;
        for (std::size_t i = from, j = size(); i + 1 < j; ++i, --j) swap(at(i), at(j - 1));
    }

private:
    Stored& at(std::size_t i) { return i < InPlace ? slots_[i].v : more_[i - InPlace]; }

    union Slot {
        Slot() {}
        ~Slot() {}
        Stored v;
    };
    Slot slots_[InPlace];
    std::size_t n_ = 0;  // slots in use; more_ is used only when all are
    std::vector<Stored> more_;
};

template <class Step>
class Worklist {
public:
    Worklist() = default;
    explicit Worklist(Step first) { steps_.push(std::move(first)); }

    // The steps run last in, first out.
    void push(Step s) { steps_.push(std::move(s)); }

    // Pushes the steps so that they run in the order written, all of them
    // before anything pushed earlier: then(a, b) runs a (and whatever a
    // pushes), then b.
    template <class... S>
    void then(S&&... s) {
        const std::size_t at = steps_.size();
        (steps_.push(Step(std::forward<S>(s))), ...);
        steps_.reverseFrom(at);
    }

    bool empty() const { return steps_.empty(); }

    // Takes the most recent step off and calls f(step, *this) until no step
    // is left. An exception from f leaves the remaining steps unrun.
    template <class F>
    void run(F&& f) {
        while (!steps_.empty()) f(steps_.pop(), *this);
    }

private:
    InPlaceStack<Step> steps_;
};

// The values computed so far by a walk, most recent on top.
template <class V>
using Results = InPlaceStack<V>;

}  // namespace pavo::detail
