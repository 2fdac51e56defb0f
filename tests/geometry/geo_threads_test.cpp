// Pictures made on one thread and dropped on another, and threads that end
// while their pictures live on: the blocks come back to be used again, so the
// pool's slab count stays bounded however many pictures pass.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sarn/geometry/Picture.h"
#include "sarn/graphics/detail/pool.h"
#include "support/child.h"
#include "support/depth.h"

using geo::Picture;
using geo::Region;
using pavo::detail::poolCounts;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kPipelined = 100000, kThreads = 100;
#else
constexpr std::size_t kPipelined = 1000000, kThreads = 1000;
#endif
constexpr std::size_t kPerThread = 1000;

// Four pooled nodes: a shape's region, its translation by (k, 0), the
// painted region and an Over. k is exact in a float up to 2^24.
Picture numbered(std::size_t k, pavo::Color c = pavo::Red) {
    Region r = Region::Translate({static_cast<float>(k), 0.0f},
                                 Region::Shape(geo::Shape::Ellipse(0.25f, 0.25f)));
    return Picture::Over(Picture::Region(c, std::move(r)), Picture::EmptyPic());
}
std::size_t numberOf(const Picture& p) {
    return static_cast<std::size_t>(p.upper().region().offset().first);
}

// A queue of at most 64 pictures between two threads; an empty optional
// marks the end.
class Queue {
public:
    void push(std::optional<Picture> p) {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return q_.size() < 64; });
        q_.push_back(std::move(p));
        changed_.notify_all();
    }
    std::optional<Picture> pop() {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return !q_.empty(); });
        std::optional<Picture> p = std::move(q_.front());
        q_.pop_front();
        changed_.notify_all();
        return p;
    }

private:
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<std::optional<Picture>> q_;
};

// Built on one thread, dropped on another, directly or after a middle thread
// has laid a picture of its own over each (its blocks too are dropped on the
// last thread). The last thread checks every picture: a block handed out
// twice while live would show as a wrong number or colour.
TEST(PoolThreads, PipelineStaysBounded) {
    for (bool middle : {false, true}) {
        SCOPED_TRACE(middle ? "through a middle thread" : "one thread to another");
        const auto before = poolCounts();
        Queue first, second;
        std::size_t checked = 0, wrong = 0;
        std::thread maker([&] {
            for (std::size_t k = 0; k < kPipelined; ++k) first.push(numbered(k));
            first.push(std::nullopt);
        });
        std::optional<std::thread> layer;
        if (middle) {
            layer.emplace([&] {
                std::size_t k = 0;
                while (std::optional<Picture> p = first.pop())
                    second.push(Picture::Over(numbered(k++, pavo::Blue), std::move(*p)));
                second.push(std::nullopt);
            });
        }
        std::thread dropper([&] {
            Queue& in = middle ? second : first;
            while (std::optional<Picture> p = in.pop()) {
                const Picture& made = middle ? p->lower() : *p;
                if (numberOf(made) != checked || made.upper().color() != pavo::Red) ++wrong;
                if (middle &&
                    (numberOf(p->upper()) != checked || p->upper().upper().color() != pavo::Blue))
                    ++wrong;
                ++checked;
            }
        });
        maker.join();
        if (layer) layer->join();
        dropper.join();
        EXPECT_EQ(checked, kPipelined);
        EXPECT_EQ(wrong, 0u);
        // Unbounded, the pictures would take thousands of 64 kB slabs; what
        // is live at once (64 in each queue) fits in a few per thread.
        const auto after = poolCounts();
        EXPECT_LE(after.slabs - before.slabs, 8u);
        EXPECT_LE(after.heaps - before.heaps, 3u);
    }
}

// A picture as deep as the deep tests build, dropped on another thread while
// its maker lives on: the maker's next one is built from the blocks that came
// back, with no new slab.
TEST(PoolThreads, DeepPictureDroppedElsewhereIsReused) {
    constexpr int kRounds = 3;
    Queue toDropper, dropped;
    std::vector<std::size_t> slabs;
    std::size_t levels = 0;
    std::thread dropper([&] {
        for (int r = 0; r < kRounds; ++r) {
            std::optional<Picture> p = toDropper.pop();
            for (const Picture* q = &*p; q->kind() == Picture::Kind::Over; q = &q->lower())
                ++levels;
            p.reset();
            dropped.push(std::nullopt);
        }
    });
    std::thread maker([&] {
        for (int r = 0; r < kRounds; ++r) {
            Picture p = Picture::EmptyPic();
            for (int k = 0; k < kDeep; ++k) p = Picture::Over(Picture::EmptyPic(), std::move(p));
            toDropper.push(std::move(p));
            dropped.pop();
            slabs.push_back(poolCounts().slabs);
        }
    });
    maker.join();
    dropper.join();
    EXPECT_EQ(levels, static_cast<std::size_t>(kRounds) * kDeep);
    EXPECT_EQ(slabs.back(), slabs.front());
}

