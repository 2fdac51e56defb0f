// The demand, switching and event case tables, run with fusion on and off:
// every case writes the same values and trace lines, fails the same way,
// and misses the one-entry caches as often, built either way.
//
// Each case runs in a child process per mode, its table built there after
// the switch is set. The program-wide behaviours (time, the action events,
// the mouse) are built before main, but each is built as either mode builds
// it (see scenes_fusion_test's ProgramWideBehavioursAreBuiltAsEitherModeBuildsThem):
// what the switch decides for them, it decides when they are applied.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sarn/reactive/Memo1.h"
#include "sarn/reactive/Sarn.h"
#include "sarn/reactive/detail/fuse.h"
#include "support/child.h"
#include "tests/reactive/case_tables.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarntest;

namespace {

// Runs case k of a table, writing what it reads; false when the table has
// no case k.
using CaseRun = std::function<bool(std::size_t k)>;

template <class Table, class Read>
CaseRun runsOf(Table table, Read read) {
    return [table, read](std::size_t k) {
        const auto cs = table();
        if (k >= cs.size()) return false;
        read(cs[k]);
        return true;
    };
}

template <class T>
void printAll(const std::vector<T>& vs) {
    for (const T& v : vs) std::printf("%s ", pavo::show(v).c_str());
}

struct Table {
    const char* name;
    CaseRun run;
};

const std::vector<Table>& tables() {
    using namespace cases;
    const auto readAt3At0 = [](const LazyArgCase& c) {
        const sarn::Stream<float> s = c.b(ticksAt({1, 2, 3, 4}));
        const float at3 = s.at(3);
        std::printf("%g %g", double(at3), double(s.at(0)));
    };
    static const std::vector<Table> all = {
        {"Loop", runsOf(loopCases, [](const LoopCase& c) { c.read(); })},
        {"UnusedTrace", runsOf(unusedTraceCases,
                               [](const UnusedTraceCase& c) {
                                   printAll(c.b(ticksAt({1, 2, 3})).take(3));
                               })},
        {"LazyArg", runsOf(lazyArgCases, readAt3At0)},
        {"TraceOrder", runsOf(traceOrderCases, readAt3At0)},
        {"Stepped", runsOf(steppedCases, [](const SteppedCase& c) { c.read(); })},
        {"FiniteFailure", runsOf(finiteFailureCases, [](const FiniteFailureCase& c) { c.body(); })},
        {"SnapshotReach",
         runsOf(snapshotReachCases,
                [](const SnapshotReachCase& c) {
                    std::printf("%s", valuesOf(c.make(), ticksAt({1.0f, 2.0f, 3.0f}), 3).c_str());
                })},
    };
    return all;
}

// Case k of t built and read in the given mode; its standard output ends
// with the caches' misses while it ran, when it finishes.
ChildResult runCase(const Table& t, std::size_t k, bool fusion) {
    return runChild([&t, k, fusion] {
        sarn::detail::setFusion(fusion);
        const sarn::MemoCounts before = sarn::memoCounts();
        if (!t.run(k)) {
            std::printf("no case");
            return;
        }
        std::printf(" | misses %llu",
                    static_cast<unsigned long long>(sarn::memoCounts().misses - before.misses));
    });
}

class CaseTables : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CaseTables, SameWithFusionOnAndOff) {
    const Table& t = tables()[GetParam()];
    std::size_t k = 0;
    for (;; ++k) {
        const ChildResult on = runCase(t, k, true), off = runCase(t, k, false);
        EXPECT_EQ(on.out, off.out) << t.name << " case " << k;
        if (on.out == "no case" || off.out == "no case") break;
        EXPECT_EQ(on.err, off.err) << t.name << " case " << k;
        EXPECT_EQ(on.exitCode, off.exitCode) << t.name << " case " << k;
        EXPECT_EQ(on.signal, off.signal) << t.name << " case " << k;
    }
    EXPECT_GT(k, 1u) << t.name;
}

INSTANTIATE_TEST_SUITE_P(Fusion, CaseTables, ::testing::Range<std::size_t>(0, tables().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return std::string(tables()[i.param].name);
                         });

}  // namespace
