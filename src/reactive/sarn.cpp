#include "sarn/reactive/Sarn.h"

#include "sarn/geometry/Draw.h"

namespace sarn {

namespace detail {

std::uint64_t nextSerial() {
    static std::uint64_t n = 0;
    return ++n;
}

namespace {
MemoCounts counts;
}
void countHit() { ++counts.hits; }
void countMiss() { ++counts.misses; }

const Behavior<Time>& timeBehavior() {
    static const Behavior<Time> b(node<Time>([](const InputStreams& i) { return i.times().head(); }));
    return b;
}

// An event read off the action stream alone, one element per sample.
template <class R, class F>
Event<R> actionEvent(F f) {
    return Event<R>(node<Occ<R>>([f](const InputStreams& i) {
        return mapValStream<Occ<R>, Action>([f](const Lazy<Action>& v) { return lazyApply<Occ<R>>(f, v); },
                                            i.actions().head());
    }));
}

const Event<Unit>& sampleEvent() {
    static const Event<Unit> e =
        actionEvent<Unit>([](const Action& a) { return a ? Occ<Unit>() : Occ<Unit>(Lazy<Unit>(Unit{})); });
    return e;
}

const Behavior<pavo::Color>& colorBehavior(pavo::Color c) {
    static const Behavior<pavo::Color> bs[8] = {
        constB(pavo::Black), constB(pavo::Blue),    constB(pavo::Green),  constB(pavo::Cyan),
        constB(pavo::Red),   constB(pavo::Magenta), constB(pavo::Yellow), constB(pavo::White),
    };
    return bs[static_cast<int>(c)];
}

const Event<Unit>& lbpEvent() {
    static const Event<Unit> e = actionEvent<Unit>([](const Action& a) -> Occ<Unit> {
        if (a)
            if (const pavo::Button* b = a->getIf<pavo::Button>())
                if (b->isLeft && b->isDown) return Occ<Unit>(Lazy<Unit>(Unit{}));
        return Occ<Unit>();
    });
    return e;
}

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
            if (const pavo::MouseMove* m = a->getIf<pavo::MouseMove>()) return Occ<InchPoint>(Lazy<InchPoint>(gPtToPt(m->pt)));
        return Occ<InchPoint>();
    });
    return e;
}

const std::pair<Behavior<float>, Behavior<float>>& mouseBehaviors() {
    // One program-wide position: x and y applied to the same input read the
    // one stream its cache keeps for that input.
    static const Behavior<InchPoint> mousePoint = step(InchPoint(0.0f, 0.0f), mmEvent());
    static const std::pair<Behavior<float>, Behavior<float>> m(fstB(mousePoint), sndB(mousePoint));
    return m;
}

}  // namespace detail

MemoCounts memoCounts() { return detail::counts; }

Event<Unit> keyPress(char32_t c) {
    return detail::actionEvent<Unit>([c](const Action& a) -> Occ<Unit> {
        if (a)
            if (const pavo::Key* k = a->getIf<pavo::Key>())
                if (k->isDown && k->ch == c) return Occ<Unit>(Lazy<Unit>(Unit{}));
        return Occ<Unit>();
    });
}

InchPoint gPtToPt(pavo::Point p) {
    return InchPoint(geo::intToFloat(p.x - 300) / 100.0f, geo::intToFloat(250 - p.y) / 100.0f);
}

float pixelToInch(std::int64_t n) { return geo::intToFloat(n) / 100.0f; }

Behavior<geo::Region> shape(const Behavior<geo::Shape>& s) {
    return lift1([](const geo::Shape& x) { return geo::Region::Shape(x); }, s);
}

Behavior<geo::Region> ell(const Behavior<float>& rx, const Behavior<float>& ry) {
    return lift2([](float a, float b) { return geo::Region::Shape(geo::Shape::Ellipse(a, b)); }, rx, ry);
}

Behavior<geo::Region> rec(const Behavior<float>& w, const Behavior<float>& h) {
    return lift2([](float a, float b) { return geo::Region::Shape(geo::Shape::Rectangle(a, b)); }, w, h);
}

Behavior<geo::Region> translate(const std::pair<Behavior<float>, Behavior<float>>& by, const Behavior<geo::Region>& r) {
    return lift3([](float x, float y, const geo::Region& g) { return geo::Region::Translate({x, y}, g); }, by.first,
                 by.second, r);
}

Behavior<geo::Region> move(const Behavior<std::pair<float, float>>& v, const Behavior<geo::Region>& r) {
    return lift2([](const std::pair<float, float>& o, const geo::Region& g) { return geo::Region::Translate(o, g); }, v,
                 r);
}

Behavior<geo::Picture> paint(const Behavior<pavo::Color>& c, const Behavior<geo::Region>& r) {
    return lift2([](pavo::Color k, const geo::Region& g) { return geo::Picture::Region(k, g); }, c, r);
}

Behavior<geo::Picture> over(const Behavior<geo::Picture>& p, const Behavior<geo::Picture>& q) {
    return lift2([](const geo::Picture& a, const geo::Picture& b) { return geo::Picture::Over(a, b); }, p, q);
}

}  // namespace sarn
