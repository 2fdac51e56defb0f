// Streams as the language's users see them, and the input streams that
// behaviours are applied to.
//
// A Stream<T> is a handle on a shared lazy sequence: element k is reached
// (found to exist) and read (its value computed) only when somebody asks,
// each at most once, and every holder of the stream sees the same elements.
// A handle keeps the whole stream from its element 0 alive; the language's
// own operators keep only their current position.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sarn/graphics/Event.h"
#include "sarn/reactive/detail/cell.h"

namespace sarn {

// Seconds, single precision.
using Time = float;
// One sample's window event; absent for a Tick.
using Action = std::optional<pavo::Event>;

// A value, known or still to be computed; get() computes it (once) and
// raises its failure, if any.
//
// A Lazy that a function of yours receives is for use during the call.
// Keeping one longer, captured in a function or a behaviour you build, or
// stored in a cache such as memo1's, keeps alive all that its pending
// computation still needs. Where that is the stream of a behaviour defined
// through itself (fixB, stepAccum, a switch on a snapshot of its own value),
// the stream and all it holds are then never freed: the engine finds such
// rings only through what its own objects hold, and cannot see into a
// function of yours. So read the value with get() inside the call, or take
// the parameter as a plain value, rather than keep the Lazy.
using detail::Lazy;

// A pair whose two components are each still to be computed. A function of
// yours whose parameter is LazyPair<A, B> where the engine hands it a pair
// (an occurrence of snapshot or withElem passed through =>>, an element of a
// behaviour of pairs) gets the pair without either component computed, and
// computes only the one it reads with get(); a plain std::pair<A, B>
// parameter gets both computed. The same rule as Lazy's holds for keeping it.
template <class A, class B>
using LazyPair = std::pair<Lazy<A>, Lazy<B>>;

// How many engine objects (stream cells, pending values) exist now: what a
// long run must keep flat.
inline std::int64_t liveEngineObjects() { return detail::RcObj::live(); }

template <class T>
class Stream {
public:
    using Cell = detail::Cell<T>;

    Stream() = default;
    explicit Stream(detail::Ref<Cell> head) : head_(std::move(head)) {}

    // The endless stream of x, one cell however far it is read.
    static Stream constant(T x) { return Stream(detail::constCell<T>(Lazy<T>(std::move(x)))); }
    // The finite stream of the list's elements.
    static Stream fromList(std::vector<T> xs) {
        auto shared = std::make_shared<const std::vector<T>>(std::move(xs));
        std::size_t i = 0;
        return generate([shared, i]() mutable -> std::optional<T> {
            if (i >= shared->size()) return std::nullopt;
            return (*shared)[i++];
        });
    }
    // The stream whose elements are next()'s results, in order, called once
    // per element when it is reached; nullopt ends the stream.
    static Stream generate(std::function<std::optional<T>()> next) {
        struct Gen final : detail::Producer<T> {
            explicit Gen(std::function<std::optional<T>()> g) : g(std::move(g)) {}
            detail::Made make() override {
                std::optional<T> x = g();
                if (!x) return {};
                return detail::makeRef<Cell>(Lazy<T>(std::move(*x)));
            }
            std::function<std::optional<T>()> g;
        };
        return Stream(detail::makeHead<Gen>(std::move(next)));
    }
    // The endless repetition of a list: a ring of one cell per element,
    // however far it is read. Empty for an empty list.
    static Stream cycle(std::vector<T> xs) {
        if (xs.empty()) return fromList({});
        detail::Ref<Cell> head(new Cell());
        std::vector<detail::Ref<Cell>> cells;
        for (T& x : xs) cells.push_back(detail::makeRef<Cell>(Lazy<T>(std::move(x))));
        // Registered before the ring is closed: a ring that failed to be
        // registered would be seen by no one.
        detail::RcObj::mayBeRing(cells.front().get());
        head->linkTo(cells.front().get());
        for (std::size_t i = 0; i + 1 < cells.size(); ++i) cells[i]->linkTo(cells[i + 1].get());
        cells.back()->linkTo(cells.front().get());
        return Stream(std::move(head));
    }

