// The case tables of demand, switching and events that are cheap to run
// more than once: their own tests check each case's expected outcome, and
// the fusion test runs them again with fusion on and off and compares.
//
// Each table is made by a function, so that its behaviours are built when
// it is called (after the fusion switch is set, in a child process); the
// functions are compiled once, in case_tables.cpp.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

namespace sarntest::cases {

using sarn::Behavior;
using sarn::Event;
using sarn::Lazy;
using sarn::Stream;
using sarn::Unit;

// A definition that needs its own present value: reading `read` fails
// with <<loop>>.
struct LoopCase {
    const char* name;
    std::function<void()> read;
};
std::vector<LoopCase> loopCases();

// Three samples of b on ticks at 1, 2, 3 write no trace line.
struct UnusedTraceCase {
    const char* name;
    Behavior<float> b;
};
std::vector<UnusedTraceCase> unusedTraceCases();

// Samples 3 and then 0 of b on ticks at 1, 2, 3, 4: their values, and the
// lines written to stderr meanwhile.
struct LazyArgCase {
    const char* name;
    Behavior<float> b;
    float at0, at3;
    const char* err;
};
std::vector<LazyArgCase> lazyArgCases();
// The same for the trace lines of pending calls: each is made once for each
// stream that holds it, its arguments computed first to last.
std::vector<LazyArgCase> traceOrderCases();

// A stepped value, read in a child process: what it writes to stdout and
// stderr.
struct SteppedCase {
    const char* name;
    std::function<void()> read;
    const char* out;
    const char* err;
};
std::vector<SteppedCase> steppedCases();

// A switch or an untilB on finite input, run in a child process: it ends
// the program (exit code 1) with stderr ending in `what`.
struct FiniteFailureCase {
    const char* name;
    std::function<void()> body;
    const char* what;
};
std::vector<FiniteFailureCase> finiteFailureCases();

// An event whose left operand of .|. occurs at every sample, so that the
// snapshot on its right is reached and never read: three samples on ticks
// at 1, 2, 3 give [0.0,0.0,0.0] and write nothing to stderr.
struct SnapshotReachCase {
    const char* name;
    std::function<Event<float>()> make;
};
std::vector<SnapshotReachCase> snapshotReachCases();

// The values of the first n occurrences' samples of e on in, as text.
template <class T>
std::string valuesOf(const Event<T>& e, const InputStreams& in, std::size_t n) {
    std::vector<T> vs;
    for (const auto& o : sarn::occurrences(e(in), n)) vs.push_back(o ? *o : T{});
    return pavo::show(vs);
}

}  // namespace sarntest::cases
