// The cost of one polyBezier graphic's first drawing, where its samples are
// computed: the largest curve of an ordinary window, and the inputs whose
// de Casteljau work (n(n - 1) / 2 interpolations per sample) once ran for a
// minute or more and are now held to the interpolation budget. Drawing goes
// to a GL table whose calls do nothing, so no display is needed. Each case
// reports the vertices drawn and the interpolations spent.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/detail/primitives.h"
#include "no_gl.h"
#include "sarn/graphics/Pavo.h"

using namespace pavo;

namespace {

std::int64_t vertexCount = 0;
void countVertex(GLfloat, GLfloat, GLfloat) { ++vertexCount; }

// n points along a line, `spacing` pixels apart.
std::vector<Point> onALine(std::int64_t n, std::int64_t spacing) {
    std::vector<Point> ps;
    for (std::int64_t i = 0; i < n; ++i) ps.push_back({i * spacing, 0});
    return ps;
}

// 64 points from corner to corner of a 600 by 500 window: the longest
// control polygon of an ordinary curve, drawn with every sample.
std::vector<Point> windowZigzag() {
    std::vector<Point> ps;
    for (int i = 0; i < 64; ++i) ps.push_back(i % 2 ? Point{600, 500} : Point{0, 0});
    return ps;
}

void drawFirstTime(benchmark::State& state, const std::vector<Point>& ps) {
    bench::NoGl noGl(&countVertex);
    std::int64_t drawn = 0;
    for (auto _ : state) {
        Graphic g = polyBezier(ps);
        vertexCount = 0;
        g.run();
        drawn = vertexCount;
    }
    const double n = static_cast<double>(ps.size());
    // The ends cost nothing in these cases (every difference is exact).
    state.counters["vertices"] = static_cast<double>(drawn);
    state.counters["interpolations"] = static_cast<double>(drawn - 2) * n * (n - 1) / 2;
}

void BM_WindowZigzag64(benchmark::State& s) { drawFirstTime(s, windowZigzag()); }
BENCHMARK(BM_WindowZigzag64)->Unit(benchmark::kMillisecond);

// 55 s (and more) before the budget: 2^20 samples of 32,640 interpolations.
void BM_256PointsSpaced2e6(benchmark::State& s) { drawFirstTime(s, onALine(256, 2000000)); }
BENCHMARK(BM_256PointsSpaced2e6)->Unit(benchmark::kMillisecond);

// Did not finish in 60 s before: 74,964 samples of 1,999,000 interpolations.
void BM_2000PointsSpaced300(benchmark::State& s) { drawFirstTime(s, onALine(2000, 300)); }
BENCHMARK(BM_2000PointsSpaced300)->Unit(benchmark::kMillisecond);

// The most points whose single sample fits the budget: the dearest case.
void BM_11585PointsSpaced300(benchmark::State& s) { drawFirstTime(s, onALine(11585, 300)); }
BENCHMARK(BM_11585PointsSpaced300)->Unit(benchmark::kMillisecond);

// Past that only the ends, known without interpolating.
void BM_MillionPointsSpaced5(benchmark::State& s) { drawFirstTime(s, onALine(1000000, 5)); }
BENCHMARK(BM_MillionPointsSpaced5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
