// Graphics and colours: what reaches a window.
//
// A Graphic is an immutable, shareable drawing action. Building or combining
// graphics issues no GL call and computes none of the parts; running one
// issues its GL calls, in order, against the current context. Copies share
// the one action. However deeply graphics are composed (one overGraphic per
// drawInWindow, a million of them), running and freeing one takes no stack
// per level of composition. Freeing takes none either for a graphic made
// with Graphic::of whose function holds other graphics (the last handle of a
// node lets go of it through the trees' common release); running such a
// graphic is the function's own business, so a function that runs the
// graphics it holds runs them one inside another.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pavo {

namespace detail {
struct Composite;      // the compositions of graphics, in graphic.cpp
struct GraphicAccess;  // their door to a handle's node
}  // namespace detail

class Graphic {
public:
    struct Node {
        virtual ~Node() = default;
        virtual void run() const = 0;
        // Only the system's compositions (overGraphic, withColor,
        // overGraphics) answer themselves here: their parts are run one
        // after another rather than one inside another.
        virtual const detail::Composite* composite() const noexcept { return nullptr; }
    };

    explicit Graphic(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    Graphic(const Graphic&) = default;
    Graphic(Graphic&&) noexcept = default;
    Graphic& operator=(Graphic other) noexcept {
        node_.swap(other.node_);
        return *this;
    }
    // A handle that is not the last only drops its count.
    ~Graphic() {
        if (node_.use_count() == 1) releaseLast();
    }

    // Runs the drawing action. May raise a Failure (e.g. a polygon of no
    // points); it then fails at every run, not when built, and the calls
    // after the failing part are not made.
    void run() const;

    // The graphic whose action is `f()`. `f` may keep state that it computes
    // on its first run (vertices, splits) and reuses afterwards.
    template <class F>
    static Graphic of(F f) {
        struct Fn final : Node {
            explicit Fn(F action) : g(std::move(action)) {}
            void run() const override { g(); }
            F g;
        };
        return Graphic(std::make_shared<const Fn>(std::move(f)));
    }

    const Node* node() const { return node_.get(); }

private:
    friend struct detail::GraphicAccess;
    // Lets go of the node through the trees' common release.
    void releaseLast() noexcept;
    std::shared_ptr<const Node> node_;
};

// The clear of the colour and stencil buffers to 0 (black, alpha 0):
// glClearColor(0,0,0,0), then one glClear of both buffer bits. A constant;
// it converts to the one shared Graphic on use.
struct EmptyGraphic {
    operator const Graphic&() const;
};
inline constexpr EmptyGraphic emptyGraphic{};

// The eight colours; a colour's position is its bits red(4) green(2) blue(1).
enum Color : unsigned char { Black, Blue, Green, Cyan, Red, Magenta, Yellow, White };

// A colour's text form: the constructor name at every precedence ("Red").
// Declared beside the type, so that a colour never prints through the
// integer overloads its underlying type would otherwise reach.
void showsPrec(std::string& out, int d, Color c);

// (red, green, blue), each exactly 0.0f or 1.0f: the arguments of glColor3f.
std::tuple<float, float, float> colorToRGB(Color c);

// glColor3f with c's components, then g. The colour stays current afterwards.
Graphic withColor(Color c, Graphic g);

// Runs g2, then g1: g1 is drawn over g2.
Graphic overGraphic(Graphic g1, Graphic g2);

// The left fold of overGraphic: the first element is drawn last, on top. Running
// the graphic of an empty list fails (building it does not).
Graphic overGraphics(std::vector<Graphic> gs);

}  // namespace pavo
