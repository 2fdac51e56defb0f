#include "sarn/reactive/RunLoop.h"

#include <utility>

#include "sarn/geometry/Draw.h"
#include "sarn/graphics/Fail.h"

namespace sarn {

namespace detail {

void failUnwritten() {
    pavo::fail(
        "Sarn: a behaviour asked for a sample that has not happened yet "
        "(its value at a sample must not depend on later samples)");
}

namespace {

using Entry = std::pair<Time, Action>;

bool endsTheRun(const pavo::Event& e) {
    if (e.is<pavo::Closed>()) return true;
    const pavo::Key* k = e.getIf<pavo::Key>();
    return k && k->ch == U' ' && k->isDown;
}

}  // namespace

bool drainEvents(const EventSource& poll, const std::function<void(pavo::Event)>& write) {
    for (;;) {
        std::optional<pavo::Event> e = poll();
        if (!e) return false;
        // Whatever is queued behind the end stays in the window's queue.
        if (endsTheRun(*e)) return true;
        write(std::move(*e));
    }
}

WindowUser sampleFeed(EventSource poll, RunClock clock) {
    auto [stream, write] = makeStream<Entry>();
    // Both views take their element k from the channel stream's element k,
    // which is taken from the channel once, when either view first reaches it.
    Stream<Action> actions(mapValStream<Action, Entry>(
        [](const Lazy<Entry>& e) { return Lazy<Action>(e.get().second); }, stream.head()));
    Stream<Time> times(mapValStream<Time, Entry>(
        [](const Lazy<Entry>& e) { return Lazy<Time>(e.get().first); }, stream.head()));
    const std::uint32_t t0 = clock();
    auto feed = [poll = std::move(poll), clock = std::move(clock), write = std::move(write), t0]() {
        // One clock reading for the whole batch, before anything is drained.
        const std::uint32_t t = clock();
        const Time now = w32ToTime(static_cast<std::uint32_t>(t - t0));
        const bool end = drainEvents(poll, [&](pavo::Event e) { write(Entry(now, std::move(e))); });
        write(Entry(now, std::nullopt));
        return end;
    };
    return WindowUser{std::move(actions), std::move(times), std::move(feed)};
}

}  // namespace detail

WindowUser windowUser(const pavo::Window& w) {
    return detail::sampleFeed([w] { return pavo::maybeGetWindowEvent(w); },
                              [] { return pavo::timeGetTime(); });
}

void reactimate(const std::string& title, const Behavior<pavo::Graphic>& b) {
    pavo::runGraphics([&] {
        pavo::Window w = pavo::openWindowEx(
            title, pavo::Point{0, 0}, std::pair{geo::xWin, geo::yWin}, pavo::drawBufferedGraphic);
        detail::runUntilQuit<pavo::Graphic>(
            b, windowUser(w), [&w](const pavo::Graphic& g) { pavo::setGraphic(w, g); });
        pavo::closeWindow(w);
    });
}

}  // namespace sarn
