// pong: the paddle-ball scene at 2.5 inches per second in the window
// "Pong!", ended by a close request. This program never opens a window
// itself; the scene runs in a child process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <thread>

#include "demos/SarnEx.h"
#include "graphics/Fail.h"
#include "ximage.h"
#include "xwindows.h"

namespace {

using Clock = std::chrono::steady_clock;

bool grab(sarntest::x11::Image* img) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        if (sarntest::x11::grabWindow("Pong!", img) && img->width == 600 && img->height == 500) {
            std::map<std::uint32_t, int> n;
            for (std::uint32_t c : img->rgb) ++n[c];
            if (n[0xFFFF00] > 0) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(Pong, RunsTheSceneInItsOwnWindowUntilClosed) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(pavo::runMain([] {
            sarnex::pong();
            return 0;
        }));
    }
    sarntest::x11::Image img;
    const bool shown = grab(&img);
    EXPECT_TRUE(shown);
    if (shown) {
        // The same box and paddle as the program's scene.
        EXPECT_EQ(img.at(300, 80), 0x0000FFu);
        EXPECT_EQ(img.at(79, 250), 0x0000FFu);
        EXPECT_EQ(img.at(520, 250), 0x0000FFu);
    }
    EXPECT_TRUE(sarntest::x11::requestClose("Pong!"));
    int status = -1;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && waitpid(pid, &status, WNOHANG) != pid)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (Clock::now() >= end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(sarntest::x11::windowExists("Pong!"));
}
