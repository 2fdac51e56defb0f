#include "sarn/reactive/detail/stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define SARN_FIBER_NOTES 1
#endif

#if !defined(__x86_64__) && !defined(__aarch64__)
#include <ucontext.h>
#endif

namespace sarn::detail {

constinit thread_local std::uintptr_t stackFloor = UINTPTR_MAX;

namespace {

// What a guarded call may still use below the floor: the frames up to the
// next guarded call, a user's function called in between, and the unwinder
// while an exception is thrown.
constexpr std::size_t kRedZone = 128 * 1024;
// A segment: a guard area (inaccessible, so that running off the end traps
// rather than writes into whatever lies below) and the stack above it. Only
// the pages a recursion touches are ever made.
constexpr std::size_t kSegmentSize = 8u << 20;
constexpr std::size_t kGuardSize = 64 * 1024;
// Free segments a thread keeps for its next deep call, their pages still
// made: a deep definition is descended again at every sample.
constexpr int kKeptSegments = 32;

std::uintptr_t frameAddress() noexcept {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The floor of the thread's own stack.
std::uintptr_t threadStackFloor() noexcept {
    pthread_attr_t attr;
    void* low = nullptr;
    std::size_t size = 0;
    bool known = false;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        known = pthread_attr_getstack(&attr, &low, &size) == 0 && low && size > 0;
        pthread_attr_destroy(&attr);
    }
    if (!known) {
        // Nothing known (memory ran out asking): assume a small stack, so
        // that deep calls go onto segments early rather than too late.
        return frameAddress() - std::min<std::uintptr_t>(frameAddress(), 2 * kRedZone) + kRedZone;
    }
    // A thread with a small stack still leaves half of it to its own code.
    return reinterpret_cast<std::uintptr_t>(low) + std::min(kRedZone, size / 2);
}

// A segment's bookkeeping lives at its top, above the stack it gives.
struct Segment {
    Segment* next;  // in the thread's free list
    char* base;     // the mapping, guard area first
};

std::uintptr_t stackBottom(const Segment* s) noexcept {
    return reinterpret_cast<std::uintptr_t>(s->base) + kGuardSize;
}
// The stack grows down from just below the bookkeeping, 16-byte aligned.
std::uintptr_t stackTop(const Segment* s) noexcept {
    return reinterpret_cast<std::uintptr_t>(s) & ~std::uintptr_t(15);
}

constinit thread_local Segment* freeSegments = nullptr;
constinit thread_local int freeCount = 0;

void unmap(Segment* s) noexcept { munmap(s->base, kSegmentSize); }

// The free segments go with their thread. A key rather than a thread_local
// with a destructor: it is made before anything runs, and setting it never
// allocates.
void freeList(void* p) noexcept {
    for (auto* s = static_cast<Segment*>(p); s;) {
        Segment* n = s->next;
        unmap(s);
        s = n;
    }
    freeSegments = nullptr;
    freeCount = 0;
}
pthread_key_t makeKey() {
    pthread_key_t k;
    if (pthread_key_create(&k, &freeList) != 0) std::terminate();
    return k;
}
const pthread_key_t segmentsKey = makeKey();

Segment* takeSegment() {
    if (Segment* s = freeSegments) {
        freeSegments = s->next;
        --freeCount;
        pthread_setspecific(segmentsKey, freeSegments);
        return s;
    }
    void* m = mmap(nullptr, kSegmentSize, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    char* base = static_cast<char*>(m);
    if (mprotect(base, kGuardSize, PROT_NONE) != 0) {
        munmap(base, kSegmentSize);
        throw std::bad_alloc();
    }
    auto* s = reinterpret_cast<Segment*>(base + kSegmentSize - sizeof(Segment));
    s->next = nullptr;
    s->base = base;
    return s;
}

void giveBack(Segment* s) noexcept {
    if (freeCount >= kKeptSegments) {
        unmap(s);
        return;
    }
    s->next = freeSegments;
    freeSegments = s;
    ++freeCount;
    pthread_setspecific(segmentsKey, freeSegments);
}

// One call on a segment.
struct Run {
    void (*f)(void*);
    void* arg;
    std::exception_ptr failure;
#if SARN_FIBER_NOTES
    const void* outerBottom = nullptr;
    std::size_t outerSize = 0;
#endif
};

// The first function on a segment: nothing it calls unwinds past it.
void onSegment(void* p) noexcept {
    auto* r = static_cast<Run*>(p);
#if SARN_FIBER_NOTES
    __sanitizer_finish_switch_fiber(nullptr, &r->outerBottom, &r->outerSize);
#endif
    try {
        r->f(r->arg);
    } catch (...) {
        r->failure = std::current_exception();
    }
#if SARN_FIBER_NOTES
    __sanitizer_start_switch_fiber(nullptr, r->outerBottom, r->outerSize);
#endif
}

}  // namespace

}  // namespace sarn::detail

// callOnStack(arg, f, top): f(arg) with the stack pointer at top, back on
// the caller's stack when f returns. The frame pointer keeps the caller's
// stack, so that debuggers and unwinders walk from the segment back into it.
extern "C" void sarn_call_on_stack(void* arg, void (*f)(void*), void* top);

#if defined(__x86_64__)
asm(R"(
    .text
    .p2align 4
    .globl sarn_call_on_stack
    .hidden sarn_call_on_stack
    .type sarn_call_on_stack, @function
sarn_call_on_stack:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    movq %rdx, %rsp
    callq *%rsi
    movq %rbp, %rsp
    popq %rbp
    .cfi_def_cfa %rsp, 8
    retq
    .cfi_endproc
    .size sarn_call_on_stack, .-sarn_call_on_stack
    .section .note.GNU-stack,"",@progbits
    .text
)");
#elif defined(__aarch64__)
asm(R"(
    .text
    .p2align 2
    .globl sarn_call_on_stack
    .hidden sarn_call_on_stack
    .type sarn_call_on_stack, %function
sarn_call_on_stack:
    .cfi_startproc
    stp x29, x30, [sp, #-16]!
    .cfi_def_cfa_offset 16
    .cfi_offset x29, -16
    .cfi_offset x30, -8
    mov x29, sp
    .cfi_def_cfa_register x29
    mov sp, x2
    blr x1
    mov sp, x29
    .cfi_def_cfa_register sp
    ldp x29, x30, [sp], #16
    .cfi_def_cfa_offset 0
    .cfi_restore x29
    .cfi_restore x30
    ret
    .cfi_endproc
    .size sarn_call_on_stack, .-sarn_call_on_stack
    .section .note.GNU-stack,"",@progbits
    .text
)");
#else
namespace {
thread_local void (*ucF)(void*);
thread_local void* ucArg;
void ucEntry() { ucF(ucArg); }
}  // namespace
extern "C" void sarn_call_on_stack(void* arg, void (*f)(void*), void* top) {
    ucontext_t back, run;
    getcontext(&run);
    auto* s = reinterpret_cast<char*>(top);
    run.uc_stack.ss_sp = s - (sarn::detail::kSegmentSize - sarn::detail::kGuardSize - 64);
    run.uc_stack.ss_size = sarn::detail::kSegmentSize - sarn::detail::kGuardSize - 64;
    run.uc_link = &back;
    ucF = f;
    ucArg = arg;
    makecontext(&run, ucEntry, 0);
    swapcontext(&back, &run);
}
#endif

namespace sarn::detail {

void runOnFreshStack(void (*f)(void*), void* arg) {
    if (stackFloor == UINTPTR_MAX) stackFloor = threadStackFloor();
    if (frameAddress() >= stackFloor) {
        f(arg);
        return;
    }
    Segment* s = takeSegment();
    Run run{f, arg, nullptr};
    const std::uintptr_t outerFloor = stackFloor;
    stackFloor = stackBottom(s) + kRedZone;
#if SARN_FIBER_NOTES
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, reinterpret_cast<const void*>(stackBottom(s)),
                                   stackTop(s) - stackBottom(s));
#endif
    sarn_call_on_stack(&run, &onSegment, reinterpret_cast<void*>(stackTop(s)));
#if SARN_FIBER_NOTES
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
    stackFloor = outerFloor;
    giveBack(s);
    if (run.failure) std::rethrow_exception(std::move(run.failure));
}

}  // namespace sarn::detail
