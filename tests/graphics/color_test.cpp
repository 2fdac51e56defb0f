/*
 * Checks the colour type as an ordered enumeration: comparison, stepping, sequences, array
 * indexing, and conversion to text and back. The expected values rest on one table of the eight
 * colours in tag order, Black = 0 to White = 7. Operations that end the program run in a child
 * process, whose exit code and output are then compared; the rest run in the test process itself.
 */
#include <gtest/gtest.h>

#include <ranges>

#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using namespace pavo;

namespace {
// The order matters: a colour's place here must equal its tag, since the tests compare fromEnum,
// toEnum and the shown names with the index.
const std::vector<Color> kAll = {Black, Blue, Green, Cyan, Red, Magenta, Yellow, White};

// The child's failure line for a colour operation.
void expectFailure(const std::function<void()>& body, const std::string& msg) {
    // A failing operation ends its process, so the body runs in a child. It must exit with 1,
    // print nothing on stdout, and write exactly one line on stderr, which starts with the test
    // program's name.
    auto r = sarntest::runChild(body);
    EXPECT_EQ(r.exitCode, 1) << msg;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "color_test: " + msg + "\n");
}
}  // namespace

TEST(ColorOrd, ComparesByPosition) {
    EXPECT_EQ(compare(Cyan, Magenta), Ordering::LT);
    EXPECT_EQ(compare(Red, Red), Ordering::EQ);
    EXPECT_EQ(compare(White, Black), Ordering::GT);
    EXPECT_EQ(pavo::max(Red, Blue), Red);
    EXPECT_EQ(pavo::min(Red, Blue), Blue);
    EXPECT_EQ(pavo::max(Green, Green), Green);
    EXPECT_EQ(show(compare(Cyan, Magenta)), "LT");
    EXPECT_EQ(minBound<Color>(), Black);
    EXPECT_EQ(maxBound<Color>(), White);
    // Both directions are checked, so the tags are exactly 0 to 7 with no gap.
    for (std::size_t i = 0; i < kAll.size(); ++i) {
        EXPECT_EQ(fromEnum(kAll[i]), static_cast<std::int64_t>(i));
        EXPECT_EQ(toEnum<Color>(static_cast<std::int64_t>(i)), kAll[i]);
    }
}

TEST(ColorEnum, SuccessorsAndPredecessors) {
    EXPECT_EQ(succ(Black), Blue);
    EXPECT_EQ(pred(White), Yellow);
    EXPECT_EQ(succ(Yellow), White);
    EXPECT_EQ(pred(Blue), Black);
}

TEST(ColorEnum, FailuresEndTheProgramWithTheirMessages) {
    expectFailure([] { succ(White); },
                  "succ{Color}: tried to take `succ' of last tag in enumeration");
    expectFailure([] { pred(Black); },
                  "pred{Color}: tried to take `pred' of first tag in enumeration");
    // Tags 8 and -1 lie just outside the two ends of the range.
    expectFailure([] { toEnum<Color>(8); },
                  "toEnum{Color}: tag (8) is outside of enumeration's range (0,7)");
    expectFailure([] { toEnum<Color>(-1); },
                  "toEnum{Color}: tag (-1) is outside of enumeration's range (0,7)");
    // The low 32 bits of INT64_MIN are all zero, so a tag cut to 32 bits before the range check
    // would pass as Black.
    expectFailure([] { toEnum<Color>(INT64_MIN); },
                  "toEnum{Color}: tag (-9223372036854775808) is outside of enumeration's "
                  "range (0,7)");
    // White (7) lies above the range 1 to 4. In the next case the bounds are reversed, so the
    // range is empty and even Green, whose tag 2 is between them, has no index.
    expectFailure([] { index({Blue, Red}, White); }, "Error in array index");
    expectFailure([] { index({Red, Blue}, Green); }, "Error in array index");
}

