/*
 * Checks how pictures, lists, functions and behaviours are combined, and how points, shapes,
 * regions and pictures are rotated. Structures are mostly compared through their printed text, so
 * the nesting and the closing empty value are part of what is tested. Turning a value that cannot
 * be turned raises nothing at first; the failure appears when the result is examined. Tests that
 * trigger it therefore run in a child process, while the others keep such results unexamined.
 * Compile-time assertions at the end fix which types may be combined or turned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "describe.h"
#include "sarn/animation/Animation.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"
#include "support/child.h"

namespace animation {
namespace {

using animtest::describe;
using geo::InchPoint;
using geo::Picture;
using geo::Region;
using geo::Shape;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Both trailing newlines belong to the expected ending, so dropping one makes endsWith return
// false.
const std::string turnFailure = ": Non-exhaustive patterns in function turn\n\n";

Picture redBox() { return Picture::Region(pavo::Red, Region::Shape(Shape::Rectangle(1, 2))); }
Picture blueDot() { return Picture::Region(pavo::Blue, Region::Shape(Shape::Ellipse(1, 1))); }
Picture greenTri() { return Picture::Region(pavo::Green, Region::Shape(Shape::RtTriangle(1, 1))); }

// These texts must be kept in step with the three builders above: a changed colour or size there
// needs the same change here.
const std::string R = "Region Red (Shape (Rectangle 1.0 2.0))";
const std::string B = "Region Blue (Shape (Ellipse 1.0 1.0))";
const std::string G = "Region Green (Shape (RtTriangle 1.0 1.0))";

TEST(OverMany, Pictures) {
    EXPECT_EQ(describe(overMany(std::vector<Picture>{})), "EmptyPic");
    // The fold ends in the empty value, so even a single picture is wrapped in an Over with
    // EmptyPic. The two-argument over below adds no such ending.
    EXPECT_EQ(describe(overMany(std::vector{redBox()})), "Over (" + R + ") (EmptyPic)");
    EXPECT_EQ(describe(overMany(std::vector{redBox(), blueDot(), greenTri()})),
              "Over (" + R + ") (Over (" + B + ") (Over (" + G + ") (EmptyPic)))");
    EXPECT_EQ(describe(over(redBox(), blueDot())), "Over (" + R + ") (" + B + ")");
}

TEST(OverMany, Lists) {
    using L = std::vector<int>;
    EXPECT_EQ(overMany(std::vector<L>{}), L{});
    EXPECT_EQ(overMany(std::vector<L>{{1, 2}, {3}}), (L{1, 2, 3}));
    // Empty lists leave no trace in the result, unlike EmptyPic, which stays visible in a combined
    // picture.
    EXPECT_EQ(overMany(std::vector<L>{{}, {4}, {}, {5, 6}}), (L{4, 5, 6}));
}

TEST(OverMany, FunctionsComposeLastFirst) {
    Fun<int> f{[](int x) { return x + 1; }};
    Fun<int> g{[](int x) { return x * 10; }};
    // Combining no functions yields the identity, so 7 comes back unchanged.
    EXPECT_EQ(overMany(std::vector<Fun<int>>{})(7), 7);
    // The last function runs first: 2 * 10 + 1 = 21. Swapping the two, as in the next line, gives
    // (2 + 1) * 10 = 30.
    EXPECT_EQ(overMany(std::vector{f, g})(2), 21);  // f(g(2))
    EXPECT_EQ(over(g, f)(2), 30);                   // g(f(2))
    EXPECT_EQ(empty<Fun<std::string>>()("same"), "same");
}

TEST(OverMany, BehavioursOfPictures) {
    using BP = Behavior<Picture>;
    EXPECT_EQ(describe(overMany(std::vector<BP>{})(3.0f)), "EmptyPic");
    BP moving = reg(red, translate({time, 0}, shape(lift0(Shape::Rectangle(1, 1)))));
    BP b = overMany(std::vector{moving, lift0(blueDot())});
    EXPECT_EQ(describe(b(2.0f)),
              "Over (Region Red (Translate (2.0,0.0) (Shape (Rectangle 1.0 1.0)))) (Over (" + B +
                  ") (EmptyPic))");
    // Behaviours of lists combine pointwise too.
    Behavior<std::vector<float>> l =
        over(syncList(std::vector{time}), syncList(std::vector{2 * time}));
    // At 1.5 the two one-element lists are [1.5] and [3.0], joined in argument order.
    EXPECT_EQ(l(1.5f), (std::vector<float>{1.5f, 3.0f}));
}

TEST(PictureAnimations, EmptyOverOverMany) {
    // The picture switches strictly after time 1, so samples at 2 and 0 show that the time reaches
    // the animation.
    PictureAnimation a = [](Time t) { return t > 1 ? redBox() : blueDot(); };
    EXPECT_EQ(describe(emptyA(5.0f)), "EmptyPic");
    // overA is used in two forms: with a time it gives a picture at once, without one it gives an
    // animation to sample later.
    EXPECT_EQ(describe(overA(a, emptyA, 2.0f)), "Over (" + R + ") (EmptyPic)");
    EXPECT_EQ(describe(overA(a, a)(0.0f)), "Over (" + B + ") (" + B + ")");
    EXPECT_EQ(describe(overManyA({})(1.0f)), "EmptyPic");
    EXPECT_EQ(describe(overManyA({a, emptyA, a})(2.0f)),
              "Over (" + R + ") (Over (EmptyPic) (Over (" + R + ") (EmptyPic)))");
}

TEST(Examples, PAndM) {
    EXPECT_EQ(describe(p), "EmptyPic");
    for (Time t : {0.0f, -4.0f, 100.0f})
        EXPECT_EQ(describe(m(t)), "Over (Over (EmptyPic) (EmptyPic)) (EmptyPic)");
}

TEST(Rotate, ExactResults) {
    struct Case {
        float theta;
        InchPoint in, want;
    };
    // These are the floats nearest to the true values, both slightly too large, so results that
    // would ideally be zero come out tiny. For (1, 0) at halfPi the result is (cos, -sin) =
    // (-4.371139e-8, -1): a positive angle turns clockwise with y pointing up.
    const float halfPi = 1.5707964f, pi = 3.14159274f;
    for (const Case& c : std::vector<Case>{
             {0.0f, {1.0f, 0.0f}, {1.0f, 0.0f}},
             {0.0f, {-2.5f, 7.25f}, {-2.5f, 7.25f}},
             {halfPi, {1.0f, 0.0f}, {-4.371139e-8f, -1.0f}},
             {pi, {1.0f, 0.0f}, {-1.0f, 8.742278e-8f}},
             {halfPi, {0.0f, 1.0f}, {1.0f, -4.371139e-8f}},
         }) {
        EXPECT_EQ(rotate(c.theta, c.in), c.want) << c.theta;
    }
    // The order of operations: (x*c) + (y*s), (y*c) - (x*s), each rounded.
    const float th = 0.7f, x = 1.3f, y = -2.9f;
    // volatile keeps the compiler from folding the sine and cosine at build time, where the last
    // bit could differ from the library's run-time result.
    volatile float vth = th;
    const float s = ::sinf(vth), co = ::cosf(vth);
    // Naming the products spells out a rounding for each before the sum is rounded. A fused
    // multiply-add rounds once and could differ in the last bit, which the exact comparison would
    // reject.
    const float xc = x * co, ys = y * s, yc = y * co, xs = x * s;
    EXPECT_EQ(rotate(th, {x, y}), InchPoint(xc + ys, yc - xs));
}

TEST(Turn, PolygonsRegionsPictures) {
    const float halfPi = 1.5707964f;
    Shape tri = Shape::Polygon({{1, 0}, {0, 1}, {0, 0}});
    Shape t = turn(halfPi, tri);
    // ASSERT stops the test here, because reading vertices only makes sense once the shape is
    // known to be a polygon.
    ASSERT_EQ(t.kind(), Shape::Kind::Polygon);
    EXPECT_EQ(t.vertices(), (std::vector<InchPoint>{rotate(halfPi, {1, 0}), rotate(halfPi, {0, 1}),
                                                    rotate(halfPi, {0, 0})}));
    EXPECT_TRUE(turn(2.0f, Shape::Polygon({})).vertices().empty());
    // Two turns round twice; they are not one turn by the sum.
    Shape twice = turn(0.3f, turn(0.4f, tri));
    EXPECT_EQ(twice.vertices()[0], rotate(0.3f, rotate(0.4f, {1, 0})));

    Region r = turn(halfPi, Region::Shape(tri));
    EXPECT_EQ(pavo::show(r), "Shape (" + pavo::show(t) + ")");

    Picture pic =
        Picture::Over(Picture::Region(pavo::Cyan, Region::Shape(tri)), Picture::EmptyPic());
    Picture tp = turn(halfPi, pic);
    // Turning descends through both sides of Over, keeps the colour, and leaves EmptyPic as it is.
    EXPECT_EQ(describe(tp), "Over (Region Cyan (" + pavo::show(r) + ")) (EmptyPic)");
    for (float th : {0.0f, 1.0f, -3.0f})
        EXPECT_EQ(describe(turn(th, Picture::EmptyPic())), "EmptyPic");
}

TEST(Turn, BehaviourByAFixedAngle) {
    Behavior<Region> moving = polyShapeAnim({lift1([](float t) { return InchPoint{t, 0}; }, time)});
    Behavior<Region> turned = turn(1.0f, moving);
    for (Time t : {0.5f, 2.0f})
        EXPECT_EQ(turned(t).shape().vertices(), (std::vector<InchPoint>{rotate(1.0f, {t, 0})}));
    // A time-varying angle is lift2 of turn.
    auto byTime = lift2([](float a, const Region& v) { return turn(a, v); }, time, moving);
    // At time 2 both the angle and the point come from the same sample: (2, 0) turned by 2.
    EXPECT_EQ(byTime(2.0f).shape().vertices(), (std::vector<InchPoint>{rotate(2.0f, {2.0f, 0})}));
}

TEST(Turn, UnturnableValuesFailOnlyWhenExamined) {
    // Turning succeeds; the picture's structure and colour are there at once.
    Region moved = Region::Translate({1, 0}, Region::Shape(Shape::Polygon({{0, 0}})));
    Picture tp = turn(0.5f, Picture::Region(pavo::Magenta, moved));
    ASSERT_EQ(tp.kind(), Picture::Kind::Region);
    EXPECT_EQ(tp.color(), pavo::Magenta);
    // Never examined: nothing is raised.
    Shape unseen = turn(0.5f, Shape::Ellipse(1, 1));
    // Turning an already unturnable result must stay silent too, so the outer turn may not look at
    // the inner one.
    Region unseen2 = turn(0.5f, turn(0.1f, Region::Empty()));
    Behavior<Shape> unseen3 = turn(0.5f, ell(1, 1));
    (void)unseen, (void)unseen2, (void)unseen3;
}

TEST(Turn, FailureMessages) {
    // Each way of examining an unturnable result, in a process of its own.
    struct Case {
        const char* what;
        std::function<void()> body;
    };
    std::vector<Case> cases = {
        {"rectangle's kind", [] { (void)turn(1.0f, Shape::Rectangle(1, 1)).kind(); }},
        {"ellipse shown", [] { std::puts(pavo::show(turn(1.0f, Shape::Ellipse(1, 1))).c_str()); }},
        {"triangle in a region",
         [] { std::puts(pavo::show(turn(1.0f, Region::Shape(Shape::RtTriangle(1, 1)))).c_str()); }},
        {"translated region in a picture",
         [] {
             // Building the picture and fetching its region succeed; asking for the region's kind
             // is what triggers the failure.
             Picture tp =
                 turn(1.0f, Picture::Region(pavo::Red, Region::Translate({1, 0}, Region::Empty())));
             (void)tp.region().kind();
         }},
        {"turned twice", [] { (void)turn(1.0f, turn(1.0f, Region::Empty())).kind(); }},
        {"behaviour sampled",
         [] {
             // The region is a Shape; its shape is the one that fails.
             Region r = turn(1.0f, shape(ell(1, 1)))(0.0f);
             // Reaching the Shape kind without failing is part of the check; exit code 3 marks a
             // wrong kind, apart from the expected 1.
             if (r.kind() != Region::Kind::Shape) std::_Exit(3);
             (void)r.shape().kind();
         }},
    };
    for (const Case& c : cases) {
        auto r = sarntest::runChild(c.body);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        // Several cases print their result, so empty output confirms that no text was produced
        // before the failure.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_TRUE(endsWith(r.err, turnFailure)) << c.what << ": " << r.err;
        // The ending holds only the message, so the source name and opening bracket are searched
        // for separately.
        EXPECT_NE(r.err.find(": Animation:("), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST(Interfaces, ResolvedAtCompileTime) {
    static_assert(Combine<Picture> && Combine<std::vector<int>> && Combine<Fun<float>>);
    // Support carries through nested behaviours: it depends on the innermost type, which is why
    // Behavior<float> is refused below.
    static_assert(Combine<Behavior<Picture>> && Combine<Behavior<Behavior<std::vector<int>>>>);
    static_assert(!Combine<Region> && !Combine<Behavior<float>>);
    static_assert(Turnable<Shape> && Turnable<Region> && Turnable<Picture>);
    static_assert(Turnable<Behavior<Picture>> && !Turnable<Behavior<float>> && !Turnable<float>);
}

}  // namespace
}  // namespace animation
