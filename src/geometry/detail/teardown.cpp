#include "geometry/detail/teardown.h"

#include <utility>
#include <vector>

namespace geo::detail {

namespace {

constexpr int kMaxDepth = 256;

// Both are trivially destructible, so nodes released during the program's
// exit still find them usable.
thread_local int depth = 0;
thread_local std::vector<std::shared_ptr<const void>>* active = nullptr;

} // namespace

void releaseChildren(std::shared_ptr<const void> a, std::shared_ptr<const void> b) noexcept {
    if (!a && !b) return;
    if (active) {
        // A worklist is running further up: hand the children to it.
        if (a) active->push_back(std::move(a));
        if (b) active->push_back(std::move(b));
        return;
    }
    if (depth < kMaxDepth) {
        ++depth;
        a.reset();
        b.reset();
        --depth;
        return;
    }
    std::vector<std::shared_ptr<const void>> work;
    active = &work;
    if (a) work.push_back(std::move(a));
    if (b) work.push_back(std::move(b));
    while (!work.empty()) {
        std::shared_ptr<const void> n = std::move(work.back());
        work.pop_back();
        n.reset();  // its children join the worklist
    }
    active = nullptr;
}

} // namespace geo::detail
