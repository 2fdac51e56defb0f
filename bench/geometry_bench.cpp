// The cost of turning the paddle-ball scene's five regions into graphics
// regions and painting them, as every frame of the run loop does. Drawing
// goes to the GL recorder, so no display is needed.
#include <benchmark/benchmark.h>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/GlRecord.h"

using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

struct Scene {
    Region top, left, right, paddle, ball;
};

// The three blue bars, the paddle under the pointer and the ball, as the
// scene builds them at one sample.
Scene sceneAt(float mouseX, float ballX, float ballY) {
    return {Region::Translate({0.0f, 1.7f}, Region::Shape(Shape::Rectangle(4.4f, 0.05f))),
            Region::Translate({-2.2f, 0.0f}, Region::Shape(Shape::Rectangle(0.05f, 3.4f))),
            Region::Translate({2.2f, 0.0f}, Region::Shape(Shape::Rectangle(0.05f, 3.4f))),
            Region::Translate({mouseX, -1.7f}, Region::Shape(Shape::Rectangle(0.5f, 0.05f))),
            Region::Translate({ballX, ballY}, Region::Shape(Shape::Ellipse(0.2f, 0.2f)))};
}

Picture pictureOf(const Scene& s) {
    using pavo::Blue, pavo::Red, pavo::Yellow;
    const Picture walls =
        Picture::Over(Picture::Over(Picture::Region(Blue, s.top), Picture::Region(Blue, s.left)),
                      Picture::Region(Blue, s.right));
    return Picture::Over(Picture::Over(walls, Picture::Region(Red, s.paddle)),
                         Picture::Region(Yellow, s.ball));
}

void BM_BuildScenePicture(benchmark::State& st) {
    float t = 0.0f;
    for (auto _ : st) {
        t += 0.01f;
        benchmark::DoNotOptimize(pictureOf(sceneAt(0.3f, t, -t)));
    }
}
BENCHMARK(BM_BuildScenePicture);

void BM_RegionToGRegion5(benchmark::State& st) {
    const Scene s = sceneAt(0.3f, 0.5f, -0.7f);
    for (auto _ : st) {
        for (const Region* r : {&s.top, &s.left, &s.right, &s.paddle, &s.ball})
            benchmark::DoNotOptimize(geo::regionToGRegion(*r));
    }
    st.SetItemsProcessed(st.iterations() * 5);
}
BENCHMARK(BM_RegionToGRegion5);

// Conversion, drawRegion and one run of each painting graphic into the
// recorder: one frame's worth of region work.
void BM_ConvertAndPaint5(benchmark::State& st) {
    const Scene s = sceneAt(0.3f, 0.5f, -0.7f);
    pavo::GlRecording rec;
    for (auto _ : st) {
        for (const Region* r : {&s.top, &s.left, &s.right, &s.paddle, &s.ball})
            pavo::drawRegion(geo::regionToGRegion(*r)).run();
        rec.clear();
    }
    st.SetItemsProcessed(st.iterations() * 5);
}
BENCHMARK(BM_ConvertAndPaint5);

}  // namespace

BENCHMARK_MAIN();
