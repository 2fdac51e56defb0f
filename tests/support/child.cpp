/*
 * Forks a child whose standard output and error go into pipes, gathers both until they close, then
 * reaps the child. Each entry point closes the parent's copies of the write ends before calling
 * collect, which would otherwise never see the end of the output. Collect takes over the read ends
 * and closes them.
 */
#include "support/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "sarn/graphics/Fail.h"

namespace sarntest {

namespace {

ChildResult collect(pid_t pid, int outFd, int errFd, double timeoutSeconds) {
    ChildResult r;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        // Past the deadline the child is killed once; the loop then goes on, in waits of 100 ms,
        // to gather what is still in the pipes.
        if (left <= 0 && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        if (poll(fds, 2, left > 0 ? static_cast<int>(left) : 100) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, n);
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal leaves exitCode at -1.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

}  // namespace

ChildResult runChild(const std::function<void()>& body) {
    int out[2], err[2];
    if (pipe(out) || pipe(err)) std::abort();
    // Text still buffered at the fork would be copied into the child and turn up in its captured
    // output.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        // The child is a program of the toolkit's own: its body runs under
        // the top-level handler, terminate handler included.
        static const std::function<void()>* childBody;
        // The lambda below captures nothing and reaches the body through this static pointer.
        childBody = &body;
        pavo::runMain([] {
            (*childBody)();
            return 0;
        });
        std::fflush(stdout);
        // _Exit runs no exit handlers and need not flush stdio, hence the flush before it.
        std::_Exit(0);
    }
    close(out[1]);
    close(err[1]);
    return collect(pid, out[0], err[0], 120);
}

ChildResult runProgram(const std::vector<std::string>& argv, const std::string& input,
                       double timeoutSeconds) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Were in[1] left open here, the program would hold its own input open and never read its
        // end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails.
        std::_Exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    return collect(pid, out[0], err[0], timeoutSeconds);
}

}  // namespace sarntest
