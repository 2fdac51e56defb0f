#include "sarn/graphics/detail/pool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace pavo::detail {

// The lists a thread works from live in its own storage (poolThread), not
// here, so that the inline paths reach them in one step; a heap keeps them
// only while no thread holds it.
struct PoolHeap {
    // Blocks of this heap freed by other threads, pushed by any thread and
    // taken whole by the holder.
    std::atomic<PoolBlock*> remote[kPoolClasses] = {};
    PoolBlock* saved[kPoolClasses] = {};
    // The part of each class's newest slab not yet cut into blocks. A slab is
    // cut a page at a time, so blocks that are never needed cost no memory.
    char* uncut[kPoolClasses] = {};
    char* uncutEnd[kPoolClasses] = {};
    PoolHeap* nextLeft = nullptr;
};

thread_local constinit PoolThread poolThread = {};

namespace {

constexpr std::size_t kSlabsPerSegment = 16, kSegmentBytes = kSlabsPerSegment * kPoolSlabBytes;
// Blocks start one step past the slab's start, where its owner is written, so
// every block keeps the step's 16-byte alignment.
constexpr std::size_t kSlabHeader = kPoolStep;
static_assert(sizeof(PoolSlab) <= kSlabHeader);
constexpr std::size_t kCutBytes = 4096;

// Taken to make a slab or a heap, to take the blocks of ended threads before
// making a slab, and when a thread ends: never on the inline paths.
std::mutex poolLock;
// Heaps of threads that have ended, for the next ones; changed under the
// lock, read without it only to see whether there are any.
std::atomic<PoolHeap*> leftHeaps = nullptr;
char* segmentNext = nullptr;  // slabs are made sixteen at a time, one heap allocation
char* segmentEnd = nullptr;
PoolCounts counts;

// A new slab owned by h. Segments are never given back: a slab's blocks stay
// its owner's for the program's life.
char* newSlab(PoolHeap* h) {
    std::lock_guard lock(poolLock);
    if (segmentNext == segmentEnd) {
        segmentNext =
            static_cast<char*>(::operator new(kSegmentBytes, std::align_val_t(kPoolSlabBytes)));
        segmentEnd = segmentNext + kSegmentBytes;
    }
    char* slab = segmentNext;
    segmentNext += kPoolSlabBytes;
    ++counts.slabs;
    reinterpret_cast<PoolSlab*>(slab)->owner = h;
    return slab;
}

void leave(PoolHeap* h) {
    std::lock_guard lock(poolLock);
    h->nextLeft = leftHeaps.load(std::memory_order_relaxed);
    leftHeaps.store(h, std::memory_order_relaxed);
}

// At the end of a thread that held a heap (after its thread_local objects
// are destroyed, so what they freed is on the lists): the heap and its lists
// are left for another thread. A free that comes later still finds the heap
// through its slab and joins its remote list.
void threadEnds(void* p) noexcept {
    PoolHeap* h = static_cast<PoolHeap*>(p);
    PoolThread& t = poolThread;
    if (t.heap != h) return;
    for (std::size_t c = 0; c < kPoolClasses; ++c) {
        h->saved[c] = t.lists[c];
        t.lists[c] = nullptr;
    }
    t.heap = nullptr;
    leave(h);
}

// Before a thread makes a slab, the free blocks of class c that a thread
// which has ended left behind: its lists, or what others freed since. They
// stay their heap's blocks, and are freed back to it, from where a later
// refill (this one's or the heap's next holder's) takes them again.
PoolBlock* fromLeftHeaps(std::size_t c) {
    if (!leftHeaps.load(std::memory_order_relaxed)) return nullptr;
    std::lock_guard lock(poolLock);
    for (PoolHeap* h = leftHeaps.load(std::memory_order_relaxed); h; h = h->nextLeft) {
        if (PoolBlock* b = h->saved[c]) {
            h->saved[c] = nullptr;
            return b;
        }
        if (h->remote[c].load(std::memory_order_relaxed))
            if (PoolBlock* b = h->remote[c].exchange(nullptr, std::memory_order_acquire)) return b;
    }
    return nullptr;
}

// The key whose per-thread value is the thread's heap; the system calls
// threadEnds with it when the thread ends (the main thread's heap is simply
// kept to the end of the process, for the frees of static objects).
pthread_key_t threadEndKey() {
    static const pthread_key_t key = [] {
        pthread_key_t k;
        if (pthread_key_create(&k, threadEnds) != 0) throw std::bad_alloc();
        return k;
    }();
    return key;
}

// A heap for this thread: one a thread has left, with its lists, or a new one.
void takeHeap(PoolThread& t) {
    const pthread_key_t key = threadEndKey();
    PoolHeap* h;
    {
        std::lock_guard lock(poolLock);
        if ((h = leftHeaps.load(std::memory_order_relaxed))) {
            leftHeaps.store(h->nextLeft, std::memory_order_relaxed);
        } else {
            h = new PoolHeap;
            ++counts.heaps;
        }
    }
    if (pthread_setspecific(key, h) != 0) {
        leave(h);
        throw std::bad_alloc();
    }
    for (std::size_t c = 0; c < kPoolClasses; ++c) {
        t.lists[c] = h->saved[c];
        h->saved[c] = nullptr;
    }
    t.heap = h;
}

}  // namespace

void* poolRefill(std::size_t c) {
    PoolThread& t = poolThread;
    if (!t.heap) {
        takeHeap(t);
        if (PoolBlock* b = t.lists[c]) {
            t.lists[c] = b->next;
            return b;
        }
    }
    PoolHeap& h = *t.heap;
    if (h.remote[c].load(std::memory_order_relaxed)) {
        PoolBlock* b = h.remote[c].exchange(nullptr, std::memory_order_acquire);
        t.lists[c] = b->next;
        return b;
    }
    // A request of no bytes still gets a block of its own.
    const std::size_t size = std::max<std::size_t>(c, 1) * kPoolStep;
    if (static_cast<std::size_t>(h.uncutEnd[c] - h.uncut[c]) < size) {
        if (PoolBlock* b = fromLeftHeaps(c)) {
            t.lists[c] = b->next;
            return b;
        }
        char* slab = newSlab(&h);
        h.uncut[c] = slab + kSlabHeader;
        h.uncutEnd[c] = slab + kSlabHeader + (kPoolSlabBytes - kSlabHeader) / size * size;
    }
    // One page's worth of blocks (at least one), the first returned and the
    // rest on the list.
    const std::size_t left = static_cast<std::size_t>(h.uncutEnd[c] - h.uncut[c]) / size;
    const std::size_t n = std::min(left, std::max<std::size_t>(1, kCutBytes / size));
    char* first = h.uncut[c];
    h.uncut[c] += n * size;
    PoolBlock*& head = t.lists[c];
    for (std::size_t i = n; i-- > 1;) {
        PoolBlock* b = reinterpret_cast<PoolBlock*>(first + i * size);
        b->next = head;
        head = b;
    }
    return first;
}

void poolFreeRemote(PoolBlock* b, std::size_t c) noexcept {
    std::atomic<PoolBlock*>& remote = poolOwner(b)->remote[c];
    PoolBlock* head = remote.load(std::memory_order_relaxed);
    do {
        b->next = head;
    } while (!remote.compare_exchange_weak(head, b, std::memory_order_release,
                                           std::memory_order_relaxed));
}

PoolCounts poolCounts() {
    std::lock_guard lock(poolLock);
    return counts;
}

}  // namespace pavo::detail
