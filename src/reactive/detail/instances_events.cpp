// The engine's node-making functions for the elements of the common events,
// compiled here once (see sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

#define SARN_DEFINE_EVENT(T) SARN_NODE_INSTANCES(, T)
SARN_EVENT_TYPES(SARN_DEFINE_EVENT)
