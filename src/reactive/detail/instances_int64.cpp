// The engine's node-making functions for std::int64_t, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_VALUE_NODE_INSTANCES(, std::int64_t)
