// Pixel points: integer coordinates, origin at the top left corner of the
// window's drawing area, y pointing down.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <string>

#include "sarn/graphics/Show.h"

namespace pavo {

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The pair form: (10,-5).
inline void showsPrec(std::string& out, int, const Point& p) {
    out += '(';
    showsPrec(out, 0, p.x);
    out += ',';
    showsPrec(out, 0, p.y);
    out += ')';
}

}  // namespace pavo
