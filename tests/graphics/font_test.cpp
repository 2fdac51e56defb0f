#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/detail/font8x16.h"

using pavo::detail::font8x16;

namespace {
int ink(unsigned code) {
    int n = 0;
    for (unsigned char row : font8x16[code]) n += __builtin_popcount(row);
    return n;
}
}  // namespace

TEST(Font, PrintableCodesHaveInkAndBlanksHaveNone) {
    for (unsigned c = 33; c <= 126; ++c) EXPECT_GT(ink(c), 0) << c;
    for (unsigned c = 161; c <= 255; ++c) {
        if (c != 173) {  // the soft hyphen
            EXPECT_GT(ink(c), 0) << c;
        }
    }
    for (unsigned c : {0u, 32u, 128u, 159u, 160u}) EXPECT_EQ(ink(c), 0) << c;
}

TEST(Font, GlyphsAreDistinctAndTopRowFirst) {
    // 'A' rises to a point: its topmost inked row is narrower than its
    // bar; 'V' the other way round. A table stored bottom row first would
    // swap them.
    auto firstInked = [](unsigned c) {
        for (int r = 0; r < 16; ++r)
            if (font8x16[c][r]) return r;
        return -1;
    };
    auto lastInked = [](unsigned c) {
        for (int r = 15; r >= 0; --r)
            if (font8x16[c][r]) return r;
        return -1;
    };
    EXPECT_LT(__builtin_popcount(font8x16['A'][firstInked('A')]),
              __builtin_popcount(font8x16['A'][lastInked('A')]));
    EXPECT_GT(__builtin_popcount(font8x16['V'][firstInked('V')]),
              __builtin_popcount(font8x16['V'][lastInked('V')]));
    // 'g' descends below the baseline of 'a'.
    EXPECT_GT(lastInked('g'), lastInked('a'));
    for (unsigned a = 33; a <= 126; ++a)
        for (unsigned b = a + 1; b <= 126; ++b)
            EXPECT_NE(std::equal(font8x16[a], font8x16[a] + 16, font8x16[b]), true)
                << a << " " << b;
}
