// The cost of graphics regions: building a scene's regions and painting them
// through the stencil passes, against a GL table whose calls do nothing, so
// what is measured is the layer's own work (no display needed).
#include <benchmark/benchmark.h>

#include "no_gl.h"
#include "sarn/graphics/Pavo.h"

using namespace pavo;

namespace {

// Keeps the vertex arguments alive so the emission is not optimised away.
float sink = 0;
void countVertex(GLfloat x, GLfloat y, GLfloat) { sink += x + y; }

// The paddle-ball picture in pixels: three walls, the paddle and the ball,
// each a region of one positive atom.
Graphic fiveRegionScene(std::int64_t t) {
    const std::int64_t bx = 100 + t % 400, by = 100 + (t * 7) % 300;
    return overGraphics({
        withColor(Yellow, drawRegion(createEllipse({bx - 10, by - 10}, {bx + 10, by + 10}))),
        withColor(Red, drawRegion(createRectangle({200 + t % 100, 460}, {300 + t % 100, 470}))),
        withColor(Blue, drawRegion(createRectangle({50, 50}, {550, 60}))),
        withColor(Blue, drawRegion(createRectangle({50, 50}, {60, 450}))),
        withColor(Blue, drawRegion(createRectangle({540, 50}, {550, 450}))),
    });
}

GRegion threeShapeXor() {
    return xorRegion(
        xorRegion(createEllipse({100, 100}, {300, 300}), createRectangle({200, 150}, {450, 350})),
        createPolygon({{150, 400}, {350, 50}, {500, 400}}));
}

void BM_FiveRegionSceneBuildAndDraw(benchmark::State& state) {
    bench::NoGl noGl(&countVertex);
    std::int64_t t = 0;
    for (auto _ : state) {
        Graphic g = fiveRegionScene(t++);
        g.run();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FiveRegionSceneBuildAndDraw);

void BM_FiveRegionSceneReplay(benchmark::State& state) {
    bench::NoGl noGl(&countVertex);
    Graphic g = fiveRegionScene(0);
    g.run();
    for (auto _ : state) g.run();
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FiveRegionSceneReplay);

void BM_XorOfThreeShapesBuild(benchmark::State& state) {
    for (auto _ : state) {
        GRegion r = threeShapeXor();
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_XorOfThreeShapesBuild);

void BM_XorOfThreeShapesBuildAndDraw(benchmark::State& state) {
    bench::NoGl noGl(&countVertex);
    for (auto _ : state) {
        Graphic g = drawRegion(threeShapeXor());
        g.run();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_XorOfThreeShapesBuildAndDraw);

void BM_XorOfThreeShapesReplay(benchmark::State& state) {
    bench::NoGl noGl(&countVertex);
    Graphic g = drawRegion(threeShapeXor());
    g.run();
    for (auto _ : state) g.run();
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_XorOfThreeShapesReplay);

// n conjunctions of a rectangle and an ellipse: a complement of 2^n
// conjunctions of n atoms. With the empty region as the other operand no
// complement is needed; at 22 building it took 2.4 s and 3.4 GB, at 26 it
// did not fit in memory.
GRegion rectangleEllipsePairs(int n) {
    GRegion r;
    for (int i = 0; i < n; ++i)
        r.push_back({createRectangle({i, 0}, {i + 10, 10})[0][0],
                     createEllipse({i, 0}, {i + 10, 10})[0][0]});
    return r;
}

void BM_XorWithTheEmptyRegion(benchmark::State& state) {
    const GRegion b = rectangleEllipsePairs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GRegion l = xorRegion({}, b), r = xorRegion(b, {});
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_XorWithTheEmptyRegion)->Arg(22)->Arg(26);

void BM_TheEmptyRegionMinus(benchmark::State& state) {
    const GRegion b = rectangleEllipsePairs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GRegion d = diffRegion({}, b);
        benchmark::DoNotOptimize(d.data());
    }
}
BENCHMARK(BM_TheEmptyRegionMinus)->Arg(22)->Arg(26);

}  // namespace

BENCHMARK_MAIN();
