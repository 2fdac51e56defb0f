#include "sarn/animation/Graphics.h"

#include <optional>
#include <utility>

#include "sarn/graphics/GRegion.h"
#include "graphics/detail/worklist.h"

namespace animation {

namespace {

// The graphic of one region: converted on first run, then replayed.
struct RegionPainter {
    geo::Region region;
    mutable std::optional<pavo::Graphic> painted;

    void operator()() const {
        if (!painted) painted = pavo::drawRegion(geo::regionToGRegion(region));
        painted->run();
    }
};

} // namespace

pavo::Graphic regionToGraphic(geo::Region r) {
    return pavo::Graphic::of(RegionPainter{std::move(r), std::nullopt});
}

namespace {

// A picture still to convert, or the Over whose two graphics are on top of
// the results (the lower one topmost).
struct PicStep {
    const geo::Picture* p;
    bool combine;
};

} // namespace

pavo::Graphic picToGraphic(const geo::Picture& picture) {
    // From a worklist, so that an Over chain a million deep converts in a
    // loop; the graphic it builds runs and frees in a loop too.
    pavo::detail::Worklist<PicStep> steps(PicStep{&picture, false});
    pavo::detail::Results<pavo::Graphic> held;
    steps.run([&held](PicStep s, pavo::detail::Worklist<PicStep>& w) {
        if (s.combine) {
            pavo::Graphic lower = held.pop();
            pavo::Graphic upper = held.pop();
            held.push(pavo::overGraphic(std::move(upper), std::move(lower)));
            return;
        }
        const geo::Picture& p = *s.p;
        switch (p.kind()) {
        case geo::Picture::Kind::Region:
            held.push(pavo::withColor(p.color(), regionToGraphic(p.region())));
            return;
        case geo::Picture::Kind::Over:
            w.then(PicStep{&p.upper(), false}, PicStep{&p.lower(), false}, PicStep{nullptr, true});
            return;
        case geo::Picture::Kind::EmptyPic:
            break;
        }
        held.push(pavo::emptyGraphic);
    });
    return held.pop();
}

} // namespace animation
