// The window layer against a real window under a private X server: what a new
// window's queue holds, real input sent through the XTEST extension
// (xdotool), a close request from the window system, and the pixels that a
// stored picture shows.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "graphics/detail/gl.h"
#include "graphics/detail/glfw2.h"
#include "sarn/graphics/GlRecord.h"
#include "sarn/graphics/Pavo.h"
#include "support/child.h"
#include "support/xwindows.h"

using namespace pavo;
namespace glfw = pavo::detail::glfw2;
using Size2 = std::pair<std::int64_t, std::int64_t>;

namespace {

// The test server's keyboard has no é; give it a key before any window opens,
// so that typing it needs no remapping while a window listens.
class Keyboard : public testing::Environment {
    void SetUp() override { ASSERT_TRUE(sarntest::x11::mapKeysym("eacute")); }
};
const auto* keyboard = testing::AddGlobalTestEnvironment(new Keyboard);

void xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    auto r = sarntest::runProgram(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

void moveMouse(int x, int y) { xdo({"mousemove", std::to_string(x), std::to_string(y)}); }

std::vector<std::string> shows(const std::vector<Event>& es) {
    std::vector<std::string> out;
    for (const Event& e : es) out.push_back(show(e));
    return out;
}

// Polls until `count` events have come or a few seconds have passed, then a
// little longer to catch any that should not come.
std::vector<Event> collect(const Window& w, std::size_t count, double settle = 0.2) {
    std::vector<Event> got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline)
        if (auto e = maybeGetWindowEvent(w)) got.push_back(*e);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(settle);
    while (std::chrono::steady_clock::now() < end)
        if (auto e = maybeGetWindowEvent(w)) got.push_back(*e);
    return got;
}

// Takes the new window's own events and waits until nothing more comes.
void drain(const Window& w) { (void)collect(w, 0, 0.1); }

std::string mouseMove(int x, int y) { return show(Event(MouseMove{{x, y}})); }
std::string button(int x, int y, bool left, bool down) {
    return show(Event(Button{{x, y}, left, down}));
}

// Pixels of the buffer being read, as RGBA bytes, at window pixel (x, y)
// with y down.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    std::array<int, 4> at(int x, int y) const {
        const unsigned char* p = &rgba[4 * ((h - 1 - y) * w + x)];
        return {p[0], p[1], p[2], p[3]};
    }
};

Pixels readPixels(int w, int h, GLenum buffer) {
    Pixels px{w, h, std::vector<unsigned char>(4u * w * h)};
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    glReadBuffer(GL_BACK);
    return px;
}

// An axis-aligned filled rectangle in the current colour, corners in pixels.
Graphic rect(float x0, float y0, float x1, float y1) {
    return Graphic::of([=] {
        detail::gl.Begin(GL_QUADS);
        detail::gl.Vertex3f(x0, y0, 0);
        detail::gl.Vertex3f(x1, y0, 0);
        detail::gl.Vertex3f(x1, y1, 0);
        detail::gl.Vertex3f(x0, y1, 0);
        detail::gl.End();
    });
}

constexpr std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, clear{0, 0, 0, 0};

class Windows : public testing::Test {
protected:
    void TearDown() override {
        glfw::closeWindow();  // whatever a failed test left open
    }
    // Opens a 600 by 500 window with the mouse at (50, 60) in it and takes
    // its first events.
    Window open(const std::string& title) {
        moveMouse(50, 60);
        Window w = openWindowEx(title, Point{0, 0}, Size2{600, 500}, drawBufferedGraphic);
        drain(w);
        return w;
    }
};

}  // namespace

