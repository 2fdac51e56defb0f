#include "sarn/animation/Combine.h"

#include <cmath>
#include <string>

#include "sarn/graphics/Fail.h"
#include "sarn/graphics/detail/tree_fold.h"

namespace animation {

namespace {

// The pattern failures of turn, one per kind of value that it walks: turn
// has no case for shapes other than polygons, nor for regions other than a
// single shape.
const std::string& turnShapeFailure() {
    static const std::string m =
        "Animation:(131,3)-(132,62): Non-exhaustive patterns in function turn\n";
    return m;
}
const std::string& turnRegionFailure() {
    static const std::string m =
        "Animation:(135,3)-(135,50): Non-exhaustive patterns in function turn\n";
    return m;
}

}  // namespace

geo::InchPoint rotate(float theta, geo::InchPoint pt) {
    const float s = ::sinf(theta);
    const float c = ::cosf(theta);
    const auto [x, y] = pt;
    // Each product is rounded to single precision before the sum or the
    // difference (the build never contracts them into fused operations).
    const float xc = x * c;
    const float ys = y * s;
    const float yc = y * c;
    const float xs = x * s;
    return {xc + ys, yc - xs};
}

// A value that already carries a deferred failure is not examined here:
// turning it again keeps that failure, with its own message, for whoever
// looks first.
geo::Shape TurnOps<geo::Shape>::turn(float theta, const geo::Shape& s) {
    geo::Shape::Kind k;
    try {
        k = s.kind();
    } catch (const pavo::Failure& f) {
        return geo::Shape::failing(f.what());
    }
    if (k != geo::Shape::Kind::Polygon) return geo::Shape::failing(turnShapeFailure());
    // Polygons, the normal case, are turned at once: rotating vertices can
    // neither fail nor be seen early.
    const auto& vs = s.vertices();
    std::vector<geo::InchPoint> turned;
    turned.reserve(vs.size());
    for (const geo::InchPoint& v : vs) turned.push_back(rotate(theta, v));
    return geo::Shape::Polygon(std::move(turned));
}

geo::Region TurnOps<geo::Region>::turn(float theta, const geo::Region& r) {
    geo::Region::Kind k;
    try {
        k = r.kind();
    } catch (const pavo::Failure& f) {
        return geo::Region::failing(f.what());
    }
    if (k != geo::Region::Kind::Shape) return geo::Region::failing(turnRegionFailure());
    return geo::Region::Shape(TurnOps<geo::Shape>::turn(theta, r.shape()));
}

geo::Picture TurnOps<geo::Picture>::turn(float theta, const geo::Picture& pic) {
    // A fold on a worklist, so that an Over chain a million deep turns in a
    // loop.
    struct NoContext {};
    using Fold = pavo::detail::TreeFold<geo::Picture, NoContext, geo::Picture>;
    auto visit = [theta](const geo::Picture& p, NoContext, Fold& fold) {
        switch (p.kind()) {
        case geo::Picture::Kind::Region:
            fold.give(
                geo::Picture::Region(p.color(), TurnOps<geo::Region>::turn(theta, p.region())));
            return;
        case geo::Picture::Kind::Over: fold.join(0, p.upper(), {}, p.lower(), {}); return;
        case geo::Picture::Kind::EmptyPic: break;
        }
        fold.give(p);
    };
    auto over = [](unsigned char, geo::Picture upper, geo::Picture lower) {
        return geo::Picture::Over(std::move(upper), std::move(lower));
    };
    return Fold::run(pic, NoContext{}, visit, over);
}

geo::Picture emptyA(Time) { return geo::Picture::EmptyPic(); }

geo::Picture overA(const PictureAnimation& a1, const PictureAnimation& a2, Time t) {
    geo::Picture upper = a1(t);
    geo::Picture lower = a2(t);
    return geo::Picture::Over(std::move(upper), std::move(lower));
}

PictureAnimation overA(PictureAnimation a1, PictureAnimation a2) {
    return [a1 = std::move(a1), a2 = std::move(a2)](Time t) { return overA(a1, a2, t); };
}

PictureAnimation overManyA(std::vector<PictureAnimation> as) {
    if (as.empty()) return emptyA;
    // One function sampling the list at t and folding from the right, the
    // same pictures as nesting overA around emptyA.
    return [as = std::move(as)](Time t) {
        std::vector<geo::Picture> ps;
        ps.reserve(as.size());
        for (const PictureAnimation& a : as) ps.push_back(a(t));
        geo::Picture acc = geo::Picture::EmptyPic();
        for (auto it = ps.rbegin(); it != ps.rend(); ++it) acc = geo::Picture::Over(*it, acc);
        return acc;
    };
}

}  // namespace animation

namespace animation::detail {

const Behavior<geo::Picture>& combineExample() {
    static const Behavior<geo::Picture> b =
        over(lift0(over(empty<geo::Picture>(), p)), empty<Behavior<geo::Picture>>());
    return b;
}

}  // namespace animation::detail
