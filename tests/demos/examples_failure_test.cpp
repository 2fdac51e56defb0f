// The README's examples end the way the system's programs do: run with no
// display to open their window on, each prints one line "<name>: <reason>"
// and exits with status 1, through runMain, rather than aborting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/child.h"

namespace {

#ifndef SARN_EXAMPLES_DIR
#define SARN_EXAMPLES_DIR ""
#endif

TEST(ExamplesFailure, WithoutADisplayEachEndsWithItsNameTheReasonAndStatus1) {
    if (std::string(SARN_EXAMPLES_DIR).empty()) GTEST_SKIP() << "the examples are not built";
    for (const std::string name : {"still_regions", "reactive_disc", "turning_square"}) {
        SCOPED_TRACE(name);
        const sarntest::ChildResult r =
            sarntest::runProgram({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                  std::string(SARN_EXAMPLES_DIR) + "/" + name},
                                 "", 20);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind(name + ": cannot initialise GLFW: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
