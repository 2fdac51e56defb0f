// What a stream has finished with it lets go of, though other readers of
// the same input go on: a long run of each case keeps its live engine
// objects flat, and once its readers are dropped they are back where they
// were before it began.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/reactive/Sarn.h"
#include "support/depth.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

constexpr std::size_t kSamples = kCheckedBuild ? 20000 : 100000;

// One sample of a run: every reader reaches its next element, and the ones
// the case reads are read.
using Sampling = std::function<void()>;

struct Case {
    const char* name;
    // The run's readers, on an input that the run alone holds.
    std::function<Sampling(const InputStreams&)> start;
};

// A reader of s that reads every element (read) or only reaches them.
template <class T>
Sampling following(Stream<T> s, bool read) {
    auto r = std::make_shared<Reader<T>>(std::move(s));
    return [r, read] {
        ASSERT_TRUE(r->next());
        if (read) (void)r->value();
    };
}
Sampling both(Sampling a, Sampling b) {
    return [a, b] {
        a();
        b();
    };
}

const Case cases[] = {
    // The snapshot is computed in place inside the event's tree, its event
    // read as it goes; past the event's end (the input's actions end before
    // its times) its elements are all the one failed value, and what it
    // followed of time must go, or every later sample time stays.
    {"a snapshot in a tree, past its event's end",
     [](const InputStreams& in) {
         return both(following(sarn::time(in), true),
                     following((snapshot_(lbp, sarn::time) >> 1.0f)(in), false));
     }},
    {"a snapshot of a mapped event in a tree, past its event's end",
     [](const InputStreams& in) {
         const Event<Time> e = snapshot_(
             lbp >>= [](Unit) { return 1.0f; }, sarn::time);
         return both(following(sarn::time(in), true), following((e >> 2.0f)(in), false));
     }},
    // The integral's reader runs a sample ahead and reads nothing: each step
    // waits for its integrand's sample, which the other reader computes
    // right after; a step must be computed once its inputs are known, or
    // each element holds the one before, back to the start.
    {"an unread integral ahead of a reader of its integrand",
     [](const InputStreams& in) {
         const Behavior<float> m = memoB(lift1([](float t) { return 2.0f * t; }, sarn::time));
         return both(following(integral(m)(in).drop(1), false), following(m(in), true));
     }},
    {"an unread integral of an unread integral ahead of a reader of its integrand",
     [](const InputStreams& in) {
         const Behavior<float> m = memoB(lift1([](float t) { return 2.0f * t; }, sarn::time));
         return both(following(integral(integral(m))(in).drop(2), false), following(m(in), true));
     }},
};

}  // namespace

TEST(LetGo, WhatAStreamHasFinishedWithIsFreedWhileOthersReadOn) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = liveEngineObjects();
        {
            Sampling sample;
            {
                // Ten samples' actions; the times go on.
                const InputStreams in(
                    Stream<Action>::fromList(std::vector<Action>(10, tick())),
                    Stream<Time>::generate([k = 0]() mutable -> std::optional<Time> {
                        return static_cast<Time>(k++) / 100.0f;
                    }));
                sample = c.start(in);
            }
            for (int k = 0; k < 1000; ++k) sample();
            const std::int64_t early = liveEngineObjects();
            for (std::size_t k = 0; k < kSamples; ++k) sample();
            EXPECT_LE(liveEngineObjects(), early + 50);
        }
        EXPECT_EQ(liveEngineObjects(), before);
    }
}
