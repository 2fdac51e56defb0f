// Pictures made on one thread and freed on another, and threads that end
// while the pool holds their blocks. Prints resident memory; run one figure
// per process, since peak RSS only grows:
//
//   pool_bench pipeline N   thread A builds N pictures and hands them through
//                           a queue of at most 64 to thread B, which drops
//                           them: peak RSS at the end
//   pool_bench threads T M  T threads one after another, each making M
//                           pictures and then freeing them: RSS before the
//                           first and after the last, and the growth per
//                           thread
#include <sys/resource.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "sarn/geometry/Picture.h"

namespace {

// Four pooled nodes: a shape's region, its translation, the painted region
// and an Over.
geo::Picture picture(std::size_t k) {
    geo::Region r = geo::Region::Translate({static_cast<float>(k % 100) / 50.0f, 0.0f},
                                           geo::Region::Shape(geo::circle(0.25f)));
    return geo::Picture::Over(geo::Picture::Region(pavo::Red, std::move(r)),
                              geo::Picture::EmptyPic());
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void pipeline(std::size_t n) {
    constexpr std::size_t kQueue = 64;
    std::mutex m;
    std::condition_variable changed;
    std::deque<geo::Picture> queue;
    bool done = false;
    std::thread producer([&] {
        for (std::size_t k = 0; k < n; ++k) {
            geo::Picture p = picture(k);
            std::unique_lock lock(m);
            changed.wait(lock, [&] { return queue.size() < kQueue; });
            queue.push_back(std::move(p));
            changed.notify_all();
        }
        std::lock_guard lock(m);
        done = true;
        changed.notify_all();
    });
    std::thread consumer([&] {
        for (;;) {
            std::unique_lock lock(m);
            changed.wait(lock, [&] { return done || !queue.empty(); });
            if (queue.empty()) return;
            geo::Picture p = std::move(queue.front());
            queue.pop_front();
            changed.notify_all();
            lock.unlock();
            // p is dropped here, on this thread.
        }
    });
    producer.join();
    consumer.join();
    std::printf("pipeline %zu pictures: peak RSS %ld kB\n", n, peakKb());
}

void threads(std::size_t t, std::size_t m) {
    const long before = residentKb();
    for (std::size_t i = 0; i < t; ++i) {
        std::thread([m] {
            std::vector<geo::Picture> made;
            made.reserve(m);
            for (std::size_t k = 0; k < m; ++k) made.push_back(picture(k));
        }).join();
    }
    const long after = residentKb();
    std::printf("%zu threads x %zu pictures: RSS %ld kB before, %ld kB after, %.2f kB per thread\n",
                t, m, before, after, static_cast<double>(after - before) / static_cast<double>(t));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "pipeline") == 0) {
        pipeline(std::strtoull(argv[2], nullptr, 10));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "threads") == 0) {
        threads(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
        return 0;
    }
    std::fprintf(stderr, "usage: pool_bench pipeline N | pool_bench threads T M\n");
    return 2;
}
