// Behaviours and events: functions from InputStreams to streams.
//
// Behavior<T> and Event<T> are cheap handles on one shared, immutable node
// (type erasure at the handle: a node is compiled once per operation and
// element type, and scenes stay readable). Inside a node, streams are made
// by templated producers that do a small fixed amount of work per element.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "sarn/graphics/Fail.h"
#include "sarn/reactive/Input.h"
#include "sarn/reactive/Memo1.h"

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

namespace detail {

template <class E>
struct Node {
    virtual ~Node() = default;
    // The stream of this behaviour or event on i; builds without reaching.
    virtual Ref<Cell<E>> apply(const InputStreams& i) const = 0;
};

template <class E, class F>
struct FnNode final : Node<E> {
    explicit FnNode(F f) : f(std::move(f)) {}
    Ref<Cell<E>> apply(const InputStreams& i) const override { return f(i); }
    F f;
};

template <class E, class F>
std::shared_ptr<const Node<E>> node(F f) {
    return std::make_shared<const FnNode<E, F>>(std::move(f));
}

// A node defined later than it is used: the forward reference through which
// a definition refers to itself, closed once.
template <class E>
struct ForwardNode final : Node<E> {
    Ref<Cell<E>> apply(const InputStreams& i) const override {
        if (!target) failLoop();
        return target->apply(i);
    }
    mutable std::shared_ptr<const Node<E>> target;
};

// A reference to a node that owns the referrer: used inside operations that
// build a behaviour through its own event (stepAccum), where the event is
// applied only while the behaviour itself is being applied.
template <class E>
struct SelfNode final : Node<E> {
    Ref<Cell<E>> apply(const InputStreams& i) const override {
        auto n = self.lock();
        if (!n) failLoop();
        return n->apply(i);
    }
    std::weak_ptr<const Node<E>> self;
};

}  // namespace detail

template <class T>
class Event;

template <class T>
class Behavior {
public:
    using Value = T;
    using Node = detail::Node<T>;

    explicit Behavior(std::shared_ptr<const Node> n) : n_(std::move(n)) {}
    // A behaviour from its stream function.
    explicit Behavior(std::function<Stream<T>(const InputStreams&)> f)
        : n_(detail::node<T>([f = std::move(f)](const InputStreams& i) { return f(i).head(); })) {}
    // A plain number where a behaviour of numbers is expected is the constant
    // behaviour of that number.
    template <class U>
        requires(std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && !std::is_same_v<T, bool>)
    Behavior(U x) : Behavior(constant(static_cast<T>(x))) {}

    // The stream of this behaviour on i.
    Stream<T> operator()(const InputStreams& i) const { return Stream<T>(n_->apply(i)); }
    detail::Ref<detail::Cell<T>> apply(const InputStreams& i) const { return n_->apply(i); }

    // b.untilB(e), b.switchB(e): see the free functions.
    Behavior untilB(const Event<Behavior>& e) const;
    Behavior switchB(const Event<Behavior>& e) const;

    const std::shared_ptr<const Node>& node() const { return n_; }

    static Behavior constant(T x) {
        struct Const final : Node {
            explicit Const(T x) : cell(detail::constCell<T>(Lazy<T>(std::move(x)))) {}
            detail::Ref<detail::Cell<T>> apply(const InputStreams&) const override { return cell; }
            detail::Ref<detail::Cell<T>> cell;
        };
        return Behavior(std::make_shared<const Const>(std::move(x)));
    }

private:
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
        : n_(detail::node<Elem>([f = std::move(f)](const InputStreams& i) { return f(i).head(); })) {}

    Stream<Elem> operator()(const InputStreams& i) const { return Stream<Elem>(n_->apply(i)); }
    detail::Ref<detail::Cell<Elem>> apply(const InputStreams& i) const { return n_->apply(i); }

    const std::shared_ptr<const Node>& node() const { return n_; }

private:
    std::shared_ptr<const Node> n_;
};

// A behaviour defined through itself: def receives the behaviour being
// defined (a forward reference, closed once def returns) and gives its
// definition, e.g.
//   Behavior<Color> color4 = fixB<Color>([](const Behavior<Color>& self) {
//       return switchB(white, snapshot(key, self) >>= pickOrKeep); });
// The definition must use the reference only through an operation that
// looks at it one sample late (switchB, untilB, snapshot inside their
// events, an integral).
template <class T, class F>
Behavior<T> fixB(F def) {
    auto fwd = std::make_shared<detail::ForwardNode<T>>();
    Behavior<T> result = def(Behavior<T>(std::shared_ptr<const detail::Node<T>>(fwd)));
    fwd->target = result.node();
    return result;
}

// An event defined through itself, as fixB.
template <class T, class F>
Event<T> fixE(F def) {
    auto fwd = std::make_shared<detail::ForwardNode<Occ<T>>>();
    Event<T> result = def(Event<T>(std::shared_ptr<const detail::Node<Occ<T>>>(fwd)));
    fwd->target = result.node();
    return result;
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
