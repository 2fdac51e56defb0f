// The recording backend when memory runs out. A guard of the drawing code
// closes its GL primitive (or restores its matrix, or turns its texture off)
// in a destructor; if that close threw while a failure unwound, the program
// would end in std::terminate. The recorder sets aside, at each opening call,
// everything the close will need, so a close never allocates: whatever point
// of a drawing runs out of memory, the failure passes on with every opened
// primitive closed in the recording.
//
// This program replaces the global operator new to refuse allocations on
// demand, which also works under AddressSanitizer; a real address-space
// limit cannot be used there (its shadow memory takes terabytes of it).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "support/child.h"

namespace {

// How many more allocations succeed before every one fails; -1: no limit.
std::atomic<long> allocationsLeft{-1};
// The largest allocation that may succeed.
std::atomic<std::size_t> largestAllocation{SIZE_MAX};

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t n) {
    for (long left = allocationsLeft.load(); left >= 0;) {
        if (left == 0) throw std::bad_alloc();
        if (allocationsLeft.compare_exchange_weak(left, left - 1)) break;
    }
    if (n > largestAllocation) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace pavo;

namespace {

// Allocations refused from the `allowed`+1-th on, for the life of the object.
struct RefuseAllocations {
    explicit RefuseAllocations(long allowed) { allocationsLeft = allowed; }
    ~RefuseAllocations() { allocationsLeft = -1; }
};

bool isClose(const GlCall& c) {
    return c.name == "glEnd" || c.name == "glPopMatrix" || c.name == "glPopAttrib" ||
           c.name == "glDisable";
}

// Each opening call recorded has its close recorded after it, innermost first.
bool balanced(const std::vector<GlCall>& calls) {
    std::vector<const GlCall*> open;
    for (const GlCall& c : calls) {
        if (c.name == "glBegin" || c.name == "glPushMatrix" || c.name == "glPushAttrib" ||
            (c.name == "glEnable" && c.args == std::vector<double>{GL_TEXTURE_2D})) {
            open.push_back(&c);
            continue;
        }
        if (!isClose(c) || (c.name == "glDisable" && c.args != std::vector<double>{GL_TEXTURE_2D}))
            continue;
        if (open.empty()) return false;
        const std::string& o = open.back()->name;
        const bool matches = (o == "glBegin" && c.name == "glEnd") ||
                             (o == "glPushMatrix" && c.name == "glPopMatrix") ||
                             (o == "glPushAttrib" && c.name == "glPopAttrib") ||
                             (o == "glEnable" && c.name == "glDisable");
        if (!matches) return false;
        open.pop_back();
    }
    return open.empty();
}

std::vector<Point> manyPoints(int n) {
    std::vector<Point> ps;
    for (int i = 0; i < n; ++i) ps.push_back({i % 640, i / 640});
    return ps;
}

struct Drawing {
    const char* name;
    Graphic (*make)();
};

// A drawing of each guard: primitives, matrices, texturing, stencil passes.
const Drawing drawings[] = {
    {"polygon", [] { return polygon(manyPoints(300)); }},
    {"ellipse",
     [] {
         return ellipse({10, 10}, {200, 120});
     }},
    {"text",
     [] {
         return withColor(Red, text({5, 5}, "guards"));
     }},
    {"region",
     [] {
         return drawRegion(
             diffRegion(createEllipse({0, 0}, {90, 60}), createRectangle({20, 20}, {40, 40})));
     }},
};

TEST(GlRecordOom, EveryPointOfADrawingThatRunsOutLeavesItsPrimitivesClosed) {
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        std::vector<GlCall> full;
        {
            GlRecording rec;
            d.make().run();
            full = rec.calls();
        }
        ASSERT_TRUE(balanced(full));
        int failures = 0;
        for (long allowed = 0;; ++allowed) {
            ASSERT_LT(allowed, 100000) << "the drawing never completes";
            Graphic g = d.make();
            GlRecording rec;
            bool ranOut = false;
            try {
                RefuseAllocations refuse(allowed);
                g.run();
            } catch (const std::bad_alloc&) {
                ranOut = true;
            }
            const std::vector<GlCall>& got = rec.calls();
            if (!ranOut) {
                EXPECT_EQ(got, full);
                break;
            }
            ++failures;
            // What was recorded is the drawing's beginning followed by the
            // closes of the guards that were open.
            std::size_t same = 0;
            while (same < got.size() && same < full.size() && got[same] == full[same]) ++same;
            for (std::size_t i = same; i < got.size(); ++i)
                ASSERT_TRUE(isClose(got[i])) << "allowed " << allowed << ": " << toString(got);
            ASSERT_TRUE(balanced(got)) << "allowed " << allowed << ": " << toString(got);
        }
        EXPECT_GT(failures, 0);
    }
}

// The resident address space of this process, in bytes.
long addressSpace() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * 4096;
}

// A program that records until memory runs out, under runMain, catching the
// failure on its way as a test framework would: the catch is reached with the
// recording balanced, and the failure then ends the program with its line.
TEST(GlRecordOom, RunningOutWhileRecordingEndsWithTheFailureLine) {
    struct Way {
        const char* name;
        void (*limit)();
    } ways[] = {
        // The recording's list outgrows a megabyte on the first run.
        {"large allocations refused", [] { largestAllocation = 1 << 20; }},
        {"address space limited",
         [] {
#if defined(__SANITIZE_ADDRESS__)
             std::puts("skipped");
             std::fflush(stdout);
             std::_Exit(0);
#endif
             const rlimit limit{static_cast<rlim_t>(addressSpace() + (64l << 20)),
                                static_cast<rlim_t>(addressSpace() + (64l << 20))};
             setrlimit(RLIMIT_AS, &limit);
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        auto r = sarntest::runChild([&w] {
            Graphic g = polygon(manyPoints(20000));
            GlRecording rec;
            std::fputs("", stdout);  // stdout's buffer, before memory is short
            w.limit();
            try {
                for (;;) g.run();
            } catch (const std::bad_alloc&) {
                largestAllocation = SIZE_MAX;
                std::printf("caught, %s\n", balanced(rec.calls()) ? "balanced" : "unbalanced");
                throw;
            }
        });
        if (r.out == "skipped\n") continue;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "caught, balanced\n");
        EXPECT_EQ(r.err, "gl_record_oom_test: std::bad_alloc\n");
    }
}

}  // namespace
