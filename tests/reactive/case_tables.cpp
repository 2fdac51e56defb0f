// The shared case tables (see case_tables.h).
#include "tests/reactive/case_tables.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sarntest::cases {

// Builds tables of small reactive programs, each paired with what reading it must give: values,
// text on stdout or stderr, or a failure. Entries hold either a finished behaviour, which the
// caller samples, or a closure that builds and reads its own, so that a failing or printing read
// happens only when the caller runs it. Demand is made visible by side effects: traceBeh and the
// fputs calls write a line when a value is computed, so an empty expected text means the
// computation never ran. The initialisers are positional and must follow the field order of the
// structs in case_tables.h.
std::vector<LoopCase> loopCases() {
    using sarn::fixB;
    return {
        {"itself plus one",
         [] {
             // The present value is defined as itself plus one with no delay between them, so
             // sample 2 has no earlier sample to start from. The inner b is the behaviour being
             // defined and hides the outer one.
             Behavior<float> b = fixB<float>([](const Behavior<float>& b) { return b + 1.0f; });
             (void)b(endlessTicks()).at(2);
         }},
        {"itself alone",
         [] {
             (void)fixB<float>([](const Behavior<float>& b) { return b; })(endlessTicks()).at(0);
         }},
        {"a switch whose value is its own",
         [] {
             // The condition is never true, so the switch stays on its first behaviour, which is b
             // + 0.0f and needs b at the same sample. Both this event and b live until the read
             // ends, so capturing it by reference below holds.
             const Event<Behavior<float>> never =
                 sarn::when(sarn::constB(false)) >> sarn::constB(0.0f);
             Behavior<float> b = fixB<float>(
                 [&never](const Behavior<float>& b) { return sarn::switchB(b + 0.0f, never); });
             (void)b(endlessTicks()).at(1);
         }},
    };
}

std::vector<UnusedTraceCase> unusedTraceCases() {
    using namespace sarn;
    // Each computed sample of this writes a line. In every case below it stands in the place that
    // is not selected, so a single line on stderr means that something read the unused half.
    const Behavior<float> traced = traceBeh("snd=", sarn::time);
    return {
        {"fstB of pairB", fstB(pairB(sarn::time, traced))},
        {"sndB of pairB", sndB(pairB(traced, sarn::time))},
        {"a lazy parameter left unread",
         lift2([](const Lazy<float>& a, const Lazy<float>&) { return a.get(); }, sarn::time,
               traced)},
        {"the first of a switched pair",
         fstB(
             switchB(pairB(sarn::time, traced), when(constB(false)) >> pairB(sarn::time, traced)))},
    };
}

std::vector<LazyArgCase> lazyArgCases() {
    using namespace sarn;
    // Ticks come at 1, 2, 3, 4, so sample 3 traces as a=4.0 and sample 2 as a=3.0. The caller
    // reads sample 3 before sample 0, so nothing has been computed by an earlier read.
    const Behavior<float> traced = traceBeh("a=", sarn::time);
    using LazyFn = std::function<float(const Lazy<float>&)>;
    // Takes its argument lazily and never gets it. The line it writes tells whether the function
    // itself was run.
    const LazyFn logged = [](const Lazy<float>&) {
        std::fputs("f1\n", stderr);
        return 1.0f;
    };
    const LazyFn five = [](const Lazy<float>&) { return 5.0f; };
    // An integral adds dt times the integrand of the sample before. With a scale that returns dt,
    // sample 3 is 1 + 1 + 1 = 3 and no integrand is read. With an add that drops the sum so far,
    // sample 3 is 1 * 3 = 3 and only a=3.0 is traced. In the stepAccum case the function five
    // ignores the value before it, so logged is never run and f1 is not written.
    return {
        {"$* of a function that ignores its argument", ap(constB(five), traced), 5, 5, ""},
        {"genIntegral whose scale ignores the integrand",
         genIntegral(
             0.0f, [](float p, float q) { return p + q; },
             [](float dt, const Lazy<float>&) { return dt; }, traced),
         0, 3, ""},
        {"genIntegral whose add ignores the value before",
         genIntegral(
             0.0f, [](const Lazy<float>&, float q) { return q; },
             [](float dt, float a) { return dt * a; }, traced),
         0, 3, "a=3.0\n"},
        {"stepAccum whose function ignores the value before",
         stepAccum(0.0f, occurringAt<LazyFn>({{0, logged}, {1, five}})), 0, 5, ""},
    };
}

