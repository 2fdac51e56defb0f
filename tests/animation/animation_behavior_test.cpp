/*
 * Checks functions of time: building them from constants and plain functions, sampling them at
 * chosen times, changing the time they see, choosing between two, and gathering them into lists
 * and pairs. Counters and order logs captured by reference inside the sampled lambdas reveal when,
 * and in what order, arguments run. Operations that must end the process go through
 * sarntest::runChild, and the parent then inspects the exit code and captured output. Float
 * results are compared exactly, with no tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "describe.h"
#include "sarn/animation/Animation.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"
#include "support/child.h"

namespace animation {
namespace {

using geo::Picture;
using geo::Region;
using geo::Shape;

// The size test must come first: the subtraction is unsigned and would wrap if s were shorter than
// tail. Callers match only the end of the error text, so whatever precedes the message is free to
// vary.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A behaviour of time that notes every time it is sampled.
Behavior<Time> counted(int& n) {
    // n is held by reference, so the caller's counter has to outlive the returned behaviour.
    return Beh([&n](Time t) {
        ++n;
        return t;
    });
}

TEST(Lift, ConstantAtEveryTime) {
    Behavior<int> five = lift0(5);
    for (Time t : {-3.5f, 0.0f, 1e9f}) EXPECT_EQ(five(t), 5);
}

TEST(Lift, ArgumentsSampledAtTheSameTimeInOrder) {
    std::vector<char> order;
    auto tagged = [&](char c) {
        return Beh([&order, c](Time t) {
            order.push_back(c);
            return t;
        });
    };
    // At time 1 the sum is 100 + 10 + 1 = 111, which cannot tell the arguments apart; the order
    // log does that.
    auto b = lift3([](float x, float y, float z) { return x * 100 + y * 10 + z; }, tagged('a'),
                   tagged('b'), tagged('c'));
    EXPECT_EQ(b(1.0f), 111.0f);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
    // Subtraction exposes swapped operands: at 10 the result is 10 - 1 = 9, whereas the reverse
    // would give -9.
    auto l2 = lift2([](float x, float y) { return x - y; }, time, slowTime);
    EXPECT_EQ(l2(10.0f), 9.0f);
    auto l1 = lift1([](float x) { return x > 1; }, time);
    EXPECT_TRUE(l1(2.0f));
    EXPECT_FALSE(l1(0.5f));
}

TEST(Lift, NothingIsRememberedBetweenSamplings) {
    int n = 0;
    auto b = lift1([](float x) { return 2 * x; }, counted(n));
    EXPECT_EQ(b(1.0f), 2.0f);
    EXPECT_EQ(b(1.0f), 2.0f);
    // Both samplings used the same time, so a cached result would leave the count at 1.
    EXPECT_EQ(n, 2);
}

TEST(Clock, TimeAndSlowTime) {
    EXPECT_EQ(time(2.5f), 2.5f);
    EXPECT_EQ(time(-7.0f), -7.0f);
    EXPECT_EQ(slowTime(0.0f), 0.0f);
    EXPECT_EQ(slowTime(10.0f), 1.0f);
    EXPECT_EQ(slowTime(100.0f), 10.0f);
    EXPECT_EQ(slowTime(3.0f), 0.1f * 3.0f);
}

TEST(TimeTrans, IdentityShiftAndFreeze) {
    Behavior<float> b = 3 * time + 1;
    Behavior<float> same = timeTrans(time, b);
    // A constant time transform pins b at time 3, so the answer is 3 * 3 + 1 = 10 whatever t is.
    Behavior<float> frozen = timeTrans(lift0(3.0f), b);
    Behavior<float> fast = timeTrans(8 * time, time);
    Behavior<float> shifted = timeTrans(time + 2, b);
    for (Time t : {-1.0f, 0.0f, 0.25f, 10.0f}) {
        EXPECT_EQ(same(t), b(t));
        EXPECT_EQ(frozen(t), 10.0f);
        EXPECT_EQ(fast(t), 8 * t);
        EXPECT_EQ(shifted(t), b(t + 2));
    }
}

TEST(Choice, IfFunAndCond) {
    EXPECT_EQ(ifFun(true, 1, 2), 1);
    EXPECT_EQ(ifFun(false, 1, 2), 2);
    Behavior<float> c = cond(time > 1, lift0(10.0f), lift0(20.0f));
    EXPECT_EQ(c(2.0f), 10.0f);
    // The comparison is strict, so time 1 itself takes the second branch; NaN does too, since NaN
    // > 1 is false.
    EXPECT_EQ(c(1.0f), 20.0f);
    EXPECT_EQ(c(std::numeric_limits<float>::quiet_NaN()), 20.0f);
}

TEST(Choice, CondSamplesOnlyTheChosenBranch) {
    int chosen = 0, other = 0;
    // Each branch has its own counter, so sampling both and then discarding one would be noticed.
    Behavior<float> c = cond(time > 0, counted(chosen), counted(other));
    EXPECT_EQ(c(1.0f), 1.0f);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(c(-1.0f), -1.0f);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(other, 1);
}

TEST(Choice, CondDoesNotRaiseTheOtherBranchsFailure) {
    auto r = sarntest::runChild([] {
        // The explicit return type is needed: with no return statement in the body, the lambda
        // would otherwise deduce void.
        Behavior<float> failing = Beh([](Time) -> float { pavo::fail("other branch"); });
        Behavior<float> c = cond(time > 0, time, failing);
        // Exit code 3 keeps a wrong value here distinct from the code 1 expected from the failing
        // branch.
        if (c(1.0f) != 1.0f) std::_Exit(3);
        c(-1.0f);  // now the failing branch is the chosen one
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(endsWith(r.err, ": other branch\n")) << r.err;
}

TEST(Sync, ListInOrderAndPair) {
    EXPECT_EQ(syncList(std::vector{time, slowTime})(10.0f), (std::vector<float>{10.0f, 1.0f}));
    EXPECT_TRUE(syncList(std::vector<Behavior<float>>{})(3.0f).empty());
    std::vector<int> order;
    auto tagged = [&](int k) {
        return Beh([&order, k](Time) {
            order.push_back(k);
            return k;
        });
    };
    EXPECT_EQ(syncList(std::vector{tagged(1), tagged(2), tagged(3)})(0.0f),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    auto sp = syncPair(std::pair{time, lift0(true)});
    EXPECT_EQ(sp(4.0f), std::make_pair(4.0f, true));
}

TEST(Compare, GreaterPointwise) {
    Behavior<bool> gt = time > 2;
    EXPECT_TRUE(gt(3.0f));
    EXPECT_FALSE(gt(2.0f));
    EXPECT_FALSE(gt(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE((lift0(1) > lift0(1))(0.0f));
}

TEST(Vocabulary, ShapesRegionsPictures) {
    Behavior<Shape> e = ell(1, 2);
    EXPECT_EQ(pavo::show(e(5.0f)), "Ellipse 1.0 2.0");
    EXPECT_EQ(pavo::show(shape(e)(5.0f)), "Shape (Ellipse 1.0 2.0)");
    EXPECT_EQ(red(0.0f), pavo::Red);
    EXPECT_EQ(yellow(-1.0f), pavo::Yellow);
    Behavior<Picture> pic = reg(red, shape(e));
    EXPECT_EQ(animtest::describe(pic(1.0f)), "Region Red (Shape (Ellipse 1.0 2.0))");
    Behavior<Region> moved = translate({time, 2 * time}, shape(ell(time, 1)));
    EXPECT_EQ(pavo::show(moved(1.5f)), "Translate (1.5,3.0) (Shape (Ellipse 1.5 1.0))");
}

TEST(Vocabulary, PolyShapeAnim) {
    auto pt = [](float dx) {
        // dx is captured by value because the behaviour is sampled after pt has returned.
        return lift1([dx](float t) { return geo::InchPoint{t + dx, -t}; }, time);
    };
    // At time 1, pt(0) gives (1 + 0, -1) and pt(1) gives (1 + 1, -1), in argument order.
    EXPECT_EQ(pavo::show(polyShapeAnim({pt(0), pt(1)})(1.0f)),
              "Shape (Polygon [(1.0,-1.0),(2.0,-1.0)])");
    EXPECT_EQ(pavo::show(polyShapeAnim({})(7.0f)), "Shape (Polygon [])");
}

// Equality and text both end the program, whatever the operands.
TEST(EqShow, EqualityFails) {
    for (bool negated : {false, true}) {
        auto r = sarntest::runChild([negated] {
            Behavior<float> b = time;
            // Both operands are the same object, so this also rules out a shortcut that answers by
            // identity.
            bool x = negated ? (b != b) : (b == b);
            std::printf("compared %d\n", x);
        });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(endsWith(r.err, ": Can't compare behaviors.\n")) << r.err;
    }
}

TEST(EqShow, ShowFailsWithoutSampling) {
    int n = 0;
    Behavior<float> b = counted(n);
    // The failure has to surface through a precedence argument, a list and an optional as well as
    // from a direct show.
    std::vector<std::function<std::string()>> cases = {
        [&] { return pavo::show(b); },
        [&] { return pavo::showAt(11, b); },
        [&] { return pavo::show(std::vector{b}); },
        [&] { return pavo::show(std::optional{b}); },
    };
    for (auto& text : cases) {
        auto r = sarntest::runChild([&] { std::printf("%s", text().c_str()); });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(endsWith(r.err, ": << Behavior >>\n")) << r.err;
    }
    EXPECT_EQ(n, 0);
}

TEST(EqShow, EmptyListShowsBrackets) {
    // With no element to show, the failing element text is never reached.
    EXPECT_EQ(pavo::show(std::vector<Behavior<float>>{}), "[]");
    std::string out = "x";
    // The text is appended, so the existing "x" must survive.
    showList(out, std::vector<Behavior<int>>{});
    EXPECT_EQ(out, "x[]");
}

}  // namespace
}  // namespace animation
