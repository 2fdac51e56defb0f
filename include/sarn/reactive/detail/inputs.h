// What a piece of a stream holds, named once.
//
// A pending value, a producer or a switch's carried behaviour holds its
// inputs: other pending values, positions in streams, counted engine
// objects. The collector must hear of each (edges) and a pending value must
// let go of them once its value is known (drop). Each piece names its inputs
// once, as a tie of its members (inputs()); the bases below list and drop
// them for every piece, so that no piece writes either by hand.
#pragma once

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/reactive/detail/rc.h"

namespace sarn::detail {

// A behaviour's or an event's handle (Behavior.h says how it holds its node).
template <class X>
struct Handle {
    static constexpr bool is = false;
};

// Whether a plain value of type V can hold engine objects: a behaviour or an
// event, or a pair of which one is.
template <class V>
struct HoldsEngineObjects : std::bool_constant<Handle<V>::is> {};
template <class A, class B>
struct HoldsEngineObjects<std::pair<A, B>>
    : std::bool_constant<HoldsEngineObjects<A>::value || HoldsEngineObjects<B>::value> {};
template <class V>
inline constexpr bool holdsEngineObjects = HoldsEngineObjects<V>::value;

template <class X>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class X>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class X>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// The engine objects x holds, as RcObj::edges: a counted reference, what
// something with edges() of its own lists, an optional's or a tuple's
// contents. Anything else (a function, a label, a count) holds none.
template <class X>
void edgesOf(std::vector<RcObj*>& out, const X& x) {
    if constexpr (IsRef<X>::value) {
        if (x) out.push_back(edgeOf(x.get()));
    } else if constexpr (Handle<X>::is) {
        out.push_back(edgeOf(Handle<X>::node(x)));
    } else if constexpr (IsOptional<X>::value) {
        if (x) edgesOf(out, *x);
    } else if constexpr (IsTuple<X>::value) {
        std::apply([&](const auto&... y) { (edgesOf(out, y), ...); }, x);
    } else if constexpr (requires { x.edges(out); }) {
        x.edges(out);
    } else if constexpr (requires {
                             x.begin();
                             x.end();
                         }) {
        for (const auto& y : x) edgesOf(out, y);
    }
}

// x emptied: whatever it held let go of.
template <class X>
void letGo(X& x) noexcept {
    if constexpr (IsOptional<X>::value)
        x.reset();
    else if constexpr (Handle<X>::is)
        Handle<X>::clear(x);
    else if constexpr (IsTuple<X>::value)
        std::apply([](auto&... y) { (letGo(y), ...); }, x);
    else
        x = X{};
}

// A piece whose inputs() ties its inputs: their edges, listed.
template <class Self>
void inputEdgesOf(const Self& self, std::vector<RcObj*>& out) {
    std::apply([&](const auto&... x) { (edgesOf(out, x), ...); }, const_cast<Self&>(self).inputs());
}
// And all of them let go of.
template <class Self>
void dropInputsOf(Self& self) noexcept {
    std::apply([](auto&... x) { (letGo(x), ...); }, self.inputs());
}

}  // namespace sarn::detail
