/*
 * Checks the GL calls that regions and pictures turn into, and the arithmetic that turns two clock
 * readings into a frame time. callsOf runs a graphic under a recording and returns what was
 * recorded. The expected lists are put together by concat from colour and painted, so the picture
 * tests pin which parts are drawn, in what order and in which colour, while the calls for a
 * region's own outline are taken from drawRegion as they come.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "sarn/animation/Animation.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GRegion.h"
#include "sarn/graphics/GlRecord.h"

namespace animation {
namespace {

using geo::Picture;
using geo::Region;
using geo::Shape;
using pavo::GlCall;

// The calls a graphic makes when run.
std::vector<GlCall> callsOf(const pavo::Graphic& g) {
    // The recording has to be in place before run, because it is what collects the calls made by
    // the graphic.
    pavo::GlRecording rec;
    g.run();
    return rec.calls();
}

std::vector<GlCall> concat(std::vector<std::vector<GlCall>> parts) {
    std::vector<GlCall> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

GlCall colour(pavo::Color c) {
    auto [r, g, b] = pavo::colorToRGB(c);
    return {"glColor3f", {r, g, b}};
}

// Goes through regionToGRegion and drawRegion directly, so the expected calls don't depend on
// regionToGraphic or picToGraphic, the functions under test.
std::vector<GlCall> painted(const Region& r) {
    return callsOf(pavo::drawRegion(geo::regionToGRegion(r)));
}

// Three differently built regions, a plain shape, a moved one and a complement, so that parts
// drawn in the wrong order give a different call list.
const Region box = Region::Shape(Shape::Rectangle(2, 1));
const Region disc = Region::Translate({0.5f, 0}, Region::Shape(geo::circle(1)));
const Region tri = Region::Complement(Region::Shape(Shape::RtTriangle(1, 1)));

TEST(RegionToGraphic, IsDrawRegionOfTheConversion) {
    for (const Region& r : {box, disc, tri}) EXPECT_EQ(callsOf(regionToGraphic(r)), painted(r));
}

TEST(PicToGraphic, RegionSetsItsColourThenPaints) {
    EXPECT_EQ(callsOf(picToGraphic(Picture::Region(pavo::Red, box))),
              concat({{colour(pavo::Red)}, painted(box)}));
}

TEST(PicToGraphic, OverDrawsTheLowerPictureFirst) {
    Picture a = Picture::Region(pavo::Red, box);
    Picture b = Picture::Region(pavo::Blue, disc);
    Picture c = Picture::Region(pavo::Green, tri);
    EXPECT_EQ(callsOf(picToGraphic(Picture::Over(a, b))),
              concat({{colour(pavo::Blue)}, painted(disc), {colour(pavo::Red)}, painted(box)}));
    EXPECT_EQ(callsOf(picToGraphic(Picture::Over(a, Picture::Over(b, c)))),
              concat({{colour(pavo::Green)},
                      painted(tri),
                      {colour(pavo::Blue)},
                      painted(disc),
                      {colour(pavo::Red)},
                      painted(box)}));
}

TEST(PicToGraphic, EmptyPicClearsWherePlaced) {
    const std::vector<GlCall> clear = {{"glClearColor", {0, 0, 0, 0}},
                                       {"glClear", {GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}};
    Picture a = Picture::Region(pavo::Red, box);
    EXPECT_EQ(callsOf(picToGraphic(Picture::EmptyPic())), clear);
    // Lowest, the clear comes first and is harmless; on top it erases.
    EXPECT_EQ(callsOf(picToGraphic(Picture::Over(a, Picture::EmptyPic()))),
              concat({clear, {colour(pavo::Red)}, painted(box)}));
    EXPECT_EQ(callsOf(picToGraphic(Picture::Over(Picture::EmptyPic(), a))),
              concat({{colour(pavo::Red)}, painted(box), clear}));
}

TEST(PicToGraphic, BuildsWithoutDrawingAndReplaysTheSame) {
    pavo::GlRecording rec;
    pavo::Graphic g = picToGraphic(overMany(
        std::vector{Picture::Region(pavo::Cyan, disc), Picture::Region(pavo::White, tri)}));
    // The recording was opened before the graphic was built, so a call made during building would
    // show up here.
    EXPECT_TRUE(rec.calls().empty());
    g.run();
    const std::vector<GlCall> first = rec.calls();
    // Without this the list would hold both runs one after the other and could not equal the
    // first.
    rec.clear();
    g.run();
    EXPECT_EQ(rec.calls(), first);
    // Two empty runs would also compare equal; this rules that out.
    EXPECT_FALSE(first.empty());
}

TEST(PicToGraphic, AnUnturnableRegionFailsAtEveryRunNotWhenBuilt) {
    // Turning and converting stay outside the try block, so a failure raised at either step would
    // escape and fail the test.
    Picture turned = turn(0.5f, Picture::Region(pavo::Red, Region::Translate({1, 0}, box)));
    pavo::Graphic g = picToGraphic(turned);  // builds
    pavo::GlRecording rec;
    // The second round shows that the failure is repeated, not used up by the first run.
    for (int run = 0; run < 2; ++run) {
        try {
            g.run();
            ADD_FAILURE() << "run " << run << " did not fail";
        } catch (const pavo::Failure& f) {
            EXPECT_NE(std::string(f.what()).find("Non-exhaustive patterns in function turn"),
                      std::string::npos);
        }
    }
}

TEST(FrameTime, ElapsedMillisecondsInSinglePrecision) {
    struct Case {
        std::uint32_t start, now;
        float want;
    };
    for (const Case& c : std::vector<Case>{
             {1000, 1000, 0.0f},
             {1000, 1016, 0.016f},
             {0, 12345, 12.345f},
             {4294967290u, 6, 0.012f},  // one wrap of the counter
             {0, 4294967295u, 4294967296.0f / 1000.0f},
             {5, 16777222, 16777216.0f / 1000.0f},  // 2^24 + 1 ms rounds to 2^24 first
         }) {
        // Compared exactly, with no tolerance. In the wrap case 6 - 4294967290 is 12 modulo 2^32,
        // hence 0.012; in the last case the difference 16777217 has no float of its own and
        // becomes 16777216 before the division by 1000.
        EXPECT_EQ(frameTime(c.start, c.now), c.want) << c.start << " " << c.now;
    }
}

}  // namespace
}  // namespace animation
