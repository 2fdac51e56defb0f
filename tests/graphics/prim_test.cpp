/*
 * Checks the drawing primitives by running them inside a GlRecording and comparing the recorded
 * calls and vertices exactly, mostly down to the last float bit. The helpers run and verts turn a
 * graphic into a list of V, names reduces a call list to its frame, and expectVerts compares
 * vertex by vertex. Curves are also tested one layer down, through the angle and Bezier sampling
 * functions in detail, since their vertex counts follow from those. For failure paths a test puts
 * a failing function into the detail::gl table, after the recording has been made.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "graphics/detail/gl.h"
#include "graphics/detail/primitives.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using namespace pavo;
using detail::Vertex2;

namespace {

// These two stand for broken angles and steps. NaN is unequal to itself, so results that may be
// NaN are tested with std::isnan instead of EXPECT_EQ.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Holds floats, not doubles, so expected values written as float expressions are compared at the
// precision the primitives draw with.
struct V {
    float x, y;
};

// The recorded vertices as exact floats, z checked to be 0.
std::vector<V> verts(const GlRecording& rec) {
    // The recording keeps doubles. A float survives the way to double and back unchanged, so
    // nothing is lost for the exact comparisons.
    std::vector<V> out;
    for (const auto& v : rec.vertices()) {
        EXPECT_EQ(v[2], 0.0);
        out.push_back({static_cast<float>(v[0]), static_cast<float>(v[1])});
    }
    return out;
}

std::vector<V> run(const Graphic& g) {
    GlRecording rec;
    g.run();
    return verts(rec);
}

std::vector<std::string> names(const std::vector<GlCall>& calls) {
    std::vector<std::string> out;
    // Vertices and texture coordinates are left out, so a test can pin the state calls around a
    // shape without depending on how many vertices it has.
    for (const GlCall& c : calls)
        if (c.name != "glVertex3f" && c.name != "glTexCoord2f") out.push_back(c.name);
    return out;
}

std::vector<V> pointsAsVerts(std::initializer_list<Point> ps) {
    std::vector<V> out;
    // The conversion rounds coordinates past 2^24 to the nearest float.
    for (Point p : ps) out.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return out;
}

void expectVerts(const std::vector<V>& got, const std::vector<V>& want) {
    // The ASSERT leaves this helper alone, not the calling test, and keeps the loop from reading
    // past the shorter list. The comparisons below treat 0.0 and -0.0 as equal, so tests that care
    // about the sign check std::signbit themselves.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "vertex " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "vertex " << i;
    }
}

// A Vertex3f or TexCoord2f that records and then fails on its nth call,
// to drive a primitive's failure path.
int failCountdown = 0;
// The entry that failingVertex forwards to. It has to be saved from detail::gl before
// failingVertex is put there, or the function would call itself.
void (*recordedVertex)(GLfloat, GLfloat, GLfloat) = nullptr;
void failingVertex(GLfloat x, GLfloat y, GLfloat z) {
    // Forwards first, so the call that fails is still recorded. With failCountdown at 3 the third
    // call fails; after that the counter is below 0 and later calls go through.
    recordedVertex(x, y, z);
    if (--failCountdown == 0) fail("injected");
}
void (*recordedTexCoord)(GLfloat, GLfloat) = nullptr;
// Shares failCountdown with failingVertex, so a test installs one of the two at a time.
void failingTexCoord(GLfloat s, GLfloat t) {
    recordedTexCoord(s, t);
    if (--failCountdown == 0) fail("injected");
}

// Ordinary Bezier curves: up to 64 control points inside a 600 by 500 window.
struct BezierCase {
    const char* name;
    std::vector<pavo::Point> ps;
};
std::vector<BezierCase> ordinaryBezierCases() {
    std::vector<BezierCase> cases;
    // A fixed start and unsigned arithmetic modulo 2^64 give the same curves on every platform.
    // The stored hashes depend on the order of the draws, so an added or removed draw changes all
    // the curves after it.
    std::uint64_t state = 12345;
    auto next = [&state](std::uint64_t mod) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the upper 31 bits, so the value is non-negative before it becomes a
        // signed integer.
        return static_cast<std::int64_t>((state >> 33) % mod);
    };
    // Sixteen sizes with three curves each make 48 cases; the two shaped ones below bring the
    // total to 50, the length of the table in OrdinaryCurvesKeepTheirExactVertices.
    for (int n : {1, 2, 3, 4, 5, 6, 8, 12, 16, 24, 32, 40, 48, 56, 63, 64})
        for (int k = 0; k < 3; ++k) {
            std::vector<pavo::Point> ps;
            // Items in braces are evaluated from left to right, so x is drawn before y. Plain
            // function arguments would leave that order open.
            for (int i = 0; i < n; ++i) ps.push_back({next(601), next(501)});
            cases.push_back({"random", ps});
        }
    // The longest control polygon of the window: corner to corner 63 times.
    std::vector<pavo::Point> zig;
    for (int i = 0; i < 64; ++i) zig.push_back(i % 2 ? pavo::Point{600, 500} : pavo::Point{0, 0});
    cases.push_back({"diagonal zigzag", zig});
    // Along the border and around the window.
    std::vector<pavo::Point> ring;
    for (int i = 0; i < 64; ++i) {
        // The four sides take turns while f grows to 567, so late points run past the corners: i =
        // 61 gives (600, 549) and i = 63 gives (0, -67).
        const std::int64_t side = i % 4, f = i * 9;
        ring.push_back(side == 0   ? pavo::Point{f, 0}
                       : side == 1 ? pavo::Point{600, f}
                       : side == 2 ? pavo::Point{600 - f, 500}
                                   : pavo::Point{0, 500 - f});
    }
    cases.push_back({"around the border", ring});
    return cases;
}
// FNV-1a over the bits of every vertex coordinate, x before y.
std::uint64_t vertexHash(const std::vector<std::vector<double>>& vs) {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& v : vs)
        for (int c = 0; c < 2; ++c) {
            const float f = static_cast<float>(v[c]);
            std::uint32_t bits;
            // Hashing the bits instead of the value tells -0.0 from 0.0 and catches a change in
            // the last place.
            std::memcpy(&bits, &f, 4);
            for (int b = 0; b < 4; ++b) {
                // The bytes are taken by shifting, lowest first, so the hash does not depend on
                // the byte order of the machine.
                h ^= (bits >> (8 * b)) & 0xff;
                h *= 1099511628211ull;
            }
        }
    return h;
}

}  // namespace

// ---- boxes and angle sequences ------------------------------------------------

TEST(PrimBox, AnyCornerOrderGivesTheSameBox) {
    using detail::IntBox;
    // Low corner, then width and height: from 10 to 110 is 100.
    const IntBox want{10, 20, 100, 100};
    EXPECT_EQ(detail::pixelBox({10, 20}, {110, 120}), want);
    EXPECT_EQ(detail::pixelBox({110, 120}, {10, 20}), want);
    EXPECT_EQ(detail::pixelBox({10, 120}, {110, 20}), want);
    EXPECT_EQ(detail::floatBox({10, 120}, {110, 20}), (detail::FloatBox{10.f, 20.f, 100.f, 100.f}));
    // Beyond 2^24 the float box rounds each integer, after the integer work.
    EXPECT_EQ(std::get<2>(detail::floatBox({0, 0}, {16777217, 0})), 16777216.0f);
    // The extreme corners wrap like the system's Int instead of overflowing.
    auto [x, y, w, h] = detail::pixelBox({INT64_MIN, 0}, {INT64_MAX, 0});
    EXPECT_EQ(x, INT64_MIN);
    EXPECT_EQ(w, 1);  // |MIN - MAX| wraps to 1
    (void)y, (void)h;
}

TEST(PrimAngleSteps, AccumulatesAndEndsExactlyAtStop) {
    struct Case {
        // The sequence is start, then start plus repeated steps while the sum is below stop, then
        // stop itself. For a step of 0.3 the sums are 0.3, 0.6 and 0.90000004; the next one would
        // pass 1, so 1 closes the list.
        float start, stop, step;
        std::vector<float> want;
    } cases[] = {
        {0, 1, 0.25f, {0, 0.25f, 0.5f, 0.75f, 1}},
        {0, 1, 0.5f, {0, 0.5f, 1}},                     // an element equal to stop ends it once
        {0, 1, 0.3f, {0, 0.3f, 0.6f, 0.90000004f, 1}},  // accumulated, not k * step
        {2, 1, 0.1f, {1}},                              // start not below stop
        {1, 1, 0.1f, {1}},
        {0, 1, kInf, {0, 1}},  // a zero divisor upstream
        {-0.5f, -0.0f, 1, {-0.5f, -0.0f}},
    };
    for (const Case& c : cases) {
        auto got = detail::angleSteps(c.start, c.stop, c.step);
        ASSERT_EQ(got.size(), c.want.size()) << c.start << " " << c.stop << " " << c.step;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.want[i]);
        // EXPECT_EQ takes 0.0 and -0.0 as equal. The sign check makes sure that the closing
        // element is stop itself, also in the row that ends at -0.0.
        EXPECT_EQ(std::signbit(got.back()), std::signbit(c.stop));
    }
}

TEST(PrimAngleSteps, DegenerateInputEndsAtStop) {
    // Each of these would never reach the stop by adding the step.
    struct Case {
        // In the rows of size 2 the adding gives up at once and leaves start and stop. Between 4
        // and 8 neighbouring floats are 2^-21 apart, so 4 + 1e-7 rounds back to 4. The last row
        // has a step of 2^-22, which moves the sum until it reaches 4; there it is an exact tie
        // and rounds back too.
        float start, stop, step;
        std::size_t size;  // 0: only bounded
    } cases[] = {
        {0, 1, 0, 2},
        {0, 1, -1, 2},
        {0, 1, kNaN, 2},
        {kNaN, 1, 0.1f, 2},
        {-kInf, 1, 0.1f, 2},
        {0, kNaN, 0.1f, 0},
        {0, kInf, 1e30f, 0},
        {0, kInf, 0.5f, 0},
        {4, 8, 1e-7f, 2},                         // step lost in rounding
        {0, 6.2831855f, 20.0f / 83886080.0f, 0},  // the first ellipse too large to step
    };
    for (const Case& c : cases) {
        auto got = detail::angleSteps(c.start, c.stop, c.step);
        // One more than the limit, to leave room for the closing stop.
        ASSERT_LE(got.size(), detail::maxAngleSteps + 1);
        if (c.size) {
            EXPECT_EQ(got.size(), c.size) << c.start << " " << c.stop << " " << c.step;
        }
        // A NaN stop must still come last, and it can be recognised by std::isnan alone.
        if (std::isnan(c.stop))
            EXPECT_TRUE(std::isnan(got.back()));
        else
            EXPECT_EQ(got.back(), c.stop);
    }
}

// ---- ellipse ---------------------------------------------------------------------

TEST(PrimEllipse, CallsAndTheListedVertices) {
    // Both radii are 50, so the step is 20 / (50 + 50) = 0.2. The angles 0 to about 6.2 are 32,
    // and the closing 2 pi makes 33 vertices. They are relative to the centre, which glTranslatef
    // supplies.
    GlRecording rec;
    ellipse({0, 0}, {100, 100}).run();
    const auto& calls = rec.calls();
    // Guards the four index reads that follow.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], (GlCall{"glPushAttrib", {GL_TRANSFORM_BIT}}));
    EXPECT_EQ(calls[1], (GlCall{"glPushMatrix", {}}));
    EXPECT_EQ(calls[2], (GlCall{"glTranslatef", {50, 50, 0}}));
    EXPECT_EQ(calls[3], (GlCall{"glBegin", {GL_POLYGON}}));
    // The pushes and pops must nest, with the attributes outermost, so that the caller gets its
    // matrix and its matrix mode back.
    EXPECT_EQ(names(calls),
              (std::vector<std::string>{"glPushAttrib", "glPushMatrix", "glTranslatef", "glBegin",
                                        "glEnd", "glPopMatrix", "glPopAttrib"}));
    auto vs = verts(rec);
    ASSERT_EQ(vs.size(), 33u);
    EXPECT_EQ(vs[0].x, 50.0f);
    EXPECT_EQ(vs[0].y, 0.0f);
    // 50 cos 0.2 and 50 sin 0.2: the first step away from the right end.
    EXPECT_EQ(vs[1].x, 49.00333f);
    EXPECT_EQ(vs[1].y, 9.933467f);
    EXPECT_EQ(vs[2].x, 46.053047f);
    EXPECT_EQ(vs[2].y, 19.470917f);
    EXPECT_EQ(vs[31].x, 49.827099f);
    EXPECT_EQ(vs[31].y, -4.154551f);
    EXPECT_EQ(vs[32].x, 50.0f);
    EXPECT_EQ(vs[32].y, 50.0f * sinf(6.2831855f));  // 8.7423e-6: a few millionths off
    EXPECT_NEAR(vs[32].y, 0.0000087423, 1e-10);
}

TEST(PrimEllipse, CornerOrderDoesNotMatter) {
    GlRecording rec;
    ellipse({10, 20}, {110, 120}).run();
    // This is a copy, which has to outlast the clear() calls in the loop.
    auto a = rec.calls();
    for (auto [p, q] : {std::pair<Point, Point>{{110, 120}, {10, 20}}, {{10, 120}, {110, 20}}}) {
        rec.clear();
        ellipse(p, q).run();
        EXPECT_EQ(rec.calls(), a);
    }
    EXPECT_EQ(a[2], (GlCall{"glTranslatef", {60, 70, 0}}));
    EXPECT_EQ(rec.vertices().size(), 33u);
}

TEST(PrimEllipse, VertexCountsGrowWithTheBox) {
    // A value of 0 in n leaves the count unchecked in the loop; that box is looked at separately
    // below. For 600 by 500 the step is 20 / (300 + 250), about 0.0364, which gives 173 angles
    // below 2 pi and the closing one.
    struct Case {
        Point p, q;
        std::size_t n;
    } cases[] = {
        {{0, 0}, {100, 100}, 33}, {{0, 0}, {600, 500}, 174}, {{0, 0}, {20, 20}, 8},
        {{0, 0}, {10, 10}, 5},    {{0, 0}, {4, 4}, 3},       {{0, 0}, {3, 3}, 2},
        {{0, 0}, {6, 0}, 2},      {{7, 7}, {7, 7}, 2},       {{0, 0}, {0, 40}, 0},
    };
    for (const Case& c : cases) {
        auto vs = run(ellipse(c.p, c.q));
        if (c.n) {
            EXPECT_EQ(vs.size(), c.n) << show(c.q);
        }
    }
    // A zero-size box: two vertices at the centre (angles 0 and 2 pi).
    auto z = run(ellipse({7, 7}, {7, 7}));
    // With both radii 0 the step is infinite, so the list is just the first and the closing angle.
    // The sum of absolute values is 0 only if both coordinates are.
    for (const V& v : z) EXPECT_EQ(std::abs(v.x) + std::abs(v.y), 0.0f);
    // Width 0, height 40: rx 0, ry 20, step 1; every vertex on the vertical axis.
    auto line = run(ellipse({0, 0}, {0, 40}));
    EXPECT_EQ(line.size(), 8u);  // 0, 1, ..., 6, then 2 pi
    for (const V& v : line) EXPECT_EQ(v.x, 0.0f);
}

TEST(PrimEllipse, HugeBoxesAreBoundedAndStillClose) {
    // The radii of 1e8 ask for a step of 1e-7, too small to move the angle all the way round. The
    // limit must hold, and the last vertex must still be the one at 2 pi.
    auto vs = run(ellipse({0, 0}, {200000000, 200000000}));
    ASSERT_LE(vs.size(), detail::maxAngleSteps + 1);
    EXPECT_EQ(vs.back().x, 100000000.0f * cosf(6.2831855f));
}

TEST(PrimEllipse, ReplaysTheKeptVerticesIdentically) {
    // Runs one and the same graphic twice; a second ellipse built from the same corners would not
    // test the replay.
    Graphic g = ellipse({3, 4}, {250, 99});
    GlRecording rec;
    g.run();
    auto first = rec.calls();
    rec.clear();
    g.run();
    EXPECT_EQ(rec.calls(), first);
}

// ---- arc ---------------------------------------------------------------------

TEST(PrimArc, QuarterFromTheTopToTheRightEnd) {
    GlRecording rec;
    arc({0, 0}, {100, 100}, 0, 90).run();
    EXPECT_EQ(rec.calls()[2], (GlCall{"glTranslatef", {50, 50, 0}}));
    EXPECT_EQ(rec.calls()[3], (GlCall{"glBegin", {GL_LINE_STRIP}}));
    auto vs = verts(rec);
    ASSERT_EQ(vs.size(), 9u);
    // The angles run from -(start + extent) to -start in radians, here from -pi/2 to -0.0.
    // Negative angles lie in the upper half because y points down. At a step of 0.2 there are 8
    // angles before the closing one.
    auto angles = detail::angleSteps(-1.5707964f, -0.0f, 0.2f);
    ASSERT_EQ(angles.size(), 9u);
    EXPECT_EQ(angles[0], -1.5707964f);
    EXPECT_TRUE(std::signbit(angles.back()));
    for (std::size_t i = 0; i < 9; ++i) {
        // The expected value repeats the single-precision operations of the primitive; a double
        // cosine could differ in the last bit.
        EXPECT_EQ(vs[i].x, 50.0f * cosf(angles[i]));
        EXPECT_EQ(vs[i].y, 50.0f * sinf(angles[i]));
    }
    EXPECT_EQ(vs.back().x, 50.0f);
    EXPECT_TRUE(std::signbit(vs.back().y));  // 50 * sin(-0.0)
    EXPECT_EQ(names(rec.calls()).back(), "glPopAttrib");
}

TEST(PrimArc, ExtentsAndDegenerateAngles) {
    // An extent of 0 or below puts the first angle at or past the last, which leaves the closing
    // vertex alone. An infinite extent starts at minus infinity, where adding a step changes
    // nothing, so two vertices remain.
    struct Case {
        float start, extent;
        std::size_t n;  // 0: only bounded
    } cases[] = {
        {0, 0, 1},    {0, -45, 1},    {30, -1e9f, 1},     {0, 360, 33},
        {90, 90, 0},  {0, kInf, 2},   {0, -kInf, 1},      {kNaN, 90, 0},
        {0, kNaN, 0}, {1e30f, 90, 0}, {-1e30f, 1e30f, 0},
    };
    for (const Case& c : cases) {
        auto vs = run(arc({0, 0}, {100, 100}, c.start, c.extent));
        // Even with NaN or huge angles the strip keeps at least its closing vertex and stays
        // within the limit.
        ASSERT_GE(vs.size(), 1u);
        ASSERT_LE(vs.size(), detail::maxAngleSteps + 1);
        if (c.n) {
            EXPECT_EQ(vs.size(), c.n) << c.start << " " << c.extent;
        }
    }
    // start 90 extent 90 runs from the left end of the axis to the top.
    auto q = run(arc({0, 0}, {100, 100}, 90, 90));
    EXPECT_EQ(q.front().x, 50.0f * cosf(-3.14159274f));
    EXPECT_EQ(q.back().x, 50.0f * cosf(-1.5707964f));
    EXPECT_EQ(q.back().y, -50.0f);
    // A zero box: two vertices at the point.
    GlRecording rec;
    arc({5, 5}, {5, 5}, 0, 90).run();
    // The radii are 0 and the step is infinite, so the quarter shrinks to its two end angles.
    EXPECT_EQ(rec.vertices().size(), 2u);
    EXPECT_EQ(rec.calls()[2], (GlCall{"glTranslatef", {5, 5, 0}}));
}

// ---- sheared ellipse -------------------------------------------------------------

TEST(PrimShearEllipse, TheTwoListedParallelograms) {
    {
        // a = (0, 0), b = (50, 50): every vertex on the diagonal.
        GlRecording rec;
        shearEllipse({0, 0}, {100, 0}, {0, 100}).run();
        // Unlike ellipse, nothing is pushed or translated here: the centre is already added into
        // the vertices.
        EXPECT_EQ(names(rec.calls()), (std::vector<std::string>{"glBegin", "glEnd"}));
        auto vs = verts(rec);
        EXPECT_EQ(vs.size(), 33u);
        for (const V& v : vs) EXPECT_EQ(v.x, v.y);
    }
    {
        auto vs = run(shearEllipse({0, 0}, {100, 0}, {100, 100}));
        // The step is 0.4, so the angles 0 to about 6.0 are 16 and the closing one makes 17.
        ASSERT_EQ(vs.size(), 17u);
        // At the angle 0 the cosine is 1 and the sine 0, so the vertex is the centre (100, 50)
        // plus (50, 0).
        EXPECT_EQ(vs.front().x, 150.0f);
        EXPECT_EQ(vs.front().y, 50.0f);
        // The closing angle is 2 pi rounded to a float, so its sine is not quite 0 and the last
        // vertex may differ slightly from the first.
        EXPECT_NEAR(vs.back().x, 150.0f, 1e-4);
        EXPECT_NEAR(vs.back().y, 50.0f, 1e-4);
        // The vertex at the angle 0.4: the additions in the written order.
        const float c = cosf(0.4f), s = sinf(0.4f);
        // Single-precision sums depend on their grouping, so the parentheses are part of what is
        // checked.
        EXPECT_EQ(vs[1].x, (100.0f + c * 50.0f) + s * 50.0f);
        EXPECT_EQ(vs[1].y, (50.0f + c * 0.0f) + s * 50.0f);
    }
    // Like ellipse, a box of 100 by 100 gives 33 vertices.
    EXPECT_EQ(run(shearEllipse({-30, 10}, {0, 0}, {100, 100})).size(), 33u);
}

// ---- failure paths restore the matrix and close the primitive ---------------------

TEST(PrimFailure, CurvesAndTextRestoreTheMatrixWhenDrawingFails) {
    // texCoord selects which table entry fails. For text it is the texture coordinate, for the two
    // curves the vertex.
    struct Case {
        const char* what;
        Graphic g;
        bool texCoord;
    } cases[] = {
        {"ellipse", ellipse({0, 0}, {100, 100}), false},
        {"arc", arc({0, 0}, {100, 100}, 0, 360), false},
        {"text", text({1, 2}, "abc"), true},
    };
    for (const Case& c : cases) {
        GlRecording rec;
        // The entries are saved after this turn's recording has been made, so they lead into it.
        // They have to be read again on each turn, because failingVertex calling a saved copy of
        // itself would never return.
        recordedVertex = detail::gl.Vertex3f;
        recordedTexCoord = detail::gl.TexCoord2f;
        // The third call fails, which is in the middle of the open primitive for all three
        // graphics.
        failCountdown = 3;
        if (c.texCoord) {
            detail::gl.TexCoord2f = &failingTexCoord;
        } else {
            detail::gl.Vertex3f = &failingVertex;
        }
        EXPECT_THROW(c.g.run(), Failure) << c.what;
        auto n = names(rec.calls());
        ASSERT_GE(n.size(), 3u);
        // The order matters in OpenGL: glPopMatrix and glPopAttrib are errors between glBegin and
        // glEnd, so the primitive has to be closed first. Text also switches texturing off between
        // glEnd and the pops, which is why its glEnd is looked for one place earlier.
        std::vector<std::string> tail(n.end() - 3, n.end());
        if (c.texCoord) {
            EXPECT_EQ(n[n.size() - 4], "glEnd") << c.what;
        }
        EXPECT_EQ(tail, (std::vector<std::string>{c.texCoord ? "glDisable" : "glEnd", "glPopMatrix",
                                                  "glPopAttrib"}))
            << c.what;
    }
}

// ---- line, polyline, polygon -----------------------------------------------------

TEST(PrimLines, VerticesInOrderInOnePrimitive) {
    // The lists include degenerate ones on purpose: two equal ends, a single point, and a polygon
    // of two points. All of them are passed on as given, without being dropped or completed.
    struct Case {
        Graphic g;
        GLenum mode;
        std::vector<V> want;
    } cases[] = {
        {line({1, 2}, {30, -4}), GL_LINE_STRIP, pointsAsVerts({{1, 2}, {30, -4}})},
        {line({5, 5}, {5, 5}), GL_LINE_STRIP, pointsAsVerts({{5, 5}, {5, 5}})},
        {polyline({{0, 0}, {10, 0}, {10, 10}}), GL_LINE_STRIP,
         pointsAsVerts({{0, 0}, {10, 0}, {10, 10}})},
        {polyline({{3, 4}}), GL_LINE_STRIP, pointsAsVerts({{3, 4}})},
        {polygon({{0, 0}, {10, 0}, {5, 9}, {-2, 30}}), GL_POLYGON,
         pointsAsVerts({{0, 0}, {10, 0}, {5, 9}, {-2, 30}})},
        {polygon({{1, 1}, {2, 2}}), GL_POLYGON, pointsAsVerts({{1, 1}, {2, 2}})},
        // Beyond 2^24 each coordinate is its nearest float.
        {polygon({{16777217, -16777219}}), GL_POLYGON, {{16777216.0f, -16777220.0f}}},
    };
    for (const Case& c : cases) {
        GlRecording rec;
        c.g.run();
        EXPECT_EQ(rec.calls().front(), (GlCall{"glBegin", {static_cast<double>(c.mode)}}));
        EXPECT_EQ(rec.calls().back().name, "glEnd");
        // The two extra calls are glBegin and glEnd, so any state call around the vertices would
        // fail here.
        EXPECT_EQ(rec.calls().size(), c.want.size() + 2);
        expectVerts(verts(rec), c.want);
    }
}

TEST(PrimLines, EmptyListsFailWhenDrawnAfterOpeningAndClose) {
    // The failure comes after glBegin, so the test asks for a matching glEnd before the exception
    // gets out.
    for (auto [g, mode] : {std::pair{polygon({}), GL_POLYGON}, {polyline({}), GL_LINE_STRIP}}) {
        GlRecording rec;  // building drew nothing
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_THROW(g.run(), Failure);
        EXPECT_EQ(rec.calls(),
                  (std::vector<GlCall>{{"glBegin", {static_cast<double>(mode)}}, {"glEnd", {}}}));
        rec.clear();
        EXPECT_THROW(g.run(), Failure);  // and again at every run
        EXPECT_EQ(rec.calls().size(), 2u);
    }
}

TEST(PrimLines, EmptyListFailuresEndTheProgram) {
    for (auto [which, msg] : {std::pair{0, "prim_test: polygon: empty list\n"},
                              std::pair{1, "prim_test: polyline: empty list\n"}}) {
        // The failure is meant to end the process, so it runs in a child. A structured binding is
        // captured through a new variable of the same name, since C++17 does not allow capturing
        // it directly.
        auto r = sarntest::runChild([which = which] {
            GlRecording rec;
            Graphic g = which == 0 ? polygon({}) : polyline({});
            // Printed between building and running: finding it in the output proves that building
            // an empty shape did not fail. It is flushed at once so that the text is out before
            // the failure.
            std::puts("built");
            std::fflush(stdout);
            g.run();
        });
        // An ordinary exit with status 1 is expected, with the program name in front of the
        // message.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "built\n");
        EXPECT_EQ(r.err, msg);
    }
}

// ---- Bezier curves ----------------------------------------------------------------

TEST(PrimBezier, PathLengthAndPoints) {
    // No points and one point both have no segment, so the length is 0.
    EXPECT_EQ(detail::pathLength({}), 0.0f);
    EXPECT_EQ(detail::pathLength({{4, 4}}), 0.0f);
    // 5 + 0 + 5: a repeated point adds nothing.
    EXPECT_EQ(detail::pathLength({{0, 0}, {3, 4}, {3, 4}, {0, 0}}), 10.0f);
    // Two segments of sqrt(50 x 50 + 100 x 100), about 111.8 each.
    EXPECT_EQ(detail::pathLength({{0, 0}, {50, 100}, {100, 0}}), 223.6068f);
    // Summed from the last segment backwards: 1 + (1 + 2^24) is not
    // (1 + 1) + 2^24 in single precision.
    EXPECT_EQ(detail::pathLength({{0, 0}, {1, 0}, {2, 0}, {2, 16777216}}), 16777216.0f);
    EXPECT_EQ(detail::bezierPoint({{7, -3}}, 0.5f), (Point{7, -3}));
    // 100 x 0.39999998 is just under 40 and is cut to 39, not rounded. The same value appears in
    // the strip for this line in the next test.
    EXPECT_EQ(detail::bezierPoint({{0, 0}, {100, 0}}, 0.39999998f), (Point{39, 0}));
    EXPECT_EQ(detail::bezierPoint({{0, 0}, {-10, 0}}, 0.55f), (Point{-5, 0}));  // toward zero
    // Halfway along each side lie (25, 50) and (75, 50), and halfway between those is (50, 50).
    EXPECT_EQ(detail::bezierPoint({{0, 0}, {50, 100}, {100, 0}}, 0.5f), (Point{50, 50}));
    EXPECT_EQ(detail::bezierPoint({{0, 0}, {50, 100}, {100, 0}}, 1.0f), (Point{100, 0}));
}

TEST(PrimBezier, TheListedSampleStrips) {
    // The parameter step is 8 divided by the path length. A length of 100 gives 0.08, so 13
    // samples below 1 and the closing one; a length of 16 gives 0.5, where the curve with the
    // doubled start is at 16 x 0.25 = 4. A length of 0 leaves the two ends.
    struct Case {
        std::vector<Point> ps;
        std::vector<V> want;
    } cases[] = {
        {{{5, 5}}, pointsAsVerts({{5, 5}, {5, 5}})},
        {{{2, 3}, {2, 3}, {2, 3}}, pointsAsVerts({{2, 3}, {2, 3}})},
        {{{0, 0}, {8, 0}}, pointsAsVerts({{0, 0}, {8, 0}})},
        {{{0, 0}, {100, 0}},
         pointsAsVerts({{0, 0},
                        {8, 0},
                        {16, 0},
                        {24, 0},
                        {32, 0},
                        {39, 0},
                        {47, 0},
                        {55, 0},
                        {63, 0},
                        {71, 0},
                        {79, 0},
                        {87, 0},
                        {95, 0},
                        {100, 0}})},
        {{{0, 0}, {0, 0}, {16, 0}}, pointsAsVerts({{0, 0}, {4, 0}, {16, 0}})},
    };
    for (const Case& c : cases) {
        GlRecording rec;
        polyBezier(c.ps).run();
        EXPECT_EQ(rec.calls().front(), (GlCall{"glBegin", {GL_LINE_STRIP}}));
        EXPECT_EQ(rec.calls().back().name, "glEnd");
        expectVerts(verts(rec), c.want);
    }
    auto arch = run(polyBezier({{0, 0}, {50, 100}, {100, 0}}));
    ASSERT_EQ(arch.size(), 29u);
    // Coordinates are cut to integers after each interpolation, not once at the end. At about
    // 0.0358 the first level has x at 1 and 51, and 1 + 50 x 0.0358 is cut to 2, while the exact
    // curve is at 3.58.
    expectVerts({arch[0], arch[1], arch[2]}, pointsAsVerts({{0, 0}, {2, 6}, {6, 13}}));
    expectVerts({arch[27], arch[28]}, pointsAsVerts({{96, 8}, {100, 0}}));
    bool passes = false;
    for (const V& v : arch) passes = passes || (v.x == 50 && v.y == 50);
    EXPECT_TRUE(passes);
}

TEST(PrimBezier, EmptyDrawsNothingAndHugeInputIsBounded) {
    GlRecording rec;
    polyBezier({}).run();
    // There is not even a glBegin, unlike an empty polyline, which fails after opening one.
    EXPECT_TRUE(rec.calls().empty());
    const std::vector<std::vector<Point>> huge = {
        {{0, 0}, {300000000, 0}},   // the parameter step no longer registers
        {{0, 0}, {4000000000, 0}},  // the squared length overflows: NaN
        {{INT64_MIN, INT64_MAX}, {INT64_MAX, INT64_MIN}, {0, 0}},  // differences wrap
    };
    for (std::size_t i = 0; i < huge.size(); ++i) {
        rec.clear();
        polyBezier(huge[i]).run();
        auto vs = verts(rec);
        ASSERT_GE(vs.size(), 2u);
        ASSERT_LE(vs.size(), detail::maxAngleSteps + 1);
        if (i < 2) {  // neighbours closer than 2^62: still from the first to the last point
            // Holds for the first two inputs; the third has differences that wrap around, so its
            // ends are not compared with its control points.
            EXPECT_EQ(vs.front().x, static_cast<float>(huge[i].front().x));
            EXPECT_EQ(vs.back().x, static_cast<float>(huge[i].back().x));
        }
    }
    // The loop clears rec at the start of a turn and not at the end, so it still holds the third
    // curve here.
    EXPECT_EQ(verts(rec).size(), 2u);
}

TEST(PrimBezier, OrdinaryCurvesKeepTheirExactVertices) {
    // The vertex counts and hashes these curves drew before their work was
    // bounded; every one of them is well inside the budget.
    const struct {
        // The count is kept beside the hash so that a mismatch shows whether samples were added or
        // lost, or just moved.
        std::size_t vertices;
        std::uint64_t hash;
    } want[] = {
        {2, 0xbad97d3b505afaa5ull},    {2, 0xb0cc101a28356291ull},    {2, 0x2a189995209ab5fdull},
        {69, 0xe1c1de8285ddae3eull},   {31, 0x4eaf693a7bea8593ull},   {58, 0x3716001f6c25a593ull},
        {100, 0x7d79cde6ad56c7d7ull},  {41, 0x375963dcc2701ec1ull},   {72, 0xaa3cd1564758e6feull},
        {89, 0x1bf0ab8435662f03ull},   {149, 0x774c76d4e39259f1ull},  {87, 0xb910548010608b75ull},
        {149, 0x0dee178081aae735ull},  {112, 0xde01d817ca1bbc52ull},  {200, 0x24e56320093016fcull},
        {165, 0x57969aaf9fe4d723ull},  {124, 0xba4dc9da0bda882dull},  {191, 0x996965e3247e5815ull},
        {241, 0xf29236ffddef2da1ull},  {195, 0x57693072b5c644acull},  {301, 0x5c4f94689b87a968ull},
        {291, 0x93736529fdc88e14ull},  {381, 0xe2446e13e99290a9ull},  {393, 0x2cee064a0496d66dull},
        {427, 0xef5745f40aca5a6full},  {453, 0x9386332ed355b389ull},  {575, 0xb785e2c18579f5f1ull},
        {811, 0x3e0786c19356e6f3ull},  {723, 0x5eff40f58f4c330bull},  {774, 0xf138c62d33c7970eull},
        {1095, 0x9b0986629392f1acull}, {1095, 0x836b1ae3ea663d4eull}, {1161, 0x8c2edb6da33406acull},
        {1684, 0x3dc9d34899d82449ull}, {1499, 0xc13cb27a8602b1baull}, {1286, 0x3e6494240b4068edull},
        {1820, 0x828391f7d7d55ae4ull}, {1767, 0xccae63e53bd67235ull}, {1452, 0xc5a81e7861526f09ull},
        {1797, 0xc2eafa173aea45deull}, {1904, 0xd5b1059f5ef69886ull}, {1799, 0xe1364938468dda7eull},
        {2347, 0xd58f00fe3a184900ull}, {2291, 0x96fcd6a4f3758fe3ull}, {2157, 0x933a978abefe734dull},
        {2444, 0x397390a825f438b4ull}, {2152, 0x0a264b7555956a59ull}, {2259, 0xc7c3bee1da8b2a9cull},
        {6152, 0x67b3d0398ec75412ull}, {3602, 0x5c733fd08134b997ull},
    };
    const std::vector<BezierCase> cases = ordinaryBezierCases();
    // The table is matched to the cases by position, so a case added to ordinaryBezierCases needs
    // its entry at the same place. The ASSERT also bounds the index into want.
    ASSERT_EQ(cases.size(), std::size(want));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        GlRecording rec;
        polyBezier(cases[i].ps).run();
        const auto vs = rec.vertices();
        EXPECT_EQ(vs.size(), want[i].vertices) << i << " " << cases[i].name;
        EXPECT_EQ(vertexHash(vs), want[i].hash) << i << " " << cases[i].name;
        ASSERT_FALSE(vs.empty());
        EXPECT_EQ(vs.front()[0], static_cast<double>(cases[i].ps.front().x));
        EXPECT_EQ(vs.back()[1], static_cast<double>(cases[i].ps.back().y));
    }
}

TEST(PrimBezier, PastTheBudgetEveryJthSampleIsKept) {
    // Ten points across the window: 45 interpolations a sample.
    const std::vector<Point> ps = {{0, 0},    {600, 40},  {20, 500}, {580, 480}, {300, 0},
                                   {10, 250}, {590, 260}, {100, 90}, {500, 410}, {600, 500}};
    // With an unlimited budget no sample is left out, and this list is the reference for the
    // thinned ones.
    const std::vector<Point> all = detail::bezierSamples(ps, UINT64_MAX);
    {
        GlRecording rec;  // what polyBezier draws, with the default budget
        polyBezier(ps).run();
        expectVerts(verts(rec), [&] {
            std::vector<V> v;
            for (Point p : all) v.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
            return v;
        }());
    }
    const std::uint64_t spans = all.size() - 1;
    // Keeps spans - 2 and spans - 1 from wrapping around in the unsigned budgets below.
    ASSERT_GT(spans, 100u);
    // The budgets sit on both sides of whole samples. 0 and 44 pay for no interior sample, 45 for
    // one, and 45 x 7 + 44 for seven but not eight. 45 x (spans - 2) is one sample short of the
    // full curve and so doubles the stride, while 45 x (spans - 1) just covers it.
    for (std::uint64_t budget :
         {std::uint64_t{0}, std::uint64_t{44}, std::uint64_t{45}, std::uint64_t{90},
          std::uint64_t{45 * 7 + 44}, std::uint64_t{45 * 50}, std::uint64_t{45 * (spans - 2)},
          std::uint64_t{45 * (spans - 1)}, detail::bezierBudget}) {
        // The smallest stride whose interior samples fit.
        std::uint64_t j = 1;
        while ((spans - 1) / j * 45 > budget) ++j;
        std::vector<Point> want;
        // Starting at 0 and stopping before spans gives the first sample and (spans - 1) / j
        // interior ones. The last sample is added separately, because j need not divide spans.
        for (std::uint64_t i = 0; i < spans; i += j) want.push_back(all[i]);
        want.push_back(all.back());
        EXPECT_EQ(detail::bezierSamples(ps, budget), want) << budget;
    }
}

TEST(PrimBezier, TheEndsNeedNoInterpolationWhenKnown) {
    // A neighbouring difference of 2^24 + 1 does not survive the float, so
    // the sample at 1 is not the last point: (1, 5) instead of (0, 5).
    const std::vector<Point> ps = {{0, 0}, {16777217, 0}, {0, 5}};
    // 16777217 becomes 16777216 as a float. The first level gives 16777216 and 16777217 - 16777216
    // = 1, and the second moves from the former exactly to 1.
    ASSERT_EQ(detail::bezierPoint(ps, 1.0f), (Point{1, 5}));
    EXPECT_EQ(detail::bezierSamples(ps).back(), (Point{1, 5}));
    // A budget of one sample (3 interpolations) buys exactly that sample and
    // no interior one; below it the last control point stands in.
    EXPECT_EQ(detail::bezierSamples(ps, 3), (std::vector<Point>{{0, 0}, {1, 5}}));
    // Three points cost 3 x 2 / 2 = 3 interpolations a sample, so a budget of 2 cannot pay for the
    // true end.
    EXPECT_EQ(detail::bezierSamples(ps, 2), (std::vector<Point>{{0, 0}, {0, 5}}));
    // Exact differences: both ends free, whatever the budget.
    const std::vector<Point> exact = {{0, 0}, {16777216, 0}, {0, 5}};
    // 16777216 is exact as a float, so the curve is known to end in its last control point and
    // even a budget of 0 gives both ends correctly.
    EXPECT_EQ(detail::bezierSamples(exact, 0), (std::vector<Point>{{0, 0}, {0, 5}}));
    EXPECT_EQ(detail::bezierSamples(exact).back(), detail::bezierPoint(exact, 1.0f));
}

TEST(PrimBezier, TheLongRunningInputsAreHeldToTheBudget) {
    // Once 55 s and over a minute: now at most the budget's worth of samples.
    // (Their time is in bench/bezier_bench.cpp.)
    auto line = [](std::int64_t n, std::int64_t spacing) {
        // Evenly spaced points on the x axis, so the curve can be judged by x alone.
        std::vector<Point> ps;
        for (std::int64_t i = 0; i < n; ++i) ps.push_back({i * spacing, 0});
        return ps;
    };
    for (auto [n, spacing] : {std::pair<std::int64_t, std::int64_t>{256, 2000000},
                              {2000, 300},
                              {20000, 300},
                              {20000, 100000000}}) {
        SCOPED_TRACE(std::to_string(n) + " points " + std::to_string(spacing) + " apart");
        const std::vector<Point> ps = line(n, spacing);
        const auto vs = run(polyBezier(ps));
        // A sample of n points takes (n - 1) + (n - 2) + ... + 1 interpolations; for 256 points
        // that is 32640.
        const std::uint64_t perSample = static_cast<std::uint64_t>(n) * (n - 1) / 2;
        ASSERT_GE(vs.size(), 2u);
        // The two ends are not charged, so the interior vertices alone have to fit the budget.
        EXPECT_LE((vs.size() - 2) * perSample, detail::bezierBudget);
        EXPECT_GE((vs.size() - 1) * perSample, detail::bezierBudget / 2);  // not thinned too far
        EXPECT_EQ(vs.front().x, 0.0f);
        EXPECT_EQ(vs.back().x, static_cast<float>(ps.back().x));
        // On evenly spaced points x must not fall, which would show samples out of order after
        // thinning.
        for (std::size_t i = 1; i < vs.size(); ++i) EXPECT_LE(vs[i - 1].x, vs[i].x);
    }
    // A million equal points: two vertices at the point, without a single
    // interpolation (the construction would take hours).
    const auto same = run(polyBezier(std::vector<Point>(1000000, Point{7, 9})));
    // A single sample would take 1000000 x 999999 / 2 interpolations, about 5 x 10^11. The path
    // length is 0, so the two ends are all that is drawn.
    expectVerts(same, {{7, 9}, {7, 9}});
}

// ---- text ---------------------------------------------------------------------

TEST(PrimText, CellsAtTheLocalOriginUpright) {
    GlRecording rec;
    text({100, 200}, "ab").run();
    const auto& calls = rec.calls();
    EXPECT_EQ(names(calls),
              (std::vector<std::string>{"glPushAttrib", "glPushMatrix", "glTranslatef", "glScalef",
                                        "glBindTexture", "glTexParameteri", "glTexParameteri",
                                        "glTexEnvi", "glTexImage2D", "glEnable", "glBegin", "glEnd",
                                        "glDisable", "glPopMatrix", "glPopAttrib"}));
    EXPECT_EQ(calls[0], (GlCall{"glPushAttrib", {GL_TRANSFORM_BIT}}));
    // The origin goes 16 below the given point, one cell height, and the scale turns y over. The
    // local top at 16 then lands on 216 - 16 = 200, the y that was asked for.
    EXPECT_EQ(calls[2], (GlCall{"glTranslatef", {100, 216, 0}}));
    EXPECT_EQ(calls[3], (GlCall{"glScalef", {1, -1, 1}}));
    // Two quads: local (0,0)-(8,16) and (8,0)-(16,16).
    expectVerts(verts(rec), {{0, 0}, {8, 0}, {8, 16}, {0, 16}, {8, 0}, {16, 0}, {16, 16}, {8, 16}});
    // Each vertex's texture coordinate: 'a' (97) is column 1, row 6 of the
    // 16 x 16 atlas; the cell's top (local 16) takes the glyph's top row.
    std::vector<std::vector<double>> tex;
    for (const GlCall& c : calls)
        if (c.name == "glTexCoord2f") tex.push_back(c.args);
    // Two quads with four corners each; the reads below go up to index 4.
    ASSERT_EQ(tex.size(), 8u);
    // The atlas is 128 by 256, with cells of 8 by 16. 97 is 6 x 16 + 1, so the glyph starts at x 8
    // and y 96. All these fractions are exact in binary, which allows an exact comparison.
    const double s0 = 8.0 / 128, s1 = 16.0 / 128, top = 96.0 / 256, bottom = 112.0 / 256;
    EXPECT_EQ(tex[0], (std::vector<double>{s0, bottom}));
    EXPECT_EQ(tex[2], (std::vector<double>{s1, top}));
    EXPECT_EQ(tex[3], (std::vector<double>{s0, top}));
    EXPECT_EQ(tex[4], (std::vector<double>{2.0 / 16, bottom}));  // 'b' is 98: column 2
    // Texturing is switched off afterwards.
    auto off = std::find(calls.begin(), calls.end(), GlCall{"glDisable", {GL_TEXTURE_2D}});
    EXPECT_NE(off, calls.end());
}

TEST(PrimText, EmptyStringStillLeavesTexturingOff) {
    GlRecording rec;
    text({3, 4}, "").run();
    // Nothing is bound or uploaded and no primitive is opened, but texturing is still switched on
    // and off and the matrix restored.
    EXPECT_EQ(rec.calls(), (std::vector<GlCall>{{"glPushAttrib", {GL_TRANSFORM_BIT}},
                                                {"glPushMatrix", {}},
                                                {"glTranslatef", {3, 20, 0}},
                                                {"glScalef", {1, -1, 1}},
                                                {"glEnable", {GL_TEXTURE_2D}},
                                                {"glDisable", {GL_TEXTURE_2D}},
                                                {"glPopMatrix", {}},
                                                {"glPopAttrib", {}}}));
}

TEST(PrimText, EveryByteIsOneCellWithoutSpecialCases) {
    // The explicit length of 5 keeps the zero byte in the string; without it the text would end
    // there. Five bytes at four vertices each make 20, so a newline, a tab or a zero takes a cell
    // like any other byte.
    auto vs = run(text({0, 0}, std::string("a\n\t\0\xff", 5)));
    ASSERT_EQ(vs.size(), 20u);
    // Vertex 16 is the first corner of the fifth cell, at 4 x 8 = 32, and vertex 18 is the corner
    // opposite, one cell width further on.
    EXPECT_EQ(vs[16].x, 32.0f);
    EXPECT_EQ(vs[18].x, 40.0f);
}

TEST(PrimAll, BuildingDrawsNothing) {
    GlRecording rec;
    // The empty polyline and polygon belong in this list: both fail when run, so getting past this
    // line shows that the failure waits for the drawing.
    Graphic gs[] = {ellipse({0, 0}, {1, 1}),
                    arc({0, 0}, {1, 1}, 0, 1),
                    shearEllipse({0, 0}, {1, 1}, {2, 2}),
                    line({0, 0}, {1, 1}),
                    polyline({}),
                    polygon({}),
                    polyBezier({{0, 0}, {9, 9}}),
                    text({0, 0}, "x")};
    (void)gs;
    EXPECT_TRUE(rec.calls().empty());
}
