// The engine's events carrying behaviours for geo::Picture, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_CARRY_INSTANCES(, geo::Picture)
SARN_MAP_INSTANCES(, geo::Picture)
