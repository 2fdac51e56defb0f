#include "sarn/reactive/detail/core.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace sarn::detail {

namespace {

// Objects whose last reference went while another object was being deleted.
thread_local RcObj* deadHead = nullptr;
thread_local bool tearingDown = false;

thread_local std::vector<ThunkBase*>* forceStackPtr = nullptr;
std::vector<ThunkBase*>& forceStack() {
    if (!forceStackPtr) forceStackPtr = new std::vector<ThunkBase*>();
    return *forceStackPtr;
}

// Free lists by size in steps of 16 bytes, up to 512 bytes.
constexpr std::size_t kStep = 16, kClasses = 32;
struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* freeLists[kClasses] = {};
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every object gets its own allocation, so that a use
// after free is caught.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* RcObj::operator new(std::size_t size) {
    const std::size_t c = (size + kStep - 1) / kStep;
    if (!kPooled || c >= kClasses) return ::operator new(size);
    FreeBlock*& head = freeLists[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    // Carve a slab of blocks of this size; slabs are kept for the program's
    // life and their blocks reused.
    constexpr std::size_t kPerSlab = 256;
    const std::size_t bytes = c * kStep;
    char* slab = static_cast<char*>(::operator new(bytes * kPerSlab));
    for (std::size_t i = 1; i < kPerSlab; ++i) {
        FreeBlock* b = reinterpret_cast<FreeBlock*>(slab + i * bytes);
        b->next = head;
        head = b;
    }
    return slab;
}

void RcObj::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = (size + kStep - 1) / kStep;
    if (!kPooled || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = freeLists[c];
    freeLists[c] = b;
}

void RcObj::destroy(RcObj* o) noexcept {
    if (tearingDown) {
        o->nextDead_ = deadHead;
        deadHead = o;
        return;
    }
    tearingDown = true;
    delete o;
    while (RcObj* p = deadHead) {
        deadHead = p->nextDead_;
        delete p;
    }
    tearingDown = false;
}

void force(ThunkBase* t) {
    if (t->state == ThunkBase::Done || t->state == ThunkBase::Failed) return;
    if (t->state == ThunkBase::Running) failLoop();
    std::vector<ThunkBase*>& st = forceStack();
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
                if (d->state == ThunkBase::Running) failLoop();
                d->state = ThunkBase::Running;
                st.push_back(d);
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

void collectRings(RcObj* root) {
    // Past this many objects the look is given up: what was dropped then
    // reaches far into the live world, and is only kept longer.
    constexpr std::size_t kMaxObjects = std::size_t(1) << 18;
    struct Node {
        RcObj* obj;
        std::int64_t outside;  // references not accounted for by an edge
        std::size_t first, last;  // its edges in `targets`
        bool live = false;
    };
    std::vector<Node> nodes;
    std::unordered_map<RcObj*, std::size_t> index;
    std::vector<RcObj*> out;
    std::vector<std::size_t> targets;
    auto visit = [&](RcObj* o) {
        auto [it, fresh] = index.try_emplace(o, nodes.size());
        if (fresh) nodes.push_back(Node{o, static_cast<std::int64_t>(o->refs()), 0, 0});
        return it->second;
    };
    visit(root);
    nodes[0].outside -= 1;  // the caller's own reference
    // Every object reachable from root, each edge taking one reference off
    // its target's count.
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (nodes.size() > kMaxObjects) return;
        out.clear();
        nodes[n].obj->edges(out);
        nodes[n].first = targets.size();
        for (RcObj* o : out) {
            const std::size_t t = visit(o);
            nodes[t].outside -= 1;
            targets.push_back(t);
        }
        nodes[n].last = targets.size();
    }
    // What is referenced from outside, and all it reaches, stays.
    std::vector<std::size_t> work;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].outside > 0) {
            nodes[n].live = true;
            work.push_back(n);
        }
    while (!work.empty()) {
        const Node& n = nodes[work.back()];
        work.pop_back();
        for (std::size_t e = n.first; e < n.last; ++e) {
            Node& t = nodes[targets[e]];
            if (!t.live) {
                t.live = true;
                work.push_back(targets[e]);
            }
        }
    }
    // The rest only refer to one another. Hold each while all of them let go
    // of their references, then let them go.
    std::vector<RcObj*> dead;
    for (const Node& n : nodes)
        if (!n.live) dead.push_back(n.obj);
    if (dead.empty()) return;
    for (RcObj* o : dead) o->retain();
    for (RcObj* o : dead) o->unlink();
    for (RcObj* o : dead) o->release();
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
