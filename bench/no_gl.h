#pragma once

// A GL table whose calls do nothing, for benchmarks that measure the
// toolkit's own work without a display. Every vertex goes to the function the
// benchmark gives, so it can count or keep what is emitted.
#include "graphics/detail/gl.h"

namespace bench {

template <class... A>
void ignore(A...) {}
#define PAVO_GL_NOOP(Name, params, args) \
    inline void noop##Name params { ignore args; }
PAVO_GL_CALLS(PAVO_GL_NOOP)
#undef PAVO_GL_NOOP

// Installs the no-op table for its lifetime, then puts the previous one back.
struct NoGl {
    pavo::detail::GlApi saved = pavo::detail::gl;
    explicit NoGl(void (*vertex)(GLfloat, GLfloat, GLfloat)) {
#define PAVO_GL_USE(Name, params, args) pavo::detail::gl.Name = &noop##Name;
        PAVO_GL_CALLS(PAVO_GL_USE)
#undef PAVO_GL_USE
        pavo::detail::gl.Vertex3f = vertex;
    }
    ~NoGl() { pavo::detail::gl = saved; }
};

}  // namespace bench
