// The sarn-demos program's command line: the list of demonstrations, and bad
// input ending it with a message and status 1 before any window opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/child.h"

namespace {

// The time-based demonstrations, listed first; the reactive scenes follow.
const std::vector<std::string> kNames = {"main1",     "main2",     "main3", "main4",
                                         "main4book", "main5",     "main6", "main7",
                                         "main8",     "main8book", "x"};

// Takes its arguments by value because the program's path is inserted in front of them, so
// run({"x", "1"}) starts SARN_DEMOS_EXE with x and 1.
sarntest::ChildResult run(std::vector<std::string> args) {
    args.insert(args.begin(), SARN_DEMOS_EXE);
    return sarntest::runProgram(args, "", 20);
}

// The names in the listing, in order, each checked for a description.
std::vector<std::string> listedNames(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    std::getline(in, line);  // the usage line
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, first;
        // The second word is read just to prove that some text follows the name. The check is an
        // EXPECT, so a name without a description is reported and still returned, and the callers
        // compare the complete list.
        words >> name >> first;
        EXPECT_FALSE(first.empty()) << "no description for " << name;
        names.push_back(name);
    }
    return names;
}

TEST(DemoLauncher, AloneListsEveryDemonstrationOneLineEach) {
    const sarntest::ChildResult r = run({});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // The usage line states the one rule for a time.
    ASSERT_EQ(r.out.substr(0, r.out.find('\n')),
              "usage: sarn-demos NAME [TIME]   (TIME: seconds, any decimal with an optional sign "
              "whose nearest float is finite, e.g. 2, -0.5, +1e-3)");
    const std::vector<std::string> listed = listedNames(r.out);
    // Must stop the test when the listing is too short: the next line steps kNames.size() places
    // past begin(), which would run off the end. More names than kNames holds are allowed, since
    // other scenes follow.
    ASSERT_GE(listed.size(), kNames.size());
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + kNames.size()), kNames);
    // Sorting a copy puts equal names side by side, which adjacent_find needs; it compares
    // neighbours alone.
    std::vector<std::string> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name twice";
    // Every window title of an animation appears in its line.
    for (const char* title :
         {"\"Animated Shape\"", "\"Animated Text\"", "\"Animated Region\"", "\"Animated Picture\"",
          "\"Revolving Ball Behavior\"", "\"Flashing Ball\"", "\"Lots of Flashing Balls\"",
          "\"Kaleidoscope Snapshots\""})
        EXPECT_NE(r.out.find(title), std::string::npos) << title;
}

