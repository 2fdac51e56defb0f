// Deep demand on the demonstrations' paddle ball: its position at sample
// 1,000,000, asked for first, equals the one read in order.
#include <gtest/gtest.h>

#include "sarn/demos/SarnEx.h"
#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Sanitized objects cost several times more: compare on fewer samples there,
// and ask for element 1,000,000 first in sarnex_million_test.
constexpr std::size_t kCompared = 300000;
#else
constexpr std::size_t kCompared = 1000000;
#endif
}  // namespace

TEST(Deep, BallPositionAskedForFirstEqualsInOrder) {
    const float direct = sarnex::ballCentre(1.0f).y(endlessTicks()).at(kCompared);
    const sarnex::BallCentre second = sarnex::ballCentre(1.0f);
    Reader<float> r(second.y(endlessTicks()));
    float inOrder = 0;
    for (std::size_t k = 0; k <= kCompared; ++k) {
        ASSERT_TRUE(r.next());
        inOrder = r.value();
    }
    EXPECT_EQ(direct, inOrder);
    // The ball fell out of the box long ago: far below the window.
    EXPECT_LT(direct, -1000.0f);
}
