#include "sarn/graphics/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "graphics/detail/font8x16.h"
#include "graphics/detail/gl.h"
#include "graphics/detail/primitives.h"
#include "sarn/graphics/Fail.h"

namespace pavo {

using detail::gl;
using detail::OpenPrimitive;
using detail::Vertex2;

namespace detail {

namespace {

// The system's Int wraps on overflow; C++'s signed overflow is undefined, so
// the few sums and differences of raw pixel coordinates go through unsigned.
std::int64_t wrapSub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t wrapMul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
std::int64_t wrapAbs(std::int64_t a) { return a < 0 ? wrapSub(0, a) : a; }

// Truncation toward zero of a product that may lie outside Int or be NaN
// (only for control points some 2^62 pixels apart): saturate, NaN to 0,
// rather than the undefined out-of-range conversion.
std::int64_t truncToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 0x1p63f) return INT64_MAX;
    if (v <= -0x1p63f) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

}  // namespace

IntBox pixelBox(Point p1, Point p2) {
    return {std::min(p1.x, p2.x), std::min(p1.y, p2.y), wrapAbs(wrapSub(p1.x, p2.x)),
            wrapAbs(wrapSub(p1.y, p2.y))};
}

FloatBox floatBox(Point p1, Point p2) {
    auto [x, y, w, h] = pixelBox(p1, p2);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h)};
}

std::vector<float> angleSteps(float start, float stop, float step) {
    std::vector<float> out;
    float a = start;
    for (;;) {
        if (a >= stop) break;
        out.push_back(a);
        const float next = a + step;
        // Without progress (zero, negative or NaN step; infinite or NaN
        // running value; a step lost in the rounding) the stop would never
        // be reached. Ordinary boxes never come near either bound.
        if (!(next > a) || out.size() >= maxAngleSteps) break;
        a = next;
    }
    out.push_back(stop);
    return out;
}

std::vector<Vertex2> ellipseVertices(float rx, float ry, float start, float stop, float step) {
    std::vector<Vertex2> vs;
    for (float t : angleSteps(start, stop, step)) vs.push_back({rx * cosf(t), ry * sinf(t)});
    return vs;
}

void emitVertices(const std::vector<Vertex2>& vs) {
    for (const Vertex2& v : vs) gl.Vertex3f(v.x, v.y, 0.0f);
}

std::vector<Vertex2> pointVertices(const std::vector<Point>& ps) {
    std::vector<Vertex2> vs;
    vs.reserve(ps.size());
    for (const Point& p : ps) vs.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return vs;
}

float pathLength(const std::vector<Point>& ps) {
    float sum = 0.0f;
    // Added from the last segment backwards: the rounding depends on it.
    for (std::size_t i = ps.size(); i >= 2; --i) {
        const Point& p = ps[i - 2];
        const Point& q = ps[i - 1];
        const std::int64_t dx = wrapSub(q.x, p.x), dy = wrapSub(q.y, p.y);
        const std::int64_t sq = wrapAdd(wrapMul(dx, dx), wrapMul(dy, dy));
        sum = sqrtf(static_cast<float>(sq)) + sum;
    }
    return sum;
}

Point bezierPoint(const std::vector<Point>& ps, float t) {
    std::vector<Point> level = ps;
    // Each level replaces the points by the interpolations of neighbours, in
    // place: entry i only reads entries i and i + 1.
    for (std::size_t n = level.size(); n > 1; --n) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Point p = level[i], q = level[i + 1];
            const float fx = static_cast<float>(wrapSub(q.x, p.x)) * t;
            const float fy = static_cast<float>(wrapSub(q.y, p.y)) * t;
            level[i] = {wrapAdd(p.x, truncToInt(fx)), wrapAdd(p.y, truncToInt(fy))};
        }
    }
    return level.front();
}

