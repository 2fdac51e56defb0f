// The sample-stream tests: behaviours applied to the fixed streams uas and ts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sarn/demos/Scenes.h"
#include "sarn/graphics/Show.h"

namespace {

using pavo::Color;
using sarn::InputStreams;

TEST(SampleStreams, UasAndTs) {
    const sarn::Stream<sarn::Action>& uas = sarnex::uas;
    const sarn::Stream<sarn::Time>& ts = sarnex::ts;
    for (std::size_t k = 0; k < 300; ++k) {
        const sarn::Action& a = uas.at(k);
        if (k % 3 == 1) {
            ASSERT_TRUE(a.has_value()) << k;
            const pavo::Button* b = a->getIf<pavo::Button>();
            ASSERT_NE(b, nullptr) << k;
            EXPECT_EQ(b->pt, (pavo::Point{0, 0}));
            EXPECT_TRUE(b->isLeft);
            EXPECT_TRUE(b->isDown);
        } else {
            EXPECT_FALSE(a.has_value()) << k;
        }
        ASSERT_EQ(ts.at(k), static_cast<float>(k + 1)) << k;
    }
    // Far along, the whole numbers are still exact.
    EXPECT_EQ(ts.at(99999), 100000.0f);
}

TEST(SampleStreams, Stream1) {
    EXPECT_EQ(sarnex::stream1.get(), (std::vector<Color>{pavo::Red, pavo::Red, pavo::Blue}));
}

TEST(SampleStreams, Stream2AndCounterFurtherOn) {
    const std::vector<std::int64_t> expected = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3,
                                                3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    EXPECT_EQ(sarnex::stream2.get(), expected);
    // The constant is computed once and kept.
    EXPECT_EQ(&sarnex::stream2.get(), &sarnex::stream2.get());

    // On a fresh object over the same streams counter goes on past the
    // twenty: 7 at sample 20, and one more every three samples.
    const std::vector<std::int64_t> more =
        sarnex::counter(InputStreams(sarnex::uas, sarnex::ts)).take(3000);
    ASSERT_EQ(more.size(), 3000u);
    EXPECT_EQ(std::vector<std::int64_t>(more.begin(), more.begin() + 20), expected);
    EXPECT_EQ(more[20], 7);
    for (std::size_t k = 0; k < more.size(); ++k)
        ASSERT_EQ(more[k], static_cast<std::int64_t>((k + 1) / 3)) << k;
}

TEST(SampleStreams, PbIsTheFourthPictureOfThePaddleBallScene) {
    using geo::Picture;
    using geo::Region;
    using geo::Shape;
    auto part = [](pavo::Color c, float dx, float dy, Shape s) {
        return Picture::Region(c, Region::Translate({dx, dy}, Region::Shape(s)));
    };
    // Three steps of 2.0 times the differences of 0.1, 0.2, 0.300000012,
    // 0.400000036, summed from the left: one unit in the last place above 0.6.
    const float at3 = std::nextafter(0.6f, 1.0f);
    EXPECT_EQ(at3, 0.600000083f);
    const Picture walls =
        Picture::Over(Picture::Over(part(pavo::Blue, 0.0f, 1.7f, Shape::Rectangle(4.4f, 0.05f)),
                                    part(pavo::Blue, -2.2f, 0.0f, Shape::Rectangle(0.05f, 3.4f))),
                      part(pavo::Blue, 2.2f, 0.0f, Shape::Rectangle(0.05f, 3.4f)));
    const Picture paddle = part(pavo::Red, 0.0f, -1.7f, Shape::Rectangle(0.5f, 0.05f));
    const Picture ball = part(pavo::Yellow, at3, at3, Shape::Ellipse(0.2f, 0.2f));
    const Picture expected = Picture::Over(Picture::Over(walls, paddle), ball);

    const std::string text = pavo::show(sarnex::pb.get());
    EXPECT_EQ(text, pavo::show(expected));
    EXPECT_NE(text.find("Translate (0.6000001,0.6000001) (Shape (Ellipse 0.2 0.2))"),
              std::string::npos)
        << text;
    EXPECT_EQ(&sarnex::pb.get(), &*sarnex::pb);
}

}  // namespace
