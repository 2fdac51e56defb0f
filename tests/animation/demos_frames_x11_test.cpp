// The first frames of the animated demonstrations in a real window, with the
// frame clock held at its start reading so that every frame shows t = 0:
// the flashing ball, the eight balls, the time text and both kaleidoscopes.
// The space bar and the close request each end a window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "animation/Animation.h"
#include "animation/Demos.h"
#include "support/child.h"
#include "ximage.h"
#include "xwindows.h"

namespace animation {
namespace {

using sarntest::x11::Image;

constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00FF00, kCyan = 0x00FFFF,
                        kRed = 0xFF0000, kMagenta = 0xFF00FF, kYellow = 0xFFFF00,
                        kWhite = 0xFFFFFF;

// Runs `demo` in a child process whose frame clock stands still `ms`
// milliseconds after the loop's start reading, so every frame shows that time.
struct FrozenDemo {
    pid_t pid = -1;
    explicit FrozenDemo(void (*demo)(), std::uint32_t ms = 0) {
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            try {
                bool started = false;
                detail::ScopedFrameClock clock([&started, ms] {
                    const std::uint32_t reading = started ? 1000 + ms : 1000;
                    started = true;
                    return reading;
                });
                demo();
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
    }
    ~FrozenDemo() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status once the child has ended, -1 if it is still running
    // after 20 s.
    int finish() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
};

// The window's picture once it is 600 by 500 and `ready` holds, within 30 s.
bool grab(const std::string& title, Image* img,
          const std::function<bool(const Image&)>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (sarntest::x11::grabWindow(title, img) && img->width == 600 && img->height == 500 &&
            ready(*img))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool gone(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (!sarntest::x11::windowExists(title)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Regular-expression characters of a title escaped, for xdotool's search.
std::string exactly(const std::string& title) {
    std::string re = "^";
    for (char c : title) {
        if (std::string_view("()[]{}.*+?^$|\\").find(c) != std::string_view::npos) re += '\\';
        re += c;
    }
    return re + "$";
}

// Presses and releases the space bar in the window. xdotool may stop with an
// error between the two when the window goes away at the press, which would
// leave the key held (and the next press a repeat, never reported): the
// release is therefore sent again on its own.
void pressSpace(const std::string& title) {
    sarntest::runProgram({"/usr/bin/xdotool", "search", "--name", exactly(title), "windowfocus",
                          "--sync", "key", "space"},
                         "", 20);
    sarntest::runProgram({"/usr/bin/xdotool", "keyup", "space"}, "", 20);
}

std::map<std::uint32_t, int> colourCounts(const Image& img) {
    std::map<std::uint32_t, int> n;
    for (std::uint32_t c : img.rgb) ++n[c];
    return n;
}

// Runs the demonstration frozen at `ms`, checks the pixels, and ends it with
// the close request.
void expectFrame(void (*demo)(), std::uint32_t ms, const std::string& title,
                 std::vector<std::pair<std::pair<int, int>, std::uint32_t>> pixels) {
    FrozenDemo running(demo, ms);
    Image img;
    ASSERT_TRUE(grab(title, &img, [&](const Image& i) {
        return i.at(pixels[0].first.first, pixels[0].first.second) != kBlack;
    })) << title;
    for (const auto& [at, colour] : pixels)
        EXPECT_EQ(img.at(at.first, at.second), colour)
            << title << " at (" << at.first << ", " << at.second << ")";
    EXPECT_TRUE(sarntest::x11::requestClose(title));
    EXPECT_EQ(running.finish(), 0);
}

TEST(DemoFrames, ShapesRegionsAndPictures) {
    // t = 0.785: the rubber ball nearly a circle of 0.707 inch.
    expectFrame(main1, 785, "Animated Shape",
                {{{300, 250}, kBlue}, {{360, 250}, kBlue}, {{300, 190}, kBlue},
                 {{380, 250}, kBlack}, {{300, 170}, kBlack}});
    // t = 1.571: the ball a quarter turn on, right of the centre.
    expectFrame(main3, 1571, "Animated Region",
                {{{400, 250}, kYellow}, {{300, 150}, kBlack}, {{300, 250}, kBlack}});
    // t = 0.1: the ball overlaps the top of the narrow ellipse, which covers it.
    expectFrame(main4, 100, "Animated Picture",
                {{{300, 160}, kRed}, {{325, 150}, kYellow}, {{300, 300}, kRed},
                 {{300, 250}, kRed}, {{450, 250}, kBlack}});
    expectFrame(main5, 0, "Revolving Ball Behavior",
                {{{300, 150}, kRed}, {{300, 250}, kBlack}});
}

TEST(DemoFrames, FlashingBallStartsYellowAtTheTop) {
    FrozenDemo demo(main6);
    Image img;
    ASSERT_TRUE(
        grab("Flashing Ball", &img, [](const Image& i) { return i.at(300, 150) != kBlack; }))
        << "no ball at (300, 150)";
    EXPECT_EQ(img.at(300, 150), kYellow);
    EXPECT_EQ(img.at(300, 250), kBlack) << "the centre";
    EXPECT_EQ(img.at(300, 125), kBlack) << "above the ball";
    EXPECT_EQ(colourCounts(img).count(kRed), 0u);
    pressSpace("Flashing Ball");
    EXPECT_TRUE(gone("Flashing Ball"));
    EXPECT_EQ(demo.finish(), 0);
}

TEST(DemoFrames, EightBallsOnlyTheFirstYellow) {
    FrozenDemo demo(main7);
    Image img;
    ASSERT_TRUE(grab("Lots of Flashing Balls", &img,
                     [](const Image& i) { return i.at(300, 150) != kBlack; }));
    // Ball k stands k * 45 degrees clockwise from the top of the unit circle.
    EXPECT_EQ(img.at(300, 150), kYellow) << "ball 0";
    EXPECT_EQ(img.at(371, 179), kRed) << "ball 1";
    EXPECT_EQ(img.at(400, 250), kRed) << "ball 2";
    EXPECT_EQ(img.at(300, 350), kRed) << "ball 4";
    EXPECT_EQ(img.at(200, 250), kRed) << "ball 6";
    EXPECT_EQ(img.at(229, 179), kRed) << "ball 7";
    EXPECT_EQ(img.at(300, 250), kBlack);
    sarntest::x11::requestClose("Lots of Flashing Balls");
    EXPECT_TRUE(gone("Lots of Flashing Balls"));
    EXPECT_EQ(demo.finish(), 0);
}

// "The time is: 0.0": sixteen 8 by 16 cells from (100, 200), in white.
TEST(DemoFrames, TimeTextAtItsPlace) {
    FrozenDemo demo(main2);
    Image img;
    ASSERT_TRUE(grab("Animated Text", &img, [](const Image& i) {
        for (std::uint32_t c : i.rgb)
            if (c != kBlack) return true;
        return false;
    }));
    int lit = 0, left = 600, right = -1;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 600; ++x) {
            if (img.at(x, y) == kBlack) continue;
            ++lit;
            EXPECT_TRUE(x >= 100 && x < 100 + 16 * 8 && y >= 200 && y < 216)
                << "lit pixel outside the text at (" << x << ", " << y << ")";
            if (img.at(x, y) == kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_LT(left, 108) << "the first cell";
    EXPECT_GE(right, 100 + 15 * 8) << "the sixteenth cell";
    pressSpace("Animated Text");
    EXPECT_EQ(demo.finish(), 0);
}

// The first window shows kaleido1's six colours on black; the space bar
// brings the second, with kaleido2's seven colours, White among them; its
// close request ends the demonstration.
TEST(DemoFrames, KaleidoscopesOneWindowAfterTheOther) {
    FrozenDemo demo(main8);
    const std::string one = "kaleido1 (close window for next demo)";
    Image img;
    ASSERT_TRUE(grab(one, &img, [](const Image& i) { return colourCounts(i).size() > 3; }));
    std::map<std::uint32_t, int> n = colourCounts(img);
    for (std::uint32_t c : {kBlue, kGreen, kCyan, kRed, kMagenta, kYellow})
        EXPECT_GT(n[c], 500) << std::hex << c;
    EXPECT_EQ(n.count(kWhite), 0u);
    EXPECT_EQ(img.at(0, 0), kBlack);
    EXPECT_EQ(img.at(599, 499), kBlack);

    pressSpace(one);
    EXPECT_TRUE(gone(one));
    ASSERT_TRUE(grab("kaleido2", &img, [](const Image& i) { return colourCounts(i).size() > 3; }))
        << "no second window";
    n = colourCounts(img);
    for (std::uint32_t c : {kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite})
        EXPECT_GT(n[c], 200) << std::hex << c;
    EXPECT_EQ(img.at(0, 0), kBlack);

    EXPECT_TRUE(sarntest::x11::requestClose("kaleido2"));
    EXPECT_TRUE(gone("kaleido2"));
    EXPECT_EQ(demo.finish(), 0);
}

} // namespace
} // namespace animation
