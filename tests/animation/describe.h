// A structural text of pictures for the animation tests: colours by name,
// regions in their own text form, Over written as a prefix constructor.
#pragma once

#include <string>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/Show.h"

namespace animtest {

inline std::string colorName(pavo::Color c) {
    static const char* const names[] = {"Black", "Blue",    "Green",  "Cyan",
                                        "Red",   "Magenta", "Yellow", "White"};
    return names[c];
}

inline std::string describe(const geo::Picture& p) {
    switch (p.kind()) {
    case geo::Picture::Kind::Region:
        return "Region " + colorName(p.color()) + " (" + pavo::show(p.region()) + ")";
    case geo::Picture::Kind::Over:
        return "Over (" + describe(p.upper()) + ") (" + describe(p.lower()) + ")";
    case geo::Picture::Kind::EmptyPic: break;
    }
    return "EmptyPic";
}

}  // namespace animtest
