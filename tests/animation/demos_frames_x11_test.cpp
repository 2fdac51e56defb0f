// The first frames of the animated demonstrations in a real window, with the
// frame clock held at its start reading so that every frame shows t = 0:
// the flashing ball, the eight balls, the time text and both kaleidoscopes.
// The space bar and the close request each end a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sarn/animation/Animation.h"
#include "sarn/animation/Demos.h"
#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

namespace animation {
namespace {

using sarntest::colourCounts;
using sarntest::pressSpace;
using sarntest::waitForPicture;
using sarntest::waitGone;
using sarntest::x11::Image;
using namespace sarntest::colours;

// Runs `demo` in a child process whose frame clock stands still `ms`
// milliseconds after the loop's start reading, so every frame shows that time.
sarntest::BackgroundChild frozenDemo(void (*demo)(), std::uint32_t ms = 0) {
    return sarntest::BackgroundChild([demo, ms] {
        bool started = false;
        detail::ScopedFrameClock clock([&started, ms] {
            const std::uint32_t reading = started ? 1000 + ms : 1000;
            started = true;
            return reading;
        });
        demo();
    });
}

// Runs the demonstration frozen at `ms`, checks the pixels, and ends it with
// the close request.
void expectFrame(void (*demo)(), std::uint32_t ms, const std::string& title,
                 std::vector<std::pair<std::pair<int, int>, std::uint32_t>> pixels) {
    sarntest::BackgroundChild running = frozenDemo(demo, ms);
    Image img;
    ASSERT_TRUE(waitForPicture(title, &img, [&](const Image& i) {
        return i.at(pixels[0].first.first, pixels[0].first.second) != kBlack;
    })) << title;
    for (const auto& [at, colour] : pixels)
        EXPECT_EQ(img.at(at.first, at.second), colour)
            << title << " at (" << at.first << ", " << at.second << ")";
    EXPECT_TRUE(sarntest::x11::requestClose(title));
    EXPECT_EQ(running.finish(20), 0);
}

TEST(DemoFrames, ShapesRegionsAndPictures) {
    // t = 0.785: the rubber ball nearly a circle of 0.707 inch.
    expectFrame(main1, 785, "Animated Shape",
                {{{300, 250}, kBlue},
                 {{360, 250}, kBlue},
                 {{300, 190}, kBlue},
                 {{380, 250}, kBlack},
                 {{300, 170}, kBlack}});
    // t = 1.571: the ball a quarter turn on, right of the centre.
    expectFrame(main3, 1571, "Animated Region",
                {{{400, 250}, kYellow}, {{300, 150}, kBlack}, {{300, 250}, kBlack}});
    // t = 0.1: the ball overlaps the top of the narrow ellipse, which covers it.
    expectFrame(main4, 100, "Animated Picture",
                {{{300, 160}, kRed},
                 {{325, 150}, kYellow},
                 {{300, 300}, kRed},
                 {{300, 250}, kRed},
                 {{450, 250}, kBlack}});
    expectFrame(main5, 0, "Revolving Ball Behavior", {{{300, 150}, kRed}, {{300, 250}, kBlack}});
}

TEST(DemoFrames, FlashingBallStartsYellowAtTheTop) {
    sarntest::BackgroundChild demo = frozenDemo(main6);
    Image img;
    ASSERT_TRUE(waitForPicture("Flashing Ball", &img, [](const Image& i) {
        return i.at(300, 150) != kBlack;
    })) << "no ball at (300, 150)";
    EXPECT_EQ(img.at(300, 150), kYellow);
    EXPECT_EQ(img.at(300, 250), kBlack) << "the centre";
    EXPECT_EQ(img.at(300, 125), kBlack) << "above the ball";
    EXPECT_EQ(colourCounts(img).count(kRed), 0u);
    pressSpace("Flashing Ball");
    EXPECT_TRUE(waitGone("Flashing Ball"));
    EXPECT_EQ(demo.finish(20), 0);
}

TEST(DemoFrames, EightBallsOnlyTheFirstYellow) {
    sarntest::BackgroundChild demo = frozenDemo(main7);
    Image img;
    ASSERT_TRUE(waitForPicture("Lots of Flashing Balls", &img,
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
    EXPECT_TRUE(waitGone("Lots of Flashing Balls"));
    EXPECT_EQ(demo.finish(20), 0);
}

// "The time is: 0.0": sixteen 8 by 16 cells from (100, 200), in white.
TEST(DemoFrames, TimeTextAtItsPlace) {
    sarntest::BackgroundChild demo = frozenDemo(main2);
    Image img;
    ASSERT_TRUE(waitForPicture("Animated Text", &img, [](const Image& i) {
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
    EXPECT_EQ(demo.finish(20), 0);
}

// The first window shows kaleido1's six colours on black; the space bar
// brings the second, with kaleido2's seven colours, White among them; its
// close request ends the demonstration.
TEST(DemoFrames, KaleidoscopesOneWindowAfterTheOther) {
    sarntest::BackgroundChild demo = frozenDemo(main8);
    const std::string one = "kaleido1 (close window for next demo)";
    Image img;
    ASSERT_TRUE(
        waitForPicture(one, &img, [](const Image& i) { return colourCounts(i).size() > 3; }));
    std::map<std::uint32_t, int> n = colourCounts(img);
    for (std::uint32_t c : {kBlue, kGreen, kCyan, kRed, kMagenta, kYellow})
        EXPECT_GT(n[c], 500) << std::hex << c;
    EXPECT_EQ(n.count(kWhite), 0u);
    EXPECT_EQ(img.at(0, 0), kBlack);
    EXPECT_EQ(img.at(599, 499), kBlack);

    pressSpace(one);
    EXPECT_TRUE(waitGone(one));
    ASSERT_TRUE(waitForPicture("kaleido2", &img, [](const Image& i) {
        return colourCounts(i).size() > 3;
    })) << "no second window";
    n = colourCounts(img);
    for (std::uint32_t c : {kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite})
        EXPECT_GT(n[c], 200) << std::hex << c;
    EXPECT_EQ(img.at(0, 0), kBlack);

    EXPECT_TRUE(sarntest::x11::requestClose("kaleido2"));
    EXPECT_TRUE(waitGone("kaleido2"));
    EXPECT_EQ(demo.finish(20), 0);
}

}  // namespace
}  // namespace animation
