// The run loop without a window: the sample channel, the feed step over a
// scripted source of window events and a scripted clock, and the walk that
// stores a value at every Tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/reactive/RunLoop.h"
#include "sarn/reactive/Sarn.h"
#include "support/child.h"

using namespace sarn;

namespace {

using pavo::Button;
using pavo::Closed;
using pavo::Key;
using pavo::MouseMove;

pavo::Event press(char32_t c) { return pavo::Event(Key{c, true}); }
pavo::Event release(char32_t c) { return pavo::Event(Key{c, false}); }
pavo::Event moveTo(std::int64_t x, std::int64_t y) { return pavo::Event(MouseMove{{x, y}}); }
pavo::Event leftDown() { return pavo::Event(Button{{10, 20}, true, true}); }

// A window whose queue is scripted batch by batch: each batch's events are
// given one by one, then one "empty queue" answer moves on to the next batch.
// Polls and clock readings are logged in the order they happen.
struct Script {
    std::deque<std::vector<pavo::Event>> batches;
    std::deque<std::uint32_t> clock;
    std::vector<std::string> log;
    std::size_t given = 0;

    detail::EventSource poll() {
        return [this]() -> std::optional<pavo::Event> {
            log.push_back("poll");
            if (batches.empty()) return std::nullopt;
            std::vector<pavo::Event>& b = batches.front();
            if (given < b.size()) return b[given++];
            batches.pop_front();
            given = 0;
            return std::nullopt;
        };
    }
    detail::RunClock readClock() {
        return [this]() -> std::uint32_t {
            log.push_back("clock");
            std::uint32_t t = clock.front();
            if (clock.size() > 1) clock.pop_front();
            return t;
        };
    }
    WindowUser user() { return detail::sampleFeed(poll(), readClock()); }
};

// A sample as the tests compare it: its time and what it carries.
std::string describe(const Action& a) {
    if (!a) return "Tick";
    std::string s;
    pavo::showsPrec(s, 0, *a);
    return s;
}

std::vector<std::pair<Time, std::string>> samples(const WindowUser& u, std::size_t n) {
    std::vector<std::pair<Time, std::string>> out;
    for (std::size_t k = 0; k < n; ++k) out.emplace_back(u.times.at(k), describe(u.actions.at(k)));
    return out;
}

// The sample index at every sample, without looking at the input.
Behavior<int> sampleIndex() {
    return Behavior<int>(std::function<Stream<int>(const InputStreams&)>([](const InputStreams&) {
        int k = 0;
        return Stream<int>::generate([k]() mutable -> std::optional<int> { return k++; });
    }));
}

}  // namespace

TEST(RunLoopChannel, EntriesComeInWritingOrderAndAreShared) {
    auto [s, write] = makeStream<int>();
    write(10);
    write(20);
    Stream<int> other = s;
    EXPECT_EQ(s.at(1), 20);
    write(30);
    EXPECT_EQ(other.take(3), (std::vector<int>{10, 20, 30}));
    // Both handles see the one stream: the entries were taken once.
    EXPECT_TRUE(other.sameAs(s));
    EXPECT_EQ(s.at(2), 30);
}

