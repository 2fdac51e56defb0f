#include "sarn/graphics/GlRecord.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "graphics/detail/gl.h"

namespace pavo {

namespace {

std::vector<GlCall> recorded;

// The closing calls that the drawing code's guards make from destructors
// (glEnd, glPopMatrix, glPopAttrib, glDisable), built when their opening call
// is recorded, innermost last. A destructor must not throw: a throw while a
// failure unwinds ends the program. So everything a close needs is allocated
// by its opening call: the record itself here, and room for it in `recorded`,
// whose spare capacity always covers every pending close. A close whose
// opening was recorded then only moves its record into place, which cannot
// fail. An opening without its close keeps its record here until the
// recording ends; for glEnable, which does not nest, one per capability.
std::vector<GlCall> pendingCloses;

bool recording = false;
detail::GlApi saved;

// Room in `recorded` for `extra` more calls besides the pending closes.
void roomFor(std::size_t extra) {
    const std::size_t need = recorded.size() + pendingCloses.size() + extra;
    if (recorded.capacity() < need) recorded.reserve(std::max(need, 2 * recorded.capacity()));
}

void record(GlCall c) {
    if (!recording) return;
    roomFor(1);
    recorded.push_back(std::move(c));
}

template <class... A>
GlCall call(std::string name, A... a) {
    if (name == "glOrtho2D") name = "gluOrtho2D";  // the one GLU entry of the table
    return GlCall{std::move(name), {static_cast<double>(a)...}};
}

// Records `opening` and sets `closing` aside for the guard's close. On a
// failure nothing is recorded and nothing set aside.
void recordOpening(GlCall opening, GlCall closing) {
    if (!recording) return;
    pendingCloses.push_back(std::move(closing));
    try {
        roomFor(1);
    } catch (...) {
        pendingCloses.pop_back();
        throw;
    }
    recorded.push_back(std::move(opening));  // within the capacity just ensured
}

// Records the closing call `name(args)`: the innermost pending one that is
// equal, without allocating; a close whose opening was not recorded (the
// recording began inside the guard) is recorded as any other call.
void recordClosing(std::string_view name, std::initializer_list<double> args) {
    if (!recording) return;
    for (auto it = pendingCloses.end(); it != pendingCloses.begin();) {
        --it;
        if (it->name == name && std::ranges::equal(it->args, args)) {
            recorded.push_back(std::move(*it));
            pendingCloses.erase(it);
            return;
        }
    }
    record(GlCall{std::string(name), args});
}

#define PAVO_GL_REC(Name, params, args) \
    void rec##Name params { record(call("gl" #Name PAVO_UNPAREN args)); }
#define PAVO_UNPAREN(...) __VA_OPT__(, ) __VA_ARGS__
PAVO_GL_CALLS(PAVO_GL_REC)
#undef PAVO_GL_REC

// The calls that open and close a guard, in pairs.
void recGuardedBegin(GLenum mode) { recordOpening(call("glBegin", mode), call("glEnd")); }
void recGuardedEnd() { recordClosing("glEnd", {}); }
void recGuardedPushMatrix() { recordOpening(call("glPushMatrix"), call("glPopMatrix")); }
void recGuardedPopMatrix() { recordClosing("glPopMatrix", {}); }
void recGuardedPushAttrib(GLbitfield mask) {
    recordOpening(call("glPushAttrib", mask), call("glPopAttrib"));
}
void recGuardedPopAttrib() { recordClosing("glPopAttrib", {}); }
void recGuardedEnable(GLenum cap) {
    // A capability is on or off, not counted: one glDisable turns it off
    // however often it was enabled, so one record set aside serves every
    // glEnable of it (the stencil passes enable the depth test again and
    // again and never disable it).
    const GlCall disable = call("glDisable", cap);
    if (std::ranges::find(pendingCloses, disable) != pendingCloses.end())
        record(call("glEnable", cap));
    else
        recordOpening(call("glEnable", cap), disable);
}
void recGuardedDisable(GLenum cap) { recordClosing("glDisable", {static_cast<double>(cap)}); }

void recGenTextures(GLsizei n, GLuint* out) {
    record(call("glGenTextures", n));
    for (GLsizei i = 0; i < n; ++i) out[i] = static_cast<GLuint>(i + 1);
}
void recTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                   GLenum format, GLenum type, const void*) {
    record(call("glTexImage2D", target, level, internal, w, h, border, format, type));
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

GlRecording::GlRecording() {
    saved = detail::gl;
    recorded.clear();
    pendingCloses.clear();
    recording = true;
#define PAVO_GL_USE(Name, params, args) detail::gl.Name = &rec##Name;
    PAVO_GL_CALLS(PAVO_GL_USE)
#undef PAVO_GL_USE
    detail::gl.Begin = &recGuardedBegin;
    detail::gl.End = &recGuardedEnd;
    detail::gl.PushMatrix = &recGuardedPushMatrix;
    detail::gl.PopMatrix = &recGuardedPopMatrix;
    detail::gl.PushAttrib = &recGuardedPushAttrib;
    detail::gl.PopAttrib = &recGuardedPopAttrib;
    detail::gl.Enable = &recGuardedEnable;
    detail::gl.Disable = &recGuardedDisable;
    detail::gl.GenTextures = &recGenTextures;
    detail::gl.TexImage2D = &recTexImage2D;
}

GlRecording::~GlRecording() {
    detail::gl = saved;
    recording = false;
    pendingCloses.clear();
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
