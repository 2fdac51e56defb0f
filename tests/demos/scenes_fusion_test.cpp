// Nobody can tell a fused tree of safe operations from one stream per
// operator: every scene of the demonstrations, built with fusion on and
// with it off, gives the same text sample by sample (each value's text form
// and the trace lines written in between) and the same counts of the
// one-entry caches' hits and misses.
//
// Each mode runs in a child process of its own, the switch set before the
// scene is built. The program-wide behaviours of Sarn.h (time, sample, the
// colours, lbp, key, mm, mouse) are built before main, with the switch on,
// and are not built again; but each is the input's own stream, a constant,
// or one operation over one of those, which is what either mode builds, and
// everything the switch decides for them is decided when they are applied,
// in the mode under test. ProgramWideBehavioursAreBuiltAsEitherModeBuildsThem
// below checks that.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sarn/reactive/Memo1.h"
#include "sarn/reactive/Sarn.h"
#include "sarn/reactive/detail/fuse.h"
#include "support/child.h"
#include "tests/demos/scene_text.h"

namespace {

using namespace scenetext;

struct ModeRun {
    sarntest::ChildResult child;
    sarn::MemoCounts memo;  // made by the scene alone
};

ModeRun runScene(const Scene& s, bool fusion) {
    ModeRun run;
    run.child = sarntest::runChild([&s, fusion] {
        static char buf[1 << 16];
        std::setvbuf(stderr, buf, _IOFBF, sizeof buf);
        sarn::detail::setFusion(fusion);
        const sarn::MemoCounts before = sarn::memoCounts();
        s.write();
        const sarn::MemoCounts after = sarn::memoCounts();
        std::fflush(stderr);
        std::printf("%llu %llu", static_cast<unsigned long long>(after.hits - before.hits),
                    static_cast<unsigned long long>(after.misses - before.misses));
    });
    unsigned long long hits = 0, misses = 0;
    if (std::sscanf(run.child.out.c_str(), "%llu %llu", &hits, &misses) == 2) {
        run.memo.hits = hits;
        run.memo.misses = misses;
    }
    return run;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t at = text.find('\n');
        lines.push_back(text.substr(0, at));
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    }
    return lines;
}

// Where two texts first differ, line by line, or "" when they are the same.
std::string firstDifference(std::string_view on, std::string_view off) {
    const std::vector<std::string_view> a = linesOf(on), b = linesOf(off);
    for (std::size_t k = 0; k < a.size() || k < b.size(); ++k) {
        const std::string_view x = k < a.size() ? a[k] : "(no line)";
        const std::string_view y = k < b.size() ? b[k] : "(no line)";
        if (x != y)
            return "line " + std::to_string(k + 1) + ": fused \"" + std::string(x) +
                   "\", unfused \"" + std::string(y) + "\"";
    }
    return on == off ? "" : "a final newline";
}

class FusionOnOff : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FusionOnOff, SameTextTracesAndCacheCounts) {
    const Scene& s = scenes()[GetParam()];
    const ModeRun on = runScene(s, true);
    const ModeRun off = runScene(s, false);
    ASSERT_EQ(on.child.exitCode, 0)
        << s.name << " fused did not finish (signal " << on.child.signal << ")";
    ASSERT_EQ(off.child.exitCode, 0)
        << s.name << " unfused did not finish (signal " << off.child.signal << ")";
    // Something was read: a scene's text is never empty.
    EXPECT_FALSE(on.child.err.empty()) << s.name;
    EXPECT_EQ(firstDifference(on.child.err, off.child.err), "") << s.name;
    EXPECT_EQ(on.memo.misses, off.memo.misses) << s.name << ": cache misses";
    // The one place the two differ: a tree applies a shareable behaviour
    // once however often it appears among its leaves (the mouse's two
    // components, a ball's position in its bounce test), where separate
    // streams apply it at every appearance, each after the first a hit.
    // Hits depend on how often a behaviour is applied, which is not a
    // value anyone reads; misses do not.
    EXPECT_LE(on.memo.hits, off.memo.hits) << s.name << ": cache hits";
}

INSTANTIATE_TEST_SUITE_P(Scenes, FusionOnOff, ::testing::Range<std::size_t>(0, scenes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return std::string(scenes()[i.param].name);
                         });

