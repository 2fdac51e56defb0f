// The engine under the language: rings freed once nothing outside holds
// them, long chains freed and evaluated without recursion, and a value that
// needs itself failing with <<loop>>.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

void collect() { detail::RcObj::collectRings(); }

// The lagging ball: an integral of an expression of itself, a ring of
// streams once applied.
Behavior<float> lagging() {
    return fixB<float>([](const Behavior<float>& x) { return integral(3.0f * (mouse.first - x)); });
}

}  // namespace

TEST(Core, Smoke) {
    InputStreams in =
        InputStreams::fromLists({std::nullopt, std::nullopt, std::nullopt}, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(sarn::time(in).take(5), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ((sarn::time + 1.0f)(in).take(5), (std::vector<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(integral(sarn::time)(in).take(3), (std::vector<float>{0.0f, 1.0f, 3.0f}));
}

TEST(Core, ARingIsFreedWhenTheLastOutsideHandleGoes) {
    collect();
    const std::int64_t before = liveEngineObjects();
    {
        Stream<int> s = Stream<int>::cycle({1, 2, 3});
        EXPECT_EQ(s.take(7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    }
    {
        Behavior<float> x = lagging();
        Reader<float> r(x(endlessTicks()));
        for (int k = 0; k < 100; ++k) ASSERT_TRUE(r.next());
        EXPECT_GT(liveEngineObjects(), before);
    }
    collect();
    EXPECT_EQ(liveEngineObjects(), before);
}

TEST(Core, AStepOfItsOwnSnapshotIsFreed) {
    // Each stepped value stays pending until read, holding the step's own
    // stream.
    struct Case {
        const char* name;
        std::function<Behavior<float>()> make;
    };
    const Case cases[] = {
        {"step",
         [] {
             return fixB<float>(
                 [](const Behavior<float>& b) { return step(1.0f, snapshot_(sample, b + 1.0f)); });
         }},
        {"stepAccum",
         [] {
             return stepAccum(
                 1.0f, sample >> [](float x) { return x + 1.0f; });
         }},
    };
    for (const Case& c : cases) {
        collect();
        const std::int64_t before = liveEngineObjects();
        {
            const Behavior<float> b = c.make();
            Reader<float> r(b(endlessTicks()));
            for (int k = 0; k < 5; ++k) {
                ASSERT_TRUE(r.next());
                EXPECT_EQ(r.value(), static_cast<float>(k + 1)) << c.name;
            }
            // Reached, never read.
            for (int k = 0; k < 1000; ++k) ASSERT_TRUE(r.next());
        }
        collect();
        EXPECT_EQ(liveEngineObjects(), before) << c.name;
    }
}

TEST(Core, AnOutsideReferenceKeepsARing) {
    collect();
    const std::int64_t before = liveEngineObjects();
    std::optional<Reader<float>> r;
    {
        Behavior<float> x = lagging();
        r.emplace(x(endlessTicks()));
    }
    // The behaviour is gone; the reader alone holds the ring.
    for (int k = 0; k < 50; ++k) ASSERT_TRUE(r->next());
    const float at50 = r->value();
    collect();
    EXPECT_GT(liveEngineObjects(), before);
    for (int k = 0; k < 50; ++k) ASSERT_TRUE(r->next());
    EXPECT_EQ(r->value(), at50);  // the pointer never moved: x stays where it is
    r.reset();
    collect();
    EXPECT_EQ(liveEngineObjects(), before);

    // A list cycle held by its stream stays whole.
    Stream<int> s = Stream<int>::cycle({4, 5});
    collect();
    EXPECT_EQ(s.take(3), (std::vector<int>{4, 5, 4}));
}

TEST(Core, AMillionCellChainIsFreedAndReadAtFlatStack) {
    onSmallStack([] {
        // Engine objects are counted per thread: this one starts with none.
        EXPECT_EQ(liveEngineObjects(), 0);
        {
            Stream<float> s = integral(sarn::time)(endlessTicks());
            EXPECT_TRUE(s.has(1000000));
            EXPECT_GT(liveEngineObjects(), 1000000);
        }
        EXPECT_EQ(liveEngineObjects(), 0);
        // A pending chain a million steps long (a user's function is computed
        // only when read), read from its end.
        // (The behaviour's own node is an engine object too.)
        const Behavior<float> one = lift1([](float) { return 1.0f; }, sarn::time);
        const std::int64_t withNode = liveEngineObjects();
        EXPECT_EQ(integral(one)(ticksAt(std::vector<Time>(1000001, 1.0f))).at(1000000), 0.0f);
        EXPECT_EQ(liveEngineObjects(), withNode);
    });
    ChildResult r = runChild([] {
        onSmallStack([] {
            const float v =
                stepAccum(
                    0.0f, whileB(constB(true)) >> [](float n) { return n + 1.0f; })(endlessTicks())
                    .at(1000000);
            std::printf("%g", v);
        });
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "1e+06");
}

TEST(Core, AValueThatNeedsItselfFailsWithLoop) {
    ChildResult r = runChild([] {
        Behavior<float> b = fixB<float>([](const Behavior<float>& b) { return 1.0f + b; });
        (void)b(endlessTicks()).at(0);
    });
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.err.find("<<loop>>"), std::string::npos) << r.err;
}
