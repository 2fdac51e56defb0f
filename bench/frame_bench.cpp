// The paddle-ball scene's frame path, timed, and a long run's memory.
//
//   frame_bench [window|offline|all] [frames] [samples]
//
// window: the scene run as the program runs it, in a real 600 by 500 window
//   (start it under scripts/with-xvfb), for a fixed number of frames: each
//   frame samples the scene, converts its picture with picToGraphic, stores it
//   with setGraphic, and feeds the next batch, whose first poll draws and
//   swaps and whose empty queue costs the one 10 ms sleep. The idle cost of a
//   poll on an empty queue (the sleep and one event poll) is measured on its
//   own and taken off, which leaves the work per frame.
// offline: the same walk and feed step with a scripted window (a mouse move
//   every tenth batch, ticks 10 ms apart, no sleep), for many samples: the
//   time per frame, the live stream objects, and the peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "sarn/animation/Graphics.h"
#include "sarn/demos/SarnEx.h"
#include "sarn/geometry/Draw.h"
#include "sarn/graphics/Pavo.h"
#include "sarn/reactive/RunLoop.h"
#include "sarn/reactive/Sarn.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

long peakRssKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

sarn::Behavior<pavo::Graphic> sceneGraphics() {
    return sarn::lift1(animation::picToGraphic, sarnex::paddleball(1.0f));
}

void windowRun(long frames) {
    pavo::Window w = pavo::openWindowEx("Frame Bench", pavo::Point{0, 0},
                                        std::pair{geo::xWin, geo::yWin}, pavo::drawBufferedGraphic);
    // What a poll costs when there is nothing to draw and nothing queued.
    while (pavo::maybeGetWindowEvent(w)) {
    }
    const int idleCalls = 100;
    Clock::time_point t = Clock::now();
    for (int i = 0; i < idleCalls; ++i) (void)pavo::maybeGetWindowEvent(w);
    const double idle = since(t) / idleCalls;

    long n = 0;
    double storeTime = 0, sampleTime = 0;
    pavo::Graphic last = pavo::emptyGraphic;
    // The time from the end of each feed to the store is the sampling of the
    // scene and the conversion of its picture.
    sarn::WindowUser user = sarn::windowUser(w);
    Clock::time_point fed;
    user.feedSamples = [inner = user.feedSamples, &fed] {
        const bool end = inner();
        fed = Clock::now();
        return end;
    };
    Clock::time_point start = Clock::now();
    sarn::detail::runUntilQuit<pavo::Graphic>(
        sceneGraphics(), std::move(user), [&](const pavo::Graphic& g) {
            Clock::time_point s = Clock::now();
            sampleTime += std::chrono::duration<double>(s - fed).count();
            pavo::setGraphic(w, g);
            storeTime += since(s);
            last = g;
            // Ends the run once enough frames are stored: the space press is
            // taken by the feed after this frame is drawn.
            if (++n == frames) w.eventsChan->push(pavo::Event(pavo::Key{U' ', true}));
        });
    const double total = since(start);

    // Drawing and swapping alone: the last frame stored again, with an event
    // waiting, so that the poll draws, swaps and returns without sleeping.
    const int redraws = 200;
    double drawTime = 0;
    for (int i = 0; i < redraws; ++i) {
        pavo::setGraphic(w, last);
        w.eventsChan->push(pavo::Event(pavo::Key{U'x', true}));
        Clock::time_point d = Clock::now();
        (void)pavo::maybeGetWindowEvent(w);
        drawTime += since(d);
    }
    pavo::closeWindow(w);
    const double perFrame = total / static_cast<double>(n);
    std::printf("window: %ld frames in %.3f s: %.3f ms per frame\n", n, total, perFrame * 1e3);
    std::printf("window: idle poll (the sleep and one event poll): %.3f ms\n", idle * 1e3);
    std::printf("window: work per frame besides the sleep: %.3f ms\n", (perFrame - idle) * 1e3);
    std::printf(
        "window: of which sampling and picToGraphic %.4f ms, setGraphic %.4f ms, "
        "the rest drawing, swapping and polling\n",
        sampleTime / static_cast<double>(n) * 1e3, storeTime / static_cast<double>(n) * 1e3);
    std::printf("window: drawing and swapping one frame alone: %.3f ms\n",
                drawTime / redraws * 1e3);
}

void offlineRun(long samples) {
    std::uint32_t now = 0;
    long batch = 0;
    bool answered = false;
    long frames = 0;
    const long targetFrames = samples - samples / 11;  // about one move per ten ticks
    sarn::detail::EventSource poll = [&]() -> std::optional<pavo::Event> {
        if (frames >= targetFrames) return pavo::Event(pavo::Key{U' ', true});
        if (!answered) {
            answered = true;
            if (batch % 10 == 0) return pavo::Event(pavo::MouseMove{{(batch / 10) % 600, 300}});
        }
        answered = false;
        ++batch;
        return std::nullopt;
    };
    sarn::detail::RunClock clock = [&] { return now += 10; };

    std::int64_t liveAtTenth = 0, liveAtEnd = 0;
    const long rssBefore = peakRssKb();
    long rssAtTenth = 0;
    Clock::time_point start = Clock::now();
    sarn::detail::runUntilQuit<pavo::Graphic>(
        sceneGraphics(), sarn::detail::sampleFeed(poll, clock), [&](const pavo::Graphic&) {
            ++frames;
            if (frames == targetFrames / 10) {
                liveAtTenth = sarn::detail::RcObj::live();
                rssAtTenth = peakRssKb();
            }
            if (frames == targetFrames) liveAtEnd = sarn::detail::RcObj::live();
        });
    const double total = since(start);
    std::printf("offline: %ld frames (%ld batches) in %.3f s: %.3f us per frame\n", frames, batch,
                total, total / static_cast<double>(frames) * 1e6);
    std::printf("offline: live stream objects at a tenth of the run %lld, at the end %lld\n",
                static_cast<long long>(liveAtTenth), static_cast<long long>(liveAtEnd));
    std::printf("offline: peak RSS before %ld KB, at a tenth %ld KB, at the end %ld KB\n",
                rssBefore, rssAtTenth, peakRssKb());
}

}  // namespace

namespace {
std::string mode = "all";
long frames = 500;
long samples = 1000000;
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) mode = argv[1];
    if (argc > 2) frames = std::atol(argv[2]);
    if (argc > 3) samples = std::atol(argv[3]);
    return pavo::runMain([] {
        if (mode == "offline" || mode == "all") offlineRun(samples);
        if (mode == "window" || mode == "all") windowRun(frames);
        return 0;
    });
}
