// Releasing the children of a tree node without one nested call per level.
//
// Every tree of shared nodes that users can build deep (graphics, regions,
// pictures) lets go of its children through here from the node's destructor.
#pragma once

#include <memory>
#include <utility>

namespace pavo::detail {

// Drops a node's child handles (any may be empty). Shallow trees are
// released by plain recursion; past a fixed depth the rest of the release
// runs from one worklist, so a long chain of nodes owned one by one (a fold of
// many unions, pictures or overGraphics) cannot overflow the stack.
void releaseSome(std::shared_ptr<const void> a, std::shared_ptr<const void> b) noexcept;
// A leaf (a shape's region, a painted region's picture) has no children:
// its release makes no call.
inline void releaseChildren(std::shared_ptr<const void> a, std::shared_ptr<const void> b) noexcept {
    if (a || b) releaseSome(std::move(a), std::move(b));
}
inline void releaseChild(std::shared_ptr<const void> a) noexcept {
    if (a) releaseSome(std::move(a), nullptr);
}

}  // namespace pavo::detail
