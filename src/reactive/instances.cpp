// The engine's templates for the common element types, compiled here once.
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

#define SARN_DEFINE_VALUE(T) SARN_VALUE_INSTANCES(, T)
#define SARN_DEFINE_EVENT(T) SARN_NODE_INSTANCES(, T)
SARN_VALUE_TYPES(SARN_DEFINE_VALUE)
SARN_EVENT_TYPES(SARN_DEFINE_EVENT)
