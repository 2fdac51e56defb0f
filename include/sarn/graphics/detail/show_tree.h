// The text form of a tree, written from a worklist (see worklist.h).
//
// A step is a node to show at a precedence, or text to append once every
// step pushed before it has been written (an operator between operands, a
// closing parenthesis). Showing a node appends its own leading text at once
// and pushes the rest, so the text grows in exactly the order of the
// recursive definition, and a failure raised by a node stops it at the same
// place.
#pragma once

#include <string>
#include <string_view>

#include "sarn/graphics/detail/worklist.h"

namespace pavo::detail {

template <class T>
struct ShowStep {
    const T* node;  // null for text
    int d;
    std::string_view text;  // a literal: it outlives the walk
};

template <class T>
using ShowSteps = Worklist<ShowStep<T>>;

template <class T>
ShowStep<T> shownAt(int d, const T& node) {
    return {&node, d, {}};
}
template <class T>
ShowStep<T> written(std::string_view text) {
    return {nullptr, 0, text};
}

// Appends the text of `root` at precedence d. `expand(node, d, steps)` shows
// one node: it appends the node's leading text to `out` and pushes its parts.
template <class T, class Expand>
void showTree(std::string& out, int d, const T& root, Expand expand) {
    ShowSteps<T> steps(shownAt(d, root));
    steps.run([&](ShowStep<T> s, ShowSteps<T>& w) {
        if (s.node)
            expand(*s.node, s.d, w);
        else
            out += s.text;
    });
}

// The steps of `l op r` for an infix constructor of level p (`op` with its
// surrounding spaces, e.g. " `Union` "): both operands at p + 1, the whole
// in parentheses when d > p.
template <class T>
void showInfixSteps(std::string& out, ShowSteps<T>& w, int d, int p, std::string_view op,
                    const T& l, const T& r) {
    const bool paren = d > p;
    if (paren) out += '(';
    w.then(shownAt(p + 1, l), written<T>(op), shownAt(p + 1, r), written<T>(paren ? ")" : ""));
}

}  // namespace pavo::detail
