// stepAccum of the common steps, compiled here once (see
// sarn/reactive/detail/instances.h).
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

#define SARN_DEFINE_ACCUM(T) SARN_ACCUM_INSTANCES(, T)
SARN_ACCUM_TYPES(SARN_DEFINE_ACCUM)
SARN_NEGATE_INSTANCES()
