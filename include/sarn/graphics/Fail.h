// The system's one failure path.
//
// A misuse (a record selector on the wrong event, the area of an empty
// polygon, a colour stepped past its last tag ...) raises a Failure. Failures
// unwind, so that drawing code can close the GL primitive and restore the
// matrix it opened before the failure passes on. Whoever catches nothing lets
// it reach the top: there the top-level handler runMain writes
//   <program name>: <message>\n
// to standard error and exits with status 1. Linking the toolkit changes
// nothing process-wide: a program that does not run under runMain keeps the
// C++ runtime's own handling of uncaught exceptions, Failures included.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace pavo {

class Failure : public std::runtime_error {
public:
    explicit Failure(std::string message) : std::runtime_error(std::move(message)) {}
};

// Raises a Failure carrying `message`.
[[noreturn]] void fail(std::string message);

// The failure of a function meeting a case it does not handle:
//   "<place>: Non-exhaustive patterns in <what>\n"
// where place is "Module:(l1,c1)-(l2,c2)" and what is e.g. "function area".
[[noreturn]] void patternFail(std::string_view place, std::string_view what);

// Writes the failure line for `message` to standard error and exits with
// status 1. This is where every failure ends. It allocates nothing, so an
// exhausted memory (std::bad_alloc) ends there too.
[[noreturn]] void dieWith(std::string_view message);

// Runs `body` under the top-level handler: a Failure it raises, or any other
// std::exception (std::bad_alloc when memory runs out included), ends the
// program through dieWith with its what() as the message, whoever called
// runMain; a thrown value of any other type ends it with the message
// "uncaught exception of type <its type>" (`throw 42`: "... of type int").
// From its start on, the process's terminate handler is the toolkit's, so
// that an exception that escapes by another way (through a noexcept
// function, a destructor during unwinding) also ends the program that way.
// Returns body's exit status.
//
// Before the body runs, runMain looks at the floating-point environment: if
// it flushes subnormal floats to zero (a program linked with -ffast-math
// starts so, whatever flags compiled the toolkit), standard error gets, once
// per process,
//   sarn: subnormal floats are flushed to zero in this program (was it built
//   or linked with -ffast-math?); results will not be exact
// (one line). Opening a window looks again. Neither changes the setting.
int runMain(int (*body)());

}  // namespace pavo
