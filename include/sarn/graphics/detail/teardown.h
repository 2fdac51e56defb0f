// Releasing the children of a tree node without one nested call per level.
//
// Every tree of shared nodes that users can build deep (graphics, regions,
// pictures) lets go of its children through here from the node's destructor.
#pragma once

#include <memory>

namespace pavo::detail {

// Drops a node's child handles (any may be empty). Shallow trees are
// released by plain recursion; past a fixed depth the rest of the release
// runs from one worklist, so a long chain of nodes owned one by one (a fold of
// many unions, pictures or overGraphics) cannot overflow the stack.
void releaseChildren(std::shared_ptr<const void> a, std::shared_ptr<const void> b) noexcept;
void releaseChild(std::shared_ptr<const void> a) noexcept;

}  // namespace pavo::detail
