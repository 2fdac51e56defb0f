#include "sarn/demos/Scenes.h"

#include "sarn/demos/SarnEx.h"

#include <optional>

namespace sarnex::detail {

using namespace sarn;
using pavo::Color;

// ---- colour demonstrations --------------------------------------------------------

const ColorB& makeColor1() {
    static const ColorB b = untilB(red, lbp >> blue);
    return b;
}

const ColorB& makeColor1r() {
    // The behaviour handed over to at the second press is color1r itself,
    // with its own cache, started afresh on the input after that press.
    static const ColorB b = fixB<Color>(
        [](const ColorB& color1r) { return untilB(red, lbp >> untilB(blue, lbp >> color1r)); });
    return b;
}

const ColorB& makeColor1h() {
    static const ColorB b = switchB(red, withElem_(lbp, List<ColorB>::cycle({blue, red})));
    return b;
}

const ColorB& makeColor2() {
    static const ColorB b = untilB(red, (lbp >> blue) | (key >> yellow));
    return b;
}

const ColorB& makeColor2r() {
    // E is one event; each colour it hands over to waits for E again, on the
    // input after the press that chose it.
    static const ColorB b = [] {
        const Event<ColorB> e = fixE<ColorB>([](const Event<ColorB>& e) {
            return (lbp >> untilB(blue, e)) | (key >> untilB(yellow, e));
        });
        return untilB(red, e);
    }();
    return b;
}

const ColorB& makeColor2h() {
    static const ColorB b = switchB(red, (lbp >> blue) | (key >> yellow));
    return b;
}

namespace {

ColorB pickColour(char32_t c) {
    switch (c) {
    case U'R': return red;
    case U'B': return blue;
    case U'Y': return yellow;
    default: return white;
    }
}

// An other character keeps the colour that color4 had at the key's sample.
ColorB pickOrKeep(const std::pair<char32_t, Color>& kc) {
    switch (kc.first) {
    case U'R': return red;
    case U'B': return blue;
    case U'Y': return yellow;
    default: return lift0(kc.second);
    }
}

}  // namespace

const ColorB& makeColor3() {
    static const ColorB b = switchB(white, key >>= pickColour);
    return b;
}

const ColorB& makeColor4() {
    // The snapshot asks color4 for its stream on the very input it is being
    // computed on; the switch's cache hands back the stream under
    // construction, so every sample is computed once.
    static const ColorB b = fixB<Color>(
        [](const ColorB& color4) { return switchB(white, snapshot(key, color4) >>= pickOrKeep); });
    return b;
}

const ColorB& makeColor5() {
    static const ColorB b = untilB(red, when(sarn::time > 5.0f) >> blue);
    return b;
}

// ---- moving shapes and bouncing balls -----------------------------------------------

const RegionB& makeCirc3() {
    static const RegionB r = translate(mouse, ell(0.2f, 0.2f));
    return r;
}

const PictureB& makeBall3() {
    static const PictureB p = paint(color4, circ3);
    return p;
}

const RegionB& makePulse() {
    static const RegionB r = ell(sarn::cos(sarn::time) * 0.5f, sarn::cos(sarn::time) * 0.5f);
    return r;
}

const PictureB& makePulse1() {
    static const PictureB p = paint(color2, pulse);
    return p;
}

const RegionB& makeCirc() {
    static const RegionB r =
        translate({sarn::cos(sarn::time), sarn::sin(sarn::time)}, ell(0.2f, 0.2f));
    return r;
}

const PictureB& makeCball1() {
    static const PictureB p = paint(color1, circ);
    return p;
}
const PictureB& makeCball1r() {
    static const PictureB p = paint(color1r, circ);
    return p;
}
const PictureB& makeCball1h() {
    static const PictureB p = paint(color1h, circ);
    return p;
}
const PictureB& makeCball2() {
    static const PictureB p = paint(color2, circ);
    return p;
}
const PictureB& makeCball2r() {
    static const PictureB p = paint(color2r, circ);
    return p;
}
const PictureB& makeCball2h() {
    static const PictureB p = paint(color2h, circ);
    return p;
}
const PictureB& makeCball3() {
    static const PictureB p = paint(color3, circ);
    return p;
}
const PictureB& makeCball4() {
    static const PictureB p = paint(color4, circ);
    return p;
}
const PictureB& makeCball5() {
    static const PictureB p = paint(color5, circ);
    return p;
}
const PictureB& makeBall1() {
    static const PictureB p = paint(color1, circ);
    return p;
}

namespace {

// The fall under gravity that ball2 and ball2x share: the height y and the
// vertical velocity v, which switches at every floor crossing to the
// reversed velocity of that sample, falling again from there.
struct Fall {
    Behavior<float> y{0.0f};
    Behavior<float> v{0.0f};
};

const Fall& fall() {
    static const Fall f = [] {
        Fall f;
        f.v = fixB<float>([&f](const Behavior<float>& v) {
            f.y = 1.5f + integral(v);
            // The snapshot reads v at the crossing's own sample; v's switch
            // needs the event only one sample later.
            const Event<float> floor = snapshot_(when(f.y < -1.5f), v);
            auto bounce = [](float u) { return lift0(-u) + integral(-4.0f); };
            return switchB(integral(-4.0f), floor >>= bounce);
        });
        return f;
    }();
    return f;
}

}  // namespace

const PictureB& makeBall2() {
    static const PictureB p = [] {
        const Behavior<float> x = -3.0f + integral(0.5f);
        return paint(red, translate({x, fall().y}, ell(0.2f, 0.2f)));
    }();
    return p;
}

const PictureB& makeBall2x() {
    static const PictureB p = [] {
        // At a wall the velocity becomes the negation of a fresh copy of
        // itself, started on the input after the turn; that copy has its own
        // position and walls, and nests its own copy at its own turn. The
        // ball's own wall event drops all of them.
        const Behavior<float> xv = fixB<float>([](const Behavior<float>& xv) {
            const Behavior<float> x = -3.0f + integral(xv);
            const Event<Behavior<float>> wall = when((x < -3.0f) || (x > 3.0f)) >> negate(xv);
            return switchB(constB(0.5f), wall);
        });
        // The position drawn is the same formula over the velocity itself,
        // which it holds.
        const Behavior<float> x = -3.0f + integral(xv);
        return paint(red, translate({x, fall().y}, ell(0.2f, 0.2f)));
    }();
    return p;
}

// ---- sample-stream tests --------------------------------------------------------------

const Stream<Action>& makeUas() {
    static const Stream<Action> s = [] {
        const Action press = pavo::Event(pavo::Button{{0, 0}, true, true});
        return Stream<Action>::cycle({std::nullopt, press, std::nullopt});
    }();
    return s;
}

namespace {

// The stream a, b, then each element (previous + previous) - the one before,
// in single precision.
Stream<Time> countingFrom(Time a, Time b) {
    int k = 0;
    return Stream<Time>::generate([a, b, k]() mutable -> std::optional<Time> {
        if (k < 2) return k++ == 0 ? a : b;
        const Time next = (b + b) - a;
        a = b;
        b = next;
        return next;
    });
}

}  // namespace

const Stream<Time>& makeTs() {
    static const Stream<Time> s = countingFrom(1.0f, 2.0f);
    return s;
}

const std::vector<Color>& makeStream1() {
    static const std::vector<Color> v = color1(InputStreams(uas, ts)).take(3);
    return v;
}

const Behavior<std::int64_t>& makeCounter() {
    static const Behavior<std::int64_t> b = stepAccum(
        std::int64_t{0}, lbp >> [](std::int64_t n) { return n + 1; });
    return b;
}

const std::vector<std::int64_t>& makeStream2() {
    static const std::vector<std::int64_t> v = counter(InputStreams(uas, ts)).take(20);
    return v;
}

const geo::Picture& makePb() {
    static const geo::Picture p = [] {
        const InputStreams in(Stream<Action>::constant(std::nullopt), countingFrom(0.1f, 0.2f));
        return over(over(walls, paddle), pball(2.0f))(in).at(3);
    }();
    return p;
}

}  // namespace sarnex::detail
