// Small blocks from per-size free lists, for the nodes that a running scene
// makes and frees at every sample (regions, pictures and the reactive
// engine's objects): the general heap's bookkeeping costs more than the node
// itself.
#pragma once

#include <cstddef>
#include <memory>

namespace pavo::detail {

// A block of at least `bytes`; freed with the same size, by any thread.
void* poolAllocate(std::size_t bytes);
void poolFree(void* p, std::size_t bytes) noexcept;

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
