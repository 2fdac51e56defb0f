// Every primitive and every region atom closes what it opened when drawing
// is cut short: a GL vertex call that throws, at any of the vertices, still
// leaves each glBegin matched by a glEnd (and each saved matrix restored)
// before the exception passes on.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/detail/gl.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"

using namespace pavo;

namespace {

struct VertexThrew : std::runtime_error {
    VertexThrew() : std::runtime_error("vertex") {}
};

// The recorder's Vertex3f, then a throw at the countdown's end.
int countdown = 0;
void (*recordVertex)(GLfloat, GLfloat, GLfloat) = nullptr;
void throwingVertex(GLfloat x, GLfloat y, GLfloat z) {
    recordVertex(x, y, z);
    if (--countdown == 0) throw VertexThrew();
}

// What is open at the end of the calls, as a text: "" when balanced, else
// the first call that broke the nesting or what stayed open.
std::string unbalanced(const std::vector<GlCall>& calls) {
    std::vector<std::string> open;  // "begin", "matrix", "attrib"
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& n = calls[i].name;
        const char* opens = n == "glBegin"        ? "begin"
                            : n == "glPushMatrix" ? "matrix"
                            : n == "glPushAttrib" ? "attrib"
                                                  : nullptr;
        const char* closes = n == "glEnd"         ? "begin"
                             : n == "glPopMatrix" ? "matrix"
                             : n == "glPopAttrib" ? "attrib"
                                                  : nullptr;
        if (opens) {
            if (!open.empty() && open.back() == "begin")
                return n + " inside glBegin at " + std::to_string(i);
            open.push_back(opens);
        } else if (closes) {
            if (open.empty() || open.back() != closes)
                return n + " unmatched at " + std::to_string(i);
            open.pop_back();
        }
    }
    std::string left;
    for (const std::string& o : open) left += o + " left open; ";
    return left;
}

struct Case {
    const char* what;
    std::function<Graphic()> make;
};

const Atom& atomOf(const GRegion& r) { return r.at(0).at(0); }

}  // namespace

TEST(GlBalance, AThrowingVertexCallLeavesEveryPrimitiveClosed) {
    // clang-format off
    const Case cases[] = {
        {"ellipse", [] { return ellipse({0, 0}, {100, 60}); }},
        {"arc", [] { return arc({0, 0}, {100, 100}, 10, 200); }},
        {"shearEllipse", [] { return shearEllipse({0, 0}, {100, 0}, {100, 100}); }},
        {"line", [] { return line({1, 2}, {30, 40}); }},
        {"polyline", [] { return polyline({{0, 0}, {10, 0}, {10, 10}}); }},
        {"polygon", [] { return polygon({{0, 0}, {10, 0}, {5, 9}, {-2, 30}}); }},
        {"polyBezier", [] { return polyBezier({{0, 0}, {50, 100}, {100, 0}}); }},
        {"text", [] { return text({100, 200}, "ab"); }},
        {"rectangle atom", [] { return atomOf(createRectangle({200, 300}, {400, 200})).action(); }},
        {"ellipse atom", [] { return atomOf(createEllipse({200, 300}, {400, 200})).action(); }},
        {"polygon atom",
         [] { return atomOf(createPolygon({{300, 250}, {400, 250}, {300, 50}})).action(); }},
        {"complemented atom",
         [] { return atomOf(complementRegion(createRectangle({0, 0}, {5, 5}))).action(); }},
        // The painter over each kind of atom: every pass of every atom.
        {"drawRegion",
         [] {
             return drawRegion(orRegion(diffRegion(createRectangle({0, 0}, {50, 50}),
                                                   createEllipse({10, 10}, {40, 40})),
                                        createPolygon({{0, 0}, {9, 0}, {0, 9}})));
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undisturbed: balanced, and the number of vertex calls to cut at.
        std::size_t vertices = 0;
        {
            GlRecording rec;
            c.make().run();
            vertices = rec.vertices().size();
            EXPECT_EQ(unbalanced(rec.calls()), "");
        }
        ASSERT_GT(vertices, 0u);
        // Cut at every vertex, on the first drawing and on a replay of the
        // kept vertices.
        for (std::size_t k = 1; k <= vertices; ++k) {
            for (bool replay : {false, true}) {
                SCOPED_TRACE("vertex " + std::to_string(k) + (replay ? ", replayed" : ""));
                const Graphic g = c.make();
                GlRecording rec;
                if (replay) {
                    g.run();
                    rec.clear();
                }
                recordVertex = detail::gl.Vertex3f;
                detail::gl.Vertex3f = &throwingVertex;
                countdown = static_cast<int>(k);
                EXPECT_THROW(g.run(), VertexThrew);
                EXPECT_EQ(rec.vertices().size(), k);
                EXPECT_EQ(unbalanced(rec.calls()), "");
            }
        }
    }
}

TEST(GlBalance, EmptyListFailuresLeaveThePrimitiveClosed) {
    for (const Graphic& g : {polygon({}), polyline({})}) {
        GlRecording rec;
        EXPECT_THROW(g.run(), Failure);
        EXPECT_EQ(unbalanced(rec.calls()), "");
    }
}
