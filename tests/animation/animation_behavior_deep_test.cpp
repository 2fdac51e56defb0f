// Behaviours nested a million deep (over, overMany, turn, the lifts,
// timeTrans, cond) sample and free without stack per level; on behaviours a
// thousand deep they give the values, and call the user's functions in the
// order, of the recursive definitions written out below (closures that
// sample their parts by calling them). Fun compositions of any length build
// and apply in bounded stack too. And the stack a sampling takes, measured
// at its leaf, is the same for a nest of each node kind 4,000 levels deep as
// for one 40 deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sarn/animation/Animation.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"
#include "support/depth.h"

namespace animation {
namespace {

using geo::InchPoint;
using geo::Picture;
using geo::Region;
using geo::Shape;

// ---- a million deep ---------------------------------------------------------------

Picture triangleAt(float x) {
    return Picture::Region(pavo::Red, Region::Shape(Shape::Polygon({{x, 0}, {1, 0}, {0, 1}})));
}

// Leaf i of a deep behaviour: every hundredth one a triangle, the rest
// EmptyPic; each checks that the leaves are sampled in order.
struct Leaves {
    int next = 0;
    int wrong = 0;
    Behavior<Picture> leaf(int i) {
        return Beh([this, i](Time) {
            if (next++ != i) ++wrong;
            return i % 100 ? Picture::EmptyPic() : triangleAt(static_cast<float>(i));
        });
    }
};

// Walks a picture nested through one side; checks that part i (in leaf
// order) is what leaf i gives and that kDeep parts and then EmptyPic follow.
void expectChain(Picture p, bool throughLower, bool firstOuter) {
    for (int k = 0; k < kDeep; ++k) {
        ASSERT_EQ(p.kind(), Picture::Kind::Over) << k;
        const int i = firstOuter ? k : kDeep - 1 - k;
        const Picture& part = throughLower ? p.upper() : p.lower();
        if (i % 100) {
            ASSERT_EQ(part.kind(), Picture::Kind::EmptyPic) << i;
        } else {
            ASSERT_EQ(part.kind(), Picture::Kind::Region) << i;
            ASSERT_EQ(part.region().shape().vertices().front().first, static_cast<float>(i)) << i;
        }
        const Picture rest = throughLower ? p.lower() : p.upper();
        p = rest;
    }
    EXPECT_EQ(p.kind(), Picture::Kind::EmptyPic);
}

TEST(DeepBehaviors, OverManyOfAMillionPictureBehavioursSamplesAndFrees) {
    Leaves leaves;
    std::vector<Behavior<Picture>> bs;
    bs.reserve(kDeep);
    for (int i = 0; i < kDeep; ++i) bs.push_back(leaves.leaf(i));
    Behavior<Picture> b = overMany(bs);
    bs.clear();
    expectChain(b(0), true, true);
    EXPECT_EQ(leaves.next, kDeep);
    EXPECT_EQ(leaves.wrong, 0);
    // Freed without being sampled again, and a second one never sampled.
    b = lift0(Picture::EmptyPic());
    for (int i = 0; i < kDeep; ++i) bs.push_back(leaves.leaf(i));
    Behavior<Picture> unsampled = overMany(bs);
    bs.clear();
}

TEST(DeepBehaviors, OverNestedAMillionDeepOnEitherSideSamplesAndFrees) {
    for (bool throughLower : {false, true}) {
        Leaves leaves;
        // Nested through the upper side, the first leaf is innermost and
        // sampled first; through the lower side the first leaf is outermost.
        Behavior<Picture> b = empty<Behavior<Picture>>();
        if (throughLower) {
            std::vector<Behavior<Picture>> bs;
            for (int i = 0; i < kDeep; ++i) bs.push_back(leaves.leaf(i));
            for (auto it = bs.rbegin(); it != bs.rend(); ++it) b = over(*it, b);
        } else {
            for (int i = 0; i < kDeep; ++i) b = over(b, leaves.leaf(i));
        }
        expectChain(b(0), throughLower, throughLower);
        EXPECT_EQ(leaves.wrong, 0) << throughLower;
    }
}

TEST(DeepBehaviors, AMillionNestedTurnsSampleAndFree) {
    const Picture start = triangleAt(0.25f);
    Behavior<Picture> b = lift0(start);
    for (int i = 0; i < kDeep; ++i) b = turn(0.001f, b);
    // The innermost turn first, as nested calls would.
    Picture want = start;
    for (int i = 0; i < kDeep; ++i) want = turn(0.001f, want);
    EXPECT_EQ(pavo::show(b(2)), pavo::show(want));
    b = lift0(start);
    for (int i = 0; i < kDeep; ++i) b = turn(0.001f, b);  // freed unsampled at the end
}

// Chains of the other nodes a million deep, through values of more than one
// type: each builder gives the chain and the value it must have at t = 1.
struct Chain {
    const char* name;
    std::function<std::pair<Behavior<float>, float>()> build;
};

const Chain chains[] = {
    {"lift1 through float and int",
     [] {
         Behavior<float> b = animation::time;
         for (int i = 0; i < kDeep / 2; ++i) {
             Behavior<std::int64_t> n =
                 lift1([](float x) { return static_cast<std::int64_t>(x) + 1; }, b);
             b = lift1([](std::int64_t k) { return static_cast<float>(k) + 1; }, n);
         }
         return std::pair{b, 1.0f + static_cast<float>(kDeep)};
     }},
    {"arithmetic",
     [] {
         Behavior<float> b = animation::time;
         for (int i = 0; i < kDeep; ++i) b = i % 2 ? b + 1 : -b;
         // At 1: -1, 0, -0, 1, and again; kDeep is a multiple of four.
         return std::pair{b, 1.0f};
     }},
    {"timeTrans",
     [] {
         Behavior<float> b = animation::time;
         for (int i = 0; i < kDeep; ++i) b = timeTrans(animation::time + 1, b);
         return std::pair{b, 1.0f + static_cast<float>(kDeep)};
     }},
    {"cond",
     [] {
         Behavior<float> b = animation::time;
         for (int i = 0; i < kDeep; ++i)
             b = cond(animation::time > 0, b + 0, lift0(-1.0f));  // the other branch unsampled
         return std::pair{b, 1.0f};
     }},
    {"lift3, syncList and syncPair",
     [] {
         Behavior<float> b = animation::time;
         for (int i = 0; i < kDeep; ++i) {
             if (i % 3 == 0)
                 b = lift3([](float x, float y, float z) { return x + y - z; }, b, lift0(2.0f),
                           lift0(2.0f));
             else if (i % 3 == 1)
                 b = lift1([](const std::vector<float>& v) { return v[1]; },
                           syncList(std::vector{lift0(0.0f), b}));
             else
                 b = lift1([](const std::pair<float, bool>& p) { return p.first; },
                           syncPair(std::pair{b, lift0(true)}));
         }
         return std::pair{b, 1.0f};
     }},
};

TEST(DeepBehaviors, ChainsOfEveryNodeAMillionDeepSampleAndFree) {
    for (const Chain& c : chains) {
        auto [b, want] = c.build();
        EXPECT_EQ(b(1), want) << c.name;
        EXPECT_EQ(b(1), want) << c.name << " (sampled again)";
    }
}

TEST(DeepBehaviors, AFailureDeepInsideEndsTheSamplingAndLeavesNothing) {
    Behavior<Picture> b = Beh([](Time) -> Picture { pavo::fail("leaf"); });
    for (int i = 0; i < kDeep; ++i) b = over(b, lift0(triangleAt(0)));
    EXPECT_THROW(b(0), pavo::Failure);
    EXPECT_THROW(b(0), pavo::Failure);
}

// ---- the stack a sampling takes --------------------------------------------------

// A nest of one kind of node, through one of its parts: what sampling it at
// t = 1 takes of the stack at its deepest (measured at the leaf, below the
// sampling call), how often the leaf was called, and the value.
struct Probe {
    std::uintptr_t lowest = UINTPTR_MAX;
    int calls = 0;
};

struct StackUse {
    std::uintptr_t bytes;
    int calls;
    float value;
};

// Every wrap keeps the value 1 of the leaf below it, and computes on it
// after sampling it (a node that only passes on a part's value, timeTrans's
// or cond's, is wrapped in a lift that adds 0): a call that returns its
// part's call as it is can be made in place of it by an optimising compiler,
// and would take no stack however deep.
struct Nest {
    const char* name;
    std::function<Behavior<float>(const Behavior<float>&)> wrap;
};

Behavior<float> passedOn(const Behavior<float>& b) {
    return lift1([](float x) { return x + 0.0f; }, b);
}

const Nest nests[] = {
    {"lift1", [](const Behavior<float>& b) { return lift1([](float x) { return x + 0.0f; }, b); }},
    {"lift2, first",
     [](const Behavior<float>& b) {
         return lift2([](float x, float) { return x + 0.0f; }, b, lift0(0.0f));
     }},
    {"lift2, second",
     [](const Behavior<float>& b) {
         return lift2([](float, float y) { return y + 0.0f; }, lift0(0.0f), b);
     }},
    {"lift3, first",
     [](const Behavior<float>& b) {
         return lift3([](float x, float, float) { return x + 0.0f; }, b, lift0(0.0f), lift0(0.0f));
     }},
    {"lift3, second",
     [](const Behavior<float>& b) {
         return lift3([](float, float y, float) { return y + 0.0f; }, lift0(0.0f), b, lift0(0.0f));
     }},
    {"lift3, third",
     [](const Behavior<float>& b) {
         return lift3([](float, float, float z) { return z + 0.0f; }, lift0(0.0f), lift0(0.0f), b);
     }},
    {"+ on the left", [](const Behavior<float>& b) { return b + 0; }},
    {"+ on the right", [](const Behavior<float>& b) { return 0 + b; }},
    {"timeTrans, the behaviour",
     [](const Behavior<float>& b) { return passedOn(timeTrans(animation::time, b)); }},
    {"timeTrans, the time", [](const Behavior<float>& b) { return timeTrans(b, animation::time); }},
    {"cond, the test",
     [](const Behavior<float>& b) { return cond(b > lift0(0.0f), lift0(1.0f), lift0(-1.0f)); }},
    {"cond, the first branch",
     [](const Behavior<float>& b) { return passedOn(cond(lift0(true), b, lift0(-1.0f))); }},
    {"cond, the second branch",
     [](const Behavior<float>& b) { return passedOn(cond(lift0(false), lift0(-1.0f), b)); }},
    {"syncList",
     [](const Behavior<float>& b) {
         return lift1([](const std::vector<float>& v) { return v[1] + 0.0f; },
                      syncList(std::vector{lift0(0.0f), b, lift0(0.0f)}));
     }},
    {"syncPair, first",
     [](const Behavior<float>& b) {
         return lift1([](const std::pair<float, bool>& p) { return p.first + 0.0f; },
                      syncPair(std::pair{b, lift0(true)}));
     }},
    {"syncPair, second",
     [](const Behavior<float>& b) {
         return lift1([](const std::pair<bool, float>& p) { return p.second + 0.0f; },
                      syncPair(std::pair{lift0(true), b}));
     }},
};

[[gnu::noinline]] std::uintptr_t here() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

StackUse stackOf(const Nest& n, int depth) {
    auto probe = std::make_shared<Probe>();
    Behavior<float> b = Beh([probe](Time) {
        probe->lowest = std::min(probe->lowest, here());
        ++probe->calls;
        return 1.0f;
    });
    for (int i = 0; i < depth; ++i) b = n.wrap(b);
    const std::uintptr_t top = here();
    const float v = b(1);
    return {top - probe->lowest, probe->calls, v};
}

TEST(DeepBehaviors, SamplingTakesTheSameStackAtAnyDepth) {
    // Just past the depth where sampling leaves nested calls, and far past
    // it: a node kind that went on calling its parts one inside another
    // would take a hundred times more at the second. (Not so far that it
    // would overflow the stack: the count, not a crash, tells.)
    for (const Nest& n : nests) {
        const StackUse shallow = stackOf(n, 40), deep = stackOf(n, 4000);
        EXPECT_EQ(shallow.value, 1.0f) << n.name;
        EXPECT_EQ(deep.value, 1.0f) << n.name;
        EXPECT_EQ(shallow.calls, 1) << n.name;
        EXPECT_EQ(deep.calls, 1) << n.name;
        EXPECT_LE(deep.bytes, shallow.bytes + 16 * 1024)
            << n.name << ": " << shallow.bytes << " bytes at 40 levels, " << deep.bytes
            << " at 4000";
    }
}

// ---- a thousand deep, against the recursive definitions -----------------------------

// The reference: each node a closure that samples its parts by calling them.
using Ref = std::function<Picture(Time)>;
using RefF = std::function<float(Time)>;

// What the user's functions were called with, in order.
using Log = std::vector<std::string>;

std::string num(float x) { return std::to_string(x); }

// One random behaviour of pictures kShallow levels deep, built twice: with
// the library and as the reference. The deep side is chosen at random at
// every level; the other parts are fresh leaves, so nothing is sampled twice
// over through sharing.
struct Pair {
    Behavior<Picture> b;
    Ref ref;
};

struct Builder {
    std::mt19937 rng;
    Log* log;