// The step is the second tag minus the first, and a sequence stops before it would pass its limit.
// Without a given limit it runs to the last colour in the step's direction: White, Magenta goes 7,
// 5, 3, 1. Black, Cyan up to White gives 0, 3, 6, as 9 is too far. The second colour is no more
// certain to appear than later ones: Blue, Red up to Green gives only Blue, since 4 is past 2. A
// start already beyond the limit gives nothing.
TEST(ColorEnum, FiniteSequences) {
    struct Case {
        ColorSeq seq;
        std::vector<Color> want;
    } cases[] = {
        {enumFrom(Black), kAll},
        {enumFrom(Yellow), {Yellow, White}},
        {enumFrom(White), {White}},
        {enumFromThen(Black, Green), {Black, Green, Red, Yellow}},
        {enumFromThen(White, Magenta), {White, Magenta, Cyan, Blue}},
        {enumFromThen(Blue, Black), {Blue, Black}},
        {enumFromThen(Black, White), {Black, White}},
        {enumFromTo(Red, Blue), {}},
        {enumFromTo(Cyan, Cyan), {Cyan}},
        {enumFromTo(Green, Red), {Green, Cyan, Red}},
        {enumFromThenTo(Black, Cyan, White), {Black, Cyan, Yellow}},
        {enumFromThenTo(Blue, Red, Green), {Blue}},
        {enumFromThenTo(Red, Red, Black), {}},
        {enumFromThenTo(White, Yellow, Red), {White, Yellow, Magenta, Red}},
        {enumFromThenTo(Black, Blue, Black), {Black}},
        {enumFromThenTo(Green, Black, Cyan), {}},
    };
    // toVector, empty, the bool conversion and front must agree on the same sequence; front is
    // asked only where there is a first element.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.seq.finite());
        EXPECT_EQ(c.seq.toVector(), c.want) << show(c.want);
        EXPECT_EQ(c.seq.empty(), c.want.empty()) << show(c.want);
        EXPECT_EQ(static_cast<bool>(c.seq), !c.want.empty()) << show(c.want);
        if (!c.want.empty()) {
            EXPECT_EQ(c.seq.front(), c.want.front()) << show(c.want);
        }
    }
    // The spectrum: everything from minBound but the colours equal to Black.
    std::vector<Color> spectrum;
    for (Color c :
         enumFrom(minBound<Color>()) | std::views::filter([](Color c) { return c != Black; }))
        spectrum.push_back(c);
    EXPECT_EQ(spectrum, (std::vector<Color>{Blue, Green, Cyan, Red, Magenta, Yellow, White}));
}

// A step of zero repeats the start for ever unless the limit is below it, as in the empty Red,
// Red, Black case above. Such sequences may only be read through a bound, here take or a view that
// stops after three.
TEST(ColorEnum, EndlessSequencesGiveWhatIsTaken) {
    for (ColorSeq s :
         {enumFromThen(Red, Red), enumFromThenTo(Red, Red, White), enumFromThenTo(Red, Red, Red)}) {
        EXPECT_FALSE(s.finite());
        EXPECT_EQ(s.take(5), std::vector<Color>(5, Red));
        std::vector<Color> viaView;
        for (Color c : s | std::views::take(3)) viaView.push_back(c);
        EXPECT_EQ(viaView, std::vector<Color>(3, Red));
    }
    EXPECT_EQ(enumFrom(Cyan).take(2), (std::vector<Color>{Cyan, Red}));
    // Asking for more than there is gives what is left: Cyan to White is five colours.
    EXPECT_EQ(enumFrom(Cyan).take(100).size(), 5u);
}

// The checked functions treat reversed bounds as an empty range of size 0. The unsafe ones do the
// bare arithmetic: the index is the tag minus the lower bound's, 0 - 4 = -4, and the size is upper
// minus lower plus one, 0 - 7 + 1 = -6.
TEST(ColorIx, RangesAndIndices) {
    EXPECT_EQ(range({Red, Blue}), std::vector<Color>{});
    EXPECT_EQ(range({Blue, Cyan}), (std::vector<Color>{Blue, Green, Cyan}));
    EXPECT_EQ(rangeSize({Red, Blue}), 0);
    EXPECT_EQ(rangeSize({Blue, Red}), 4);
    EXPECT_EQ(rangeSize({Red, Red}), 1);
    EXPECT_EQ(index({Blue, Red}, Green), 1);
    EXPECT_EQ(index({Blue, Red}, Blue), 0);
    EXPECT_EQ(index({Blue, Red}, Red), 3);
    EXPECT_EQ(unsafeIndex({Red, Blue}, Black), -4);
    EXPECT_EQ(unsafeRangeSize({White, Black}), -6);
    EXPECT_EQ(unsafeRangeSize({Black, White}), 8);
    EXPECT_TRUE(inRange({Blue, Red}, Cyan));
    EXPECT_FALSE(inRange({Blue, Red}, Black));
    EXPECT_FALSE(inRange({Red, Blue}, Green));
}

TEST(ColorShow, NamesAtEveryPrecedence) {
    for (std::size_t i = 0; i < kAll.size(); ++i) {
        static const char* names[] = {"Black", "Blue",    "Green",  "Cyan",
                                      "Red",   "Magenta", "Yellow", "White"};
        EXPECT_EQ(show(kAll[i]), names[i]);
        // Precedence 11 is that of a constructor's argument; a bare name needs no parentheses even
        // there.
        EXPECT_EQ(showAt(11, kAll[i]), names[i]);
    }
    EXPECT_EQ(show(std::vector<Color>{Black, Blue}), "[Black,Blue]");
    EXPECT_EQ(show(std::vector<Color>{}), "[]");
    EXPECT_EQ(show(std::optional<Color>(Red)), "Just Red");
}

