// The feed step against a real window: what the window layer reports at the
// start, and batches of input put straight into the window's queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "sarn/graphics/Pavo.h"
#include "sarn/reactive/RunLoop.h"
#include "sarn/reactive/Sarn.h"

using namespace sarn;

namespace {

// The clock readings a test gives, in order; the last one repeats.
detail::RunClock readings(std::deque<std::uint32_t> ts) {
    return [ts]() mutable {
        std::uint32_t t = ts.front();
        if (ts.size() > 1) ts.pop_front();
        return t;
    };
}

pavo::Window openTestWindow() {
    return pavo::openWindowEx("Feed Test", pavo::Point{0, 0},
                              std::pair<std::int64_t, std::int64_t>{600, 500},
                              pavo::drawBufferedGraphic);
}

}  // namespace

TEST(RunLoopWindow, FeedBatchesFromTheWindowQueue) {
    pavo::Window w = openTestWindow();
    detail::ScopedRunClock clock(readings({1000, 1004, 1020, 1031, 1050}));
    WindowUser u = windowUser(w);

    // The first feed: the window's first MouseMove, then a Tick, at one time;
    // the first Resize is answered by the window layer and never written.
    ASSERT_FALSE(u.feedSamples());
    ASSERT_TRUE(u.actions.at(0).has_value());
    EXPECT_TRUE(u.actions.at(0)->is<pavo::MouseMove>());
    EXPECT_FALSE(u.actions.at(1).has_value());
    EXPECT_EQ(u.times.at(0), 0.004f);
    EXPECT_EQ(u.times.at(1), 0.004f);

    // An empty queue: a batch of one Tick.
    ASSERT_FALSE(u.feedSamples());
    EXPECT_FALSE(u.actions.at(2).has_value());
    EXPECT_EQ(u.times.at(2), 0.02f);

    // A press and a move in one batch: three samples, one time.
    w.eventsChan->push(pavo::Event(pavo::Button{{5, 6}, true, true}));
    w.eventsChan->push(pavo::Event(pavo::MouseMove{{9, 9}}));
    ASSERT_FALSE(u.feedSamples());
    ASSERT_TRUE(u.actions.at(3).has_value());
    EXPECT_TRUE(u.actions.at(3)->is<pavo::Button>());
    ASSERT_TRUE(u.actions.at(4).has_value());
    ASSERT_TRUE(u.actions.at(4)->is<pavo::MouseMove>());
    EXPECT_EQ(u.actions.at(4)->getIf<pavo::MouseMove>()->pt, (pavo::Point{9, 9}));
    EXPECT_FALSE(u.actions.at(5).has_value());
    for (std::size_t k = 3; k <= 5; ++k) EXPECT_EQ(u.times.at(k), 0.031f);

    // Resize and Refresh are the window layer's own, even in mid-batch.
    w.eventsChan->push(pavo::Event(pavo::Resize{{600, 500}}));
    w.eventsChan->push(pavo::Event(pavo::Key{U'q', true}));
    w.eventsChan->push(pavo::Event(pavo::Refresh{}));
    // A space press with a move behind it: the run ends and neither is
    // written; the batch's Tick still is, and the move stays queued.
    w.eventsChan->push(pavo::Event(pavo::Key{U' ', true}));
    w.eventsChan->push(pavo::Event(pavo::MouseMove{{1, 2}}));
    ASSERT_TRUE(u.feedSamples());
    ASSERT_TRUE(u.actions.at(6).has_value());
    EXPECT_TRUE(u.actions.at(6)->is<pavo::Key>());
    EXPECT_FALSE(u.actions.at(7).has_value());
    EXPECT_EQ(u.times.at(7), 0.05f);
    std::optional<pavo::Event> behind = pavo::maybeGetWindowEvent(w);
    ASSERT_TRUE(behind.has_value());
    ASSERT_TRUE(behind->is<pavo::MouseMove>());
    EXPECT_EQ(behind->getIf<pavo::MouseMove>()->pt, (pavo::Point{1, 2}));

    pavo::closeWindow(w);
}

TEST(RunLoopWindow, ClosedEndsTheFeed) {
    pavo::Window w = openTestWindow();
    WindowUser u = windowUser(w);
    ASSERT_FALSE(u.feedSamples());
    pavo::closeWindow(w);
    EXPECT_TRUE(u.feedSamples());
    // Closed is not written; the batch's Tick is.
    EXPECT_FALSE(u.actions.at(2).has_value());
}

TEST(RunLoopWindow, ABallLaggingBehindThePointerRunsInAWindow) {
    // x follows the pointer through an integral of itself, sample by sample.
    const Behavior<float> x =
        fixB<float>([](const Behavior<float>& x) { return integral(3.0f * (mouse.first - x)); });
    pavo::Window w = openTestWindow();
    std::uint32_t now = 1000;
    detail::ScopedRunClock clock([&now] { return now += 10; });
    // The pointer moves to pixel x = 400, an inch right of the centre.
    w.eventsChan->push(pavo::Event(pavo::MouseMove{{400, 250}}));
    std::vector<float> xs;
    detail::runUntilQuit<float>(x, windowUser(w), [&](const float& v) {
        xs.push_back(v);
        if (xs.size() == 300) w.eventsChan->push(pavo::Event(pavo::Key{U' ', true}));
    });
    pavo::closeWindow(w);
    ASSERT_GE(xs.size(), 300u);
    EXPECT_EQ(xs.front(), 0.0f);
    for (std::size_t k = 1; k < xs.size(); ++k) {
        EXPECT_GE(xs[k], xs[k - 1]) << k;
        EXPECT_LE(xs[k], 1.0f) << k;
    }
    EXPECT_NEAR(xs.back(), 1.0f, 1e-3f);
}
