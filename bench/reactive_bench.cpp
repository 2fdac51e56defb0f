// Samples the demonstrations' paddle-ball scene offline (two integral /
// stepAccum pairs with `when` bounce tests, the mouse, and a five-region
// picture), read at every tick. Reports nanoseconds per sample and the peak
// resident memory after 10^4 and after 10^6 samples (one process: flat
// memory means the second figure is barely above the first). Last, the same
// scene as a hand-written loop over the same input, which builds the same
// pictures: its time per sample, the engine's time over it, and the samples
// at which the two pictures' ball or paddle differ.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "sarn/animation/Graphics.h"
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

// The paddle-ball scene written out by hand: each position is stepped from
// the one before by its velocity (forward Euler), each velocity turns one
// sample after its bounce test becomes true, and the paddle follows the mouse
// one sample after each move, as the scene's behaviours do. The walls are made
// once; the paddle and the ball are made at every tick.
struct Loop {
    geo::Picture walls = [] {
        auto bar = [](float x, float y, float w, float h) {
            return geo::Picture::Region(
                pavo::Blue,
                geo::Region::Translate({x, y}, geo::Region::Shape(geo::Shape::Rectangle(w, h))));
        };
        return geo::Picture::Over(
            geo::Picture::Over(bar(0.0f, 1.7f, 4.4f, 0.05f), bar(-2.2f, 0.0f, 0.05f, 3.4f)),
            bar(2.2f, 0.0f, 0.05f, 3.4f));
    }();
    float v;
    float x = 0.0f, y = 0.0f, xv = v, yv = v, mx = 0.0f, next = 0.0f, t = 0.0f;
    bool xWas = false, yWas = false, xTurns = false, yTurns = false, moved = false;

    // Sample k of reactive_bench's input; the picture at a tick.
    std::optional<geo::Picture> sample(std::size_t k) {
        const float now = static_cast<float>(k % 10 == 0 ? k + 1 : k) / 100.0f;
        if (k > 0) {
            x = x + (now - t) * xv;
            y = y + (now - t) * yv;
            if (xTurns) xv = -xv;
            if (yTurns) yv = -yv;
            if (moved) mx = next;
        }
        t = now;
        const bool xIs = (x > 2.0f) || (x < -2.0f);
        const bool yIs =
            (y > 1.5f) || ((y > -2.0f) && (y < -1.5f) && (mx > x - 0.25f) && (mx < x + 0.25f));
        xTurns = xIs && !xWas;
        yTurns = yIs && !yWas;
        xWas = xIs;
        yWas = yIs;
        moved = k % 10 == 0;
        if (moved) {
            const std::int64_t px = 300 + static_cast<std::int64_t>(k / 10 % 200) - 100;
            next = gPtToPt({px, 420}).first;
            return std::nullopt;
        }
        geo::Picture paddle = geo::Picture::Region(
            pavo::Red, geo::Region::Translate(
                           {mx, -1.7f}, geo::Region::Shape(geo::Shape::Rectangle(0.5f, 0.05f))));
        geo::Picture ball = geo::Picture::Region(
            pavo::Yellow,
            geo::Region::Translate({x, y}, geo::Region::Shape(geo::Shape::Ellipse(0.2f, 0.2f))));
        return geo::Picture::Over(geo::Picture::Over(walls, std::move(paddle)), std::move(ball));
    }
};

// The ball's and the paddle's offsets in a frame of either.
bool sameMoves(const geo::Picture& a, const geo::Picture& b) {
    return a.lower().region().offset() == b.lower().region().offset() &&
           a.upper().lower().region().offset() == b.upper().lower().region().offset();
}

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// n samples of the loop, or of the scene, its pictures turned into graphics
// or not: nanoseconds since start.
double byHand(std::size_t n, bool graphics, Clock::time_point start) {
    Loop loop{.v = 1.0f};
    long painted = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (std::optional<geo::Picture> f = loop.sample(k)) {
            if (graphics) (void)animation::picToGraphic(*f);
            painted += regions(*f);
        }
    }
    const double ns = nsSince(start);
    if (painted != 5 * static_cast<long>(n - (n + 9) / 10)) std::abort();
    return ns;
}
double byEngine(std::size_t n, bool graphics, Clock::time_point start) {
    long painted = 0;
    if (graphics) {
        Reader<Occ<pavo::Graphic>> frames(
            snapshot_(sample, lift1(animation::picToGraphic, scene(1.0f, false)))(input()));
        for (std::size_t k = 0; k < n; ++k) {
            frames.next();
            // The graphic is made when it is read, as the run loop reads it.
            const Occ<pavo::Graphic>& f = frames.value();
            if (f) {
                (void)f->get();
                ++painted;
            }
        }
        painted *= 5;
    } else {
        Reader<Occ<geo::Picture>> frames(snapshot_(sample, scene(1.0f, false))(input()));
        for (std::size_t k = 0; k < n; ++k) {
            frames.next();
            const Occ<geo::Picture>& f = frames.value();
            if (f) painted += regions(f->get());
        }
    }
    const double ns = nsSince(start);
    if (painted != 5 * static_cast<long>(n - (n + 9) / 10)) std::abort();
    return ns;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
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
                shared ? "memoised positions:" : "paddleball:        ", n, ns, peakKb(), painted,
                static_cast<unsigned long long>(memoCounts().misses - m0.misses),
                static_cast<double>(detail::RcObj::made() - made0) / static_cast<double>(n));
        }
    }
    // The hand-written loop against the scene, 10^6 samples each, alternately
    // three times (the fastest run of each): the pictures alone, and each
    // picture turned into a graphic, the work of the run loop's frame.
    const std::size_t n = counts[1];
    for (bool graphics : {false, true}) {
        double engineNs = 1e30, loopNs = 1e30;
        for (int round = 0; round < 3; ++round) {
            auto start = std::chrono::steady_clock::now();
            loopNs = std::min(loopNs, byHand(n, graphics, start));
            start = std::chrono::steady_clock::now();
            engineNs = std::min(engineNs, byEngine(n, graphics, start));
        }
        std::printf(
            "hand-written loop%s: %zu samples: %.1f ns per sample; paddleball %.1f ns, %.3fx the "
            "loop\n",
            graphics ? ", picToGraphic at every frame" : "", n, loopNs / static_cast<double>(n),
            engineNs / static_cast<double>(n), engineNs / loopNs);
    }
    // The two compared, tick by tick.
    std::size_t differ = 0;
    Loop loop{.v = 1.0f};
    Reader<Occ<geo::Picture>> frames(snapshot_(sample, scene(1.0f, false))(input()));
    for (std::size_t k = 0; k < n; ++k) {
        frames.next();
        std::optional<geo::Picture> mine = loop.sample(k);
        const Occ<geo::Picture>& f = frames.value();
        if (mine.has_value() != f.has_value() || (f && !sameMoves(f->get(), *mine))) ++differ;
    }
    std::printf("hand-written loop: its pictures and the scene's differ at %zu samples\n", differ);
    return 0;
}
