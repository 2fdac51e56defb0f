// A real window under the test's private X server, for reading back what
// graphics paint: the colour and stencil buffers of the back buffer, drawn
// into directly (no swap), in the window's own one-unit-per-pixel y-down
// projection.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "sarn/graphics/Pavo.h"

namespace primtest {

class Canvas {
public:
    explicit Canvas(int w = 200, int h = 160)
        : win_(pavo::openWindowEx("pixels", pavo::Point{0, 0},
                                  std::pair<std::int64_t, std::int64_t>{w, h},
                                  pavo::drawBufferedGraphic)) {
        // Let the window answer its Resize (viewport and projection) and the
        // server map it: poll until the viewport covers the window and a
        // test painting reads back.
        for (int i = 0; i < 300; ++i) {
            pavo::maybeGetWindowEvent(win_);
            auto [ww, hh] = pavo::getWindowSize(win_);
            w_ = static_cast<int>(ww);
            h_ = static_cast<int>(hh);
            GLint vp[4] = {};
            glGetIntegerv(GL_VIEWPORT, vp);
            if (vp[2] != w_ || vp[3] != h_ || w_ == 0) continue;
            draw(pavo::withColor(pavo::White, pavo::polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}})));
            if (count(painted()) == 16) break;
        }
    }
    ~Canvas() { pavo::closeWindow(win_); }

    int width() const { return w_; }
    int height() const { return h_; }

    // Clears to black (and the stencil to 0), then runs g.
    void draw(const pavo::Graphic& g) {
        static_cast<const pavo::Graphic&>(pavo::emptyGraphic).run();
        g.run();
        glFinish();
    }

    // Whether each pixel (row-major from the top left) is not black.
    std::vector<bool> painted() const {
        std::vector<unsigned char> px(static_cast<std::size_t>(w_) * h_ * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<bool> out(static_cast<std::size_t>(w_) * h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(h_ - 1 - y) * w_ + x) * 4];
                out[static_cast<std::size_t>(y) * w_ + x] = p[0] | p[1] | p[2];
            }
        return out;
    }
    bool at(const std::vector<bool>& img, int x, int y) const {
        return img[static_cast<std::size_t>(y) * w_ + x];
    }
    static std::size_t count(const std::vector<bool>& img) {
        std::size_t n = 0;
        for (bool b : img) n += b;
        return n;
    }

    // The largest stencil value anywhere in the window.
    unsigned maxStencil() const {
        std::vector<unsigned char> st(static_cast<std::size_t>(w_) * h_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, st.data());
        unsigned m = 0;
        for (unsigned char s : st) m = s > m ? s : m;
        return m;
    }

private:
    pavo::Window win_;
    int w_ = 0, h_ = 0;
};

}  // namespace primtest
