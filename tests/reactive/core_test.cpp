#include <gtest/gtest.h>

#include "sarn/reactive/Sarn.h"

using namespace sarn;

TEST(Core, Smoke) {
    InputStreams in = InputStreams::fromLists({std::nullopt, std::nullopt, std::nullopt}, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(sarn::time(in).take(5), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ((sarn::time + 1.0f)(in).take(5), (std::vector<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(integral(sarn::time)(in).take(3), (std::vector<float>{0.0f, 1.0f, 3.0f}));
}
