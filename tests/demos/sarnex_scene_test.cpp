// The paddle-ball scene sampled offline, on input streams built here: the
// scene's parts, a picture of it, the turns at the top and the side, the
// bounce timings, strictness at every threshold, and the paddle sending the
// ball back up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sarn/demos/SarnEx.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

// Endless input made of batches as the run loop writes them: batch b's
// events, then a Tick, all at time(b).
InputStreams batches(std::function<std::vector<pavo::Event>(std::int64_t)> events,
                     std::function<Time(std::int64_t)> time) {
    struct Feed {
        Feed(std::function<std::vector<pavo::Event>(std::int64_t)> e,
             std::function<Time(std::int64_t)> t)
            : events(std::move(e)), time(std::move(t)) {}
        std::function<std::vector<pavo::Event>(std::int64_t)> events;
        std::function<Time(std::int64_t)> time;
        std::int64_t batch = 0;
        std::vector<pavo::Event> pending;
        bool started = false;
        // The next sample: (time, action).
        std::pair<Time, Action> next() {
            if (!started) {
                pending = events(batch);
                started = true;
            }
            const Time t = time(batch);
            if (!pending.empty()) {
                pavo::Event e = pending.front();
                pending.erase(pending.begin());
                return {t, Action(e)};
            }
            ++batch;
            started = false;
            return {t, std::nullopt};
        }
    };
    // The two streams walk the same sequence, each with a generator of its own.
    auto a = std::make_shared<Feed>(events, time);
    auto b = std::make_shared<Feed>(events, time);
    return InputStreams(
        Stream<Action>::generate([a]() -> std::optional<Action> { return a->next().second; }),
        Stream<Time>::generate([b]() -> std::optional<Time> { return b->next().first; }));
}

pavo::Event moveTo(std::int64_t px) { return pavo::Event(pavo::MouseMove{{px, 100}}); }

std::vector<pavo::Event> none(std::int64_t) { return {}; }

// The times of a few batches; the last one repeats.
std::function<Time(std::int64_t)> timesOf(std::vector<Time> ts) {
    return [ts](std::int64_t b) {
        return ts[std::min<std::size_t>(static_cast<std::size_t>(b), ts.size() - 1)];
    };
}

// Ticks every 10 ms from time 0.
Time hundredths(std::int64_t b) { return static_cast<Time>(b) / 100.0f; }

struct Frame {
    float x, y;  // the ball's centre
    float mx;    // the paddle's centre
};

Frame frameOf(const geo::Picture& p) {
    const geo::Picture& ball = p.lower();
    const geo::Picture& paddle = p.upper().lower();
    return {ball.region().offset().first, ball.region().offset().second,
            paddle.region().offset().first};
}

// The first n samples of the scene at speed v.
std::vector<Frame> run(float v, const InputStreams& in, std::size_t n) {
    Reader<geo::Picture> r(sarnex::paddleball(v)(in));
    std::vector<Frame> out;
    for (std::size_t k = 0; k < n && r.next(); ++k) out.push_back(frameOf(r.value()));
    return out;
}

// The first sample at or after `from` where pred holds, or -1.
template <class P>
std::int64_t firstWhere(const std::vector<Frame>& fs, std::size_t from, P pred) {
    for (std::size_t k = from; k < fs.size(); ++k)
        if (pred(fs[k])) return static_cast<std::int64_t>(k);
    return -1;
}

}  // namespace

TEST(PaddleBall, SceneAtTheFirstSample) {
    // Colours, sizes, centres and layering: the ball under the paddle under
    // the walls, the top bar drawn last.
    InputStreams in = InputStreams::fromLists({std::nullopt}, {0.0f});
    EXPECT_EQ(pavo::show(sarnex::paddleball(1.0f)(in).at(0)),
              "(((Region Blue (Translate (0.0,1.7) (Shape (Rectangle 4.4 5.0e-2)))"
              " `Over` Region Blue (Translate (-2.2,0.0) (Shape (Rectangle 5.0e-2 3.4))))"
              " `Over` Region Blue (Translate (2.2,0.0) (Shape (Rectangle 5.0e-2 3.4))))"
              " `Over` Region Red (Translate (0.0,-1.7) (Shape (Rectangle 0.5 5.0e-2))))"
              " `Over` Region Yellow (Translate (0.0,0.0) (Shape (Ellipse 0.2 0.2)))");
}