    // Reaches elements 0 to k; true when element k exists.
    bool has(std::size_t k) const { return cellAt(k) != nullptr; }
    // Reads element k; fails (a pattern failure of `at`) when the stream
    // ends before it.
    const T& at(std::size_t k) const {
        Cell* c = cellAt(k);
        if (!c) detail::failEnd(detail::Op::At);
        return c->val.get();
    }
    // Element k's value, reached but not read.
    Lazy<T> lazyAt(std::size_t k) const {
        Cell* c = cellAt(k);
        if (!c) detail::failEnd(detail::Op::At);
        return c->val;
    }
    // Reads the first n elements, fewer when the stream ends before.
    std::vector<T> take(std::size_t n) const {
        std::vector<T> out;
        detail::Cursor<T> c(head_);
        for (std::size_t i = 0; i < n; ++i) {
            if (!c.advance()) break;
            out.push_back(c.at()->val.get());
        }
        return out;
    }
    // The stream after its first n elements (reaching them).
    Stream drop(std::size_t n) const {
        detail::Ref<detail::CellBase> at(head_);
        std::int64_t idx = -1;
        if (!detail::walk(at, idx, static_cast<std::int64_t>(n) - 1, true))
            detail::failEnd(detail::Op::At);
        return Stream(detail::Ref<Cell>(static_cast<Cell*>(at.get())));
    }
    // The same stream: both handles share every element.
    bool sameAs(const Stream& o) const { return head_.get() == o.head_.get(); }

    const detail::Ref<Cell>& head() const& { return head_; }
    detail::Ref<Cell> head() && { return std::move(head_); }

private:
    // Element k's cell (a constant cell standing for every later element),
    // or null when the stream ends before it. The cell stays held by the
    // stream.
    Cell* cellAt(std::size_t k) const {
        detail::Ref<detail::CellBase> at(head_);
        std::int64_t idx = -1;
        if (!detail::walk(at, idx, static_cast<std::int64_t>(k), true)) return nullptr;
        return static_cast<Cell*>(at.get());
    }
    detail::Ref<Cell> head_;
};

// Walks a stream from its start, one element at a time, keeping only its
// current position: the elements behind it are freed once nobody else holds
// them.
template <class T>
class Reader {
public:
    explicit Reader(Stream<T> s) : c_(std::move(s).head()) {}
    // Reaches the next element; false at the end of the stream.
    bool next() { return c_.advance() != nullptr; }
    // Reads the element reached last.
    const T& value() const { return c_.at()->val.get(); }
    Lazy<T> lazy() const { return c_.at()->val; }

private:
    detail::Cursor<T> c_;
};

namespace detail {
struct MemoBase;
struct InputObj {
    std::uint64_t serial;
    Ref<Cell<Action>> actions;
    Ref<Cell<Time>> times;
    // The streams that one-entry caches have made for this object; they live
    // as long as the object can still be asked for them.
    std::vector<std::pair<MemoBase*, Ref<RcObj>>> memo;

    // Tells each cache that its entry went with the object.
    ~InputObj();
    void remember(MemoBase* cache, Ref<RcObj> s) { memo.emplace_back(cache, std::move(s)); }
    void forget(const MemoBase* cache);
};
std::uint64_t nextSerial();
}  // namespace detail

// The two parallel streams a behaviour is applied to: optional window events
// and sample times. An object with identity: copies of the handle are the
// same object, and every object made gets a serial number never given to
// another.
//
// The object keeps its streams from their first element alive, and with
// them the streams that one-entry caches made for it. Let go of it once the
// behaviours are applied (the run loop does): from then on a run keeps only
// what its consumers can still reach.
class InputStreams {
public:
    InputStreams(Stream<Action> actions, Stream<Time> times)
        : p_(std::make_shared<detail::InputObj>(
              detail::InputObj{detail::nextSerial(), actions.head(), times.head(), {}})) {}
    // Finite input from two lists. (Compiled in the library: the list
    // streams' machinery for these two types is not every file's to compile.)
    static InputStreams fromLists(std::vector<Action> actions, std::vector<Time> times);

    Stream<Action> actions() const { return Stream<Action>(p_->actions); }
    Stream<Time> times() const { return Stream<Time>(p_->times); }
    std::uint64_t serial() const { return p_->serial; }
    bool sameObject(const InputStreams& o) const { return p_ == o.p_; }

    const std::shared_ptr<detail::InputObj>& object() const { return p_; }

private:
    std::shared_ptr<detail::InputObj> p_;
};

}  // namespace sarn
