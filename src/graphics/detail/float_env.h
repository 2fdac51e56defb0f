// The floating-point environment the program runs in, as far as the
// toolkit's exact results depend on it.
#pragma once

namespace pavo::detail {

// True when the environment flushes subnormal floats to zero: flush-to-zero
// or denormals-are-zero set in MXCSR (x86), flush-to-zero in FPCR (AArch64).
// Only reads the control register; false where it cannot be read cheaply.
bool subnormalsFlushed();

// The first time it finds subnormalsFlushed(), writes one line to standard
// error saying that results will not be exact; never again in the process.
// Changes nothing in the environment.
void warnIfSubnormalsFlushed();

}  // namespace pavo::detail
