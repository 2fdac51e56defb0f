// The picture vocabulary. (The paddle-ball scene sampled offline is in
// tests/demos.)
#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;
using geo::Picture;
using geo::Region;
using geo::Shape;

TEST(Pictures, BuildersMakeTheGeometricValues) {
    InputStreams none = ticksAt({});
    // The expected value is built directly from the geometric constructors, and the two are
    // compared by their shown text.
    EXPECT_EQ(pavo::show(ell(1.0f, 2.0f)(none).at(0)),
              pavo::show(Region::Shape(Shape::Ellipse(1.0f, 2.0f))));
    EXPECT_EQ(pavo::show(rec(4.4f, 0.05f)(none).at(0)),
              pavo::show(Region::Shape(Shape::Rectangle(4.4f, 0.05f))));
    EXPECT_EQ(pavo::show(shape(constB(Shape::RtTriangle(1, 2)))(none).at(0)),
              pavo::show(Region::Shape(Shape::RtTriangle(1, 2))));
    // Constant pictures go on for ever, even on empty input.
    Picture p = paint(red, ell(0.2f, 0.2f))(none).at(1000);
    EXPECT_EQ(pavo::show(p),
              pavo::show(Picture::Region(pavo::Red, Region::Shape(Shape::Ellipse(0.2f, 0.2f)))));
    // The order of the arguments is kept: the first picture given to over is the first in
    // Picture::Over.
    EXPECT_EQ(pavo::show(over(paint(blue, rec(1, 1)), paint(green, rec(2, 2)))(none).at(0)),
              pavo::show(Picture::Over(
                  Picture::Region(pavo::Blue, Region::Shape(Shape::Rectangle(1, 1))),
                  Picture::Region(pavo::Green, Region::Shape(Shape::Rectangle(2, 2))))));
    // Each colour name is a behaviour, so it is applied and read, here at sample 3 of an empty
    // input.
    for (auto [b, c] : {std::pair{red, pavo::Red},
                        {blue, pavo::Blue},
                        {yellow, pavo::Yellow},
                        {green, pavo::Green},
                        {white, pavo::White},
                        {black, pavo::Black}})
        EXPECT_EQ(b(none).at(3), c);
}

TEST(Pictures, TranslateAndMoveAgreeAndEndWithTheirArguments) {
    InputStreams in = ticksAt({1, 2, 3});
    Behavior<geo::Region> r = ell(sarn::time, 0.5f);
    // translate takes the offset as two behaviours, move as one behaviour of pairs; both describe
    // (t, -t).
    auto a = translate({sarn::time, -sarn::time}, r)(in);
    auto b = move(lift1([](float t) { return std::pair<float, float>(t, -t); }, sarn::time), r)(in);
    // The constant 0.5 is endless, so it is the time stream that ends the picture after three
    // samples.
    EXPECT_FALSE(a.has(3));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(pavo::show(a.at(k)), pavo::show(b.at(k)));
    // At sample 1 the time is 2, which sets both the offset (2, -2) and the ellipse's first
    // radius, while the second stays 0.5.
    EXPECT_EQ(pavo::show(a.at(1)),
              pavo::show(Region::Translate({2, -2}, Region::Shape(Shape::Ellipse(2, 0.5f)))));
}
