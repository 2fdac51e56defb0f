// The walks over user-built trees, shallow and deep: what the worklists cost
// on the small values of every frame (a scene's picture, one region), and
// how long a million-level value takes to test, show, convert, draw and
// free. Drawing goes to the GL recorder (cleared after every run), so no
// display is needed.
#include <benchmark/benchmark.h>

#include "sarn/animation/Graphics.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "sarn/graphics/Show.h"

using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

// The one leaf that all three deep builders below start from or add in, so their trees differ only
// in the nodes stacked on top of it.
const Region unit = Region::Shape(Shape::Rectangle(1, 1));

// The paddle-ball scene's picture: five translated shapes over one another.
Picture scene() {
    auto at = [](float x, float y, Shape s) { return Region::Translate({x, y}, Region::Shape(s)); };
    const Picture walls = Picture::Over(
        Picture::Over(Picture::Region(pavo::Blue, at(0, 1.7f, Shape::Rectangle(4.4f, 0.05f))),
                      Picture::Region(pavo::Blue, at(-2.2f, 0, Shape::Rectangle(0.05f, 3.4f)))),
        Picture::Region(pavo::Blue, at(2.2f, 0, Shape::Rectangle(0.05f, 3.4f))));
    // The ball is the second operand of the outermost Over; BM_SceneContainsR reaches it through
    // p.lower(), so adding another layer outside it would change what that benchmark tests.
    return Picture::Over(
        Picture::Over(walls,
                      Picture::Region(pavo::Red, at(0.3f, -1.7f, Shape::Rectangle(0.5f, 0.05f)))),
        Picture::Region(pavo::Yellow, at(0.5f, -0.7f, Shape::Ellipse(0.2f, 0.2f))));
}

// Nests to the left: for n = 3 the result is Union(Union(T, T), unit), where T is the leaf moved
// to (10, 10). A point at the origin lies in no T, so only the last leaf, right under the root,
// can contain it. With n = 1 the loop never runs and the result is a single T.
Region leftUnions(int n) {
    Region r = Region::Translate({10, 10}, unit);
    for (int i = 1; i < n; ++i)
        r = Region::Union(r, i + 1 == n ? unit : Region::Translate({10, 10}, unit));
    return r;
}

// A chain with no branching, n Translate nodes over one leaf; at n = 1,000,000 the offsets add up
// to about 1000 in x. With n = 0 it is the bare leaf.
Region translates(int n) {
    Region r = unit;
    for (int i = 0; i < n; ++i) r = Region::Translate({0.001f, 0}, r);
    return r;
}

// Nests to the right, the opposite way to leftUnions: each pass puts a new picture over all
// earlier ones. Only i = 0, 100, 200 and so on carry a region, so a million levels hold 10,000
// regions and the rest are empty.
Picture overs(int n) {
    Picture p = Picture::EmptyPic();
    for (int i = 0; i < n; ++i)
        p = Picture::Over(i % 100 ? Picture::EmptyPic() : Picture::Region(pavo::Red, unit), p);
    return p;
}

// ---- per frame ------------------------------------------------------------------

void BM_SceneContainsR(benchmark::State& st) {
    const Picture p = scene();
    const Region& ball = p.lower().region();
    // The query point is the ball's own centre, so this times a hit.
    for (auto _ : st) benchmark::DoNotOptimize(geo::containsR(ball, {0.5f, -0.7f}));
}
BENCHMARK(BM_SceneContainsR);

void BM_SceneShow(benchmark::State& st) {
    const Picture p = scene();
    for (auto _ : st) benchmark::DoNotOptimize(pavo::show(p));
}
BENCHMARK(BM_SceneShow);

void BM_ScenePicToGraphicAndRun(benchmark::State& st) {
    const Picture p = scene();
    pavo::GlRecording rec;
    for (auto _ : st) {
        // Conversion, first run and release of the temporary graphic all fall inside the timed
        // loop, unlike in BM_SceneReplay.
        animation::picToGraphic(p).run();
        rec.clear();
    }
}
BENCHMARK(BM_ScenePicToGraphicAndRun);

void BM_SceneReplay(benchmark::State& st) {
    const pavo::Graphic g = animation::picToGraphic(scene());
    pavo::GlRecording rec;
    // An untimed first run, so that the region conversions a graphic keeps from its first run are
    // not counted in the loop.
    g.run();
    for (auto _ : st) {
        g.run();
        rec.clear();
    }
}
BENCHMARK(BM_SceneReplay);

// ---- a million deep ---------------------------------------------------------------

constexpr int kDeep = 1000000;

void BM_DeepUnionContainsR(benchmark::State& st) {
    const Region r = leftUnions(kDeep);
    // The tree is built before the loop and freed after it, so only the query is timed.
    for (auto _ : st) benchmark::DoNotOptimize(geo::containsR(r, {0, 0}));
}
BENCHMARK(BM_DeepUnionContainsR)->Unit(benchmark::kMillisecond);

void BM_DeepUnionShow(benchmark::State& st) {
    const Region r = leftUnions(kDeep);
    for (auto _ : st) benchmark::DoNotOptimize(pavo::show(r));
}
BENCHMARK(BM_DeepUnionShow)->Unit(benchmark::kMillisecond);

void BM_DeepTranslatesToGRegion(benchmark::State& st) {
    const Region r = translates(kDeep);
    for (auto _ : st) benchmark::DoNotOptimize(geo::regionToGRegion(r));
}
BENCHMARK(BM_DeepTranslatesToGRegion)->Unit(benchmark::kMillisecond);

void BM_DeepUnionToGRegion(benchmark::State& st) {
    const Region r = leftUnions(kDeep);
    for (auto _ : st) benchmark::DoNotOptimize(geo::regionToGRegion(r));
}
BENCHMARK(BM_DeepUnionToGRegion)->Unit(benchmark::kMillisecond);

void BM_DeepOverPicToGraphicRunFree(benchmark::State& st) {
    const Picture p = overs(kDeep);
    pavo::GlRecording rec;
    for (auto _ : st) {
        // The graphic is a temporary, so freeing it is timed too, while p outlives the loop and
        // its release is not.
        animation::picToGraphic(p).run();
        rec.clear();
    }
}
BENCHMARK(BM_DeepOverPicToGraphicRunFree)->Unit(benchmark::kMillisecond);

void BM_MillionDrawInWindowRunFree(benchmark::State& st) {
    const pavo::Graphic nothing = pavo::Graphic::of([] {});
    for (auto _ : st) {
        // A new window value in each iteration keeps one iteration's drawings from piling onto the
        // next; it is released at the end of the loop body, inside the timing.
        pavo::Window w{std::make_shared<pavo::GraphicVar>(nothing, false),
                       std::make_shared<pavo::EventQueue>()};
        for (int i = 0; i < kDeep; ++i) pavo::drawInWindow(w, nothing);
        w.graphicVar->read().first.run();
    }
}
BENCHMARK(BM_MillionDrawInWindowRunFree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
