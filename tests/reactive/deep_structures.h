// Reactive definitions nested n levels deep, one per operator: the folds a
// user writes over a list of events or behaviours. Shared by the deep tests
// and the depth driver in bench/.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "sarn/reactive/Sarn.h"

namespace sarntest {

// Builds deeply nested behaviours to put the engine under depth, with a way to sample them. Each
// builder starts from a simple base, mostly time or an event at every sample, and wraps it in the
// same operator once per level; event builders finish with one step so that all return a
// behaviour. The table at the end pairs each builder with a name and, for some, a function giving
// the value at any sample. The firstSamples function reads a built behaviour on ticks at the times
// those functions assume.
struct DeepStructure {
    const char* name;
    // A plain function pointer, so a builder cannot carry captured state; everything it makes
    // depends on levels alone.
    sarn::Behavior<float> (*make)(int levels);
    // Its value at sample k of endless ticks at times k / 100, where that
    // has a form of its own; else null.
    float (*expect)(int levels, std::size_t k);
};

namespace deep {

using sarn::Behavior;
using sarn::Event;

// An event that never occurs, and one that occurs at every sample.
inline Event<sarn::Unit> never() { return sarn::whileB(sarn::constB(false)); }
inline Event<float> everySample() { return sarn::sample >> 0.0f; }

// A named function rather than a lambda, so that its address can be given to both lift1 and >>=.
inline float plusOne(float x) { return x + 1.0f; }

// The value of time at sample k, and of n times + 1 on it.
inline float timeAt(int, std::size_t k) { return static_cast<float>(k) / 100.0f; }
// Adds 1 in a loop instead of adding n once, so that float rounding happens at each step as it
// does in the chains. For n = 2 and k = 150 it goes 1.5, 2.5, 3.5.
inline float plusOnes(int n, std::size_t k) {
    float x = timeAt(n, k);
    for (int j = 0; j < n; ++j) x = x + 1.0f;
    return x;
}

// No level ever switches, so the value stays time at any depth; a -1 would show that a switch had
// happened.
inline Behavior<float> switchNest(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k) acc = sarn::switchB(acc, never() >> sarn::constB(-1.0f));
    return acc;
}
inline Behavior<float> untilNest(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k) acc = sarn::untilB(acc, never() >> sarn::constB(-1.0f));
    return acc;
}
// Each level shows its input one sample late, starting from 0. With n = 2, sample 5 shows the time
// of sample 3, which is 0.03.
inline Behavior<float> stepNest(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k) acc = sarn::step(0.0f, sarn::snapshot_(sarn::sample, acc));
    return acc;
}
// The condition holds at every sample, since time and the counts are never below 0, but testing it
// forces a read of the level beneath. Each level therefore counts samples: sample 5 is 5 for any n
// above 0.
inline Behavior<float> stepAccumNest(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k)
        acc = sarn::stepAccum(
            0.0f, sarn::whileB(acc > -1.0f) >> [](float x) { return x + 1.0f; });
    return acc;
}
// Each snapshot_ drops the value it gets and carries the time instead, so depth does not change
// the result: for n above 0, sample 5 is 0.04, the time of the occurrence before it.
inline Behavior<float> snapshotNest(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k) e = sarn::snapshot_(e, sarn::time);
    return sarn::step(0.0f, e);
}
// Every level adds the time to the value carried, so with n = 3 sample 5 is three times 0.04, or
// 0.12.
inline Behavior<float> snapshotPairNest(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k)
        e = sarn::snapshot(e, sarn::time) >>=
            [](const std::pair<float, float>& p) { return p.first + p.second; };
    return sarn::step(0.0f, e);
}
// The list is a cycle because the event never stops occurring. Each level replaces the value, so
// after the starting 0 the samples run 1, 2, 1, 2.
inline Behavior<float> withElemNest(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k) e = sarn::withElem_(e, sarn::List<float>::cycle({1.0f, 2.0f}));
    return sarn::step(0.0f, e);
}
// The elements add up over the levels: with n = 3 the samples after the first run 3, 6, 3, 6.
inline Behavior<float> withElemPairNest(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k)
        e = sarn::withElem(e, sarn::List<float>::cycle({1.0f, 2.0f})) >>=
            [](const std::pair<float, float>& p) { return p.first + p.second; };
    return sarn::step(0.0f, e);
}
inline Behavior<float> mergeChain(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k) e = e | (never() >> 1.0f);
    return sarn::step(-1.0f, e);
}
// Here the nested event is the right operand, and the left one never occurs, so each level must
// look past its left side before it finds the occurrence. The chain above nests on the left
// instead.
inline Behavior<float> mergeRightChain(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k) e = (never() >> 1.0f) | e;
    return sarn::step(-1.0f, e);
}
inline Behavior<float> liftChain(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k) acc = sarn::lift1(&plusOne, acc);
    return acc;
}
inline Behavior<float> lift2Chain(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k)
        acc = sarn::lift2([](float a, float b) { return a + b; }, acc, sarn::constB(1.0f));
    return acc;
}
inline Behavior<float> plusChain(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k) acc = acc + 1.0f;
    return acc;
}
inline Behavior<float> replaceChain(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k) e = e >> 1.0f;
    return sarn::step(-1.0f, e);
}
// With n = 3 the value carried is 3 from sample 1 on; sample 0 shows the starting -1.
inline Behavior<float> mapChain(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k) e = e >>= &plusOne;
    return sarn::step(-1.0f, e);
}
// The lambda captures acc by value, so each level keeps the one beneath while acc moves on to the
// new one. self appears only behind an event that never occurs, so no level needs its own present
// value.
inline Behavior<float> fixBChain(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k)
        acc = sarn::fixB<float>(
            [acc](const Behavior<float>& self) { return sarn::switchB(acc, never() >> self); });
    return acc;
}
inline Behavior<float> fixEChain(int n) {
    Event<float> e = everySample();
    for (int k = 0; k < n; ++k)
        e = sarn::fixE<float>([e](const Event<float>&) { return e | (never() >> 1.0f); });
    return sarn::step(-1.0f, e);
}
// Every level above the base is 0 at sample 0. With n = 2, sample 3 is about (0 + 0.01 + 0.02) *
// 0.01 = 0.0003.
inline Behavior<float> integralChain(int n) {
    Behavior<float> acc = sarn::constB(1.0f);
    for (int k = 0; k < n; ++k) acc = sarn::integral(acc);
    return acc;
}
inline Behavior<float> memoChain(int n) {
    Behavior<float> acc = sarn::time;
    for (int k = 0; k < n; ++k) acc = sarn::memoB(acc + 1.0f);
    return acc;
}

}  // namespace deep