TEST_F(Windows, NewWindowQueuesTheMouseAndItsSize) {
    struct Case {
        std::string title;
        std::optional<Point> position;
        std::optional<Size2> size;
        RedrawMode mode;
        int w, h;
    };
    const std::vector<Case> cases = {
        {"Sized", Point{0, 0}, Size2{600, 500}, drawBufferedGraphic, 600, 500},
        {"Placed", Point{100, 100}, Size2{600, 500}, drawGraphic, 600, 500},
        {"Unsized", std::nullopt, std::nullopt, drawBufferedGraphic, 400, 300},
    };
    std::optional<std::pair<int, int>> placed;
    for (const Case& c : cases) {
        moveMouse(50, 60);
        Window w = openWindowEx(c.title, c.position, c.size, c.mode);
        int wx = -1, wy = -1;
        ASSERT_TRUE(sarntest::x11::windowPosition(c.title, &wx, &wy)) << c.title;
        // The position asked for is not used: the window system places it.
        if (!placed) placed = std::pair{wx, wy};
        EXPECT_EQ(std::pair(wx, wy), *placed) << c.title;
        EXPECT_EQ(shows(w.eventsChan->contents()),
                  (std::vector{mouseMove(50 - wx, 60 - wy), show(Event(Resize{{c.w, c.h}}))}))
            << c.title;
        EXPECT_EQ(getWindowSize(w), (Size2{c.w, c.h}));
        closeWindow(w);
        EXPECT_FALSE(sarntest::x11::windowExists(c.title));
    }
    Window w = openWindow("Plain", {600, 500});
    EXPECT_TRUE(sarntest::x11::windowExists("Plain"));
    EXPECT_EQ(show(w.eventsChan->contents().back()), "Resize (Size 600 500)");
    // However many windows have opened and closed, GLFW started once.
    EXPECT_EQ(glfw::counters().inits, 1);
}

TEST_F(Windows, MousePositionCountsFromTheDrawingAreaEvenOutside) {
    moveMouse(700, 650);
    Window w = openWindowEx("Outside", std::nullopt, Size2{600, 500}, drawBufferedGraphic);
    EXPECT_EQ(show(w.eventsChan->contents().front()), mouseMove(700, 650));
}

TEST_F(Windows, OpeningSetsTheDrawingState) {
    GlRecording rec;
    Window w = openWindowEx("State", Point{0, 0}, Size2{600, 500}, drawBufferedGraphic);
    const std::vector<GlCall> want = {{"glShadeModel", {GL_SMOOTH}},
                                      {"glEnable", {GL_LINE_SMOOTH}},
                                      {"glEnable", {GL_BLEND}},
                                      {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
                                      {"glLineWidth", {1.5}}};
    EXPECT_EQ(rec.calls(), want) << toString(rec.calls());
    // The buffers asked for: stencil and alpha, double-buffered. (No depth
    // bits are asked for, but the window system may give some all the same:
    // stencil usually comes packed with depth.)
    GLint stencil = 0, alpha = 0;
    GLboolean doubled = GL_FALSE;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(alpha, 8);
    EXPECT_TRUE(doubled);
}

TEST_F(Windows, FirstDrainSetsTheProjectionAndShowsBlack) {
    moveMouse(50, 60);
    Window w = openWindowEx("First", Point{0, 0}, Size2{600, 500}, drawBufferedGraphic);
    glfw::Counters before = glfw::counters();
    {
        GlRecording rec;
        auto e = maybeGetWindowEvent(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(show(*e), mouseMove(50, 60));
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_EQ(glfw::counters().swaps, before.swaps);
    }
    {
        // Run for real, so the state can be read back from GL afterwards.
        EXPECT_FALSE(maybeGetWindowEvent(w));
        EXPECT_EQ(glfw::counters().swaps, before.swaps + 1);
        EXPECT_EQ(glfw::counters().sleeps, before.sleeps + 1);
    }
    GLint mode = 0, vp[4] = {};
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 600, 500}));
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // Pixel (0, 0) is the top left corner, (600, 500) the bottom right.
    EXPECT_FLOAT_EQ(m[12], -1.0f);
    EXPECT_FLOAT_EQ(m[13], 1.0f);
    EXPECT_FLOAT_EQ(m[0] * 600 + m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[5] * 500 + m[13], -1.0f);
    EXPECT_EQ(sarntest::x11::pixel("First", 300, 250), 0x000000);
    {
        GlRecording rec;
        EXPECT_FALSE(maybeGetWindowEvent(w));
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_EQ(glfw::counters().swaps, before.swaps + 1);
    }
}

TEST_F(Windows, FirstDrainCallsInOrder) {
    moveMouse(50, 60);
    Window w = openWindowEx("Recorded", Point{0, 0}, Size2{600, 500}, drawBufferedGraphic);
    GlRecording rec;
    ASSERT_TRUE(maybeGetWindowEvent(w));
    EXPECT_FALSE(maybeGetWindowEvent(w));
    const std::vector<GlCall> want = {{"glViewport", {0, 0, 600, 500}},
                                      {"glMatrixMode", {GL_PROJECTION}},
                                      {"glLoadIdentity", {}},
                                      {"gluOrtho2D", {0, 600, 500, 0}},
                                      {"glClearColor", {0, 0, 0, 0}},
                                      {"glClear", {GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}};
    EXPECT_EQ(rec.calls(), want) << toString(rec.calls());
}

TEST_F(Windows, ResizeSetsViewportAndProjection) {
    Window w = open("Resized");
    w.eventsChan->push(Resize{{800, 600}});
    EXPECT_FALSE(maybeGetWindowEvent(w));
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 800, 600}));
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0] * 0 + m[12], -1.0f);
    EXPECT_FLOAT_EQ(m[5] * 0 + m[13], 1.0f);
    EXPECT_FLOAT_EQ(m[0] * 800 + m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[5] * 600 + m[13], -1.0f);
}

