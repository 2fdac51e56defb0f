// The warning for a floating-point environment that flushes subnormals: a
// program built or linked with -ffast-math gets inexact results from the
// toolkit, and is told so once, on standard error, before anything is
// computed for it. Reading the environment changes nothing in it.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "graphics/detail/float_env.h"
#include "support/child.h"

namespace {

const std::string warning =
    "sarn: subnormal floats are flushed to zero in this program (was it built or linked with "
    "-ffast-math?); results will not be exact\n";

// 1e-20f squared, computed exactly: a subnormal float.
const std::string exactSquare = "9.99995e-41\n";

TEST(FloatEnv, TheTestProgramKeepsSubnormals) {
    EXPECT_FALSE(pavo::detail::subnormalsFlushed());
    volatile float tiny = 1e-20f;
    EXPECT_GT(tiny * tiny, 0.0f);
}

TEST(FloatEnv, RunMainTellsAProgramThatFlushesBeforeItsBodyAndLeavesTheSettingAlone) {
    struct Case {
        const char* mode;
        std::string err;
        std::string square;  // what the body computes for 1e-20f squared
    } cases[] = {
        {"keep-runmain", "", exactSquare},
        {"ftz-runmain", warning, "0\n"},
        // Denormals-are-zero: the product itself is subnormal, but widening
        // it to print reads it as zero.
        {"daz-runmain", warning, "0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const sarntest::ChildResult r = sarntest::runProgram({USER_PROGRAM_EXE, c.mode}, "", 20);
        if (r.exitCode == 77) {
            std::printf("%s: no such setting on this machine\n", c.mode);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "control kept\n" + c.square);
    }
}

TEST(FloatEnv, TheWarningComesOnceWhenTheSettingAppearsLater) {
#if defined(__x86_64__)
    // runChild's runMain has already looked, and found nothing; the setting
    // comes afterwards, through fesetenv, and every later look sees it.
    auto r = sarntest::runChild([] {
        std::fenv_t env;
        std::fegetenv(&env);
        env.__mxcsr |= 1u << 15;
        std::fesetenv(&env);
        pavo::detail::warnIfSubnormalsFlushed();
        pavo::detail::warnIfSubnormalsFlushed();
        std::fenv_t after;
        std::fegetenv(&after);
        std::printf("%s\n", after.__mxcsr == env.__mxcsr ? "kept" : "changed");
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, warning);
    EXPECT_EQ(r.out, "kept\n");
#else
    GTEST_SKIP() << "sets MXCSR through fesetenv";
#endif
}

// A consumer's program with -ffast-math on its compile and link lines: its
// area of a 1e-20 by 1e-20 rectangle is the exact subnormal, or it is told
// that it is not. A wrong answer without the warning is the one failure.
TEST(FloatEnv, AProgramLinkedWithFastMathIsToldOrExact) {
    const sarntest::ChildResult r = sarntest::runProgram({FAST_MATH_PROGRAM_EXE}, "", 20);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (r.out == exactSquare) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.out, "0\n");
        EXPECT_EQ(r.err, warning);
    }
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    // GCC links crtfastmath.o into every program linked with -ffast-math.
    EXPECT_EQ(r.err, warning);
#endif
}

}  // namespace
