/*
 * Builds the events and behaviours of the library: occurrences read off a boolean behaviour, input
 * events filtered from the action stream, and lifted float, logic, region and picture operations.
 * Calling one of these functions only assembles a tree of nodes; a node's apply later turns the
 * tree into a stream for one particular input. Events made from actions give one element per input
 * entry, an empty occurrence where the entry does not match. Those that take no argument are
 * function-local statics returned by reference, so their callers share one node. The event made by
 * when has a producer of its own, because it compares each element with the one before.
 */
#include "sarn/reactive/Sarn.h"

#include "sarn/geometry/Draw.h"

namespace sarn {

namespace detail {

// Flushes stdout first, so that program output printed before the trace line also appears before
// it when both streams go to the same place. The line is written by length, as it is: no newline
// is added.
void writeTrace(const std::string& line) {
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// when: an occurrence where B(k) is true and B(k-1) was not (or k = 0).
class WhenThunk final : public PrevElemThunk<Occ<Unit>, bool, WhenThunk> {
public:
    using PrevElemThunk::PrevElemThunk;
    // Called again after each thunk it returns has been computed, until it returns null; only then
    // does run start. The current value comes first because it may settle the answer: where it is
    // false, or there is no previous element, the previous value is never asked for.
    ThunkBase* need() override {
        if (ThunkBase* t = cur_.needed()) return t;
        if (!cur_.get() || !prev_) return nullptr;
        return prev_->needed();
    }
    // Relies on need having seen to the inputs: the current value is computed, and the previous
    // one too whenever the test below reads it.
    void run() override {
        if (cur_.get() && (!prev_ || !prev_->get()))
            value.emplace(Lazy<Unit>(Unit{}));
        else
            value.emplace();
    }
};

// Carries the previous element of b from one step to the next. For b = true, true, false, true the
// occurrences fall at samples 0 and 3.
class WhenProd final : public ProducerOn<Occ<Unit>, WhenProd> {
public:
    // What it holds.
    auto inputs() { return std::tie(b_, prev_); }
    explicit WhenProd(TreeReader<bool> b) : b_(std::move(b)) {}
    Made make() override;
    // The next element's value; false at the end of the stream.
    bool step(Lazy<Occ<Unit>>& out);

private:
    TreeReader<bool> b_;
    // Empty only before the first element; after that b's latest element, which may still be
    // uncomputed.
    std::optional<Lazy<bool>> prev_;
};

// when b: its stream, or, for the one tree that reads it, its elements
// computed in place.
struct WhenNode final : NodeOn<Occ<Unit>, WhenNode> {
    // Quietness is read from the member, this->b, since the parameter b has already been moved
    // from at that point.
    explicit WhenNode(Behavior<bool> b)
        : b(std::move(b)),
          quiet(nodeOf(this->b)->reachesQuietly(), nodeOf(this->b)->knownWhenReached()) {}
    Ref<Cell<Occ<Unit>>> apply(const InputStreams& i) const override;
    std::unique_ptr<InlineLeaf> inlined(const InputStreams& i, Reading) const override;
    bool reachesQuietly() const override { return quiet.reaches; }
    // Computed at once where b's value is known.
    bool knownWhenReached() const override { return quiet.known; }
    auto inputs() { return std::tie(b); }
    // Must stay declared before quiet: members are initialised in declaration order, and quiet is
    // computed from b.
    Behavior<bool> b;
    Quietness quiet;
};

// while at one sample: an occurrence exactly where the value is true.
struct WhileOcc {
    // Looks at one sample alone, so it repeats where when does not: true, true, false gives
    // occurrences at samples 0 and 1, while when gives one at sample 0.
    struct Outer {
        Occ<Unit> operator()(bool t) const {
            return t ? Occ<Unit>(Lazy<Unit>(Unit{})) : Occ<Unit>();
        }
    };
    Lazy<Occ<Unit>> operator()(const Lazy<bool>& x) const {
        return safeApply<Occ<Unit>>(Outer{}, x);
    }
};

// Wraps the element that step computes in a cell; an empty result marks the end of the stream.
Made WhenProd::make() {
    Lazy<Occ<Unit>> v;
    if (!step(v)) return {};
    return makeRef<Cell<Occ<Unit>>>(std::move(v));
}

bool WhenProd::step(Lazy<Occ<Unit>>& v) {
    Lazy<bool> cur;
    if (!b_.next(cur)) return false;
    // With both values at hand the answer is computed here and no thunk is allocated. A missing
    // previous element counts as known, so the first sample can take this path.
    if (cur.known() && (!prev_ || prev_->known())) {
        bool now = cur.get();
        v = (now && (!prev_ || !prev_->get())) ? Occ<Unit>(Lazy<Unit>(Unit{})) : Occ<Unit>();
    } else {
        // Takes cur and prev_ as they are now. It has to be built before prev_ is overwritten
        // below, or it would compare the current element with itself.
        v = Lazy<Occ<Unit>>(Ref<Thunk<Occ<Unit>>>(new WhenThunk(cur, prev_)));
    }
    prev_ = std::move(cur);
    return true;
}

Ref<Cell<Occ<Unit>>> WhenNode::apply(const InputStreams& i) const {
    return makeHead<WhenProd>(readTree(b, i));
}

// Drives the same WhenProd as apply does, so the rule for an occurrence is written once, in step.
std::unique_ptr<InlineLeaf> WhenNode::inlined(const InputStreams& i, Reading) const {
    return std::make_unique<StepLeaf<Occ<Unit>, WhenProd>>(readTree(b, i));
}

namespace {

// The T nearest to the magnitude a/b times the sign, rounded once: the
// quotient is taken to Digits + 3 bits or more, with a sticky bit for any
// remainder, and converted; the power of two is exact in T's normal range,
// where every quotient of two 64-bit integers lies.
template <class T>
T nearestOf(std::int64_t num, std::int64_t den) {
    // Tested before the zero numerator, so that 0/0 gives NaN rather than 0. Floating-point
    // division supplies the rest: 1/0 is infinity and -1/0 is minus infinity.
    if (den == 0) return static_cast<T>(num) / static_cast<T>(den);
    if (num == 0) return T(0);
    const bool negative = (num < 0) != (den < 0);
    using U = unsigned __int128;
    // Widened before negating, because the magnitude of the smallest 64-bit integer does not fit
    // in 64 signed bits.
    const U a = static_cast<U>(num < 0 ? -static_cast<__int128>(num) : static_cast<__int128>(num));
    const U b = static_cast<U>(den < 0 ? -static_cast<__int128>(den) : static_cast<__int128>(den));
    // The number of significant bits: 3 for 5, 0 for 0.
    auto bits = [](U x) {
        int n = 0;
        while (x) {
            x >>= 1;
            ++n;
        }
        return n;
    };
    // 27 for float and 56 for double.
    constexpr int want = std::numeric_limits<T>::digits + 3;
    // Scale so that the quotient has at least `want` bits.
    const int s = want + 1 + bits(b) - bits(a);
    // The shift s makes the quotient want + 1 or want + 2 bits long. For 1/3 as a float, s = 27 +
    // 1 + 2 - 1 = 29, so q = 2^29 / 3 = 178956970 with remainder 2.
    U q, r;
    // A negative s scales the divisor up instead of shifting the dividend down, which would lose
    // low bits before the remainder is known. The shifted dividend has at most 121 bits, so it
    // fits in 128.
    if (s >= 0) {
        const U n = a << s;
        q = n / b;
        r = n % b;
    } else {
        const U d = b << -s;
        q = a / d;
        r = a % d;
    }
    // Without the sticky bit, a quotient just above the midpoint of two neighbouring values would
    // look like an exact tie and could round the wrong way. For 1/3, q becomes 357913941.
    q = (q << 1) | (r != 0 ? 1 : 0);
    // The one rounding step. At most 59 bits are in use here, so the narrowing to 64 bits loses
    // nothing.
    const T m = static_cast<T>(static_cast<unsigned long long>(q));
    // Undoes the scaling by s and the one place added for the sticky bit; for 1/3 that is a
    // division by 2^30.
    const T v = std::ldexp(m, -(s + 1));
    return negative ? -v : v;
}

}  // namespace

// Converting both arguments to float and then dividing could round three times; this rounds once.
float nearestFloat(std::int64_t num, std::int64_t den) { return nearestOf<float>(num, den); }
double nearestDouble(std::int64_t num, std::int64_t den) { return nearestOf<double>(num, den); }

namespace {
// The input's own time and action streams: applied twice, the same stream.
struct TimeNode final : Node<Time> {
    Ref<Cell<Time>> apply(const InputStreams& i) const override { return i.times().head(); }
    bool shareable() const override { return true; }
    bool reachesQuietly() const override { return true; }
    bool knownWhenReached() const override { return true; }
    bool appliesUnseen() const override { return true; }
};
struct ActionsNode final : Node<Action> {
    Ref<Cell<Action>> apply(const InputStreams& i) const override { return i.actions().head(); }
    bool shareable() const override { return true; }
    bool reachesQuietly() const override { return true; }
    bool knownWhenReached() const override { return true; }
    bool appliesUnseen() const override { return true; }
};

// One sample's occurrence of an event read off the action stream: f is the
// system's own and never fails, so it is part of a tree (read by a switch
// or a snapshot without cells of its own).
template <class R, class F>
struct ActionOcc {
    static constexpr bool fusable = true, shareable = true;
    F f;
    Lazy<Occ<R>> operator()(const Lazy<Action>& v) const { return safeApply<Occ<R>>(f, v); }
};
}  // namespace

// Built at the first call, so it can be used during the initialisation of other statics whatever
// their order.
const Behavior<Time>& timeBehavior() {
    static const Behavior<Time> b(makeNode<TimeNode>());
    return b;
}

// An event read off the action stream alone, one element per sample.
template <class R, class F>
Event<R> actionEvent(F f) {
    // One static per instantiation, so events with different functions have separate nodes here.
    // They still read the same stream, since ActionsNode returns the input's own.
    static const Behavior<Action> actions(makeNode<ActionsNode>());
    return asEvent(mapB<Occ<R>>(ActionOcc<R, F>{std::move(f)}, actions));
}

// Occurs where the action is empty, which is the entry sampleFeed writes to close each batch. A
// batch of two window events makes three elements, with the occurrence on the third.
const Event<Unit>& sampleEvent() {
    static const Event<Unit> e = actionEvent<Unit>(
        [](const Action& a) { return a ? Occ<Unit>() : Occ<Unit>(Lazy<Unit>(Unit{})); });
    return e;
}

// The table is indexed by the colour's numeric value, so its entries must stay in the order of
// pavo::Color, and c must be one of the eight.
const Behavior<pavo::Color>& colorBehavior(pavo::Color c) {
    static const Behavior<pavo::Color> bs[8] = {
        constB(pavo::Black), constB(pavo::Blue),    constB(pavo::Green),  constB(pavo::Cyan),
        constB(pavo::Red),   constB(pavo::Magenta), constB(pavo::Yellow), constB(pavo::White),
    };
    return bs[static_cast<int>(c)];
}

// Only the press of the left button counts; its release and the other buttons give empty
// occurrences.
const Event<Unit>& lbpEvent() {
    static const Event<Unit> e = actionEvent<Unit>([](const Action& a) -> Occ<Unit> {
        if (a)
            if (const pavo::Button* b = a->getIf<pavo::Button>())
                if (b->isLeft && b->isDown) return Occ<Unit>(Lazy<Unit>(Unit{}));
        return Occ<Unit>();
    });
    return e;
}

// Key releases give no occurrence. Under sampleFeed a press of the space key never arrives here,
// because drainEvents ends the run before writing it.
const Event<char32_t>& keyEvent() {
    static const Event<char32_t> e = actionEvent<char32_t>([](const Action& a) -> Occ<char32_t> {
        if (a)
            if (const pavo::Key* k = a->getIf<pavo::Key>())
                if (k->isDown) return Occ<char32_t>(Lazy<char32_t>(k->ch));
        return Occ<char32_t>();
    });
    return e;
}

const Event<InchPoint>& mmEvent() {
    static const Event<InchPoint> e = actionEvent<InchPoint>([](const Action& a) -> Occ<InchPoint> {
        if (a)
            if (const pavo::MouseMove* m = a->getIf<pavo::MouseMove>())
                return Occ<InchPoint>(Lazy<InchPoint>(gPtToPt(m->pt)));
        return Occ<InchPoint>();
    });
    return e;
}

// The position is (0, 0) until the first mouse move, the same point that pixel (300, 250) maps to.
const std::pair<Behavior<float>, Behavior<float>>& mouseBehaviors() {
    // One program-wide position: x and y applied to the same input read the
    // one stream its cache keeps for that input.
    static const Behavior<InchPoint> mousePoint = step(InchPoint(0.0f, 0.0f), mmEvent());
    static const std::pair<Behavior<float>, Behavior<float>> m(fstB(mousePoint), sndB(mousePoint));
    return m;
}

}  // namespace detail

Event<Unit> whileB(const Behavior<bool>& b) {
    return detail::asEvent(detail::mapB<Occ<Unit>>(detail::WhileOcc{}, b));
}

Event<Unit> when(const Behavior<bool>& b) {
    return Event<Unit>(detail::makeNode<detail::WhenNode>(b));
}

// Makes a new event at each call, as c is part of its function, unlike the shared events above.
Event<Unit> keyPress(char32_t c) {
    return detail::actionEvent<Unit>([c](const Action& a) -> Occ<Unit> {
        if (a)
            if (const pavo::Key* k = a->getIf<pavo::Key>())
                if (k->isDown && k->ch == c) return Occ<Unit>(Lazy<Unit>(Unit{}));
        return Occ<Unit>();
    });
}

// Pixel y grows downwards and inch y upwards, hence the reversed subtraction. Pixel (400, 150)
// becomes (1, 1) and pixel (0, 0) becomes (-3, 2.5).
InchPoint gPtToPt(pavo::Point p) {
    return InchPoint(geo::intToFloat(p.x - 300) / 100.0f, geo::intToFloat(250 - p.y) / 100.0f);
}

// For lengths, not positions: it neither moves the origin nor flips an axis, so 250 pixels give
// 2.5.
float pixelToInch(std::int64_t n) { return geo::intToFloat(n) / 100.0f; }

namespace {
// The picture constructors: the system's own, never failing.
struct ShapeRegion {
    static constexpr bool safe = true;
    geo::Region operator()(const geo::Shape& x) const { return geo::Region::Shape(x); }
};
struct Ellipse {
    static constexpr bool safe = true;
    geo::Region operator()(float a, float b) const {
        return geo::Region::Shape(geo::Shape::Ellipse(a, b));
    }
};
struct Rectangle {
    static constexpr bool safe = true;
    geo::Region operator()(float a, float b) const {
        return geo::Region::Shape(geo::Shape::Rectangle(a, b));
    }
};
struct Translate {
    static constexpr bool safe = true;
    geo::Region operator()(float x, float y, geo::Region g) const {
        return geo::Region::Translate({x, y}, std::move(g));
    }
};
// Like Translate, but the offset arrives as one pair, so move lifts over a single behaviour of
// pairs where translate lifts over two of floats.
struct Move {
    static constexpr bool safe = true;
    geo::Region operator()(const std::pair<float, float>& o, geo::Region g) const {
        return geo::Region::Translate(o, std::move(g));
    }
};
struct Paint {
    static constexpr bool safe = true;
    geo::Picture operator()(pavo::Color k, geo::Region g) const {
        return geo::Picture::Region(k, std::move(g));
    }
};
struct Over {
    static constexpr bool safe = true;
    geo::Picture operator()(geo::Picture a, geo::Picture b) const {
        return geo::Picture::Over(std::move(a), std::move(b));
    }
};
}  // namespace

Behavior<geo::Region> shape(const Behavior<geo::Shape>& s) { return lift1(ShapeRegion{}, s); }

Behavior<geo::Region> ell(const Behavior<float>& rx, const Behavior<float>& ry) {
    return lift2(Ellipse{}, rx, ry);
}

Behavior<geo::Region> rec(const Behavior<float>& w, const Behavior<float>& h) {
    return lift2(Rectangle{}, w, h);
}

Behavior<geo::Region> translate(const std::pair<Behavior<float>, Behavior<float>>& by,
                                const Behavior<geo::Region>& r) {
    return lift3(Translate{}, by.first, by.second, r);
}

Behavior<geo::Region> move(const Behavior<std::pair<float, float>>& v,
                           const Behavior<geo::Region>& r) {
    return lift2(Move{}, v, r);
}

Behavior<geo::Picture> paint(const Behavior<pavo::Color>& c, const Behavior<geo::Region>& r) {
    return lift2(Paint{}, c, r);
}

Behavior<geo::Picture> over(const Behavior<geo::Picture>& p, const Behavior<geo::Picture>& q) {
    return lift2(Over{}, p, q);
}

// An overloaded operator does not short-circuit in C++: both operand expressions are evaluated,
// and so both behaviours built, before this is called.
Behavior<bool> operator&&(const Behavior<bool>& a, const Behavior<bool>& b) {
    return Behavior<bool>(detail::fuseLogic<detail::Logic::And>(a, b));
}
Behavior<bool> operator||(const Behavior<bool>& a, const Behavior<bool>& b) {
    return Behavior<bool>(detail::fuseLogic<detail::Logic::Or>(a, b));
}

// Defines three overloads per operator, so that a plain float may stand on either side. Each keeps
// its operands in order, which matters for division and the comparisons.
#define SARN_FLOAT_OP(R, op, F)                                                                   \
    Behavior<R> operator op(const Behavior<float>& a, const Behavior<float>& b) {                 \
        return lift2(F, a, b);                                                                    \
    }                                                                                             \
    Behavior<R> operator op(const Behavior<float>& a, float b) { return lift2(F, a, constB(b)); } \
    Behavior<R> operator op(float a, const Behavior<float>& b) { return lift2(F, constB(a), b); }
SARN_FLOAT_OP(float, +, detail::Plus{})
SARN_FLOAT_OP(float, *, detail::Times{})
SARN_FLOAT_OP(float, /, detail::Divide{})
SARN_FLOAT_OP(bool, >, detail::Greater{})
SARN_FLOAT_OP(bool, <, detail::Less{})
#undef SARN_FLOAT_OP
// a - b is a + negate b.
Behavior<float> operator-(const Behavior<float>& a) { return lift1(detail::Neg{}, a); }
Behavior<float> operator-(const Behavior<float>& a, const Behavior<float>& b) { return a + (-b); }
Behavior<float> operator-(const Behavior<float>& a, float b) { return a + (-constB(b)); }
Behavior<float> operator-(float a, const Behavior<float>& b) { return constB(a) + (-b); }

// The name serves both as the function defined and as the function object in detail::elementary,
// so each name in the list needs an entry there.
#define SARN_ELEMENTARY_FLOAT(name) \
    Behavior<float> name(const Behavior<float>& a) { return lift1(detail::elementary::name{}, a); }
SARN_ELEMENTARY_FUNCTIONS(SARN_ELEMENTARY_FLOAT)
#undef SARN_ELEMENTARY_FLOAT
// The composites by their formulas, as the templates.
Behavior<float> recip(const Behavior<float>& a) { return 1.0f / a; }
// The base goes through log, so the formula needs a positive a. Each step rounds: pow(2, 3) is
// computed as exp(log(2) * 3) and need not be exactly 8.
Behavior<float> pow(const Behavior<float>& a, const Behavior<float>& b) { return exp(log(a) * b); }
Behavior<float> pow(const Behavior<float>& a, float b) { return pow(a, constB(b)); }
Behavior<float> pow(float a, const Behavior<float>& b) { return pow(constB(a), b); }
// The base comes first: logBase(2, 8) is log(8) / log(2), about 3.
Behavior<float> logBase(const Behavior<float>& a, const Behavior<float>& b) {
    return log(b) / log(a);
}
Behavior<float> log1p(const Behavior<float>& a) { return log(1.0f + a); }
Behavior<float> expm1(const Behavior<float>& a) { return exp(a) - 1.0f; }
Behavior<float> log1pexp(const Behavior<float>& a) { return log1p(exp(a)); }
// This is log(1 - exp(a)), which needs a below zero: at a = 0 the argument of log is already 0.
Behavior<float> log1mexp(const Behavior<float>& a) { return log1p(negate(exp(a))); }

Behavior<float> integral(const Behavior<float>& b) {
    return genIntegral(0.0f, detail::AddF{}, detail::ScaleF{}, b);
}

// Differs from integral only in the zero, the addition and the scaling it hands to genIntegral, so
// a change there affects both.
Behavior<std::pair<float, float>> vecIntegral(const Behavior<std::pair<float, float>>& b) {
    return genIntegral(std::pair<float, float>(0.0f, 0.0f), detail::AddV{}, detail::ScaleV{}, b);
}

}  // namespace sarn
