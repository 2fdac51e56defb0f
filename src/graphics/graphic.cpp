#include "sarn/graphics/Graphic.h"

#include "sarn/graphics/Fail.h"
#include "graphics/detail/gl.h"

namespace pavo {

using detail::gl;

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
    return Graphic::of([c, g = std::move(g)] {
        auto [r, gr, b] = colorToRGB(c);
        gl.Color3f(r, gr, b);
        g.run();
    });
}

Graphic overGraphic(Graphic g1, Graphic g2) {
    return Graphic::of([g1 = std::move(g1), g2 = std::move(g2)] {
        g2.run();
        g1.run();
    });
}

Graphic overGraphics(std::vector<Graphic> gs) {
    if (gs.size() == 1) return gs.front();
    // Running the fold [g1..gn] runs gn first and g1 last; running it in a
    // loop rather than nesting overGraphic keeps deep lists off the stack.
    return Graphic::of([gs = std::move(gs)] {
        if (gs.empty()) fail("overGraphics: empty list");
        for (auto it = gs.rbegin(); it != gs.rend(); ++it) it->run();
    });
}

} // namespace pavo
