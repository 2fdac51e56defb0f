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

    explicit Behavior(std::shared_ptr<const Node> n) : n_(std::move(n)) {}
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
    Stream<T> operator()(const InputStreams& i) const { return Stream<T>(n_->apply(i)); }

    // b.untilB(e), b.switchB(e): see the free functions.
    Behavior untilB(const Event<Behavior>& e) const;
    Behavior switchB(const Event<Behavior>& e) const;

    static Behavior constant(T x) { return Behavior(detail::constNode<T>(std::move(x))); }

private:
    friend struct detail::Access;
    std::shared_ptr<const Node> n_;
};

template <class T>
class Event {
public:
    using Value = T;
    using Elem = Occ<T>;
    using Node = detail::Node<Elem>;

    explicit Event(std::shared_ptr<const Node> n) : n_(std::move(n)) {}
    // An event from its stream function.
    explicit Event(std::function<Stream<Elem>(const InputStreams&)> f)
        : n_(detail::functionNode<Elem>(std::move(f))) {}

    Stream<Elem> operator()(const InputStreams& i) const { return Stream<Elem>(n_->apply(i)); }

private:
    friend struct detail::Access;
    std::shared_ptr<const Node> n_;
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
};

template <class T>
struct ConstNode final : Node<T> {
    explicit ConstNode(T x) : cell(constCell<T>(Lazy<T>(std::move(x)))) {}
    Ref<Cell<T>> apply(const InputStreams&) const override { return cell; }
    bool shareable() const override { return true; }
    bool reachesQuietly() const override { return true; }
    void edges(std::vector<RcObj*>& out) const override { out.push_back(cell.get()); }
    Ref<Cell<T>> cell;
};

template <class T>
NodePtr<T> constNode(T x) {
    return std::make_shared<const ConstNode<T>>(std::move(x));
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
    return Access::node(b)->apply(i);
}
template <class T>
Ref<Cell<Occ<T>>> streamOf(const Event<T>& e, const InputStreams& i) {
    return Access::node(e)->apply(i);
}

}  // namespace detail

// A behaviour held in a stream's value holds what its node holds: named
// only where that value is the node's one holder, so that every reference is
// named once.
template <class T>
void valueEdges(std::vector<detail::RcObj*>& out, const Behavior<T>& b) {
    const detail::NodePtr<T>& n = detail::nodeOf(b);
    if (n.use_count() == 1) n->edges(out);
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
// The reference does not own the result: hold the result itself for as long
// as anything built inside def is used (streams made from it hold it).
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
