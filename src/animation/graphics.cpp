#include "sarn/animation/Graphics.h"

#include <optional>
#include <utility>

#include "sarn/graphics/GRegion.h"
#include "sarn/graphics/detail/tree_fold.h"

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

}  // namespace

pavo::Graphic regionToGraphic(geo::Region r) {
    return pavo::Graphic::of(RegionPainter{std::move(r), std::nullopt});
}

pavo::Graphic picToGraphic(const geo::Picture& picture) {
    // A fold on a worklist, so that an Over chain a million deep converts in
    // a loop; the graphic it builds runs and frees in a loop too.
    struct NoContext {};
    using Fold = pavo::detail::TreeFold<geo::Picture, NoContext, pavo::Graphic>;
    auto visit = [](const geo::Picture& p, NoContext, Fold& fold) {
        switch (p.kind()) {
        case geo::Picture::Kind::Region:
            fold.give(pavo::withColor(p.color(), regionToGraphic(p.region())));
            return;
        case geo::Picture::Kind::Over: fold.join(0, p.upper(), {}, p.lower(), {}); return;
        case geo::Picture::Kind::EmptyPic: break;
        }
        fold.give(pavo::emptyGraphic);
    };
    auto over = [](unsigned char, pavo::Graphic upper, pavo::Graphic lower) {
        return pavo::overGraphic(std::move(upper), std::move(lower));
    };
    return Fold::run(picture, NoContext{}, visit, over);
}

}  // namespace animation
