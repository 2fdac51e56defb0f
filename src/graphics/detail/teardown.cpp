#include "sarn/graphics/detail/teardown.h"

#include <utility>

#include "sarn/graphics/detail/worklist.h"

namespace pavo::detail {

namespace {

constexpr int kMaxDepth = 256;

using Handle = std::shared_ptr<const void>;

// Both are trivially destructible, so nodes released during the program's
// exit still find them usable.
thread_local int depth = 0;
thread_local Worklist<Handle>* active = nullptr;

}  // namespace

void releaseSome(Handle a, Handle b) noexcept {
    if (active) {
        // A worklist is running further up: hand the children to it.
        if (a) active->push(std::move(a));
        if (b) active->push(std::move(b));
        return;
    }
    if (depth < kMaxDepth) {
        ++depth;
        a.reset();
        b.reset();
        --depth;
        return;
    }
    Worklist<Handle> work;
    active = &work;
    if (a) work.push(std::move(a));
    if (b) work.push(std::move(b));
    work.run([](Handle n, Worklist<Handle>&) { n.reset(); });  // its children join the worklist
    active = nullptr;
}

}  // namespace pavo::detail
