/*
 * Checks pictures as text, as values with fields, and as additions to the graphic stored in a
 * window. The drawing tests build a window from a bare graphic cell and event queue, draw into it,
 * read the stored graphic back and run it under a GL recording. Expected calls come from painting
 * the same regions directly, so the tests fix the order and colour of painting without reading
 * pixels. The last test covers the release of very long chains.
 */
#include <gtest/gtest.h>

#include "sarn/geometry/Draw.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/ColorOps.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Show.h"

using geo::Picture;
using geo::Region;
using geo::Shape;

namespace {

Region rect(float w, float h) { return Region::Shape(Shape::Rectangle(w, h)); }

// A nested Over is bracketed on either side, so the text shows how the pictures were grouped. A
// Region operand stays bare there, since a constructor with its arguments binds tighter than the
// infix Over.
TEST(PictureText, Parentheses) {
    const Picture red = Picture::Region(pavo::Red, Region::Shape(Shape::Ellipse(1, 1)));
    const Picture blue = Picture::Region(pavo::Blue, Region::Empty());
    const Picture e = Picture::EmptyPic();
    const struct {
        Picture p;
        const char* text;
    } cases[] = {
        {red, "Region Red (Shape (Ellipse 1.0 1.0))"},
        {blue, "Region Blue Empty"},
        {e, "EmptyPic"},
        {Picture::Over(e, e), "EmptyPic `Over` EmptyPic"},
        {Picture::Over(red, blue), "Region Red (Shape (Ellipse 1.0 1.0)) `Over` Region Blue Empty"},
        {Picture::Over(Picture::Over(e, e), e), "(EmptyPic `Over` EmptyPic) `Over` EmptyPic"},
        {Picture::Over(blue, Picture::Over(e, blue)),
         "Region Blue Empty `Over` (EmptyPic `Over` Region Blue Empty)"},
        {Picture::Region(pavo::Yellow, Region::Union(rect(1, 1), Region::Empty())),
         "Region Yellow (Shape (Rectangle 1.0 1.0) `Union` Empty)"},
    };
    for (const auto& c : cases) EXPECT_EQ(pavo::show(c.p), c.text);
    // Level 11 is that of a constructor argument: anything with arguments of its own is bracketed,
    // while the bare EmptyPic is not. An Over needs brackets already at 10.
    EXPECT_EQ(pavo::showAt(11, blue), "(Region Blue Empty)");
    EXPECT_EQ(pavo::showAt(11, e), "EmptyPic");
    EXPECT_EQ(pavo::showAt(10, Picture::Over(e, e)), "(EmptyPic `Over` EmptyPic)");
    EXPECT_EQ(pavo::show(std::vector<Picture>{e, blue}), "[EmptyPic,Region Blue Empty]");
}

TEST(PictureFields, Accessors) {
    const Picture a = Picture::Region(pavo::Green, rect(1, 2));
    const Picture o = Picture::Over(a, Picture::EmptyPic());
    EXPECT_EQ(a.kind(), Picture::Kind::Region);
    EXPECT_EQ(a.color(), pavo::Green);
    EXPECT_EQ(a.region().shape().height(), 2.0f);
    EXPECT_EQ(o.kind(), Picture::Kind::Over);
    EXPECT_EQ(o.upper().color(), pavo::Green);
    EXPECT_EQ(o.lower().kind(), Picture::Kind::EmptyPic);
    // Asking for a field that the picture's kind does not have raises logic_error.
    EXPECT_THROW((void)o.color(), std::logic_error);
    EXPECT_THROW((void)a.upper(), std::logic_error);
    // A picture over a failing region is built and inspected down to the region.
    const Picture f = Picture::Region(pavo::Red, Region::failing("turned"));
    EXPECT_EQ(f.color(), pavo::Red);
    EXPECT_THROW((void)f.region().kind(), pavo::Failure);
}

// A window's picture cell and queue made by hand: appending to the stored
// picture needs no display.
pavo::Window offscreenWindow(const pavo::Graphic& start) {
    // The flag starts out false, so a test can tell from read whether drawing has changed the
    // stored graphic.
    return pavo::Window{std::make_shared<pavo::GraphicVar>(start, false),
                        std::make_shared<pavo::EventQueue>()};
}

std::vector<pavo::GlCall> callsOf(const pavo::Graphic& g) {
    pavo::GlRecording rec;
    g.run();
    return rec.calls();
}

// Paints the region in its colour without going through a window, as the reference for what
// drawing into one must add.
std::vector<pavo::GlCall> painted(pavo::Color c, const Region& r) {
    return callsOf(pavo::withColor(c, pavo::drawRegion(geo::regionToGRegion(r))));
}

// The fold over the comma operator appends the lists from left to right, so the argument order is
// the expected painting order.
template <class... Vs>
std::vector<pavo::GlCall> concat(const Vs&... vs) {
    std::vector<pavo::GlCall> out;
    (out.insert(out.end(), vs.begin(), vs.end()), ...);
    return out;
}

TEST(DrawPic, EmptyPicturesLeaveTheStoredPictureAlone) {
    const pavo::Graphic start = pavo::Graphic::of([] {});
    const pavo::Window w = offscreenWindow(start);
    geo::drawPic(w, Picture::EmptyPic());
    geo::drawPic(w, Picture::Over(Picture::EmptyPic(), Picture::EmptyPic()));
    const auto [g, changed] = w.graphicVar->read();
    // The start graphic makes no calls, so comparing recordings would miss a needless append;
    // comparing nodes shows that the very same graphic is still stored.
    EXPECT_EQ(g.node(), start.node());
    EXPECT_FALSE(changed);
}

// With red over blue, the blue calls must come first so that red is painted on top of them.
TEST(DrawPic, LowerPictureIsAppendedFirst) {
    const Region a = Region::Shape(Shape::Ellipse(1, 1));
    const Region b = Region::Complement(rect(2, 1));
    const pavo::Window w = offscreenWindow(pavo::Graphic::of([] {}));
    geo::drawPic(w, Picture::Over(Picture::Region(pavo::Red, a), Picture::Region(pavo::Blue, b)));
    const auto [g, changed] = w.graphicVar->read();
    EXPECT_TRUE(changed);
    const auto expected = concat(painted(pavo::Blue, b), painted(pavo::Red, a));
    EXPECT_EQ(callsOf(g), expected);
    EXPECT_EQ(callsOf(g), expected);  // replays paint the same
}

// Storing the region must not throw although one operand fails; the failure appears when the
// stored graphic runs, and again on the next run.
TEST(DrawRegionInWindow, ConvertsWhenFirstRunAndFailsAtEveryRun) {
    const pavo::Window w = offscreenWindow(pavo::Graphic::of([] {}));
    geo::drawRegionInWindow(w, pavo::Cyan, Region::Intersect(rect(1, 1), Region::failing("late")));
    const pavo::Graphic g = w.graphicVar->read().first;
    EXPECT_THROW(g.run(), pavo::Failure);
    EXPECT_THROW(g.run(), pavo::Failure);
}

TEST(DrawRegionInWindow, PaintsInItsColour) {
    const pavo::Window w = offscreenWindow(pavo::Graphic::of([] {}));
    const Region r = Region::Xor(rect(1, 1), Region::Shape(Shape::RtTriangle(1, 1)));
    geo::drawRegionInWindow(w, pavo::Magenta, r);
    EXPECT_EQ(callsOf(w.graphicVar->read().first), painted(pavo::Magenta, r));
}

}  // namespace

namespace {

TEST(PictureLifetime, LongChainsAreReleasedWithoutDeepRecursion) {
    Picture p = Picture::EmptyPic();
    const Picture leaf = Picture::Region(pavo::Red, Region::Empty());
    for (int i = 0; i < 1000000; ++i) p = Picture::Over(leaf, p);
    // Holds the chain from its third node down, so the assignment below lets go of only the top
    // two Over nodes. The remaining 999998 go when keep is destroyed at the end of the test, and
    // one nested call per node there could exhaust the stack.
    const Picture keep = p.lower().lower();
    p = Picture::EmptyPic();
    EXPECT_EQ(keep.kind(), Picture::Kind::Over);
    EXPECT_EQ(keep.upper().color(), pavo::Red);
}

}  // namespace
