// The engine's events carrying behaviours for sarn::detail::FloatPair, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_CARRY_INSTANCES(, sarn::detail::FloatPair)
SARN_MAP_INSTANCES(, sarn::detail::FloatPair)
