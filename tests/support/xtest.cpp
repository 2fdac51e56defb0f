/*
 * Drives windows from outside and watches the result: the waits poll until a deadline, key presses
 * go through xdotool, and pictures are reduced to colour counts and spans. BackgroundChild runs a
 * body or a program alongside the test; its output passes through non-blocking pipes that drain()
 * empties into strings, and whichever of finish() and the destructor comes first reaps the
 * process.
 */
#include "support/xtest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "support/child.h"
#include "support/xwindows.h"

namespace sarntest {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Stops at the end of the output or, as the pipes are non-blocking, when nothing is waiting. A
// descriptor of -1, as when output is not captured, adds nothing.
void appendFrom(int fd, std::string* to) {
    if (fd < 0) return;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) to->append(buf, static_cast<std::size_t>(n));
}

}  // namespace

bool waitForPicture(const std::string& title, x11::Image* img,
                    const std::function<bool(const x11::Image&)>& ready, double timeoutSeconds,
                    std::chrono::milliseconds poll) {
    const auto end = after(timeoutSeconds);
    while (Clock::now() < end) {
        // A picture of another size counts as not ready and is never passed to the predicate.
        // After a timeout img may still hold the last one grabbed.
        if (x11::grabWindow(title, img) && img->width == 600 && img->height == 500 && ready(*img))
            return true;
        std::this_thread::sleep_for(poll);
    }
    return false;
}

bool waitGone(const std::string& title, double timeoutSeconds) {
    const auto end = after(timeoutSeconds);
    while (Clock::now() < end) {
        if (!x11::windowExists(title)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Gives -1 if xdotool is killed by a signal, as it is after 20 seconds.
int xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return runProgram(args, "", 20).exitCode;
}

std::string xdotoolOutput(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return runProgram(args, "", 20).out;
}

// xdotool's --name takes a regular expression: its special characters in
// the title are escaped, and the match is anchored at both ends.
std::string exactly(const std::string& title) {
    // The title "a+b (1)" becomes "^a\+b \(1\)$".
    std::string re = "^";
    for (char c : title) {
        if (std::string_view("()[]{}.*+?^$|\\").find(c) != std::string_view::npos) re += '\\';
        re += c;
    }
    return re + "$";
}

void pressSpace(const std::string& title) {
    xdotool({"search", "--name", exactly(title), "windowfocus", "--sync", "key", "space"});
    xdotool({"keyup", "space"});
}

std::map<std::uint32_t, int> colourCounts(const x11::Image& img) {
    std::map<std::uint32_t, int> n;
    for (std::uint32_t c : img.rgb) ++n[c];
    return n;
}

Span spanOf(const x11::Image& img, std::uint32_t colour, int y0, int y1) {
    // Both rows are included, and a negative y1 means the last row of the picture.
    if (y1 < 0) y1 = img.height - 1;
    Span s;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y) == colour) {
                ++s.count;
                s.centreX += x;
                s.centreY += y;
                s.minX = std::min(s.minX, x);
                s.maxX = std::max(s.maxX, x);
            }
    // Until here the centres are sums: pixels at x = 10, 11 and 12 give 33 / 3 = 11. With no match
    // the division is skipped.
    if (s.count) {
        s.centreX /= s.count;
        s.centreY /= s.count;
    }
    return s;
}

BackgroundChild::BackgroundChild(const std::function<void()>& body, Output output) {
    start(
        [&body] {
            // An exception must not unwind into the child's copy of the test runner, so it ends
            // the child with status 2.
            try {
                body();
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        },
        output);
}

BackgroundChild BackgroundChild::exec(const std::vector<std::string>& argv, Output output) {
    BackgroundChild c;
    c.start(
        [&argv] {
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only if execv fails.
            _exit(127);
        },
        output);
    return c;
}

void BackgroundChild::start(const std::function<void()>& inChild, Output output) {
    int o[2] = {-1, -1}, e[2] = {-1, -1};
    const bool capture = output == Output::Capture;
    if (capture && (pipe(o) || pipe(e))) std::abort();
    // Nothing buffered before the fork may be written twice.
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
        if (capture) {
            dup2(o[1], 1);
            dup2(e[1], 2);
            for (int fd : {o[0], o[1], e[0], e[1]}) close(fd);
        }
        // Both callers pass a function that ends the process itself; the exit after it keeps any
        // other from returning into the test.
        inChild();
        _exit(0);
    }
    if (capture) {
        close(o[1]);
        close(e[1]);
        outFd_ = o[0];
        errFd_ = e[0];
        // Lets drain() take what is there without waiting for a child that is still running.
        fcntl(outFd_, F_SETFL, O_NONBLOCK);
        fcntl(errFd_, F_SETFL, O_NONBLOCK);
    }
}

BackgroundChild::BackgroundChild(BackgroundChild&& other) noexcept
    : pid_(other.pid_),
      outFd_(other.outFd_),
      errFd_(other.errFd_),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)) {
    // Otherwise the moved-from object's destructor would kill the child and close the pipes now
    // owned by this one.
    other.pid_ = -1;
    other.outFd_ = other.errFd_ = -1;
}

BackgroundChild::~BackgroundChild() {
    // The check matters beyond tidiness: kill with a pid of -1 would signal every process the user
    // may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

void BackgroundChild::drain() {
    appendFrom(outFd_, &out_);
    appendFrom(errFd_, &err_);
}

// Searches everything captured so far, so text that came earlier or in several pieces is found.
// Without capture it can only time out.
bool BackgroundChild::waitForOutput(const std::string& text, double seconds) {
    const auto end = after(seconds);
    while (Clock::now() < end) {
        drain();
        if (out_.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Returns -1 when there is no child left to wait for, when a signal ended it, or when time runs
// out. In the last case the child keeps running and may be waited for again.
int BackgroundChild::finish(double seconds) {
    if (pid_ <= 0) return -1;
    const auto end = after(seconds);
    int status = 0;
    while (Clock::now() < end) {
        drain();  // a full pipe would keep it from ending
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is reaped and its number may be reused, so the destructor must not
            // signal it.
            pid_ = -1;
            // Picks up what was written between the drain above and the exit.
            drain();
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

}  // namespace sarntest
