#include "sarn/graphics/detail/pool.h"

namespace pavo::detail {

thread_local constinit PoolBlock* poolLists[kPoolClasses] = {};

void* poolRefill(std::size_t c) {
    // A slab of blocks of this size, kept for the program's life.
    constexpr std::size_t kPerSlab = 128;
    const std::size_t size = c * kPoolStep;
    char* slab = static_cast<char*>(::operator new(size* kPerSlab));
    PoolBlock*& head = poolLists[c];
    for (std::size_t i = 1; i < kPerSlab; ++i) {
        PoolBlock* b = reinterpret_cast<PoolBlock*>(slab + i * size);
        b->next = head;
        head = b;
    }
    return slab;
}

}  // namespace pavo::detail
