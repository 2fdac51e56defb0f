#pragma once

// The process's peak resident memory so far, for benchmarks that report it.
#include <sys/resource.h>

namespace bench {

inline long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace bench