TEST_F(Windows, StoredPictureReachesThePixels) {
    Window w = open("Pixels");
    Pixels back;
    // The last graphic to run reads the back buffer before the swap.
    Graphic reader = Graphic::of([&] { back = readPixels(600, 500, GL_BACK); });
    setGraphic(w, overGraphics({reader, withColor(Green, rect(40, 30, 60, 50)),
                                withColor(Red, rect(10, 20, 100, 80))}));
    EXPECT_FALSE(maybeGetWindowEvent(w));
    ASSERT_EQ(back.rgba.size(), 600u * 500u * 4u);
    EXPECT_EQ(back.at(10, 20), red);  // the top left pixel of the red rectangle
    EXPECT_EQ(back.at(99, 79), red);
    EXPECT_EQ(back.at(100, 80), clear);
    EXPECT_EQ(back.at(9, 20), clear);
    EXPECT_EQ(back.at(50, 40), green);  // drawn on top
    EXPECT_EQ(back.at(300, 250), clear);
    // The swap showed it: the X server has it in the window.
    auto shown = [](int x, int y) { return sarntest::x11::pixel("Pixels", x, y); };
    EXPECT_EQ(shown(50, 40), 0x00FF00);
    EXPECT_EQ(shown(20, 70), 0xFF0000);
    EXPECT_EQ(shown(300, 250), 0x000000);

    // drawInWindow adds; clearWindow leaves black.
    drawInWindow(w, withColor(Green, rect(200, 200, 210, 210)));
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(shown(205, 205), 0x00FF00);
    EXPECT_EQ(shown(20, 70), 0xFF0000);
    clearWindow(w);
    EXPECT_FALSE(maybeGetWindowEvent(w));
    EXPECT_EQ(shown(205, 205), 0x000000);
    EXPECT_EQ(shown(20, 70), 0x000000);
}

TEST_F(Windows, MouseInputQueuesMovesAndButtons) {
    Window w = open("Mouse");
    moveMouse(100, 120);
    xdo({"click", "1"});
    xdo({"click", "3"});
    EXPECT_EQ(shows(collect(w, 5)),
              (std::vector{mouseMove(100, 120), button(100, 120, true, true),
                           button(100, 120, true, false), button(100, 120, false, true),
                           button(100, 120, false, false)}));
    // A drag moves with the button held. (A button event carries the mouse
    // position when it is taken, so each step is taken before the next.)
    xdo({"mousedown", "1"});
    EXPECT_EQ(shows(collect(w, 1, 0.05)), (std::vector{button(100, 120, true, true)}));
    moveMouse(150, 160);
    EXPECT_EQ(shows(collect(w, 1, 0.05)), (std::vector{mouseMove(150, 160)}));
    xdo({"mouseup", "1"});
    EXPECT_EQ(shows(collect(w, 1, 0.05)), (std::vector{button(150, 160, true, false)}));
}

TEST_F(Windows, TypingWritesALineAndQueuesKeys) {
    Window w = open("Keys");
    testing::internal::CaptureStdout();
    xdo({"type", "aA \xc3\xa9"});
    // Keys that type no character, and control characters, make no event.
    xdo({"key", "Return", "Tab", "BackSpace", "Escape", "Delete", "Left", "F1", "shift"});
    std::vector<Event> got = collect(w, 4);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shows(got),
              (std::vector<std::string>{
                  "Key {char = 'a', isDown = True}", "Key {char = 'A', isDown = True}",
                  "Key {char = ' ', isDown = True}", "Key {char = '\\233', isDown = True}"}));
    EXPECT_EQ(out,
              "Key press: a, Press\nKey press: A, Press\nKey press:  , Press\n"
              "Key press: \xc3\xa9, Press\n");
}

TEST_F(Windows, HeldKeyTypesOnce) {
    Window w = open("Held");
    testing::internal::CaptureStdout();
    xdo({"keydown", "b"});
    std::vector<Event> got = collect(w, 1, 1.0);  // the server repeats a held key meanwhile
    xdo({"keyup", "b"});
    std::vector<Event> after = collect(w, 0, 0.2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shows(got), (std::vector<std::string>{"Key {char = 'b', isDown = True}"}));
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(out, "Key press: b, Press\n");
}

