// Every scene of the demonstrations, sampled offline on one fixed
// pseudo-random input, written as text: each sample's value in its text
// form, one line per sample, with any trace lines written in between. The
// golden test hashes that text; the fusion test compares it with fusion on
// and off.
//
// A scene's text is written to standard error, which the child process that
// runs it makes fully buffered, so that sample lines and trace lines keep the
// order in which they were written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Colour's text form first: traceBeh names its text form with a qualified
// call, which sees only the overloads declared before the reactive headers.
#include "sarn/graphics/ColorOps.h"

#include "sarn/demos/SarnEx.h"
#include "sarn/demos/Scenes.h"
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Show.h"

namespace scenetext {

using sarn::Action;
using sarn::Behavior;
using sarn::InputStreams;
using sarn::Time;

// Samples read of each scene: the whole table takes about half a second.
constexpr std::size_t kSamples = 10000;
constexpr std::size_t kShortSamples = 5000;
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kRead = kShortSamples;
#else
constexpr std::size_t kRead = kSamples;
#endif

// ---- the input -------------------------------------------------------------------

// SplitMix64: a small generator whose sequence is fixed by its seed on every
// platform (unlike the standard library's distributions).
struct SplitMix {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough on [0, n) for a test input.
    std::int64_t below(std::int64_t n) {
        return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n));
    }
};

// One sample's window event out of a mix of ticks, mouse moves (some outside
// the 600 by 500 window), left and right presses and releases, and key
// presses (now and then a release) of the colour keys R, B, Y, their lower
// case and a few others.
inline Action randomAction(SplitMix& g) {
    const std::int64_t r = g.below(100);
    auto point = [&g] { return pavo::Point{g.below(700) - 50, g.below(600) - 50}; };
    if (r < 40) return std::nullopt;
    if (r < 70) return pavo::Event(pavo::MouseMove{point()});
    if (r < 76) return pavo::Event(pavo::Button{point(), true, true});
    if (r < 82) return pavo::Event(pavo::Button{point(), true, false});
    if (r < 85) return pavo::Event(pavo::Button{point(), false, true});
    if (r < 88) return pavo::Event(pavo::Button{point(), false, false});
    static constexpr char32_t keys[] = {U'R', U'B', U'Y', U'r', U'b',
                                        U'y', U'z', U' ', U'1', U'\n'};
    const char32_t c = keys[g.below(std::size(keys))];
    return pavo::Event(pavo::Key{c, r < 98});
}

// The fixed input: endless, the events above at strictly increasing times,
// 1 to 60 milliseconds apart (about 5 minutes over 10^4 samples), each time
// the float nearest a whole number of milliseconds.
inline InputStreams goldenInput() {
    SplitMix actions{0x5A524E2D474F4C44ull};
    SplitMix times{0x54494D4553ull};
    std::int64_t ms = 0;
    return InputStreams(
        sarn::Stream<Action>::generate(
            [actions]() mutable -> std::optional<Action> { return randomAction(actions); }),
        sarn::Stream<Time>::generate([times, ms]() mutable -> std::optional<Time> {
            const Time t = static_cast<Time>(ms) / 1000.0f;
            ms += 1 + times.below(60);
            return t;
        }));
}

// A second input for the paddle-ball scenes, on which the ball keeps meeting
// the paddle: a mouse move at every sample, sweeping the pointer from x = -2.2
// to 2.2 inches and back in steps of 0.22 inch, samples 10 milliseconds apart.
// Whichever the ball's speed, the paddle crosses it while it is in the band.
inline InputStreams sweepInput() {
    std::int64_t k = 0, j = 0;
    return InputStreams(sarn::Stream<Action>::generate([k]() mutable -> std::optional<Action> {
                            const std::int64_t phase = k++ % 40;
                            const std::int64_t px = 80 + 22 * (phase < 20 ? phase : 40 - phase);
                            return pavo::Event(pavo::MouseMove{{px, 250 + phase}});
                        }),
                        sarn::Stream<Time>::generate([j]() mutable -> std::optional<Time> {
                            return static_cast<Time>(j++) / 100.0f;
                        }));
}

