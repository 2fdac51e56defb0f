#include "sarn/graphics/Fail.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace pavo {

namespace {

// Under runMain, a failure that escapes every handler (one thrown through a
// noexcept function, or by a destructor during unwinding) still ends the
// program with its message rather than with the C++ runtime's own abort text.
// Installed by runMain only: a program that does not ask for the failure path
// keeps the runtime's handler, and its own uncaught exceptions abort as usual.
[[noreturn]] void onTerminate() {
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const Failure& f) {
            dieWith(f.what());
        } catch (const std::exception& x) {
            dieWith(x.what());
        } catch (...) {
        }
    }
    dieWith("terminated");
}

}  // namespace

void fail(std::string message) { throw Failure(std::move(message)); }

void patternFail(std::string_view place, std::string_view what) {
    std::string m;
    m.append(place).append(": Non-exhaustive patterns in ").append(what).append("\n");
    fail(std::move(m));
}

void dieWith(std::string_view message) {
    std::fflush(stdout);
    std::string line = program_invocation_short_name;
    line.append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

int runMain(int (*body)()) {
    std::set_terminate(onTerminate);
    try {
        return body();
    } catch (const Failure& f) {
        dieWith(f.what());
    }
}

}  // namespace pavo
