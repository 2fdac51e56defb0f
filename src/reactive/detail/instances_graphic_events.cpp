// The engine's events carrying behaviours for pavo::Graphic, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_CARRY_INSTANCES(, pavo::Graphic)
SARN_MAP_INSTANCES(, pavo::Graphic)
