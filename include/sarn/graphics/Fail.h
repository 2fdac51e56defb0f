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
// status 1. This is where every failure ends.
[[noreturn]] void dieWith(std::string_view message);

// Runs `body` under the top-level handler: a Failure it raises ends the
// program through dieWith. From its start on, the process's terminate handler
// is the toolkit's, so that an exception that escapes by another way (through
// a noexcept function, a destructor during unwinding) or one that is not a
// Failure also ends the program that way, with its what() as the message.
// Returns body's exit status.
int runMain(int (*body)());

}  // namespace pavo
