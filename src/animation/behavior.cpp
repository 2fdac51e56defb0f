#include "sarn/animation/Behavior.h"

#include "sarn/graphics/Fail.h"

namespace animation::detail {

void failCompareBehaviors() { pavo::fail("Can't compare behaviors."); }

void failShowBehavior() { pavo::fail("<< Behavior >>"); }

}  // namespace animation::detail
