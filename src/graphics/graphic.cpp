#include "sarn/graphics/Graphic.h"

#include "graphics/detail/gl.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/detail/teardown.h"
#include "sarn/graphics/detail/worklist.h"

namespace pavo {

using detail::gl;

namespace detail {

// The nodes still to run in one run of a graphic, the next on top.
using RunSteps = Worklist<const Graphic::Node*>;

// A graphic made of other graphics. Running one makes its own leading calls
// and pushes its parts onto the worklist of the run, so a composition nested
// a million deep runs in a loop. Its parts stay alive while it runs: the
// caller holds the graphic being run, and every node owns its parts.
struct Composite : Graphic::Node {
    // Makes the composition's own calls that come before its parts, then
    // pushes the parts so that they run next, in their order.
    virtual void expand(RunSteps& steps) const = 0;
    void run() const final;
    const Composite* composite() const noexcept final { return this; }
};

struct GraphicAccess {
    // The handle's node, leaving the handle empty: for destructors only.
    static std::shared_ptr<const void> take(Graphic& g) { return std::move(g.node_); }
};

namespace {

void runFrom(const Graphic::Node* first) {
    const Composite* c = first->composite();
    if (!c) {
        first->run();
        return;
    }
    RunSteps steps;
    c->expand(steps);
    steps.run([](const Graphic::Node* n, RunSteps& s) {
        if (const Composite* part = n->composite())
            part->expand(s);
        else
            n->run();  // a leaf; a leaf that runs other graphics starts a run of its own
    });
}

// overGraphic(upper, lower): lower, then upper.
struct Over final : Composite {
    Over(Graphic u, Graphic l) : upper(std::move(u)), lower(std::move(l)) {}
    ~Over() override { releaseChildren(GraphicAccess::take(upper), GraphicAccess::take(lower)); }
    void expand(RunSteps& s) const override { s.then(lower.node(), upper.node()); }
    Graphic upper, lower;
};

// withColor(c, g): glColor3f, then g.
struct Coloured final : Composite {
    Coloured(Color c, Graphic g) : colour(c), inner(std::move(g)) {}
    ~Coloured() override { releaseChild(GraphicAccess::take(inner)); }
    void expand(RunSteps& s) const override {
        auto [r, gr, b] = colorToRGB(colour);
        gl.Color3f(r, gr, b);
        s.push(inner.node());
    }
    Color colour;
    Graphic inner;
};

// overGraphics of a list other than a single graphic: the last first.
struct Fold final : Composite {
    explicit Fold(std::vector<Graphic> g) : gs(std::move(g)) {}
    ~Fold() override {
        for (Graphic& g : gs) releaseChild(GraphicAccess::take(g));
    }
    void expand(RunSteps& s) const override {
        if (gs.empty()) fail("overGraphics: empty list");
        for (const Graphic& g : gs) s.push(g.node());  // the first pushed runs last
    }
    std::vector<Graphic> gs;
};

}  // namespace

void Composite::run() const { runFrom(this); }

}  // namespace detail

void Graphic::run() const { detail::runFrom(node_.get()); }

void Graphic::releaseLast() noexcept { detail::releaseChild(std::move(node_)); }

EmptyGraphic::operator const Graphic&() const {
    static const Graphic g = Graphic::of([] {
        gl.ClearColor(0, 0, 0, 0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    });
    return g;
}

std::tuple<float, float, float> colorToRGB(Color c) {
    const unsigned p = c;
    return {(p & 4) ? 1.0f : 0.0f, (p & 2) ? 1.0f : 0.0f, (p & 1) ? 1.0f : 0.0f};
}

Graphic withColor(Color c, Graphic g) {
    return Graphic(std::make_shared<const detail::Coloured>(c, std::move(g)));
}

Graphic overGraphic(Graphic g1, Graphic g2) {
    return Graphic(std::make_shared<const detail::Over>(std::move(g1), std::move(g2)));
}

Graphic overGraphics(std::vector<Graphic> gs) {
    if (gs.size() == 1) return gs.front();
    return Graphic(std::make_shared<const detail::Fold>(std::move(gs)));
}

}  // namespace pavo
