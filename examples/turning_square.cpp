// A time-based animation: a yellow square turning clockwise about the window's
// centre, one radian a second. The space bar or the close button ends it.
#include "sarn/animation/Animation.h"
#include "sarn/graphics/Fail.h"  // runMain: a failure ends the program with one line

using namespace animation;

int main() {
    return pavo::runMain([] {
        // Only polygons can be turned: the square is given by its corners.
        const geo::Region square =
            geo::Region::Shape(geo::Shape::Polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
        animate("A turning square", [square](Time t) {
            return picToGraphic(geo::Picture::Region(pavo::Yellow, turn(t, square)));
        });
        return 0;
    });
}
