// Reaching an element reads no value, and a pair's components are read
// apart: the places where an eager engine would compute what demand-driven
// evaluation leaves alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "tests/reactive/case_tables.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

// The values of the first n occurrences' samples of e on in, as text.
template <class T>
std::string valuesOf(const Event<T>& e, const InputStreams& in, std::size_t n) {
    std::vector<T> vs;
    for (const auto& o : occurrences(e(in), n)) vs.push_back(o ? *o : T{});
    return pavo::show(vs);
}

}  // namespace

// ---- reaching an element reads nothing of what it is built from ----------------

TEST(Reaching, ASnapshotsElementReachesNothingOfItsEvent) {
    for (const auto& c : cases::snapshotReachCases()) {
        // The child also says what the reading left behind (nothing).
        const ChildResult r = runChild([&c] {
            const std::int64_t left = engineObjectsLeftBy([&c] {
                std::printf("%s", valuesOf(c.make(), ticksAt({1.0f, 2.0f, 3.0f}), 3).c_str());
            });
            if (left) std::printf("[%lld engine objects left]", static_cast<long long>(left));
        });
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "[0.0,0.0,0.0]") << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST(Reaching, ASnapshotReadStillFailsWhereItsEventDoes) {
    // Read, the snapshot's element reaches its event's, with the event's own
    // failure: the second occurrence finds the list empty.
    const ChildResult r = runChild([] {
        const Event<Time> e =
            snapshot_(withElem_(sample, List<float>::fromList({1.0f})), sarn::time);
        std::printf("%s", valuesOf(e, ticksAt({1.0f, 2.0f, 3.0f}), 3).c_str());
    });
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.err.find("withElem"), std::string::npos) << r.err;
}

TEST(Reaching, ASnapshotOfASwitchedEventReadsItInOrder) {
    // The event is a switch's (reached only when read); every value matches
    // the snapshot read the eager way through a plain event.
    const Behavior<float> n =
        stepAccum(0.0f, sample >> std::function<float(float)>([](float x) { return x + 1.0f; }));
    const Event<Behavior<bool>> never = when(constB(false)) >> constB(false);
    const Event<float> viaSwitch = snapshot_(whileB(switchB(constB(true), never)), n);
    const Event<float> plain = snapshot_(sample, n);
    const InputStreams in = endlessTicks();
    EXPECT_EQ(valuesOf(viaSwitch, in, 5), "[0.0,1.0,2.0,3.0,4.0]");
    EXPECT_EQ(valuesOf(plain, endlessTicks(), 5), "[0.0,1.0,2.0,3.0,4.0]");
}

// ---- pairs keep their components apart ---------------------------------------------------

TEST(Pairs, APairIntegralsFirstComponentReadsNothingOfTheSecond) {
    struct Case {
        const char* name;
        std::function<Behavior<float>()> y;
    };
    const Case cases[] = {
        {"a traced y", [] { return traceBeh("y=", sarn::time); }},
        {"a y that fails from time 2 on",
         [] {
             return lift1(
                 [](float t) {
                     if (t >= 2.0f) pavo::fail("y failed");
                     return t;
                 },
                 sarn::time);
         }},
        {"a y whose function would trap",
         [] {
             return lift1([](float t) { return static_cast<float>(100 / static_cast<int>(t - t)); },
                          sarn::time);
         }},
    };
    for (const Case& c : cases) {
        const ChildResult r = runChild([&c] {
            const std::int64_t left = engineObjectsLeftBy([&c] {
                const Behavior<float> x = fstB(vecIntegral(pairB(constB(1.0f), c.y())));
                std::printf("%s", pavo::show(x(ticksAt({1.0f, 2.0f, 3.0f})).take(3)).c_str());
            });
            if (left) std::printf("[%lld engine objects left]", static_cast<long long>(left));
        });
        EXPECT_EQ(r.signal, 0) << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "[0.0,1.0,2.0]") << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST(Pairs, APairIntegralsSecondComponentIsTheSameAsWhole) {
    const Behavior<std::pair<float, float>> v =
        pairB(constB(1.0f), traceBeh("y=", sarn::time * 2.0f));
    const InputStreams in = ticksAt({1.0f, 2.0f, 3.5f});
    testing::internal::CaptureStderr();
    const std::vector<float> ys = sndB(vecIntegral(v))(in).take(3);
    const std::string err = testing::internal::GetCapturedStderr();
    // Each traced sample the y component uses is computed once: samples 0
    // and 1 (the last one is not needed by any element read).
    EXPECT_EQ(err, "y=2.0\ny=4.0\n");
    EXPECT_EQ(pavo::show(ys), "[0.0,2.0,8.0]");
    EXPECT_EQ(pavo::show(vecIntegral(v)(ticksAt({1.0f, 2.0f, 3.5f})).take(3)),
              "[(0.0,0.0),(1.0,2.0),(2.5,8.0)]");
}

TEST(Pairs, AFunctionTakingALazyPairReadsOnlyTheComponentItUses) {
    // snapshot and withElem hand their pair to a function of the pair's
    // lazy form with both components unevaluated.
    const Event<int> e = sample >> 7;
    testing::internal::CaptureStderr();
    const Event<int> firsts = snapshot(e, traceBeh("b=", sarn::time)) >>=
        [](const LazyPair<int, Time>& p) { return p.first.get() + 1; };
    EXPECT_EQ(valuesOf(firsts, ticksAt({1.0f, 2.0f}), 2), "[8,8]");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    const Event<Time> seconds = snapshot(e, traceBeh("b=", sarn::time)) >>=
        [](const LazyPair<int, Time>& p) { return p.second.get(); };
    EXPECT_EQ(valuesOf(seconds, ticksAt({1.0f, 2.0f}), 2), "[1.0,2.0]");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "b=1.0\nb=2.0\n");

    // withElem's list element is not read either: this one would trap.
    const ChildResult r = runChild([] {
        // Each element of the list divides by zero when it is read.
        const List<int> traps =
            zipWithE([](const Lazy<int>& a, const Lazy<int>& b) { return 1 / (a.get() - b.get()); },
                     Stream<int>::fromList({1}), Stream<int>::fromList({1}));
        const Event<int> firsts = withElem(sample >> 3, traps) >>=
            [](const LazyPair<int, int>& p) { return p.first.get(); };
        std::printf("%s", valuesOf(firsts, ticksAt({1.0f, 2.0f}), 1).c_str());
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "[3]") << r.err;

    // The plain pair keeps working.
    const Event<float> sums = snapshot(sample >> 1.0f, sarn::time) >>=
        [](const std::pair<float, Time>& p) { return p.first + p.second; };
    EXPECT_EQ(valuesOf(sums, ticksAt({1.0f, 2.0f}), 2), "[2.0,3.0]");
}

// ---- a definition used during its own definition ---------------------------------------

TEST(SelfReference, UsedDuringItsOwnDefinitionSaysSo) {
    const ChildResult r = runChild([] {
        (void)fixB<float>([](const Behavior<float>& self) {
            const Behavior<float> piece = integral(self);
            (void)piece(endlessTicks());
            return piece;
        });
    });
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.err.find("during its own definition"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("let go"), std::string::npos) << r.err;
}
