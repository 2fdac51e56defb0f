// pong: the paddle-ball scene at 2.5 inches per second in the window
// "Pong!", ended by a close request. This program never opens a window
// itself; the scene runs in a child process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include "sarn/demos/SarnEx.h"
#include "sarn/graphics/Fail.h"
#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

TEST(Pong, RunsTheSceneInItsOwnWindowUntilClosed) {
    sarntest::BackgroundChild scene([] {
        _exit(pavo::runMain([] {
            sarnex::pong();
            return 0;
        }));
    });
    sarntest::x11::Image img;
    const bool shown = sarntest::waitForPicture(
        "Pong!", &img,
        [](const sarntest::x11::Image& i) { return sarntest::colourCounts(i).count(0xFFFF00) > 0; },
        30, std::chrono::milliseconds(5));
    EXPECT_TRUE(shown);
    if (shown) {
        // The same box and paddle as the program's scene.
        EXPECT_EQ(img.at(300, 80), 0x0000FFu);
        EXPECT_EQ(img.at(79, 250), 0x0000FFu);
        EXPECT_EQ(img.at(520, 250), 0x0000FFu);
    }
    EXPECT_TRUE(sarntest::x11::requestClose("Pong!"));
    EXPECT_EQ(scene.finish(10), 0);
    EXPECT_FALSE(sarntest::x11::windowExists("Pong!"));
}
