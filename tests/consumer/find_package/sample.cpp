// The disc of examples/reactive_disc.cpp on four samples of input given here:
// a mouse move, a left press, two ticks. Prints each sample's picture.
#include <cstdio>
#include <optional>

#include "sarn/animation/Graphics.h"
#include "sarn/reactive/Sarn.h"

using namespace sarn;

int main() {
    auto colours = List<Behavior<pavo::Color>>::cycle({blue, red});
    Behavior<pavo::Color> colour = switchB(red, withElem_(lbp, colours));
    Behavior<geo::Picture> disc = paint(colour, translate(mouse, ell(0.4f, 0.4f)));

    const pavo::Point at{400, 150};  // the inch point (1, 1)
    const InputStreams in = InputStreams::fromLists(
        {pavo::Event(pavo::MouseMove{at}), pavo::Event(pavo::Button{at, true, true}), std::nullopt,
         std::nullopt},
        {0.1f, 0.2f, 0.3f, 0.4f});
    for (const geo::Picture& p : disc(in).take(4)) std::printf("%s\n", pavo::show(p).c_str());
    // What reactimate would store: building the graphic draws nothing.
    const pavo::Graphic g = animation::picToGraphic(disc(in).at(3));
    (void)g;
    // The interface flags reach this file too, after its own.
#ifdef __FAST_MATH__
    std::printf("compiled with fast math\n");
#endif
}
