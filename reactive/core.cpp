/*
 * Evaluates pending values on an explicit stack, deletes objects through a queue, and raises the
 * failures for self-dependence and for streams that end. The stack and the queue are per thread,
 * and calls to force or destroy made from inside another share them, so a long chain costs heap
 * space instead of call depth.
 */
#include "reactive/detail/core.h"

#include <cstring>
#include <string>
#include <vector>

namespace sarn::detail {

namespace {

struct Teardown {
    std::vector<RcObj*> queue;
    bool active = false;
};
Teardown& teardown() {
    static thread_local Teardown t;
    return t;
}

std::vector<ThunkBase*>& forceStack() {
    static thread_local std::vector<ThunkBase*> s;
    return s;
}

}  // namespace

void RcObj::destroy(RcObj* o) noexcept {
    Teardown& t = teardown();
    // A destructor that destroys another object lands here and only queues it. If A's deletion
    // destroys B and B's destroys C, the outermost call deletes all three in turn, never one
    // inside another.
    if (t.active) {
        t.queue.push_back(o);
        return;
    }
    t.active = true;
    delete o;
    while (!t.queue.empty()) {
        RcObj* p = t.queue.back();
        t.queue.pop_back();
        delete p;
    }
    t.active = false;
}

void force(ThunkBase* t) {
    if (t->state == ThunkBase::Done || t->state == ThunkBase::Failed) return;
    if (t->state == ThunkBase::Running) failLoop();
    std::vector<ThunkBase*>& st = forceStack();
    // need() or run() may read a value and so enter force again on the same stack; base marks
    // where this call's entries begin.
    const std::size_t base = st.size();
    // Every thunk on the stack is kept alive by the one below it (which
    // holds it as an input) and the bottom one by our caller.
    t->state = ThunkBase::Running;
    st.push_back(t);
    while (st.size() > base) {
        ThunkBase* top = st.back();
        try {
            ThunkBase* d = top->need();
            if (d) {
                // A running input is already waiting further down, so the chain has come back to
                // itself.
                if (d->state == ThunkBase::Running) failLoop();
                d->state = ThunkBase::Running;
                st.push_back(d);
                // Once d finishes, top is asked again: it names its next input, runs, or takes on
                // d's failure, which need() raises.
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
            // Entries below base belong to an outer force.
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
    const char* op;
    const char* place;
    const char* what;
};
// Where each operation that can meet the end of a finite stream is defined.
constexpr Place places[] = {
    {"switch", "Sarn:(214,1)-(218,47)", "function switch"},
    {"untilB", "Sarn:(201,1)-(206,47)", "function untilB"},
    {"withElem", "Sarn:(287,1)-(290,41)", "function withElem"},
    {"snapshot", "Sarn:(305,3)-(306,31)", "function snapshot"},
    {"zipWith'", "Sarn:(296,1)-(296,55)", "function zipWith'"},
    {"integral", "Sarn:(372,1)-(374,59)", "function genIntegral"},
    {"at", "Sarn:(98,1)-(99,42)", "function at"},
};
}  // namespace

void failEnd(std::string_view op) {
    for (const Place& p : places)
        if (op == p.op) pavo::patternFail(p.place, p.what);
    // An operation absent from the table is reported under its own name.
    pavo::patternFail("Sarn", op);
}

std::exception_ptr endFailure(std::string_view op) {
    try {
        failEnd(op);
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace sarn::detail
