#include "sarn/reactive/detail/value.h"

#include <vector>

#include "reactive/detail/engine_scope.h"
#include "sarn/graphics/Fail.h"

namespace sarn::detail {

namespace {
// The thunks being evaluated, innermost last: made on the thread's first
// evaluation and given back when the thread ends (rc.cpp). Held through a
// plain pointer, not as a thread-local object with a destructor: such an
// object registers its destructor when first touched, which takes memory
// that may be just what has run out, and the C library then ends the program
// without the failure's line.
thread_local constinit std::vector<ThunkBase*>* stackPtr = nullptr;
std::vector<ThunkBase*>& forceStack() {
    if (!stackPtr) {
        stackPtr = new std::vector<ThunkBase*>();
        watchThreadEnd();
    }
    return *stackPtr;
}
}  // namespace

void dropForceStack() noexcept {
    delete stackPtr;
    stackPtr = nullptr;
}

void rethrow(const ThunkBase* t) { std::rethrow_exception(t->error); }

void force(ThunkBase* t) {
    if (t->state == ThunkBase::Done || t->state == ThunkBase::Failed) return;
    if (t->state == ThunkBase::Running) failLoop();
    EngineScope scope;
    std::vector<ThunkBase*>& st = forceStack();
    const std::size_t base = st.size();
    // Every thunk on the stack is kept alive by the one below it (which
    // holds it as an input) and the bottom one by our caller.
    st.push_back(t);
    t->state = ThunkBase::Running;
    while (st.size() > base) {
        ThunkBase* top = st.back();
        try {
            ThunkBase* d = top->need();
            if (d) {
                if (d->state == ThunkBase::Running) failLoop();
                st.push_back(d);
                d->state = ThunkBase::Running;
                continue;
            }
            top->run();
            top->state = ThunkBase::Done;
        } catch (const pavo::Failure&) {
            top->error = std::current_exception();
            top->state = ThunkBase::Failed;
        } catch (...) {
            // Not a failure of the language: unwind everything still running.
            for (std::size_t i = base; i < st.size(); ++i) st[i]->state = ThunkBase::Pending;
            st.resize(base);
            throw;
        }
        top->drop();
        st.pop_back();
    }
}

void failLoop() {
    pavo::fail("Sarn: a behaviour needs its own value at the sample being computed (<<loop>>)");
}

namespace {
struct Place {
    const char* place;
    const char* what;
};
#define SARN_END_FAILURE_PLACE(name, place, what) {place, what},
// Indexed by Op: made from the same table, so the two cannot disagree.
constexpr Place places[] = {SARN_END_FAILURES(SARN_END_FAILURE_PLACE)};
#undef SARN_END_FAILURE_PLACE
}  // namespace

void failEnd(Op op) {
    const Place& p = places[static_cast<int>(op)];
    pavo::patternFail(p.place, p.what);
}

std::exception_ptr endFailure(Op op) {
    try {
        failEnd(op);
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace sarn::detail
