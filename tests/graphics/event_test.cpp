/*
 * Checks how window events are shown as text and how their fields are read. Text is compared both
 * on its own and at the precedence of a constructor's argument. Selectors are tried on events that
 * have the field, and then, in child processes, on events that lack it, where the program must end
 * with a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using namespace pavo;

TEST(EventText, EachConstructorAtTopAndFieldPrecedence) {
    struct Case {
        Event e;
        const char* top;
        const char* field;  // at precedence 11
    };
    // Negative numbers are parenthesised as constructor arguments, as in Size (-1) 500, but not
    // inside a point, as in (10,-5). Characters outside ASCII are shown by their decimal code:
    // U+00E9 becomes \233.
    const std::vector<Case> cases = {
        {Key{U'a', true}, "Key {char = 'a', isDown = True}", "(Key {char = 'a', isDown = True})"},
        {Key{U'\'', true}, "Key {char = '\\'', isDown = True}", nullptr},
        {Key{U'\u00e9', true}, "Key {char = '\\233', isDown = True}", nullptr},
        {Key{U' ', false}, "Key {char = ' ', isDown = False}", nullptr},
        {Button{{10, -5}, true, false}, "Button {pt = (10,-5), isLeft = True, isDown = False}",
         "(Button {pt = (10,-5), isLeft = True, isDown = False})"},
        {MouseMove{{300, 250}}, "MouseMove {pt = (300,250)}", "(MouseMove {pt = (300,250)})"},
        {Resize{{600, 500}}, "Resize (Size 600 500)", "(Resize (Size 600 500))"},
        {Resize{{-1, 500}}, "Resize (Size (-1) 500)", nullptr},
        {Refresh{}, "Refresh", "Refresh"},
        {Closed{}, "Closed", "Closed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(c.e), c.top);
        // A null field means that only the top-level text is checked for this case.
        if (c.field) {
            EXPECT_EQ(showAt(11, c.e), c.field);
        }
    }
}

TEST(EventText, SizeAndLists) {
    EXPECT_EQ(show(Size{600, 500}), "Size 600 500");
    EXPECT_EQ(showAt(11, Size{600, -500}), "(Size 600 (-500))");
    EXPECT_EQ(show(std::vector<Event>{Refresh{}, Closed{}}), "[Refresh,Closed]");
    EXPECT_EQ(show(std::vector<Event>{}), "[]");
    EXPECT_EQ(show(std::optional<Event>(Closed{})), "Just Closed");
    // Just passes its argument's precedence on, so Resize gains parentheses here while the
    // fieldless Closed above does not.
    EXPECT_EQ(show(std::optional<Event>(Resize{{1, 2}})), "Just (Resize (Size 1 2))");
}

// Some selectors serve several constructors: isDown reads a Key or a Button, pt a Button or a
// MouseMove. getIf gives null for another constructor, where a selector would end the program.
TEST(EventSelectors, ReadTheirFields) {
    Event key = Key{U'x', true};
    Event button = Button{{3, 4}, false, true};
    Event move = MouseMove{{-7, 9}};
    EXPECT_EQ(char_(key), U'x');
    EXPECT_TRUE(isDown(key));
    EXPECT_TRUE(isDown(button));
    EXPECT_FALSE(isDown(Event(Button{{0, 0}, true, false})));
    EXPECT_FALSE(isLeft(button));
    EXPECT_EQ(pt(button), (Point{3, 4}));
    EXPECT_EQ(pt(move), (Point{-7, 9}));
    EXPECT_TRUE(key.is<Key>());
    EXPECT_FALSE(key.is<Button>());
    ASSERT_NE(move.getIf<MouseMove>(), nullptr);
    EXPECT_EQ(move.getIf<Key>(), nullptr);
}

TEST(EventSelectors, WrongConstructorEndsTheProgram) {
    struct Case {
        void (*use)();
        const char* name;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The name is the one
    // in the message: char_ reports itself as "char", without the underscore.
    const std::vector<Case> cases = {
        {[] {
             (void)pt(Event(Resize{{600, 500}}));
         },
         "pt"},
        {[] {
             (void)pt(Event(Key{U'a', true}));
         },
         "pt"},
        {[] { (void)char_(Event(Closed{})); }, "char"},
        {[] {
             (void)char_(Event(Button{{0, 0}, true, true}));
         },
         "char"},
        {[] {
             (void)isDown(Event(MouseMove{{1, 1}}));
         },
         "isDown"},
        {[] {
             (void)isLeft(Event(Key{U'a', true}));
         },
         "isLeft"},
        {[] { (void)isLeft(Event(Refresh{})); }, "isLeft"},
    };
    for (const Case& c : cases) {
        auto r = sarntest::runChild(c.use);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "event_test: No match in record selector " + std::string(c.name) + "\n");
    }
}
