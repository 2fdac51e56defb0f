// Regions and pictures a million deep: containment, the text forms,
// conversion to graphics regions and drawPic take no stack per level, and on
// trees a thousand deep they give exactly what the recursive definitions
// give (written out below as the reference, each calling itself).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sarn/geometry/Draw.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/ColorOps.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Show.h"
#include "support/depth.h"
#include "support/gl_tally.h"

using geo::FloatPair;
using geo::InchPoint;
using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

// ---- the recursive definitions -------------------------------------------------

bool refContains(const Region& r, InchPoint p) {
    const float x = p.first, y = p.second;
    switch (r.kind()) {
    case Region::Kind::Shape: return geo::containsS(r.shape(), p);
    case Region::Kind::Translate: {
        const FloatPair o = r.offset();
        return refContains(r.region(), {x - o.first, y - o.second});
    }
    case Region::Kind::Scale: {
        const FloatPair f = r.factors();
        return refContains(r.region(), {x / f.first, y / f.second});
    }
    case Region::Kind::Complement: return !refContains(r.region(), p);
    case Region::Kind::Union: return refContains(r.left(), p) || refContains(r.right(), p);
    case Region::Kind::Intersect: return refContains(r.left(), p) && refContains(r.right(), p);
    case Region::Kind::Xor: {
        const bool b1 = refContains(r.left(), p);
        const bool b2 = refContains(r.right(), p);
        return (b1 || b2) && !(b1 && b2);
    }
    case Region::Kind::Empty: return false;
    }
    return false;
}

void refShow(std::string& out, int d, const Region& r);

void refInfix(std::string& out, int d, int p, const char* op, const Region& l, const Region& r) {
    pavo::showParen(out, d > p, [&] {
        refShow(out, p + 1, l);
        out += ' ';
        out += op;
        out += ' ';
        refShow(out, p + 1, r);
    });
}

void refMoved(std::string& out, int d, const char* name, FloatPair p, const Region& r) {
    pavo::showParen(out, d >= 11, [&] {
        out += name;
        pavo::showsPrec(out, 0, p);
        out += ' ';
        refShow(out, 11, r);
    });
}

void refShow(std::string& out, int d, const Region& r) {
    switch (r.kind()) {
    case Region::Kind::Shape: pavo::showCon(out, d, "Shape", r.shape()); return;
    case Region::Kind::Translate: refMoved(out, d, "Translate ", r.offset(), r.region()); return;
    case Region::Kind::Scale: refMoved(out, d, "Scale ", r.factors(), r.region()); return;
    case Region::Kind::Complement:
        pavo::showParen(out, d >= 11, [&] {
            out += "Complement ";
            refShow(out, 11, r.region());
        });
        return;
    case Region::Kind::Union: refInfix(out, d, 5, "`Union`", r.left(), r.right()); return;
    case Region::Kind::Intersect: refInfix(out, d, 6, "`Intersect`", r.left(), r.right()); return;
    case Region::Kind::Xor: refInfix(out, d, 9, "`Xor`", r.left(), r.right()); return;
    case Region::Kind::Empty: out += "Empty"; return;
    }
}

void refShow(std::string& out, int d, const Picture& p) {
    switch (p.kind()) {
    case Picture::Kind::Region:
        pavo::showParen(out, d >= 11, [&] {
            out += "Region ";
            pavo::showsPrec(out, 11, p.color());
            out += ' ';
            refShow(out, 11, p.region());
        });
        return;
    case Picture::Kind::Over:
        pavo::showParen(out, d > 9, [&] {
            refShow(out, 10, p.upper());
            out += " `Over` ";
            refShow(out, 10, p.lower());
        });
        return;
    case Picture::Kind::EmptyPic: out += "EmptyPic"; return;
    }
}

