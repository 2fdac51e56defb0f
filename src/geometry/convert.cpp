#include <optional>

#include "sarn/geometry/Draw.h"
#include "sarn/geometry/Picture.h"

namespace geo {

namespace {

struct Frame {
    FloatPair offset;
    FloatPair factors;

    // X = lx + x*sx and Y = ly + y*sy, each step rounded to single precision,
    // then the one rounding to whole pixels about the fixed centre (300, 250),
    // never the window's current size.
    pavo::Point map(float x, float y) const {
        const float sx = x * factors.first;
        const float sy = y * factors.second;
        const float X = offset.first + sx;
        const float Y = offset.second + sy;
        return trans({X, Y});
    }
};

pavo::GRegion shapeAt(const Frame& f, const Shape& s) {
    switch (s.kind()) {
    case Shape::Kind::Rectangle: {
        const float a = s.width() / 2.0f;
        const float b = s.height() / 2.0f;
        return pavo::createRectangle(f.map(-a, -b), f.map(a, b));
    }
    case Shape::Kind::Ellipse: {
        const float rx = s.xRadius(), ry = s.yRadius();
        return pavo::createEllipse(f.map(-rx, -ry), f.map(rx, ry));
    }
    case Shape::Kind::RtTriangle:
        return pavo::createPolygon({f.map(0.0f, 0.0f), f.map(s.xSide(), 0.0f), f.map(0.0f, s.ySide())});
    case Shape::Kind::Polygon: {
        const auto& vs = s.vertices();
        std::vector<pavo::Point> ps;
        ps.reserve(vs.size());
        for (const InchPoint& v : vs) ps.push_back(f.map(v.first, v.second));
        return pavo::createPolygon(std::move(ps));
    }
    }
    return pavo::createPolygon({});
}

pavo::GRegion regionAt(const Frame& f, const Region& r) {
    switch (r.kind()) {
    case Region::Kind::Shape: return shapeAt(f, r.shape());
    case Region::Kind::Translate: {
        const FloatPair uv = r.offset();
        const float du = uv.first * f.factors.first;
        const float dv = uv.second * f.factors.second;
        return regionAt(Frame{{f.offset.first + du, f.offset.second + dv}, f.factors}, r.region());
    }
    case Region::Kind::Scale: {
        const FloatPair uv = r.factors();
        return regionAt(Frame{f.offset, {f.factors.first * uv.first, f.factors.second * uv.second}}, r.region());
    }
    case Region::Kind::Complement:
        // The window rectangle moves and scales with the complemented region.
        return pavo::diffRegion(regionAt(f, detail::windowRectRegion()), regionAt(f, r.region()));
    case Region::Kind::Union: return pavo::orRegion(regionAt(f, r.left()), regionAt(f, r.right()));
    case Region::Kind::Intersect: return pavo::andRegion(regionAt(f, r.left()), regionAt(f, r.right()));
    case Region::Kind::Xor: return pavo::xorRegion(regionAt(f, r.left()), regionAt(f, r.right()));
    case Region::Kind::Empty: return pavo::createRectangle({0, 0}, {0, 0});
    }
    return pavo::createRectangle({0, 0}, {0, 0});
}

// Converts the region when first run, and keeps the painting graphic for
// every replay. A region that fails to convert keeps nothing and fails again.
struct LazyRegionGraphic {
    Region region;
    mutable std::optional<pavo::Graphic> painted;
    void operator()() const {
        if (!painted) painted = pavo::drawRegion(regionToGRegion(region));
        painted->run();
    }
};

} // namespace

const Region& detail::windowRectRegion() {
    static const Region r = Region::Shape(Shape::Rectangle(pixelToInch(xWin), pixelToInch(yWin)));
    return r;
}

pavo::GRegion detail::regionToGRegionAt(FloatPair offset, FloatPair factors, const Region& r) {
    return regionAt(Frame{offset, factors}, r);
}

pavo::GRegion shapeToGRegion(FloatPair offset, FloatPair factors, const Shape& s) {
    return shapeAt(Frame{offset, factors}, s);
}

pavo::GRegion regionToGRegion(const Region& r) { return regionAt(Frame{{0.0f, 0.0f}, {1.0f, 1.0f}}, r); }

void drawRegionInWindow(const pavo::Window& w, pavo::Color c, const Region& r) {
    pavo::drawInWindow(w, pavo::withColor(c, pavo::Graphic::of(LazyRegionGraphic{r, std::nullopt})));
}

void drawPic(const pavo::Window& w, const Picture& p) {
    switch (p.kind()) {
    case Picture::Kind::Region: drawRegionInWindow(w, p.color(), p.region()); return;
    case Picture::Kind::Over:
        drawPic(w, p.lower());
        drawPic(w, p.upper());
        return;
    case Picture::Kind::EmptyPic: return;
    }
}

void draw(const std::string& title, const Picture& p) {
    pavo::runGraphics([&] {
        const pavo::Window w = pavo::openWindow(title, {xWin, yWin});
        drawPic(w, p);
        spaceClose(w);
    });
}

} // namespace geo
