// The shared walking machinery on its own: the order steps run in, the
// order a fold computes parts in, the text walk, and the teardown of a long
// chain of nodes of two kinds through the one worklist.
#include "sarn/graphics/detail/worklist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sarn/graphics/detail/show_tree.h"
#include "sarn/graphics/detail/teardown.h"
#include "sarn/graphics/detail/tree_fold.h"

using namespace pavo::detail;

namespace {

// A binary tree node for the tests: a leaf has a name and no parts.
struct T {
    std::string name;
    std::shared_ptr<const T> l, r;
};
std::shared_ptr<const T> leaf(std::string n) {
    return std::make_shared<const T>(T{std::move(n), {}, {}});
}
std::shared_ptr<const T> node(std::string n, std::shared_ptr<const T> l,
                              std::shared_ptr<const T> r) {
    return std::make_shared<const T>(T{std::move(n), std::move(l), std::move(r)});
}

}  // namespace

TEST(Worklist, ThenRunsStepsInTheOrderWrittenBeforeOlderOnes) {
    Worklist<int> w(1);
    std::vector<int> seen;
    w.run([&](int s, Worklist<int>& next) {
        seen.push_back(s);
        if (s == 1) next.then(2, 5);
        if (s == 2) next.then(3, 4);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(w.empty());
}

TEST(Worklist, AnExceptionLeavesTheRestUnrun) {
    Worklist<int> w;
    w.then(1, 2, 3);
    std::vector<int> seen;
    EXPECT_THROW(w.run([&](int s, Worklist<int>&) {
        seen.push_back(s);
        if (s == 2) throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(TreeFold, PartsAreComputedInTheOrderNamedAndJoinedInThatOrder) {
    // The value of a node is "(a b)" of its parts; every visit is logged,
    // with the depth as context.
    const auto t = node("x", node("y", leaf("a"), leaf("b")), node("z", leaf("c"), leaf("d")));
    std::vector<std::string> visits;
    using Fold = TreeFold<T, int, std::string>;
    auto visit = [&](const T& n, int depth, Fold& f) {
        visits.push_back(n.name + std::to_string(depth));
        if (!n.l)
            f.give(n.name);
        else if (n.name == "z")
            f.join(1, *n.r, depth + 1, *n.l, depth + 1);  // the second part first
        else
            f.join(0, *n.l, depth + 1, *n.r, depth + 1);
    };
    auto combine = [](unsigned char op, std::string a, std::string b) {
        return "(" + a + (op ? " ~ " : " ") + b + ")";
    };
    EXPECT_EQ(Fold::run(*t, 0, visit, combine), "((a b) (d ~ c))");
    EXPECT_EQ(visits, (std::vector<std::string>{"x0", "y1", "a2", "b2", "z1", "d2", "c2"}));
    // instead: the node's value is its part's, in the part's context.
    auto hop = [](const T& n, int depth, Fold& f) {
        if (n.l)
            f.instead(*n.l, depth + 1);
        else
            f.give(n.name + std::to_string(depth));
    };
    EXPECT_EQ(Fold::run(*t, 0, hop, combine), "a2");
}

TEST(ShowTree, TextGrowsInTheOrderOfTheRecursiveForm) {
    const auto t = node("+", node("*", leaf("a"), leaf("b")), node("+", leaf("c"), leaf("d")));
    std::string out = ">";
    showTree(out, 0, *t, [&](const T& n, int d, ShowSteps<T>& w) {
        if (!n.l) {
            out += n.name;
            return;
        }
        const int p = n.name == "+" ? 6 : 7;
        showInfixSteps(out, w, d, p, n.name == "+" ? " + " : " * ", *n.l, *n.r);
    });
    EXPECT_EQ(out, ">a * b + (c + d)");
}

namespace {

// A node owning the next one, counted; two kinds, so that a release crosses
// from one kind of node to another as a picture's release reaches its
// regions.
struct Chain {
    mutable std::shared_ptr<const void> next;
    static inline long alive = 0;
    explicit Chain(std::shared_ptr<const void> n) : next(std::move(n)) { ++alive; }
    ~Chain() {
        --alive;
        releaseChild(std::move(next));
    }
};
struct Link {
    mutable std::shared_ptr<const void> a, b;
    explicit Link(std::shared_ptr<const void> x) : a(std::move(x)) { ++Chain::alive; }
    ~Link() {
        --Chain::alive;
        releaseChildren(std::move(a), std::move(b));
    }
};

}  // namespace

TEST(Teardown, AMillionNodesOwnedOneByOneAreReleasedInALoop) {
    std::shared_ptr<const void> c;
    for (int i = 0; i < 1000000; ++i) {
        if (i % 3)
            c = std::make_shared<const Chain>(std::move(c));
        else
            c = std::make_shared<const Link>(std::move(c));
    }
    EXPECT_EQ(Chain::alive, 1000000);
    c.reset();
    EXPECT_EQ(Chain::alive, 0);
}
