// Deep demand on the paddle ball: its position at sample 1,000,000, asked for
// first, equals the one read in order.
#include <gtest/gtest.h>

#include "reactive/Sarn.h"
#include "reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

TEST(Deep, BallPositionOfAMillionFirstEqualsInOrder) {
    constexpr std::size_t kDeep = 1000000;
    Ball first = paddleBall(1.0f);
    const float direct = first.y(endlessTicks()).at(kDeep);
    Ball second = paddleBall(1.0f);
    Reader<float> r(second.y(endlessTicks()));
    float inOrder = 0;
    for (std::size_t k = 0; k <= kDeep; ++k) {
        ASSERT_TRUE(r.next());
        inOrder = r.value();
    }
    EXPECT_EQ(direct, inOrder);
    // The ball fell out of the box long ago: far below the window.
    EXPECT_LT(direct, -1000.0f);
}
