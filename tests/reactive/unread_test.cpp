// Elements reached and left unread hold nothing once their reader has moved
// on: a program read only now and then (a snapshot on a key, a value read at
// the end) runs in the memory of one read at every sample.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "support/depth.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn;
using namespace sarntest;

namespace {

constexpr std::size_t kSamples = kCheckedBuild ? 10000 : 100000;

// Ticks, a 'q' typed every 1,000th sample and, with `presses`, a left press
// every 1,000th half-way between; times k / 100.
InputStreams keysEveryThousandth(bool presses) {
    return endless(
        [presses](std::size_t k) {
            if (k % 1000 == 999) return keyDown('q');
            if (presses && k % 1000 == 499) return leftPress();
            return tick();
        },
        [](std::size_t k) { return static_cast<Time>(k) / 100.0f; });
}

struct Form {
    const char* name;
    std::function<Behavior<float>(const Behavior<float>&)> wrap;
};

float plusHalf(float x) { return x + 0.5f; }

const std::vector<Form>& outerForms() {
    static const std::vector<Form> forms = {
        {"none", [](const Behavior<float>& x) { return x; }},
        {"switchB", [](const Behavior<float>& x) { return switchB(x, lbp >> constB(2.0f)); }},
        {"untilB", [](const Behavior<float>& x) { return untilB(x, lbp >> constB(2.0f)); }},
        {"+ 1", [](const Behavior<float>& x) { return x + 1.0f; }},
        {"a user's lift", [](const Behavior<float>& x) { return lift1(plusHalf, x); }},
        {"step . snapshot_",
         [](const Behavior<float>& x) { return step(0.0f, snapshot_(keyPress('q'), x)); }},
        {"integral", [](const Behavior<float>& x) { return integral(x); }},
    };
    return forms;
}

struct Inner {
    const char* name;
    std::function<Behavior<float>()> make;
    // Whether, with left presses, a user's function waits at every press for
    // its value to be read: one pending call a press (and an integral of it
    // one pending step a sample), as demand-driven evaluation keeps them.
    bool waitsOnPresses = false;
};

const std::vector<Inner>& innerForms() {
    static const std::vector<Inner> forms = {
        {"time", [] { return sarn::time; }},
        {"switchB", [] { return switchB(sarn::time, lbp >> constB(1.0f)); }},
        {"untilB", [] { return untilB(sarn::time, lbp >> constB(1.0f)); }},
        {"step", [] { return step(0.0f, lbp >> 1.0f); }},
        {"stepAccum",
         [] {
             return stepAccum(0.0f,
                              lbp >> std::function<float(float)>([](float v) { return v + 1.0f; }));
         },
         true},
        {"integral", [] { return integral(constB(1.0f)); }},
        {"memoB", [] { return memoB(sarn::time * 2.0f); }},
    };
    return forms;
}

// The live engine objects at a quarter of the run and at its end, and the
// last value, with every element reached and only the last read, or every
// one read.
struct Measured {
    std::int64_t atQuarter = 0;
    std::int64_t atEnd = 0;
    float last = 0.0f;
};

Measured reachAll(const Behavior<float>& b, std::size_t n, bool readEach, bool presses) {
    Measured out;
    std::unique_ptr<Reader<float>> r;
    {
        const InputStreams in = keysEveryThousandth(presses);
        r = std::make_unique<Reader<float>>(b(in));
    }
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_TRUE(r->next());
        if (readEach) (void)r->value();
        if (k == n / 4) out.atQuarter = detail::RcObj::live();
    }
    out.atEnd = detail::RcObj::live();
    out.last = r->value();
    return out;
}

}  // namespace

TEST(Unread, EveryOuterFormOverEveryInnerFormStaysFlatUnread) {
    // What the program-wide values build on first use is made before the
    // counts are taken.
    for (const Form& outer : outerForms())
        for (const Inner& inner : innerForms())
            (void)reachAll(outer.wrap(inner.make()), 10, true, true);
    // The input of the issue (no left press: every switch keeps its first
    // behaviour, which nobody reads) and one where the switches hand over.
    for (bool presses : {false, true})
        for (const Form& outer : outerForms())
            for (const Inner& inner : innerForms()) {
                SCOPED_TRACE(std::string(outer.name) + " over " + inner.name +
                             (presses ? ", with presses" : ""));
                detail::RcObj::collectRings();
                const std::int64_t before = detail::RcObj::live();
                {
                    const Behavior<float> b = outer.wrap(inner.make());
                    const Measured late = reachAll(b, kSamples, false, presses);
                    const Measured each = reachAll(b, kSamples, true, presses);
                    EXPECT_EQ(late.last, each.last);
                    if (!(presses && inner.waitsOnPresses)) {
                        EXPECT_LE(late.atEnd, late.atQuarter + 20);
                        EXPECT_LE(late.atEnd, before + 60);
                    }
                    EXPECT_LE(each.atEnd, before + 60);
                }
                detail::RcObj::collectRings();
                EXPECT_EQ(detail::RcObj::live(), before);
            }
}

