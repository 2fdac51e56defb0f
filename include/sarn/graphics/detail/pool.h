// Small blocks from per-size free lists, for the nodes that a running scene
// makes and frees at every sample (regions, pictures and the reactive
// engine's objects): the general heap's bookkeeping costs more than the node
// itself.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace pavo::detail {

// Classes of kPoolStep bytes up to 512; larger blocks come from the heap. A
// block freed by another thread joins that thread's list: blocks are only
// ever reused, never returned, so that is as good as any. Under
// AddressSanitizer every block is its own allocation, so that a use after
// free is caught.
inline constexpr std::size_t kPoolStep = 16, kPoolClasses = 33;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
struct PoolBlock {
    PoolBlock* next;
};
extern thread_local constinit PoolBlock* poolLists[kPoolClasses];
// The first block of a fresh slab of class c, the others joining its list.
void* poolRefill(std::size_t c);

// A block of at least `bytes`; freed with the same size, by any thread. The
// common case is inline: a scene takes and gives back about fifteen blocks
// per sample.
inline void* poolAllocate(std::size_t bytes) {
    const std::size_t c = (bytes + kPoolStep - 1) / kPoolStep;
    if (!kPooled || c >= kPoolClasses) return ::operator new(bytes);
    if (PoolBlock* b = poolLists[c]) {
        poolLists[c] = b->next;
        return b;
    }
    return poolRefill(c);
}
inline void poolFree(void* p, std::size_t bytes) noexcept {
    const std::size_t c = (bytes + kPoolStep - 1) / kPoolStep;
    if (!kPooled || c >= kPoolClasses) {
        ::operator delete(p);
        return;
    }
    PoolBlock* b = static_cast<PoolBlock*>(p);
    b->next = poolLists[c];
    poolLists[c] = b;
}

// For std::allocate_shared: one node and its counts in one pooled block.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { poolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared with the node's block from the pool.
template <class T, class... A>
std::shared_ptr<const T> makePooled(A&&... a) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<A>(a)...);
}

}  // namespace pavo::detail
