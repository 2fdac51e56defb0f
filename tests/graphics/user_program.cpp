// A user's program that links the toolkit, for the failure path's process
// test (fail_process_test). The argument picks what it does:
//   own               throws its own std::runtime_error, uncaught
//   failure           raises a toolkit Failure, uncaught, without runMain
//   runmain-failure   raises a Failure under runMain
//   runmain-own       throws its own std::runtime_error under runMain
//   runmain-noexcept  raises a Failure through a noexcept function under runMain
//   runmain-return    returns 3 from runMain's body
//   runmain-int       throws the int 42 under runMain
//   runmain-class     throws a value of a class of its own, no std::exception
//   runmain-int-noexcept  throws 42 through a noexcept function under runMain
//   runmain-thread-exit   ends the main thread with pthread_exit under runMain
// and, for the floating-point environment's warning (float_env_test,
// window_process_x11_test), each setting the environment itself first:
//   keep-runmain        sets nothing; the body of ftz-runmain
//   ftz-runmain         flush-to-zero on, then runMain; the body writes
//                       whether the control register is as it was set and
//                       what 1e-20f squared gives there
//   daz-runmain         the same with denormals-are-zero only (x86)
//   ftz-runmain-window  flush-to-zero on, then runMain opening and closing
//                       a window twice (needs a display)
// A mode the machine has no such control for exits with status 77.
#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Window.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

void failThroughNoexcept() noexcept { pavo::fail("through noexcept"); }

[[noreturn]] void throwInt() { throw 42; }
void throwIntThroughNoexcept() noexcept { throwInt(); }

}  // namespace

namespace userns {
template <typename T>
struct Thing {
    T value;
};
}  // namespace userns

namespace {

// The floating-point control register, and setting bits of it; false where
// this program does not know the register or the setting.
#if defined(__x86_64__)
unsigned long readControl() { return _mm_getcsr(); }
bool setControl(std::string_view which) {
    _mm_setcsr(_mm_getcsr() | (which == "ftz" ? 1u << 15 : 1u << 6));
    return true;
}
#elif defined(__aarch64__)
unsigned long readControl() {
    unsigned long fpcr;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
}
bool setControl(std::string_view which) {
    if (which != "ftz") return false;
    const unsigned long fpcr = readControl() | (1ul << 24);
    __asm__ volatile("msr fpcr, %0" : : "r"(fpcr));
    return true;
}
#else
unsigned long readControl() { return 0; }
bool setControl(std::string_view) { return false; }
#endif

unsigned long controlSet;

int reportEnvironment() {
    std::printf("control %s\n", readControl() == controlSet ? "kept" : "changed");
    volatile float tiny = 1e-20f;
    std::printf("%g\n", static_cast<double>(tiny * tiny));
    return 0;
}

int openTwice() {
    for (int i = 0; i < 2; ++i) pavo::closeWindow(pavo::openWindow("Flushed", {200, 100}));
    std::puts("opened twice");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The aborts below are expected: no core files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "own") throw std::runtime_error("the user's own error");
    if (mode == "failure") pavo::fail("a misuse");
    if (mode == "runmain-failure") return pavo::runMain([]() -> int { pavo::fail("a misuse"); });
    if (mode == "runmain-own")
        return pavo::runMain([]() -> int { throw std::runtime_error("the user's own error"); });
    if (mode == "runmain-noexcept")
        return pavo::runMain([] {
            failThroughNoexcept();
            return 0;
        });
    if (mode == "runmain-return") return pavo::runMain([] { return 3; });
    if (mode == "runmain-int") return pavo::runMain([]() -> int { throw 42; });
    if (mode == "runmain-class")
        return pavo::runMain([]() -> int { throw userns::Thing<unsigned>{7}; });
    if (mode == "runmain-thread-exit") return pavo::runMain([]() -> int { pthread_exit(nullptr); });
    if (mode == "runmain-int-noexcept")
        return pavo::runMain([] {
            throwIntThroughNoexcept();
            return 0;
        });
    if (mode == "keep-runmain") {
        controlSet = readControl();
        return pavo::runMain(reportEnvironment);
    }
    if (mode == "ftz-runmain" || mode == "daz-runmain" || mode == "ftz-runmain-window") {
        if (!setControl(mode.substr(0, 3))) return 77;
        controlSet = readControl();
        return pavo::runMain(mode == "ftz-runmain-window" ? openTwice : reportEnvironment);
    }
    return 2;
}