// Each operand is its own argument expression, as in the conversion's
// definition; the compiler evaluates the second one first.
pavo::GRegion refConvert(FloatPair off, FloatPair fac, const Region& r) {
    switch (r.kind()) {
    case Region::Kind::Shape: return geo::shapeToGRegion(off, fac, r.shape());
    case Region::Kind::Translate: {
        const FloatPair uv = r.offset();
        const float du = uv.first * fac.first;
        const float dv = uv.second * fac.second;
        return refConvert({off.first + du, off.second + dv}, fac, r.region());
    }
    case Region::Kind::Scale: {
        const FloatPair uv = r.factors();
        return refConvert(off, {fac.first * uv.first, fac.second * uv.second}, r.region());
    }
    case Region::Kind::Complement:
        return pavo::diffRegion(refConvert(off, fac, geo::detail::windowRectRegion()),
                                refConvert(off, fac, r.region()));
    case Region::Kind::Union:
        return pavo::orRegion(refConvert(off, fac, r.left()), refConvert(off, fac, r.right()));
    case Region::Kind::Intersect:
        return pavo::andRegion(refConvert(off, fac, r.left()), refConvert(off, fac, r.right()));
    case Region::Kind::Xor:
        return pavo::xorRegion(refConvert(off, fac, r.left()), refConvert(off, fac, r.right()));
    case Region::Kind::Empty: return pavo::createRectangle({0, 0}, {0, 0});
    }
    return {};
}

void refDrawPic(const pavo::Window& w, const Picture& p) {
    switch (p.kind()) {
    case Picture::Kind::Region: geo::drawRegionInWindow(w, p.color(), p.region()); return;
    case Picture::Kind::Over:
        refDrawPic(w, p.lower());
        refDrawPic(w, p.upper());
        return;
    case Picture::Kind::EmptyPic: return;
    }
}

// ---- comparing outcomes --------------------------------------------------------

// What a computation gave: its text, or the failure it raised after
// whatever text it had written.
template <class F>
std::string outcome(F f) {
    std::string out;
    try {
        f(out);
    } catch (const pavo::Failure& e) {
        out += "<failure ";
        out += e.what();
        out += '>';
    }
    return out;
}

std::string containsText(const Region& r, InchPoint p, bool reference) {
    return outcome([&](std::string& out) {
        out += (reference ? refContains(r, p) : geo::containsR(r, p)) ? 'T' : 'F';
    });
}

std::string convertText(const Region& r, bool reference) {
    return outcome([&](std::string& out) {
        out += pavo::show(reference ? refConvert({0, 0}, {1, 1}, r) : geo::regionToGRegion(r));
    });
}

pavo::Window detachedWindow() {
    return pavo::Window{std::make_shared<pavo::GraphicVar>(pavo::Graphic::of([] {}), false),
                        std::make_shared<pavo::EventQueue>()};
}

std::vector<pavo::GlCall> callsOf(const pavo::Graphic& g) {
    pavo::GlRecording rec;
    g.run();
    return rec.calls();
}

Region rect(float w, float h) { return Region::Shape(Shape::Rectangle(w, h)); }

// ---- random trees --------------------------------------------------------------

// Random regions with chains a few hundred deep, failing parts and every
// kind. The number of conjunctions a conversion produces is tracked so that
// intersections, exclusive ors and complements only meet small operands.
struct RegionGen {
    std::mt19937 rng;
    bool withFailures = true;
    int failures = 0;

    struct Sized {
        Region r;
        double conj, atoms;  // conjunctions and the most atoms in one, after conversion
    };

    Shape circle() { return geo::circle(coord()); }
    float coord() { return static_cast<float>(static_cast<int>(rng() % 33) - 16) / 8.0f; }

    Sized leaf() {
        switch (rng() % 7) {
        case 0: return {rect(coord(), coord()), 1, 1};
        case 1: return {Region::Shape(Shape::Ellipse(coord(), coord())), 1, 1};
        case 2: return {Region::Shape(Shape::RtTriangle(coord(), coord())), 1, 1};
        case 3: {
            std::vector<InchPoint> vs;
            for (int i = 0, n = rng() % 6; i < n; ++i) vs.push_back({coord(), coord()});
            return {Region::Shape(Shape::Polygon(vs)), 1, 1};
        }
        case 4: return {Region::Empty(), 1, 1};
        default:
            if (!withFailures || rng() % 8) return {Region::Shape(circle()), 1, 1};
            if (rng() % 2) return {Region::failing("failure " + std::to_string(++failures)), 1, 1};
            return {Region::Shape(Shape::failing("shape failure " + std::to_string(++failures))), 1,
                    1};
        }
    }

