// The window layer's logic where no display is needed: the clock's
// arithmetic, the stored picture and the answers of polling, run on a Window
// whose queue the test fills itself (with no GLFW window every window-system
// call does nothing), and the failure when there is no display at all.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "graphics/detail/gl.h"
#include "graphics/detail/glfw2.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "support/child.h"

using namespace pavo;
namespace glfw = pavo::detail::glfw2;

namespace {

// The cell starts with emptyGraphic and its changed flag down, so a poll shows nothing until a
// test stores a picture or queues a Refresh or Resize. Each call makes a new cell and queue, so
// two windows in one test share no state.
Window detachedWindow() {
    return Window{std::make_shared<GraphicVar>(emptyGraphic, false),
                  std::make_shared<EventQueue>()};
}

// A graphic whose one call names it: glLineWidth(n).
Graphic marker(float n) {
    // The call goes through the detail::gl table, where GlRecording can note it, and n tells one
    // picture from another in the recorded list. n is captured by value because the graphic runs
    // long after marker has returned.
    return Graphic::of([n] { detail::gl.LineWidth(n); });
}

// These two calls open every showing of a picture, so the tests count showings by them. The
// stencil is cleared together with the colour, in a single glClear.
const GlCall clearColor{"glClearColor", {0, 0, 0, 0}};
const GlCall clearBuffers{"glClear", {GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}};
GlCall mark(float n) { return {"glLineWidth", {n}}; }

// The calls expected in answer to a Resize, in order. Bottom is h and top is 0, which makes y grow
// downwards: for 600 by 500, gluOrtho2D(0, 600, 500, 0) puts (0, 0) at the top left corner.
std::vector<GlCall> resizeCalls(int w, int h) {
    return {{"glViewport", {0, 0, double(w), double(h)}},
            {"glMatrixMode", {GL_PROJECTION}},
            {"glLoadIdentity", {}},
            {"gluOrtho2D", {0, double(w), double(h), 0}}};
}

// The first list is taken by value and extended, so the caller's own stays as it was; concat(once,
// once) relies on this.
std::vector<GlCall> concat(std::vector<GlCall> a, const std::vector<GlCall>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Counts of swaps, sleeps and polls since it was made.
struct Since {
    // The counters run on for the whole process, so a test compares differences. The copy is taken
    // when the object is made, and its place among a test's lines decides what is counted.
    glfw::Counters at = glfw::counters();
    long swaps() const { return glfw::counters().swaps - at.swaps; }
    long sleeps() const { return glfw::counters().sleeps - at.sleeps; }
    long polls() const { return glfw::counters().polls - at.polls; }
};

}  // namespace

TEST(Clock, RoundsHalvesToEvenAndWraps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double ms;
        std::uint32_t want;
    };
    // The reading is rounded first and wrapped modulo 4294967296 afterwards. 4294967295.5 lies
    // between an odd and an even number, goes to the even 4294967296 and wraps to 0. -1.5 rounds
    // to -2 and wraps to 4294967294. 1.0e300 is a multiple of 4294967296, so its remainder is 0.
    // NaN and the infinities have no remainder and read as 0.
    const std::vector<Case> cases = {
        {0.0, 0},
        {0.4, 0},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {1000.5, 1000},
        {1001.5, 1002},
        {1001.4999999, 1001},
        {4294967295.0, 4294967295u},
        {4294967295.5, 0},
        {4294967296.0, 0},
        {4294967297.0, 1},
        {8589934593.0, 1},
        {1.0e15 + 1.0, static_cast<std::uint32_t>(1000000000000001ULL % 4294967296ULL)},
        {-0.0, 0},
        {-0.5, 0},
        {-1.0, 4294967295u},
        {-1.5, 4294967294u},
        {-4294967296.0, 0},
        {-4294967297.0, 4294967295u},
        {1.0e300, static_cast<std::uint32_t>(std::fmod(1.0e300, 4294967296.0))},
        {nan, 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(clockReadingFromMillis(c.ms), c.want) << c.ms;
    // Seconds are turned into milliseconds before rounding and wrapping: 4294967.297 s is
    // 4294967297 ms, one more than a full turn, hence 1.
    EXPECT_EQ(clockReadingFromSeconds(2.0), 2000u);
    EXPECT_EQ(clockReadingFromSeconds(0.25), 250u);
    EXPECT_EQ(clockReadingFromSeconds(4294967.297), 1u);
}

// This holds as long as no test here starts GLFW in the test process itself; the one that calls
// openWindowEx does so in a child.
TEST(Clock, ReadsZeroBeforeGlfwStarts) { EXPECT_EQ(timeGetTime(), 0u); }

// The result has to be wider than 32 signed bits: in a 32-bit int, 4294967295 would come out as -1
// and 2147483648 as a negative number too.
TEST(Clock, Word32ToIntKeepsEveryValue) {
    EXPECT_EQ(word32ToInt(4294967295u), 4294967295);
    EXPECT_EQ(word32ToInt(2147483648u), 2147483648);
    EXPECT_EQ(word32ToInt(0), 0);
}

TEST(RunGraphics, RunsTheActionOnce) {
    int runs = 0;
    // The 10 shows that the action's result is handed back; a second run would have given 20.
    EXPECT_EQ(runGraphics([&] { return ++runs * 10; }), 10);
    EXPECT_EQ(runs, 1);
}

TEST(Polling, FirstDrainOfANewWindow) {
    Window w = detachedWindow();
    w.eventsChan->push(MouseMove{{5, 6}});
    w.eventsChan->push(Resize{{600, 500}});
    // While the recording lives, GL calls are noted instead of run. It has to exist before a poll
    // that draws, since a detached window has no GL context.
    GlRecording rec;
    Since s;
    std::optional<Event> e = maybeGetWindowEvent(w);
    ASSERT_TRUE(e);
    EXPECT_EQ(show(*e), "MouseMove {pt = (5,6)}");
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(s.swaps(), 0);
    EXPECT_EQ(s.sleeps(), 0);

    // One poll does several things here. It answers the Resize with the projection calls, which
    // queues a Refresh; it takes that Refresh and shows the picture with one swap; then it finds
    // the queue empty, sleeps once and gives nothing.
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(rec.calls(), concat(resizeCalls(600, 500), {clearColor, clearBuffers}))
        << toString(rec.calls());
    EXPECT_EQ(s.swaps(), 1);
    EXPECT_EQ(s.sleeps(), 1);
    EXPECT_EQ(s.polls(), 2);  // the swap's and the empty queue's

    rec.clear();
    // With an empty queue and an unchanged picture, a poll costs one sleep and one look for
    // events, and draws nothing.
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(s.swaps(), 1);
    EXPECT_EQ(s.sleeps(), 2);
    EXPECT_EQ(s.polls(), 3);
}

// A Resize is answered inside the poll and never returned. Its Refresh goes to the back of the
// queue, so the MouseMove already waiting comes out first and the picture is shown one poll later.
TEST(Polling, RefreshOfAResizeWaitsBehindQueuedEvents) {
    Window w = detachedWindow();
    w.eventsChan->push(Resize{{800, 600}});
    w.eventsChan->push(MouseMove{{1, 2}});
    GlRecording rec;
    Since s;
    std::optional<Event> e = maybeGetWindowEvent(w);
    ASSERT_TRUE(e);
    EXPECT_EQ(show(*e), "MouseMove {pt = (1,2)}");
    EXPECT_EQ(rec.calls(), resizeCalls(800, 600));
    EXPECT_EQ(s.swaps(), 0);
    EXPECT_EQ(show(w.eventsChan->contents()), "[Refresh]");
    rec.clear();
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(rec.calls(), (std::vector{clearColor, clearBuffers}));
    EXPECT_EQ(s.swaps(), 1);
}

TEST(Polling, RefreshShowsThePictureAgain) {
    Window w = detachedWindow();
    // Storing a picture makes no GL call, so this may come before the recording starts.
    setGraphic(w, marker(2));
    w.eventsChan->push(Refresh{});
    GlRecording rec;
    Since s;
    // The changed picture is shown first, then once more for the Refresh.
    EXPECT_FALSE(maybeGetWindowEvent(w));
    const std::vector<GlCall> once = {clearColor, clearBuffers, mark(2)};
    EXPECT_EQ(rec.calls(), concat(once, once));
    EXPECT_EQ(s.swaps(), 2);
    EXPECT_FALSE(w.graphicVar->read().second);

    // With the picture unchanged, a Refresh still shows it.
    w.eventsChan->push(Refresh{});
    rec.clear();
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(rec.calls(), once);
    EXPECT_EQ(s.swaps(), 3);
}

TEST(Polling, SetGraphicIsShownOnceAtTheNextPoll) {
    Window w = detachedWindow();
    GlRecording rec;
    setGraphic(w, marker(7));
    EXPECT_TRUE(rec.calls().empty());
    // The second member of the cell is the changed flag. setGraphic raises it and the poll that
    // shows the picture lowers it, which is why the poll after that draws nothing.
    EXPECT_TRUE(w.graphicVar->read().second);
    Since s;
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(rec.calls(), (std::vector{clearColor, clearBuffers, mark(7)}));
    EXPECT_EQ(s.swaps(), 1);
    EXPECT_FALSE(w.graphicVar->read().second);
    rec.clear();
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(s.swaps(), 1);

    // A second setGraphic drops the first unseen.
    setGraphic(w, marker(8));
    setGraphic(w, marker(9));
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(rec.calls(), (std::vector{clearColor, clearBuffers, mark(9)}));
}

TEST(Polling, DrawInWindowAccumulates) {
    Window w = detachedWindow();
    setGraphic(w, marker(1));
    GlRecording rec;
    EXPECT_FALSE(maybeGetWindowEvent(w));
    rec.clear();
    drawInWindow(w, marker(2));
    drawInWindow(w, marker(3));
    EXPECT_TRUE(rec.calls().empty());
    Since s;
    EXPECT_FALSE(maybeGetWindowEvent(w));
    // Showing a picture does not use it up: each drawInWindow lays its graphic over what is
    // stored. The result is drawn as one picture, with a single clear in front and the oldest
    // graphic first.
    const std::vector<GlCall> upTo3 = {clearColor, clearBuffers, mark(1), mark(2), mark(3)};
    EXPECT_EQ(rec.calls(), upTo3);
    EXPECT_EQ(s.swaps(), 1);

    // drawInWindowNow shows at once: one swap, no sleep.
    rec.clear();
    drawInWindowNow(w, marker(4));
    EXPECT_EQ(rec.calls(), concat(upTo3, {mark(4)}));
    EXPECT_EQ(s.swaps(), 2);
    EXPECT_EQ(s.sleeps(), 1);
    // The flag is down again, so the next poll will not show the same picture a second time.
    EXPECT_FALSE(w.graphicVar->read().second);

    // A new window's picture is the clear, and drawing adds to it.
    Window fresh = detachedWindow();
    rec.clear();
    drawInWindowNow(fresh, marker(5));
    EXPECT_EQ(rec.calls(), (std::vector{clearColor, clearBuffers, mark(5)}));
}

TEST(Polling, ClearWindowLeavesOnlyTheClear) {
    Window w = detachedWindow();
    setGraphic(w, marker(1));
    GlRecording rec;
    EXPECT_FALSE(maybeGetWindowEvent(w));
    // The stored picture is replaced, not wiped on the spot: marker(1) is gone from the cell, and
    // the bare clear waits for the next poll like any other changed picture.
    clearWindow(w);
    EXPECT_TRUE(w.graphicVar->read().second);
    rec.clear();
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(rec.calls(), (std::vector{clearColor, clearBuffers}));
}

TEST(Polling, GivesInputEventsInOrderAndAnswersTheRest) {
    Window w = detachedWindow();
    const std::vector<Event> in = {
        Refresh{},         Key{U'a', true}, Resize{{10, 20}}, Refresh{}, Button{{1, 2}, true, true},
        MouseMove{{3, 4}}, Closed{}};
    for (const Event& e : in) w.eventsChan->push(e);
    GlRecording rec;
    std::vector<Event> got;
    // Four events are to come out, so eight polls leave some to spare. The Resize queues one more
    // Refresh behind Closed, and that has to be taken as well before the queue is empty.
    for (int i = 0; i < 8; ++i)
        if (auto e = maybeGetWindowEvent(w)) got.push_back(*e);
    EXPECT_EQ(show(got),
              "[Key {char = 'a', isDown = True},Button {pt = (1,2), isLeft = True, isDown = "
              "True},MouseMove {pt = (3,4)},Closed]");
    EXPECT_TRUE(w.eventsChan->empty());

    w.eventsChan->push(Resize{{1, 1}});
    w.eventsChan->push(Refresh{});
    w.eventsChan->push(Key{U'z', false});
    // getWindowEvent goes past the Resize and the Refresh until it has an event to give. The Key
    // must be queued beforehand, or the wait would have nothing to end it.
    EXPECT_EQ(show(getWindowEvent(w)), "Key {char = 'z', isDown = False}");
}

TEST(Waits, KeysAndButtons) {
    struct KeyCase {
        std::vector<Event> queued;
        char32_t want;
    };
    // getKey waits for a press and then for a release, and gives the character of the release; the
    // two need not match, as 'p' and 'q' show. In the second case the release of 'r' is passed
    // over because no press came before it. Closed ends either half of the wait with 0, and a key
    // queued behind it is not reached.
    const std::vector<KeyCase> keys = {
        {{Key{U'p', true}, Key{U'q', false}}, U'q'},
        {{Key{U'r', false}, Key{U's', true}, MouseMove{{0, 0}}, Key{U'u', true}, Key{U't', false}},
         U't'},
        {{Closed{}}, 0},
        {{Key{U'v', true}, Key{U'w', true}, Closed{}}, 0},
        {{MouseMove{{1, 1}}, Resize{{5, 5}}, Closed{}, Key{U'x', true}}, 0},
    };
    GlRecording rec;
    for (const KeyCase& c : keys) {
        Window w = detachedWindow();
        for (const Event& e : c.queued) w.eventsChan->push(e);
        EXPECT_EQ(getKey(w), c.want) << show(c.queued);
    }

    struct ButtonCase {
        std::vector<Event> queued;
        Point want;
    };
    // Both functions take the first press of either button: in the first case the left release at
    // (1,2) is passed over, and the right press at (3,4) answers getLBP as well as getRBP.
    const std::vector<ButtonCase> buttons = {
        {{Button{{1, 2}, true, false}, Button{{3, 4}, false, true}}, {3, 4}},
        {{Key{U'a', true}, Button{{-5, 7}, true, true}}, {-5, 7}},
        // Closed ends the wait: no event would ever come after it.
        {{MouseMove{{9, 9}}, Closed{}, Button{{3, 3}, true, true}}, {0, 0}},
    };
    for (const ButtonCase& c : buttons) {
        for (auto get : {getLBP, getRBP}) {
            // Waiting takes events out of the queue, so each function gets a window filled afresh.
            Window w = detachedWindow();
            for (const Event& e : c.queued) w.eventsChan->push(e);
            EXPECT_EQ(get(w), c.want) << show(c.queued);
        }
    }
}

TEST(Polling, DrawingFailureSurfacesWhenShown) {
    auto r = sarntest::runChild([] {
        Window w = detachedWindow();
        GlRecording rec;
        Since s;
        // An empty overGraphics fails when it is drawn, not when it is built or stored, so
        // "stored" is still printed and the failure comes out of the poll.
        setGraphic(w, overGraphics({}));
        std::fputs("stored\n", stdout);
        std::fflush(stdout);
        try {
            (void)maybeGetWindowEvent(w);
        } catch (const Failure&) {
            // The flag was cleared before drawing; nothing was swapped.
            std::printf("flag %d swaps %ld\n", int(w.graphicVar->read().second), s.swaps());
            std::fflush(stdout);
            // Thrown on so that the child still ends with exit code 1 and a message on stderr;
            // swallowed here, the failure would look like success.
            throw;
        }
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "stored\nflag 0 swaps 0\n");
    EXPECT_NE(r.err, "");
}

TEST(Polling, PictureCellIsFreeWhileDrawing) {
    // A picture that uses the cell while it is drawn would deadlock if the
    // cell's lock were held; the alarm turns such a hang into a failure.
    auto r = sarntest::runChild([] {
        alarm(10);
        Window w = detachedWindow();
        GlRecording rec;
        int runs = 0;
        // runs is captured by reference, which is sound because both drawings happen in the polls
        // below, while it is still in scope.
        setGraphic(w, Graphic::of([&] {
                       ++runs;
                       (void)w.graphicVar->read();
                   }));
        (void)maybeGetWindowEvent(w);  // shown because it changed
        w.eventsChan->push(Refresh{});
        (void)maybeGetWindowEvent(w);  // shown again for the Refresh
        std::printf("%d\n", runs);
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2\n");
}

TEST(OpenWindow, NoDisplayEndsTheProgramWithGlfwsReason) {
    auto r = sarntest::runChild([] {
        // With both variables gone GLFW finds neither an X11 nor a Wayland display. They are unset
        // in the child, so the test process keeps its own environment.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        (void)openWindowEx("Nowhere", Point{0, 0}, std::pair<std::int64_t, std::int64_t>{600, 500},
                           drawBufferedGraphic);
        std::puts("opened");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const std::string prefix = "window_test: cannot initialise GLFW: ";
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
    // The extra 1 allows for the closing newline: at least one character of GLFW's reason must
    // stand between the prefix and the line's end.
    EXPECT_GT(r.err.size(), prefix.size() + 1);
    EXPECT_EQ(r.err.back(), '\n');
}

// A Window that was never opened holds neither cell nor queue: each
// operation ends the program under its own name, before touching either.
TEST(NeverOpened, EveryWindowOperationFailsUnderItsName) {
    struct Case {
        const char* name;
        void (*use)(const Window&);
    } cases[] = {
        {"drawInWindow", [](const Window& w) { drawInWindow(w, emptyGraphic); }},
        {"drawInWindowNow", [](const Window& w) { drawInWindowNow(w, emptyGraphic); }},
        {"setGraphic", [](const Window& w) { setGraphic(w, emptyGraphic); }},
        {"clearWindow", [](const Window& w) { clearWindow(w); }},
        {"getKey", [](const Window& w) { (void)getKey(w); }},
        {"getLBP", [](const Window& w) { (void)getLBP(w); }},
        {"getRBP", [](const Window& w) { (void)getRBP(w); }},
        {"getWindowEvent", [](const Window& w) { (void)getWindowEvent(w); }},
        {"maybeGetWindowEvent", [](const Window& w) { (void)maybeGetWindowEvent(w); }},
        {"closeWindow", [](const Window& w) { closeWindow(w); }},
        {"getWindowSize", [](const Window& w) { (void)getWindowSize(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = sarntest::runChild([&c] {
            alarm(10);  // a wait on no queue would never end
            // Window{} has null for both the cell and the queue. "went on" is printed if the
            // operation returns, so the empty output checked below shows that it did not.
            c.use(Window{});
            std::puts("went on");
        });
        // Tells a hang or a crash from an orderly failure: if the alarm had gone off, the child
        // would have died by a signal.
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("window_test: ") + c.name + ": the window is not open\n");
    }
    // Half a window (a cell without a queue) is no window either.
    auto r = sarntest::runChild([] {
        // The cell is present here, so a check of the cell alone would pass and the wait would go
        // on to a null queue; both pointers have to be looked at.
        getKey(Window{std::make_shared<GraphicVar>(emptyGraphic, false), nullptr});
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "window_test: getKey: the window is not open\n");
}
