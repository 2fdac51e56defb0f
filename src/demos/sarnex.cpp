#include "sarn/demos/SarnEx.h"

#include "sarn/animation/Graphics.h"
#include "sarn/reactive/RunLoop.h"
#include "sarn/reactive/Sarn.h"

namespace sarnex {

using namespace sarn;

namespace detail {

const Behavior<geo::Picture>& wallsValue() {
    static const Behavior<geo::Picture> b = [] {
        Behavior<geo::Picture> top = paint(blue, translate({0.0f, 1.7f}, rec(4.4f, 0.05f)));
        Behavior<geo::Picture> left = paint(blue, translate({-2.2f, 0.0f}, rec(0.05f, 3.4f)));
        Behavior<geo::Picture> right = paint(blue, translate({2.2f, 0.0f}, rec(0.05f, 3.4f)));
        return over(over(top, left), right);
    }();
    return b;
}

const Behavior<geo::Picture>& paddleValue() {
    static const Behavior<geo::Picture> b =
        paint(red, translate({mouse.first, -1.7f}, rec(0.5f, 0.05f)));
    return b;
}

}  // namespace detail

void test(const Behavior<geo::Picture>& b) {
    reactimate("SARN Test", lift1(animation::picToGraphic, b));
}

BallCentre ballCentre(float v) {
    const Behavior<float>& mx = mouse.first;
    // Each position is the integral of its velocity, and each velocity turns
    // on a test of that position: a velocity is defined through itself, one
    // sample late, which is what lets every sample follow from the one before.
    Behavior<float> xvel = fixB<float>([v](const Behavior<float>& xvel) {
        Behavior<float> x = integral(xvel);
        Event<Unit> xbounce = when((x > 2.0f) || (x < -2.0f));
        return stepAccum(v, xbounce >> negate);
    });
    Behavior<float> x = integral(xvel);
    Behavior<float> yvel = fixB<float>([v, &mx, &x](const Behavior<float>& yvel) {
        Behavior<float> y = integral(yvel);
        // The top bar, or the paddle band with the paddle's centre near the
        // ball's: centres only, the ball's radius is not counted.
        Event<Unit> ybounce = when(
            (y > 1.5f) || ((y > -2.0f) && (y < -1.5f) && (mx > x - 0.25f) && (mx < x + 0.25f)));
        return stepAccum(v, ybounce >> negate);
    });
    Behavior<float> y = integral(yvel);
    return {x, y};
}

Behavior<geo::Picture> pball(float v) {
    const BallCentre c = ballCentre(v);
    return paint(yellow, translate({c.x, c.y}, ell(0.2f, 0.2f)));
}

Behavior<geo::Picture> paddleball(float v) { return over(over(walls, paddle), pball(v)); }

void pong() {
    reactimate("Pong!", lift1(animation::picToGraphic, over(over(walls, paddle), pball(2.5f))));
}

}  // namespace sarnex
