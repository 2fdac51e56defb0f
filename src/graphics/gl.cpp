/*
 * Fills the table of GL entry points that drawing code calls through. realGl keeps one constant
 * table, and the mutable gl starts as a copy whose entries GlRecording replaces and later
 * restores.
 */
#include "graphics/detail/gl.h"

#include <GL/glu.h>

namespace pavo::detail {

namespace {

void realOrtho2DGlu(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { gluOrtho2D(l, r, b, t); }

GlApi makeReal() {
    GlApi api{};
    // Ortho2D is GLU's; everything else is GL's own entry point.
// clang-format off
#define PAVO_GL_SET_ALL(X)                                                                      \
    X(Begin) X(End) X(Vertex3f) X(TexCoord2f) X(Color3f) X(ClearColor) X(Clear) X(MatrixMode)  \
    X(LoadIdentity) X(PushMatrix) X(PopMatrix) X(PushAttrib) X(PopAttrib) X(Translatef)        \
    X(Scalef) X(Viewport) X(ShadeModel) X(Enable) X(Disable) X(BlendFunc) X(LineWidth)         \
    X(StencilMask) X(StencilFunc) X(StencilOp) X(DepthFunc) X(BindTexture) X(TexParameteri)    \
    X(TexEnvi) X(PixelStorei)
// clang-format on
#define PAVO_GL_ONE(Name) api.Name = &::gl##Name;
    // Each name is pasted into an assignment: Begin becomes api.Begin = &::glBegin.
    PAVO_GL_SET_ALL(PAVO_GL_ONE)
#undef PAVO_GL_ONE
#undef PAVO_GL_SET_ALL
    api.Ortho2D = &realOrtho2DGlu;
    api.GenTextures = &::glGenTextures;
    api.TexImage2D = &::glTexImage2D;
    return api;
}

}  // namespace

const GlApi& realGl() {
    // Built on the first call, so it is ready even while other globals are being initialised.
    static const GlApi api = makeReal();
    return api;
}

GlApi gl = realGl();

}  // namespace pavo::detail
