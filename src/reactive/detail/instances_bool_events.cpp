// The engine's events carrying behaviours for bool, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_CARRY_INSTANCES(, bool)
SARN_MAP_INSTANCES(, bool)
