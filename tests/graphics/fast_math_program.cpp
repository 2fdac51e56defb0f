// A user's program built and linked with -ffast-math (see extra.cmake), for
// float_env_test: the link brings in the start-up code that flushes
// subnormals to zero, whatever flags compiled the toolkit. It prints the area
// of a 1e-20 by 1e-20 rectangle, a subnormal float when computed exactly.
#include <cstdio>

#include "sarn/geometry/Shape.h"
#include "sarn/graphics/Fail.h"

int main() {
    return pavo::runMain([] {
        std::printf("%g\n", static_cast<double>(geo::area(geo::Shape::Rectangle(1e-20f, 1e-20f))));
        return 0;
    });
}
