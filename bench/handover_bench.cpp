// A recursion through new behaviours: countFrom(n) shows n until a left
// press, then hands over to a fresh countFrom(n + 1), built only then. Every
// hand-over leaves the earlier level behind, so the time per press and the
// live engine objects stay the same however many presses came before.
// Reports, for 10^3, 10^4 and 10^5 presses (a press every 2nd sample, every
// sample read), the time per press and the live engine objects at the end;
// the same with switchB over the same recursion, for comparison. Arguments,
// when given, replace the press counts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "sarn/reactive/Sarn.h"

using namespace sarn;

namespace {

enum class Form { UntilB, SwitchB };

Behavior<float> countFrom(float n, Form f) {
    Event<Behavior<float>> next = lbp >>= [n, f](Unit) { return countFrom(n + 1.0f, f); };
    return f == Form::UntilB ? untilB(constB(n), next) : switchB(constB(n), next);
}

// A left press at every odd sample, times k / 100.
InputStreams pressEverySecond() {
    std::size_t i = 0, j = 0;
    return InputStreams(Stream<Action>::generate([i]() mutable -> std::optional<Action> {
                            if (i++ % 2 == 0) return Action();
                            return Action(pavo::Event(pavo::Button{{0, 0}, true, true}));
                        }),
                        Stream<Time>::generate([j]() mutable -> std::optional<Time> {
                            return static_cast<Time>(j++) / 100.0f;
                        }));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> presses = {1000, 10000, 100000};
    if (argc > 1) {
        presses.clear();
        for (int a = 1; a < argc; ++a) presses.push_back(std::strtoull(argv[a], nullptr, 10));
    }
    for (Form f : {Form::UntilB, Form::SwitchB}) {
        for (std::size_t n : presses) {
            const std::int64_t live0 = liveEngineObjects();
            std::int64_t live = 0, all = 0;
            float last = 0;
            auto start = std::chrono::steady_clock::now();
            {
                Reader<float> r(countFrom(0.0f, f)(pressEverySecond()));
                for (std::size_t k = 0; k < 2 * n; ++k) {
                    r.next();
                    last = r.value();
                }
                all = liveEngineObjects();
                live = all - live0;
            }
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf(
                "%s %7zu presses: %8.3f s, %7.1f ns per press, value %.0f, %lld live "
                "engine objects at the end (%lld in all), %lld after\n",
                f == Form::UntilB ? "untilB: " : "switchB:", n, s, s * 1e9 / static_cast<double>(n),
                static_cast<double>(last), static_cast<long long>(live),
                static_cast<long long>(all), static_cast<long long>(liveEngineObjects() - live0));
        }
    }
    return 0;
}
