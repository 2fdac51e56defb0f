// The README's three examples, run as programs against the test display: what
// their windows show, and how each one ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

namespace {

using sarntest::spanOf;
using sarntest::xdotool;
using sarntest::x11::Image;
using namespace sarntest::colours;

#ifndef SARN_EXAMPLES_DIR
#define SARN_EXAMPLES_DIR ""
#endif

std::string example(const char* name) { return std::string(SARN_EXAMPLES_DIR) + "/" + name; }

sarntest::BackgroundChild start(const char* name) {
    return sarntest::BackgroundChild::exec({example(name)},
                                           sarntest::BackgroundChild::Output::Capture);
}

bool grab(const std::string& title, Image* img, const std::function<bool(const Image&)>& ready) {
    return sarntest::waitForPicture(title, img, ready, 30, std::chrono::milliseconds(10));
}

// The colour at the pixel of the inch point (x, y).
std::uint32_t atInch(const Image& img, float x, float y) {
    return img.at(static_cast<int>(std::lround(300 + 100 * x)),
                  static_cast<int>(std::lround(250 - 100 * y)));
}

class Examples : public testing::Test {
protected:
    void SetUp() override {
        if (std::string(SARN_EXAMPLES_DIR).empty()) GTEST_SKIP() << "the examples are not built";
    }
};

TEST_F(Examples, StillRegionsShowsTheDiscOverTheSquareUntilTheCloseButton) {
    const std::string title = "Two regions";
    sarntest::BackgroundChild prog = start("still_regions");
    Image img;
    ASSERT_TRUE(grab(title, &img, [](const Image& i) { return spanOf(i, kBlue).count > 0; }));
    // The disc of radius 1.2 about (-0.5, 0.4); the square of side 2.2 about
    // (0.8, -0.5); where they overlap, the disc is on top.
    EXPECT_EQ(atInch(img, -0.5f, 0.4f), kRed);
    EXPECT_EQ(atInch(img, -1.6f, 0.4f), kRed);
    EXPECT_EQ(atInch(img, 1.8f, -1.5f), kBlue);
    EXPECT_EQ(atInch(img, 0.0f, 0.0f), kRed);   // in both
    EXPECT_EQ(atInch(img, 0.9f, 0.5f), kBlue);  // in the square only
    EXPECT_EQ(atInch(img, -2.5f, -2.0f), kBlack);
    EXPECT_NEAR(spanOf(img, kRed).count, 3.14159 * 120 * 120, 600);

    // The space bar does not end it; the close button does.
    sarntest::pressSpace(title);
    EXPECT_EQ(prog.finish(0.5), -1);
    ASSERT_TRUE(sarntest::x11::requestClose(title));
    EXPECT_EQ(prog.finish(10), 0);
    EXPECT_EQ(prog.err(), "");
}

TEST_F(Examples, ReactiveDiscFollowsThePointerAndChangesColourAtEachClick) {
    const std::string title = "Follow the pointer";
    sarntest::BackgroundChild prog = start("reactive_disc");
    Image img;
    // The window's first report of the pointer places the disc (wherever the
    // pointer is, maybe outside the window).
    ASSERT_TRUE(grab(title, &img, [](const Image&) { return true; }));
    int wx = 0, wy = 0;
    ASSERT_TRUE(sarntest::x11::windowPosition(title, &wx, &wy));
    // The pointer to the window's pixel (420, 160), the inch point (1.2, 0.9):
    // a red disc of radius 0.4 about it.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(wx + 420), std::to_string(wy + 160)}), 0);
    ASSERT_TRUE(grab(title, &img, [](const Image& i) {
        const sarntest::Span s = spanOf(i, kRed);
        return s.count > 0 && std::abs(s.centreX - 420) < 1 && std::abs(s.centreY - 160) < 1;
    }));
    EXPECT_NEAR(spanOf(img, kRed).count, 3.14159 * 40 * 40, 150);
    // Blue after a click, red again after the next.
    for (std::uint32_t colour : {kBlue, kRed, kBlue}) {
        ASSERT_EQ(xdotool({"click", "1"}), 0);
        ASSERT_TRUE(grab(title, &img,
                         [colour](const Image& i) {
                             const sarntest::Span s = spanOf(i, colour);
                             return s.count > 4000 && std::abs(s.centreX - 420) < 1;
                         }))
            << std::hex << colour;
    }
    sarntest::pressSpace(title);
    EXPECT_EQ(prog.finish(10), 0);
    EXPECT_EQ(prog.err(), "");
}

TEST_F(Examples, TurningSquareTurnsAboutTheCentre) {
    const std::string title = "A turning square";
    sarntest::BackgroundChild prog = start("turning_square");
    Image first;
    ASSERT_TRUE(grab(title, &first, [](const Image& i) { return spanOf(i, kYellow).count > 0; }));
    // A square of side 2 about the centre, at whatever angle: yellow within
    // 1 inch of the centre, black beyond its half diagonal.
    for (float a = 0.0f; a < 6.28f; a += 0.5f) {
        EXPECT_EQ(atInch(first, 0.9f * std::cos(a), 0.9f * std::sin(a)), kYellow) << a;
        EXPECT_EQ(atInch(first, 1.5f * std::cos(a), 1.5f * std::sin(a)), kBlack) << a;
    }
    EXPECT_NEAR(spanOf(first, kYellow).count, 200 * 200, 800);
    // A later picture differs: it has turned.
    Image later;
    EXPECT_TRUE(grab(title, &later, [&first](const Image& i) {
        return spanOf(i, kYellow).count > 0 && i.rgb != first.rgb;
    }));
    sarntest::pressSpace(title);
    EXPECT_EQ(prog.finish(10), 0);
    EXPECT_EQ(prog.err(), "");
}

}  // namespace
