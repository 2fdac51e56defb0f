// sarn::sarn and sarn::demos: a region's area, and the colours of the colour
// demonstration on its fixed input.
#include <cstdio>

#include "sarn/demos/Scenes.h"
#include "sarn/geometry/Shape.h"
#include "sarn/graphics/ColorOps.h"  // the text form of colours
#include "sarn/graphics/Show.h"

int main() {
    std::printf("%s\n", pavo::show(geo::area(geo::Shape::RtTriangle(3.0f, 2.0f))).c_str());
    std::printf("%s\n", pavo::show(*sarnex::stream1).c_str());
}
