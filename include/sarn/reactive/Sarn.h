// The reactive animation language: behaviours (values over the samples of
// the input streams) and events (occurrences at samples), the operators that
// make, combine and switch them, the numeric and picture vocabulary, user
// input and integration.
//
// Nothing is computed when a behaviour is built. Applied to an InputStreams
// object, a behaviour gives a stream with one element per sample; element k
// depends only on samples 0 to k. An occurrence at sample k changes a
// switched or stepped behaviour from sample k + 1 on.
//
// Names that are not C++ identifiers:
//   $*  ap          >*  operator>     <*  operator<
//   &&* operator&&  ||* operator||    <$  replace
//   =>> operator>>= ->> operator>>    .|. operator|
//   switch switchB  while whileB      zipWith' zipWithE     ** pow
// A plain number next to a behaviour in an arithmetic or comparison operator
// is the constant behaviour of that number (write single-precision literals,
// 0.2f, for the nearest float to the decimal).
//
// Definitions may nest as deep as memory allows (a fold of a million
// switches, merges, snapshots or lifts over a user's list): applying and
// reading them take no more of the thread's stack than a shallow one does.
//
// Threads: behaviours, events, streams and the values they hand out belong
// to the one thread that builds and samples them, as windows belong to the
// thread that opened them. Nothing here takes a lock, and the program-wide
// behaviours and events (time, mouse, lbp, ...) are shared by everything
// built from them: sampling from two threads at once is not supported, even
// of behaviours that look unrelated.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/geometry/Shape.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Point.h"
#include "sarn/graphics/Show.h"
#include "sarn/reactive/Behavior.h"
#include "sarn/reactive/Input.h"
#include "sarn/reactive/Memo1.h"
#include "sarn/reactive/detail/events.h"
#include "sarn/reactive/detail/integration.h"
#include "sarn/reactive/detail/lift.h"
#include "sarn/reactive/detail/ops.h"
#include "sarn/reactive/detail/switching.h"