std::vector<Point> bezierSamples(const std::vector<Point>& ps, std::uint64_t budget) {
    const float len = pathLength(ps);
    // Never empty: it starts with 0 and ends with 1.
    const std::vector<float> ts = angleSteps(0.0f, 1.0f, 1.0f / (len / 8.0f));
    const std::uint64_t n = ps.size();
    const std::uint64_t perSample = n > (std::uint64_t{1} << 32) ? UINT64_MAX : n * (n - 1) / 2;

    // At t = 1 an interpolation lands exactly on the later point when the
    // difference converts to float and back unchanged; if all of them do,
    // every level is the previous one shifted by a point, down to the last.
    bool lastKnown = true;
    for (std::size_t i = 1; i < ps.size() && lastKnown; ++i) {
        const std::int64_t dx = wrapSub(ps[i].x, ps[i - 1].x), dy = wrapSub(ps[i].y, ps[i - 1].y);
        lastKnown =
            truncToInt(static_cast<float>(dx)) == dx && truncToInt(static_cast<float>(dy)) == dy;
    }
    const bool lastAffordable = lastKnown || perSample <= budget;
    const std::uint64_t left = lastKnown || !lastAffordable ? budget : budget - perSample;
    // Interior samples the budget allows, and the stride over the parameters
    // that keeps to it: indices 0, j, 2j, ... below the last, then the last.
    const std::uint64_t interior = perSample == 0 ? UINT64_MAX : left / perSample;
    const std::uint64_t spans = ts.size() - 1;
    const std::uint64_t stride = interior >= spans ? 1 : (spans + interior) / (interior + 1);

    std::vector<Point> samples;
    samples.reserve(spans / stride + 2);
    // t = 0: every interpolation adds trunc(d * 0) = 0, so the first point.
    samples.push_back(ps.front());
    for (std::uint64_t i = stride; i < spans; i += stride)
        samples.push_back(bezierPoint(ps, ts[i]));
    samples.push_back(lastKnown || !lastAffordable ? ps.back() : bezierPoint(ps, 1.0f));
    return samples;
}

}  // namespace detail

namespace {

// The nearest float to pi, and its double.
constexpr float kPi = 3.14159274f;
constexpr float kTwoPi = kPi * 2.0f;

// Saves the current matrix and matrix mode; restores them on every way out,
// a Failure unwinding included.
struct SavedMatrix {
    SavedMatrix() {
        gl.PushAttrib(GL_TRANSFORM_BIT);
        gl.PushMatrix();
    }
    ~SavedMatrix() {
        gl.PopMatrix();
        gl.PopAttrib();
    }
    SavedMatrix(const SavedMatrix&) = delete;
    SavedMatrix& operator=(const SavedMatrix&) = delete;
};

// A curve about a translated origin: the translation and the vertices are
// computed on the first run and kept.
struct CentredCurve {
    struct Kept {
        float tx, ty;
        std::vector<Vertex2> vs;
    };
    Point p1, p2;
    GLenum mode;
    bool isArc;
    float start, extent;
    mutable std::optional<Kept> kept;

    const Kept& compute() const {
        if (!kept) {
            auto [x, y, w, h] = detail::floatBox(p1, p2);
            const float rx = w / 2.0f, ry = h / 2.0f;
            const float step = 20.0f / (rx + ry);
            float first = 0.0f, last = kTwoPi;
            if (isArc) {
                first = -(((start + extent) * kPi) / 180.0f);
                last = -((start * kPi) / 180.0f);
            }
            const float tx = x + rx;
            const float ty = y + ry;
            kept = Kept{tx, ty, detail::ellipseVertices(rx, ry, first, last, step)};
        }
        return *kept;
    }

    void operator()() const {
        const Kept& k = compute();
        SavedMatrix saved;
        gl.Translatef(k.tx, k.ty, 0.0f);
        OpenPrimitive prim(mode);
        detail::emitVertices(k.vs);
    }
};

// A primitive of fixed vertices, computed on the first run and kept.
template <class Compute>
struct KeptVertices {
    GLenum mode;
    Compute computeFn;
    mutable std::optional<std::vector<Vertex2>> kept;
    void operator()() const {
        if (!kept) kept = computeFn();
        OpenPrimitive prim(mode);
        detail::emitVertices(*kept);
    }
};
template <class Compute>
Graphic keptVertices(GLenum mode, Compute f) {
    return Graphic::of(KeptVertices<Compute>{mode, std::move(f), std::nullopt});
}

// polyline and polygon: the points are folded into one run of vertex
// emissions without a starting value, so an empty list fails while the
// primitive is open; the guard closes it before the failure passes on.
Graphic pointPrimitive(GLenum mode, std::vector<Point> ps, const char* name) {
    struct Prim {
        GLenum mode;
        std::vector<Point> ps;
        const char* name;
        mutable std::optional<std::vector<Vertex2>> kept;
        void operator()() const {
            if (!kept) kept = detail::pointVertices(ps);
            OpenPrimitive prim(mode);
            if (kept->empty()) fail(std::string(name) + ": empty list");
            detail::emitVertices(*kept);
        }
    };
    return Graphic::of(Prim{mode, std::move(ps), name, std::nullopt});
}

}  // namespace

Graphic ellipse(Point p1, Point p2) {
    return Graphic::of(CentredCurve{p1, p2, GL_POLYGON, false, 0.0f, 0.0f, std::nullopt});
}

Graphic arc(Point p1, Point p2, float start, float extent) {
    return Graphic::of(CentredCurve{p1, p2, GL_LINE_STRIP, true, start, extent, std::nullopt});
}

