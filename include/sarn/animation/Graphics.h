// Pictures and regions to window graphics.
//
// Building a graphic draws nothing and converts nothing; a region is
// converted into a graphics region when the graphic first runs, and the
// result is kept with the graphic, so however often the window replays it,
// each region is converted at most once. A region whose conversion fails
// (an unturnable turned region) fails at every run.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include "sarn/geometry/Picture.h"
#include "sarn/geometry/Region.h"
#include "sarn/graphics/Graphic.h"

namespace animation {

// Paints r (inches, origin at the window centre, y up) in the current colour
// through the stencil buffer: drawRegion of regionToGRegion r.
pavo::Graphic regionToGraphic(geo::Region r);

// Draws the picture: Region c r is withColor c (regionToGraphic r); Over
// upper lower draws lower first and upper over it; EmptyPic is emptyGraphic,
// which clears the whole window (harmless lowest, erasing when on top).
// Pictures of any depth convert, run and free without a nested call per Over.
pavo::Graphic picToGraphic(const geo::Picture& p);

}  // namespace animation