// ---- writing a scene's text ---------------------------------------------------------

inline void writeLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

inline const std::string& marker() {
    static const std::string m = "--- " + std::to_string(kShortSamples) + " samples";
    return m;
}

// The first kRead elements of a stream, each read as soon as it is reached,
// one line each, with the marker line after kShortSamples; "end" if it ends
// before.
template <class T>
void writeStream(sarn::Stream<T> s) {
    sarn::Reader<T> r(std::move(s));
    for (std::size_t k = 0; k < kRead; ++k) {
        if (k == kShortSamples) writeLine(marker());
        if (!r.next()) {
            writeLine("end");
            return;
        }
        writeLine(pavo::show(r.value()));
    }
    if (kRead == kShortSamples) writeLine(marker());
}

template <class T>
std::function<void()> sampled(const Behavior<T>& (*scene)()) {
    return [scene] {
        const InputStreams in = goldenInput();
        writeStream(scene()(in));
    };
}

template <class T>
std::function<void()> sampledValue(std::function<Behavior<T>()> make,
                                   InputStreams (*input)() = goldenInput) {
    return [make, input] {
        const InputStreams in = input();
        writeStream(make()(in));
    };
}

template <class T>
std::function<void()> shown(const T& (*value)()) {
    return [value] { writeLine(pavo::show(value())); };
}

template <class T>
std::function<void()> streamed(const sarn::Stream<T>& (*stream)()) {
    return [stream] { writeStream(stream()); };
}

// ---- the scenes ----------------------------------------------------------------------

struct Scene {
    const char* name;
    std::function<void()> write;
    std::uint64_t shortHash;  // of the text up to the marker (a value shown once: all of it)
    std::uint64_t hash;       // of the whole text
};

namespace sx = sarnex::detail;