namespace {

// What a child wrote: the lines of standard error, and whether the live
// engine objects stayed flat while it reached.
struct Late {
    std::vector<std::string> lines;
    bool flat = false;
};

std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t nl = s.find('\n', at);
        out.push_back(s.substr(at, nl - at));
        at = nl == std::string::npos ? s.size() : nl + 1;
    }
    return out;
}

// b reached for n samples with a 'q' every 1,000th, "reached" written to
// standard error, then its last element read.
Late readLate(const std::function<Behavior<float>()>& make, std::size_t n) {
    const ChildResult r = runChild([make, n] {
        const Behavior<float> b = make();
        Reader<float> rd(b(keysEveryThousandth(false)));
        std::int64_t quarter = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (!rd.next()) std::abort();
            if (k == n / 4) quarter = detail::RcObj::live();
        }
        std::printf("%d", detail::RcObj::live() <= quarter + 20 ? 1 : 0);
        std::fprintf(stderr, "reached\n");
        std::fprintf(stderr, "value %s\n", pavo::show(rd.value()).c_str());
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {linesOf(r.err), r.out == "1"};
}

}  // namespace

TEST(Unread, WhatWaitsForItsReadingIsWrittenOnlyWhenRead) {
    // The value at the end is the one at the last 'q' (sample 9,999 of
    // 10,000: time 99.99, the step showing it from the sample after).
    constexpr std::size_t n = 10001;
    struct Case {
        const char* name;
        std::function<Behavior<float>()> make;
        std::vector<std::string> lines;  // standard error, in order
    };
    const Case cases[] = {
        {"a traced behaviour under a switch, its trace pending",
         [] {
             return step(0.0f, snapshot_(keyPress('q'),
                                         switchB(traceBeh("x=", sarn::time), lbp >> constB(1.0f))));
         },
         {"reached", "x=99.99", "value 99.99"}},
        {"a user's function under a switch",
         [] {
             const Behavior<float> f = lift1(
                 [](float t) {
                     std::fprintf(stderr, "f %s\n", pavo::show(t).c_str());
                     return t;
                 },
                 sarn::time);
             return step(0.0f, snapshot_(keyPress('q'), switchB(f, lbp >> constB(1.0f))));
         },
         {"reached", "f 99.99", "value 99.99"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Late l = readLate(c.make, n);
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_TRUE(l.flat);
    }
}

TEST(Unread, AReachThatMustWaitKeepsOneCursorAndReachesInOrderWhenRead) {
    // A user's stream that writes a line for every element it makes: reaching
    // the snapshot may not make any; reading the value at the end makes
    // them all, from the first, in order, and nothing else.
    constexpr std::size_t n = 3001;
    const Late l = readLate(
        [] {
            const Behavior<float> made(
                std::function<Stream<float>(const InputStreams&)>([](const InputStreams&) {
                    int k = 0;
                    return Stream<float>::generate([k]() mutable -> std::optional<float> {
                        std::fprintf(stderr, "made %d\n", k);
                        return static_cast<float>(k++);
                    });
                }));
            return step(0.0f, snapshot_(keyPress('q'), made));
        },
        n);
    std::vector<std::string> want = {"reached"};
    for (int k = 0; k <= 2999; ++k) want.push_back("made " + std::to_string(k));
    want.push_back("value 2999.0");
    EXPECT_EQ(l.lines, want);
    EXPECT_TRUE(l.flat);
}

TEST(Unread, AQuietReachThatMeetsTheEndLeavesTheFailureToTheReading) {
    // The snapshot reaches time as it goes; past the input's end the
    // element waits for its reading, which fails as the snapshot's. Reaching
    // raises nothing, and once the failure is caught and the stream dropped,
    // nothing is left.
    detail::RcObj::collectRings();
    const std::int64_t before = detail::RcObj::live();
    {
        const Event<float> e = snapshot_(occurringAt<Unit>({{1, Unit{}}, {4, Unit{}}}), sarn::time);
        const Stream<Occ<float>> s = e(ticksAt({1.0f, 2.0f, 3.0f}));
        ASSERT_TRUE(s.has(5));
        const Occ<float>& early = s.at(1);
        ASSERT_TRUE(early.has_value());
        EXPECT_EQ(early->get(), 2.0f);
        const Occ<float>& late = s.at(4);
        ASSERT_TRUE(late.has_value());
        std::string what;
        try {
            (void)late->get();
        } catch (const pavo::Failure& f) {
            what = f.what();
        }
        EXPECT_NE(what.find("snapshot"), std::string::npos) << what;
    }
    detail::RcObj::collectRings();
    EXPECT_EQ(detail::RcObj::live(), before);
}
