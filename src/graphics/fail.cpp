#include "sarn/graphics/Fail.h"

#include <cxxabi.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "graphics/detail/float_env.h"

namespace pavo {

namespace {

// The end of a program whose body let escape a value that is no
// std::exception (`throw 42`): all that is left to tell is what it was, so
// the line names its type, demangled ("uncaught exception of type int").
// Called inside a handler of the exception, whose type the C++ runtime still
// knows there.
[[noreturn]] void dieWithCurrentType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) dieWith("terminated");
    const char* mangled = type->name();
    int status = 0;
    // Demangling allocates; when memory is short the mangled name still says
    // more than nothing.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string_view name = status == 0 && readable != nullptr ? readable : mangled;
    static constexpr std::string_view prefix = "uncaught exception of type ";
    char line[512];
    const std::size_t n = std::min(name.size(), sizeof line - prefix.size());
    std::memcpy(line, prefix.data(), prefix.size());
    std::memcpy(line + prefix.size(), name.data(), n);
    // The process ends in dieWith: the demangled name is not given back.
    dieWith(std::string_view(line, prefix.size() + n));
}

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
            dieWithCurrentType();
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
    std::fflush(stderr);
    // One write of the whole line, and no allocation: this is also how a
    // program that ran out of memory ends.
    const char* name = program_invocation_short_name;
    char separator[] = ": ", newline[] = "\n";
    iovec parts[] = {{const_cast<char*>(name), std::strlen(name)},
                     {separator, 2},
                     {const_cast<char*>(message.data()), message.size()},
                     {newline, 1}};
    iovec* part = parts;
    int left = 4;
    while (left > 0) {
        const ssize_t n = writev(STDERR_FILENO, part, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        // A partial write: go on from the first byte not written.
        std::size_t done = static_cast<std::size_t>(n);
        while (left > 0 && done >= part->iov_len) {
            done -= part->iov_len;
            ++part;
            --left;
        }
        if (left > 0) {
            part->iov_base = static_cast<char*>(part->iov_base) + done;
            part->iov_len -= done;
        }
    }
    std::_Exit(EXIT_FAILURE);
}

int runMain(int (*body)()) {
    // Before the body computes anything: a program whose floats lose their
    // subnormals (-ffast-math at the link) is told that once.
    detail::warnIfSubnormalsFlushed();
    std::set_terminate(onTerminate);
    try {
        return body();
    } catch (const Failure& f) {
        dieWith(f.what());
    } catch (const std::exception& x) {
        // Caught here rather than left to the terminate handler, so that a
        // caller's own handler (a test framework's) cannot take it over.
        dieWith(x.what());
    } catch (...) {
        // An unwinding with no C++ type (a thread's pthread_exit or
        // cancellation, which is the runtime's and not a thrown value) is no
        // failure: it goes on.
        if (abi::__cxa_current_exception_type() == nullptr) throw;
        dieWithCurrentType();
    }
}

}  // namespace pavo
