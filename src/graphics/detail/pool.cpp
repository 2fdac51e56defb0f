#include "sarn/graphics/detail/pool.h"

#include <new>

namespace pavo::detail {

namespace {

// Classes of 16 bytes up to 512; larger blocks come from the heap. A block
// freed by another thread joins that thread's list: blocks are only ever
// reused, never returned, so that is as good as any.
constexpr std::size_t kStep = 16, kClasses = 33;
struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* freeLists[kClasses] = {};
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block is its own allocation, so that a use
// after free is caught.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* poolAllocate(std::size_t bytes) {
    const std::size_t c = (bytes + kStep - 1) / kStep;
    if (!kPooled || c >= kClasses) return ::operator new(bytes);
    FreeBlock*& head = freeLists[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    // A slab of blocks of this size, kept for the program's life.
    constexpr std::size_t kPerSlab = 128;
    const std::size_t size = c * kStep;
    char* slab = static_cast<char*>(::operator new(size* kPerSlab));
    for (std::size_t i = 1; i < kPerSlab; ++i) {
        FreeBlock* b = reinterpret_cast<FreeBlock*>(slab + i * size);
        b->next = head;
        head = b;
    }
    return slab;
}

void poolFree(void* p, std::size_t bytes) noexcept {
    const std::size_t c = (bytes + kStep - 1) / kStep;
    if (!kPooled || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = freeLists[c];
    freeLists[c] = b;
}

}  // namespace pavo::detail