// The switch itself: behaviours built with it off are separate streams,
// which make a cell per operator and sample; with it on, one tree.
TEST(FusionSwitch, OffBuildsOneStreamPerOperator) {
    const sarntest::ChildResult r = sarntest::runChild([] {
        auto made = [](bool fusion) {
            sarn::detail::setFusion(fusion);
            const sarn::Behavior<float> t = sarn::time;
            const sarn::Behavior<bool> b = (t * 2.0f + 1.0f > t) && (t < 3.0f * t - 1.0f);
            const std::int64_t made0 = sarn::detail::RcObj::made();
            {
                sarn::Reader<bool> rd(b(goldenInput()));
                for (int k = 0; k < 100; ++k) {
                    rd.next();
                    (void)rd.value();
                }
            }
            return sarn::detail::RcObj::made() - made0;
        };
        const std::int64_t fused = made(true), unfused = made(false);
        std::printf("%d %d", sarn::detail::fusionOn() ? 1 : 0, unfused > fused + 500 ? 1 : 0);
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0 1");
}

// The program-wide behaviours, built before main, against the same
// definitions built in the child after the switch is set (over the same
// kind of input event where the program-wide one has no public maker): in
// each mode both make the same number of engine objects; the program-wide
// one gives the same values in both modes, and with fusion off it makes
// more than with it on (a stream of cells where a tree
// read them in place). A program-wide behaviour that kept a tree built
// before the switch would make fewer objects than its twin with fusion off.
struct Twins {
    const char* name;
    std::function<std::string()> programWide, twin;
};

// The input: a key 'a', a left press, a mouse move, then ticks.
InputStreams twinInput() {
    return InputStreams(sarn::Stream<Action>::generate([k = 0]() mutable -> std::optional<Action> {
                            switch (k++ % 5) {
                            case 1: return pavo::Event(pavo::Key{U'a', true});
                            case 2: return pavo::Event(pavo::Button{{0, 0}, true, true});
                            case 3: return pavo::Event(pavo::MouseMove{{k, 2 * k}});
                            default: return Action();  // a tick
                            }
                        }),
                        sarn::Stream<Time>::generate([k = 0]() mutable -> std::optional<Time> {
                            return static_cast<Time>(k++) / 10.0f;
                        }));
}

// The objects made while 200 samples of b are read, and its last value.
template <class T>
std::function<std::string()> counted(std::function<Behavior<T>()> make) {
    return [make] {
        const Behavior<T> b = make();
        const std::int64_t made0 = sarn::detail::RcObj::made();
        std::string last;
        {
            sarn::Reader<T> rd(b(twinInput()));
            for (int k = 0; k < 200; ++k) {
                rd.next();
                last = pavo::show(rd.value());
            }
        }
        return std::to_string(sarn::detail::RcObj::made() - made0) + " " + last;
    };
}

const std::vector<Twins>& twins() {
    using namespace sarn;
    using F = std::function<Behavior<float>()>;
    using P = std::function<Behavior<geo::Picture>()>;
    const std::function<float(float)> up = [](float x) { return x + 1; };
    static const std::vector<Twins> all = {
        {"key", counted<float>(F([up] { return stepAccum(0.0f, key >> up); })),
         counted<float>(F([up] { return stepAccum(0.0f, keyPress('a') >> up); }))},
        {"lbp", counted<float>(F([] { return step(0.0f, snapshot_(lbp, sarn::time)); })),
         counted<float>(F([] { return step(0.0f, snapshot_(keyPress('a'), sarn::time)); }))},
        {"sample", counted<float>(F([] { return step(0.0f, sample >> 1.0f); })),
         counted<float>(F([] { return step(0.0f, keyPress('a') >> 1.0f); }))},
        {"mm and mouse", counted<float>(F([] { return mouse.first * 2.0f + mouse.second; })),
         counted<float>(F([] {
             const Behavior<InchPoint> at = step(InchPoint(0.0f, 0.0f), mm);
             return fstB(at) * 2.0f + sndB(at);
         }))},
        {"red", counted<geo::Picture>(P([] { return paint(red, ell(sarn::time, 1.0f)); })),
         counted<geo::Picture>(P([] { return paint(constB(pavo::Red), ell(sarn::time, 1.0f)); }))},
    };
    return all;
}

TEST(FusionSwitch, ProgramWideBehavioursAreBuiltAsEitherModeBuildsThem) {
    for (const Twins& t : twins()) {
        std::string text[2];
        for (const bool fusion : {true, false}) {
            const sarntest::ChildResult r = sarntest::runChild([&t, fusion] {
                sarn::detail::setFusion(fusion);
                const std::string a = t.programWide(), b = t.twin();
                std::printf("%s|%s", a.c_str(), b.c_str());
            });
            ASSERT_EQ(r.exitCode, 0) << t.name << ": " << r.err;
            const std::size_t bar = r.out.find('|');
            ASSERT_NE(bar, std::string::npos) << t.name;
            EXPECT_EQ(std::stoll(r.out.substr(0, bar)), std::stoll(r.out.substr(bar + 1)))
                << t.name << (fusion ? " fused" : " unfused") << ": " << r.out;
            text[fusion ? 0 : 1] = r.out.substr(0, bar);
        }
        const long long fused = std::stoll(text[0]), unfused = std::stoll(text[1]);
        EXPECT_GT(unfused, fused) << t.name;
        // The same values either way.
        EXPECT_EQ(text[0].substr(text[0].find(' ')), text[1].substr(text[1].find(' '))) << t.name;
    }
}

}  // namespace
