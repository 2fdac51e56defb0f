// The engine's own calls into streams and pending values mark themselves, so
// that rings are looked for only between them, never while an object that
// is being worked on is held by nothing but the stack.
#pragma once

namespace sarn::detail {

class EngineScope {
public:
    EngineScope() noexcept;
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
};

}  // namespace sarn::detail