TEST(RunLoopChannel, ReachingAnUnwrittenEntryEndsTheProgram) {
    auto r = sarntest::runChild([] {
        auto [s, write] = makeStream<int>();
        write(1);
        (void)s.at(0);
        (void)s.has(1);
        std::puts("not reached");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "runloop_feed_test: Sarn: a behaviour asked for a sample that has not happened yet "
              "(its value at a sample must not depend on later samples)\n");
}

TEST(RunLoopTime, MillisecondsToSeconds) {
    EXPECT_EQ(w32ToTime(1500), 1.5f);
    EXPECT_EQ(w32ToTime(0u), 0.0f);
    EXPECT_EQ(w32ToTime(std::uint32_t{7}), 7.0f / 1000.0f);
    EXPECT_EQ(w32ToTime(std::int64_t{-250}), -0.25f);
    // A 64-bit unsigned count wraps into the signed range first.
    EXPECT_EQ(w32ToTime(~std::uint64_t{0} - 1499), -1.5f);
    // Counts beyond 2^24 are rounded to a float before the division: 2^24 + 1
    // reads as 2^24, and 2^24 + 3 (halfway) as 2^24 + 4.
    EXPECT_EQ(w32ToTime(16777217), w32ToTime(16777216));
    EXPECT_EQ(w32ToTime(16777219), w32ToTime(16777220));
    EXPECT_NE(w32ToTime(16777219), w32ToTime(16777218));
}

TEST(RunLoopFeed, BatchesShareOneTimeAndEndWithATick) {
    Script sc;
    sc.clock = {1000, 1012, 1030, 1045};
    sc.batches = {{moveTo(5, 6)}, {}, {leftDown(), moveTo(7, 8)}};
    WindowUser u = sc.user();
    EXPECT_EQ(sc.log, (std::vector<std::string>{"clock"}));  // the start reading, nothing written
    EXPECT_FALSE(u.feedSamples());
    EXPECT_FALSE(u.feedSamples());  // an empty queue: a batch of one Tick
    EXPECT_FALSE(u.feedSamples());
    using S = std::pair<Time, std::string>;
    EXPECT_EQ(samples(u, 6), (std::vector<S>{
                                 {0.012f, "MouseMove {pt = (5,6)}"},
                                 {0.012f, "Tick"},
                                 {0.03f, "Tick"},
                                 {0.045f, "Button {pt = (10,20), isLeft = True, isDown = True}"},
                                 {0.045f, "MouseMove {pt = (7,8)}"},
                                 {0.045f, "Tick"},
                             }));
}

TEST(RunLoopFeed, ClockIsReadOncePerFeedBeforeDraining) {
    Script sc;
    sc.clock = {0, 5, 9};
    sc.batches = {{moveTo(1, 1), moveTo(2, 2)}, {}};
    WindowUser u = sc.user();
    (void)u.feedSamples();
    (void)u.feedSamples();
    EXPECT_EQ(sc.log, (std::vector<std::string>{"clock", "clock", "poll", "poll", "poll", "clock",
                                                "poll"}));
}

TEST(RunLoopFeed, EndOfTheRun) {
    // Closed or a space press ends the run: it is not written, nothing behind
    // it is taken, and the batch's Tick is still written. A space release is
    // an ordinary key event.
    struct Case {
        const char* name;
        std::vector<pavo::Event> batch;
        bool ends;
        std::vector<std::string> written;
        int polls;
    };
    const std::vector<Case> cases = {
        {"space press",
         {leftDown(), press(U' '), moveTo(3, 3)},
         true,
         {"Button {pt = (10,20), isLeft = True, isDown = True}", "Tick"},
         2},
        {"closed",
         {press(U'a'), pavo::Event(Closed{}), moveTo(3, 3)},
         true,
         {"Key {char = 'a', isDown = True}", "Tick"},
         2},
        {"closed first", {pavo::Event(Closed{})}, true, {"Tick"}, 1},
        {"space release",
         {release(U' '), moveTo(3, 3)},
         false,
         {"Key {char = ' ', isDown = False}", "MouseMove {pt = (3,3)}", "Tick"},
         3},
        {"other keys",
         {press(U'x'), press(U'\n')},
         false,
         {"Key {char = 'x', isDown = True}", "Key {char = '\\n', isDown = True}", "Tick"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script sc;
        sc.clock = {100, 350};
        sc.batches = {c.batch};
        WindowUser u = sc.user();
        EXPECT_EQ(u.feedSamples(), c.ends);
        std::vector<std::string> got;
        for (std::size_t k = 0; k < c.written.size(); ++k) {
            got.push_back(describe(u.actions.at(k)));
            EXPECT_EQ(u.times.at(k), 0.25f);
        }
        EXPECT_EQ(got, c.written);
        EXPECT_EQ(std::count(sc.log.begin(), sc.log.end(), "poll"), c.polls);
    }
}

TEST(RunLoopFeed, ClockThatWrappedStillGivesTheElapsedTime) {
    Script sc;
    sc.clock = {0xFFFFFF00u, 0x00000100u};
    WindowUser u = sc.user();
    (void)u.feedSamples();
    EXPECT_EQ(u.times.at(0), 0.512f);
}

TEST(RunLoopWalk, StoresTheValueOfEveryTickAndFeedsAfterEach) {
    Script sc;
    sc.clock = {0, 10, 20, 30, 40};
    sc.batches = {{moveTo(1, 1)}, {}, {leftDown(), moveTo(2, 2)}, {press(U' '), moveTo(3, 3)}};
    std::vector<std::pair<int, Time>> stored;
    detail::runUntilQuit<std::pair<int, Time>>(pairB(sampleIndex(), sarn::time), sc.user(),
                                               [&](const std::pair<int, Time>& v) {
                                                   stored.push_back(v);
                                                   sc.log.push_back("store");
                                               });
    // Sample 0 is the first move, so the first frame is sample 1; the event
    // samples 3 and 4 make no frame; the space press ends the run after
    // writing the Tick of sample 6, which is not walked to.
    EXPECT_EQ(stored, (std::vector<std::pair<int, Time>>{{1, 0.01f}, {2, 0.02f}, {5, 0.03f}}));
    const std::vector<std::string> expected = {
        "clock", "clock", "poll", "poll",          // start, first feed
        "store", "clock", "poll",                  // sample 1, a feed of one Tick
        "store", "clock", "poll", "poll", "poll",  // sample 2, a feed of two events
        "store", "clock", "poll",                  // sample 5, the feed that ends
    };
    EXPECT_EQ(sc.log, expected);
}

TEST(RunLoopWalk, FirstFeedThatEndsStoresNothingAndAppliesNothing) {
    Script sc;
    sc.clock = {0};
    sc.batches = {{moveTo(1, 1), pavo::Event(Closed{})}};
    int applied = 0;
    Behavior<int> b(
        std::function<Stream<int>(const InputStreams&)>([&applied](const InputStreams&) {
            ++applied;
            return Stream<int>::constant(1);
        }));
    int stores = 0;
    detail::runUntilQuit<int>(b, sc.user(), [&](const int&) { ++stores; });
    EXPECT_EQ(stores, 0);
    EXPECT_EQ(applied, 0);
}

TEST(RunLoopWalk, EventSampleValuesAreNotReadByTheLoop) {
    // A traced behaviour writes a line for each value read: only the Tick's.
    auto r = sarntest::runChild([] {
        Script sc;
        sc.clock = {0, 10, 20};
        sc.batches = {{moveTo(1, 1), moveTo(2, 2)}, {press(U' ')}};
        detail::runUntilQuit<int>(traceBeh("k=", sampleIndex()), sc.user(),
                                  [](const int& v) { std::printf("frame %d\n", v); });
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "frame 2\n");
    EXPECT_EQ(r.err, "k=2\n");
}

TEST(RunLoopWalk, BehaviourThatLooksAheadEndsTheRun) {
    // Element k of this behaviour is the time of sample k + 1: the first frame
    // asks for a sample the feed has not written.
    auto r = sarntest::runChild([] {
        Script sc;
        sc.clock = {0, 10, 20, 30};
        sc.batches = {{}, {}, {}};
        Behavior<Time> ahead(std::function<Stream<Time>(const InputStreams&)>(
            [](const InputStreams& i) { return i.times().drop(1); }));
        detail::runUntilQuit<Time>(ahead, sc.user(),
                                   [](const Time& t) { std::printf("frame %g\n", t); });
        std::puts("returned");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "runloop_feed_test: Sarn: a behaviour asked for a sample that has not happened yet "
              "(its value at a sample must not depend on later samples)\n");
}

TEST(RunLoopWalk, BehaviourThatEndsFailsAtTheFirstTickBeyondIt) {
    auto r = sarntest::runChild([] {
        Script sc;
        sc.clock = {0, 10, 20, 30, 40};
        sc.batches = {{}, {}, {}, {}};
        Behavior<int> three(
            std::function<Stream<int>(const InputStreams&)>([](const InputStreams&) {
                return Stream<int>::fromList({7, 8, 9});
            }));
        detail::runUntilQuit<int>(three, sc.user(),
                                  [](const int& v) { std::printf("frame %d\n", v); });
        std::puts("returned");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "frame 7\nframe 8\nframe 9\n");
    EXPECT_NE(r.err.find("Non-exhaustive patterns in"), std::string::npos) << r.err;
}

TEST(RunLoopWalk, LongRunHoldsSteadyMemory) {
    // A switching scene that refers to itself (stepAccum), the shared mouse
    // position and an integral, fed a mouse move every tenth batch: the number of live
    // stream objects and cache misses must not grow with the run's length.
    const Behavior<float>& mx = mouse.first;
    Behavior<float> vel = stepAccum(1.0f, when(mx > 1.0f) >> negate);
    Behavior<float> scene = integral(vel) + mx;

    std::uint32_t now = 0;
    std::int64_t batch = 0;
    bool pending = false;  // the answer for the current batch: one move, then empty
    detail::EventSource poll = [&]() -> std::optional<pavo::Event> {
        if (!pending) {
            pending = true;
            if (batch % 10 == 0) return moveTo(batch % 600, 100);
        }
        pending = false;
        ++batch;
        return std::nullopt;
    };
    const std::int64_t total = 60000;
    std::int64_t frames = 0;
    std::int64_t liveAt10k = 0, liveAtEnd = 0;
    std::uint64_t missesAt10k = 0, missesAtEnd = 0;
    detail::RunClock clock = [&] { return now += 10; };
    // A space press ends the run once enough frames are done.
    detail::EventSource ending = [&, inner = poll]() -> std::optional<pavo::Event> {
        if (frames >= total) return press(U' ');
        return inner();
    };
    WindowUser u = detail::sampleFeed(ending, clock);
    detail::runUntilQuit<float>(scene, std::move(u), [&](const float&) {
        ++frames;
        if (frames == 10000) {
            liveAt10k = detail::RcObj::live();
            missesAt10k = memoCounts().misses;
        }
        if (frames == total) {
            liveAtEnd = detail::RcObj::live();
            missesAtEnd = memoCounts().misses;
        }
    });
    EXPECT_EQ(frames, total);
    EXPECT_LE(liveAtEnd, liveAt10k + 50);
    EXPECT_EQ(missesAtEnd, missesAt10k);
}
