// The failure path as processes see it. Linking the toolkit changes nothing
// process-wide: a program's own uncaught exception, and a Failure outside
// runMain, end it through the C++ runtime (abort, with the runtime's text).
// Under runMain, the top-level handler ends every escaping exception with
// "<program>: <message>" and status 1, a thrown value that is no
// std::exception named by its type; the toolkit's own programs run there.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/child.h"

namespace {

sarntest::ChildResult run(const std::string& mode) {
    return sarntest::runProgram({USER_PROGRAM_EXE, mode}, "", 20);
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(FailProcess, OutsideRunMainUncaughtExceptionsAbortAsWithoutTheToolkit) {
    struct Case {
        const char* mode;
        const char* type;
        const char* what;
    } cases[] = {
        {"own", "std::runtime_error", "the user's own error"},
        {"failure", "pavo::Failure", "a misuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const sarntest::ChildResult r = run(c.mode);
        EXPECT_EQ(r.signal, SIGABRT);
        EXPECT_EQ(r.exitCode, -1);
        EXPECT_TRUE(contains(
            r.err, std::string("terminate called after throwing an instance of '") + c.type + "'"))
            << r.err;
        EXPECT_TRUE(contains(r.err, std::string("what():  ") + c.what)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(FailProcess, UnderRunMainEveryEscapeEndsWithTheProgramsLineAndStatus1) {
    struct Case {
        const char* mode;
        const char* err;
    } cases[] = {
        {"runmain-failure", "user_program: a misuse\n"},
        {"runmain-own", "user_program: the user's own error\n"},
        {"runmain-noexcept", "user_program: through noexcept\n"},
        // A value that is no std::exception is named by its type.
        {"runmain-int", "user_program: uncaught exception of type int\n"},
        {"runmain-class", "user_program: uncaught exception of type userns::Thing<unsigned int>\n"},
        {"runmain-int-noexcept", "user_program: uncaught exception of type int\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const sarntest::ChildResult r = run(c.mode);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// A thread that ends itself unwinds through runMain like an exception of no
// type a program names; it is no failure, and the process ends as its last
// thread does, with status 0 and nothing said.
TEST(FailProcess, PthreadExitUnderRunMainIsNoFailure) {
    const sarntest::ChildResult r = run("runmain-thread-exit");
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

TEST(FailProcess, RunMainGivesBackTheBodysStatus) {
    const sarntest::ChildResult r = run("runmain-return");
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "");
}

}  // namespace