TEST(PaddleBall, SceneAtTheFourthSample) {
    // Ticks at 0.1, 0.2, then each time (previous + previous) - the one before.
    float a = 0.1f, b = 0.2f;
    std::size_t k = 0;
    InputStreams in(Stream<Action>::constant(std::nullopt),
                    Stream<Time>::generate([a, b, k]() mutable -> std::optional<Time> {
                        Time t = k == 0 ? a : k == 1 ? b : 0;
                        if (k >= 2) {
                            t = (b + b) - a;
                            a = b;
                            b = t;
                        }
                        ++k;
                        return t;
                    }));
    Picture p = sarnex::paddleball(2.0f)(in).at(3);
    auto bar = [](pavo::Color c, float x, float y, float w, float h) {
        return Picture::Region(c, Region::Translate({x, y}, Region::Shape(Shape::Rectangle(w, h))));
    };
    Picture walls = Picture::Over(Picture::Over(bar(pavo::Blue, 0, 1.7f, 4.4f, 0.05f),
                                                bar(pavo::Blue, -2.2f, 0, 0.05f, 3.4f)),
                                  bar(pavo::Blue, 2.2f, 0, 0.05f, 3.4f));
    Picture paddle = bar(pavo::Red, 0, -1.7f, 0.5f, 0.05f);
    Picture ball = Picture::Region(
        pavo::Yellow,
        Region::Translate({0.600000083f, 0.600000083f}, Region::Shape(Shape::Ellipse(0.2f, 0.2f))));
    EXPECT_EQ(pavo::show(p), pavo::show(Picture::Over(Picture::Over(walls, paddle), ball)));
}

TEST(PaddleBall, TurnsAtTheTopAndTheRightBar) {
    const sarnex::BallCentre b = sarnex::ballCentre(1.0f);
    InputStreams in = sarntest::endlessTicks();
    Reader<float> x(b.x(in)), y(b.y(in));
    float topTurn = -1, rightTurn = -1, prevX = -10, prevY = -10;
    for (std::size_t k = 0; k < 600; ++k) {
        ASSERT_TRUE(x.next() && y.next());
        if (y.value() < prevY && topTurn < 0) topTurn = static_cast<float>(k) / 100.0f;
        if (x.value() < prevX && rightTurn < 0) rightTurn = static_cast<float>(k) / 100.0f;
        prevX = x.value();
        prevY = y.value();
    }
    EXPECT_NEAR(topTurn, 1.5f, 0.03f);
    EXPECT_NEAR(rightTurn, 2.0f, 0.03f);
}

TEST(PaddleBall, WallsAndPaddleAreProgramWideValues) {
    EXPECT_EQ(&*sarnex::walls, &static_cast<const Behavior<geo::Picture>&>(sarnex::walls));
    EXPECT_EQ(sarn::detail::nodeOf(*sarnex::walls), sarn::detail::nodeOf(*sarnex::walls));
    EXPECT_EQ(sarn::detail::nodeOf(*sarnex::paddle), sarn::detail::nodeOf(*sarnex::paddle));
    // Every ball is new.
    EXPECT_NE(sarn::detail::nodeOf(sarnex::pball(1.0f)), sarn::detail::nodeOf(sarnex::pball(1.0f)));
}

TEST(PaddleBall, BounceTimingsWithRegularTicks) {
    const std::vector<Frame> fs = run(1.0f, batches(none, hundredths), 700);
    auto t = [](std::int64_t k) { return hundredths(k); };

    // Up and to the right along the diagonal.
    EXPECT_EQ(fs[0].x, 0.0f);
    EXPECT_EQ(fs[0].y, 0.0f);
    EXPECT_GT(fs[50].x, 0.49f);
    EXPECT_EQ(fs[50].x, fs[50].y);

    // The top at about 1.5 s: the rise past 1.5, one more step up, then down.
    const std::int64_t top = firstWhere(fs, 0, [](const Frame& f) { return f.y > 1.5f; });
    ASSERT_GE(top, 0);
    EXPECT_NEAR(t(top), 1.5f, 0.02f);
    EXPECT_GT(fs[top + 1].y, fs[top].y);
    EXPECT_LT(fs[top + 2].y, fs[top + 1].y);

    // The right bar at about 2 s, likewise.
    const std::int64_t right = firstWhere(fs, 0, [](const Frame& f) { return f.x > 2.0f; });
    ASSERT_GE(right, 0);
    EXPECT_NEAR(t(right), 2.0f, 0.02f);
    EXPECT_GT(fs[right + 1].x, fs[right].x);
    EXPECT_LT(fs[right + 2].x, fs[right + 1].x);

    // The paddle band between about 4.5 and 5 s, x from about -0.5 to -1.0.
    const std::int64_t in = firstWhere(fs, top, [](const Frame& f) { return f.y < -1.5f; });
    const std::int64_t out = firstWhere(fs, top, [](const Frame& f) { return f.y <= -2.0f; });
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    EXPECT_NEAR(t(in), 4.5f, 0.06f);
    EXPECT_NEAR(t(out), 5.0f, 0.06f);
    EXPECT_NEAR(fs[in].x, -0.5f, 0.06f);
    EXPECT_NEAR(fs[out].x, -1.0f, 0.06f);

    // With the paddle at 0 the ball misses it and falls out of the window.
    const std::int64_t gone = firstWhere(fs, out, [](const Frame& f) { return f.y < -2.7f; });
    ASSERT_GE(gone, 0);
    EXPECT_LT(fs[699].y, fs[gone].y);
}

