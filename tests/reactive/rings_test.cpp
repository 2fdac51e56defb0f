// Copies of a definition through itself that a switch lets go of are freed,
// though each copy's stream and its integral refer to one another; so are
// rings that pass through no open end of a stream (an endless list of one
// element, an unread element holding its own stream), rings that only a
// freed ring's user function held, and the rings each hand-over drops, as
// they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

// The long runs' samples; kLong for the runs that look for rings through
// no open end.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::size_t kSamples = 20000, kLong = 20000;
#else
constexpr std::size_t kSamples = 200000, kLong = 100000;
#endif

// x = -3 + integral xv, where xv turns at each wall to the negation of the
// copy that `copy` makes of it, applied on the input after the turn.
struct Walls {
    Behavior<float> x{0.0f};
    Behavior<float> xv{0.0f};
};

Walls bouncingBetweenWalls() {
    auto w = std::make_shared<Walls>();
    w->xv = fixB<float>([w](const Behavior<float>& self) {
        w->x = -3.0f + integral(self);
        return switchB(constB(0.5f), when((w->x < -3.0f) || (w->x > 3.0f)) >> negate(self));
    });
    return *w;
}

// The position, as a behaviour that also holds the velocity it is built on
// (a definition through itself is held by its result, not by what was built
// inside it).
Behavior<float> heldWithItsVelocity(const Walls& w) {
    return Behavior<float>(std::function<Stream<float>(const InputStreams&)>(
        [w](const InputStreams& i) { return w.x(i); }));
}

// The same ball with every level of nesting a separate behaviour value, the
// last one plain.
Behavior<float> nestedLevel(int d, int depth) {
    if (d == depth) return constB(0.5f);
    Behavior<float> inner = nestedLevel(d + 1, depth);
    return fixB<float>([&inner](const Behavior<float>& self) {
        Behavior<float> x = -3.0f + integral(self);
        return switchB(constB(0.5f), when((x < -3.0f) || (x > 3.0f)) >> negate(inner));
    });
}

// A velocity that turns round on its own position, dropped by an untilB at
// every left press in favour of a fresh copy of the whole.
Behavior<float> droppedAtEachPress() {
    Behavior<float> turning = fixB<float>([](const Behavior<float>& v) {
        Behavior<float> y = integral(v);
        return switchB(constB(1.0f), when((y > 1.0f) || (y < -1.0f)) >> negate(v));
    });
    return fixB<float>(
        [turning](const Behavior<float>& self) { return untilB(turning, lbp >> self); });
}

struct Case {
    const char* name;
    std::function<Behavior<float>()> make;
    std::function<Action(std::size_t)> actions;
    float bound;  // every sample stays within [-bound, bound]
};

}  // namespace

