// The engine's templates for the common element types, compiled here once.
#define SARN_INSTANTIATING
#include "sarn/reactive/Sarn.h"

#define SARN_DEFINE_ELEMENT(T) SARN_ELEMENT_INSTANCES(, T)
#define SARN_DEFINE_SWITCHED(T) SARN_SWITCHED_INSTANCES(, T)
SARN_ELEMENT_TYPES(SARN_DEFINE_ELEMENT)
SARN_SWITCHED_TYPES(SARN_DEFINE_SWITCHED)
