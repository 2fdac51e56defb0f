// Graphics composed a million deep: running and freeing them takes no stack
// per level, and every composition makes the calls it made when each one ran
// its parts by calling them (the reference builders below are those
// definitions, written as closures that run their parts).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics/detail/gl.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "support/child.h"
#include "support/depth.h"
#include "support/gl_tally.h"

using namespace pavo;

namespace {

Window detachedWindow() {
    return Window{std::make_shared<GraphicVar>(emptyGraphic, false),
                  std::make_shared<EventQueue>()};
}

// A graphic whose one call names it: glLineWidth(n).
Graphic marker(int n) {
    return Graphic::of([n] { detail::gl.LineWidth(static_cast<float>(n)); });
}

// The compositions as closures running their parts, one call inside another.
Graphic refOver(Graphic g1, Graphic g2) {
    return Graphic::of([g1, g2] {
        g2.run();
        g1.run();
    });
}
Graphic refWithColor(Color c, Graphic g) {
    return Graphic::of([c, g] {
        auto [r, gr, b] = colorToRGB(c);
        detail::gl.Color3f(r, gr, b);
        g.run();
    });
}
Graphic refOverGraphics(std::vector<Graphic> gs) {
    if (gs.size() == 1) return gs.front();
    return Graphic::of([gs] {
        if (gs.empty()) fail("overGraphics: empty list");
        for (auto it = gs.rbegin(); it != gs.rend(); ++it) it->run();
    });
}

// 0, 1, ..., n-1, or n-1, ..., 0.
std::vector<int> counting(int n, bool down = false) {
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) v[i] = down ? n - 1 - i : i;
    return v;
}

std::vector<GlCall> callsOf(const Graphic& g) {
    GlRecording rec;
    g.run();
    return rec.calls();
}

}  // namespace

TEST(DeepGraphic, ManyDrawInWindowCallsShowInOrderAndFree) {
    Window w = detachedWindow();
    for (int i = 0; i < kDeep; ++i) drawInWindow(w, marker(i));
    {
        sarntest::GlTally t;
        EXPECT_FALSE(maybeGetWindowEvent(w));  // shows the changed picture
        EXPECT_TRUE(t.widths() == counting(kDeep));
        EXPECT_EQ(t.count("glClear"), 1);  // the opening clear
        EXPECT_EQ(t.count("glClearColor"), 1);
    }
    w.graphicVar.reset();  // frees the picture and its million parts
}

