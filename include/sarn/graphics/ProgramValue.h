// Program-wide constants made on first use.
//
// A demonstration, a scene or a shared behaviour is one value for the whole
// program, built the first time anything asks for it and kept ever after, so
// that every user shares it (and, for behaviours, the caches inside it).
// ProgramValue<T, make> is an empty constant object standing for that value:
// `make` builds it once (a function-local static) and returns it by
// reference. It converts to `const T&` wherever a T is expected, gives the
// value with `*`, `->` or get(), and calls through to it: a behaviour applies
// or samples directly, `flashingBall(t)`, `color1(input)`.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <type_traits>
#include <utility>

namespace pavo {

template <class T, const T& (*make)()>
struct ProgramValue {
    using Value = T;
    operator const T&() const { return make(); }
    const T& operator*() const { return make(); }
    const T* operator->() const { return &make(); }
    const T& get() const { return make(); }
    template <class... A>
    requires std::is_invocable_v<const T&, A&&...>
    decltype(auto) operator()(A&&... a) const { return make()(std::forward<A>(a)...); }
};

}  // namespace pavo