// Threads one after another, each making pictures and letting them go in
// one of three ways; each new thread takes over the heap of the one before,
// so after the first no slab and no heap is made.
TEST(PoolThreads, EndedThreadsBlocksUsedAgain) {
    enum class Freed { ByItself, ByItsThreadLocal, ByMainAfterItEnded };
    const struct {
        Freed freed;
        const char* name;
    } cases[] = {
        {Freed::ByItself, "freed by the thread itself"},
        {Freed::ByItsThreadLocal, "freed by a thread_local object as the thread ends"},
        {Freed::ByMainAfterItEnded, "freed by the main thread after the maker ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Picture> handed;
        auto one = [&](std::size_t i) {
            std::thread([&, i] {
                std::vector<Picture> made;
                for (std::size_t k = 0; k < kPerThread; ++k) made.push_back(numbered(i + k));
                if (c.freed == Freed::ByItsThreadLocal) {
                    thread_local std::vector<Picture> kept;
                    kept = std::move(made);
                } else if (c.freed == Freed::ByMainAfterItEnded) {
                    handed = std::move(made);
                }
            }).join();
            ASSERT_EQ(handed.size(), c.freed == Freed::ByMainAfterItEnded ? kPerThread : 0u);
            if (!handed.empty()) {
                EXPECT_EQ(numberOf(handed.back()), i + kPerThread - 1);
            }
            handed.clear();
        };
        one(0);
        const auto first = poolCounts();
        for (std::size_t i = 1; i < kThreads; ++i) one(i);
        const auto last = poolCounts();
        EXPECT_EQ(last.slabs, first.slabs);
        EXPECT_EQ(last.heaps, first.heaps);
    }
}

// Threads that have ended leave free blocks; a thread already running, with
// a heap of its own, uses them before it makes a slab.
TEST(PoolThreads, RunningThreadTakesEndedThreadsBlocks) {
    constexpr std::size_t kWorkers = 4;
    std::latch workersEnded(1), runnerStarted(1);
    std::size_t slabsBefore = 0, slabsAfter = 0, built = 0;
    std::thread runner([&] {
        std::optional<Picture> first = numbered(0);  // the runner's heap is taken here
        runnerStarted.count_down();
        workersEnded.wait();
        slabsBefore = poolCounts().slabs;
        std::vector<Picture> made;
        for (std::size_t k = 0; k < kWorkers * kPerThread; ++k) made.push_back(numbered(k));
        slabsAfter = poolCounts().slabs;
        built = made.size();
    });
    runnerStarted.wait();
    // The workers hold their pictures all at once, so each has a heap of its
    // own.
    std::latch allBuilt(kWorkers);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&] {
            std::vector<Picture> made;
            for (std::size_t k = 0; k < kPerThread; ++k) made.push_back(numbered(k));
            allBuilt.arrive_and_wait();
        });
    }
    for (std::thread& w : workers) w.join();
    workersEnded.count_down();
    runner.join();
    EXPECT_EQ(built, kWorkers * kPerThread);
    EXPECT_EQ(slabsAfter, slabsBefore);
}

// Pictures in static objects are freed at exit, after the threads that made
// them have ended and handed their heaps on, and after the main thread's own
// thread_local objects are gone: the process still ends cleanly.
TEST(PoolThreads, PicturesFreedAtExit) {
    const sarntest::ChildResult r = sarntest::runChild([] {
        static std::vector<Picture> fromWorkers, fromMain;
        for (std::size_t i = 0; i < 4; ++i) {
            std::thread([i] {
                for (std::size_t k = 0; k < kPerThread; ++k)
                    fromWorkers.push_back(numbered(i * kPerThread + k));
            }).join();
        }
        for (std::size_t k = 0; k < kPerThread; ++k) fromMain.push_back(numbered(k));
        thread_local std::vector<Picture> mainLocal(fromWorkers.begin(), fromWorkers.end());
        fromWorkers.erase(fromWorkers.begin(), fromWorkers.begin() + kPerThread);
        std::exit(mainLocal.size() == 4 * kPerThread ? 0 : 3);
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
