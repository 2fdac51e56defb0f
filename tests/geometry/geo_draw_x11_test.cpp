// draw shows a still picture in a window of its own until the window system
// closes it: the colours read back from the window, then the close.
#include <gtest/gtest.h>

#include <cstdio>

#include "sarn/geometry/Draw.h"
#include "sarn/geometry/Picture.h"
#include "support/child.h"
#include "support/ximage.h"
#include "support/xtest.h"
#include "support/xwindows.h"

using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

constexpr const char* kTitle = "Geometry Pixels";

// Top to bottom: a red 2 by 1 inch rectangle over a blue circle of radius
// 1.5, a green frame (the complement of a 5.6 by 4.6 inch rectangle) and a
// yellow exclusive or of two unit squares overlapping by half, right of the
// centre.
Picture scene() {
    const Picture red = Picture::Region(pavo::Red, Region::Shape(Shape::Rectangle(2, 1)));
    const Picture blue = Picture::Region(pavo::Blue, Region::Shape(geo::circle(1.5f)));
    const Picture green = Picture::Region(
        pavo::Green, Region::Complement(Region::Shape(Shape::Rectangle(5.6f, 4.6f))));
    const Region s1 = Region::Translate({2.2f, 0.0f}, Region::Shape(geo::square(1)));
    const Region s2 = Region::Translate({2.2f, 0.5f}, Region::Shape(geo::square(1)));
    const Picture yellow = Picture::Region(pavo::Yellow, Region::Xor(s1, s2));
    return Picture::Over(red, Picture::Over(blue, Picture::Over(green, yellow)));
}

TEST(Draw, ShowsThePictureUntilTheWindowIsClosed) {
    sarntest::BackgroundChild drawing([] { geo::draw(kTitle, scene()); });

    // Wait until the picture has reached the screen.
    sarntest::x11::Image img;
    const bool shown = sarntest::waitForPicture(kTitle, &img, [](const sarntest::x11::Image& i) {
        return i.at(300, 250) == 0xFF0000 && i.at(5, 5) == 0x00FF00;
    });
    EXPECT_TRUE(shown) << "the picture never appeared";
    if (shown) {
        const struct {
            int x, y;
            std::uint32_t rgb;
            const char* what;
        } probes[] = {
            {300, 250, 0xFF0000, "rectangle over circle"},
            {380, 230, 0xFF0000, "rectangle right part"},
            {300, 120, 0x0000FF, "circle above the rectangle"},
            {300, 310, 0x0000FF, "circle below the rectangle"},
            {5, 5, 0x00FF00, "frame, top left"},
            {595, 495, 0x00FF00, "frame, bottom right"},
            {300, 3, 0x00FF00, "frame, top edge"},
            {30, 30, 0x000000, "inside the frame"},
            {520, 275, 0xFFFF00, "only the lower square"},
            {520, 175, 0xFFFF00, "only the upper square"},
            {520, 225, 0x000000, "both squares"},
            {100, 250, 0x000000, "nothing"},
        };
        for (const auto& p : probes) {
            char got[16];
            std::snprintf(got, sizeof got, "%06X", img.at(p.x, p.y));
            EXPECT_EQ(img.at(p.x, p.y), p.rgb)
                << p.what << " at (" << p.x << "," << p.y << "): " << got;
        }
    }

    // Closing the window ends draw, and with it the child.
    EXPECT_TRUE(sarntest::x11::requestClose(kTitle));
    const int status = drawing.finish(20);
    ASSERT_NE(status, -1) << "draw did not return after the window was closed";
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(sarntest::x11::windowExists(kTitle));
}

// A region that cannot be computed fails when the stored picture is first
// drawn, and the failure ends the program.
TEST(Draw, DeferredFailureEndsTheProgramWhenDrawn) {
    const auto r = sarntest::runChild([] {
        geo::draw("Geometry Failure",
                  Picture::Over(
                      Picture::Region(
                          pavo::Red,
                          Region::failing("Somewhere: Non-exhaustive patterns in function turn\n")),
                      Picture::EmptyPic()));
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(": Somewhere: Non-exhaustive patterns in function turn\n"),
              std::string::npos)
        << r.err;
}

// spaceClose reads whole key strokes until a space, ignoring the others, and
// then closes the window; what follows the space stays in the queue.
TEST(SpaceClose, StopsAtTheSpaceAndClosesTheWindow) {
    const pavo::Window w = pavo::openWindow("Space Close", {geo::xWin, geo::yWin});
    ASSERT_TRUE(sarntest::x11::windowExists("Space Close"));
    for (char32_t c : {U'a', U'\t', U' ', U'b'}) {
        w.eventsChan->push(pavo::Key{c, true});
        w.eventsChan->push(pavo::Key{c, false});
    }
    geo::spaceClose(w);
    EXPECT_FALSE(sarntest::x11::windowExists("Space Close"));
    std::vector<char32_t> keys;
    bool closedAfterKeys = false;
    for (const pavo::Event& e : w.eventsChan->contents()) {
        if (const pavo::Key* k = e.getIf<pavo::Key>()) keys.push_back(k->ch);
        if (e.is<pavo::Closed>()) closedAfterKeys = keys.size() == 2;
    }
    EXPECT_EQ(keys, (std::vector<char32_t>{U'b', U'b'}));
    EXPECT_TRUE(closedAfterKeys);
}

// A window closed while spaceClose waits: getKey gives code 0 and spaceClose
// closes the window and returns.
TEST(SpaceClose, ReturnsWhenTheWindowCloses) {
    const pavo::Window w = pavo::openWindow("Space Close 2", {geo::xWin, geo::yWin});
    w.eventsChan->push(pavo::Key{U'x', true});
    w.eventsChan->push(pavo::Closed{});
    geo::spaceClose(w);
    EXPECT_FALSE(sarntest::x11::windowExists("Space Close 2"));
}

}  // namespace
