// The sarn-demos program in a real window: the two stills drawn with draw on
// their white sheets (ended by the window's close request) and an animation
// ended with the space bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

namespace {

using sarntest::colourCounts;
using sarntest::waitForPicture;
using sarntest::waitGone;
using sarntest::x11::Image;
using namespace sarntest::colours;

// sarn-demos with these arguments, running in the background.
sarntest::BackgroundChild demoProgram(std::vector<std::string> args) {
    args.insert(args.begin(), SARN_DEMOS_EXE);
    return sarntest::BackgroundChild::exec(args);
}

// Closes a still and expects the program to end well.
void closeStill(sarntest::BackgroundChild& demo, const std::string& title) {
    EXPECT_TRUE(sarntest::x11::requestClose(title));
    EXPECT_TRUE(waitGone(title));
    EXPECT_EQ(demo.finish(20), 0);
}

// Nine snapshots of the planets on white: cell centres at (100 + 200 col,
// 83 + 167 row) pixels, times 0 to pi row by row.
TEST(DemoScreens, SnapshotSheetOnItsWhiteSheet) {
    const std::string title = "Animated Picture Snapshots";
    sarntest::BackgroundChild demo = demoProgram({"main4book"});
    Image img;
    ASSERT_TRUE(waitForPicture(title, &img, [](const Image& i) { return i.at(0, 0) == kWhite; }));
    EXPECT_EQ(img.at(0, 0), kWhite);
    EXPECT_EQ(img.at(599, 499), kWhite);
    // Top left, time 0: an ellipse without width; the ball at the cell's top.
    EXPECT_EQ(img.at(100, 83), kWhite);
    EXPECT_EQ(img.at(100, 16), kBlue);
    // Top right, time pi/4: a circle of 0.47 inch, red.
    EXPECT_EQ(img.at(500, 83), kRed);
    EXPECT_EQ(img.at(500, 120), kRed);
    // Centre, time pi/2: no height; the ball at the cell's right.
    EXPECT_EQ(img.at(300, 250), kWhite);
    EXPECT_EQ(img.at(367, 250), kBlue);
    // Bottom left, time 3 pi/4: the circle, and the ball below right of it.
    EXPECT_EQ(img.at(100, 417), kRed);
    EXPECT_EQ(img.at(147, 464), kBlue);
    // Bottom right, time pi: the ball at the bottom of the cell.
    EXPECT_EQ(img.at(500, 417), kWhite);
    EXPECT_EQ(img.at(500, 483), kBlue);
    std::map<std::uint32_t, int> n = colourCounts(img);
    EXPECT_EQ(n.count(kYellow), 0u);
    EXPECT_EQ(n.count(kBlack), 0u);
    closeStill(demo, title);
}

// The still of the first kaleidoscope: its six colours on white. Without a
// time it is the still at 0; x is another name for it.
TEST(DemoScreens, KaleidoscopeStillOnWhite) {
    const std::string title = "Kaleidoscope Snapshots";
    Image at0;
    {
        sarntest::BackgroundChild demo = demoProgram({"main8book", "0"});
        ASSERT_TRUE(
            waitForPicture(title, &at0, [](const Image& i) { return colourCounts(i).size() > 4; }));
        std::map<std::uint32_t, int> n = colourCounts(at0);
        for (std::uint32_t c : {kBlue, kGreen, kCyan, kRed, kMagenta, kYellow})
            EXPECT_GT(n[c], 500) << std::hex << c;
        EXPECT_EQ(n.count(kBlack), 0u);
        EXPECT_EQ(at0.at(0, 0), kWhite);
        closeStill(demo, title);
    }
    // A time too small for a float reads as 0, and a sign may lead.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"main8book"}, std::vector<std::string>{"x", "0.0"},
          std::vector<std::string>{"main8book", "1e-50"}, std::vector<std::string>{"x", "+0"}}) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        sarntest::BackgroundChild demo = demoProgram(args);
        Image img;
        ASSERT_TRUE(
            waitForPicture(title, &img, [](const Image& i) { return colourCounts(i).size() > 4; }));
        EXPECT_TRUE(img.rgb == at0.rgb) << "not the still at 0";
        closeStill(demo, title);
    }
    // Ten seconds on, the figure has swayed; +10 is the same time.
    Image at10;
    {
        sarntest::BackgroundChild demo = demoProgram({"x", "10"});
        ASSERT_TRUE(waitForPicture(title, &at10,
                                   [](const Image& i) { return colourCounts(i).size() > 4; }));
        EXPECT_FALSE(at10.rgb == at0.rgb);
        closeStill(demo, title);
    }
    sarntest::BackgroundChild demo = demoProgram({"x", "+10"});
    Image img;
    ASSERT_TRUE(
        waitForPicture(title, &img, [](const Image& i) { return colourCounts(i).size() > 4; }));
    EXPECT_TRUE(img.rgb == at10.rgb) << "not the still at 10";
    closeStill(demo, title);
}

// An animation started by name ends on the space bar with status 0.
TEST(DemoScreens, AnimationEndsOnTheSpaceBar) {
    const std::string title = "Revolving Ball Behavior";
    sarntest::BackgroundChild demo = demoProgram({"main5"});
    Image img;
    ASSERT_TRUE(waitForPicture(title, &img,
                               [](const Image& i) { return colourCounts(i).count(kRed) > 0; }));
    EXPECT_EQ(colourCounts(img).count(kYellow), 0u);
    sarntest::pressSpace(title);
    EXPECT_TRUE(waitGone(title));
    EXPECT_EQ(demo.finish(20), 0);
}

}  // namespace
