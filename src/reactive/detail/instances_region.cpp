// The engine's node-making functions for geo::Region, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

SARN_VALUE_NODE_INSTANCES(, geo::Region)