    Picture leafValue(int id, Time t) {
        log->push_back("leaf " + std::to_string(id) + " at " + num(t));
        const float x = static_cast<float>(id % 7) + t;
        return Picture::Region(static_cast<pavo::Color>(id % 8),
                               Region::Shape(Shape::Polygon({{x, 0}, {1, x}, {0, 1}})));
    }
    Pair leaf() {
        const int id = static_cast<int>(rng() % 1000);
        auto f = [this, id](Time t) { return leafValue(id, t); };
        return {Beh(f), f};
    }
    Behavior<float> floatLeaf(int id) {
        return Beh([this, id](Time t) {
            log->push_back("float " + std::to_string(id) + " at " + num(t));
            return t * 0.5f + static_cast<float>(id);
        });
    }
    RefF floatRef(int id) {
        return [this, id](Time t) {
            log->push_back("float " + std::to_string(id) + " at " + num(t));
            return t * 0.5f + static_cast<float>(id);
        };
    }

    Pair step(Pair deep) {
        const bool deepFirst = rng() % 2;
        Pair other = leaf();
        Pair& a = deepFirst ? deep : other;
        Pair& b = deepFirst ? other : deep;
        Log* lg = log;
        switch (rng() % 8) {
        case 0:
            return {over(a.b, b.b), [x = a.ref, y = b.ref](Time t) {
                        Picture p = x(t);
                        Picture q = y(t);
                        return Picture::Over(p, q);
                    }};
        case 1: {
            const float th = static_cast<float>(rng() % 100) / 50.0f;
            return {turn(th, deep.b), [th, x = deep.ref](Time t) { return turn(th, x(t)); }};
        }
        case 2: {
            auto f = [lg](const Picture& p, const Picture& q) {
                lg->push_back("lift2");
                return Picture::Over(q, p);
            };
            return {lift2(f, a.b, b.b), [f, x = a.ref, y = b.ref](Time t) {
                        Picture p = x(t);
                        Picture q = y(t);
                        return f(p, q);
                    }};
        }
        case 3: {
            const int id = static_cast<int>(rng() % 100);
            auto f = [lg](float th, const Picture& p) {
                lg->push_back("turn by " + num(th));
                return turn(th, p);
            };
            return {lift2(f, floatLeaf(id), deep.b), [f, th = floatRef(id), x = deep.ref](Time t) {
                        float u = th(t);
                        Picture p = x(t);
                        return f(u, p);
                    }};
        }
        case 4: {
            const int id = static_cast<int>(rng() % 100);
            Behavior<float> shift = floatLeaf(id) + animation::time;
            RefF shiftRef = [th = floatRef(id)](Time t) {
                float u = th(t);
                return u + t;
            };
            return {timeTrans(shift, deep.b),
                    [shiftRef, x = deep.ref](Time t) { return x(shiftRef(t)); }};
        }
        case 5: {
            const int id = static_cast<int>(rng() % 100);
            const float k = static_cast<float>(id) + 1.0f;
            return {cond(floatLeaf(id) > lift0(k), a.b, b.b),
                    [k, p = floatRef(id), x = a.ref, y = b.ref](Time t) {
                        return p(t) > k ? x(t) : y(t);
                    }};
        }
        case 6: {
            Pair c = leaf();
            auto f = [lg](const std::vector<Picture>& ps) {
                lg->push_back("list of " + std::to_string(ps.size()));
                return overMany(ps);
            };
            return {lift1(f, syncList(std::vector{a.b, b.b, c.b})),
                    [f, x = a.ref, y = b.ref, z = c.ref](Time t) {
                        std::vector<Picture> ps;
                        ps.push_back(x(t));
                        ps.push_back(y(t));
                        ps.push_back(z(t));
                        return f(ps);
                    }};
        }
        default: {
            Pair c = leaf();
            auto f = [lg](const Picture& p, const Picture& q, const Picture& r) {
                lg->push_back("lift3");
                return Picture::Over(r, Picture::Over(p, q));
            };
            return {lift3(f, a.b, b.b, c.b), [f, x = a.ref, y = b.ref, z = c.ref](Time t) {
                        Picture p = x(t);
                        Picture q = y(t);
                        Picture r = z(t);
                        return f(p, q, r);
                    }};
        }
        }
    }
};

std::string text(const Picture& p) {
    std::string out;
    try {
        geo::showsPrec(out, 0, p);
    } catch (const pavo::Failure& f) {
        out += "<failure " + std::string(f.what()) + ">";
    }
    return out;
}

TEST(DeepBehaviors, ThousandLevelBehavioursSampleLikeTheRecursiveDefinitions) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Log log;
        Builder build{std::mt19937(seed), &log};
        Pair p = build.leaf();
        for (int i = 0; i < kShallow; ++i) p = build.step(std::move(p));
        for (Time t : {0.0f, 1.5f, -3.0f}) {
            log.clear();
            const std::string got = text(p.b(t));
            const Log gotLog = log;
            log.clear();
            EXPECT_EQ(got, text(p.ref(t))) << seed << " at " << t;
            EXPECT_EQ(gotLog, log) << seed << " at " << t;
        }
    }
}

