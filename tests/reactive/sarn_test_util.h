// Input streams and readers shared by the reactive language's tests.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sarn/reactive/Sarn.h"

namespace sarntest {

using sarn::Action;
using sarn::InputStreams;
using sarn::Time;

inline Action tick() { return std::nullopt; }
inline Action leftPress() { return pavo::Event(pavo::Button{{0, 0}, true, true}); }
inline Action keyDown(char32_t c) { return pavo::Event(pavo::Key{c, true}); }
inline Action keyUp(char32_t c) { return pavo::Event(pavo::Key{c, false}); }
inline Action moveTo(std::int64_t x, std::int64_t y) {
    return pavo::Event(pavo::MouseMove{{x, y}});
}

// Finite input: the actions, with sample k at time k + 1.
inline InputStreams withActions(std::vector<Action> as) {
    std::vector<Time> ts;
    for (std::size_t k = 0; k < as.size(); ++k) ts.push_back(static_cast<Time>(k + 1));
    return InputStreams::fromLists(std::move(as), std::move(ts));
}

// Finite input of ticks at the given times.
inline InputStreams ticksAt(std::vector<Time> ts) {
    std::vector<Action> as(ts.size());
    return InputStreams::fromLists(std::move(as), std::move(ts));
}

// Endless input: sample k carries actions(k) at time times(k).
template <class A, class T>
InputStreams endless(A actions, T times) {
    std::size_t i = 0, j = 0;
    return InputStreams(
        sarn::Stream<Action>::generate(
            [actions, i]() mutable -> std::optional<Action> { return actions(i++); }),
        sarn::Stream<Time>::generate(
            [times, j]() mutable -> std::optional<Time> { return times(j++); }));
}

// Endless ticks at times k / 100.
inline InputStreams endlessTicks() {
    return endless([](std::size_t) { return tick(); },
                   [](std::size_t k) { return static_cast<Time>(k) / 100.0f; });
}

// How many more engine objects are live after f than before it, once the
// rings are looked for: whatever f built and dropped, none. A ring that no
// look finds shows here.
inline std::int64_t engineObjectsLeftBy(const std::function<void()>& f) {
    sarn::detail::RcObj::collectRings();
    const std::int64_t before = sarn::liveEngineObjects();
    f();
    sarn::detail::RcObj::collectRings();
    return sarn::liveEngineObjects() - before;
}

// A behaviour of the listed values, one per sample, on any input: reading a
// sample past the list fails.
template <class T>
sarn::Behavior<T> listed(std::vector<T> xs) {
    return sarn::Behavior<T>(std::function<sarn::Stream<T>(const InputStreams&)>(
        [xs](const InputStreams&) { return sarn::Stream<T>::fromList(xs); }));
}

// Runs f on a thread with a small stack: anything that recursed once per
// element would overflow it.
inline void onSmallStack(const std::function<void()>& f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t th;
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    const int made = pthread_create(&th, &attr, run, const_cast<std::function<void()>*>(&f));
    if (made == 0) pthread_join(th, nullptr);
    pthread_attr_destroy(&attr);
    ASSERT_EQ(made, 0);
}

// Which of the first n samples of an event occur.
template <class T>
std::vector<bool> occursAt(const sarn::Event<T>& e, const InputStreams& in, std::size_t n) {
    std::vector<bool> out;
    for (const auto& o : e(in).take(n)) out.push_back(o.has_value());
    return out;
}

}  // namespace sarntest

namespace sarntest {

// An endless event, independent of the input, occurring at the given samples.
template <class T>
sarn::Event<T> occurringAt(std::vector<std::pair<std::size_t, T>> occ) {
    using E = sarn::Occ<T>;
    return sarn::Event<T>(
        std::function<sarn::Stream<E>(const InputStreams&)>([occ](const InputStreams&) {
            std::size_t k = 0;
            return sarn::Stream<E>::generate([occ, k]() mutable -> std::optional<E> {
                E e;
                for (const auto& [at, v] : occ)
                    if (at == k) e = sarn::Lazy<T>(v);
                ++k;
                return e;
            });
        }));
}

// A finite event of the given elements.
template <class T>
sarn::Event<T> finiteEvent(std::vector<std::optional<T>> xs) {
    using E = sarn::Occ<T>;
    return sarn::Event<T>(
        std::function<sarn::Stream<E>(const InputStreams&)>([xs](const InputStreams&) {
            std::vector<E> es;
            for (const auto& x : xs) es.push_back(x ? E(sarn::Lazy<T>(*x)) : E());
            return sarn::Stream<E>::fromList(es);
        }));
}

// The input of the sample-stream tests: none, a left press, none, repeated;
// times 1, 2, 3, ...
inline InputStreams pressEveryThird() {
    return endless([](std::size_t k) { return k % 3 == 1 ? leftPress() : tick(); },
                   [](std::size_t k) { return static_cast<Time>(k + 1); });
}

}  // namespace sarntest
