// The engine's templates for the element types that scenes use most, compiled
// once in the library (src/reactive/instances.cpp) instead of in every file
// that uses them.
#pragma once

#include <utility>

#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/reactive/detail/events.h"
#include "sarn/reactive/detail/switching.h"

namespace sarn::detail {
using FloatPair = std::pair<float, float>;
}

// X(T) for every value type of a stream element; S(T) for every type that
// behaviours switch between.
#define SARN_ELEMENT_TYPES(X)                             \
    X(float)                                              \
    X(bool)                                               \
    X(pavo::Color)                                        \
    X(geo::Picture)                                       \
    X(geo::Region)                                        \
    X(pavo::Graphic)                                      \
    X(sarn::detail::FloatPair)                            \
    X(sarn::Action)                                       \
    X(sarn::Occ<sarn::Unit>)                              \
    X(sarn::Occ<float>)                                   \
    X(sarn::Occ<char32_t>)                                \
    X(sarn::Occ<geo::Picture>)                            \
    X(sarn::Occ<pavo::Graphic>)                           \
    X(sarn::Occ<sarn::Behavior<float>>)                   \
    X(sarn::Occ<sarn::Behavior<pavo::Color>>)             \
    X(sarn::Occ<sarn::Behavior<geo::Picture>>)            \
    X(sarn::Occ<sarn::Behavior<sarn::detail::FloatPair>>) \
    X(sarn::Occ<sarn::Behavior<bool>>)

#define SARN_SWITCHED_TYPES(S) \
    S(float)                   \
    S(bool)                    \
    S(pavo::Color)             \
    S(geo::Picture)            \
    S(sarn::detail::FloatPair)

#define SARN_ELEMENT_INSTANCES(EXTERN, T)               \
    EXTERN template class sarn::detail::Cell<T>;        \
    EXTERN template class sarn::detail::Thunk<T>;       \
    EXTERN template class sarn::detail::FailedThunk<T>; \
    EXTERN template class sarn::detail::ElemThunk<T>;

// For a switched type only the functions that make the nodes are named: a
// file never constructs a switch's, a cache's or a self-reference's node
// itself, so none of their machinery (producers, pending behaviours) is
// compiled there, and naming a function costs far less than naming a class.
#define SARN_SWITCHED_INSTANCES(EXTERN, T)                                                        \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::switchNode<T>(                         \
        const sarn::Behavior<T>&, const sarn::Event<sarn::Behavior<T>>&, bool);                   \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::memoNode<T>(sarn::detail::NodePtr<T>); \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::fixWith<T>(                            \
        sarn::detail::NodePtr<T>(*)(void*, sarn::detail::NodePtr<T>), void*);                     \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::constNode<T>(T);                       \
    EXTERN template sarn::detail::NodePtr<T> sarn::detail::functionNode<T>(                       \
        std::function<sarn::Stream<T>(const sarn::InputStreams&)>);

#ifndef SARN_INSTANTIATING
#define SARN_EXTERN_ELEMENT(T) SARN_ELEMENT_INSTANCES(extern, T)
#define SARN_EXTERN_SWITCHED(T) SARN_SWITCHED_INSTANCES(extern, T)
SARN_ELEMENT_TYPES(SARN_EXTERN_ELEMENT)
SARN_SWITCHED_TYPES(SARN_EXTERN_SWITCHED)
#undef SARN_EXTERN_ELEMENT
#undef SARN_EXTERN_SWITCHED
#endif
