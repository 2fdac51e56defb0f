// A reactive behaviour sampled on input of its own: the count of left presses
// before each sample, and a turning time-based square at a quarter turn.
#include <cstdint>
#include <cstdio>
#include <optional>

#include "sarn/animation/Animation.h"
#include "sarn/reactive/Sarn.h"

int userGeometry();

int main() {
    using namespace sarn;
    const Behavior<std::int64_t> presses = stepAccum(
        std::int64_t{0}, lbp >> [](std::int64_t n) { return n + 1; });
    const Action press = pavo::Event(pavo::Button{{0, 0}, true, true});
    const InputStreams in = InputStreams::fromLists({press, std::nullopt, press, std::nullopt},
                                                    {0.0f, 1.0f, 2.0f, 3.0f});
    std::printf("%s\n", pavo::show(presses(in).take(4)).c_str());
    const geo::Shape square = geo::Shape::Polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    std::printf("%s\n", pavo::show(animation::turn(1.5707964f, square)).c_str());
    std::printf("%d\n", userGeometry());
#ifdef __FAST_MATH__
    std::printf("compiled with fast math\n");
#endif
}
