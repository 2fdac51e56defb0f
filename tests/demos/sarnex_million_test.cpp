// The demonstrations' paddle ball: its position at sample 1,000,000 asked for
// first, in a sanitized build too, where every frame is bigger: the stack
// must not grow with the element's index. (Unsanitized builds compare it with
// the position read in order, in sarnex_deep_test.)
#include <gtest/gtest.h>

#include "sarn/demos/SarnEx.h"
#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

TEST(Deep, BallPositionOfAMillionAskedForFirst) {
    const float y = sarnex::ballCentre(1.0f).y(endlessTicks()).at(1000000);
    EXPECT_LT(y, -9000.0f);
}