std::vector<LazyArgCase> traceOrderCases() {
    using namespace sarn;
    // At sample 3 this is 1 + 2 + 3 = 6, so x + x gives 12; at sample 0 it is 0. The later read of
    // sample 0 needs no integrand and adds no trace line.
    const Behavior<float> x = integral(traceBeh("a=", sarn::time));
    // Sample 3 is read first, so its trace lines come first: lift3 at time 4 gives 4 + 8 + 12 =
    // 24, then at time 1 gives 1 + 2 + 3 = 6.
    return {
        // Each operand applies the integral to the input anew: two
        // integrals, each reading its own traced integrand.
        {"an integral over a traced integrand, added to itself", x + x, 0, 12,
         "a=1.0\na=2.0\na=3.0\na=1.0\na=2.0\na=3.0\n"},
        {"a user's lift3 computes its arguments first to last",
         lift3([](float a, float b, float c) { return a + b + c; }, traceBeh("a=", sarn::time),
               traceBeh("b=", sarn::time * 2.0f), traceBeh("c=", sarn::time * 3.0f)),
         6, 24, "a=4.0\nb=8.0\nc=12.0\na=1.0\nb=2.0\nc=3.0\n"},
        {"a user's lift2 over user's lifts",
         lift2([](float a, float b) { return a - b; },
               lift1(
                   [](float t) {
                       // With the second operand this gives t - 2t: -4 at time 4, then -1 at time
                       // 1. The pair of lines appears once for each of the two samples read.
                       std::fputs("first\n", stderr);
                       return t;
                   },
                   sarn::time),
               lift1(
                   [](float t) {
                       std::fputs("second\n", stderr);
                       return 2.0f * t;
                   },
                   sarn::time)),
         -1, -4, "first\nsecond\nfirst\nsecond\n"},
    };
}

std::vector<SteppedCase> steppedCases() {
    using namespace sarn;
    using P = std::pair<float, float>;
    using IP = std::pair<int, int>;
    // Prints the first n values of b on four ticks at times 1 to 4.
    auto print = [](const auto& b, std::size_t n) {
        // The format leaves a space after each value, so the expected texts end in one, as in "0 7
        // 7 ". The cast lets the same lambda print int and float behaviours.
        for (const auto& v : b(ticksAt({1, 2, 3, 4})).take(n)) std::printf("%g ", double(v));
    };
    const Event<float> seven = sample >>= [](Unit) { return 7.0f; };
    const Behavior<float> traced = traceBeh("snd=", sarn::time);
    // The lambda has no return statement, so its result type must be written out for lift1 to see
    // a float.
    const Behavior<float> failing =
        lift1([](float) -> float { pavo::fail("not to be computed"); }, sarn::time);
    // The closures run after this function has returned, so they capture by copy; a reference to
    // print, seven or traced would dangle. A stepped value shows from the sample after its
    // occurrence: the second component reads 0, 1, 2 at times 1, 2, 3, and snd=3.0 is not traced
    // because nothing shows it yet.
    return {
        {"the first of a stepped snapshot's pair",
         [=] { print(fstB(step(P(0, 0), snapshot(seven, traced))), 3); }, "0 7 7 ", ""},
        {"the second of it, read at three samples",
         [=] { print(sndB(step(P(0, 0), snapshot(seven, traced))), 3); }, "0 1 2 ",
         "snd=1.0\nsnd=2.0\n"},
        {"one occurrence's value shown at three samples",
         [=] { print(step(0.0f, snapshot_(when(constB(true)), traced)), 4); }, "0 1 1 1 ",
         "snd=1.0\n"},
        {"a stepAccum's function shown at three samples",
         [=] {
             // Writes a line per application. The event below occurs once, so f turns 0 into 1 a
             // single time, and the three samples that show the 1 share that result.
             std::function<float(float)> f = [](float x) {
                 std::fputs("f\n", stderr);
                 return x + 1.0f;
             };
             print(stepAccum(0.0f, when(constB(true)) >> f), 4);
         },
         "0 1 1 1 ", "f\n"},
        {"a failing component never read",
         [=] { print(fstB(step(P(0, 0), snapshot(seven, failing))), 3); }, "0 7 7 ", ""},
        {"a trapping component never read",
         [=] {
             // Dividing 100 by this would be an integer division by zero at every tick. The
             // quotient is the pair's second component, and fstB never asks for it.
             const Behavior<int> zero = listed<int>({0, 0, 0, 0});
             print(fstB(step(IP(0, 0), snapshot(sample >> 7, 100 / zero))), 3);
         },
         "0 7 7 ", ""},
        {"a failing value reached, never read",
         [=] {
             // Sample 2 shows a value whose computation fails. has(2) only reaches that element
             // and at(0) reads the starting 0, so the output is "1 0 ".
             const Stream<float> s = step(0.0f, snapshot_(sample, failing))(ticksAt({1, 2, 3}));
             std::printf("%d %g ", s.has(2) ? 1 : 0, double(s.at(0)));
         },
         "1 0 ", ""},
    };
}

