// The depth driver: builds one of the deep structures (tests/reactive/
// deep_structures.h) n levels deep, applies it to endless ticks, reads 100
// samples and frees it. Exits 0 and prints the last value when all went
// well; a definition that is too deep for the engine ends with a signal.
//   stack_depth_bench              lists the structures
//   stack_depth_bench NAME LEVELS [SAMPLES]  runs one (100 samples)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/reactive/deep_structures.h"

int main(int argc, char** argv) {
    const auto& all = sarntest::deepStructures();
    if (argc < 3) {
        for (const auto& s : all) std::printf("%s\n", s.name);
        return 0;
    }
    const int levels = std::atoi(argv[2]);
    const std::size_t samples = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 100;
    for (const auto& s : all) {
        if (std::strcmp(s.name, argv[1]) != 0) continue;
        float last = 0;
        {
            const std::vector<float> got = sarntest::firstSamples(s.make(levels), samples);
            if (!got.empty()) last = got.back();
        }
        std::printf("%s %d: %g\n", s.name, levels, static_cast<double>(last));
        return 0;
    }
    std::fprintf(stderr, "no structure %s\n", argv[1]);
    return 2;
}
