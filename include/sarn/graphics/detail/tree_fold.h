// One value per node of a tree, computed from a worklist (see worklist.h):
// the conversions of regions and pictures.
//
// The walk visits a node with a context (a composed frame, say). The visit
// either gives the node's value outright, hands the node over to one part
// whose value is the node's (a move or a scaling), or asks for two parts
// whose values a combining step then joins. Parts are computed in the order
// they are named, each completely before the next, as nested calls would.
#pragma once

#include <utility>

#include "sarn/graphics/detail/worklist.h"

namespace pavo::detail {

template <class T, class Ctx, class V>
class TreeFold {
public:
    // The value of `root` in `ctx`. visit(node, ctx, fold) calls exactly one
    // of give, instead and join on `fold`; combine(op, a, b) joins the values
    // of the two parts of a join, in the order they were named.
    template <class Visit, class Combine>
    static V run(const T& root, Ctx ctx, Visit&& visit, Combine&& combine) {
        TreeFold fold;
        fold.steps_.push(Step{&root, std::move(ctx), 0});
        fold.steps_.run([&](Step s, Worklist<Step>&) {
            if (s.node) {
                visit(*s.node, s.ctx, fold);
                return;
            }
            V b = fold.values_.pop();
            V a = fold.values_.pop();
            fold.values_.push(combine(s.op, std::move(a), std::move(b)));
        });
        return fold.values_.pop();
    }

    // The node's value.
    void give(V v) { values_.push(std::move(v)); }
    // The node's value is the value of `part` in `ctx`.
    void instead(const T& part, Ctx ctx) { steps_.push(Step{&part, std::move(ctx), 0}); }
    // The node's value is combine(op, value of a, value of b), a computed first.
    void join(unsigned char op, const T& a, Ctx ca, const T& b, Ctx cb) {
        steps_.then(Step{&a, std::move(ca), 0}, Step{&b, std::move(cb), 0},
                    Step{nullptr, Ctx{}, op});
    }

private:
    struct Step {
        const T* node;  // null for a combining step
        Ctx ctx;
        unsigned char op;
    };
    Worklist<Step> steps_;
    Results<V> values_;
};

}  // namespace pavo::detail
