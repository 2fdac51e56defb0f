// The frame loop in a real window: the picture of a frame read back from the
// window, other input ignored, the space bar ending the first loop, and a
// second loop in the same process opening a new window with its own clock,
// ended by the window system's close request.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sarn/animation/Animation.h"
#include "support/child.h"
#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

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
// (Not to standard output: the window layer writes its key lines there.)
void runLoops(int outFd) {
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

TEST(FrameLoop, ShowsFramesEndsOnSpaceAndRunsAgainInANewWindow) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    sarntest::BackgroundChild child([&fds] {
        close(fds[0]);
        runLoops(fds[1]);
    });
    close(fds[1]);
    // The times, read once the child has ended.
    struct ReadEnd {
        int fd;
        ~ReadEnd() { close(fd); }
        std::string all() const {
            std::string text;
            char buf[4096];
            ssize_t n;
            while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, n);
            return text;
        }
    } timesIn{fds[0]};

    // The first window: red rectangle over blue circle on black.
    sarntest::x11::Image img;
    ASSERT_TRUE(sarntest::waitForPicture(kOne, &img, [](const sarntest::x11::Image& i) {
        return i.at(300, 250) == 0xFF0000;
    })) << "the first frame never appeared";
    EXPECT_EQ(img.at(380, 230), 0xFF0000u) << "rectangle";
    EXPECT_EQ(img.at(300, 120), 0x0000FFu) << "circle above the rectangle";
    EXPECT_EQ(img.at(420, 250), 0x0000FFu) << "circle right of the rectangle";
    EXPECT_EQ(img.at(5, 5), 0x000000u) << "background";
    EXPECT_EQ(img.at(300, 90), 0x000000u) << "just outside the circle";

    // Other characters, clicks and moves change nothing.
    EXPECT_EQ(sarntest::xdotool({"search", "--name", kOne, "windowfocus", "type", "ab"}), 0);
    EXPECT_EQ(sarntest::xdotool({"mousemove", "100", "100", "click", "1"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(sarntest::x11::windowExists(kOne));

    // The space bar ends the first loop; the second opens its own window.
    sarntest::pressSpace(kOne);
    EXPECT_TRUE(sarntest::waitGone(kOne)) << "space did not close the first window";
    ASSERT_TRUE(sarntest::waitForPicture(kTwo, &img, [](const sarntest::x11::Image& i) {
        return i.at(300, 250) == 0xFFFF00;
    })) << "the second loop never showed its frame";
    EXPECT_EQ(img.at(5, 5), 0x000000u);

    // The window system's close request ends the second loop.
    EXPECT_TRUE(sarntest::x11::requestClose(kTwo));
    const int status = child.finish(20);
    ASSERT_NE(status, -1) << "the second loop did not end";
    EXPECT_EQ(status, 0);

    const std::string out = timesIn.all();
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