TEST(DeepGraphic, AThousandDrawInWindowCallsMakeTheCallsOfNestedClosures) {
    Window w = detachedWindow();
    Graphic ref = emptyGraphic;
    std::vector<GlCall> independent = {{"glClearColor", {0, 0, 0, 0}},
                                       {"glClear", {GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}};
    for (int i = 0; i < kShallow; ++i) {
        drawInWindow(w, marker(i));
        ref = refOver(marker(i), ref);
        independent.push_back({"glLineWidth", {double(i)}});
    }
    const std::vector<GlCall> got = callsOf(w.graphicVar->read().first);
    EXPECT_EQ(got, callsOf(ref));
    EXPECT_EQ(got, independent);
}

// Chains a million deep of each composition, nested through either operand.
TEST(DeepGraphic, ChainsOfEveryCompositionRunInOrderAndFree) {
    struct Case {
        const char* name;
        std::function<Graphic(Graphic, int)> wrap;  // level i around the chain below it
        std::vector<int> widths, colours;
    };
    std::vector<int> alternating(kDeep - 1);
    for (int k = 0; k < kDeep - 1; ++k)
        alternating[k] = (kDeep - 1 - k) % 2 ? Red : Blue;  // outermost first
    const Case cases[] = {
        {"overGraphic, deep below",
         [](Graphic g, int i) { return overGraphic(marker(i), std::move(g)); },
         counting(kDeep),
         {}},
        // Below before above at every level: the bottom of a chain deep above
        // comes last.
        {"overGraphic, deep above",
         [](Graphic g, int i) { return overGraphic(std::move(g), marker(i)); },
         counting(kDeep, true),
         {}},
        {"overGraphics",
         [](Graphic g, int i) {
             return overGraphics({marker(i), std::move(g)});
         },
         counting(kDeep),
         {}},
        {"withColor",
         [](Graphic g, int i) { return withColor(i % 2 ? Red : Blue, std::move(g)); },
         {0},
         alternating},
    };
    for (const Case& c : cases) {
        Graphic g = marker(0);
        for (int i = 1; i < kDeep; ++i) g = c.wrap(std::move(g), i);
        {
            sarntest::GlTally t;
            g.run();
            EXPECT_TRUE(t.widths() == c.widths) << c.name;
            EXPECT_TRUE(t.colours() == c.colours) << c.name;
        }
        g = emptyGraphic;  // frees the chain
    }
}

// Random trees of every composition, compared call for call with the
// nested closures. Each part is used once, so the calls grow with the tree.
TEST(DeepGraphic, RandomCompositionsMakeTheCallsOfNestedClosures) {
    std::mt19937 rng(12);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::pair<Graphic, Graphic>> pool;  // (new, reference)
        int next = 0;
        auto leaf = [&] {
            if (rng() % 8 == 0) return std::pair<Graphic, Graphic>{emptyGraphic, emptyGraphic};
            ++next;
            return std::pair<Graphic, Graphic>{marker(next), marker(next)};
        };
        // Mostly the newest part, so that the trees grow deep, else a fresh
        // leaf or an older part.
        auto take = [&] {
            if (pool.empty() || rng() % 5 == 0) return leaf();
            const std::size_t i = rng() % 3 ? pool.size() - 1 : rng() % pool.size();
            auto x = pool[i];
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            return x;
        };
        const int steps = 50 + round * 25;
        for (int s = 0; s < steps; ++s) {
            switch (rng() % 4) {
            case 0: {
                auto a = take(), b = take();
                if (rng() % 2) std::swap(a, b);
                pool.push_back({overGraphic(a.first, b.first), refOver(a.second, b.second)});
                break;
            }
            case 1: {
                auto a = take();
                const Color c = static_cast<Color>(rng() % 8);
                pool.push_back({withColor(c, a.first), refWithColor(c, a.second)});
                break;
            }
            case 2: {
                std::vector<Graphic> gs, rs;
                const std::size_t n = 1 + rng() % 3;
                for (std::size_t i = 0; i < n; ++i) {
                    auto a = take();
                    gs.push_back(a.first);
                    rs.push_back(a.second);
                }
                pool.push_back({overGraphics(gs), refOverGraphics(rs)});
                break;
            }
            default: pool.push_back(leaf());
            }
        }
        std::vector<Graphic> gs, rs;
        for (auto& x : pool) {
            gs.push_back(x.first);
            rs.push_back(x.second);
        }
        const std::vector<GlCall> got = callsOf(overGraphics(gs));
        EXPECT_EQ(got, callsOf(refOverGraphics(rs))) << "round " << round;
        EXPECT_FALSE(got.empty());
    }
}

TEST(DeepGraphic, AFailingPartStopsTheRunWhereNestedClosuresStopped) {
    Graphic failing = overGraphics({});
    Graphic g = marker(0), ref = marker(0);
    for (int i = 1; i < kShallow; ++i) {
        Graphic part = i == 600 ? failing : marker(i);
        Graphic rpart = i == 600 ? refOverGraphics({}) : marker(i);
        g = i % 3 ? overGraphic(part, g) : withColor(Green, overGraphics({part, g}));
        ref = i % 3 ? refOver(rpart, ref) : refWithColor(Green, refOverGraphics({rpart, ref}));
    }
    auto runCalls = [](const Graphic& x) {
        GlRecording rec;
        EXPECT_THROW(x.run(), Failure);
        return rec.calls();
    };
    const std::vector<GlCall> got = runCalls(g);
    EXPECT_EQ(got, runCalls(ref));
    EXPECT_EQ(got.back(), (GlCall{"glLineWidth", {599}}));
}

TEST(DeepGraphic, ADeepEmptyFoldFailsOnlyWhenRun) {
    auto r = sarntest::runChild([] {
        Graphic g = overGraphics({});
        for (int i = 0; i < kDeep; ++i) g = overGraphic(emptyGraphic, g);
        std::puts("built");
        g.run();
    });
    EXPECT_EQ(r.out, "built\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "graphic_deep_test: overGraphics: empty list\n");
}

// A graphic of a function that holds other graphics (here, that runs the
// one below it) frees in a loop however deep; running it would call one
// function inside another, so only a shallow one is run.
TEST(DeepGraphic, FunctionsHoldingGraphicsAMillionDeepFree) {
    auto holding = [](int n) {
        Graphic g = marker(0);
        for (int i = 1; i < n; ++i)
            g = Graphic::of([g, i] {
                g.run();
                detail::gl.LineWidth(static_cast<float>(i));
            });
        return g;
    };
    {
        sarntest::GlTally t;
        holding(kShallow).run();
        EXPECT_TRUE(t.widths() == counting(kShallow));
    }
    Graphic g = holding(kDeep);
    const Graphic shared = g;  // freed by whichever handle goes last
    g = emptyGraphic;
}
