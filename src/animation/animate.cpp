#include "sarn/animation/Animate.h"

#include <optional>
#include <utility>

#include "sarn/animation/Graphics.h"
#include "sarn/geometry/Draw.h"
#include "sarn/graphics/Event.h"

namespace animation {

namespace detail {

bool frameGoesOn(const pavo::Window& w) {
    for (;;) {
        std::optional<pavo::Event> e = pavo::maybeGetWindowEvent(w);
        if (!e) return true;
        const pavo::Key* k = e->getIf<pavo::Key>();
        if (e->is<pavo::Closed>() || (k && k->ch == U' ' && k->isDown)) {
            pavo::closeWindow(w);
            return false;
        }
        // Other keys, a space release, buttons and mouse moves change nothing.
    }
}

}  // namespace detail

Time frameTime(std::uint32_t start, std::uint32_t now) {
    const std::uint32_t elapsed = now - start;  // modulo 2^32
    return static_cast<float>(elapsed) / 1000.0f;
}

void spaceCloseEx(const pavo::Window& w, const std::function<void()>& next) {
    if (detail::frameGoesOn(w)) next();
}

void animate(const std::string& title, const Animation& anim) {
    pavo::runGraphics([&] {
        pavo::Window w = pavo::openWindowEx(
            title, pavo::Point{0, 0}, std::pair{geo::xWin, geo::yWin}, pavo::drawBufferedGraphic);
        const std::uint32_t start = pavo::timeGetTime();
        // The frames as a loop: each is the clock reading, the stored graphic
        // and the event step, the next frame run only when the step says so
        // (spaceCloseEx's order, without a call per frame on the stack).
        do {
            const std::uint32_t now = pavo::timeGetTime();
            pavo::setGraphic(w, anim(frameTime(start, now)));
        } while (detail::frameGoesOn(w));
    });
}

void animateB(const std::string& title, const Behavior<geo::Picture>& b) {
    animate(title, [&b](Time t) { return picToGraphic(b(t)); });
}

}  // namespace animation
