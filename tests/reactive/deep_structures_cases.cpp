// Every operator nested as deep as a fold over a long list makes it: applied,
// read and freed in bounded stack, and nothing left behind. A slow table:
// CTest runs it in shards (extra.cmake), one after another.
#include <gtest/gtest.h>

#include <vector>

#include "support/depth.h"
#include "tests/reactive/deep_structures.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

constexpr std::size_t kSamples = 100;

class DeepStructures : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DeepStructures, AppliedReadAndFreedAtFullDepth) {
    const DeepStructure& d = deepStructures()[GetParam()];
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    {
        const Behavior<float> b = d.make(kDeep);
        const std::vector<float> got = firstSamples(b, kSamples);
        ASSERT_EQ(got.size(), kSamples) << d.name;
        if (d.expect) {
            for (std::size_t k = 0; k < kSamples; ++k)
                ASSERT_EQ(got[k], d.expect(kDeep, k)) << d.name << " sample " << k;
        }
    }
    detail::RcObj::collectRings();
    EXPECT_EQ(detail::RcObj::live(), before) << d.name;
}

INSTANTIATE_TEST_SUITE_P(Each, DeepStructures,
                         ::testing::Range<std::size_t>(0, deepStructures().size()));

}  // namespace
