// The background child the display tests run their programs in: how it
// reports the end of the child, what it captures, and that it never leaves a
// child behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/xtest.h"

namespace {

using sarntest::BackgroundChild;

TEST(BackgroundChild, ReportsHowTheChildEnded) {
    const struct {
        const char* what;
        void (*body)();
        int status;
    } cases[] = {
        {"returns", [] {}, 0},
        {"exits", [] { _exit(5); }, 5},
        {"throws", [] { throw std::runtime_error("no"); }, 2},
        {"killed", [] { raise(SIGKILL); }, -1},
    };
    for (const auto& c : cases) {
        BackgroundChild child(c.body);
        EXPECT_EQ(child.finish(10), c.status) << c.what;
        EXPECT_EQ(child.finish(0.1), -1) << c.what << ": already reaped";
    }
}

TEST(BackgroundChild, RunsAProgramWithItsArguments) {
    BackgroundChild sh = BackgroundChild::exec(
        {"/bin/sh", "-c", "echo \"$1\"; echo oops >&2; exit 3", "sh", "two words"},
        BackgroundChild::Output::Capture);
    EXPECT_EQ(sh.finish(10), 3);
    EXPECT_EQ(sh.out(), "two words\n");
    EXPECT_EQ(sh.err(), "oops\n");

    BackgroundChild missing = BackgroundChild::exec({"/nonexistent/program"});
    EXPECT_EQ(missing.finish(10), 127);
}

// More output than a pipe holds must not keep the child from ending.
TEST(BackgroundChild, DrainsWhileItWaits) {
    BackgroundChild child(
        [] {
            const std::string line(1000, 'x');
            for (int i = 0; i < 1000; ++i) std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        },
        BackgroundChild::Output::Capture);
    EXPECT_EQ(child.finish(20), 0);
    EXPECT_EQ(child.out().size(), 1000u * 1000u);
}

TEST(BackgroundChild, WaitsForOutput) {
    BackgroundChild child(
        [] {
            std::printf("ready\n");
            std::fflush(stdout);
            pause();
        },
        BackgroundChild::Output::Capture);
    EXPECT_TRUE(child.waitForOutput("ready\n", 10));
    EXPECT_FALSE(child.waitForOutput("never", 0.2));
    EXPECT_EQ(child.finish(0.2), -1) << "still running";
}

// A child still running when the test ends is killed and reaped: no process
// with its id is left, not even a zombie.
TEST(BackgroundChild, KillsAndReapsARunningChild) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = -1;
    {
        BackgroundChild child([&fds] {
            const pid_t self = getpid();
            (void)!write(fds[1], &self, sizeof self);
            pause();
        });
        ASSERT_EQ(read(fds[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
    }
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(kill(pid, 0), -1) << "child " << pid << " left behind";
}

}  // namespace
