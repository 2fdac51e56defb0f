// Copies of a definition through itself that a switch lets go of are freed,
// though each copy's stream and its integral refer to one another.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::size_t kSamples = 20000;
#else
constexpr std::size_t kSamples = 200000;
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
