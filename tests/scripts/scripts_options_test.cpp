// Every script in scripts/ answers --help and -h with its usage on standard
// output and status 0, and refuses an option it does not know with that same
// usage on standard error and status 2, before doing anything else: a
// mistyped option never starts a build, a suite or a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child.h"

namespace {

std::vector<std::string> scripts() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(SARN_SCRIPTS_DIR))
        if (entry.is_regular_file()) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ScriptsOptions, ThereAreScriptsToCheck) { EXPECT_GE(scripts().size(), 8u); }

TEST(ScriptsOptions, HelpPrintsTheUsageOnStandardOutput) {
    for (const std::string& script : scripts()) {
        SCOPED_TRACE(script);
        const sarntest::ChildResult help = sarntest::runProgram({script, "--help"}, "", 20);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out, "");
        EXPECT_EQ(help.err, "");
        const sarntest::ChildResult h = sarntest::runProgram({script, "-h"}, "", 20);
        EXPECT_EQ(h.exitCode, 0);
        EXPECT_EQ(h.out, help.out);
        EXPECT_EQ(h.err, "");
    }
}

TEST(ScriptsOptions, AnUnknownOptionGetsTheUsageOnStandardErrorAndStatus2) {
    const std::vector<std::vector<std::string>> unknown = {
        {"--bogus"}, {"-x"}, {"--bogus", "build"}, {"--help-me"}};
    for (const std::string& script : scripts()) {
        const std::string usage = sarntest::runProgram({script, "--help"}, "", 20).out;
        for (const std::vector<std::string>& args : unknown) {
            std::vector<std::string> argv{script};
            argv.insert(argv.end(), args.begin(), args.end());
            SCOPED_TRACE(script + " " + args.front());
            const sarntest::ChildResult r = sarntest::runProgram(argv, "", 20);
            EXPECT_EQ(r.signal, 0);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, usage);
        }
    }
}

}  // namespace
