// The program itself, run as a process against the test display: its window,
// what the window shows, how the paddle follows the pointer, the line for a
// typed character, and the two ways to end it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

namespace {

using sarntest::Span;
using sarntest::spanOf;
using sarntest::xdotool;
using sarntest::xdotoolOutput;
using sarntest::x11::Image;
using namespace sarntest::colours;
using Clock = std::chrono::steady_clock;

const std::string kTitle = "SARN Test";
// The program running in the background, with no arguments, its standard
// output and error read through pipes.
sarntest::BackgroundChild startProgram() {
    return sarntest::BackgroundChild::exec({SARN_EXE}, sarntest::BackgroundChild::Output::Capture);
}

// The window's picture once `ready` holds for it, within 30 s.
bool grab(Image* img, const std::function<bool(const Image&)>& ready) {
    return sarntest::waitForPicture(kTitle, img, ready, 30, std::chrono::milliseconds(5));
}

// The paddle's rows: y -1.7 inches, 0.05 inch high.
Span paddleOf(const Image& img) { return spanOf(img, kRed, 415, 425); }

}  // namespace

TEST(SarnProgram, WindowPictureInputAndTheSpaceBar) {
    // The pointer is placed before the program starts, so the window's first
    // report puts the paddle under it.
    ASSERT_EQ(xdotool({"mousemove", "400", "300"}), 0);
    sarntest::BackgroundChild prog = startProgram();
    Image img;
    ASSERT_TRUE(grab(&img, [](const Image& i) { return spanOf(i, kYellow).count > 0; }));

    // The window: its title, 600 by 500.
    const std::string id = xdotoolOutput({"search", "--name", "^SARN Test$"});
    ASSERT_FALSE(id.empty());
    const std::string geometry = xdotoolOutput({"getwindowgeometry", id.substr(0, id.find('\n'))});
    EXPECT_NE(geometry.find("Geometry: 600x500"), std::string::npos) << geometry;
    int wx = 0, wy = 0;
    ASSERT_TRUE(sarntest::x11::windowPosition(kTitle, &wx, &wy));

    // The ball starts at the centre and moves up and to the right along the
    // diagonal; this is its first second at most.
    const Span ball = spanOf(img, kYellow);
    EXPECT_NEAR(ball.centreX - 300, 250 - ball.centreY, 3.0);
    EXPECT_GE(ball.centreX, 298.0);
    EXPECT_LE(ball.centreX, 400.0);
    EXPECT_NEAR(ball.count, 3.14159 * 20 * 20, 200);

    // The blue box: the top bar over x 80..520 at y 80, the side bars at x 80
    // and 520 from y 80 down to 420; open at the bottom.
    for (int x : {80, 150, 300, 450, 519}) EXPECT_EQ(img.at(x, 80), kBlue) << x;
    for (int y : {82, 200, 300, 418}) {
        EXPECT_EQ(img.at(79, y), kBlue) << y;
        EXPECT_EQ(img.at(520, y), kBlue) << y;
    }
    for (int x : {80, 300, 519}) EXPECT_EQ(img.at(x, 440), kBlack) << x;
    EXPECT_EQ(img.at(40, 250), kBlack);
    EXPECT_EQ(img.at(560, 250), kBlack);
    EXPECT_EQ(img.at(300, 40), kBlack);

    // The red paddle, 50 pixels wide, centred under the pointer.
    const Span pad = paddleOf(img);
    EXPECT_NEAR(pad.centreX, 400 - wx, 1.0);
    EXPECT_NEAR(pad.centreY, 420, 1.0);
    EXPECT_NEAR(pad.maxX - pad.minX + 1, 50, 2);

    // Moving the pointer moves the paddle in a later picture.
    ASSERT_EQ(xdotool({"mousemove", "200", "300"}), 0);
    ASSERT_TRUE(grab(&img, [wx](const Image& i) {
        const Span p = paddleOf(i);
        return p.count > 0 && p.centreX < 250 - wx;
    }));
    EXPECT_NEAR(paddleOf(img).centreX, 200 - wx, 1.0);

    // A typed character writes its line.
    const std::string win = id.substr(0, id.find('\n'));
    ASSERT_EQ(xdotool({"windowfocus", "--sync", win}), 0);
    ASSERT_EQ(xdotool({"type", "a"}), 0);
    EXPECT_TRUE(prog.waitForOutput("Key press: a, Press\n", 10)) << prog.out();

    // The space bar ends the program with success, within a second. (xdotool
    // may stop between press and release as the window goes away; the
    // release is sent again on its own.)
    ASSERT_EQ(xdotool({"keydown", "space"}), 0);
    const auto pressed = Clock::now();
    const int status = prog.finish(10);
    const double took = std::chrono::duration<double>(Clock::now() - pressed).count();
    xdotool({"keyup", "space"});
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, 1.0);
    EXPECT_EQ(prog.out().rfind("Key press: a, Press\n", 0), 0u) << prog.out();
    EXPECT_EQ(prog.err(), "");
    EXPECT_FALSE(sarntest::x11::windowExists(kTitle));
}

TEST(SarnProgram, CloseRequestEndsIt) {
    sarntest::BackgroundChild prog = startProgram();
    Image img;
    ASSERT_TRUE(grab(&img, [](const Image& i) { return spanOf(i, kYellow).count > 0; }));
    ASSERT_TRUE(sarntest::x11::requestClose(kTitle));
    const auto asked = Clock::now();
    const int status = prog.finish(10);
    const double took = std::chrono::duration<double>(Clock::now() - asked).count();
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, 1.0);
    EXPECT_EQ(prog.out(), "");
    EXPECT_EQ(prog.err(), "");
    EXPECT_FALSE(sarntest::x11::windowExists(kTitle));
}
