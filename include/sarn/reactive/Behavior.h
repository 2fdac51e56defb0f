// Behaviours and events: functions from InputStreams to streams.
//
// Behavior<T> and Event<T> are cheap handles on one shared, immutable node
// (type erasure at the handle: a node is compiled once per operation and
// element type, and scenes stay readable).
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/reactive/Input.h"
#include "sarn/reactive/detail/node.h"

namespace sarn {

// An event's element: an occurrence carrying a (possibly pending) value, or
// none.
template <class T>
using Occ = std::optional<Lazy<T>>;

// The value that `when`, `while`, `sample`, `lbp` and `keyPress` carry.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};
inline void showsPrec(std::string& out, int, Unit) { out += "()"; }

template <class T>
class Event;

namespace detail {
struct Access;
// The nodes of a constant and of a stream function, made out of line as
// fixWith (node.h).
template <class T>
NodePtr<T> constNode(T x);
template <class E>
NodePtr<E> functionNode(std::function<Stream<E>(const InputStreams&)> f);
}  // namespace detail

template <class T>
class Behavior {
public:
    using Value = T;
    using Node = detail::Node<T>;

    explicit Behavior(detail::NodePtr<T> n) : n_(std::move(n)) {}
    // A behaviour from its stream function.
    explicit Behavior(std::function<Stream<T>(const InputStreams&)> f)
        : n_(detail::functionNode<T>(std::move(f))) {}
    // A plain number where a behaviour of numbers is expected is the constant
    // behaviour of that number.
    template <class U>
    requires(std::is_arithmetic_v<T>&& std::is_arithmetic_v<U> && !std::is_same_v<T, bool>)
        Behavior(U x)
        : Behavior(constant(static_cast<T>(x))) {}

    // The stream of this behaviour on i.
    Stream<T> operator()(const InputStreams& i) const {
        return Stream<T>(detail::applyDeep(*n_, i));
    }

    // b.untilB(e), b.switchB(e): see the free functions.
    Behavior untilB(const Event<Behavior>& e) const;
    Behavior switchB(const Event<Behavior>& e) const;

    static Behavior constant(T x) { return Behavior(detail::constNode<T>(std::move(x))); }

private:
    friend struct detail::Access;
    detail::NodePtr<T> n_;
};

template <class T>
class Event {
public:
    using Value = T;
    using Elem = Occ<T>;
    using Node = detail::Node<Elem>;

    explicit Event(detail::NodePtr<Elem> n) : n_(std::move(n)) {}
    // An event from its stream function.
    explicit Event(std::function<Stream<Elem>(const InputStreams&)> f)
        : n_(detail::functionNode<Elem>(std::move(f))) {}

    Stream<Elem> operator()(const InputStreams& i) const {
        return Stream<Elem>(detail::applyDeep(*n_, i));
    }

private:
    friend struct detail::Access;
    detail::NodePtr<Elem> n_;
};

namespace detail {

// The engine's door to the node inside a behaviour or an event, and to the
// head cell of its stream: not part of what a scene is written against.
struct Access {
    template <class T>
    static const NodePtr<T>& node(const Behavior<T>& b) {
        return b.n_;
    }
    template <class T>
    static const NodePtr<Occ<T>>& node(const Event<T>& e) {
        return e.n_;
    }
    // Lets go of the node: where a ring of nodes is freed.
    template <class H>
    static void clear(H& h) noexcept {
        h.n_.reset();
    }
};

// A handle's one reference, as the collector hears of it.
template <class T>
struct Handle<Behavior<T>> {
    static constexpr bool is = true;
    static const RcObj* node(const Behavior<T>& b) { return Access::node(b).get(); }
    static void clear(Behavior<T>& b) noexcept { Access::clear(b); }
};
template <class T>
struct Handle<Event<T>> {
    static constexpr bool is = true;
    static const RcObj* node(const Event<T>& e) { return Access::node(e).get(); }
    static void clear(Event<T>& e) noexcept { Access::clear(e); }
};

template <class T>
struct ConstNode final : NodeOn<T, ConstNode<T>> {
    explicit ConstNode(T x) : cell(constCell<T>(Lazy<T>(std::move(x)))) {}
    Ref<Cell<T>> apply(const InputStreams&) const override { return cell; }
    bool shareable() const override { return true; }
    bool reachesQuietly() const override { return true; }
    auto inputs() { return std::tie(cell); }
    Ref<Cell<T>> cell;
};

template <class T>
NodePtr<T> constNode(T x) {
    return makeNode<ConstNode<T>>(std::move(x));
}
template <class E>
NodePtr<E> functionNode(std::function<Stream<E>(const InputStreams&)> f) {
    return node<E>([f = std::move(f)](const InputStreams& i) { return f(i).head(); });
}

template <class T>
const NodePtr<T>& nodeOf(const Behavior<T>& b) {
    return Access::node(b);
}
template <class T>
const NodePtr<Occ<T>>& nodeOf(const Event<T>& e) {
    return Access::node(e);
}
// The head of b's (or e's) stream on i.
template <class T>
Ref<Cell<T>> streamOf(const Behavior<T>& b, const InputStreams& i) {
    return applyDeep(*Access::node(b), i);
}
template <class T>
Ref<Cell<Occ<T>>> streamOf(const Event<T>& e, const InputStreams& i) {
    return applyDeep(*Access::node(e), i);
}

}  // namespace detail

// A behaviour held in a stream's value holds its node.
template <class T>
void valueEdges(std::vector<detail::RcObj*>& out, const Behavior<T>& b) {
    detail::edgesOf(out, b);
}

// A behaviour defined through itself: def receives the behaviour being
// defined and gives its definition, e.g.
//   Behavior<Color> color4 = fixB<Color>([](const Behavior<Color>& self) {
//       return switchB(white, snapshot(key, self) >>= pickOrKeep); });
//   Behavior<float> x = fixB<float>([](const Behavior<float>& x) {
//       return integral(3.0f * (mouse.first - x)); });
// The definition must look at the reference one sample late (through
// switchB, untilB, stepAccum, snapshot inside their events, or an integral);
// one that needs its own value at the sample being computed fails with
// <<loop>> when that value is read.
//
// The result is held like any other behaviour: by whatever holds it or
// anything built from it, inside def or out of it. So keep any of the
// pieces def builds (a position integrated from a velocity defined through
// itself) and drop the rest; once nothing holds any of it, the definition is
// freed. The reference can be applied only once fixB has returned (applied
// during def, it fails saying so). The one thing the engine cannot see is a
// function of yours: a reference, or a piece, captured in a lambda you hand
// to the language (a lifted function, a stream function, memo1) holds the
// definition for as long as that function lives, which, if the function is
// itself held by the definition, is for ever.
template <class T, class F>
Behavior<T> fixB(F def) {
    return Behavior<T>(detail::fixNode<T>(
        [&](detail::NodePtr<T> self) { return detail::nodeOf(def(Behavior<T>(self))); }));
}

// An event defined through itself, as fixB.
template <class T, class F>
Event<T> fixE(F def) {
    return Event<T>(detail::fixNode<Occ<T>>(
        [&](detail::NodePtr<Occ<T>> self) { return detail::nodeOf(def(Event<T>(self))); }));
}

// Reads the first n elements of an event's stream as plain optional values
// (each occurrence's value computed).
template <class T>
std::vector<std::optional<T>> occurrences(const Stream<Occ<T>>& s, std::size_t n) {
    std::vector<std::optional<T>> out;
    for (const Occ<T>& o : s.take(n)) out.push_back(o ? std::optional<T>(o->get()) : std::nullopt);
    return out;
}

}  // namespace sarn
