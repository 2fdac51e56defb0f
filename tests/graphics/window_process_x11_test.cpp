// Window behaviour seen from outside a process: failures that end the program
// and what reaches standard output. This program never opens a window itself,
// so each child starts with GLFW untouched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfenv>
#include <chrono>
#include <string>
#include <vector>

#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using namespace pavo;
using Size2 = std::pair<std::int64_t, std::int64_t>;

TEST(WindowProcess, WindowThatCannotOpenEndsTheProgram) {
    const std::vector<Size2> sizes = {{0, 0}, {-5, 300}, {600, 0}, {70000, 500}, {600, 5000000000}};
    for (Size2 size : sizes) {
        auto r = sarntest::runChild([size] {
            (void)openWindowEx("Never", std::nullopt, size, drawBufferedGraphic);
            std::puts("opened");
        });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        const std::string prefix = "window_process_x11_test: cannot open the window: ";
        EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
        EXPECT_GT(r.err.size(), prefix.size() + 1) << r.err;
    }
}

TEST(WindowProcess, KeyLineIsWrittenAtOnce) {
    auto r = sarntest::runChild([] {
        Window w = openWindowEx("Pipe", Point{0, 0}, Size2{600, 500}, drawBufferedGraphic);
        (void)sarntest::runProgram({"/usr/bin/xdotool", "mousemove", "40", "40"});
        while (maybeGetWindowEvent(w)) {
        }
        (void)sarntest::runProgram({"/usr/bin/xdotool", "type", "q"});
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            auto e = maybeGetWindowEvent(w);
            if (e && e->is<Key>()) break;
        }
        // Straight to the descriptor: had the line waited in a buffer, it
        // would come after this.
        (void)!write(1, "taken\n", 6);
        closeWindow(w);
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Key press: q, Press\ntaken\n");
}

// A program whose floats lose their subnormals is told so once: when runMain
// starts, or else when a window first opens; never twice, however many
// windows follow.
const std::string flushWarning =
    "sarn: subnormal floats are flushed to zero in this program (was it built or linked with "
    "-ffast-math?); results will not be exact\n";

TEST(WindowProcess, FlushedSubnormalsAreToldOnceAtRunMainThoughWindowsOpen) {
    const sarntest::ChildResult r =
        sarntest::runProgram({USER_PROGRAM_EXE, "ftz-runmain-window"}, "", 30);
    if (r.exitCode == 77) GTEST_SKIP() << "no flush-to-zero setting known on this machine";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, flushWarning);
    EXPECT_EQ(r.out, "opened twice\n");
}

TEST(WindowProcess, FlushedSubnormalsAreToldOnceAtTheFirstWindow) {
#if defined(__x86_64__)
    // Set after runChild's runMain looked: the first window's open tells.
    auto r = sarntest::runChild([] {
        std::fenv_t env;
        std::fegetenv(&env);
        env.__mxcsr |= 1u << 15;
        std::fesetenv(&env);
        for (int i = 0; i < 2; ++i) {
            Window w = openWindow("Flushed", Size2{200, 100});
            std::fputs(i == 0 ? "first\n" : "second\n", stderr);
            closeWindow(w);
        }
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, flushWarning + "first\nsecond\n");
#else
    GTEST_SKIP() << "sets MXCSR through fesetenv";
#endif
}