    Sized build(int steps) {
        std::vector<Sized> pool;
        auto take = [&] {
            if (pool.empty() || rng() % 4 == 0) return leaf();
            const std::size_t i = rng() % 4 ? pool.size() - 1 : rng() % pool.size();
            Sized x = pool[i];
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            return x;
        };
        for (int s = 0; s < steps; ++s) {
            const unsigned k = rng() % 8;
            if (k == 0) {
                pool.push_back(leaf());
            } else if (k == 1) {
                Sized a = take();
                pool.push_back({Region::Translate({coord(), coord()}, a.r), a.conj, a.atoms});
            } else if (k == 2) {
                Sized a = take();
                const float f = rng() % 2 ? 0.5f : -2.0f;
                pool.push_back({Region::Scale({f, 1.0f / f}, a.r), a.conj, a.atoms});
            } else {
                Sized a = take(), b = take();
                const double comp = std::pow(a.atoms, a.conj);  // conjunctions of a complement
                if (k == 3 && comp <= 32) {
                    pool.push_back({Region::Complement(a.r), comp, a.conj + 1});
                    pool.push_back(b);
                } else if (k == 4 && a.conj * b.conj <= 64) {
                    pool.push_back(
                        {Region::Intersect(a.r, b.r), a.conj * b.conj, a.atoms + b.atoms});
                } else if (k == 5 && comp * b.conj + a.conj * std::pow(b.atoms, b.conj) <= 64) {
                    pool.push_back({Region::Xor(a.r, b.r),
                                    comp * b.conj + a.conj * std::pow(b.atoms, b.conj),
                                    a.atoms + b.atoms + a.conj + b.conj});
                } else {
                    pool.push_back(
                        {Region::Union(a.r, b.r), a.conj + b.conj, std::max(a.atoms, b.atoms)});
                }
            }
        }
        Sized acc = take();
        while (!pool.empty()) {
            Sized b = take();
            acc = {Region::Union(acc.r, b.r), acc.conj + b.conj, std::max(acc.atoms, b.atoms)};
        }
        return acc;
    }
};

// ---- the million-deep chains ---------------------------------------------------

const Region unit = rect(1, 1);
const Region far = Region::Translate({10, 10}, unit);  // holds none of the points below

Region leftDeep(Region (*op)(Region, Region), int n, const Region& leaf, const Region& last) {
    Region r = leaf;
    for (int i = 1; i < n - 1; ++i) r = op(r, leaf);
    return op(r, last);
}

Region rightDeep(Region (*op)(Region, Region), int n, const Region& leaf, const Region& first) {
    Region r = leaf;
    for (int i = 1; i < n - 1; ++i) r = op(leaf, r);
    return op(first, r);
}

}  // namespace

// ---- same results as the recursive definitions ------------------------------------

TEST(DeepRegionReference, RandomTreesGiveTheSameTextContainmentAndConversion) {
    RegionGen gen{std::mt19937(1207)};
    const InchPoint points[] = {{0, 0},     {0.5f, 0.5f},      {-1, 0.25f},
                                {2, -1.5f}, {0.125f, -0.375f}, {3, 3}};
    int failed = 0;
    for (int round = 0; round < 60; ++round) {
        gen.withFailures = round % 2;
        const Region r = gen.build(30 + round * 15).r;
        for (int d : {0, 6, 11}) {
            const std::string got = outcome([&](std::string& out) { geo::showsPrec(out, d, r); });
            EXPECT_EQ(got, outcome([&](std::string& out) { refShow(out, d, r); })) << round;
            failed += got.find("<failure") != std::string::npos;
        }
        for (InchPoint p : points)
            EXPECT_EQ(containsText(r, p, false), containsText(r, p, true)) << round;
        EXPECT_EQ(convertText(r, false), convertText(r, true)) << round;
    }
    EXPECT_GT(failed, 0);  // the failing parts were reached
    EXPECT_LT(failed, 3 * 60);
}

