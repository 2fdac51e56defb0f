// The engine's events carrying behaviours for pavo::Color, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_CARRY_INSTANCES(, pavo::Color)
SARN_MAP_INSTANCES(, pavo::Color)