// The first n samples of b on endless ticks at times k / 100. The input
// object goes once b is applied: the streams it keeps for sharing would
// otherwise keep every element of every level.
inline std::vector<float> firstSamples(const sarn::Behavior<float>& b, std::size_t n) {
    // Declared outside the block and filled inside it, so the stream outlives the input object.
    std::optional<sarn::Stream<float>> s;
    {
        std::size_t i = 0;
        sarn::InputStreams in(
            sarn::Stream<sarn::Action>::generate(
                []() -> std::optional<sarn::Action> { return sarn::Action{}; }),
            sarn::Stream<sarn::Time>::generate([i]() mutable {
                // The generator owns its copy of i and counts from 0, giving 0, 0.01, 0.02 and so
                // on without end.
                return std::optional<sarn::Time>(static_cast<float>(i++) / 100.0f);
            }));
        s.emplace(b(in));
    }
    std::vector<float> out;
    // Samples are read in ascending order, so each read goes one sample deeper while still
    // crossing every level.
    for (std::size_t k = 0; k < n; ++k) out.push_back(s->at(k));
    return out;
}

inline const std::vector<DeepStructure>& deepStructures() {
    // Built on the first call and shared by later ones, so the returned reference stays good. It
    // holds only pointers; no behaviour exists until a caller invokes make.
    static const std::vector<DeepStructure> all = {
        {"switchB nest", &deep::switchNest, &deep::timeAt},
        {"untilB nest", &deep::untilNest, &deep::timeAt},
        {"step of snapshot_ nest", &deep::stepNest, nullptr},
        {"stepAccum nest", &deep::stepAccumNest, nullptr},
        {"snapshot_ nest", &deep::snapshotNest, nullptr},
        {"snapshot nest", &deep::snapshotPairNest, nullptr},
        {"withElem_ nest", &deep::withElemNest, nullptr},
        {"withElem nest", &deep::withElemPairNest, nullptr},
        {".|. chain (left)", &deep::mergeChain, nullptr},
        {".|. chain (right)", &deep::mergeRightChain, nullptr},
        {"user lift1 chain", &deep::liftChain, &deep::plusOnes},
        {"user lift2 chain", &deep::lift2Chain, &deep::plusOnes},
        {"+ 1 chain", &deep::plusChain, &deep::plusOnes},
        {"->> chain", &deep::replaceChain, nullptr},
        {"=>> chain", &deep::mapChain, nullptr},
        {"fixB chain", &deep::fixBChain, &deep::timeAt},
        {"fixE chain", &deep::fixEChain, nullptr},
        {"integral chain", &deep::integralChain, nullptr},
        {"memoB chain", &deep::memoChain, &deep::plusOnes},
    };
    return all;
}

}  // namespace sarntest
