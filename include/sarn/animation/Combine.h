// Combine and Turnable: laying values over one another and turning them
// about the inch origin.
//
// Both interfaces are compile-time traits. A type joins Combine by
// specialising CombineOps<T> (empty, over) and Turnable by specialising
// TurnOps<T> (turn); the implementations for behaviours are built from the
// element type's. The free functions empty<T>(), over, overMany and turn
// dispatch on the type.
//
// Angles are single-precision radians; a positive angle turns clockwise in
// the inch plane (x to the right, y up), which is clockwise on the screen.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sarn/animation/Behavior.h"
#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/geometry/Shape.h"
#include "sarn/graphics/detail/teardown.h"
#include "sarn/graphics/detail/worklist.h"

namespace animation {

// ---- Combine ------------------------------------------------------------------

template <class T>
struct CombineOps {
    static constexpr bool enabled = false;
};

template <class T>
concept Combine = CombineOps<T>::enabled;

// The neutral value of T.
template <Combine T>
T empty() {
    return CombineOps<T>::empty();
}

// a laid over b.
template <Combine T>
T over(const T& a, const T& b) {
    return CombineOps<T>::over(a, b);
}

// a1 over (a2 over (... (an over empty))): folded from the right with empty
// innermost, so overMany({a}) is over(a, empty), not a itself. A type whose
// fold would copy what it has built so far at every step (lists) gives its
// own overMany with the same result, so that every overMany takes time in
// proportion to the list.
template <Combine T>
T overMany(const std::vector<T>& xs) {
    if constexpr (requires { CombineOps<T>::overMany(xs); }) {
        return CombineOps<T>::overMany(xs);
    } else {
        T acc = empty<T>();
        for (auto it = xs.rbegin(); it != xs.rend(); ++it) acc = over(*it, acc);
        return acc;
    }
}

// Lists: the empty list; concatenation, a's elements first.
template <class T>
struct CombineOps<std::vector<T>> {
    static constexpr bool enabled = true;
    static std::vector<T> empty() { return {}; }
    static std::vector<T> over(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> r;
        r.reserve(a.size() + b.size());
        r.insert(r.end(), a.begin(), a.end());
        r.insert(r.end(), b.begin(), b.end());
        return r;
    }
    // All the lists' elements in order, each copied once.
    static std::vector<T> overMany(const std::vector<std::vector<T>>& xs) {
        std::size_t n = 0;
        for (const std::vector<T>& x : xs) n += x.size();
        std::vector<T> r;
        r.reserve(n);
        for (const std::vector<T>& x : xs) r.insert(r.end(), x.begin(), x.end());
        return r;
    }
};

// A function from T to T, wrapped for its Combine implementation.
template <class T>
struct Fun {
    std::function<T(T)> fn;
    T operator()(T x) const { return fn(std::move(x)); }
};

namespace detail {

// The function of a composition of Funs: a shared list of parts, applied
// from the last to the first. Copying it (as every Fun copy does) copies a
// handle, never the closures built so far, and the parts of nested
// compositions are applied one after another from a worklist, so a
// composition of any depth applies and frees in bounded stack.
template <class T>
struct Composed {
    std::shared_ptr<const std::vector<Fun<T>>> parts;

    explicit Composed(std::vector<Fun<T>> fs)
        : parts(std::make_shared<const std::vector<Fun<T>>>(std::move(fs))) {}
    Composed(const Composed&) = default;
    Composed& operator=(const Composed&) = default;
    ~Composed() {
        if (parts.use_count() == 1) pavo::detail::releaseChild(std::move(parts));
    }

