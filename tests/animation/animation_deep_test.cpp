// Pictures a million deep through picToGraphic and turn: no stack per
// level, and on pictures a thousand deep exactly what the recursive
// definitions (written out below, each calling itself) give.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sarn/animation/Animation.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Show.h"
#include "support/depth.h"
#include "support/gl_tally.h"

namespace animation {
namespace {

using geo::Picture;
using geo::Region;
using geo::Shape;

pavo::Graphic refPicToGraphic(const Picture& p) {
    switch (p.kind()) {
    case Picture::Kind::Region: return pavo::withColor(p.color(), regionToGraphic(p.region()));
    case Picture::Kind::Over:
        return pavo::overGraphic(refPicToGraphic(p.upper()), refPicToGraphic(p.lower()));
    case Picture::Kind::EmptyPic: break;
    }
    return pavo::emptyGraphic;
}

Picture refTurn(float theta, const Picture& p) {
    switch (p.kind()) {
    case Picture::Kind::Region: return Picture::Region(p.color(), turn(theta, p.region()));
    case Picture::Kind::Over:
        return Picture::Over(refTurn(theta, p.upper()), refTurn(theta, p.lower()));
    case Picture::Kind::EmptyPic: break;
    }
    return p;
}

std::vector<pavo::GlCall> callsOf(const pavo::Graphic& g) {
    pavo::GlRecording rec;
    g.run();
    return rec.calls();
}

const Region triangle = Region::Shape(Shape::Polygon({{0, 0}, {1, 0}, {0, 1}}));

// Random pictures a thousand parts deep, deep on the side the seed favours;
// the regions are polygons, a rectangle (which cannot be turned) and Empty.
Picture randomPicture(std::mt19937& rng, bool upperDeep, bool withRectangles = true) {
    const Region regions[] = {triangle, Region::Empty(), Region::Translate({1, 0}, triangle),
                              Region::Shape(Shape::Rectangle(1, 2))};
    std::vector<Picture> pool = {Picture::EmptyPic()};
    for (int i = 0; i < kShallow; ++i) {
        const unsigned k = rng() % 6;
        if (k == 0) {
            pool.push_back(Picture::EmptyPic());
        } else if (k == 1) {
            pool.push_back(Picture::Region(static_cast<pavo::Color>(rng() % 8),
                                           regions[rng() % (withRectangles ? 4 : 3)]));
        } else {
            const Picture a = pool.back(), b = pool[rng() % pool.size()];
            pool.push_back(upperDeep != (k == 5) ? Picture::Over(a, b) : Picture::Over(b, a));
        }
    }
    return pool.back();
}

// Every hundredth part a region, the rest EmptyPic; nested through the lower
// picture (the first part innermost) or through the upper one.
pavo::Color colourOf(int i) { return static_cast<pavo::Color>(i / 100 % 8); }
Picture leaf(int i) {
    return i % 100 ? Picture::EmptyPic() : Picture::Region(colourOf(i), triangle);
}
Picture deepPicture(bool upperDeep) {
    Picture p = Picture::EmptyPic();
    for (int i = 0; i < kDeep; ++i)
        p = upperDeep ? Picture::Over(p, leaf(i)) : Picture::Over(leaf(i), p);
    return p;
}

}  // namespace

TEST(DeepPictureGraphics, ThousandLevelPicturesMakeTheCallsOfTheRecursiveDefinition) {
    std::mt19937 rng(9);
    for (int round = 0; round < 20; ++round) {
        const Picture p = randomPicture(rng, round % 2);
        EXPECT_EQ(callsOf(picToGraphic(p)), callsOf(refPicToGraphic(p))) << round;
    }
}

TEST(DeepPictureGraphics, DeepPicturesDrawInOrderAndFree) {
    for (bool upperDeep : {false, true}) {
        pavo::Graphic g = picToGraphic(deepPicture(upperDeep));
        {
            sarntest::GlTally t;
            g.run();
            // Lower pictures first: the first part first when nested below,
            // the last part first when nested above.
            std::vector<int> want;
            for (int k = 0; k < kDeep; k += 100)
                want.push_back(colourOf(upperDeep ? kDeep - 100 - k : k));
            EXPECT_TRUE(t.colours() == want) << upperDeep;
            EXPECT_EQ(t.count("glClear"), kDeep - kDeep / 100 + 1)
                << upperDeep;  // one per EmptyPic
        }
        g = pavo::emptyGraphic;
    }
}

TEST(DeepPictureTurn, ThousandLevelPicturesTurnLikeTheRecursiveDefinition) {
    std::mt19937 rng(10);
    for (int round = 0; round < 20; ++round) {
        const Picture p = randomPicture(rng, round % 2, round % 4 < 2);
        // A rectangle's turn fails when shown: compare up to the failure.
        auto text = [](const Picture& q) {
            std::string out;
            try {
                geo::showsPrec(out, 0, q);
            } catch (const pavo::Failure& f) {
                out += "<failure " + std::string(f.what()) + ">";
            }
            return out;
        };
        EXPECT_EQ(text(turn(0.5f, p)), text(refTurn(0.5f, p))) << round;
    }
}

TEST(DeepPictureTurn, DeepPicturesTurnEveryRegion) {
    for (bool upperDeep : {false, true}) {
        const Picture turned = turn(1.0f, deepPicture(upperDeep));
        // The same structure, each triangle turned: walk the deep side.
        const Region want = turn(1.0f, triangle);
        Picture p = turned;
        for (int i = kDeep - 1; i >= 0; --i) {
            ASSERT_EQ(p.kind(), Picture::Kind::Over);
            const Picture l = upperDeep ? p.lower() : p.upper();
            if (i % 100) {
                ASSERT_EQ(l.kind(), Picture::Kind::EmptyPic) << i;
            } else {
                ASSERT_EQ(l.color(), colourOf(i)) << i;
                ASSERT_EQ(pavo::show(l.region()), pavo::show(want)) << i;
            }
            p = upperDeep ? p.upper() : p.lower();
        }
        EXPECT_EQ(p.kind(), Picture::Kind::EmptyPic);
    }
}

}  // namespace animation
