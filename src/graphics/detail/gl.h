// The window layer's one seam to OpenGL.
//
// Every GL call of the layer goes through the table `gl`, one indirect call
// each. By default the table points at the real GL (and GLU); tests swap in
// the recording backend (graphics/GlRecord.h) to check exact call sequences
// and vertices. Only code under graphics/ includes this header.
#pragma once

#include <GL/gl.h>

namespace pavo::detail {

// X(Name, (parameters), (argument names)); each row becomes gl.Name(...),
// calling glName (gluOrtho2D for Ortho2D).
#define PAVO_GL_CALLS(X)                                                                \
    X(Begin, (GLenum mode), (mode))                                                     \
    X(End, (), ())                                                                      \
    X(Vertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                           \
    X(TexCoord2f, (GLfloat s, GLfloat t), (s, t))                                       \
    X(Color3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))                            \
    X(ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))           \
    X(Clear, (GLbitfield mask), (mask))                                                 \
    X(MatrixMode, (GLenum mode), (mode))                                                \
    X(LoadIdentity, (), ())                                                             \
    X(PushMatrix, (), ())                                                               \
    X(PopMatrix, (), ())                                                                \
    X(PushAttrib, (GLbitfield mask), (mask))                                            \
    X(PopAttrib, (), ())                                                                \
    X(Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                         \
    X(Scalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                             \
    X(Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                 \
    X(Ortho2D, (GLdouble l, GLdouble r, GLdouble b, GLdouble t), (l, r, b, t))          \
    X(ShadeModel, (GLenum mode), (mode))                                                \
    X(Enable, (GLenum cap), (cap))                                                      \
    X(Disable, (GLenum cap), (cap))                                                     \
    X(BlendFunc, (GLenum s, GLenum d), (s, d))                                          \
    X(LineWidth, (GLfloat w), (w))                                                      \
    X(StencilMask, (GLuint mask), (mask))                                               \
    X(StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))            \
    X(StencilOp, (GLenum sfail, GLenum dpfail, GLenum dppass), (sfail, dpfail, dppass)) \
    X(DepthFunc, (GLenum func), (func))                                                 \
    X(BindTexture, (GLenum target, GLuint tex), (target, tex))                          \
    X(TexParameteri, (GLenum target, GLenum name, GLint v), (target, name, v))          \
    X(TexEnvi, (GLenum target, GLenum name, GLint v), (target, name, v))                \
    X(PixelStorei, (GLenum name, GLint v), (name, v))

struct GlApi {
#define PAVO_GL_FIELD(Name, params, args) void(*Name) params;
    PAVO_GL_CALLS(PAVO_GL_FIELD)
#undef PAVO_GL_FIELD
    // Calls with results or pointer arguments, kept apart from the table
    // above because the recorder treats them specially.
    void (*GenTextures)(GLsizei n, GLuint* out);
    void (*TexImage2D)(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,
                       GLint border, GLenum format, GLenum type, const void* pixels);
};

// The table in force. Starts as the real GL.
extern GlApi gl;

// The real GL's table, for restoring `gl`.
const GlApi& realGl();

}  // namespace pavo::detail
