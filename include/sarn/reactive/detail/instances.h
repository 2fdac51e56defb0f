// The engine's templates for the element types that scenes use most, compiled
// once in the library (src/reactive/detail/instances_*.cpp, a few files per
// type, so that a program links the code of the types it uses only) instead
// of in every file that uses them.
//
// What is named here are the functions that make nodes, not classes: a file
// never constructs a switch's, a cache's, a self-reference's, a constant's
// or a stream function's node itself, so for these types none of their
// machinery (the producers behind them, pending behaviours, their tables of
// virtual functions) is compiled there. Naming a function costs a file far
// less than naming a class, which instantiates the class and everything its
// members mention.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/reactive/detail/events.h"
#include "sarn/reactive/detail/switching.h"

namespace sarn::detail {
using FloatPair = std::pair<float, float>;
// A typed key and a snapshot's value.
template <class T>
using KeyAnd = std::pair<char32_t, T>;
}  // namespace sarn::detail

// V(T) for every value type that behaviours hold and switch between; E(T)
// for the elements of events that are defined through themselves or made
// from stream functions.
#define SARN_VALUE_TYPES(V) \
    V(float)                \
    V(bool)                 \
    V(int)                  \
    V(std::int64_t)         \
    V(pavo::Color)          \
    V(geo::Picture)         \
    V(geo::Region)          \
    V(pavo::Graphic)        \
    V(sarn::detail::FloatPair)

#define SARN_EVENT_TYPES(E)                               \
    E(sarn::Occ<sarn::Unit>)                              \
    E(sarn::Occ<float>)                                   \
    E(sarn::Occ<int>)                                     \
    E(sarn::Occ<char32_t>)                                \
    E(sarn::Occ<geo::Picture>)                            \
    E(sarn::Occ<sarn::Behavior<float>>)                   \
    E(sarn::Occ<sarn::Behavior<pavo::Color>>)             \
    E(sarn::Occ<sarn::Behavior<geo::Picture>>)            \
    E(sarn::Occ<sarn::Behavior<sarn::detail::FloatPair>>) \
    E(sarn::Occ<sarn::Behavior<bool>>)

// Any stream element type: caches, self-references and stream functions.
#define SARN_NODE_INSTANCES(EXTERN, T)                                                            \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::memoNode<T>(sarn::detail::NodePtr<T>); \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::fixWith<T>(                            \
        sarn::detail::NodePtr<T>(*)(void*, sarn::detail::NodePtr<T>), void*);                     \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::functionNode<T>(                       \
        std::function<sarn::Stream<T>(const sarn::InputStreams&)>);

// The events that carry behaviours of a value type, as scenes make them:
// lbp ->> b, key ->> b, e1 .|. e2, lbp withElem_ bs; and the snapshots of a
// behaviour at presses.
#define SARN_CARRY_INSTANCES(EXTERN, T)                                                            \
    EXTERN template sarn::Event<sarn::Behavior<T>> sarn::operator>>(                               \
        const sarn::Event<sarn::Unit>&, sarn::Behavior<T>);                                        \
    EXTERN template sarn::Event<sarn::Behavior<T>> sarn::operator>>(const sarn::Event<char32_t>&,  \
                                                                    sarn::Behavior<T>);            \
    EXTERN template sarn::Event<sarn::Behavior<T>> sarn::operator|(                                \
        const sarn::Event<sarn::Behavior<T>>&, const sarn::Event<sarn::Behavior<T>>&);             \
    EXTERN template sarn::Event<sarn::Behavior<T>> sarn::withElem_(const sarn::Event<sarn::Unit>&, \
                                                                   sarn::List<sarn::Behavior<T>>); \
    EXTERN template sarn::Event<T> sarn::snapshot_(const sarn::Event<sarn::Unit>&,                 \
                                                   const sarn::Behavior<T>&);

// e =>> f for a user's function from the value A of an occurrence to a
// behaviour of T, and e snapshot b at typed keys.
#define SARN_MAP_INSTANCE(EXTERN, T, A)                                          \
    EXTERN template sarn::Event<sarn::Behavior<T>> sarn::detail::mapOccurrences< \
        sarn::Behavior<T>, A, std::function<sarn::Behavior<T>(const A&)>>(       \
        const sarn::Event<A>&, std::function<sarn::Behavior<T>(const A&)>);
#define SARN_MAP_INSTANCES(EXTERN, T)                                   \
    SARN_MAP_INSTANCE(EXTERN, T, sarn::Unit)                            \
    SARN_MAP_INSTANCE(EXTERN, T, char32_t)                              \
    SARN_MAP_INSTANCE(EXTERN, T, T)                                     \
    SARN_MAP_INSTANCE(EXTERN, T, sarn::detail::KeyAnd<T>)               \
    EXTERN template sarn::Event<std::pair<char32_t, T>> sarn::snapshot( \
        const sarn::Event<char32_t>&, const sarn::Behavior<T>&);

// A value type: also switches and constants.
#define SARN_VALUE_NODE_INSTANCES(EXTERN, T)                                                     \
    SARN_NODE_INSTANCES(EXTERN, T)                                                               \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::switchNode<T>(                        \
        const sarn::Behavior<T>&, const sarn::Event<sarn::Behavior<T>>&, sarn::detail::Handing); \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::constNode<T>(T);                      \
    EXTERN template sarn::Behavior<T> sarn::step<T>(T, const sarn::Event<T>&);
#define SARN_VALUE_INSTANCES(EXTERN, T)  \
    SARN_VALUE_NODE_INSTANCES(EXTERN, T) \
    SARN_CARRY_INSTANCES(EXTERN, T)      \
    SARN_MAP_INSTANCES(EXTERN, T)

// stepAccum of the system's own negate at presses or crossings (bouncing
// velocities), and of numbers with functions in their one type per
// signature.
#define SARN_ACCUM_INSTANCES(EXTERN, T)                                               \
    EXTERN template sarn::Behavior<T> sarn::stepAccum<T, std::function<T(T)>>(        \
        T, const sarn::Event<std::function<T(T)>>&);                                  \
    EXTERN template sarn::Behavior<T> sarn::stepAccum<T, std::function<T(const T&)>>( \
        T, const sarn::Event<std::function<T(const T&)>>&);
#define SARN_NEGATE_INSTANCES(EXTERN)                                                          \
    EXTERN template sarn::Event<sarn::Negate> sarn::operator>>(const sarn::Event<sarn::Unit>&, \
                                                               sarn::Negate);                  \
    EXTERN template sarn::Behavior<float> sarn::stepAccum<float, sarn::Negate>(                \
        float, const sarn::Event<sarn::Negate>&);
#define SARN_ACCUM_TYPES(A) \
    A(float)                \
    A(int)                  \
    A(std::int64_t)

#ifndef SARN_INSTANTIATING
#define SARN_EXTERN_VALUE(T) SARN_VALUE_INSTANCES(extern, T)
#define SARN_EXTERN_EVENT(T) SARN_NODE_INSTANCES(extern, T)
SARN_VALUE_TYPES(SARN_EXTERN_VALUE)
SARN_EVENT_TYPES(SARN_EXTERN_EVENT)
#define SARN_EXTERN_ACCUM(T) SARN_ACCUM_INSTANCES(extern, T)
SARN_ACCUM_TYPES(SARN_EXTERN_ACCUM)
SARN_NEGATE_INSTANCES(extern)
#undef SARN_EXTERN_ACCUM
#undef SARN_EXTERN_VALUE
#undef SARN_EXTERN_EVENT
#endif
