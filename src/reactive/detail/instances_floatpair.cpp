// The engine's node-making functions for sarn::detail::FloatPair, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_VALUE_NODE_INSTANCES(, sarn::detail::FloatPair)
