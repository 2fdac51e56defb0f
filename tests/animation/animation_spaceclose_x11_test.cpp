// The event step that ends every frame, against a real window whose queue
// the test fills itself.
#include <gtest/gtest.h>

#include <vector>

#include "sarn/animation/Animation.h"
#include "sarn/geometry/Draw.h"
#include "sarn/graphics/Event.h"
#include "sarn/graphics/Window.h"

namespace animation {
namespace {

using pavo::Event;

pavo::Window openAnimationWindow() {
    return pavo::openWindowEx("Space Close", pavo::Point{0, 0}, std::pair{geo::xWin, geo::yWin},
                              pavo::drawBufferedGraphic);
}

TEST(SpaceCloseEx, IgnoresOtherInputThenRunsTheNextFrame) {
    pavo::Window w = openAnimationWindow();
    for (Event e : {Event(pavo::Key{U'a', true}), Event(pavo::Key{U' ', false}),
                    Event(pavo::Button{{10, 10}, true, true}), Event(pavo::MouseMove{{3, 4}}),
                    Event(pavo::Key{U'\r', true})})
        w.eventsChan->push(e);
    int next = 0;
    spaceCloseEx(w, [&] { ++next; });
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(w.eventsChan->empty());
    // Still open: a second step runs the next frame again.
    spaceCloseEx(w, [&] { ++next; });
    EXPECT_EQ(next, 2);
    pavo::closeWindow(w);
}

TEST(SpaceCloseEx, SpacePressClosesAndLeavesLaterEventsUntaken) {
    pavo::Window w = openAnimationWindow();
    w.eventsChan->push(Event(pavo::Key{U'x', true}));
    w.eventsChan->push(Event(pavo::Key{U' ', true}));
    w.eventsChan->push(Event(pavo::Key{U'b', true}));
    int next = 0;
    spaceCloseEx(w, [&] { ++next; });
    EXPECT_EQ(next, 0);
    // What followed the space is still there (with the Refresh that answering
    // the window's first Resize queued at the back), then closeWindow's own
    // Closed.
    std::vector<Event> left = w.eventsChan->contents();
    ASSERT_EQ(left.size(), 3u) << pavo::show(left);
    ASSERT_TRUE(left[0].is<pavo::Key>());
    EXPECT_EQ(left[0].getIf<pavo::Key>()->ch, U'b');
    EXPECT_TRUE(left[1].is<pavo::Refresh>());
    EXPECT_TRUE(left[2].is<pavo::Closed>());
}

TEST(SpaceCloseEx, ClosedEnds) {
    pavo::Window w = openAnimationWindow();
    w.eventsChan->push(Event(pavo::Closed{}));
    int next = 0;
    spaceCloseEx(w, [&] { ++next; });
    EXPECT_EQ(next, 0);
    EXPECT_FALSE(detail::frameGoesOn(w)) << "the queue still holds closeWindow's Closed";
}

}  // namespace
}  // namespace animation
