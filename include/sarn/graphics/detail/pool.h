// Small blocks from per-size free lists, for the nodes that a running scene
// makes and frees at every sample (regions, pictures and the reactive
// engine's objects): the general heap's bookkeeping costs more than the node
// itself.
//
// Each thread takes blocks from a heap of its own, without locking. Blocks
// come in aligned slabs whose first bytes name the heap that owns them, so a
// free finds the owner from the address alone: a block freed on its owner's
// thread goes straight back on that thread's list; one freed on another
// thread (a picture built here and dropped there) joins its owner's remote
// list, which the owner takes back whole when its own list runs dry. When a
// thread ends, its heap, with its lists and slabs, is left for the next
// thread that needs one, and until then its free blocks serve any thread
// before that thread makes a slab. So memory stays bounded by what is live
// at once, whichever threads make and drop the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace pavo::detail {

// Classes of kPoolStep bytes up to 512; larger blocks come from the heap.
// Under AddressSanitizer every block is its own allocation, so that a use
// after free is caught.
inline constexpr std::size_t kPoolStep = 16, kPoolClasses = 33;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
// A slab's size and alignment: the owner of any block is found by rounding
// its address down to this.
inline constexpr std::size_t kPoolSlabBytes = std::size_t(1) << 16;

struct PoolBlock {
    PoolBlock* next;
};
struct PoolHeap;  // a thread's slabs and remote lists; only the pool's source sees inside
struct PoolSlab {
    PoolHeap* owner;  // set once, when the slab is made; a heap outlives its thread
};
// The calling thread's lists of free blocks, and its heap (null before its
// first block and after the thread has handed its heap on). The blocks are
// mostly that heap's; some may be a left heap's, taken before making a slab.
struct PoolThread {
    PoolHeap* heap;
    PoolBlock* lists[kPoolClasses];
};
extern thread_local constinit PoolThread poolThread;

// The first block of class c once this thread's list of c is empty: from the
// heap's remote list, else from a slab (the thread's first call takes a heap).
void* poolRefill(std::size_t c);
// A block of class c whose owner is not this thread's heap.
void poolFreeRemote(PoolBlock* b, std::size_t c) noexcept;

inline PoolHeap* poolOwner(const void* p) noexcept {
    const auto slab = reinterpret_cast<std::uintptr_t>(p) & ~(kPoolSlabBytes - 1);
    return reinterpret_cast<const PoolSlab*>(slab)->owner;
}

// A block of at least `bytes`; freed with the same size, by any thread. The
// common case is inline: a scene takes and gives back about fifteen blocks
// per sample.
inline void* poolAllocate(std::size_t bytes) {
    const std::size_t c = (bytes + kPoolStep - 1) / kPoolStep;
    if (!kPooled || c >= kPoolClasses) return ::operator new(bytes);
    PoolThread& t = poolThread;
    if (PoolBlock* b = t.lists[c]) {
        t.lists[c] = b->next;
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
    PoolThread& t = poolThread;
    if (poolOwner(p) == t.heap) [[likely]] {
        b->next = t.lists[c];
        t.lists[c] = b;
        return;
    }
    poolFreeRemote(b, c);
}

// What the pool holds, over the whole process: slabs made and thread heaps
// made since it started (neither is ever given back). Both stay 0 when
// blocks are not pooled.
struct PoolCounts {
    std::size_t slabs = 0, heaps = 0;
};
PoolCounts poolCounts();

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
