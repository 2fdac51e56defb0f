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

#include <algorithm>
#include <utility>
#include <vector>

namespace pavo::detail {

template <class Step>
class Worklist {
public:
    Worklist() = default;
    explicit Worklist(Step first) { steps_.push_back(std::move(first)); }

    // The steps run last in, first out.
    void push(Step s) { steps_.push_back(std::move(s)); }

    // Pushes the steps so that they run in the order written, all of them
    // before anything pushed earlier: then(a, b) runs a (and whatever a
    // pushes), then b.
    template <class... S>
    void then(S&&... s) {
        const std::size_t at = steps_.size();
        (steps_.push_back(Step(std::forward<S>(s))), ...);
        std::reverse(steps_.begin() + static_cast<std::ptrdiff_t>(at), steps_.end());
    }

    bool empty() const { return steps_.empty(); }

    // Takes the most recent step off and calls f(step, *this) until no step
    // is left. An exception from f leaves the remaining steps unrun.
    template <class F>
    void run(F&& f) {
        while (!steps_.empty()) {
            Step s = std::move(steps_.back());
            steps_.pop_back();
            f(std::move(s), *this);
        }
    }

private:
    std::vector<Step> steps_;
};

// The values computed so far by a walk, most recent on top.
template <class V>
class Results {
public:
    void push(V v) { values_.push_back(std::move(v)); }
    V pop() {
        V v = std::move(values_.back());
        values_.pop_back();
        return v;
    }
    decltype(auto) top() { return values_.back(); } // a proxy for bool
    std::size_t size() const { return values_.size(); }

private:
    std::vector<V> values_;
};

} // namespace pavo::detail