TEST(DeepRegionReference, ThousandLevelChainsGiveTheSameResults) {
    struct Case {
        const char* name;
        Region r;
        bool convert;  // exclusive ors grow exponentially when converted
    };
    Region translates = unit, mixed = unit;
    for (int i = 0; i < kShallow; ++i) {
        translates = Region::Translate({0.01f, -0.02f}, translates);
        mixed = i % 3 == 0   ? Region::Scale({1.001f, 0.999f}, mixed)
                : i % 3 == 1 ? Region::Translate({0.003f, 0.001f}, mixed)
                             : Region::Union(Region::Shape(Shape::Ellipse(0.1f, 0.2f)), mixed);
    }
    // Complements also grow with every level when converted.
    Region complements = unit;
    for (int i = 0; i < kShallow; ++i) complements = Region::Complement(complements);
    const Case cases[] = {
        {"translates", translates, true},
        {"mixed", mixed, true},
        {"left-deep unions", leftDeep(Region::Union, kShallow, far, unit), true},
        {"right-deep unions", rightDeep(Region::Union, kShallow, far, unit), true},
        {"left-deep intersections", leftDeep(Region::Intersect, kShallow, unit, unit), true},
        {"unions failing twice",
         leftDeep(Region::Union, kShallow, Region::failing("left"), Region::failing("right")),
         true},
        {"left-deep xors", leftDeep(Region::Xor, kShallow, unit, far), false},
        {"complements", complements, false},
    };
    const InchPoint points[] = {{0, 0}, {0.5f, 0.5f}, {-9.75f, -19.5f}, {10, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(outcome([&](std::string& o) { geo::showsPrec(o, 0, c.r); }),
                  outcome([&](std::string& o) { refShow(o, 0, c.r); }))
            << c.name;
        for (InchPoint p : points)
            EXPECT_EQ(containsText(c.r, p, false), containsText(c.r, p, true)) << c.name;
        if (c.convert) {
            EXPECT_EQ(convertText(c.r, false), convertText(c.r, true)) << c.name;
        }
    }
    // The second operand is converted first, so its failure is the one raised.
    EXPECT_EQ(convertText(cases[5].r, false), "<failure right>");
}

TEST(DeepPictureReference, ThousandLevelPicturesGiveTheSameTextAndDrawing) {
    std::mt19937 rng(44);
    for (int round = 0; round < 20; ++round) {
        Picture p = Picture::EmptyPic();
        std::vector<Picture> pool = {p};
        for (int i = 0; i < kShallow; ++i) {
            const unsigned k = rng() % 6;
            if (k == 0) {
                pool.push_back(Picture::EmptyPic());
            } else if (k == 1) {
                const Region r = rng() % 3 ? rect(0.5f, 1.5f) : Region::Translate({1, 0}, unit);
                pool.push_back(Picture::Region(static_cast<pavo::Color>(rng() % 8), r));
            } else {
                // Deep on the side the round favours.
                const Picture a = pool.back();
                const Picture b = pool[rng() % pool.size()];
                pool.push_back((round + (k == 5)) % 2 ? Picture::Over(a, b) : Picture::Over(b, a));
            }
        }
        p = pool.back();
        for (int d : {0, 10, 11}) {
            std::string ref;
            refShow(ref, d, p);
            EXPECT_EQ(pavo::showAt(d, p), ref) << round;
        }
        const pavo::Window w = detachedWindow(), rw = detachedWindow();
        geo::drawPic(w, p);
        refDrawPic(rw, p);
        EXPECT_EQ(callsOf(w.graphicVar->read().first), callsOf(rw.graphicVar->read().first))
            << round;
    }
}

// ---- a million deep ----------------------------------------------------------------

TEST(DeepRegion, AChainConvertsToItsComposedShape) {
    // Level 0 is outermost; the frame is composed from the outside in.
    auto level = [](int i, Region r) {
        switch (i % 3) {
        case 0: return Region::Translate({0.01f, -0.02f}, std::move(r));
        case 1: return Region::Scale({1.001f, 0.999f}, std::move(r));
        default: return Region::Translate({-0.005f, 0.003f}, std::move(r));
        }
    };
    const Shape leaf = Shape::Rectangle(0.5f, 0.25f);
    Region r = Region::Shape(leaf);
    for (int i = kDeep - 1; i >= 0; --i) r = level(i, std::move(r));
    FloatPair off{0, 0}, fac{1, 1};
    for (int i = 0; i < kDeep; ++i) {
        if (i % 3 == 1) {
            fac = {fac.first * 1.001f, fac.second * 0.999f};
        } else {
            const FloatPair uv = i % 3 == 0 ? FloatPair{0.01f, -0.02f} : FloatPair{-0.005f, 0.003f};
            const float du = uv.first * fac.first;
            const float dv = uv.second * fac.second;
            off = {off.first + du, off.second + dv};
        }
    }
    EXPECT_EQ(pavo::show(geo::regionToGRegion(r)), pavo::show(geo::shapeToGRegion(off, fac, leaf)));
}

TEST(DeepRegion, AUnionChainConvertsToEveryConjunctionInOrder) {
    // Left-deep, as a fold of unions builds it; the rectangle last.
    const Region r = leftDeep(Region::Union, kDeep, Region::Empty(), unit);
    pavo::GRegion g = geo::regionToGRegion(r);
    ASSERT_EQ(g.size(), std::size_t(kDeep));
    const std::string empty = pavo::show(pavo::createRectangle({0, 0}, {0, 0}));
    EXPECT_EQ("[" + pavo::show(g.front()) + "]", empty);
    EXPECT_EQ("[" + pavo::show(g[kDeep - 2]) + "]", empty);
    EXPECT_EQ(pavo::show(pavo::GRegion{g.back()}), pavo::show(geo::regionToGRegion(unit)));
    // Painted conjunction by conjunction: each rectangle drawn to count and
    // to paint; then let go of.
    pavo::Graphic painted = pavo::drawRegion(std::move(g));
    {
        sarntest::GlTally t;
        painted.run();
        EXPECT_EQ(t.count("glBegin"), 2L * kDeep);
        EXPECT_EQ(t.count("glEnd"), 2L * kDeep);
        EXPECT_EQ(t.count("glStencilFunc"), 2L * kDeep);
    }
    painted = pavo::emptyGraphic;
}

std::string repeat(const std::string& x, int n) {
    std::string out;
    out.reserve(x.size() * n);
    for (int i = 0; i < n; ++i) out += x;
    return out;
}

TEST(DeepRegion, ChainTextForms) {
    const std::string s = "Shape (Rectangle 1.0 1.0)";
    const std::string u = " `Union` ";
    const int n = kDeep - 2;
    struct Case {
        const char* name;
        std::function<Region()> make;
        std::string text;
    };
    const Case cases[] = {
        {"left-deep unions", [] { return leftDeep(Region::Union, kDeep, unit, unit); },
         repeat("(", n) + s + repeat(u + s + ")", n) + u + s},
        {"right-deep unions", [] { return rightDeep(Region::Union, kDeep, unit, unit); },
         repeat(s + u + "(", n) + s + u + s + repeat(")", n)},
        {"translates",
         [] {
             Region r = unit;
             for (int i = 0; i < kDeep; ++i) r = Region::Translate({1, 0}, r);
             return r;
         },
         "Translate (1.0,0.0) " + repeat("(Translate (1.0,0.0) ", kDeep - 1) + "(" + s + ")" +
             repeat(")", kDeep - 1)},
    };
    for (const Case& c : cases) EXPECT_TRUE(pavo::show(c.make()) == c.text) << c.name;
}

TEST(DeepPicture, ChainTextForms) {
    const std::string l = "Region Red (Shape (Rectangle 1.0 1.0))";
    const std::string o = " `Over` ";
    const Picture leaf = Picture::Region(pavo::Red, unit);
    Picture right = Picture::EmptyPic(), left = Picture::EmptyPic();
    for (int i = 0; i < kDeep; ++i) {
        right = Picture::Over(leaf, right);
        left = Picture::Over(left, leaf);
    }
    const int n = kDeep - 1;
    EXPECT_TRUE(pavo::show(right) == repeat(l + o + "(", n) + l + o + "EmptyPic" + repeat(")", n));
    EXPECT_TRUE(pavo::show(left) == repeat("(", n) + "EmptyPic" + repeat(o + l + ")", n) + o + l);
}

TEST(DeepRegion, ChainContainment) {
    auto nested = [](Region (*wrap)(Region)) {
        Region r = unit;
        for (int i = 0; i < kDeep; ++i) r = wrap(r);
        return r;
    };
    struct Case {
        const char* name;
        std::function<Region()> make;
        std::vector<std::pair<InchPoint, bool>> answers;
    };
    const Case cases[] = {
        {"left-deep unions, the last holding",
         [] { return leftDeep(Region::Union, kDeep, far, unit); },
         {{{0, 0}, true}, {{5, 5}, false}}},
        {"right-deep unions, the innermost holding",
         [] { return rightDeep(Region::Union, kDeep, far, unit); },
         {{{0, 0}, true}, {{5, 5}, false}}},
        {"left-deep intersections",
         [] { return leftDeep(Region::Intersect, kDeep, unit, unit); },
         {{{0, 0}, true}, {{5, 5}, false}}},
        {"left-deep intersections, the last failing",
         [] { return leftDeep(Region::Intersect, kDeep, unit, far); },
         {{{0, 0}, false}}},
        {"xors of an even count",
         [] { return leftDeep(Region::Xor, kDeep, unit, unit); },
         {{{0, 0}, false}}},
        {"xors of an odd count",
         [] { return leftDeep(Region::Xor, kDeep, unit, far); },
         {{{0, 0}, true}}},
        {"an even count of complements",
         [&] { return nested(Region::Complement); },
         {{{0, 0}, true}, {{5, 5}, false}}},
        {"translates",
         [&] {
             return nested([](Region r) { return Region::Translate({0.5f, 0}, std::move(r)); });
         },
         {{{0.5f * kDeep, 0}, true}, {{0, 0}, false}}},
    };
    for (const Case& c : cases) {
        const Region r = c.make();
        for (const auto& [p, holds] : c.answers) EXPECT_EQ(geo::containsR(r, p), holds) << c.name;
    }
    // Evaluation stops early before a failing part, and reaches it otherwise.
    const Region failingLast = leftDeep(Region::Union, kDeep, far, Region::failing("deep"));
    EXPECT_THROW((void)geo::containsR(failingLast, {0, 0}), pavo::Failure);
    EXPECT_TRUE(geo::containsR(Region::Union(unit, failingLast), {0, 0}));
}

// Pictures a million deep whose every hundredth part is a region, the rest
// EmptyPic; Over nests through the lower or the upper picture.
struct DeepPictures {
    static pavo::Color colourOf(int i) { return static_cast<pavo::Color>(i / 100 % 8); }
    static Picture leaf(int i) {
        return i % 100 ? Picture::EmptyPic() : Picture::Region(colourOf(i), Region::Empty());
    }
    // The colours in the order drawPic draws them.
    static std::vector<int> colours(bool descending) {
        std::vector<int> cs;
        for (int k = 0; k < kDeep; k += 100)
            cs.push_back(colourOf(descending ? kDeep - 100 - k : k));
        return cs;
    }
};

TEST(DeepPicture, DrawPicAppendsInOrderAndFrees) {
    Picture lowerDeep = Picture::EmptyPic(), upperDeep = Picture::EmptyPic();
    for (int i = 0; i < kDeep; ++i) {
        lowerDeep =
            Picture::Over(DeepPictures::leaf(i), lowerDeep);  // leaf 0 innermost, drawn first
        upperDeep =
            Picture::Over(upperDeep, DeepPictures::leaf(i));  // the outermost leaf drawn first
    }
    for (bool upper : {false, true}) {
        pavo::Window w = detachedWindow();
        geo::drawPic(w, upper ? upperDeep : lowerDeep);
        {
            sarntest::GlTally t;
            w.graphicVar->read().first.run();
            EXPECT_TRUE(t.colours() == DeepPictures::colours(upper)) << upper;
            EXPECT_EQ(t.count("glBegin"), 2 * kDeep / 100)
                << upper;  // counted and painted once each
            EXPECT_EQ(t.count("glBegin"), t.count("glEnd"));
        }
        w.graphicVar.reset();
    }
}
