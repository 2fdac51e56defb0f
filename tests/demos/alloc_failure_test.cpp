// Running out of memory at any moment of a scene's run: the n-th allocation
// fails, for every n that a run makes. Each run ends in std::bad_alloc that
// the program catches; afterwards nothing of the failed run is left (the live
// engine objects are back where they were), and running again gives the
// values a run without failures gives. The global operator new is replaced in
// this program only, counting allocations; the engine's and the geometry's
// pools take their slabs from it, and under the sanitizers every block is an
// allocation of its own, so there every object made can be the one that
// fails.
//
// And under runMain, memory running out at a thread's first definition
// through itself or its first pending value ends with the failure line, not
// with the C library's own abort (a thread-local object that registers a
// destructor when first touched needs memory to do so).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "sarn/demos/SarnEx.h"
#include "sarn/demos/Scenes.h"
#include "sarn/graphics/Show.h"
#include "sarn/graphics/detail/pool.h"
#include "sarn/reactive/Sarn.h"
#include "support/child.h"
#include "support/depth.h"
#include "tests/reactive/sarn_test_util.h"

namespace {

// While armed, the allocation numbered failAt fails; with outOfMemory set,
// every allocation does.
bool armed = false;
bool outOfMemory = false;
std::int64_t counted = 0;
std::int64_t failAt = -1;

void* allocate(std::size_t n, std::size_t align) {
    if (outOfMemory || (armed && ++counted == failAt)) throw std::bad_alloc();
    void* p = nullptr;
    if (align <= alignof(std::max_align_t))
        p = std::malloc(n ? n : 1);
    else if (posix_memalign(&p, align, n ? n : 1) != 0)
        p = nullptr;
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n, 0); }
void* operator new[](std::size_t n) { return allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n, 0);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Registering a thread-local object's destructor takes memory too: the C
// library ends the program when it cannot have it. Here it cannot while memory
// is out, as when it has run out for real.
extern "C" int __cxa_thread_atexit_impl(void (*dtor)(void*), void* obj, void* dso) {
    if (outOfMemory) {
        static const char text[] = "Fatal glibc error: failed to register TLS destructor\n";
        (void)!write(STDERR_FILENO, text, sizeof text - 1);
        std::abort();
    }
    using Impl = int (*)(void (*)(void*), void*, void*);
    static const Impl next = reinterpret_cast<Impl>(dlsym(RTLD_NEXT, "__cxa_thread_atexit_impl"));
    return next(dtor, obj, dso);
}

using namespace sarn;
using namespace sarntest;

