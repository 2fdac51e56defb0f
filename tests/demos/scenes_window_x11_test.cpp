// A reactive scene in a real window: ball3's disc under the pointer from the
// first frame, recoloured by typed characters, following the pointer, and
// ended by the space bar.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "sarn/demos/SarnEx.h"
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

const std::string kTitle = "SARN Test";
// The window's picture once `ready` holds for it, within 30 s.
bool grab(Image* img, const std::function<bool(const Image&)>& ready) {
    return sarntest::waitForPicture(kTitle, img, ready, 30, std::chrono::milliseconds(5));
}

// A disc of radius 0.2 inch: 20 pixels.
bool isDisc(const Span& s) { return s.count > 1000 && s.count < 1500; }

TEST(SceneWindow, Ball3FollowsThePointerAndTakesItsColourFromKeys) {
    // Placed before the window opens: the first report already puts the disc
    // under the pointer.
    ASSERT_EQ(xdotool({"mousemove", "400", "300"}), 0);
    sarntest::BackgroundChild scene([] { sarnex::test(sarnex::ball3); });
    Image img;
    ASSERT_TRUE(grab(&img, [](const Image& i) { return isDisc(spanOf(i, kWhite)); }));
    int wx = 0, wy = 0;
    ASSERT_TRUE(sarntest::x11::windowPosition(kTitle, &wx, &wy));
    Span disc = spanOf(img, kWhite);
    EXPECT_NEAR(disc.centreX, 400 - wx, 1.0);
    EXPECT_NEAR(disc.centreY, 300 - wy, 1.0);
    EXPECT_NEAR(disc.count, 3.14159 * 20 * 20, 100);

    const std::string id = xdotoolOutput({"search", "--name", "^SARN Test$"});
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(xdotool({"windowfocus", "--sync", id.substr(0, id.find('\n'))}), 0);

    // B turns it blue; another character keeps blue; Y turns it yellow.
    ASSERT_EQ(xdotool({"type", "B"}), 0);
    ASSERT_TRUE(grab(&img, [](const Image& i) { return isDisc(spanOf(i, kBlue)); }));
    EXPECT_EQ(spanOf(img, kWhite).count, 0);
    ASSERT_EQ(xdotool({"type", "z"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(grab(&img, [](const Image&) { return true; }));
    EXPECT_TRUE(isDisc(spanOf(img, kBlue)));
    EXPECT_EQ(spanOf(img, kWhite).count, 0);
    ASSERT_EQ(xdotool({"type", "Y"}), 0);
    ASSERT_TRUE(grab(&img, [](const Image& i) { return isDisc(spanOf(i, kYellow)); }));

    // The disc follows the pointer.
    ASSERT_EQ(xdotool({"mousemove", "250", "200"}), 0);
    ASSERT_TRUE(grab(&img, [wx](const Image& i) {
        const Span s = spanOf(i, kYellow);
        return isDisc(s) && s.centreX < 300 - wx;
    }));
    disc = spanOf(img, kYellow);
    EXPECT_NEAR(disc.centreX, 250 - wx, 1.0);
    EXPECT_NEAR(disc.centreY, 200 - wy, 1.0);

    // The space bar ends the run; it never reaches the colour.
    ASSERT_EQ(xdotool({"keydown", "space"}), 0);
    const int status = scene.finish(10);
    xdotool({"keyup", "space"});
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(sarntest::x11::windowExists(kTitle));
}

// The circling ball: on the circle of radius 1 inch about the centre, red
// until a left click, blue from then on.
TEST(SceneWindow, Cball1CirclesTheCentreAndTurnsBlueAtAClick) {
    ASSERT_EQ(xdotool({"mousemove", "300", "250"}), 0);
    sarntest::BackgroundChild scene([] { sarnex::test(sarnex::cball1); });
    Image img;
    ASSERT_TRUE(grab(&img, [](const Image& i) { return isDisc(spanOf(i, kRed)); }));
    auto fromCentre = [](const Span& s) { return std::hypot(s.centreX - 300, s.centreY - 250); };
    EXPECT_NEAR(fromCentre(spanOf(img, kRed)), 100, 2.0);

    ASSERT_EQ(xdotool({"click", "1"}), 0);
    ASSERT_TRUE(grab(&img, [](const Image& i) { return isDisc(spanOf(i, kBlue)); }));
    EXPECT_EQ(spanOf(img, kRed).count, 0);
    EXPECT_NEAR(fromCentre(spanOf(img, kBlue)), 100, 2.0);

    // Later clicks change nothing.
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(grab(&img, [](const Image&) { return true; }));
    EXPECT_TRUE(isDisc(spanOf(img, kBlue)));
    EXPECT_EQ(spanOf(img, kRed).count, 0);

    ASSERT_TRUE(sarntest::x11::requestClose(kTitle));
    EXPECT_EQ(scene.finish(10), 0);
}

}  // namespace
