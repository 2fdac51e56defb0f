// The cost of one frame of the time-based animations: sampling a picture
// behaviour and turning the picture into a graphic (and running it against
// the GL recorder, so no display is needed). The scenes are built the way the
// demonstrations build theirs: eight revolving flashing balls, and a
// kaleidoscope of nine turned copies of a nine-vertex polygon. Also what long
// folds cost: overMany of many Funs built and applied, and a behaviour of
// pictures folded from many behaviours, sampled.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "sarn/animation/Animation.h"
#include "sarn/graphics/GlRecord.h"

namespace {

using namespace animation;
using FB = Behavior<float>;
using geo::InchPoint;
using geo::Picture;

Behavior<Picture> flashingBall() {
    Behavior<pavo::Color> flash = cond(sin(animation::time) > 0, red, yellow);
    return reg(timeTrans(8 * animation::time, flash),
               translate({sin(animation::time), cos(animation::time)},
                         shape(ell(FB::fromRational(1, 5), FB::fromRational(1, 5)))));
}

Behavior<Picture> revolvingBalls() {
    std::vector<Behavior<Picture>> balls;
    const Behavior<Picture> ball = flashingBall();
    for (float k = 0.0f; k <= 7.0f; k += 1.0f)
        balls.push_back(timeTrans(lift0((k * FB::pi()(0)) / 4.0f) + animation::time, ball));
    return overMany(balls);
}

Behavior<InchPoint> vertex(float x) {
    FB s = x + slowTime * sin(x * slowTime);
    return lift2(
        [](float a, float b) {
            return InchPoint{a, b};
        },
        2 * abs(sin(x * s + slowTime)), 2 * abs(cos(s + slowTime)));
}

Behavior<Picture> kaleido(std::int64_t n, const std::function<Behavior<InchPoint>(float)>& f) {
    const pavo::Color spectrum[] = {pavo::Blue,    pavo::Green,  pavo::Cyan, pavo::Red,
                                    pavo::Magenta, pavo::Yellow, pavo::White};
    const float step = (2.0f * 3.14159274f) / static_cast<float>(n);
    std::vector<float> angles;
    for (std::int64_t k = 0; k < n; ++k) angles.push_back(step * static_cast<float>(k));
    std::vector<Behavior<InchPoint>> vs;
    for (float a : angles) vs.push_back(f(a));
    const Behavior<geo::Region> poly = polyShapeAnim(vs);
    std::vector<Behavior<Picture>> copies;
    for (std::size_t k = 0; k < angles.size(); ++k)
        copies.push_back(reg(lift0(spectrum[k % 7]), turn(angles[k], poly)));
    FB sway = FB::pi() * sin(slowTime);
    return lift2([](float a, const Picture& p) { return turn(a, p); }, sway, overMany(copies));
}

void frames(benchmark::State& st, const Behavior<Picture>& scene, bool draw) {
    pavo::GlRecording rec;
    float t = 0.0f;
    for (auto _ : st) {
        t += 0.016f;
        pavo::Graphic g = picToGraphic(scene(t));
        if (draw) {
            g.run();
            rec.clear();
        }
        benchmark::DoNotOptimize(g);
    }
}

void BM_RevolvingBallsSample(benchmark::State& st) { frames(st, revolvingBalls(), false); }
void BM_RevolvingBallsFrame(benchmark::State& st) { frames(st, revolvingBalls(), true); }
void BM_KaleidoscopeSample(benchmark::State& st) { frames(st, kaleido(9, vertex), false); }
void BM_KaleidoscopeFrame(benchmark::State& st) { frames(st, kaleido(9, vertex), true); }

// A built graphic keeps its converted regions: replaying it (as every window
// refresh does) only paints, while a fresh build converts again.
geo::Region bigPolygon() {
    std::vector<InchPoint> vs;
    for (int k = 0; k < 2000; ++k) {
        const float a = static_cast<float>(k) * 0.00314f;
        vs.push_back({2 * ::cosf(a), 2 * ::sinf(a)});
    }
    return geo::Region::Shape(geo::Shape::Polygon(vs));
}
void BM_RegionGraphicFirstRun(benchmark::State& st) {
    pavo::GlRecording rec;
    const geo::Region r = bigPolygon();
    for (auto _ : st) {
        regionToGraphic(r).run();
        rec.clear();
    }
}
void BM_RegionGraphicReplay(benchmark::State& st) {
    pavo::GlRecording rec;
    const pavo::Graphic g = regionToGraphic(bigPolygon());
    g.run();
    for (auto _ : st) {
        g.run();
        rec.clear();
    }
}
// overMany of n Funs, built and then applied once: both take time in
// proportion to n.
void BM_OverManyFunsBuildApply(benchmark::State& st) {
    const std::vector<Fun<std::int64_t>> fs(
        static_cast<std::size_t>(st.range(0)),
        Fun<std::int64_t>{[](std::int64_t x) { return x * 3 % 1000003 + 1; }});
    for (auto _ : st) {
        const Fun<std::int64_t> f = overMany(fs);
        benchmark::DoNotOptimize(f(1));
    }
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_OverManyFunsBuildApply)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

// A behaviour of pictures folded from n behaviours, sampled once per
// iteration: the deep sampling's cost per level.
void BM_OverManyBehaviorsSample(benchmark::State& st) {
    const std::vector<Behavior<Picture>> bs(
        static_cast<std::size_t>(st.range(0)),
        Beh([](Time t) { return t > 0 ? Picture::EmptyPic() : Picture::EmptyPic(); }));
    const Behavior<Picture> b = overMany(bs);
    for (auto _ : st) benchmark::DoNotOptimize(b(0.5f));
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_OverManyBehaviorsSample)->Arg(8)->Arg(1000)->Arg(1000000)->Complexity();

BENCHMARK(BM_RegionGraphicFirstRun);
BENCHMARK(BM_RegionGraphicReplay);

BENCHMARK(BM_RevolvingBallsSample);
BENCHMARK(BM_RevolvingBallsFrame);
BENCHMARK(BM_KaleidoscopeSample);
BENCHMARK(BM_KaleidoscopeFrame);

}  // namespace

BENCHMARK_MAIN();
