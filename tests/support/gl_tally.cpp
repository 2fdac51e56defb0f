/*
 * Swaps the global GL table for one whose functions only count, and for some calls log or hand
 * back a value. One macro list generates the indices, the names and the counting functions, so
 * they stay in step. Counts, logs and the saved table are shared by the whole file, so only one
 * tally may be alive at a time.
 */
#include "support/gl_tally.h"

#include <array>
#include <string>

#include "graphics/detail/gl.h"

namespace sarntest {

namespace {

enum Entry {
#define TALLY_ENTRY(Name, params, args) k##Name,
    PAVO_GL_CALLS(TALLY_ENTRY)
#undef TALLY_ENTRY
        kGenTextures,
    kTexImage2D,
    kEntries
};

// Must keep the order of Entry: count() uses a name's position as its index into counts.
const char* const kNames[kEntries] = {
#define TALLY_NAME(Name, params, args) "gl" #Name,
    PAVO_GL_CALLS(TALLY_NAME)
#undef TALLY_NAME
        "glGenTextures",
    "glTexImage2D",
};

std::array<long, kEntries> counts{};
std::vector<int> colourLog, widthLog;
pavo::detail::GlApi saved;

template <class... A>
void ignore(A...) {}

#define TALLY_FN(Name, params, args) \
    void tally##Name params {        \
        ++counts[k##Name];           \
        ignore args;                 \
    }
PAVO_GL_CALLS(TALLY_FN)
#undef TALLY_FN

void logColour(GLfloat r, GLfloat g, GLfloat b) {
    ++counts[kColor3f];
    // Any non-zero component sets its bit: (1, 0, 0.5) gives 4 + 0 + 1 = 5.
    colourLog.push_back((r != 0) * 4 + (g != 0) * 2 + (b != 0));
}
void logWidth(GLfloat w) {
    ++counts[kLineWidth];
    widthLog.push_back(static_cast<int>(w));
}
void tallyGenTextures(GLsizei n, GLuint* out) {
    ++counts[kGenTextures];
    // Numbers from 1, as 0 is no texture's name.
    for (GLsizei i = 0; i < n; ++i) out[i] = static_cast<GLuint>(i + 1);
}
void tallyTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {
    ++counts[kTexImage2D];
}

}  // namespace

GlTally::GlTally() {
    saved = pavo::detail::gl;
    counts.fill(0);
    colourLog.clear();
    widthLog.clear();
    using pavo::detail::gl;
// The loggers assigned after this replace two of the entries and do their own counting.
#define TALLY_USE(Name, params, args) gl.Name = &tally##Name;
    PAVO_GL_CALLS(TALLY_USE)
#undef TALLY_USE
    gl.Color3f = &logColour;
    gl.LineWidth = &logWidth;
    gl.GenTextures = &tallyGenTextures;
    gl.TexImage2D = &tallyTexImage2D;
}

GlTally::~GlTally() {
    pavo::detail::gl = saved;
    colourLog = {};
    widthLog = {};
}

long GlTally::count(std::string_view name) const {
    for (int i = 0; i < kEntries; ++i)
        if (name == kNames[i]) return counts[i];
    // Tells an unknown name from a call never made, which gives 0.
    return -1;
}

const std::vector<int>& GlTally::colours() const { return colourLog; }
const std::vector<int>& GlTally::widths() const { return widthLog; }

}  // namespace sarntest
