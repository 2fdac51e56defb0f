#include "graphics/detail/float_env.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE__))
#include <xmmintrin.h>
#endif

namespace pavo::detail {

bool subnormalsFlushed() {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE__))
    // MXCSR bit 15 flushes subnormal results to zero, bit 6 reads subnormal
    // operands as zero. Linking with -ffast-math sets both at start-up
    // (crtfastmath.o), whatever flags compiled the toolkit's own files.
    constexpr unsigned flushToZero = 1u << 15, denormalsAreZero = 1u << 6;
    return (_mm_getcsr() & (flushToZero | denormalsAreZero)) != 0;
#elif defined(__aarch64__)
    unsigned long fpcr;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    return (fpcr & (1ul << 24)) != 0;  // FZ
#else
    return false;
#endif
}

void warnIfSubnormalsFlushed() {
    static std::atomic<bool> warned{false};
    if (warned.load(std::memory_order_relaxed) || !subnormalsFlushed()) return;
    if (warned.exchange(true)) return;
    static const char line[] =
        "sarn: subnormal floats are flushed to zero in this program (was it built or linked "
        "with -ffast-math?); results will not be exact\n";
    std::fwrite(line, 1, std::strlen(line), stderr);
    std::fflush(stderr);
}

}  // namespace pavo::detail
