// Event operators: mapping, edges, repeats, list elements, merging,
// snapshots and ticks.
#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;
using pavo::Color;

namespace {
// Ignores its input and gives xs, so the behaviour ends after xs.size() samples however many ticks
// it is applied to.
template <class T>
Behavior<T> listB(std::vector<T> xs) {
    return Behavior<T>(std::function<Stream<T>(const InputStreams&)>(
        [xs](const InputStreams&) { return Stream<T>::fromList(xs); }));
}
// All n samples have time 0, for tests where only the number of samples matters.
InputStreams ticks(std::size_t n) { return ticksAt(std::vector<Time>(n, 0.0f)); }
}  // namespace

TEST(Events, WhenMarksRisingEdgesAndWhileEverySample) {
    Behavior<bool> b = listB<bool>({true, true, false, true, true, false});
    // A true at sample 0 counts as an edge although nothing precedes it. Sample 1 is true after a
    // true, so it is none, and sample 3 is one again because sample 2 was false. Asking for 10 and
    // getting 6 also checks where the event ends.
    EXPECT_EQ(occursAt(when(b), ticks(6), 10),
              (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_EQ(occursAt(whileB(b), ticks(6), 10),
              (std::vector<bool>{true, true, false, true, true, false}));
}

TEST(Events, UniqueComparesWithThePreviousElement) {
    Event<int> e = finiteEvent<int>({1, 1, std::nullopt, 1, 2, 2});
    // The previous element may be a missing occurrence: the 1 at sample 3 follows nullopt, so it
    // is kept, while the second 2 follows an equal 2 and is dropped.
    EXPECT_EQ(occurrences(unique(e)(ticks(6)), 10),
              (std::vector<std::optional<int>>{1, std::nullopt, std::nullopt, 1, 2, std::nullopt}));
}

TEST(Events, MergeTakesTheLeftOccurrence) {
    Event<int> e1 = finiteEvent<int>({1, std::nullopt, 3});
    Event<int> e2 = finiteEvent<int>({10, 20, std::nullopt, 40});
    // Sample 0 has both and gives 1, sample 1 has only the right one and gives 20. The result ends
    // with the left event after three elements, so 40 is not reached.
    EXPECT_EQ(occurrences((e1 | e2)(ticks(4)), 10), (std::vector<std::optional<int>>{1, 20, 3}));
}

TEST(Events, MappingAndConstantValues) {
    Event<int> e = finiteEvent<int>({2, std::nullopt, 5});
    EXPECT_EQ(occurrences((e >>= [](int x) { return x * 10; })(ticks(3)), 5),
              (std::vector<std::optional<int>>{20, std::nullopt, 50}));
    // ->> carries one and the same value at every occurrence.
    Behavior<float> v = sarn::time;
    auto s = (e >> v)(ticks(3));
    // Compares the nodes, not sampled values, since two distinct behaviours could agree on every
    // value read.
    EXPECT_EQ(sarn::detail::nodeOf(s.at(0)->get()), sarn::detail::nodeOf(v));
    EXPECT_EQ(sarn::detail::nodeOf(s.at(2)->get()), sarn::detail::nodeOf(v));
}

TEST(Events, AFailingValueFailsOnlyWhenUsed) {
    auto r = runChild([] {
        Event<int> e = finiteEvent<int>({1, 2}) >>= [](int x) -> int {
            if (x == 2) pavo::fail("bad value");
            return x;
        };
        auto s = e(ticks(2));
        // Asking whether sample 1 occurs must not call the function on 2, so this prints 1 for it.
        // The flush gets the line out before the next read ends the child.
        std::printf("%d %d\n", s.at(0)->get(), s.at(1).has_value());
        std::fflush(stdout);
        (void)s.at(1)->get();
    });
    EXPECT_EQ(r.out, "1 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.ends_with(": bad value\n"));
}

TEST(Events, WithElemGivesSuccessiveElements) {
    Event<int> e = occurringAt<int>({{1, 7}, {4, 8}, {6, 9}});
    InputStreams in = endlessTicks();
    // The list advances per occurrence, not per sample: sample 1 takes 'a' and sample 4 takes 'b',
    // whatever lies between. Sample 5 exists but holds no occurrence, so the used-up list does no
    // harm there.
    auto s = withElem(e, std::vector<char>{'a', 'b'})(in);
    EXPECT_EQ(s.at(1)->get(), std::make_pair(7, 'a'));
    EXPECT_EQ(s.at(4)->get(), std::make_pair(8, 'b'));
    EXPECT_TRUE(s.has(5));
    EXPECT_FALSE(s.at(5).has_value());
    auto colours = withElem_(e, List<Color>::cycle({pavo::Blue, pavo::Red}))(in);
    EXPECT_EQ(colours.at(1)->get(), pavo::Blue);
    EXPECT_EQ(colours.at(4)->get(), pavo::Red);
    // The third occurrence wraps round to the first colour.
    EXPECT_EQ(colours.at(6)->get(), pavo::Blue);

    // Two ways to run out: the event has one element and a second is asked for, or the list has
    // two elements and sample 6 brings the third occurrence. Here has() itself fails, before any
    // value is read.
    for (bool endOfEvent : {false, true}) {
        auto r = runChild([endOfEvent] {
            if (endOfEvent)
                (void)withElem_(finiteEvent<int>({1}), List<int>::cycle({0}))(ticks(3)).has(1);
            else
                (void)withElem_(occurringAt<int>({{1, 7}, {4, 8}, {6, 9}}),
                                std::vector<int>{1, 2})(endlessTicks())
                    .has(6);
        });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.ends_with("Non-exhaustive patterns in function withElem\n\n")) << r.err;
    }
}

TEST(Events, SnapshotTakesTheValueAtTheOccurrence) {
    InputStreams in = ticksAt({1, 2, 3, 4});
    Event<int> e = finiteEvent<int>({std::nullopt, 5, std::nullopt, 6});
    auto s = snapshot(e, sarn::time)(in);
    // The occurrence 5 sits at sample 1, whose time is 2, and 6 at sample 3, whose time is 4.
    EXPECT_EQ(s.at(1)->get(), std::make_pair(5, 2.0f));
    EXPECT_EQ(s.at(3)->get(), std::make_pair(6, 4.0f));
    EXPECT_EQ(occurrences(snapshot_(e, sarn::time)(in), 4),
              (std::vector<std::optional<float>>{std::nullopt, 2.0f, std::nullopt, 4.0f}));
}

TEST(Events, SnapshotLooksAtTheBehaviourOnlyWhenTheValueIsUsed) {
    auto r = runChild([] {
        InputStreams in = ticksAt({1, 2, 3, 4});
        Event<int> e = finiteEvent<int>({std::nullopt, 5, std::nullopt, 6});
        auto s = snapshot_(e, traceBeh("b ", sarn::time))(in);
        // Testing all four samples must trace nothing, so the marker comes first on stderr. Using
        // sample 3 then traces only time 4.0: neither the earlier occurrence's value nor the
        // samples before it are computed.
        for (std::size_t k = 0; k < 4; ++k) (void)s.at(k).has_value();
        std::fprintf(stderr, "--\n");
        (void)s.at(3)->get();
    });
    EXPECT_EQ(r.err, "--\nb 4.0\n");
}

TEST(Events, SnapshotNeverEndsButFailsPastItsEvent) {
    InputStreams in = ticksAt({1, 2});
    auto s = snapshot_(finiteEvent<int>({1}), sarn::time)(in);
    // Sample 40 lies far past both the single event element and the two times, yet has() holds, as
    // it does not look at the element. The child below fails only on asking whether element 1
    // occurs.
    EXPECT_TRUE(s.has(40));
    auto r = runChild([] {
        auto s = snapshot_(finiteEvent<int>({1}), sarn::time)(ticksAt({1, 2}));
        (void)s.at(1).has_value();
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.ends_with("Non-exhaustive patterns in function snapshot\n\n")) << r.err;
    // The behaviour ending before the occurrence's sample fails when the value is used.
    auto r2 = runChild([] {
        // The event occurs at sample 3 but the times stop after sample 1, so the occurrence is
        // there and only its value fails.
        auto s = snapshot_(occurringAt<int>({{3, 1}}), sarn::time)(ticksAt({1, 2}));
        std::printf("%d\n", s.at(3).has_value());
        std::fflush(stdout);
        (void)s.at(3)->get();
    });
    EXPECT_EQ(r2.out, "1\n");
    EXPECT_TRUE(r2.err.ends_with("Non-exhaustive patterns in function snapshot\n\n")) << r2.err;
}

TEST(Events, ZipWithReachesOnlyWhatItReads) {
    Stream<int> xs = Stream<int>::fromList({1, 2});
    Stream<int> ys = Stream<int>::fromList({10, 20, 30, 40});
    // The function gets its arguments lazily and reads only y, so samples 2 and 3 work although xs
    // has two elements.
    auto firstOnly = zipWithE([](const Lazy<int>&, const Lazy<int>& y) { return y.get(); }, xs, ys);
    EXPECT_EQ(firstOnly.take(4), (std::vector<int>{10, 20, 30, 40}));
    // The result has no end of its own, even past both lists; a missing element fails only when
    // the function reads it.
    EXPECT_TRUE(firstOnly.has(100));
    auto both =
        zipWithE([](const Lazy<int>& x, const Lazy<int>& y) { return x.get() + y.get(); }, xs, ys);
    EXPECT_EQ(both.at(1), 22);
    // Element 2 needs a third x, which xs lacks, so the failure comes from get() inside the
    // function.
    auto r = runChild([both] { (void)both.at(2); });
    EXPECT_TRUE(r.err.ends_with("Non-exhaustive patterns in function zipWith'\n\n")) << r.err;
}

TEST(Events, SampleOccursAtTicks) {
    InputStreams in = withActions({leftPress(), moveTo(1, 1), tick(), keyDown(U'a'), tick()});
    // Only the ticks at samples 2 and 4 count; a press, a move or a key is a sample without an
    // occurrence.
    EXPECT_EQ(occursAt(sample, in, 10), (std::vector<bool>{false, false, true, false, true}));
}