// ---- Fun ----------------------------------------------------------------------------

// Composition as it is defined, each step calling the next (the parts held
// by handle, so that building the reference is not quadratic).
Fun<std::int64_t> refOver(const Fun<std::int64_t>& a, const Fun<std::int64_t>& b) {
    auto pa = std::make_shared<const Fun<std::int64_t>>(a);
    auto pb = std::make_shared<const Fun<std::int64_t>>(b);
    return {[pa, pb](std::int64_t x) { return (*pa)((*pb)(x)); }};
}

TEST(DeepFun, OverManyOfAHundredThousandFunsBuildsAndApplies) {
    const int n = 100000;
    std::vector<int> calls;
    std::vector<Fun<std::int64_t>> fs;
    for (int i = 0; i < n; ++i)
        fs.push_back({[&calls, i](std::int64_t x) {
            calls.push_back(i);
            return x * 3 % 1000003 + i;
        }});
    const Fun<std::int64_t> f = overMany(fs);
    std::int64_t want = 5;
    for (int i = n - 1; i >= 0; --i) want = want * 3 % 1000003 + i;  // the last applied first
    EXPECT_EQ(f(5), want);
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(calls[i], n - 1 - i);
}

TEST(DeepFun, NestedOversOfAnyShapeApplyLikeTheRecursiveDefinition) {
    std::mt19937 rng(3);
    for (int round = 0; round < 10; ++round) {
        std::vector<int> calls, refCalls;
        auto fun = [](std::vector<int>& log, int i) {
            return Fun<std::int64_t>{[&log, i](std::int64_t x) {
                log.push_back(i);
                return x * 7 % 10007 + i;
            }};
        };
        Fun<std::int64_t> f = fun(calls, 0), r = fun(refCalls, 0);
        for (int i = 1; i < kShallow; ++i) {
            Fun<std::int64_t> g = fun(calls, i), h = fun(refCalls, i);
            switch (rng() % 3) {
            case 0: f = over(f, g), r = refOver(r, h); break;
            case 1: f = over(g, f), r = refOver(h, r); break;
            default:
                f = overMany(std::vector{g, f, g}),
                r = refOver(h, refOver(r, refOver(h, empty<Fun<std::int64_t>>())));
            }
        }
        EXPECT_EQ(f(1), r(1)) << round;
        EXPECT_EQ(calls, refCalls) << round;
    }
}

TEST(DeepFun, AMillionNestedOversApplyAndFree) {
    Fun<std::int64_t> f = empty<Fun<std::int64_t>>();
    const Fun<std::int64_t> inc{[](std::int64_t x) { return x + 1; }};
    for (int i = 0; i < kDeep; ++i) f = i % 2 ? over(f, inc) : over(inc, f);
    EXPECT_EQ(f(0), kDeep);
    // A behaviour of such a function samples to it, and over behaviours of
    // Funs composes them.
    const Behavior<Fun<std::int64_t>> b = over(lift0(f), lift0(inc));
    EXPECT_EQ(b(0)(1), kDeep + 2);
}

TEST(DeepLists, OverManyOfManyListsConcatenatesInOrder) {
    std::vector<std::vector<int>> xs;
    for (int i = 0; i < kDeep; ++i) xs.push_back(i % 3 ? std::vector{i} : std::vector<int>{});
    const std::vector<int> all = overMany(xs);
    std::vector<int> want;
    for (int i = 0; i < kDeep; ++i)
        if (i % 3) want.push_back(i);
    EXPECT_EQ(all, want);
}

}  // namespace
}  // namespace animation
