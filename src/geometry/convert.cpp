#include <iterator>
#include <optional>

#include "sarn/geometry/Draw.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/detail/tree_fold.h"
#include "sarn/graphics/detail/worklist.h"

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
        return pavo::createPolygon(
            {f.map(0.0f, 0.0f), f.map(s.xSide(), 0.0f), f.map(0.0f, s.ySide())});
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

// The conversion as a fold on a worklist, so that a region nested a million
// deep converts in a loop. Of two operands the second is converted first,
// then the first (the order the conversion has always had), which decides
// whose deferred failure is raised when both would fail.
enum ConvertOp : unsigned char { Or, And, Xor, Diff };

pavo::GRegion regionAt(const Frame& frame, const Region& region) {
    using Fold = pavo::detail::TreeFold<Region, Frame, pavo::GRegion>;
    auto visit = [](const Region& r, const Frame& f, Fold& fold) {
        // The operands in reverse, so the combining step gets (second, first).
        auto both = [&](ConvertOp op, const Region& first, const Region& second) {
            fold.join(op, second, f, first, f);
        };
        switch (r.kind()) {
        case Region::Kind::Shape: fold.give(shapeAt(f, r.shape())); return;
        case Region::Kind::Translate: {
            const FloatPair uv = r.offset();
            const float du = uv.first * f.factors.first;
            const float dv = uv.second * f.factors.second;
            fold.instead(r.region(), Frame{{f.offset.first + du, f.offset.second + dv}, f.factors});
            return;
        }
        case Region::Kind::Scale: {
            const FloatPair uv = r.factors();
            fold.instead(
                r.region(),
                Frame{f.offset, {f.factors.first * uv.first, f.factors.second * uv.second}});
            return;
        }
        case Region::Kind::Complement:
            // The window rectangle moves and scales with the complemented region.
            both(Diff, detail::windowRectRegion(), r.region());
            return;
        case Region::Kind::Union: both(Or, r.left(), r.right()); return;
        case Region::Kind::Intersect: both(And, r.left(), r.right()); return;
        case Region::Kind::Xor: both(Xor, r.left(), r.right()); return;
        case Region::Kind::Empty: break;
        }
        fold.give(pavo::createRectangle({0, 0}, {0, 0}));
    };
    auto combine = [](unsigned char op, pavo::GRegion second, pavo::GRegion first) {
        switch (op) {
        case Or:
            // orRegion(first, second), appended in place: a left-deep chain
            // of unions then copies each conjunction once, not once per level.
            first.insert(first.end(), std::make_move_iterator(second.begin()),
                         std::make_move_iterator(second.end()));
            return first;
        case And: return pavo::andRegion(first, second);
        case Xor: return pavo::xorRegion(first, second);
        default: return pavo::diffRegion(first, second);
        }
    };
    return Fold::run(region, frame, visit, combine);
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

}  // namespace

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

pavo::GRegion regionToGRegion(const Region& r) {
    return regionAt(Frame{{0.0f, 0.0f}, {1.0f, 1.0f}}, r);
}

void drawRegionInWindow(const pavo::Window& w, pavo::Color c, const Region& r) {
    pavo::drawInWindow(w,
                       pavo::withColor(c, pavo::Graphic::of(LazyRegionGraphic{r, std::nullopt})));
}

void drawPic(const pavo::Window& w, const Picture& picture) {
    // Every lower picture before its upper one, from a worklist rather than
    // one nested call per Over.
    pavo::detail::Worklist<const Picture*> steps(&picture);
    steps.run([&w](const Picture* p, pavo::detail::Worklist<const Picture*>& next) {
        switch (p->kind()) {
        case Picture::Kind::Region: drawRegionInWindow(w, p->color(), p->region()); return;
        case Picture::Kind::Over: next.then(&p->lower(), &p->upper()); return;
        case Picture::Kind::EmptyPic: return;
        }
    });
}

void draw(const std::string& title, const Picture& p) {
    pavo::runGraphics([&] {
        const pavo::Window w = pavo::openWindow(title, {xWin, yWin});
        drawPic(w, p);
        spaceClose(w);
    });
}

}  // namespace geo
