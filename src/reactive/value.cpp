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
    ThunkBase* back() const noexcept { return data()[size_ - 1]; }
    ThunkBase* operator[](std::size_t k) const noexcept { return data()[k]; }
    void push(ThunkBase* t) {
        if (size_ == cap_) grow();
        data()[size_++] = t;
    }
    void pop() noexcept {
        if (--size_ == 0) shrink();
    }
    void resize(std::size_t n) noexcept {
        size_ = n;
        if (n == 0) shrink();
    }

private:
    static constexpr std::size_t kInPlace = 32;
    ThunkBase* const* data() const noexcept { return heap_ ? heap_ : inPlace_; }
    ThunkBase** data() noexcept { return heap_ ? heap_ : inPlace_; }
    void grow() {
        const std::size_t cap = cap_ * 2;
        auto* more = new ThunkBase*[cap];
        std::copy(data(), data() + size_, more);
        delete[] heap_;
        heap_ = more;
        cap_ = cap;
    }
    void shrink() noexcept {
        delete[] heap_;
        heap_ = nullptr;
        cap_ = kInPlace;
    }
    ThunkBase* inPlace_[kInPlace] = {};
    ThunkBase** heap_ = nullptr;
    std::size_t size_ = 0, cap_ = kInPlace;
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
