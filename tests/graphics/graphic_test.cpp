/*
 * Runs graphics while a GlRecording is alive and compares the recorded GL calls with the expected
 * ones, covering colour components, drawing order and what happens before a graphic is run. The
 * empty-list failure is checked in a child process, because it ends the program.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using namespace pavo;

namespace {
// Keeps the recorded order, so comparing the result checks drawing order while ignoring other
// calls.
std::vector<GlCall> colours(const std::vector<GlCall>& calls) {
    std::vector<GlCall> cs;
    for (const GlCall& c : calls)
        if (c.name == "glColor3f") cs.push_back(c);
    return cs;
}
GlCall colour(float r, float g, float b) { return {"glColor3f", {r, g, b}}; }
}  // namespace

TEST(Color, ComponentsAreThePositionBits) {
    EXPECT_EQ(colorToRGB(Yellow), std::make_tuple(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(colorToRGB(Cyan), std::make_tuple(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(colorToRGB(Black), std::make_tuple(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(colorToRGB(White), std::make_tuple(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(colorToRGB(Magenta), std::make_tuple(1.0f, 0.0f, 1.0f));
}

TEST(Graphic, BuildingIssuesNoCall) {
    GlRecording rec;
    Graphic g = overGraphics({withColor(Red, emptyGraphic), withColor(Blue, emptyGraphic)});
    // Building from an empty list must also stay silent; its failure waits for run().
    Graphic e = overGraphics({});
    EXPECT_TRUE(rec.calls().empty());
}

TEST(Graphic, EmptyGraphicClearsColourAndStencil) {
    GlRecording rec;
    static_cast<const Graphic&>(emptyGraphic).run();
    // The clear colour has to be set first, since glClear uses the value current when it is
    // called.
    std::vector<GlCall> want = {{"glClearColor", {0, 0, 0, 0}},
                                {"glClear", {GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}};
    EXPECT_EQ(rec.calls(), want);
}

TEST(Graphic, OverDrawsTheLowerFirst) {
    GlRecording rec;
    Graphic nothing = Graphic::of([] {});
    overGraphic(withColor(Red, nothing), withColor(Blue, nothing)).run();
    // Red is over blue, so blue (0, 0, 1) is recorded first.
    EXPECT_EQ(colours(rec.calls()), (std::vector{colour(0, 0, 1), colour(1, 0, 0)}));
    rec.clear();
    overGraphics({withColor(Red, nothing), withColor(Green, nothing), withColor(Blue, nothing)})
        .run();
    EXPECT_EQ(colours(rec.calls()),
              (std::vector{colour(0, 0, 1), colour(0, 1, 0), colour(1, 0, 0)}));
    rec.clear();
    Graphic one = withColor(Green, nothing);
    // A one-element list gives back the element's own node, with no wrapper.
    EXPECT_EQ(overGraphics({one}).node(), one.node());
}

TEST(Graphic, EmptyListFailsOnlyWhenRun) {
    auto r = sarntest::runChild([] {
        Graphic g = overGraphics({});
        std::puts("built");
        g.run();
    });
    // This output shows that construction succeeded before run() failed.
    EXPECT_EQ(r.out, "built\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "graphic_test: overGraphics: empty list\n");
}