std::vector<FiniteFailureCase> finiteFailureCases() {
    using namespace sarn;
    // In the first three cases has alone ends the program: asking whether an element exists past
    // the end of the input or of the event is enough, without reading a value.
    return {
        {"switch past the input",
         [] {
             (void)switchB(sarn::time,
                           occurringAt<Behavior<float>>({{2, constB(5.0f)}}))(ticksAt({1, 2, 3}))
                 .has(3);
         },
         "Non-exhaustive patterns in function switch\n\n"},
        {"untilB past the input",
         [] {
             (void)untilB(sarn::time, occurringAt<Behavior<float>>({}))(ticksAt({1, 2})).has(2);
         },
         "Non-exhaustive patterns in function untilB\n\n"},
        {"event shorter than the input",
         [] {
             (void)switchB(constB(0.0f),
                           finiteEvent<Behavior<float>>({std::nullopt}))(ticksAt({1, 2, 3}))
                 .has(2);
         },
         "Non-exhaustive patterns in function switch\n\n"},
        {"switch reading past the current stream",
         [] {
             // From sample 1 on the current stream has one element only.
             Behavior<float> one(std::function<Stream<float>(const InputStreams&)>(
                 [](const InputStreams&) { return Stream<float>::fromList({7.0f}); }));
             // The occurrence at sample 0 takes effect at sample 1, which shows the 7. Sample 2
             // can still be reached; only reading its value fails.
             Stream<float> t = switchB(
                 constB(0.0f), occurringAt<Behavior<float>>({{0, one}}))(ticksAt({1, 2, 3}));
             if (t.at(1) != 7.0f) std::printf("wrong value\n");
             if (!t.has(2)) std::printf("reaching failed\n");
             // Written before the failing read, so the failure message still ends stderr, which is
             // the part compared.
             std::fprintf(stderr, "reached\n");
             (void)t.at(2);
         },
         "Non-exhaustive patterns in function switch\n\n"},
    };
}

// A user's event, occurring at every sample, that says on stderr each time
// one of its elements is reached.
Event<float> reachedAloud() {
    using E = sarn::Occ<float>;
    return Event<float>(std::function<Stream<E>(const InputStreams&)>([](const InputStreams&) {
        return Stream<E>::generate([]() -> std::optional<E> {
            // The line is written by the generator, not by the value, so reaching an element is
            // enough to print it. The generator never returns nullopt, so the event has no end.
            std::fputs("user's event reached\n", stderr);
            return E(Lazy<float>(5.0f));
        });
    }));
}

std::vector<SnapshotReachCase> snapshotReachCases() {
    using namespace sarn;
    // whileB occurs at every sample, where when would occur only once and leave later samples to
    // the right operand.
    return {
        {"snapshot_ of a user's event",
         [] { return (whileB(constB(true)) >> 0.0f) | snapshot_(reachedAloud(), sarn::time); }},
        {"snapshot_ of a user's event mapped",
         [] {
             return (whileB(constB(true)) >> 0.0f) |
                    snapshot_(
                        reachedAloud() >>= [](float x) { return x + 1.0f; }, sarn::time);
         }},
        {"snapshot of a user's event carrying a constant",
         [] {
             // The parentheses are needed: >>= binds more loosely than |, so without them the
             // function would map the merged event.
             return (whileB(constB(true)) >> 0.0f) |
                    (snapshot(reachedAloud() >> 2.0f, sarn::time) >>=
                     [](const std::pair<float, Time>& p) { return p.first; });
         }},
        {"snapshot_ of withElem_",
         [] {
             // The list has one value for three occurrences, so the later ones have no element to
             // take.
             return (whileB(constB(true)) >> 0.0f) |
                    snapshot_(withElem_(sample, List<float>::fromList({1.0f})), sarn::time);
         }},
        {"snapshot of withElem, mapped",
         [] {
             return (whileB(constB(true)) >> 0.0f) |
                    (snapshot(withElem_(sample, List<float>::fromList({1.0f})), sarn::time) >>=
                     [](const std::pair<float, Time>& p) { return p.first + p.second; });
         }},
        {"snapshot_ of a snapshot of withElem_",
         [] {
             return (whileB(constB(true)) >> 0.0f) |
                    snapshot_(
                        snapshot_(withElem_(sample, List<float>::fromList({1.0f})), sarn::time),
                        sarn::time);
         }},
    };
}

}  // namespace sarntest::cases
