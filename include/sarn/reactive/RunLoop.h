// The run loop: a behaviour of graphics shown in a window, sampled against
// the window's input.
//
// reactimate opens a 600 by 500 window and turns its input into the two
// streams of one InputStreams object: each feed step reads the clock once,
// writes every waiting window event with that one time, and then one Tick
// (a sample without an event). At every Tick the behaviour's value is
// stored as the window's picture, which the next feed step shows. A space
// press or the window's Closed ends the run; neither enters the streams.
//
// The streams are views of one channel, element for element, and the loop
// never asks for a sample before the feed step has written it. A behaviour
// that looks ahead of its input asks for an entry that will never exist in
// time; that ends the program with a failure instead of waiting for ever.
//
// Memory: nothing here holds the start of a stream. The loop keeps only its
// position in the frame stream, and the channel holds the entries written but
// not yet taken into the stream; a run of any length keeps a steady amount.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sarn/graphics/Event.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Window.h"
#include "sarn/reactive/Behavior.h"
#include "sarn/reactive/Input.h"
#include "sarn/reactive/detail/events.h"

namespace sarn {

namespace detail {

const Event<Unit>& sampleEvent();

// The failure of asking a channel stream for an entry that has not been
// written yet.
[[noreturn]] void failUnwritten();

// An unbounded first-in first-out channel: entries written and not yet taken
// into the stream.
template <class T>
struct Channel {
    std::deque<T> entries;
};

// The channel stream's elements: each taken from the channel when the element
// is first reached, once.
template <class T>
class ChannelProd final : public Producer<T> {
public:
    explicit ChannelProd(std::shared_ptr<Channel<T>> ch) : ch_(std::move(ch)) {}
    Made make() override {
        if (ch_->entries.empty()) failUnwritten();
        Ref<Cell<T>> c = makeRef<Cell<T>>(Lazy<T>(std::move(ch_->entries.front())));
        ch_->entries.pop_front();
        return c;
    }

private:
    std::shared_ptr<Channel<T>> ch_;
};

}  // namespace detail

// A new channel: its stream (every entry ever written, in order, each element
// taken from the channel when first reached) and the action that writes one
// entry. Reaching an element that has not been written yet fails.
template <class T>
std::pair<Stream<T>, std::function<void(T)>> makeStream() {
    auto ch = std::make_shared<detail::Channel<T>>();
    Stream<T> s(detail::makeHead<detail::ChannelProd<T>>(ch));
    return {std::move(s), [ch](T x) { ch->entries.push_back(std::move(x)); }};
}

// Milliseconds as seconds: n taken as a 64-bit signed integer (wrapping),
// rounded to the nearest float, then divided by 1000 in single precision.
template <std::integral N>
Time w32ToTime(N n) {
    return static_cast<float>(static_cast<std::int64_t>(n)) / 1000.0f;
}

// What windowUser gives: the two input streams and the feed step that writes
// them. feedSamples gives true when the run must end.
struct WindowUser {
    Stream<Action> actions;
    Stream<Time> times;
    std::function<bool()> feedSamples;
};

// Makes the sample channel for w and reads the clock once as the start of
// the run's time. Nothing is written yet. Each feedSamples call: reads the
// clock once; drains w's queue with maybeGetWindowEvent, writing every event
// with the seconds since the start; stops at the empty queue, at Closed or at
// a space press (neither written: the end is requested); then writes a Tick.
WindowUser windowUser(const pavo::Window& w);

// Runs b in a window titled `title`, 600 by 500 pixels, storing its value at
// every Tick, until the space bar is pressed or the window is closed; then
// closes the window and returns. A failure while sampling b ends the program.
void reactimate(const std::string& title, const Behavior<pavo::Graphic>& b);

namespace detail {

// The run loop reads its clock through timeGetTime; tests put a clock of
// their own in its place for the life of this object.
using ScopedRunClock = pavo::detail::ScopedClock;
using RunClock = pavo::detail::Clock;

// One window event or nothing (the queue was found empty), as
// maybeGetWindowEvent gives them.
using EventSource = std::function<std::optional<pavo::Event>()>;

// windowUser over any source of window events and any clock: the feed step
// drains `poll` and reads `clock`.
WindowUser sampleFeed(EventSource poll, RunClock clock);

// Takes events from `poll` and writes each until the queue is found empty
// (false) or Closed or a space press comes, which is not written (true: the
// run must end).
bool drainEvents(const EventSource& poll, const std::function<void(pavo::Event)>& write);

// reactimate's walk without the window (steps 2 to 5): runs the feed once,
// then, unless it asked for the end, walks b's frame stream (at every Tick,
// b's value at that sample), handing each value to `store` and running the
// feed after it, until a feed asks for the end. The InputStreams object is
// made here and let go as soon as b has been applied, so that only the
// streams' current positions stay alive; b is applied only if the first feed
// lets the run go on.
template <class T>
void runUntilQuit(const Behavior<T>& b, WindowUser user,
                  const std::function<void(const T&)>& store);

// One element of the frame stream: nothing for a sample that carries a window
// event; at a Tick, its value stored and the next batch fed. True when the
// run must end.
template <class T>
bool drawSample(const Occ<T>& frame, WindowUser& user, const std::function<void(const T&)>& store) {
    if (!frame) return false;
    store(frame->get());
    return user.feedSamples();
}

}  // namespace detail

template <class T>
void detail::runUntilQuit(const Behavior<T>& b, WindowUser user,
                          const std::function<void(const T&)>& store) {
    if (user.feedSamples()) return;
    Cursor<Occ<T>> frame;
    {
        InputStreams in(std::move(user.actions), std::move(user.times));
        // sample snapshot_ b: b's value at every Tick.
        frame = Cursor<Occ<T>>(makeHead<SnapshotProd<Unit, T, Carries::Other>>(
            nodeOf(sampleEvent()), in, streamOf(b, in), false, Reading::AtOnce));
    }
    // Every element exists (the run's streams never end), and each one asked
    // for has been written: a Tick is always followed by the next batch.
    while (!drawSample(frame.advance()->val.get(), user, store)) {
    }
}

}  // namespace sarn
