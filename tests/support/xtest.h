// What the display tests share: waiting for a window's picture or for the
// window to go, sending input through xdotool, measuring where a colour lies
// in a picture, and a process running in the background while the test
// watches its window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/ximage.h"

namespace sarntest {

// The toolkit's colours as a window shows them, 0xRRGGBB.
namespace colours {
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00FF00, kCyan = 0x00FFFF,
                        kRed = 0xFF0000, kMagenta = 0xFF00FF, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;
}  // namespace colours

// Grabs the window with this title until its picture is 600 by 500 and
// `ready` holds for it, trying again every `poll`. False when that has not
// happened within `timeoutSeconds`; `img` then holds the last grab.
bool waitForPicture(const std::string& title, x11::Image* img,
                    const std::function<bool(const x11::Image&)>& ready, double timeoutSeconds = 30,
                    std::chrono::milliseconds poll = std::chrono::milliseconds(50));

// Waits until no mapped window has this title; false after `timeoutSeconds`.
bool waitGone(const std::string& title, double timeoutSeconds = 10);

// Runs /usr/bin/xdotool with these arguments (20 s at most): its exit status,
// or what it wrote to standard output.
int xdotool(std::vector<std::string> args);
std::string xdotoolOutput(std::vector<std::string> args);

// A search pattern for xdotool that matches exactly this title.
std::string exactly(const std::string& title);

// Presses and releases the space bar in the window. xdotool may stop with an
// error between the two when the window goes away at the press, which would
// leave the key held (and the next press a repeat, never reported): the
// release is therefore sent again on its own.
void pressSpace(const std::string& title);

// How many pixels of each colour the picture holds.
std::map<std::uint32_t, int> colourCounts(const x11::Image& img);

// Where the pixels of one colour lie: how many, their mean position and the
// columns of the leftmost and rightmost.
struct Span {
    int count = 0;
    double centreX = 0, centreY = 0;
    int minX = 600, maxX = -1;
};

// The span of `colour` within the rows y0..y1 (all rows when y1 is -1).
Span spanOf(const x11::Image& img, std::uint32_t colour, int y0 = 0, int y1 = -1);

// A child process the test runs alongside itself. The destructor kills it
// and reaps it, so a failed assertion never leaves it behind.
class BackgroundChild {
public:
    enum class Output { Inherit, Capture };

    // Forks; the child runs `body` and exits with status 0, or 2 when `body`
    // throws.
    explicit BackgroundChild(const std::function<void()>& body, Output output = Output::Inherit);
    // Runs the program argv[0] with the arguments that follow (no shell);
    // status 127 when it cannot be started.
    static BackgroundChild exec(const std::vector<std::string>& argv,
                                Output output = Output::Inherit);

    BackgroundChild(BackgroundChild&& other) noexcept;
    BackgroundChild& operator=(BackgroundChild&&) = delete;
    ~BackgroundChild();

    // The exit status once the child has ended, waiting at most `seconds`;
    // -1 if it still runs then or was ended by a signal.
    int finish(double seconds);

    // With Output::Capture: what the child has written to standard output
    // and standard error so far (read on each call of drain, finish and
    // waitForOutput).
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    void drain();
    // Waits until standard output holds `text`; false after `seconds`.
    bool waitForOutput(const std::string& text, double seconds);

private:
    BackgroundChild() = default;
    void start(const std::function<void()>& inChild, Output output);

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::string out_, err_;
};

}  // namespace sarntest
