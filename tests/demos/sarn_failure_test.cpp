// The program's failure path as a process: with no display to open its window
// on, sarn ends with one line "sarn: <reason>" and status 1, through its
// top-level handler rather than the C++ runtime's abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/child.h"

namespace {

TEST(SarnProgram, WithoutADisplayItEndsWithItsNameTheReasonAndStatus1) {
    const sarntest::ChildResult r = sarntest::runProgram(
        {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", SARN_EXE}, "", 20);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("sarn: cannot initialise GLFW: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.out, "");
}

}  // namespace