TEST_F(Windows, CloseRequestFromTheWindowSystem) {
    Window w = open("Close me");
    // Input that came before the close request still comes out first.
    moveMouse(20, 30);
    xdo({"click", "1"});
    ASSERT_TRUE(sarntest::x11::requestClose("Close me"));
    EXPECT_EQ(shows(collect(w, 4)),
              (std::vector{mouseMove(20, 30), button(20, 30, true, true),
                           button(20, 30, true, false), std::string("Closed")}));
    EXPECT_FALSE(glfw::windowOpen());
    EXPECT_FALSE(sarntest::x11::windowExists("Close me"));
    EXPECT_EQ(getWindowSize(w), (Size2{0, 0}));
    // Nothing comes after Closed, and storing and polling change nothing.
    setGraphic(w, withColor(Red, rect(0, 0, 10, 10)));
    EXPECT_FALSE(maybeGetWindowEvent(w));
    // Closing again, as a still picture's wait does, queues one more Closed.
    closeWindow(w);
    EXPECT_EQ(shows(w.eventsChan->contents()), (std::vector<std::string>{"Closed"}));
    // A new window opens straight away, without starting GLFW again.
    Window again = open("Again");
    EXPECT_TRUE(sarntest::x11::windowExists("Again"));
    EXPECT_EQ(glfw::counters().inits, 1);
}

TEST_F(Windows, CloseRequestEndsTheKeyWait) {
    Window w = open("Key wait");
    testing::internal::CaptureStdout();
    xdo({"type", "x"});
    ASSERT_TRUE(sarntest::x11::requestClose("Key wait"));
    EXPECT_EQ(getKey(w), char32_t{0});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Key press: x, Press\n");
}

TEST_F(Windows, ButtonWaitGivesAnyPressAndEndsOnClose) {
    Window w = open("Buttons");
    moveMouse(30, 40);
    xdo({"click", "3"});
    EXPECT_EQ(getLBP(w), (Point{30, 40}));
    ASSERT_TRUE(sarntest::x11::requestClose("Buttons"));
    EXPECT_EQ(getRBP(w), (Point{0, 0}));
}

TEST_F(Windows, CloseWindowKeepsTheQueueAndCanRunTwice) {
    moveMouse(50, 60);
    Window w = openWindowEx("Twice", Point{0, 0}, Size2{600, 500}, drawBufferedGraphic);
    closeWindow(w);
    closeWindow(w);
    EXPECT_FALSE(sarntest::x11::windowExists("Twice"));
    EXPECT_EQ(shows(w.eventsChan->contents()),
              (std::vector{mouseMove(50, 60), std::string("Resize (Size 600 500)"),
                           std::string("Closed"), std::string("Closed")}));
    // The waiting events still come out, the Resize answered on no window.
    EXPECT_EQ(getKey(w), char32_t{0});
    EXPECT_EQ(show(getWindowEvent(w)), "Closed");
    EXPECT_FALSE(maybeGetWindowEvent(w));
}

TEST_F(Windows, OpeningWhileOpenTakesTheWindowOver) {
    Window first = open("First of two");
    GlRecording rec;
    moveMouse(70, 80);
    Window second = openWindowEx("Second of two", std::nullopt, Size2{300, 200}, drawGraphic);
    // No second window: the open one, with its size, now bears the new title.
    EXPECT_FALSE(sarntest::x11::windowExists("First of two"));
    EXPECT_TRUE(sarntest::x11::windowExists("Second of two"));
    EXPECT_EQ(shows(second.eventsChan->contents()),
              (std::vector{mouseMove(70, 80), std::string("Resize (Size 600 500)")}));
    EXPECT_EQ(rec.calls().size(), 5u);  // the drawing state, set again
    drain(second);
    moveMouse(90, 100);
    EXPECT_EQ(shows(collect(second, 1)), (std::vector{mouseMove(90, 100)}));
    EXPECT_TRUE(first.eventsChan->empty());
}

TEST_F(Windows, ClockCountsMillisecondsSinceGlfwStarted) {
    Window w = open("Clock");
    std::uint32_t t0 = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::uint32_t t1 = timeGetTime();
    EXPECT_GE(t1 - t0, 50u);
    EXPECT_LT(t1 - t0, 5000u);
}
