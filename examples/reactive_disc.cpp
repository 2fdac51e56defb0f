// A reactive scene: a disc under the pointer, red, turning blue at a left
// click and red again at the next. The space bar or the close button ends it.
#include "sarn/animation/Graphics.h"  // picToGraphic: pictures to window graphics
#include "sarn/graphics/Fail.h"       // runMain: a failure ends the program with one line
#include "sarn/reactive/Sarn.h"

using namespace sarn;

int main() {
    return pavo::runMain([] {
        auto colours = List<Behavior<pavo::Color>>::cycle({blue, red});
        Behavior<pavo::Color> colour = switchB(red, withElem_(lbp, colours));
        Behavior<geo::Picture> disc = paint(colour, translate(mouse, ell(0.4f, 0.4f)));
        reactimate("Follow the pointer", lift1(animation::picToGraphic, disc));
        return 0;
    });
}
