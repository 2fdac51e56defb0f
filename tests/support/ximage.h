// Reading back what a top-level window shows, for the pixel tests. Kept apart
// so that Xlib's names never meet the geometry layer's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sarntest::x11 {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row from the top left

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The contents of the mapped top-level window with this title; false when
// there is none.
bool grabWindow(const std::string& title, Image* out);

}  // namespace sarntest::x11
