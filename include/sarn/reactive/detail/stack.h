// Deep definitions in bounded stack.
//
// Applying a behaviour and reaching its elements recurse once per level of
// its definition: a switch applies its operand, which applies its own, and a
// merge reaches its operands' elements, which reach theirs. A fold over a
// user's list builds definitions as deep as the list is long, so that depth
// is the user's, not the engine's. Rewritten as worklists, every operator's
// apply and make would need its own machinery and would have to keep the
// order in which users' functions run; instead the recursion stays as it is
// and goes on, when the thread's stack runs low, on a stack segment of the
// engine's own, for as deep as memory allows.
//
// The points every such recursion passes through (reaching a cell's next
// element, applying an operand) ask withStack: one compare of the frame's
// address against a per-thread floor while there is room.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace sarn::detail {

// The lowest address at which a guarded call may start on the stack the
// thread is running on: below it, the room left (for the call's own
// frames, a user's function and an exception being thrown) is too little.
// The highest address until the thread's first guarded call has looked.
extern constinit thread_local std::uintptr_t stackFloor;

inline bool stackLow() noexcept {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stackFloor;
}

// Calls f(arg) on a fresh stack segment (or here, where there is room after
// all); an exception f raises is raised again here. Raises std::bad_alloc
// when no segment can be had.
void runOnFreshStack(void (*f)(void*), void* arg);

// f(), on a fresh stack segment when this one runs low.
template <class F>
decltype(auto) withStack(F&& f) {
    using R = std::invoke_result_t<F&>;
    if (!stackLow()) [[likely]]
        return f();
    if constexpr (std::is_void_v<R>) {
        runOnFreshStack([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &f);
    } else {
        std::optional<R> r;
        auto g = [&] { r.emplace(f()); };
        runOnFreshStack([](void* p) { (*static_cast<decltype(g)*>(p))(); }, &g);
        return R(std::move(*r));
    }
}

}  // namespace sarn::detail
