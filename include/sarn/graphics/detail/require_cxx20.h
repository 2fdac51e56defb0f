// Included first by every public header: below C++20 the toolkit's headers
// cannot compile, and a compiler left to go on through them prints hundreds
// of lines about concepts and requires-clauses that hide the one thing to
// change. So the compile stops here, at one line that says it.
#pragma once

#if __cplusplus < 202002L
#error "sarn needs C++20: compile with -std=c++20 (or CMake's cxx_std_20)"
// #error lets GCC and clang go on; a missing include is the one thing that
// ends a compile at once, so the rest of the translation unit is never read.
#include <sarn: the compile stops at the C++20 error above>
#endif
