#include "sarn/animation/Graphics.h"

#include <optional>
#include <utility>

#include "sarn/graphics/GRegion.h"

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

pavo::Graphic picToGraphic(const geo::Picture& p) {
    switch (p.kind()) {
    case geo::Picture::Kind::Region:
        return pavo::withColor(p.color(), regionToGraphic(p.region()));
    case geo::Picture::Kind::Over:
        return pavo::overGraphic(picToGraphic(p.upper()), picToGraphic(p.lower()));
    case geo::Picture::Kind::EmptyPic:
        break;
    }
    return pavo::emptyGraphic;
}

} // namespace animation
