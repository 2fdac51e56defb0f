#include "sarn/reactive/detail/value.h"

#include <algorithm>
#include <cstddef>

#include "reactive/detail/engine_scope.h"
#include "sarn/graphics/Fail.h"

namespace sarn::detail {

namespace {
// The thunks being evaluated, innermost last. Its first entries are in place
// and it has no destructor: a thread-local object with one registers it when
// first touched, which takes memory that may be just what has run out (the C
// library then ends the program without the failure's line). A longer stack
// is on the heap while it is in use and given back when it empties.
class ForceStack {
public:
    std::size_t size() const noexcept { return size_; }
    ThunkBase* back() const noexcept { return at_[size_ - 1]; }
    ThunkBase* operator[](std::size_t k) const noexcept { return at_[k]; }
    void push(ThunkBase* t) {
        if (size_ == cap_) grow();
        at_[size_++] = t;
    }
    void pop() noexcept {
        if (--size_ == 0 && at_ != inPlace_) shrink();
    }
    void resize(std::size_t n) noexcept {
        size_ = n;
        if (n == 0 && at_ != inPlace_) shrink();
    }

private:
    static constexpr std::size_t kInPlace = 32;
    void grow() {
        // The first push on a thread finds no stack at all (a constant
        // initial value cannot point into the thread's own storage).
        if (!at_) {
            at_ = inPlace_;
            cap_ = kInPlace;
            return;
        }
        const std::size_t cap = cap_ * 2;
        auto* more = new ThunkBase*[cap];
        std::copy(at_, at_ + size_, more);
        if (at_ != inPlace_) delete[] at_;
        at_ = more;
        cap_ = cap;
    }
    void shrink() noexcept {
        delete[] at_;
        at_ = inPlace_;
        cap_ = kInPlace;
    }
    ThunkBase* inPlace_[kInPlace] = {};
    ThunkBase** at_ = nullptr;
    std::size_t size_ = 0, cap_ = 0;
};
thread_local constinit ForceStack forceStack;
}  // namespace

void rethrow(const ThunkBase* t) { std::rethrow_exception(t->error); }

void force(ThunkBase* t) {
    if (t->state == ThunkBase::Done || t->state == ThunkBase::Failed) return;
    if (t->state == ThunkBase::Running) failLoop();
    EngineScope scope;
    ForceStack& st = forceStack;
    const std::size_t base = st.size();
    // Every thunk on the stack is kept alive by the one below it (which
    // holds it as an input) and the bottom one by our caller.
    st.push(t);
    t->state = ThunkBase::Running;
    while (st.size() > base) {
        ThunkBase* top = st.back();
        try {
            ThunkBase* d = top->need();
            if (d) {
                if (d->state == ThunkBase::Running) failLoop();
                st.push(d);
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
        st.pop();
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
