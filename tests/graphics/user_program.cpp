// A user's program that links the toolkit, for the failure path's process
// test (fail_process_test). The argument picks what it does:
//   own               throws its own std::runtime_error, uncaught
//   failure           raises a toolkit Failure, uncaught, without runMain
//   runmain-failure   raises a Failure under runMain
//   runmain-own       throws its own std::runtime_error under runMain
//   runmain-noexcept  raises a Failure through a noexcept function under runMain
//   runmain-return    returns 3 from runMain's body
#include <sys/resource.h>

#include <stdexcept>
#include <string_view>

#include "sarn/graphics/Fail.h"

namespace {

void failThroughNoexcept() noexcept { pavo::fail("through noexcept"); }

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
    return 2;
}
