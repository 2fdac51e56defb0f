// Built against the toolkit fetched with the README's FetchContent snippet: a
// still picture's text form and a region's containment test, no window. The
// reactive language's header is included too, for the warnings its templates
// could give under the program's -Wshadow.
#include <cstdio>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Show.h"
#include "sarn/reactive/Sarn.h"

int main() {
    const geo::Region r =
        geo::Region::Translate({1.0f, 0.0f}, geo::Region::Shape(geo::circle(0.5f)));
    std::printf("%s %s\n", pavo::show(geo::Picture::Region(pavo::Blue, r)).c_str(),
                pavo::show(geo::containsR(r, {1.25f, 0.0f})).c_str());
}