    T operator()(T x) const {
        using Steps = pavo::detail::Worklist<const Fun<T>*>;
        Steps steps;
        for (const Fun<T>& f : *parts) steps.push(&f);  // the last pushed is applied first
        std::optional<T> v(std::move(x));
        steps.run([&v](const Fun<T>* f, Steps& w) {
            if (const Composed* c = f->fn.template target<Composed>())
                for (const Fun<T>& g : *c->parts) w.push(&g);
            else
                v.emplace(f->fn(std::move(*v)));
        });
        return std::move(*v);
    }
};

}  // namespace detail

// Fun: the identity; composition, b applied first: over(a, b)(x) = a(b(x)).
template <class T>
struct CombineOps<Fun<T>> {
    static constexpr bool enabled = true;
    static Fun<T> empty() {
        return {[](T x) { return x; }};
    }
    static Fun<T> over(const Fun<T>& a, const Fun<T>& b) { return {detail::Composed<T>({a, b})}; }
    // One composition of the whole list with the identity innermost, the
    // functions applied exactly as by the fold.
    static Fun<T> overMany(const std::vector<Fun<T>>& xs) {
        if (xs.empty()) return empty();
        std::vector<Fun<T>> parts;
        parts.reserve(xs.size() + 1);
        parts.insert(parts.end(), xs.begin(), xs.end());
        parts.push_back(empty());
        return {detail::Composed<T>(std::move(parts))};
    }
};

// Pictures: EmptyPic; Over(a, b), a the upper picture.
template <>
struct CombineOps<geo::Picture> {
    static constexpr bool enabled = true;
    static geo::Picture empty() { return geo::Picture::EmptyPic(); }
    static geo::Picture over(const geo::Picture& a, const geo::Picture& b) {
        return geo::Picture::Over(a, b);
    }
};

// Behaviours: the constant behaviour of T's empty; at t, T's over of a(t) and
// b(t), a sampled first.
template <Combine T>
struct CombineOps<Behavior<T>> {
    static constexpr bool enabled = true;
    static Behavior<T> empty() { return lift0(CombineOps<T>::empty()); }
    static Behavior<T> over(const Behavior<T>& a, const Behavior<T>& b) {
        return lift2([](const T& x, const T& y) { return CombineOps<T>::over(x, y); }, a, b);
    }
};

// ---- Turnable -----------------------------------------------------------------

template <class T>
struct TurnOps {
    static constexpr bool enabled = false;
};

template <class T>
concept Turnable = TurnOps<T>::enabled;

// v turned clockwise by theta radians about the inch origin.
template <Turnable T>
T turn(float theta, const T& v) {
    return TurnOps<T>::turn(theta, v);
}

// The point turned clockwise by theta about the origin, in single precision:
// with s = sin theta and c = cos theta, (x*c + y*s, y*c - x*s), each product
// rounded before the sum. rotate(pi/2, (1, 0)) is (-4.371139e-8, -1.0).
geo::InchPoint rotate(float theta, geo::InchPoint p);

// Shapes: a polygon's vertices each rotated, in order. Rectangles, ellipses
// and right triangles cannot be turned: the result is a shape whose first
// examination fails with the pattern failure of turn.
template <>
struct TurnOps<geo::Shape> {
    static constexpr bool enabled = true;
    static geo::Shape turn(float theta, const geo::Shape& s);
};

// Regions: Shape(s) turns to Shape(turn(s)). Every other region cannot be
// turned, failing like a shape on first examination.
template <>
struct TurnOps<geo::Region> {
    static constexpr bool enabled = true;
    static geo::Region turn(float theta, const geo::Region& r);
};

// Pictures: the structure and colours at once, every region turned (and
// failing, if it must, only when examined); any depth, in a loop.
template <>
struct TurnOps<geo::Picture> {
    static constexpr bool enabled = true;
    static geo::Picture turn(float theta, const geo::Picture& p);
};

// Behaviours: at t, T's turn of b(t) by the one fixed angle.
template <Turnable T>
struct TurnOps<Behavior<T>> {
    static constexpr bool enabled = true;
    static Behavior<T> turn(float theta, const Behavior<T>& b) {
        return lift1([theta](const T& v) { return TurnOps<T>::turn(theta, v); }, b);
    }
};

// ---- picture animations ---------------------------------------------------------

// A plain function from time to pictures.
using PictureAnimation = std::function<geo::Picture(Time)>;

// EmptyPic, whatever t.
geo::Picture emptyA(Time t);

// Over(a1(t), a2(t)); a1 is sampled first.
geo::Picture overA(const PictureAnimation& a1, const PictureAnimation& a2, Time t);
// The picture animation t -> overA(a1, a2, t).
PictureAnimation overA(PictureAnimation a1, PictureAnimation a2);

// At t: Over(a1(t), Over(a2(t), ... Over(an(t), EmptyPic))); emptyA for the
// empty list.
PictureAnimation overManyA(std::vector<PictureAnimation> as);

// ---- two examples of Combine at two types -----------------------------------------

// The empty picture, EmptyPic.
inline const geo::Picture p = empty<geo::Picture>();

// (lift0(empty over p)) over empty, with pictures inside and behaviours of
// pictures outside: Over(Over(EmptyPic, EmptyPic), EmptyPic) at every time.
// (The library keeps the one value, made on first use.)
namespace detail {
const Behavior<geo::Picture>& combineExample();
}
inline const Behavior<geo::Picture>& m = detail::combineExample();

}  // namespace animation
