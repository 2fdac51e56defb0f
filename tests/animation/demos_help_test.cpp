// sarn-demos --help and -h: the same list as the program alone, exit status
// 0, and the list tells which demonstrations only the close button ends.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child.h"

namespace {

sarntest::ChildResult run(std::vector<std::string> args) {
    args.insert(args.begin(), SARN_DEMOS_EXE);
    return sarntest::runProgram(args, "", 20);
}

TEST(DemoHelp, HelpAndHListLikeTheProgramAlone) {
    const sarntest::ChildResult alone = run({});
    ASSERT_EQ(alone.exitCode, 0);
    ASSERT_NE(alone.out, "");
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const sarntest::ChildResult r = run({flag});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, alone.out);
    }
}

TEST(DemoHelp, TheListNamesTheStillsThatOnlyTheCloseButtonEnds) {
    // Exactly the stills drawn with draw: their window takes no key that ends it.
    std::istringstream in(run({"--help"}).out);
    std::string line;
    std::getline(in, line);  // the usage line
    std::set<std::string> closeOnly;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (line.find("only the close button ends it") != std::string::npos) closeOnly.insert(name);
    }
    EXPECT_EQ(closeOnly, (std::set<std::string>{"main4book", "main8book", "x"}));
}

TEST(DemoHelp, HelpTakesNoArgument) {
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const sarntest::ChildResult r = run({flag, "main1"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("sarn-demos: ") + flag + " takes no argument\n");
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