TEST(PaddleBall, PaddleUnderTheBallSendsItUp) {
    // The pointer at -0.7 inches from the first sample: the ball meets the
    // paddle at x about -0.5 and goes back up, and turns again at the top.
    auto events = [](std::int64_t b) {
        return b == 0 ? std::vector<pavo::Event>{moveTo(230)} : std::vector<pavo::Event>{};
    };
    const std::vector<Frame> fs = run(1.0f, batches(events, hundredths), 800);
    EXPECT_EQ(fs[0].mx, 0.0f);
    EXPECT_EQ(fs[1].mx, -0.7f);
    const std::int64_t in = firstWhere(fs, 300, [](const Frame& f) { return f.y < -1.5f; });
    ASSERT_GE(in, 0);
    float lowest = 0.0f;
    for (const Frame& f : fs) lowest = std::min(lowest, f.y);
    EXPECT_GT(lowest, -1.6f);
    EXPECT_GT(fs[in + 2].y, fs[in + 1].y);
    EXPECT_GT(fs[799].y, -1.5f);
}

TEST(PaddleBall, StrictComparisonsAtEveryThreshold) {
    // Sample 0 moves the pointer, sample 1 is its Tick at time 0, sample 2 is
    // at time T, samples 3 and 4 a quarter and a half second later. The ball
    // starts at (0, 0) with velocity (v, v), so at sample 2 it stands at
    // (vT, vT). A bounce at sample 2 shows as the opposite direction from
    // sample 3 to 4; sample 3 is still reached with the old velocity.
    struct Case {
        const char* name;
        bool vertical;  // which velocity is looked at
        float v;
        std::int64_t px;  // the pointer, in pixels
        float T;
        bool bounces;
    };
    const std::vector<Case> cases = {
        {"top: y exactly 1.5", true, 1.0f, 300, 1.5f, false},
        {"top: y above 1.5", true, 1.0f, 300, 1.75f, true},
        {"right bar: x exactly 2", false, 1.0f, 300, 2.0f, false},
        {"right bar: x past 2", false, 1.0f, 300, 2.25f, true},
        {"left bar: x exactly -2", false, -1.0f, 300, 2.0f, false},
        {"left bar: x past -2", false, -1.0f, 300, 2.25f, true},
        {"paddle: y exactly -1.5", true, -1.0f, 150, 1.5f, false},
        {"paddle: centred", true, -1.0f, 125, 1.75f, true},
        {"paddle: y exactly -2.0", true, -1.0f, 100, 2.0f, false},
        {"paddle: mx exactly x - 0.25", true, -1.0f, 100, 1.75f, false},
        {"paddle: mx exactly x + 0.25", true, -1.0f, 150, 1.75f, false},
        {"paddle: mx just inside on the left", true, -1.0f, 101, 1.75f, true},
        {"paddle: mx just inside on the right", true, -1.0f, 149, 1.75f, true},
        {"paddle: centre only, ball below the paddle", true, -1.0f, 110, 1.9f, true},
        {"paddle: one step jumps past the band", true, -1.0f, 90, 2.1f, false},
        {"paddle: pointer far away", true, -1.0f, 300, 1.75f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Time> times = {0.0f, c.T, c.T + 0.25f, c.T + 0.5f, c.T + 0.75f};
        auto events = [px = c.px](std::int64_t b) {
            return b == 0 ? std::vector<pavo::Event>{moveTo(px)} : std::vector<pavo::Event>{};
        };
        const std::vector<Frame> fs = run(c.v, batches(events, timesOf(times)), 5);
        ASSERT_EQ(fs.size(), 5u);
        auto along = [&](const Frame& f) { return c.vertical ? f.y : f.x; };
        EXPECT_EQ(along(fs[2]), c.v * c.T);
        // One more step the old way.
        EXPECT_EQ(along(fs[3]) > along(fs[2]), c.v > 0);
        EXPECT_EQ((along(fs[4]) > along(fs[3])) != (c.v > 0), c.bounces);
    }
}

TEST(PaddleBall, PaddleReachingTheBallFromTheSideAndAgain) {
    // No paddle under the ball until it is deep in the band; then the pointer
    // comes under it from the side (the ball already lower than the paddle),
    // and the ball goes up. Moved away and back while the ball is still in
    // the band and rising, the paddle makes a new rise: the ball turns down.
    const std::vector<Frame> free = run(1.0f, batches(none, hundredths), 520);
    const std::int64_t deep = firstWhere(free, 300, [](const Frame& f) { return f.y < -1.85f; });
    ASSERT_GE(deep, 0);
    ASSERT_GT(free[deep].y, -2.0f);
    // The pointer right under the ball, and again under it 20 batches on
    // (the ball moves 0.01 inch to the left per batch).
    const std::int64_t under = 300 + static_cast<std::int64_t>(std::lround(free[deep].x * 100.0f));
    const std::int64_t underLater = under - 20;

    // Samples and batches differ by the moves: count in batches.
    const std::int64_t away = deep + 10, back = deep + 20;
    auto events = [&](std::int64_t b) {
        if (b == deep) return std::vector<pavo::Event>{moveTo(under)};
        if (b == away) return std::vector<pavo::Event>{moveTo(500)};
        if (b == back) return std::vector<pavo::Event>{moveTo(underLater)};
        return std::vector<pavo::Event>{};
    };
    const std::vector<Frame> fs = run(1.0f, batches(events, hundredths), 560);
    // Sample of batch b's Tick: b plus the moves before it.
    auto tickOf = [&](std::int64_t b) { return b + (b >= deep) + (b >= away) + (b >= back); };
    const Frame turned = fs[tickOf(deep + 3)];
    EXPECT_LT(turned.y, -1.725f);                       // below the paddle
    EXPECT_GT(fs[tickOf(deep + 4)].y, turned.y);        // and rising
    EXPECT_GT(fs[tickOf(back)].y, fs[tickOf(away)].y);  // still rising, in the band
    EXPECT_LT(fs[tickOf(back)].y, -1.5f);
    EXPECT_LT(fs[tickOf(back + 4)].y, fs[tickOf(back + 3)].y);  // turned down again
}

TEST(PaddleBall, OneStepAcrossTheWholeBoxLeavesItSideways) {
    // From beyond 2 straight to beyond -2: cx stays true, so the second bar
    // does not turn the ball.
    const std::vector<Frame> fs =
        run(1.0f, batches(none, timesOf({0.0f, 2.5f, 2.75f, 7.75f, 8.0f, 8.25f})), 6);
    EXPECT_GT(fs[1].x, 2.0f);
    EXPECT_LT(fs[3].x, -2.0f);
    EXPECT_LT(fs[5].x, fs[4].x);
}

TEST(PaddleBall, SamplesOfOneBatchShowTheBallInOnePlace) {
    auto events = [](std::int64_t b) {
        return b % 3 == 0 ? std::vector<pavo::Event>{moveTo(b), moveTo(b + 1)}
                          : std::vector<pavo::Event>{};
    };
    const std::vector<Frame> fs = run(1.0f, batches(events, hundredths), 60);
    // Batch 3 is samples 5 and 6 (moves) and 7 (its Tick).
    EXPECT_EQ(fs[5].x, fs[7].x);
    EXPECT_EQ(fs[6].y, fs[7].y);
    EXPECT_GT(fs[7].x, fs[4].x);
}

TEST(Between, BothBoundsExcluded) {
    struct Case {
        float x, lo, hi;
        bool inside;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.0f, 1.0f, true},   {0.0f, 0.0f, 1.0f, false}, {1.0f, 0.0f, 1.0f, false},
        {-1.0f, 0.0f, 1.0f, false}, {0.5f, 1.0f, 0.0f, false}, {0.5f, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        InputStreams in = InputStreams::fromLists({std::nullopt}, {0.0f});
        Behavior<bool> b =
            sarnex::between(constB(c.x), std::pair<Behavior<float>, Behavior<float>>{c.lo, c.hi});
        EXPECT_EQ(b(in).at(0), c.inside) << c.x << " in (" << c.lo << ", " << c.hi << ")";
    }
}