Graphic shearEllipse(Point p0, Point p1, Point p2) {
    return keptVertices(GL_POLYGON, [p0, p1, p2] {
        auto [x, y, w, h] = detail::floatBox(p1, p2);
        const float x1 = x + w, y1 = y + h;
        const float cx = (x + x1) / 2.0f, cy = (y + y1) / 2.0f;
        const float x0 = static_cast<float>(p0.x), y0 = static_cast<float>(p0.y);
        const float ax = (x - x0) / 2.0f, ay = (y - y0) / 2.0f;
        const float bx = (x1 - x0) / 2.0f, by = (y1 - y0) / 2.0f;
        std::vector<Vertex2> vs;
        for (float t : detail::angleSteps(0.0f, kTwoPi, 40.0f / (w + h))) {
            const float c = cosf(t), s = sinf(t);
            vs.push_back({(cx + c * ax) + s * bx, (cy + c * ay) + s * by});
        }
        return vs;
    });
}

Graphic line(Point p1, Point p2) {
    return keptVertices(GL_LINE_STRIP, [p1, p2] { return detail::pointVertices({p1, p2}); });
}

Graphic polyline(std::vector<Point> ps) {
    return pointPrimitive(GL_LINE_STRIP, std::move(ps), "polyline");
}

Graphic polygon(std::vector<Point> ps) {
    return pointPrimitive(GL_POLYGON, std::move(ps), "polygon");
}

Graphic polyBezier(std::vector<Point> ps) {
    if (ps.empty()) return Graphic::of([] {});
    return keptVertices(GL_LINE_STRIP, [ps = std::move(ps)] {
        return detail::pointVertices(detail::bezierSamples(ps));
    });
}

namespace {

// The font atlas: 16 by 16 glyphs of 8 by 16 texels, glyph c in column
// c % 16 and row c / 16, its top row first. Alpha only: with the texture
// environment GL_MODULATE a glyph's set pixels take the current colour and
// its clear pixels are transparent under the window's blending.
constexpr int kAtlasW = 128, kAtlasH = 256;

const unsigned char* fontAtlas() {
    static const std::vector<unsigned char> atlas = [] {
        std::vector<unsigned char> a(kAtlasW * kAtlasH, 0);
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < 16; ++r)
                for (int b = 0; b < 8; ++b)
                    if (detail::font8x16[c][r] & (0x80 >> b))
                        a[(c / 16 * 16 + r) * kAtlasW + c % 16 * 8 + b] = 255;
        return a;
    }();
    return atlas.data();
}

struct TextureOn {
    TextureOn() { gl.Enable(GL_TEXTURE_2D); }
    ~TextureOn() { gl.Disable(GL_TEXTURE_2D); }
    TextureOn(const TextureOn&) = delete;
    TextureOn& operator=(const TextureOn&) = delete;
};

}  // namespace

Graphic text(Point p, std::string s) {
    return Graphic::of([p, s = std::move(s)] {
        SavedMatrix saved;
        gl.Translatef(static_cast<float>(p.x), static_cast<float>(p.y) + 16.0f, 0.0f);
        gl.Scalef(1.0f, -1.0f, 1.0f);
        if (!s.empty()) {
            // The atlas goes into the default texture object at every run:
            // texture objects belong to one context, and a graphic may be
            // replayed in any window's context. 32 KB per string is cheap.
            gl.BindTexture(GL_TEXTURE_2D, 0);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlasW, kAtlasH, 0, GL_ALPHA,
                          GL_UNSIGNED_BYTE, fontAtlas());
        }
        TextureOn texturing;
        if (s.empty()) return;
        OpenPrimitive quads(GL_QUADS);
        // Local y points up: the cell's bottom is local 0 and its top 16,
        // which takes the glyph's top row so that it stands upright on the
        // y-down screen. The pen advances by offsetting the vertices, so the
        // matrix is left as it was before the string.
        for (std::size_t k = 0; k < s.size(); ++k) {
            const unsigned c = static_cast<unsigned char>(s[k]);
            const float s0 = static_cast<float>(c % 16 * 8) / kAtlasW;
            const float s1 = static_cast<float>(c % 16 * 8 + 8) / kAtlasW;
            const float tTop = static_cast<float>(c / 16 * 16) / kAtlasH;
            const float tBottom = static_cast<float>(c / 16 * 16 + 16) / kAtlasH;
            const float x0 = static_cast<float>(k) * 8.0f, x1 = x0 + 8.0f;
            gl.TexCoord2f(s0, tBottom);
            gl.Vertex3f(x0, 0.0f, 0.0f);
            gl.TexCoord2f(s1, tBottom);
            gl.Vertex3f(x1, 0.0f, 0.0f);
            gl.TexCoord2f(s1, tTop);
            gl.Vertex3f(x1, 16.0f, 0.0f);
            gl.TexCoord2f(s0, tTop);
            gl.Vertex3f(x0, 16.0f, 0.0f);
        }
    });
}

}  // namespace pavo
