// Releasing the children of a tree node without one nested call per level.
#pragma once

#include <memory>

namespace geo::detail {

// Drops a node's two child handles (either may be empty). Shallow trees are
// released by plain recursion; past a fixed depth the rest of the release
// runs from one worklist, so a long chain of nodes owned one by one (a fold of
// many unions or pictures) cannot overflow the stack.
void releaseChildren(std::shared_ptr<const void> a, std::shared_ptr<const void> b) noexcept;

} // namespace geo::detail
