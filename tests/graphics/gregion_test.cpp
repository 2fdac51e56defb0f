/*
 * Checks regions in two forms: the text they show as, and the exact OpenGL calls they issue when
 * run. A region is a list of conjunctions, and a conjunction is a list of signed atoms, each with
 * a label and a drawing action. The algebra tests compare show() strings, so they pin order and
 * duplicates as well as meaning. The painting tests run a graphic inside a GlRecording and compare
 * its calls with a list put together by mark, conjunctionCalls and regionCalls. Atoms A to D draw
 * the marks 1 to 4, so a recorded call can be traced to its atom.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "graphics/detail/gl.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"

using namespace pavo;

namespace {

// An atom whose action leaves one recognisable call: glVertex3f(k, 0, 0).
Atom named(const char* label, float k, Atom::Sign s = Atom::Pos) {
    // The lambda keeps its own copy of k but reads detail::gl when it runs, so the atoms can be
    // built before a recording exists. The label is copied into a string, so the caller's pointer
    // need not outlive this call.
    return Atom(s, std::string(label), Graphic::of([k] { detail::gl.Vertex3f(k, 0, 0); }));
}
const Atom A = named("A", 1), B = named("B", 2), C = named("C", 3), D = named("D", 4);

// Must stay equal to what the action in named() issues; the expected lists below are built on it.
GlCall mark(float k) { return {"glVertex3f", {k, 0, 0}}; }

// The calls of one conjunction of drawRegion, its Pos and Neg marks given.
std::vector<GlCall> conjunctionCalls(const std::vector<float>& pos, const std::vector<float>& neg) {
    // The counting pass. GL_GREATER with reference 0 asks whether 0 is greater than the stencil
    // value, which is never true, so the first operation of glStencilOp applies: each Pos atom
    // adds 1 where it covers and no colour is written.
    std::vector<GlCall> cs = {{"glDepthFunc", {GL_NEVER}},
                              {"glEnable", {GL_DEPTH_TEST}},
                              {"glStencilMask", {255}},
                              {"glStencilFunc", {GL_GREATER, 0, 255}},
                              {"glStencilOp", {GL_INCR, GL_INCR, GL_ZERO}}};
    for (float k : pos) cs.push_back(mark(k));
    // The stencil test still fails everywhere, so a Neg atom now resets the count to 0 wherever it
    // covers.
    cs.push_back({"glStencilOp", {GL_ZERO, GL_ZERO, GL_ZERO}});
    for (float k : neg) cs.push_back(mark(k));
    // The painting pass. Depth no longer rejects anything, so the stencil comparison alone decides
    // which pixels get colour.
    cs.push_back({"glDepthFunc", {GL_ALWAYS}});
    cs.push_back({"glEnable", {GL_DEPTH_TEST}});
    // A pixel lies in all Pos atoms and in no Neg atom when its count equals the number of Pos
    // atoms. The cast is needed because the braces do not allow an implicit narrowing from size_t
    // to double.
    cs.push_back({"glStencilFunc", {GL_EQUAL, static_cast<double>(pos.size()), 255}});
    cs.push_back({"glStencilOp", {GL_ZERO, GL_ZERO, GL_ZERO}});
    // The Pos atoms are drawn a second time. All three stencil operations are GL_ZERO, so a pixel
    // is cleared whether it matched or not; a later atom over the same pixel finds 0 and does not
    // paint it again.
    for (float k : pos) cs.push_back(mark(k));
    return cs;
}

std::vector<GlCall> regionCalls(const std::vector<std::vector<GlCall>>& conjunctions) {
    // The mask of 1 and the enabling come once per region, while the mask of 255 is set again by
    // each conjunction.
    std::vector<GlCall> cs = {{"glStencilMask", {1}}, {"glEnable", {GL_STENCIL_TEST}}};
    for (const auto& c : conjunctions) cs.insert(cs.end(), c.begin(), c.end());
    cs.push_back({"glDisable", {GL_STENCIL_TEST}});
    return cs;
}

// The recording has to exist before g runs, and the calls are returned by value because rec ends
// with this function.
std::vector<GlCall> callsOf(const Graphic& g) {
    GlRecording rec;
    g.run();
    return rec.calls();
}

}  // namespace

// ---- the three constructors --------------------------------------------------------

TEST(GRegionAtoms, LabelsOfTheConstructors) {
    // R shows the low corner and then the high corner, E shows the low corner and then width and
    // height, and P keeps its points in the order given. For the ellipse from (-5, 3) to (-15, -3)
    // that gives -15, -3, 10, 6.
    struct Case {
        GRegion r;
        const char* text;
    } cases[] = {
        {createRectangle({200, 300}, {400, 200}), "[[+R(200.0,200.0,400.0,300.0)]]"},
        {createRectangle({400, 200}, {200, 300}), "[[+R(200.0,200.0,400.0,300.0)]]"},
        {createRectangle({200, 200}, {400, 300}), "[[+R(200.0,200.0,400.0,300.0)]]"},
        {createRectangle({-10, -10}, {10, 10}), "[[+R(-10.0,-10.0,10.0,10.0)]]"},
        {createRectangle({0, 0}, {0, 0}), "[[+R(0.0,0.0,0.0,0.0)]]"},
        {createRectangle({0, 0}, {16777217, 1}), "[[+R(0.0,0.0,1.6777216e7,1.0)]]"},
        {createEllipse({200, 300}, {400, 200}), "[[+E(200,200,200,100)]]"},
        {createEllipse({-5, 3}, {-15, -3}), "[[+E(-15,-3,10,6)]]"},
        {createPolygon({{-5, 3}, {10, 20}, {0, 0}}), "[[+P[(-5,3),(10,20),(0,0)]]]"},
        {createPolygon({{300, 250}, {400, 250}, {300, 50}}),
         "[[+P[(300,250),(400,250),(300,50)]]]"},
        {createPolygon({}), "[[]]"},
        {complementRegion(createEllipse({200, 300}, {400, 200})), "[[-E(200,200,200,100)]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.r), c.text);
    // Even at precedence 11 a signed label is shown without parentheses.
    EXPECT_EQ(showAt(11, A), "+A");
    EXPECT_EQ(showAt(11, named("x", 0, Atom::Neg)), "-x");
}

TEST(GRegionAtoms, LabelsAreBuiltOnlyWhenShownAndOnce) {
    // The label function counts its own runs, so the checks can tell a label that is kept from one
    // that is built again.
    int built = 0;
    Atom a(Atom::Pos, Atom::LabelFn([&built] {
               ++built;
               return std::string("L");
           }),
           Graphic::of([] {}));
    GRegion r = xorRegion({{a}}, orRegion({{a}}, {{A}}));
    // Drawing goes through the actions alone and must leave the counter at 0.
    drawRegion(r).run();
    EXPECT_EQ(built, 0);
    // The label L stands five times in this text, with both signs. The first two conjunctions are
    // not-a joined with each of a and A; the third is a joined with the complement of both.
    EXPECT_EQ(show(r), "[[-L,+L],[-L,+A],[+L,-L,-A]]");
    EXPECT_EQ(built, 1);  // the flipped copies share the one label
    show(a);
    EXPECT_EQ(built, 1);
}

TEST(GRegionAtoms, RectangleQuadFromAnyCorners) {
    // Three ways to name the box from (200, 200) to (400, 300). The vertices must start at the low
    // corner and go along x first, whichever corners were given.
    for (auto [p, q] : {std::pair<Point, Point>{{200, 300}, {400, 200}},
                        {{400, 200}, {200, 300}},
                        {{200, 200}, {400, 300}}}) {
        // A constructor gives one conjunction with one atom, so [0][0] reaches the shape itself
        // without the stencil calls of drawRegion.
        EXPECT_EQ(callsOf(createRectangle(p, q)[0][0].action()),
                  (std::vector<GlCall>{{"glBegin", {GL_QUADS}},
                                       {"glVertex3f", {200, 200, 0}},
                                       {"glVertex3f", {400, 200, 0}},
                                       {"glVertex3f", {400, 300, 0}},
                                       {"glVertex3f", {200, 300, 0}},
                                       {"glEnd", {}}}));
    }
    // A rectangle of no area still gives its four vertices, all at (0, 0).
    auto zero = callsOf(createRectangle({0, 0}, {0, 0})[0][0].action());
    // Six calls: glBegin, four vertices and glEnd.
    EXPECT_EQ(zero.size(), 6u);
}

TEST(GRegionAtoms, EllipseAndPolygonAtomsDrawLikeTheirPrimitives) {
    auto atomCalls = callsOf(createEllipse({200, 300}, {400, 200})[0][0].action());
    EXPECT_EQ(atomCalls, callsOf(ellipse({200, 300}, {400, 200})));
    // The low corner (200, 200) plus the radii 100 and 50 gives the centre. Index 2 follows the
    // two push calls.
    EXPECT_EQ(atomCalls[2], (GlCall{"glTranslatef", {300, 250, 0}}));
    int vertices = 0;
    for (const GlCall& c : atomCalls) vertices += c.name == "glVertex3f";
    // The angle step is 20 / (100 + 50), about 0.133. That puts 48 angles below 2 pi, and the
    // closing angle makes 49.
    EXPECT_EQ(vertices, 49);
    std::vector<Point> ps = {{300, 250}, {400, 250}, {300, 50}};
    EXPECT_EQ(callsOf(createPolygon(ps)[0][0].action()), callsOf(polygon(ps)));
}

TEST(GRegionAtoms, BuildingAndCombiningIssueNoCalls) {
    // The recording starts before the shapes are made, so a call from a constructor, from the
    // algebra or from drawRegion itself would show up.
    GlRecording rec;
    GRegion r = xorRegion(createEllipse({0, 0}, {9, 9}),
                          diffRegion(createRectangle({1, 1}, {5, 5}), createPolygon({{0, 0}})));
    Graphic g = drawRegion(r);
    EXPECT_TRUE(rec.calls().empty());
}

// ---- the algebra ------------------------------------------------------------------

TEST(GRegionAlgebra, UnionAndIntersectionOrders) {
    // A polygon without points is [[]], one conjunction with no conditions, which holds everywhere
    // and leaves the other operand of andRegion unchanged. The region {} holds nowhere and turns
    // andRegion into [].
    const GRegion ab = {{A}, {B}}, cd = {{C}, {D}}, whole = createPolygon({});
    struct Case {
        GRegion got;
        const char* want;
    } cases[] = {
        {andRegion(ab, cd), "[[+A,+C],[+A,+D],[+B,+C],[+B,+D]]"},
        {orRegion(ab, cd), "[[+A],[+B],[+C],[+D]]"},
        {andRegion({{A, B}}, {{C}, {D}}), "[[+A,+B,+C],[+A,+B,+D]]"},
        {andRegion({}, ab), "[]"},
        {andRegion(ab, {}), "[]"},
        {orRegion({}, ab), "[[+A],[+B]]"},
        {andRegion(whole, ab), "[[+A],[+B]]"},
        {andRegion(ab, whole), "[[+A],[+B]]"},
    };
    // The left operand varies slowest in andRegion: [A],[B] with [C],[D] runs through AC, AD, BC,
    // BD.
    for (const Case& c : cases) EXPECT_EQ(show(c.got), c.want);
}

TEST(GRegionAlgebra, ComplementTable) {
    // A complement picks one atom from each conjunction, flips it and lists all such picks, the
    // first conjunction varying slowest. [-A,-C],[-B,-C] has 2 x 2 picks. With an empty
    // conjunction there is nothing to pick, so no conjunction results; with no conjunctions at all
    // there is one empty pick.
    const Atom nA = A.flipped(), nB = B.flipped(), nC = C.flipped();
    struct Case {
        GRegion r;
        const char* want;
    } cases[] = {
        {{{A}}, "[[-A]]"},
        {{{A}, {B}, {C}}, "[[-A,-B,-C]]"},
        {{{A, B}, {C}}, "[[-A,-C],[-B,-C]]"},
        {{{A, B, C}}, "[[-A],[-B],[-C]]"},
        {{{nA, nC}, {nB, nC}}, "[[+A,+B],[+A,+C],[+C,+B],[+C,+C]]"},
        {{{}}, "[]"},
        {{{A}, {}}, "[]"},
        {{{}, {A}}, "[]"},
        // The empty region holds nothing; its complement holds everything.
        {{}, "[[]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(complementRegion(c.r)), c.want) << show(c.r);
    EXPECT_EQ(show(complementRegion(complementRegion({{A}, {B}}))), "[[+A],[+B]]");
    // The inner complement is [-A,-C],[-B,-C], and its four picks are not simplified: C,C stays
    // although it means C. Two complements give back the meaning, not always the same list.
    EXPECT_EQ(show(complementRegion(complementRegion({{A, B}, {C}}))),
              "[[+A,+B],[+A,+C],[+C,+B],[+C,+C]]");
    // A flipped atom keeps the label and the very drawing action.
    GRegion e = createEllipse({0, 0}, {4, 4});
    GRegion ne = complementRegion(e);
    // Comparing the nodes shows that the action is shared, not rebuilt as an equal one.
    EXPECT_EQ(ne[0][0].action().node(), e[0][0].action().node());
    EXPECT_TRUE(ne[0][0].sameShape(e[0][0]));
}

TEST(GRegionAlgebra, DifferenceAndExclusiveOr) {
    const Atom W = named("W", 5), R = named("R", 6);
    struct Case {
        GRegion got;
        const char* want;
    } cases[] = {
        {diffRegion({{W}}, {{R}}), "[[+W,-R]]"},
        {xorRegion({{A}}, {{B}}), "[[-A,+B],[+A,-B]]"},
        {diffRegion({{A}, {B}}, {{C, D}}), "[[+A,-C],[+A,-D],[+B,-C],[+B,-D]]"},
        // With the empty region: a minus nothing is a, and either exclusive
        // or gives the other operand.
        {diffRegion({{A}}, {}), "[[+A]]"},
        {xorRegion({}, {{B}}), "[[+B]]"},
        {xorRegion({{A}}, {}), "[[+A]]"},
        {diffRegion({}, {{A}}), "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.got), c.want);
    // The conjunctions with the left operand flipped come first, then those with the right one
    // flipped.
    EXPECT_EQ(
        show(xorRegion(createRectangle({0, 0}, {10, 10}), createPolygon({{0, 0}, {5, 5}, {0, 5}}))),
        "[[-R(0.0,0.0,10.0,10.0),+P[(0,0),(5,5),(0,5)]],"
        "[+R(0.0,0.0,10.0,10.0),-P[(0,0),(5,5),(0,5)]]]");
}

// The plain formulas, built from the other operations: what diffRegion and
// xorRegion gave before they skipped complements nothing needs.
GRegion plainDiff(const GRegion& a, const GRegion& b) { return andRegion(a, complementRegion(b)); }
// Forms both complements whatever the operands are, so it serves as a reference for small regions
// only.
GRegion plainXor(const GRegion& a, const GRegion& b) {
    return orRegion(andRegion(complementRegion(a), b), andRegion(a, complementRegion(b)));
}

// n conjunctions of two atoms each: a complement of 2^n conjunctions.
GRegion pairs(int n) {
    GRegion r;
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        // The marks 2i and 2i + 1 differ for all atoms. The joined strings live until push_back
        // returns, and named() has copied them by then.
        r.push_back({named(("a" + k).c_str(), 2.0f * i), named(("b" + k).c_str(), 2.0f * i + 1)});
    }
    return r;
}

TEST(GRegionAlgebra, EmptyOperandsGiveThePlainResults) {
    const GRegion none;
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // With n = 0, b is itself empty, and withEmpty is then the same as whole. With n = 8 the
        // plain formulas build a complement of 256 conjunctions, still small enough to show as
        // text.
        const GRegion b = pairs(n), one = {{A}}, whole = {{}}, withEmpty = orRegion(b, whole);
        for (const GRegion* x : {&b, &one, &whole, &withEmpty}) {
            EXPECT_EQ(show(diffRegion(none, *x)), show(plainDiff(none, *x)));
            EXPECT_EQ(show(diffRegion(*x, none)), show(plainDiff(*x, none)));
            EXPECT_EQ(show(xorRegion(none, *x)), show(plainXor(none, *x)));
            EXPECT_EQ(show(xorRegion(*x, none)), show(plainXor(*x, none)));
            EXPECT_EQ(show(diffRegion(one, *x)), show(plainDiff(one, *x)));
            EXPECT_EQ(show(xorRegion(one, *x)), show(plainXor(one, *x)));
            EXPECT_EQ(show(xorRegion(*x, one)), show(plainXor(*x, one)));
        }
        EXPECT_EQ(show(complementRegion(withEmpty)), "[]");
    }
}

TEST(GRegionAlgebra, EmptyOperandsBuildNoComplementAtAnySize) {
    // Complements of 2^26 conjunctions of 26 atoms would not fit in memory;
    // with the empty region as an operand none is needed. The results are
    // the small cases' pattern: the other operand, or nothing.
    const GRegion b = pairs(26), none;
    const std::string text = show(b);
    EXPECT_EQ(show(xorRegion(none, b)), text);
    EXPECT_EQ(show(xorRegion(b, none)), text);
    EXPECT_EQ(show(diffRegion(b, none)), text);
    EXPECT_TRUE(diffRegion(none, b).empty());
    // An empty conjunction, even the last, makes the complement empty at once.
    GRegion withEmpty = b;
    // The empty conjunction goes last on purpose: working from the front, a product would have
    // reached 2^26 conjunctions before meeting it.
    withEmpty.push_back({});
    EXPECT_TRUE(complementRegion(withEmpty).empty());
    EXPECT_EQ(show(diffRegion(b, withEmpty)), "[]");
    // The atoms are the operand's own: the same shapes with the same signs.
    const GRegion x = xorRegion(none, b);
    ASSERT_EQ(x.size(), 26u);
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_TRUE(x[i][j].sameShape(b[i][j]));
            EXPECT_EQ(x[i][j].sign(), Atom::Pos);
        }
}

// Both operands enter twice, once complemented. x2 has 2 conjunctions of 2 atoms, so x3 has 2 x 2
// + 2 = 6, each of 3 atoms; x4 then has 3^6 + 6 = 735.
TEST(GRegionAlgebra, GrowthOfNestedExclusiveOrs) {
    GRegion x2 = xorRegion({{A}}, {{B}});
    GRegion x3 = xorRegion(x2, {{C}});
    GRegion x4 = xorRegion(x3, {{D}});
    EXPECT_EQ(x2.size(), 2u);
    EXPECT_EQ(x3.size(), 6u);
    EXPECT_EQ(x4.size(), 735u);
    // C(a) x N(b) + N(a) x C(b), lengths N(a) + 1 then len + N(b).
    EXPECT_EQ(x3[0].size(), 3u);
    EXPECT_EQ(x3[5].size(), 3u);
}

// ---- painting --------------------------------------------------------------------

TEST(GRegionPaint, TheExactCallSequence) {
    EXPECT_EQ(callsOf(drawRegion({{A}})), regionCalls({conjunctionCalls({1}, {})}));
    // Pos and Neg atoms split in their order of standing; n counts the Pos.
    GRegion r = {{B.flipped(), A, C, D.flipped()}, {C}};
    // The marks 1 and 3 come in both passes with a reference of 2, the marks 2 and 4 in the cut
    // alone. The second conjunction sets up all of its state again.
    EXPECT_EQ(callsOf(drawRegion(r)),
              regionCalls({conjunctionCalls({1, 3}, {2, 4}), conjunctionCalls({3}, {})}));
    // A repeated atom counts twice: n = 2.
    EXPECT_EQ(callsOf(drawRegion({{A, A}})), regionCalls({conjunctionCalls({1, 1}, {})}));
    // A conjunction without Pos atoms draws only its cut.
    EXPECT_EQ(callsOf(drawRegion({{A.flipped()}})), regionCalls({conjunctionCalls({}, {1})}));
    EXPECT_EQ(callsOf(drawRegion(createPolygon({}))), regionCalls({conjunctionCalls({}, {})}));
    // The empty region: the mask, the test on and off, nothing else.
    EXPECT_EQ(callsOf(drawRegion({})), (std::vector<GlCall>{{"glStencilMask", {1}},
                                                            {"glEnable", {GL_STENCIL_TEST}},
                                                            {"glDisable", {GL_STENCIL_TEST}}}));
}

TEST(GRegionPaint, RealShapesAndReplays) {
    Graphic g =
        drawRegion(diffRegion(createRectangle({0, 0}, {10, 10}), createEllipse({2, 2}, {8, 8})));
    auto first = callsOf(g);
    EXPECT_EQ(callsOf(g), first);  // replays reuse the kept split: the same calls
    auto rect = callsOf(createRectangle({0, 0}, {10, 10})[0][0].action());
    auto ell = callsOf(ellipse({2, 2}, {8, 8}));
    // Written out by hand because conjunctionCalls allows one call per atom, while real shapes
    // issue several.
    std::vector<GlCall> want = {{"glStencilMask", {1}}, {"glEnable", {GL_STENCIL_TEST}}};
    auto add = [&](std::initializer_list<GlCall> cs) { want.insert(want.end(), cs); };
    auto addAll = [&](const std::vector<GlCall>& cs) {
        want.insert(want.end(), cs.begin(), cs.end());
    };
    add({{"glDepthFunc", {GL_NEVER}},
         {"glEnable", {GL_DEPTH_TEST}},
         {"glStencilMask", {255}},
         {"glStencilFunc", {GL_GREATER, 0, 255}},
         {"glStencilOp", {GL_INCR, GL_INCR, GL_ZERO}}});
    addAll(rect);
    add({{"glStencilOp", {GL_ZERO, GL_ZERO, GL_ZERO}}});
    addAll(ell);
    add({{"glDepthFunc", {GL_ALWAYS}},
         {"glEnable", {GL_DEPTH_TEST}},
         {"glStencilFunc", {GL_EQUAL, 1, 255}},
         {"glStencilOp", {GL_ZERO, GL_ZERO, GL_ZERO}}});
    // The rectangle returns for painting; the ellipse, being Neg, was needed for the cut alone.
    addAll(rect);
    add({{"glDisable", {GL_STENCIL_TEST}}});
    EXPECT_EQ(first, want) << toString(first);
}

TEST(GRegionPaint, MoreThan255PosAtomsKeepThePassesAndTheirCount) {
    // The count saturates in 8 stencil bits and GL clamps the reference; the
    // passes stay as they are and the reference names the true count.
    Conjunction many(300, A);
    auto calls = callsOf(drawRegion({many}));
    // The parentheses make 300 marks of value 1; braces would make two marks, 300 and 1. The whole
    // list is 613 calls: 600 marks, 10 for the state of the conjunction and 3 for the region.
    EXPECT_EQ(calls, regionCalls({conjunctionCalls(std::vector<float>(300, 1), {})}));
}

TEST(GRegionMisc, RegionOpConstructorsInOrder) {
    // Pins the relative order of the four constructors and leaves their numeric values open.
    EXPECT_LT(static_cast<int>(RegionOp::AND), static_cast<int>(RegionOp::OR));
    EXPECT_LT(static_cast<int>(RegionOp::OR), static_cast<int>(RegionOp::XOR));
    EXPECT_LT(static_cast<int>(RegionOp::XOR), static_cast<int>(RegionOp::DIFF));
}