// A successful read gives the colour and the text left over. White space before the name and
// inside parentheses is skipped, but what follows the value is kept, so "  ((Cyan)) word" leaves "
// word". The name must be a whole word: a letter, digit, underscore or quote after it makes the
// read fail, while a symbol or bracket just ends it. In the failing cases rest is not looked at.
TEST(ColorRead, OneColourFromTheFront) {
    struct Case {
        const char* text;
        std::optional<Color> colour;
        const char* rest;
    } cases[] = {
        {"  ((Cyan)) word", Cyan, " word"},
        {"Red)", Red, ")"},
        {"Red", Red, ""},
        {"White,Black", White, ",Black"},
        {"\t\n\v\f\r Magenta", Magenta, ""},
        {"\xc2\xa0\xe3\x80\x80"
         "Blue",
         Blue, ""},                                // no-break and ideographic spaces
        {"( \xe2\x80\x83Green ) x", Green, " x"},  // an em space inside the parentheses
        {"Red+", Red, "+"},
        {"Red\xe2\x86\x92", Red, "\xe2\x86\x92"},  // an arrow is a symbol, not a letter
        {"Reds", std::nullopt, ""},
        {"Red1", std::nullopt, ""},
        {"Red_", std::nullopt, ""},
        {"Red'", std::nullopt, ""},
        {"Red\xc3\xa9", std::nullopt, ""},  // a letter outside ASCII continues the name
        {"red", std::nullopt, ""},
        {"RED", std::nullopt, ""},
        {"(Red", std::nullopt, ""},
        {"((Red)", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {"[Red]", std::nullopt, ""},
        {"1", std::nullopt, ""},
        {"\xe2\x80\xa8Red", std::nullopt, ""},  // a line separator is no white space
    };
    for (const Case& c : cases) {
        // The surrounding precedence must make no difference to the result.
        for (int d : {0, 11}) {
            auto got = readsPrec<Color>(d, c.text);
            ASSERT_EQ(got.has_value(), c.colour.has_value()) << c.text;
            if (got) {
                EXPECT_EQ(got->first, *c.colour) << c.text;
                EXPECT_EQ(got->second, c.rest) << c.text;
            }
        }
    }
    // Parentheses nest to any depth without exhausting the stack.
    std::string deep = std::string(100000, '(') + "Red" + std::string(100000, ')') + "!";
    auto got = readsPrec<Color>(0, deep);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->second, "!");
    // Every colour reads back from its text.
    for (Color c : kAll) EXPECT_EQ(readsPrec<Color>(0, show(c))->first, c);
}

// Elements follow the same rules as single colours, so they may have their own parentheses and
// spaces, and the whole list may be parenthesised too. A missing element, comma or closing bracket
// fails the whole read; no partial list is returned.
TEST(ColorRead, Lists) {
    struct Case {
        const char* text;
        std::optional<std::vector<Color>> colours;
        const char* rest;
    } cases[] = {
        {"[]", std::vector<Color>{}, ""},
        {" [ ] tail", std::vector<Color>{}, " tail"},
        {"[Black,Blue]", std::vector<Color>{Black, Blue}, ""},
        {" [ Red , (Green) ,((White)) ]x", std::vector<Color>{Red, Green, White}, "x"},
        {"([Red])", std::vector<Color>{Red}, ""},
        {" ( ( [Red] ) ) ,", std::vector<Color>{Red}, " ,"},
        {"[,Red]", std::nullopt, ""},
        {"[Red,]", std::nullopt, ""},
        {"[Red Blue]", std::nullopt, ""},
        {"[Red", std::nullopt, ""},
        {"([Red]", std::nullopt, ""},
        {"Red", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        auto got = readList<Color>(c.text);
        ASSERT_EQ(got.has_value(), c.colours.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->first, *c.colours) << c.text;
            EXPECT_EQ(got->second, c.rest) << c.text;
        }
    }
    // Showing and reading back all eight colours must give the same list.
    EXPECT_EQ(readList<Color>(show(kAll))->first, kAll);
    // The composable readers give the same results.
    EXPECT_EQ(readPrec<Color>()(11, " (Red) x")->second, " x");
    EXPECT_EQ(readListPrec<Color>()(0, "[Blue] y")->first, std::vector<Color>{Blue});
    EXPECT_FALSE(readPrec<Color>()(0, "Bluish"));
}
