// Runs code or a program in a child process and gives back what it wrote and
// how it ended: the way failures that end the program are tested.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sarntest {

struct ChildResult {
    int exitCode = -1;  // the exit status, or -1 when killed by a signal
    int signal = 0;     // the signal that ended it, if any
    std::string out;    // everything written to standard output
    std::string err;    // everything written to standard error
};

// Forks; the child runs `body` under the system's top-level handler and then
// exits with status 0.
ChildResult runChild(const std::function<void()>& body);

// Runs the program argv[0] with the arguments that follow (no shell), with
// `input` on its standard input. `timeoutSeconds` bounds the run: past it the
// child is killed and signal is set.
ChildResult runProgram(const std::vector<std::string>& argv, const std::string& input = "",
                       double timeoutSeconds = 60);

}  // namespace sarntest
