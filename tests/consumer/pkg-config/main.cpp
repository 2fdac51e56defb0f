// Built with nothing but `pkg-config --cflags --libs sarn`: a shape's area
// and a picture's text form.
#include <cstdio>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Show.h"

int main() {
    const geo::Picture p = geo::Picture::Region(pavo::Red, geo::Region::Shape(geo::circle(1.0f)));
    std::printf("%s %s\n", pavo::show(geo::area(geo::square(1.5f))).c_str(), pavo::show(p).c_str());
}