// Recorded from the code as it was before the reactive engine's second
// edition; a hash here changes only with a deliberate change of a scene.
inline const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        // The colour demonstrations.
        {"color1", sampled(sx::makeColor1), 0xC890BF973E657CA6, 0x32938BC0F46F7486},
        {"color1r", sampled(sx::makeColor1r), 0x2227DF97BF782430, 0x25BC7668B38B8E38},
        {"color1h", sampled(sx::makeColor1h), 0x2227DF97BF782430, 0x25BC7668B38B8E38},
        {"color2", sampled(sx::makeColor2), 0xCB66B271C2C2B30A, 0xA1C0AA6E80EA24FA},
        {"color2r", sampled(sx::makeColor2r), 0x1B5D8359231A1EFA, 0x5C887DE47F67572A},
        {"color2h", sampled(sx::makeColor2h), 0x1B5D8359231A1EFA, 0x5C887DE47F67572A},
        {"color3", sampled(sx::makeColor3), 0x6B706FBE40642594, 0x6878E1424FEAD3B2},
        {"color4", sampled(sx::makeColor4), 0xB19E0EAEB084DF0F, 0x167E52E80C060E8F},
        {"color5", sampled(sx::makeColor5), 0xA1A22A6165EE10DA, 0x87D021274DA990BA},
        // The demonstrations write no trace lines; this one does, a line per
        // sample read, before the sample's own line, and keeps the capture
        // of trace lines honest.
        {"color4_traced",
         sampledValue<pavo::Color>([] { return sarn::traceBeh("color4 ", *sarnex::color4); }),
         0x36737C3A68A103A6, 0xD1DDB61EABB04B0A},
        // Moving shapes and bouncing balls.
        {"circ3", sampled(sx::makeCirc3), 0xFDE744514735A767, 0x04D8B31F373452D1},
        {"ball3", sampled(sx::makeBall3), 0xB8032EAD0C40BD80, 0x881FDC4DFC852796},
        {"pulse", sampled(sx::makePulse), 0xF69B5782CB9D5C42, 0x13F890D39C67E546},
        {"pulse1", sampled(sx::makePulse1), 0x4200975E6F1D86AE, 0x2C3181FC6D0E19FE},
        {"circ", sampled(sx::makeCirc), 0xACD920AB9F6AF9D5, 0xA5288BCDFC34F580},
        {"cball1", sampled(sx::makeCball1), 0x1E5EDD6723C6E62F, 0xFDB70A56F31C82D8},
        {"cball1r", sampled(sx::makeCball1r), 0xDDB42ECA39397665, 0xAD13A2DFDE4B2B8A},
        {"cball1h", sampled(sx::makeCball1h), 0xDDB42ECA39397665, 0xAD13A2DFDE4B2B8A},
        {"cball2", sampled(sx::makeCball2), 0x5FD9EBE8C2664F4D, 0x1BAC6C664AF00626},
        {"cball2r", sampled(sx::makeCball2r), 0xCB12B60F65D3F7C1, 0x2A297F7CC1B220F2},
        {"cball2h", sampled(sx::makeCball2h), 0xCB12B60F65D3F7C1, 0x2A297F7CC1B220F2},
        {"cball3", sampled(sx::makeCball3), 0x3987AF9D8147C137, 0x24F90317D2610842},
        {"cball4", sampled(sx::makeCball4), 0x35E87B877BF104D0, 0x5B0BB1F9FD2024ED},
        {"cball5", sampled(sx::makeCball5), 0x012D1FE885F3E65D, 0xAC2FFFB5FDCA9742},
        {"ball1", sampled(sx::makeBall1), 0x1E5EDD6723C6E62F, 0xFDB70A56F31C82D8},
        {"ball2", sampled(sx::makeBall2), 0x11120F1202A3F074, 0x89055D25E6114FE3},
        {"ball2x", sampled(sx::makeBall2x), 0x4BB8E2D2673B1BED, 0x6FB0A31FB4164AF5},
        {"counter", sampled(sx::makeCounter), 0x950F9A1DD9055C6F, 0x6A489A2004B0208D},
        // The paddle-ball scene and its parts: "paddleball" is the program's
        // own scene, "pong" the one sarnex::pong runs.
        {"walls", sampled(sarnex::detail::wallsValue), 0xD621D4E0ADA2A132, 0x619ACC9CAA3F71E2},
        {"paddle", sampled(sarnex::detail::paddleValue), 0x03ED91C07AE8F00E, 0x732D4332F3B4AEE4},
        {"pball1", sampledValue<geo::Picture>([] { return sarnex::pball(1.0f); }),
         0x9186D2A96FAE9503, 0x93CF3F101519F389},
        {"paddleball", sampledValue<geo::Picture>([] { return sarnex::paddleball(1.0f); }),
         0x4F54AFF7ED6A62EF, 0x160917283E8A1D75},
        {"pong", sampledValue<geo::Picture>([] { return sarnex::paddleball(2.5f); }),
         0x1E110D321F8876E9, 0xD15123FCC1405E84},
        {"paddleball_sweep",
         sampledValue<geo::Picture>([] { return sarnex::paddleball(1.0f); }, sweepInput),
         0x812100DD31F8A214, 0xF3726EAC25368D86},
        {"pong_sweep",
         sampledValue<geo::Picture>([] { return sarnex::paddleball(2.5f); }, sweepInput),
         0x538EB1C331A5DE03, 0x7C991EE216E866BE},
        // The sample-stream values.
        {"uas", streamed(sx::makeUas), 0x76E12D7FAA9CEBA1, 0x3E344A9A3EAA20CD},
        {"ts", streamed(sx::makeTs), 0x06938AE6935B9A1F, 0x7F2EE46FD2F3E2A5},
        {"stream1", shown(sx::makeStream1), 0xB642D11E26616891, 0xB642D11E26616891},
        {"stream2", shown(sx::makeStream2), 0x65B4397C71C94A80, 0x65B4397C71C94A80},
        {"pb", shown(sx::makePb), 0x20AF1EC367AF3341, 0x20AF1EC367AF3341},
    };
    return all;
}

}  // namespace scenetext