TEST(DemoLauncher, BadInputFailsWithAMessage) {
    // The unknown-name message lists every name, in the listing's order.
    std::string known;
    // Joins the names with ", " and puts no separator before the first. Taking them from the
    // program's own listing keeps the expected message right when a demonstration is added.
    for (const std::string& n : listedNames(run({}).out)) known += (known.empty() ? "" : ", ") + n;
    // err holds the message without the "sarn-demos: " in front and the newline at the end; the
    // loop below adds both.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"nope"}, "unknown demonstration \"nope\"; the known ones are: " + known},
        {{""}, "unknown demonstration \"\"; the known ones are: " + known},
        {{"Main1"}, "unknown demonstration \"Main1\"; the known ones are: " + known},
        {{"main1", "3"}, "main1 takes no argument"},
        {{"main4book", "0"}, "main4book takes no argument"},
        {{"main8", "x"}, "main8 takes no argument"},
        {{"main8book", "abc"}, "main8book: not a time in seconds: \"abc\""},
        {{"main8book", "1x"}, "main8book: not a time in seconds: \"1x\""},
        {{"main8book", ""}, "main8book: not a time in seconds: \"\""},
        {{"main8book", " 1"}, "main8book: not a time in seconds: \" 1\""},
        {{"x", "nan"}, "x: not a time in seconds: \"nan\""},
        {{"x", "inf"}, "x: not a time in seconds: \"inf\""},
        {{"x", "1e40"}, "x: not a time in seconds: \"1e40\""},
        // One sign at most, then a decimal whose nearest float is finite.
        {{"x", "-1e40"}, "x: not a time in seconds: \"-1e40\""},
        {{"x", "3.40282357e38"}, "x: not a time in seconds: \"3.40282357e38\""},
        {{"x", "+inf"}, "x: not a time in seconds: \"+inf\""},
        {{"x", "-nan"}, "x: not a time in seconds: \"-nan\""},
        {{"x", "+-1"}, "x: not a time in seconds: \"+-1\""},
        {{"x", "-+1"}, "x: not a time in seconds: \"-+1\""},
        {{"x", "++1"}, "x: not a time in seconds: \"++1\""},
        {{"x", "+"}, "x: not a time in seconds: \"+\""},
        {{"x", "-"}, "x: not a time in seconds: \"-\""},
        {{"x", "+ 1"}, "x: not a time in seconds: \"+ 1\""},
        {{"x", "1 "}, "x: not a time in seconds: \"1 \""},
        {{"x", "0x10"}, "x: not a time in seconds: \"0x10\""},
        {{"x", "1e"}, "x: not a time in seconds: \"1e\""},
        {{"x", "1,5"}, "x: not a time in seconds: \"1,5\""},
        {{"x", "1", "2"}, "x takes at most one argument, a time in seconds"},
    };
    for (const Case& c : cases) {
        // PrintToString quotes the arguments, so the cases that differ by an empty string or a
        // blank can be told apart in a failure.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const sarntest::ChildResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        // Compares the complete error text, so a second message or a stray warning fails the case
        // too.
        EXPECT_EQ(r.err, "sarn-demos: " + c.err + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(DemoLauncher, EveryFiniteSignedDecimalIsATime) {
    // Without a display an accepted time goes on to open the window, which
    // fails with another message; a refused one never gets that far.
    const char* saved = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the text getenv points to. Afterwards saved
    // serves just to tell an unset variable from a set one.
    const std::string display = saved ? saved : "";
    setenv("DISPLAY", "", 1);
    // The limit lies halfway between the largest float, about 3.40282347e38, and 2 to the 128th,
    // about 3.40282367e38. So 3.40282356e38 still rounds down to a finite float, while
    // 3.40282357e38 is among the refused times above. At the small end 1e-45 rounds to the
    // smallest float above zero and 1e-46 to 0; both are times.
    for (const char* t :
         {"0", "-0", "10", "+1", "-2.5", "+.5e+3", "5.", "1e-45", "1e-46", "1e-50", "-1e-50",
          "+1e-50", "1e-400", "3.4028235e38", "3.40282356e38", "-3.4028235e38", "000.000e-0"}) {
        SCOPED_TRACE(t);
        const sarntest::ChildResult r = run({"main8book", t});
        // A refused time also exits with 1, so the status alone proves nothing; the two checks of
        // the message tell the cases apart.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.find("not a time"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
    }
    // Later tests in this process need the old value back, and an unset DISPLAY must not come back
    // as an empty one. The loop uses EXPECT throughout because a failing ASSERT would return
    // before this point.
    if (saved)
        setenv("DISPLAY", display.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace

// Stands outside the unnamed namespace but can still call run, whose name is visible in the rest
// of this source file.
TEST(DemoLauncher, SampleStreamValuesPrintTheirTextForm) {
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"stream1", "[Red,Red,Blue]\n"},
        {"stream2", "[0,0,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6]\n"},
    };
    for (const Case& c : cases) {
        sarntest::ChildResult r = run({c.name});
        EXPECT_EQ(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.out, c.line) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
    // Looks for one region inside the output instead of comparing all of it. The digits matter:
    // 0.6000001 is a different float from the one nearest 0.6, so a change in rounding fails here.
    sarntest::ChildResult pb = run({"pb"});
    EXPECT_EQ(pb.exitCode, 0);
    EXPECT_NE(
        pb.out.find("Region Yellow (Translate (0.6000001,0.6000001) (Shape (Ellipse 0.2 0.2)))"),
        std::string::npos)
        << pb.out;
}
