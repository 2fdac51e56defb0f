// The engine's own calls into streams and pending values mark themselves, so
// that rings are looked for only between them, never while an object that
// is being worked on is held by nothing but the stack.
#pragma once

#include <cstdint>

#include "sarn/reactive/detail/rc.h"

namespace sarn::detail {

// How deep engine calls are nested, and when the next look for rings is due:
// a count of objects made, or at once when lookWanted is set.
inline thread_local int engineDepth = 0;
inline thread_local std::int64_t lookDueAt = 1 << 18;
inline thread_local bool lookWanted = false;

void lookForRings() noexcept;
// Asks to hear of the thread's end (rc.cpp), where its lists are given back;
// then gives back the thread's stack of values being evaluated (value.cpp).
void watchThreadEnd() noexcept;
void dropForceStack() noexcept;

class EngineScope {
public:
    EngineScope() noexcept { ++engineDepth; }
    ~EngineScope() {
        if (--engineDepth == 0 && (lookWanted || RcObj::made() >= lookDueAt)) lookForRings();
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
};

}  // namespace sarn::detail
