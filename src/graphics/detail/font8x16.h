// The fixed text font: 256 glyphs of 8 by 16 pixels, indexed by character
// code. Row 0 is the glyph's top row; bit 7 of a row is its leftmost pixel.
#pragma once

namespace pavo::detail {
extern const unsigned char font8x16[256][16];
}  // namespace pavo::detail
