// A switch over a switch, reached at every sample and read only at the end
// (a 'q' typed every 1,000th sample, no left press: both switches keep their
// first behaviour, which nobody else reaches). Reports the live engine
// objects and the peak resident memory at the end, and nanoseconds per
// sample. Flat memory means the figures barely depend on the sample count.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "peak_rss.h"
#include "sarn/reactive/Sarn.h"

using namespace sarn;

namespace {

InputStreams keysEveryThousandth() {
    std::size_t i = 0, j = 0;
    return InputStreams(Stream<Action>::generate([i]() mutable -> std::optional<Action> {
                            if (i++ % 1000 == 999)
                                return Action(pavo::Event(pavo::Key{U'q', true}));
                            return Action();
                        }),
                        Stream<Time>::generate([j]() mutable -> std::optional<Time> {
                            return static_cast<Time>(j++) / 100.0f;
                        }));
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t n = 400000;
    if (argc > 1) n = std::strtoull(argv[1], nullptr, 10);
    const Behavior<float> b =
        switchB(switchB(sarn::time, lbp >> constB(1.0f)), lbp >> constB(2.0f));
    const std::int64_t live0 = detail::RcObj::live();
    std::unique_ptr<Reader<float>> r;
    {
        const InputStreams in = keysEveryThousandth();
        r = std::make_unique<Reader<float>>(b(in));
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < n; ++k) r->next();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(n);
    const std::int64_t live = detail::RcObj::live() - live0;
    std::printf(
        "%zu samples reached, the last read (%g): %lld live engine objects, peak RSS %ld "
        "kB, %.1f ns per sample\n",
        n, static_cast<double>(r->value()), static_cast<long long>(live), bench::peakKb(), ns);
    return 0;
}