namespace sarn {

template <class T>
struct IsBehavior : std::false_type {};
template <class T>
struct IsBehavior<Behavior<T>> : std::true_type {};

// What f gives for arguments of the types A. A parameter of f that is the
// library's lazy type, Lazy<A>, receives the argument unevaluated; a plain
// parameter receives its value, computed when the result is read. (Use a
// Lazy during the call; keep no copy of it in what f builds: see Lazy.)
template <class F, class... A>
using ResultOf = detail::ResultOf<F, A...>;

// ---- behaviours, events and lifting -------------------------------------------------

namespace detail {
const Behavior<Time>& timeBehavior();
}

// The program-wide behaviours and events here (time, the colours, the input
// events, mouse) name the one value the library keeps for each: a file that
// uses them neither copies one nor registers its destruction.

// The sample times: the input's time stream itself.
inline const Behavior<Time>& time = detail::timeBehavior();

// x at every sample; never ends and never looks at the input.
template <class T>
Behavior<T> constB(T x) {
    return Behavior<T>::constant(std::move(x));
}
template <class T>
Behavior<T> lift0(T x) {
    return constB(std::move(x));
}

template <class F, class A>
Behavior<ResultOf<F, A>> lift1(F f, const Behavior<A>& a) {
    return detail::liftB<ResultOf<F, A>>(std::move(f), a);
}
template <class F, class A, class B>
Behavior<ResultOf<F, A, B>> lift2(F f, const Behavior<A>& a, const Behavior<B>& b) {
    return detail::liftB<ResultOf<F, A, B>>(std::move(f), a, b);
}
template <class F, class A, class B, class C>
Behavior<ResultOf<F, A, B, C>> lift3(F f, const Behavior<A>& a, const Behavior<B>& b,
                                     const Behavior<C>& c) {
    return detail::liftB<ResultOf<F, A, B, C>>(std::move(f), a, b, c);
}

// ff $* fb: element k of ff applied to element k of fb.
template <class G, class A>
Behavior<ResultOf<G, A>> ap(const Behavior<G>& ff, const Behavior<A>& fb) {
    return detail::liftB<ResultOf<G, A>>(detail::Call<G, A>{}, ff, fb);
}

template <class F, class A>
Behavior<ResultOf<F, A>> fmap(F f, const Behavior<A>& a) {
    return lift1(std::move(f), a);
}

// v <$ b: v at every sample of b; b's values are never computed.
template <class V, class A>
Behavior<V> replace(V v, const Behavior<A>& b) {
    return detail::mapB<V>(detail::Always<V, A>{Lazy<V>(std::move(v))}, b);
}

// The components of a behaviour of pairs, and the pair of two behaviours;
// each component is computed only when it is used.
template <class A, class B>
Behavior<A> fstB(const Behavior<std::pair<A, B>>& p) {
    return detail::mapB<A>(detail::Component<0>{}, p);
}
template <class A, class B>
Behavior<B> sndB(const Behavior<std::pair<A, B>>& p) {
    return detail::mapB<B>(detail::Component<1>{}, p);
}
template <class A, class B>
Behavior<std::pair<A, B>> pairB(const Behavior<A>& a, const Behavior<B>& b) {
    return detail::mapB<std::pair<A, B>>(detail::MakePair{}, a, b);
}

template <class T>
Behavior<bool> operator>(const Behavior<T>& a, const Behavior<T>& b) {
    return lift2(detail::Greater{}, a, b);
}
template <class T>
Behavior<bool> operator>(const Behavior<T>& a, std::type_identity_t<T> b) {
    return a > constB<T>(b);
}
template <class T>
Behavior<bool> operator>(std::type_identity_t<T> a, const Behavior<T>& b) {
    return constB<T>(a) > b;
}
template <class T>
Behavior<bool> operator<(const Behavior<T>& a, const Behavior<T>& b) {
    return lift2(detail::Less{}, a, b);
}
template <class T>
Behavior<bool> operator<(const Behavior<T>& a, std::type_identity_t<T> b) {
    return a < constB<T>(b);
}
template <class T>
Behavior<bool> operator<(std::type_identity_t<T> a, const Behavior<T>& b) {
    return constB<T>(a) < b;
}

// a &&* b: b's value at sample k is computed only when a's is true.
Behavior<bool> operator&&(const Behavior<bool>& a, const Behavior<bool>& b);
// a ||* b: b's value at sample k is computed only when a's is false.
Behavior<bool> operator||(const Behavior<bool>& a, const Behavior<bool>& b);

// The elements of b; computing an element's value writes one line to
// standard error: the label, then the value's text.
template <class T>
Behavior<T> traceBeh(std::string label, const Behavior<T>& b) {
    auto l = std::make_shared<const std::string>(std::move(label));
    // Reaching an element makes its trace pending.
    return Behavior<T>(detail::node<T>(
        [l](const InputStreams& i, const Behavior<T>& b) {
            return detail::makeHead<detail::TraceProd<T>>(l, detail::streamOf(b, i));
        },
        detail::nodeOf(b)->reachesQuietly(), b));
}

// Text form: "<< Behavior >>"; the behaviour is never applied.
template <class T>
void showsPrec(std::string& out, int, const Behavior<T>&) {
    out += "<< Behavior >>";
}

// Behaviours cannot be compared: == (and so !=) ends the program.
template <class T>
bool operator==(const Behavior<T>&, const Behavior<T>&) {
    pavo::fail("Can't compare behaviors.");
}

// ---- numeric behaviours ---------------------------------------------------------------

// negate: of a behaviour, the sample-by-sample negation; of a number, its
// negation (so that an event can carry it: e >> negate).
struct Negate {
    template <class T>
    Behavior<T> operator()(const Behavior<T>& b) const {
        return lift1(detail::Neg{}, b);
    }
    template <class T>
    requires(!IsBehavior<T>::value) T operator()(const T& x) const { return -x; }
};
inline constexpr Negate negate{};

template <class T>
Behavior<T> operator+(const Behavior<T>& a, const Behavior<T>& b) {
    return lift2(detail::Plus{}, a, b);
}
template <class T>
Behavior<T> operator*(const Behavior<T>& a, const Behavior<T>& b) {
    return lift2(detail::Times{}, a, b);
}
template <class T>
Behavior<T> operator/(const Behavior<T>& a, const Behavior<T>& b) {
    return lift2(detail::Divide{}, a, b);
}
// a - b is a + negate b.
template <class T>
Behavior<T> operator-(const Behavior<T>& a, const Behavior<T>& b) {
    return a + negate(b);
}
template <class T>
Behavior<T> operator-(const Behavior<T>& a) {
    return negate(a);
}

#define SARN_NUMBER_SIDES(op)                                                  \
    template <class T>                                                         \
    Behavior<T> operator op(const Behavior<T>& a, std::type_identity_t<T> b) { \
        return a op constB<T>(b);                                              \
    }                                                                          \
    template <class T>                                                         \
    Behavior<T> operator op(std::type_identity_t<T> a, const Behavior<T>& b) { \
        return constB<T>(a) op b;                                              \
    }
SARN_NUMBER_SIDES(+)
SARN_NUMBER_SIDES(-)
SARN_NUMBER_SIDES(*)
SARN_NUMBER_SIDES(/)
#undef SARN_NUMBER_SIDES

// The same operators on behaviours of floats, compiled once in the library.
#define SARN_FLOAT_OP(R, op)                                                     \
    Behavior<R> operator op(const Behavior<float>& a, const Behavior<float>& b); \
    Behavior<R> operator op(const Behavior<float>& a, float b);                  \
    Behavior<R> operator op(float a, const Behavior<float>& b);
SARN_FLOAT_OP(float, +)
SARN_FLOAT_OP(float, -)
SARN_FLOAT_OP(float, *)
SARN_FLOAT_OP(float, /)
SARN_FLOAT_OP(bool, >)
SARN_FLOAT_OP(bool, <)
#undef SARN_FLOAT_OP
Behavior<float> operator-(const Behavior<float>& a);

// The element type's abs at every sample (abs of -0.0 is 0.0).
template <class T>
Behavior<T> abs(const Behavior<T>& a) {
    return lift1(detail::Abs{}, a);
}
// -1, 0 or 1 by the sign; a zero or NaN sample is handed on as it is.
template <class T>
Behavior<T> signum(const Behavior<T>& a) {
    return lift1(detail::Signum{}, a);
}

// The whole number n as a constant behaviour.
template <class T>
Behavior<T> fromInteger(std::int64_t n) {
    return constB<T>(static_cast<T>(n));
}
// The fraction num/den, as the T nearest to its exact value (ties to even),
// as a constant behaviour.
template <class T>
Behavior<T> fromRational(std::int64_t num, std::int64_t den) {
    return constB<T>(detail::nearestFraction<T>(num, den));
}
template <class T>
Behavior<T> pi() {
    return constB<T>(std::numbers::pi_v<T>);
}

// Each elementary function at every sample. On behaviours of floats it is
// compiled once in the library, the system's own operation, which can
// neither fail, trap, throw nor trace: it joins trees of float arithmetic
// (see detail/fuse.h).
#define SARN_ELEMENTARY(name)                        \
    template <class T>                               \
    Behavior<T> name(const Behavior<T>& a) {         \
        return lift1(detail::elementary::name{}, a); \
    }                                                \
    Behavior<float> name(const Behavior<float>& a);
SARN_ELEMENTARY_FUNCTIONS(SARN_ELEMENTARY)
#undef SARN_ELEMENTARY
// The composites below, on floats, compiled once in the library likewise.
Behavior<float> recip(const Behavior<float>& a);
Behavior<float> log1p(const Behavior<float>& a);
Behavior<float> expm1(const Behavior<float>& a);
Behavior<float> log1pexp(const Behavior<float>& a);
Behavior<float> log1mexp(const Behavior<float>& a);
Behavior<float> pow(const Behavior<float>& a, const Behavior<float>& b);
Behavior<float> pow(const Behavior<float>& a, float b);
Behavior<float> pow(float a, const Behavior<float>& b);
Behavior<float> logBase(const Behavior<float>& a, const Behavior<float>& b);

// The composites, by their formulas over the operations above.
template <class T>
Behavior<T> recip(const Behavior<T>& a) {
    return fromInteger<T>(1) / a;
}
// a ** b = exp (log a * b).
template <class T>
Behavior<T> pow(const Behavior<T>& a, const Behavior<T>& b) {
    return exp(log(a) * b);
}
template <class T>
Behavior<T> pow(const Behavior<T>& a, std::type_identity_t<T> b) {
    return pow(a, constB<T>(b));
}
template <class T>
Behavior<T> pow(std::type_identity_t<T> a, const Behavior<T>& b) {
    return pow(constB<T>(a), b);
}
template <class T>
Behavior<T> logBase(const Behavior<T>& a, const Behavior<T>& b) {
    return log(b) / log(a);
}
template <class T>
Behavior<T> log1p(const Behavior<T>& a) {
    return log(fromInteger<T>(1) + a);
}
template <class T>
Behavior<T> expm1(const Behavior<T>& a) {
    return exp(a) - fromInteger<T>(1);
}
template <class T>
Behavior<T> log1pexp(const Behavior<T>& a) {
    return log1p(exp(a));
}
template <class T>
Behavior<T> log1mexp(const Behavior<T>& a) {
    return log1p(negate(exp(a)));
}

// ---- event operators ---------------------------------------------------------------------

// e =>> f: each occurrence's value passed through f (computed when used;
// a parameter of f that is Lazy<A> gets the value unevaluated, and one that
// is LazyPair<A1, A2>, for an event of pairs, gets the pair with both
// components unevaluated: f computes only the one it reads).
template <class A, class F>
Event<ResultOf<F, A>> operator>>=(const Event<A>& e, F f) {
    using R = ResultOf<F, A>;
    if constexpr (detail::isSafe<F, A>())
        return detail::mapOccurrences<R, A>(e, std::move(f));
    else
        return detail::mapOccurrences<R, A>(e, detail::Erased<R, F, A>(std::move(f)));
}

// e ->> v: every occurrence carries the same v.
template <class A, class V>
Event<V> operator>>(const Event<A>& e, V v) {
    return detail::asEvent(
        detail::mapB<Occ<V>>(detail::CarryOcc<V, A>{Lazy<V>(std::move(v))}, detail::asBehavior(e)));
}

// while b: an occurrence at every sample where b is true.
Event<Unit> whileB(const Behavior<bool>& b);

// unique e: drops an occurrence whose value equals that of an occurrence at
// the sample just before.
template <class A>
Event<A> unique(const Event<A>& e) {
    // Reaching compares only values already known, and only where that is
    // the system's own comparison; any other stays pending.
    return Event<A>(detail::node<Occ<A>>(
        [](const InputStreams& i, const Event<A>& e) {
            return detail::makeHead<detail::UniqueProd<A>>(detail::streamOf(e, i));
        },
        detail::nodeOf(e)->reachesQuietly(), e));
}

// when b: an occurrence where b becomes true (and at sample 0 if it is true there).
Event<Unit> when(const Behavior<bool>& b);

// A list whose elements occurrences take one by one: finite (Stream::fromList)
// or endless (Stream::cycle).
template <class B>
using List = Stream<B>;

namespace detail {
// e withElem xs, carrying the pair or the list element alone.
template <Carries C, class A, class B>
Event<Carried<C, A, B>> withElemEvent(const Event<A>& e, const List<B>& xs) {
    using R = Carried<C, A, B>;
    return Event<R>(node<Occ<R>>(
        [](const InputStreams& i, const Event<A>& e, const Ref<Cell<B>>& xs) {
            return makeHead<WithElemProd<A, B, C>>(streamOf(e, i), xs);
        },
        false, e, xs.head()));
}
}  // namespace detail

// e withElem xs: the n-th occurrence carries (its value, the n-th element),
// the element reached at the occurrence and read only when used (take the
// pair as a LazyPair in =>> to read the value alone).
template <class A, class B>
Event<std::pair<A, B>> withElem(const Event<A>& e, List<B> xs) {
    return detail::withElemEvent<detail::Carries::Pair>(e, xs);
}
template <class A, class B>
Event<std::pair<A, B>> withElem(const Event<A>& e, std::vector<B> xs) {
    return withElem(e, List<B>::fromList(std::move(xs)));
}
// e withElem_ xs: the n-th occurrence carries the n-th element.
template <class A, class B>
Event<B> withElem_(const Event<A>& e, List<B> xs) {
    return detail::withElemEvent<detail::Carries::Other>(e, xs);
}
template <class A, class B>
Event<B> withElem_(const Event<A>& e, std::vector<B> xs) {
    return withElem_(e, List<B>::fromList(std::move(xs)));
}

// e1 .|. e2: e1's occurrence where it has one, else e2's element.
template <class A>
Event<A> operator|(const Event<A>& a, const Event<A>& b) {
    return Event<A>(detail::node<Occ<A>>(
        [](const InputStreams& i, const Event<A>& a, const Event<A>& b) {
            return detail::makeHead<detail::OrEProd<A>>(detail::streamOf(a, i),
                                                        detail::streamOf(b, i));
        },
        detail::nodeOf(a)->reachesQuietly() && detail::nodeOf(b)->reachesQuietly(), a, b));
}

// zipWith' f xs ys: element k is f(xs[k], ys[k]), the arguments given as
// lazy values that reach their element only when f reads it. Never ends.
template <class F, class A, class B>
Stream<std::decay_t<std::invoke_result_t<const F&, const Lazy<A>&, const Lazy<B>&>>> zipWithE(
    F f, const Stream<A>& xs, const Stream<B>& ys) {
    using R = std::decay_t<std::invoke_result_t<const F&, const Lazy<A>&, const Lazy<B>&>>;
    return Stream<R>(
        detail::makeHead<detail::ZipWithProd<R, A, B, F>>(std::move(f), xs.head(), ys.head()));
}

// e snapshot b: each occurrence carries (its value, b at that sample); b is
// looked at only where the pair's second part is used: a function that
// takes the pair as LazyPair<A, B> (in =>>) and reads only the first reads
// nothing of b. Reaching an occurrence reaches nothing of e or b.
template <class A, class B>
Event<std::pair<A, B>> snapshot(const Event<A>& e, const Behavior<B>& b) {
    return Event<std::pair<A, B>>(
        detail::makeNode<detail::SnapshotNode<A, B, detail::Carries::Pair>>(e, b));
}
// e snapshot_ b: each occurrence carries b's value at that sample.
template <class A, class B>
Event<B> snapshot_(const Event<A>& e, const Behavior<B>& b) {
    return Event<B>(detail::makeNode<detail::SnapshotNode<A, B, detail::Carries::Other>>(e, b));
}

namespace detail {
const Event<Unit>& sampleEvent();
}
// An occurrence at every Tick (a sample without a window event).
inline const Event<Unit>& sample = detail::sampleEvent();

// ---- switching -----------------------------------------------------------------------------

// b switch e: b until e's first occurrence, then, from the sample after each
// occurrence, the behaviour it carries, applied to the input from there on.
template <class T>
Behavior<T> switchB(const Behavior<T>& b, const Event<Behavior<T>>& e) {
    return Behavior<T>(detail::switchNode(b, e, detail::Handing::EveryOccurrence));
}
// b untilB e: b until e's first occurrence, then for good the behaviour it carries.
template <class T>
Behavior<T> untilB(const Behavior<T>& b, const Event<Behavior<T>>& e) {
    return Behavior<T>(detail::switchNode(b, e, detail::Handing::FirstOnly));
}
template <class T>
Behavior<T> Behavior<T>::untilB(const Event<Behavior<T>>& e) const {
    return sarn::untilB(*this, e);
}
template <class T>
Behavior<T> Behavior<T>::switchB(const Event<Behavior<T>>& e) const {
    return sarn::switchB(*this, e);
}

// a step e: a, then the value of the latest occurrence before the sample.
template <class T>
Behavior<T> step(T a, const Event<T>& e) {
    return Behavior<T>(detail::stepNode<T>(std::move(a), e));
}

// a stepAccum e: a, then at the sample after each occurrence carrying f the
// value before it passed through f.
template <class T, class F>
requires std::is_invocable_v<const F&, const T&> Behavior<T> stepAccum(T a, const Event<F>& e) {
    // B = a step ((e snapshot B) =>> apply), B the very behaviour returned.
    return fixB<T>([a = std::move(a), e](const Behavior<T>& self) {
        return step(a, detail::asEvent(detail::mapB<Occ<T>>(
                           detail::AccumOcc<F, T>{}, detail::asBehavior(snapshot(e, self)))));
    });
}

// b with a one-entry cache of its own.
template <class T>
Behavior<T> memoB(const Behavior<T>& b) {
    return Behavior<T>(detail::memoNode(detail::nodeOf(b)));
}

// ---- picture vocabulary --------------------------------------------------------------------

namespace detail {
const Behavior<pavo::Color>& colorBehavior(pavo::Color c);
}
inline const Behavior<pavo::Color>& red = detail::colorBehavior(pavo::Red);
inline const Behavior<pavo::Color>& blue = detail::colorBehavior(pavo::Blue);
inline const Behavior<pavo::Color>& yellow = detail::colorBehavior(pavo::Yellow);
inline const Behavior<pavo::Color>& green = detail::colorBehavior(pavo::Green);
inline const Behavior<pavo::Color>& white = detail::colorBehavior(pavo::White);
inline const Behavior<pavo::Color>& black = detail::colorBehavior(pavo::Black);

// Region.Shape of each sample's shape.
Behavior<geo::Region> shape(const Behavior<geo::Shape>& s);
// An ellipse region of the radii, in inches, centred on the origin.
Behavior<geo::Region> ell(const Behavior<float>& rx, const Behavior<float>& ry);
// A rectangle region of the width and height, in inches, centred on the origin.
Behavior<geo::Region> rec(const Behavior<float>& w, const Behavior<float>& h);
// r moved by (bx, by) inches (x right, y up).
Behavior<geo::Region> translate(const std::pair<Behavior<float>, Behavior<float>>& by,
                                const Behavior<geo::Region>& r);
// r moved by v's offsets.
Behavior<geo::Region> move(const Behavior<std::pair<float, float>>& v,
                           const Behavior<geo::Region>& r);
// r painted in c.
Behavior<geo::Picture> paint(const Behavior<pavo::Color>& c, const Behavior<geo::Region>& r);
// p laid over q.
Behavior<geo::Picture> over(const Behavior<geo::Picture>& p, const Behavior<geo::Picture>& q);

// ---- user input and integration -------------------------------------------------------------

using InchPoint = geo::InchPoint;

namespace detail {
const Event<Unit>& lbpEvent();
const Event<char32_t>& keyEvent();
const Event<InchPoint>& mmEvent();
const std::pair<Behavior<float>, Behavior<float>>& mouseBehaviors();
}  // namespace detail

// A press of the left mouse button.
inline const Event<Unit>& lbp = detail::lbpEvent();
// A typed character (presses only).
inline const Event<char32_t>& key = detail::keyEvent();
// A mouse move, carrying the new position in inches.
inline const Event<InchPoint>& mm = detail::mmEvent();
// The pointer position in inches: (0, 0) until the first move, then the
// latest move's position from the sample after it. Both read one shared
// behaviour.
inline const std::pair<Behavior<float>, Behavior<float>>& mouse = detail::mouseBehaviors();

// At every typed character, f's result: an occurrence where it gives a value.
template <class F>
auto keyEvent(F f) -> Event<typename ResultOf<F, char32_t>::value_type> {
    using R = typename ResultOf<F, char32_t>::value_type;
    // Reaching an element makes f's call pending.
    return Event<R>(detail::node<Occ<R>>(
        [f](const InputStreams& i) {
            return detail::mapValStream<Occ<R>, Action>(detail::KeyOcc<R, F>{f},
                                                        i.actions().head());
        },
        true));
}
// A typed character c (exactly, case-sensitive).
Event<Unit> keyPress(char32_t c);

// Pixel point (y down, origin top left) to inch point (y up, origin at the
// centre of a 600 by 500 window).
InchPoint gPtToPt(pavo::Point p);
// n pixels in inches: n / 100 in single precision.
float pixelToInch(std::int64_t n);

// Forward-Euler accumulation over the sample times: value(0) = start,
// value(k+1) = add(value(k), scale(t(k+1) - t(k), b(k))).
template <class T, class Add, class Scale>
Behavior<T> genIntegral(T start, Add add, Scale scale, const Behavior<T>& b) {
    return Behavior<T>(detail::makeNode<detail::IntegralNode<T, Add, Scale>>(
        std::move(start), std::move(add), std::move(scale), b));
}

// genIntegral with start 0, addition and multiplication.
Behavior<float> integral(const Behavior<float>& b);
// genIntegral with start (0, 0), componentwise addition and scaling.
Behavior<std::pair<float, float>> vecIntegral(const Behavior<std::pair<float, float>>& b);

}  // namespace sarn

// The engine's pieces for the common element types, compiled once.
#include "sarn/reactive/detail/instances.h"

namespace sarn {

// Runs b in a window titled `title`, 600 by 500 pixels, storing its value at
// every Tick, until the space bar is pressed or the window is closed; then
// closes the window and returns. A failure while sampling b ends the program.
// The run loop's parts (the window's input streams, the feed step) are in
// RunLoop.h.
void reactimate(const std::string& title, const Behavior<pavo::Graphic>& b);

}  // namespace sarn
