// Nobody can tell a fused tree of safe operations from one stream per
// operator: every scene of the demonstrations, built with fusion on and
// with it off, gives the same text sample by sample (each value's text form
// and the trace lines written in between) and the same counts of the
// one-entry caches' hits and misses.
//
// Each mode runs in a child process of its own, the switch set before
// anything is built: the program-wide behaviours (time, the mouse, the
// buttons' events) are built at their first use, so they too are built in
// the mode under test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sarn/reactive/Memo1.h"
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

}  // namespace