TEST(Rings, DroppedCopiesAreFreedSoALongRunStaysFlat) {
    const Case cases[] = {
        {"one value, nested copies", [] { return heldWithItsVelocity(bouncingBetweenWalls()); },
         [](std::size_t) { return tick(); }, 3.5f},
        {"separate levels", [] { return -3.0f + integral(nestedLevel(0, 3)); },
         [](std::size_t) { return tick(); }, 3.5f},
        {"dropped by untilB", [] { return droppedAtEachPress(); },
         [](std::size_t k) { return k % 37 == 5 ? leftPress() : tick(); }, 1.0f},
        {"a step of its own snapshot, its values dropped at each sample",
         [] {
             return fixB<float>(
                 [](const Behavior<float>& b) { return step(1.0f, snapshot_(sample, -b)); });
         },
         [](std::size_t) { return tick(); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Reader<float>> r;
        {
            InputStreams in =
                endless(c.actions, [](std::size_t k) { return static_cast<Time>(k) / 2.0f; });
            r = std::make_unique<Reader<float>>(c.make()(in));
        }
        auto run = [&](std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_TRUE(r->next());
                ASSERT_LE(r->value(), c.bound);
                ASSERT_GE(r->value(), -c.bound);
            }
        };
        run(1000);
        const std::int64_t liveEarly = detail::RcObj::live();
        run(kSamples);
        EXPECT_LE(detail::RcObj::live(), liveEarly + 100);
    }
}

TEST(Rings, TheNestedCopiesKeepTheirValues) {
    // Times k/2: the ball moves a quarter per sample, out to 3.5 and back to
    // -3, its copies nesting and being dropped on the way; the path repeats
    // every 52 samples.
    Walls w = bouncingBetweenWalls();
    Reader<float> r(w.x(endless([](std::size_t) { return tick(); },
                                [](std::size_t k) { return static_cast<Time>(k) / 2.0f; })));
    std::vector<float> xs;
    for (int k = 0; k < 2000; ++k) {
        ASSERT_TRUE(r.next());
        xs.push_back(r.value());
    }
    for (int k = 0; k <= 26; ++k) ASSERT_EQ(xs[k], -3.0f + 0.25f * static_cast<float>(k)) << k;
    for (int k = 26; k <= 52; ++k) ASSERT_EQ(xs[k], 3.5f - 0.25f * static_cast<float>(k - 26)) << k;
    for (std::size_t k = 52; k < xs.size(); ++k) ASSERT_EQ(xs[k], xs[k - 52]) << k;
}

// ---- a definition through itself is held like any behaviour ------------------------------

TEST(Rings, APieceKeptAloneKeepsItsDefinition) {
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    {
        // Only the position built inside the velocity's definition is kept;
        // the velocity itself, fixB's result, is dropped at once.
        Behavior<float> x{0.0f};
        (void)fixB<float>([&x](const Behavior<float>& self) {
            x = -3.0f + integral(self);
            return switchB(constB(0.5f), when((x < -3.0f) || (x > 3.0f)) >> negate(self));
        });
        detail::RcObj::collectRings();
        // The same path as the ball held with its velocity.
        Walls w = bouncingBetweenWalls();
        const InputStreams in = endless([](std::size_t) { return tick(); },
                                        [](std::size_t k) { return static_cast<Time>(k) / 2.0f; });
        EXPECT_EQ(x(in).take(300), w.x(in).take(300));
    }
    detail::RcObj::collectRings();
    EXPECT_EQ(detail::RcObj::live(), before);
}

TEST(Rings, EveryFormOfSelfReferenceIsFreedOnceDropped) {
    // The forms a definition looks at itself in, each built, sampled and
    // dropped with nothing of it kept: all of it is freed.
    const Case cases[] = {
        {"only a piece kept",
         [] {
             Behavior<float> x{0.0f};
             (void)fixB<float>([&x](const Behavior<float>& self) {
                 x = integral(self);
                 return switchB(constB(1.0f), when(x > 1.0f) >> negate(self));
             });
             return x;
         },
         [](std::size_t) { return tick(); }, 100.0f},
        {"through a snapshot",
         [] {
             return fixB<float>(
                 [](const Behavior<float>& b) { return step(1.0f, snapshot_(sample, -b)); });
         },
         [](std::size_t) { return tick(); }, 1.0f},
        {"through a switch", [] { return heldWithItsVelocity(bouncingBetweenWalls()); },
         [](std::size_t) { return tick(); }, 3.5f},
        {"through an integral",
         [] {
             return fixB<float>(
                 [](const Behavior<float>& x) { return integral(0.5f * (1.0f - x)); });
         },
         [](std::size_t) { return tick(); }, 1.0f},
        {"handed on as an occurrence's value", [] { return droppedAtEachPress(); },
         [](std::size_t k) { return k % 37 == 5 ? leftPress() : tick(); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detail::RcObj::collectRings();
        const std::int64_t before = detail::RcObj::live();
        {
            InputStreams in =
                endless(c.actions, [](std::size_t k) { return static_cast<Time>(k) / 8.0f; });
            Reader<float> r(c.make()(in));
            for (int k = 0; k < 500; ++k) {
                ASSERT_TRUE(r.next());
                ASSERT_LE(std::abs(r.value()), c.bound);
            }
        }
        detail::RcObj::collectRings();
        EXPECT_EQ(detail::RcObj::live(), before);
    }
}

// ---- rings that pass through no open end -------------------------------------------------

namespace {

// A program run on endless input with a left press at every `period`-th
// sample, each sample reached and, where `read`, read.
struct LongRun {
    const char* name;
    std::function<Behavior<float>()> make;
    std::size_t period;
    bool read;
};

// The most engine objects live at any sample of a run of n samples after
// the first 1,000, over those live after the first 1,000; and over those
// live before the program was built, once it is dropped. A ring freed only
// by a look now and then shows in the first; one that is never freed, in
// the second.
struct Counts {
    std::int64_t growth = 0, left = 0;
};

template <class T>
Counts countsOf(const Behavior<T>& b, std::size_t period, bool read, std::size_t n) {
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    Counts counts;
    {
        std::unique_ptr<Reader<T>> r;
        {
            InputStreams in = endless(
                [period](std::size_t k) { return k % period == period - 1 ? leftPress() : tick(); },
                [](std::size_t k) { return static_cast<Time>(k) / 100.0f; });
            r = std::make_unique<Reader<T>>(b(in));
        }
        std::int64_t early = 0;
        for (std::size_t k = 0; k < 1000 + n; ++k) {
            EXPECT_TRUE(r->next());
            if (read) (void)r->value();
            if (k == 1000) early = detail::RcObj::live();
            if (k >= 1000) counts.growth = std::max(counts.growth, detail::RcObj::live() - early);
        }
    }
    detail::RcObj::collectRings();
    counts.left = detail::RcObj::live() - before;
    return counts;
}
// The same, with the program built in the count too.
Counts countsOf(const LongRun& c, std::size_t n) {
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    Counts counts = countsOf(c.make(), c.period, c.read, n);
    detail::RcObj::collectRings();
    counts.left = detail::RcObj::live() - before;
    return counts;
}

// A switch over an integral of itself that hands over to a constant at
// every press: the elements before the first one hold the integral, which
// holds the switch's first element.
Behavior<float> switchAwayFromOwnIntegral() {
    return fixB<float>(
        [](const Behavior<float>& s) { return switchB(integral(s), lbp >> constB(1.0f)); });
}

// An endless list of one behaviour, switched into at every sample, made
// anew at every sample.
Behavior<float> oneElementCycleAtEverySample() {
    return switchB(
        sarn::time, sample >>= [](Unit) {
            return switchB(sarn::time,
                           withElem_(sample, List<Behavior<float>>::cycle({sarn::time})));
        });
}

}  // namespace

TEST(Rings, RingsThroughNoOpenEndStayFlatWhileRunningAndAreFreedAfter) {
    const LongRun runs[] = {
        {"an endless list of one element, made at every sample", oneElementCycleAtEverySample, 1000,
         true},
        {"an endless list of one element, switched into at every sample",
         [] {
             return switchB(constB(0.0f),
                            withElem_(sample, List<Behavior<float>>::cycle({sarn::time})));
         },
         1000, true},
        {"a switch away from its own integral, reached and not read",
         [] { return replace(2.0f, switchAwayFromOwnIntegral()); }, 100, false},
        {"the same, pressed often", [] { return replace(2.0f, switchAwayFromOwnIntegral()); }, 7,
         false},
        {"the same, read", switchAwayFromOwnIntegral, 100, true},
    };
    for (const LongRun& c : runs) {
        const Counts n = countsOf(c, kLong);
        // A hand-over whose behaviour is never read holds the input from its
        // sample on, two cells a sample, until the next press drops it.
        EXPECT_LE(n.growth, 100 + 2 * static_cast<std::int64_t>(c.period)) << c.name;
        EXPECT_EQ(n.left, 0) << c.name;
    }
}

TEST(Rings, ARingHeldOnlyByAUserFunctionInsideADroppedRingIsFreed) {
    // The ball's ring is held by a stream function of the user's, which the
    // collector cannot see into; that function is held by a ring of its own.
    // Only once a look has freed the outer ring is the inner one held by
    // nothing: the collector looks again until a look frees nothing.
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    {
        const Behavior<float> held = heldWithItsVelocity(bouncingBetweenWalls());
        const Behavior<float> outer = fixB<float>(
            [&held](const Behavior<float>& self) { return switchB(held, lbp >> self); });
        Reader<float> r(
            outer(endless([](std::size_t k) { return k % 50 == 5 ? leftPress() : tick(); },
                          [](std::size_t k) { return static_cast<Time>(k) / 2.0f; })));
        for (int k = 0; k < 300; ++k) {
            ASSERT_TRUE(r.next());
            ASSERT_LE(std::abs(r.value()), 3.5f);
        }
    }
    detail::RcObj::collectRings();
    EXPECT_EQ(detail::RcObj::live(), before);
}

TEST(Rings, RingsDroppedAtEachHandOverAreFreedAsTheyGo) {
    // Each press (each sample, for the step) drops a ring: a copy of a
    // definition through itself, or a value that holds one. The hand-over
    // asks for a look, so they never pile up between the looks that come
    // after enough new objects.
    const LongRun runs[] = {
        {"untilB", droppedAtEachPress, 37, true},
        {"step",
         [] {
             return fixB<float>(
                 [](const Behavior<float>& b) { return step(1.0f, snapshot_(sample, -b)); });
         },
         37, true},
    };
    for (const LongRun& c : runs) {
        const Counts n = countsOf(c, 20000);
        EXPECT_LE(n.growth, 100) << c.name;
        EXPECT_EQ(n.left, 0) << c.name;
    }
    // A step whose values are behaviours: each press carries a fresh copy
    // of a definition through itself, shown until the next press drops it.
    const Counts n = countsOf(step(
                                  constB(0.0f), lbp >>= [](Unit) { return droppedAtEachPress(); }),
                              37, true, 20000);
    EXPECT_LE(n.growth, 100) << "a step of behaviours";
    EXPECT_EQ(n.left, 0) << "a step of behaviours";
}

TEST(Rings, AnEndlessListUnderACacheIsReadAndFreed) {
    // A cache keeps its nodes alive from the open end of its stream; an
    // endless list has no open end, only a ring of cells.
    for (const std::vector<float>& xs : {std::vector<float>{1}, std::vector<float>{1, 2, 3}}) {
        const std::int64_t left = engineObjectsLeftBy([&xs] {
            const Behavior<float> listed(std::function<Stream<float>(const InputStreams&)>(
                [xs](const InputStreams&) { return Stream<float>::cycle(xs); }));
            const Behavior<float> cached = memoB(listed);
            const Stream<float> s = cached(endlessTicks());
            for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(s.at(k), xs[k % xs.size()]);
        });
        EXPECT_EQ(left, 0) << xs.size();
    }
}
