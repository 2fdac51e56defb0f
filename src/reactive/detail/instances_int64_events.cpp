// The engine's events carrying behaviours for std::int64_t, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_CARRY_INSTANCES(, std::int64_t)
SARN_MAP_INSTANCES(, std::int64_t)
