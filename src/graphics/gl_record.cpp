#include "sarn/graphics/GlRecord.h"

#include <sstream>

#include "graphics/detail/gl.h"

namespace pavo {

namespace {

std::vector<GlCall>* sink = nullptr;
detail::GlApi saved;

template <class... A>
void put(std::string name, A... a) {
    if (name == "glOrtho2D") name = "gluOrtho2D";  // the one GLU entry of the table
    if (sink) sink->push_back(GlCall{std::move(name), {static_cast<double>(a)...}});
}

#define PAVO_GL_REC(Name, params, args) \
    void rec##Name params { put("gl" #Name PAVO_UNPAREN args); }
#define PAVO_UNPAREN(...) __VA_OPT__(, ) __VA_ARGS__
PAVO_GL_CALLS(PAVO_GL_REC)
#undef PAVO_GL_REC

void recGenTextures(GLsizei n, GLuint* out) {
    put("glGenTextures", n);
    for (GLsizei i = 0; i < n; ++i) out[i] = static_cast<GLuint>(i + 1);
}
void recTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                   GLenum format, GLenum type, const void*) {
    put("glTexImage2D", target, level, internal, w, h, border, format, type);
}

}  // namespace

std::string toString(const GlCall& c) {
    std::ostringstream s;
    s.precision(9);
    s << c.name << '(';
    for (std::size_t i = 0; i < c.args.size(); ++i) s << (i ? "," : "") << c.args[i];
    s << ')';
    return s.str();
}

std::string toString(const std::vector<GlCall>& calls) {
    std::string out;
    for (const GlCall& c : calls) out += toString(c) + "\n";
    return out;
}

namespace {
std::vector<GlCall> recorded;
}

GlRecording::GlRecording() {
    saved = detail::gl;
    recorded.clear();
    sink = &recorded;
#define PAVO_GL_USE(Name, params, args) detail::gl.Name = &rec##Name;
    PAVO_GL_CALLS(PAVO_GL_USE)
#undef PAVO_GL_USE
    detail::gl.GenTextures = &recGenTextures;
    detail::gl.TexImage2D = &recTexImage2D;
}

GlRecording::~GlRecording() {
    detail::gl = saved;
    sink = nullptr;
}

const std::vector<GlCall>& GlRecording::calls() const { return recorded; }
void GlRecording::clear() { recorded.clear(); }

std::vector<std::vector<double>> GlRecording::vertices() const {
    std::vector<std::vector<double>> vs;
    for (const GlCall& c : recorded)
        if (c.name == "glVertex3f") vs.push_back(c.args);
    return vs;
}

}  // namespace pavo
