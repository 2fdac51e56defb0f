// sarn-demos: runs one demonstration by name.
//
//   sarn-demos              lists every demonstration with a line about it
//   sarn-demos NAME         runs it; the space bar or the close button ends it
//   sarn-demos NAME TIME    for the stills that take a time (main8book, x)
//
// A time is one rule: any finite decimal number of seconds with an optional
// sign, read as the nearest float (so 1e-50 is 0 and 1e40, too large for a
// float, is refused).
//
// The program reads no environment and no files. Bad input ends it with a
// message on standard error and exit status 1.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sarn/animation/Demos.h"
#include "sarn/demos/SarnEx.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/ColorOps.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"

namespace {

using animation::Time;

// The still of main8book when no time is given: the figure as main8 shows it
// first, before any sway.
constexpr Time kDefaultStillTime = 0.0f;

// A value's text form as a line on standard output.
template <class T>
void print(const T& v) {
    const std::string line = pavo::show(v) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void showMain4book() { geo::draw("Animated Picture Snapshots", animation::main4book); }

// One demonstration: what it is called, one line about it, and how it runs.
// Most take no argument; a still of a moment takes an optional time.
struct Demo {
    constexpr Demo(std::string_view n, std::string_view d, void (*r)())
        : name(n), description(d), run(r) {}
    constexpr Demo(std::string_view n, std::string_view d, void (*r)(Time))
        : name(n), description(d), runAt(r) {}

    std::string_view name;
    std::string_view description;
    void (*run)() = nullptr;
    void (*runAt)(Time) = nullptr;
};

// Every demonstration the program offers, in the order they are listed.
constexpr auto kDemos = std::to_array<Demo>({
    // ---- time-based animations ------------------------------------------------
    // The stills are drawn with draw, which waits for the window's closing: no
    // key ends them. Every other window ends with the space bar or the close
    // button.
    {"main1", "\"Animated Shape\": a blue ellipse stretching and squashing", animation::main1},
    {"main2", "\"Animated Text\": the seconds since the start, as text", animation::main2},
    {"main3", "\"Animated Region\": a yellow ball circling the centre", animation::main3},
    {"main4", "\"Animated Picture\": main1's ellipse in red over main3's ball", animation::main4},
    {"main4book",
     "\"Animated Picture Snapshots\": nine stills of main4 on a white sheet; "
     "only the close button ends it",
     showMain4book},
    {"main5", "\"Revolving Ball Behavior\": main3's ball in red", animation::main5},
    {"main6", "\"Flashing Ball\": main3's ball flashing red and yellow", animation::main6},
    {"main7", "\"Lots of Flashing Balls\": eight flashing balls on a circle", animation::main7},
    {"main8", "two swaying kaleidoscopes, one window after the other", animation::main8},
    {"main8book",
     "\"Kaleidoscope Snapshots\": a still of the first kaleidoscope at TIME seconds (default 0); "
     "only the close button ends it",
     animation::main8book},
    {"x", "the same as main8book; only the close button ends it", animation::x},

    // ---- reactive scenes, run through sarnex::test ------------------------------
    {"paddleball", "the program's own scene: \"SARN Test\", the ball at 1 inch a second",
     [] { sarnex::test(sarnex::paddleball(1.0f)); }},
    {"pong", "\"Pong!\": the paddle-ball scene at 2.5 inches a second", sarnex::pong},
    {"ball3", "a disc under the mouse: white, then red, blue or yellow after R, B or Y",
     [] { sarnex::test(sarnex::ball3); }},
    {"pulse1", "a pulsing disc: red, then blue or yellow for good at the first click or key",
     [] { sarnex::test(sarnex::pulse1); }},
    {"cball1", "a ball circling the centre: red, blue for good from the first click",
     [] { sarnex::test(sarnex::cball1); }},
    {"cball1r", "a ball circling the centre: red and blue in turn at every click (recursion)",
     [] { sarnex::test(sarnex::cball1r); }},
    {"cball1h", "a ball circling the centre: red and blue in turn at every click (one switch)",
     [] { sarnex::test(sarnex::cball1h); }},
    {"cball2", "a ball circling the centre: red, then blue (click) or yellow (key) for good",
     [] { sarnex::test(sarnex::cball2); }},
    {"cball2r",
     "a ball circling the centre: blue after each click, yellow after each key (recursion)",
     [] { sarnex::test(sarnex::cball2r); }},
    {"cball2h",
     "a ball circling the centre: blue after each click, yellow after each key (one switch)",
     [] { sarnex::test(sarnex::cball2h); }},
    {"cball3", "a ball circling the centre: R red, B blue, Y yellow, any other key white",
     [] { sarnex::test(sarnex::cball3); }},
    {"cball4", "a ball circling the centre: R red, B blue, Y yellow, other keys keep the colour",
     [] { sarnex::test(sarnex::cball4); }},
    {"cball5", "a ball circling the centre: red, blue once the run is 5 seconds old",
     [] { sarnex::test(sarnex::cball5); }},
    {"ball1", "the same scene as cball1", [] { sarnex::test(sarnex::ball1); }},
    {"ball2", "a red ball falling under gravity and bouncing on a floor",
     [] { sarnex::test(sarnex::ball2); }},
    {"ball2x", "ball2's bouncing ball, also turning at the window's sides",
     [] { sarnex::test(sarnex::ball2x); }},

    // ---- sample-stream values, printed in their text form ------------------------
    {"stream1", "the first 3 colours of color1 on the fixed input",
     [] { print(*sarnex::stream1); }},
    {"stream2", "the first 20 counts of left presses on the fixed input",
     [] { print(*sarnex::stream2); }},
    {"pb", "the fourth picture of the paddle-ball scene on ticks only", [] { print(*sarnex::pb); }},
});

// The rule for TIME, as the usage line states it.
constexpr const char* kTimeRule =
    "   (TIME: seconds, any decimal with an optional sign whose nearest float is finite,"
    " e.g. 2, -0.5, +1e-3)";

std::string knownNames() {
    std::string s;
    for (const Demo& d : kDemos) {
        if (!s.empty()) s += ", ";
        s += d.name;
    }
    return s;
}

void list() {
    std::size_t width = 0;
    for (const Demo& d : kDemos) width = std::max(width, d.name.size());
    std::string text = std::string("usage: sarn-demos NAME [TIME]") + kTimeRule + "\n";
    for (const Demo& d : kDemos) {
        text += "  ";
        text += d.name;
        text.append(width + 2 - d.name.size(), ' ');
        text += d.description;
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// A time in seconds: the whole argument a decimal number (digits with an
// optional point and exponent) after an optional + or -, whose nearest float
// is finite. Values too small for a float read as zero of their sign, like
// any other decimal rounding to its nearest float.
Time parseTime(std::string_view name, const std::string& arg) {
    auto refuse = [&] {
        pavo::fail(std::string(name) + ": not a time in seconds: \"" + arg + "\"");
    };
    std::string_view digits = arg;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
    // The sign is taken here, once; the number itself must not have one.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') refuse();
    float t = 0.0f;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, t, std::chars_format::general);
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) refuse();
    if (ec == std::errc::result_out_of_range) {
        // Out of the float's range one way or the other: strtof, on the
        // digits just checked, rounds to the nearest float, infinity for
        // the too large and zero or a subnormal for the too small.
        t = std::strtof(std::string(digits).c_str(), nullptr);
    }
    if (!std::isfinite(t)) refuse();
    return negative ? -t : t;
}

int launch(const std::vector<std::string>& args) {
    const bool help = !args.empty() && (args[0] == "--help" || args[0] == "-h");
    if (help && args.size() > 1) pavo::fail(args[0] + " takes no argument");
    if (args.empty() || help) {
        list();
        return 0;
    }
    const std::string& name = args[0];
    const Demo* demo = nullptr;
    for (const Demo& d : kDemos)
        if (d.name == name) demo = &d;
    if (!demo)
        pavo::fail("unknown demonstration \"" + name + "\"; the known ones are: " + knownNames());

    if (demo->run) {
        if (args.size() > 1) pavo::fail(name + " takes no argument");
        demo->run();
    } else {
        if (args.size() > 2) pavo::fail(name + " takes at most one argument, a time in seconds");
        demo->runAt(args.size() == 2 ? parseTime(name, args[1]) : kDefaultStillTime);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<std::string> args(argv + 1, argv + argc);
    return pavo::runMain([] { return launch(args); });
}