namespace {

// Each sweep makes about (allocations per run)^2 / 2 allocations.
constexpr std::size_t kSamples = kCheckedBuild ? 50 : 300;

// Ticks every 1/100 s, the mouse swaying every tenth sample and a left press
// every 50th.
InputStreams swaying() {
    return endless(
        [](std::size_t k) {
            if (k % 50 == 25) return leftPress();
            return k % 10 == 0 ? moveTo(300 + static_cast<std::int64_t>(k / 10 % 200) - 100, 420)
                               : tick();
        },
        [](std::size_t k) { return static_cast<Time>(k) / 100.0f; });
}

// The switches, steps, lists and merges that the two demonstrations do not
// use, in one small picture.
Behavior<geo::Picture> eventsScene() {
    const Event<Unit> click = lbp | keyPress('q');
    const Behavior<float> n = stepAccum(
        0.0f, click >> [](float a) { return a + 1.0f; });
    const Behavior<float> size =
        step(0.2f, withElem_(lbp, List<float>::cycle({0.1f, 0.2f, 0.3f}))) + 0.01f * n;
    const Behavior<float> x =
        untilB(sarn::time * 0.1f, lbp >> (constB(1.0f) - integral(constB(0.5f))));
    const Behavior<float> y = switchB(
        constB(0.0f),
        snapshot_(lbp, mouse.first) >>= [](float m) { return lift0(m) + integral(constB(0.1f)); });
    return paint(yellow, translate({x, y}, ell(size, size)));
}

struct Scene {
    const char* name;
    Behavior<geo::Picture> (*make)();
};
const Scene kScenes[] = {
    {"paddleball", [] { return sarnex::paddleball(1.0f); }},
    {"events", eventsScene},
    {"ball2x",
     [] {
         const Behavior<geo::Picture>& b = sarnex::ball2x;
         return b;
     }},
};

// The scene's first n pictures, shown; building the scene is part of the run.
std::vector<std::string> run(const Scene& s, std::size_t n) {
    std::vector<std::string> out;
    out.reserve(n);
    Reader<geo::Picture> r(s.make()(swaying()));
    for (std::size_t k = 0; k < n && r.next(); ++k) out.push_back(pavo::show(r.value()));
    return out;
}

// Live engine objects once every ring no one holds is freed.
std::int64_t settledLive() {
    detail::RcObj::collectRings();
    return liveEngineObjects();
}

// The run with allocation n failing; true when it failed (false: it made
// fewer than n allocations).
bool failingAt(const Scene& s, std::int64_t n, std::size_t samples) {
    counted = 0;
    failAt = n;
    armed = true;
    bool failed = false;
    try {
        (void)run(s, samples);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    armed = false;
    return failed;
}

class AllocationFailure : public ::testing::TestWithParam<Scene> {};

TEST_P(AllocationFailure, EveryFailureIsCaughtLeavesNothingAndTheRerunAgrees) {
    const Scene& s = GetParam();
    const std::vector<std::string> want = run(s, kSamples);
    ASSERT_EQ(want.size(), kSamples);
    const std::int64_t before = settledLive();
    std::int64_t n = 1;
    std::vector<std::int64_t> leaking;
    for (std::int64_t was = before; failingAt(s, n, kSamples); ++n) {
        const std::int64_t now = settledLive();
        if (now != was) leaking.push_back(n);
        was = now;
        // The rerun is compared in full at a spread of points and in part at
        // the others, to keep the sweep's time in bounds.
        const std::vector<std::string> again = run(s, n % 16 == 0 ? kSamples : 20);
        ASSERT_TRUE(std::equal(again.begin(), again.end(), want.begin())) << s.name << " n=" << n;
    }
    std::printf("%s: %lld points\n", s.name, static_cast<long long>(n - 1));
    EXPECT_GT(n, 100) << "the run makes too few allocations to be a sweep";
    EXPECT_EQ(settledLive(), before);
    EXPECT_TRUE(leaking.empty()) << s.name << ": " << leaking.size() << " of " << n - 1
                                 << " points leave engine objects, the first at n="
                                 << (leaking.empty() ? 0 : leaking.front());
}

INSTANTIATE_TEST_SUITE_P(Scenes, AllocationFailure, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// The same failure again and again leaves nothing each time.
TEST(AllocationFailureRepeated, LeavesNothingEachTime) {
    const Scene& s = kScenes[2];
    (void)run(s, kSamples);
    const std::int64_t before = settledLive();
    for (std::int64_t n : {16, 50, 400, 1500})
        for (int k = 0; k < 100; ++k)
            if (failingAt(s, n, kSamples)) (void)settledLive();
    EXPECT_EQ(settledLive(), before);
}

// The rings a thread leaves are freed when it ends, though nothing on it
// looked for them: its end is heard of without a thread-local destructor.
// (LeakSanitizer, in the sanitizer build, sees whatever stays.)
TEST(ThreadEnd, FreesTheRingsTheThreadLeft) {
    std::thread t([] {
        Reader<geo::Picture> r(sarnex::paddleball(1.0f)(swaying()));
        for (int k = 0; k < 100; ++k) ASSERT_TRUE(r.next());
        EXPECT_GT(liveEngineObjects(), 0);
    });
    t.join();
}

// A fresh thread under runMain that builds a little, then finds memory gone
// and does `what`: the program ends with the failure line and status 1.
void outOfMemoryOnAThread(void (*what)()) {
    ChildResult r = runChild([what] {
        std::thread t([what] {
            // Blocks of the sizes what() takes first are on this thread's
            // free lists, as a thread that has run a while has them: taking
            // them needs no memory.
            for (std::size_t size = 16; size <= 512; size += 16)
                pavo::detail::poolFree(pavo::detail::poolAllocate(size), size);
            what();
        });
        t.join();
    });
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("std::bad_alloc"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("glibc"), std::string::npos) << r.err;
}

TEST(OutOfMemoryUnderRunMain, AtAThreadsFirstDefinitionThroughItself) {
    outOfMemoryOnAThread([] {
        outOfMemory = true;
        Behavior<float> v =
            fixB<float>([](const Behavior<float>& v) { return 1.0f + integral(v); });
        (void)v;
        outOfMemory = false;
    });
}

TEST(OutOfMemoryUnderRunMain, AtAThreadsFirstPendingValue) {
    outOfMemoryOnAThread([] {
        Behavior<float> b = lift1([](float t) { return t * 2.0f; }, sarn::time);
        Stream<float> s = b(endlessTicks());
        Lazy<float> v = s.lazyAt(3);
        outOfMemory = true;
        // Reading computes a pending value; going on needs memory.
        const float x = v.get();
        Reader<float> r(s);
        for (int k = 0; k < 1000; ++k) r.next();
        outOfMemory = false;
        std::printf("%g\n", x);
    });
}

}  // namespace
