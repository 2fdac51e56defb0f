// Samples the demonstrations' paddle-ball scene offline (two integral /
// stepAccum pairs with `when` bounce tests, the mouse, and a five-region
// picture), read at every tick. Reports nanoseconds per sample and the peak
// resident memory after 10^4 and after 10^6 samples (one process: flat
// memory means the second figure is barely above the first).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "peak_rss.h"
#include "sarn/demos/SarnEx.h"
#include "sarn/reactive/Sarn.h"

using namespace sarn;

namespace {

// The demonstrations' own paddle-ball scene (shared = false: each position
// is computed once per reader, as the scene is written), or, for comparison,
// the same walls and paddle over a ball whose positions are memoised, so that
// each is computed once for all its readers (the picture and both bounce
// tests).
Behavior<geo::Picture> scene(float v, bool shared) {
    if (!shared) return sarnex::paddleball(v);
    Behavior<float> mx = mouse.first;
    Behavior<float> x{0.0f}, y{0.0f};
    // The velocities themselves are not kept: the positions built inside
    // their definitions hold them.
    (void)fixB<float>([&](const Behavior<float>& self) {
        x = memoB(integral(self));
        return stepAccum(v, when((x > 2.0f) || (x < -2.0f)) >> negate);
    });
    (void)fixB<float>([&](const Behavior<float>& self) {
        y = memoB(integral(self));
        Behavior<bool> band = (y > -2.0f) && (y < -1.5f) && (mx > x - 0.25f) && (mx < x + 0.25f);
        return stepAccum(v, when((y > 1.5f) || band) >> negate);
    });
    Behavior<geo::Picture> ball = paint(yellow, translate({x, y}, ell(0.2f, 0.2f)));
    return over(over(sarnex::walls, sarnex::paddle), ball);
}

// Ticks at k/100 s; every 10th sample is a mouse move, which shares the time
// of the tick after it, as in a run loop's batch.
InputStreams input() {
    std::size_t i = 0, j = 0;
    return InputStreams(Stream<Action>::generate([i]() mutable -> std::optional<Action> {
                            std::size_t k = i++;
                            if (k % 10 == 0)
                                return Action(pavo::Event(pavo::MouseMove{
                                    {300 + static_cast<std::int64_t>(k / 10 % 200) - 100, 420}}));
                            return Action();
                        }),
                        Stream<Time>::generate([j]() mutable -> std::optional<Time> {
                            std::size_t k = j++;
                            return static_cast<Time>(k % 10 == 0 ? k + 1 : k) / 100.0f;
                        }));
}

int regions(const geo::Picture& p) {
    switch (p.kind()) {
    case geo::Picture::Kind::Region: return 1;
    case geo::Picture::Kind::Over: return regions(p.upper()) + regions(p.lower());
    default: return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t counts[] = {10000, 1000000};
    if (argc > 1) counts[1] = std::strtoull(argv[1], nullptr, 10);
    for (bool shared : {false, true}) {
        for (std::size_t n : counts) {
            Behavior<geo::Picture> b = scene(1.0f, shared);
            MemoCounts m0 = memoCounts();
            const std::int64_t made0 = detail::RcObj::made();
            auto start = std::chrono::steady_clock::now();
            long painted = 0;
            {
                // The frames: the scene's picture at every tick.
                Reader<Occ<geo::Picture>> frames(snapshot_(sample, b)(input()));
                for (std::size_t k = 0; k < n; ++k) {
                    frames.next();
                    const Occ<geo::Picture>& f = frames.value();
                    if (f) painted += regions(f->get());
                }
            }
            double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                    .count() /
                static_cast<double>(n);
            std::printf(
                "%s %8zu samples: %7.1f ns per sample, peak RSS %6ld kB, %ld regions drawn, %llu "
                "cache misses, %.1f "
                "cells and thunks per sample\n",
                shared ? "memoised positions:" : "paddleball:        ", n, ns, bench::peakKb(),
                painted, static_cast<unsigned long long>(memoCounts().misses - m0.misses),
                static_cast<double>(detail::RcObj::made() - made0) / static_cast<double>(n));
        }
    }
    return 0;
}
