// The one-entry cache of functions, keyed by the identity of their argument.
//
// A cache remembers the argument of the last call that missed and the result
// made for it. A call with that very argument returns that result; any other
// argument replaces the entry. For the InputStreams objects that behaviours
// are applied to, identity is the object's serial number, never reused; the
// stream is owned by that object, not by the cache, so it stays alive
// exactly as long as somebody can still ask for it. For an argument passed
// as a shared pointer, identity is the object pointed to, which the entry
// holds; for any other argument, the object the reference names (its
// address), which the caller keeps alive. Such an entry's result is the
// cache's own, out of the engine's sight: a Lazy or a stream in it is kept
// as a Lazy kept by any function of yours is (see Lazy, in Input.h).
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "sarn/reactive/Input.h"
#include "sarn/reactive/detail/node.h"

namespace sarn {

struct MemoCounts {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};
// Counts of every cache's hits and misses since the program started.
MemoCounts memoCounts();

namespace detail {

template <class A>
struct Identity {
    static const void* of(const A& a) { return &a; }
    static std::shared_ptr<const void> hold(const A&) { return {}; }
};
template <class X>
struct Identity<std::shared_ptr<X>> {
    static const void* of(const std::shared_ptr<X>& a) { return a.get(); }
    static std::shared_ptr<const void> hold(const std::shared_ptr<X>& a) { return a; }
};

template <class F, class A>
struct GeneralMemo {
    using R = std::decay_t<std::invoke_result_t<const F&, const A&>>;
    F f;
    const void* key = nullptr;
    std::shared_ptr<const void> held;
    std::optional<R> result;
    bool running = false;
    R call(const A& a) {
        const void* k = Identity<A>::of(a);
        if (result && k == key) {
            countHit();
            return *result;
        }
        if (running) failLoop();
        countMiss();
        running = true;
        struct Done {
            bool& r;
            ~Done() { r = false; }
        } done{running};
        R r = f(a);
        result.emplace(r);
        key = k;
        held = Identity<A>::hold(a);
        return r;
    }
};

}  // namespace detail

// memo1 f: a function with f's results that keeps a one-entry cache keyed by
// the identity of its argument. Copies of the result share the one cache.
//
// For a function from InputStreams to a stream, the stream is made (none of
// its elements computed) and entered before f's work is done, so a call that
// comes back with the same object while it is being built gets that stream.
template <class T>
std::function<Stream<T>(const InputStreams&)> memo1(
    std::function<Stream<T>(const InputStreams&)> f) {
    auto cell = std::make_shared<detail::MemoCell<T>>();
    // The streams it makes keep the cache alive.
    detail::Ref<const detail::RcObj> keep(new detail::KeptAlive(cell));
    return [cell, keep, f = std::move(f)](const InputStreams& i) {
        return Stream<T>(cell->apply(
            i, [&](const InputStreams& j) { return f(j).head(); }, keep));
    };
}

// For a function of any other one argument type A (named, as memo1<A>(f)).
template <class A, class F>
requires(!std::is_same_v<std::decay_t<A>, InputStreams> &&
         std::is_invocable_v<const F&, const A&>) auto memo1(F f) {
    auto m = std::make_shared<detail::GeneralMemo<F, A>>(
        detail::GeneralMemo<F, A>{std::move(f), nullptr, {}, {}, false});
    return [m](const A& a) { return m->call(a); };
}

}  // namespace sarn
