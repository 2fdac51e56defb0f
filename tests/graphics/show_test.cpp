/*
 * Pins down the exact text that show and showAt produce for numbers, characters and containers,
 * and the output of the failure calls. The first argument of showAt is the precedence of the
 * surrounding context, which decides whether a value needs parentheses. Failures end the process,
 * so they run in a child whose exit code and error output are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using pavo::show;
using pavo::showAt;

// Zero and magnitudes from 0.1 up to but not including 1e7 use plain decimals; other finite values
// use an exponent. Both edges are tested with neighbouring floats: 9999999.0 stays plain while 1e7
// becomes 1.0e7, and the float just below 0.1 becomes 9.9999994e-2.
TEST(ShowFloat, ShortestDigitsLaidOutByMagnitude) {
    struct Case {
        float x;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},
        {2.5f, "2.5"},
        {100.0f, "100.0"},
        {0.25f, "0.25"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {0.05f, "5.0e-2"},
        {1e7f, "1.0e7"},
        {9999999.0f, "9999999.0"},
        {0.0f, "0.0"},
        {1.7f, "1.7"},
        {123456.7f, "123456.7"},
        {std::nextafter(0.1f, 0.0f), "9.9999994e-2"},
        {1.0e-45f, "1.0e-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.x), c.text) << c.text;
}

TEST(ShowFloat, NegativesTakeParenthesesOnlyAboveSix) {
    EXPECT_EQ(showAt(11, -2.5f), "(-2.5)");
    // Negative zero compares equal to zero, so its sign has to come from the sign bit.
    EXPECT_EQ(showAt(11, -0.0f), "(-0.0)");
    EXPECT_EQ(showAt(11, -std::numeric_limits<float>::infinity()), "(-Infinity)");
    EXPECT_EQ(showAt(6, -2.5f), "-2.5");
    // Commas and brackets already delimit elements, so negatives inside pairs and lists stay bare.
    EXPECT_EQ(show(std::pair{-2.5f, 1.0f}), "(-2.5,1.0)");
    EXPECT_EQ(show(std::vector<float>{-2.5f}), "[-2.5]");
    EXPECT_EQ(showAt(11, std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(ShowInt, NegativesAndWidths) {
    EXPECT_EQ(show(0), "0");
    EXPECT_EQ(showAt(11, -5), "(-5)");
    EXPECT_EQ(showAt(7, -5), "(-5)");
    EXPECT_EQ(showAt(6, -5), "-5");
    EXPECT_EQ(show(std::pair<long, long>{10, -5}), "(10,-5)");
    EXPECT_EQ(show(4294967295u), "4294967295");
    // This minimum has no positive counterpart in long, so negating it before printing would
    // overflow. The text assumes a 64-bit long.
    EXPECT_EQ(show(std::numeric_limits<long>::min()), "-9223372036854775808");
}

// Numeric escapes are decimal, not octal: 233 gives \233. A double quote needs no escape inside
// single quotes.
TEST(ShowChar, Escapes) {
    struct Case {
        char32_t c;
        const char* text;
    } cases[] = {
        {U'a', "'a'"},  {U'\'', "'\\''"}, {U'\\', "'\\\\'"}, {U' ', "' '"},
        {U'"', "'\"'"}, {233, "'\\233'"}, {127, "'\\DEL'"},  {0, "'\\NUL'"},
        {7, "'\\a'"},   {10, "'\\n'"},    {13, "'\\r'"},     {14, "'\\SO'"},
        {15, "'\\SI'"}, {27, "'\\ESC'"},  {31, "'\\US'"},    {160, "'\\160'"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.c), c.text) << c.text;
    EXPECT_EQ(showAt(11, U'x'), "'x'");
}

TEST(ShowScheme, ListsTuplesMaybe) {
    EXPECT_EQ(show(std::vector<int>{}), "[]");
    EXPECT_EQ(showAt(11, std::vector<int>{1, -2}), "[1,-2]");
    EXPECT_EQ(showAt(11, std::tuple{1, true, 2.0f}), "(1,True,2.0)");
    EXPECT_EQ(show(std::optional<int>{}), "Nothing");
    // Just applies to its argument, so -3 gets its own parentheses, unlike -2 in the list above.
    EXPECT_EQ(showAt(11, std::optional<int>{-3}), "(Just (-3))");
}

TEST(Failure, EndsTheProgramWithNameAndMessage) {
    auto r = sarntest::runChild([] { pavo::fail("Can't compare behaviors."); });
    EXPECT_EQ(r.exitCode, 1);
    // The prefix is the program's name, so renaming the test binary breaks this expectation.
    EXPECT_EQ(r.err, "show_test: Can't compare behaviors.\n");
    auto p = sarntest::runChild([] { pavo::patternFail("Shape:(88,3)-(95,37)", "function area"); });
    EXPECT_EQ(p.exitCode, 1);
    EXPECT_EQ(p.err,
              "show_test: Shape:(88,3)-(95,37): Non-exhaustive patterns in function area\n\n");
}
