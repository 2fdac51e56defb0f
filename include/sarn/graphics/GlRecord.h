// The recording backend of the GL seam, for tests.
//
// While a GlRecording is alive every GL call of the window layer is appended
// to its list instead of reaching OpenGL; the list holds each call's name and
// its numeric arguments (single-precision arguments kept exactly).
//
// The drawing code closes what it opened (glEnd, glPopMatrix, glPopAttrib,
// glDisable of its texture) from destructors, also while a failure unwinds.
// The recorder allocates everything such a close needs when it records the
// opening call, so recording a close never allocates and never throws: a
// recording that runs out of memory passes std::bad_alloc on with every
// opened primitive closed in its list.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <string>
#include <vector>

namespace pavo {

struct GlCall {
    std::string name;          // "glVertex3f", "gluOrtho2D", ...
    std::vector<double> args;  // in call order; enums and masks as numbers
    bool operator==(const GlCall&) const = default;
};

// "glVertex3f(50,0,0)": handy in assertion messages.
std::string toString(const GlCall& c);
std::string toString(const std::vector<GlCall>& calls);

class GlRecording {
public:
    GlRecording();   // starts recording
    ~GlRecording();  // restores the table that was in force before
    GlRecording(const GlRecording&) = delete;
    GlRecording& operator=(const GlRecording&) = delete;

    const std::vector<GlCall>& calls() const;
    void clear();
    // The arguments of every glVertex3f recorded, as (x, y, z).
    std::vector<std::vector<double>> vertices() const;
};

}  // namespace pavo
