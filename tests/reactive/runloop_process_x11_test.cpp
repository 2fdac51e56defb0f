// The run loop in a real window, seen from outside the process: behaviours
// that cannot be sampled end the program with a message instead of hanging.
// This program never opens a window itself, so each child starts with GLFW
// untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "sarn/graphics/Pavo.h"
#include "sarn/reactive/RunLoop.h"
#include "sarn/reactive/Sarn.h"
#include "support/child.h"

using namespace sarn;

namespace {

pavo::Graphic nothing(float) { return pavo::emptyGraphic; }

}  // namespace

TEST(RunLoopProcess, BehaviourThatLooksAheadEndsTheProgram) {
    auto r = sarntest::runChild([] {
        // Element k is built from the time of sample k + 1.
        Behavior<Time> ahead(std::function<Stream<Time>(const InputStreams&)>(
            [](const InputStreams& i) { return i.times().drop(1); }));
        reactimate("Ahead", lift1(nothing, ahead));
        std::puts("returned");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err,
        "runloop_process_x11_test: Sarn: a behaviour asked for a sample that has not happened yet "
        "(its value at a sample must not depend on later samples)\n");
}

TEST(RunLoopProcess, BehaviourThatEndsFailsAtTheFirstTickBeyondIt) {
    auto r = sarntest::runChild([] {
        Behavior<int> two(std::function<Stream<int>(const InputStreams&)>([](const InputStreams&) {
            return Stream<int>::fromList({0, 1});
        }));
        reactimate("Short", lift1([](int) { return pavo::Graphic(pavo::emptyGraphic); },
                                  traceBeh("k=", two)));
        std::puts("returned");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // Sample 0 is the window's first mouse move, whose value is never read;
    // sample 1, the first Tick, is the last element.
    EXPECT_EQ(r.err.substr(0, 4), "k=1\n") << r.err;
    EXPECT_NE(r.err.find("Non-exhaustive patterns in"), std::string::npos) << r.err;
}
