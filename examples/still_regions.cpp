// A still picture: a red disc over a blue square, in a window of its own that
// stays until its close button is pressed.
#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Fail.h"  // runMain: a failure ends the program with one line

using geo::Picture, geo::Region;

int main() {
    return pavo::runMain([] {
        Region disc = Region::Translate({-0.5f, 0.4f}, Region::Shape(geo::circle(1.2f)));
        Region square = Region::Translate({0.8f, -0.5f}, Region::Shape(geo::square(2.2f)));
        geo::draw("Two regions", Picture::Over(Picture::Region(pavo::Red, disc),
                                               Picture::Region(pavo::Blue, square)));
        return 0;
    });
}
