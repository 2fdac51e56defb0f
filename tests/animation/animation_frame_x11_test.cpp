// The frame loop in a real window: the picture of a frame read back from the
// window, other input ignored, the space bar ending the first loop, and a
// second loop in the same process opening a new window with its own clock,
// ended by the window system's close request.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "animation/Animation.h"
#include "support/child.h"
#include "ximage.h"
#include "xwindows.h"

namespace animation {
namespace {

using geo::Picture;
using geo::Region;
using geo::Shape;

constexpr const char* kOne = "Frame Loop One";
constexpr const char* kTwo = "Frame Loop Two";

// The first loop's clock: the start reading lies 16 ms before the counter
// wraps, and every later reading is 16 ms on.
constexpr std::uint32_t kStart = 4294967280u;
constexpr std::uint32_t kStep = 16;

// A red 2 by 1 inch rectangle over a blue circle of radius 1.5 inches.
Picture redOverBlue() {
    return Picture::Over(Picture::Region(pavo::Red, Region::Shape(Shape::Rectangle(2, 1))),
                         Picture::Region(pavo::Blue, Region::Shape(geo::circle(1.5f))));
}

// Runs the two loops, then writes the frame times each saw, one loop a line.
[[noreturn]] void runLoops(int outFd) {
    std::vector<Time> one, two;
    {
        std::uint32_t reading = kStart - kStep;
        detail::ScopedFrameClock clock([&] { return reading += kStep; });
        animateB(kOne, lift1(
                           [&](Time t) {
                               one.push_back(t);
                               return redOverBlue();
                           },
                           time));
    }
    animateB(kTwo, lift1(
                       [&](Time t) {
                           two.push_back(t);
                           return Picture::Over(
                               Picture::Region(pavo::Yellow, Region::Shape(geo::circle(1))),
                               Picture::EmptyPic());
                       },
                       time));
    std::string text;
    for (const auto* v : {&one, &two}) {
        for (Time t : *v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%a ", static_cast<double>(t));
            text += buf;
        }
        text += '\n';
    }
    if (write(outFd, text.data(), text.size()) < 0) _exit(3);
    _exit(0);
}

std::vector<std::vector<Time>> parseTimes(const std::string& text) {
    std::vector<std::vector<Time>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<Time> ts;
        std::istringstream ls(line);
        std::string word;
        while (ls >> word) ts.push_back(static_cast<Time>(std::strtod(word.c_str(), nullptr)));
        lines.push_back(ts);
    }
    return lines;
}

// Grabs the window until `ready` holds for its picture, for up to 30 s.
template <class Ready>
bool waitForPicture(const std::string& title, sarntest::x11::Image* img, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (sarntest::x11::grabWindow(title, img) && img->width == 600 && img->height == 500 &&
            ready(*img))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool waitGone(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (!sarntest::x11::windowExists(title)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return sarntest::runProgram(args, "", 20).exitCode;
}

struct Child {
    pid_t pid = -1;
    int outFd = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (outFd >= 0) close(outFd);
    }
    // Waits for the child to end (up to 20 s); its exit status and output.
    bool finish(int* status, std::string* out) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, status, WNOHANG) == pid) {
                pid = -1;
                char buf[4096];
                ssize_t n;
                while ((n = read(outFd, buf, sizeof buf)) > 0) out->append(buf, n);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

TEST(FrameLoop, ShowsFramesEndsOnSpaceAndRunsAgainInANewWindow) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    Child child;
    child.pid = fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        close(fds[0]);
        try {
            runLoops(fds[1]);
        } catch (...) {
            _exit(2);
        }
    }
    close(fds[1]);
    child.outFd = fds[0];

    // The first window: red rectangle over blue circle on black.
    sarntest::x11::Image img;
    ASSERT_TRUE(waitForPicture(kOne, &img, [](const sarntest::x11::Image& i) {
        return i.at(300, 250) == 0xFF0000;
    })) << "the first frame never appeared";
    EXPECT_EQ(img.at(380, 230), 0xFF0000u) << "rectangle";
    EXPECT_EQ(img.at(300, 120), 0x0000FFu) << "circle above the rectangle";
    EXPECT_EQ(img.at(420, 250), 0x0000FFu) << "circle right of the rectangle";
    EXPECT_EQ(img.at(5, 5), 0x000000u) << "background";
    EXPECT_EQ(img.at(300, 90), 0x000000u) << "just outside the circle";

    // Other characters, clicks and moves change nothing.
    EXPECT_EQ(xdo({"search", "--name", kOne, "windowfocus", "type", "ab"}), 0);
    EXPECT_EQ(xdo({"mousemove", "100", "100", "click", "1"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(sarntest::x11::windowExists(kOne));

    // The space bar ends the first loop; the second opens its own window.
    // (xdotool may report an error as the window it typed into goes away.)
    xdo({"search", "--name", kOne, "windowfocus", "key", "space"});
    EXPECT_TRUE(waitGone(kOne)) << "space did not close the first window";
    ASSERT_TRUE(waitForPicture(kTwo, &img, [](const sarntest::x11::Image& i) {
        return i.at(300, 250) == 0xFFFF00;
    })) << "the second loop never showed its frame";
    EXPECT_EQ(img.at(5, 5), 0x000000u);

    // The window system's close request ends the second loop.
    EXPECT_TRUE(sarntest::x11::requestClose(kTwo));
    int status = 0;
    std::string out;
    ASSERT_TRUE(child.finish(&status, &out)) << "the second loop did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    auto times = parseTimes(out);
    ASSERT_EQ(times.size(), 2u) << out;
    // Driven clock: one reading per frame, the wrap past 2^32 ms unseen.
    ASSERT_GE(times[0].size(), 3u);
    for (std::size_t k = 0; k < times[0].size(); ++k)
        EXPECT_EQ(times[0][k], static_cast<float>((k + 1) * kStep) / 1000.0f) << "frame " << k;
    // Real clock: starts about 0, frames at least one 10 ms sleep apart.
    ASSERT_GE(times[1].size(), 2u);
    EXPECT_LT(times[1][0], 0.5f);
    for (std::size_t k = 1; k < times[1].size(); ++k)
        EXPECT_GE(times[1][k] - times[1][k - 1], 0.009f) << "frame " << k;
}

// A frame whose picture holds an unturnable region ends the program with
// turn's failure as soon as the frame is drawn.
TEST(FrameLoop, AFailingFrameEndsTheProgram) {
    auto r = sarntest::runChild([] {
        animateB("Turned Ellipse", turn(0.5f, reg(red, shape(ell(1, 1)))));
        std::printf("returned\n");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.find("returned"), std::string::npos);
    const std::string tail = ": Non-exhaustive patterns in function turn\n\n";
    EXPECT_TRUE(r.err.size() >= tail.size() &&
                r.err.compare(r.err.size() - tail.size(), tail.size(), tail) == 0)
        << r.err;
}

}  // namespace
}  // namespace animation
