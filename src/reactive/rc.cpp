#include "sarn/reactive/detail/rc.h"

#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <new>

#include "reactive/detail/engine_scope.h"
#include "sarn/graphics/detail/pool.h"

namespace sarn::detail {

namespace {

// The engine runs on the program's one thread (Sarn.h): nothing here takes a
// lock. The state is per thread only so that it is made when first used and
// given back when the thread that used it ends, with a last look for rings.
// None of it has a destructor: a thread-local object with one registers it
// when first touched, and that takes memory, which may be what has just run
// out; the C library then ends the program without the failure's line. The
// thread's end is heard of through a thread-specific key instead, whose
// registration needs no memory.

// Objects whose last reference went while another object was being deleted.
thread_local RcObj* deadHead = nullptr;
thread_local bool tearingDown = false;

// The objects registered as places a ring may pass through, and the sources
// that know one each. The list is never freed while it holds any: it lives as
// long as the thread's objects may.
thread_local std::vector<RcObj*>* rootsPtr = nullptr;
thread_local RingSource* sources = nullptr;

// A thread that ends looks once more.
void threadEnds(void*) noexcept;
pthread_key_t threadEndKey() noexcept {
    static const pthread_key_t key = [] {
        pthread_key_t k{};
        (void)pthread_key_create(&k, &threadEnds);
        return k;
    }();
    return key;
}
thread_local bool endWatched = false;
std::vector<RcObj*>& registered() {
    if (!rootsPtr) {
        rootsPtr = new std::vector<RcObj*>();
        watchThreadEnd();
    }
    return *rootsPtr;
}
// A look costs about as much as what it visits: the next one waits until at
// least that many new objects were made (and kFirstLook at the least; a
// hand-over asks for one sooner, after kSoonLook), which keeps the cost per
// object made constant.
constexpr std::int64_t kFirstLook = 1 << 18, kSoonLook = 64;
thread_local std::int64_t madeAtLook = 0;
thread_local std::int64_t lastSeen = 0;
thread_local bool collecting = false;

// The collector's working lists, kept from one look to the next: a hand-over
// asks for a look every few samples, and growing fresh lists each time cost
// about as much as the look itself. Freed when the thread ends; a look after
// that (the program's last) uses lists of its own.
struct Scratch {
    std::vector<RcObj*> roots, seen, out, dead, held;
    std::vector<std::uint32_t> first, targets, work;
    std::vector<std::int64_t> outside;
    std::vector<char> live;
};
thread_local Scratch* scratchPtr = nullptr;
thread_local bool threadEnded = false;

bool timeToLook(std::int64_t made) {
    const std::int64_t since = made - madeAtLook;
    return since >= std::max(kFirstLook, lastSeen) ||
           (lookWanted && since >= std::max(kSoonLook, lastSeen));
}

enum Colour : std::uint8_t { Black = 0, Gray = 1 };

}  // namespace

// From the graphics layer's per-size free lists (each object its own
// allocation under AddressSanitizer, so that a use after free is caught).
void* RcObj::operator new(std::size_t size) { return pavo::detail::poolAllocate(size); }

void RcObj::operator delete(void* p, std::size_t size) noexcept { pavo::detail::poolFree(p, size); }

RcObj::~RcObj() {
    --live_;
    if (slot_ >= 0) {
        // Registered, so the list exists (it goes only once empty).
        std::vector<RcObj*>& s = *rootsPtr;
        RcObj* last = s.back();
        s[static_cast<std::size_t>(slot_)] = last;
        last->slot_ = slot_;
        s.pop_back();
        slot_ = -1;
    }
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

// A thread whose end cannot be watched (no key left) keeps its lists.
void watchThreadEnd() noexcept {
    if (!endWatched) endWatched = pthread_setspecific(threadEndKey(), &endWatched) == 0;
}

void RcObj::mayBeRing(RcObj* o) {
    if (o->slot_ >= 0) return;
    // Pending values register at every sample: the list's first making stays
    // off this path. Pushed first, so that memory running out registers
    // nothing.
    std::vector<RcObj*>& s = rootsPtr ? *rootsPtr : registered();
    s.push_back(o);
    o->slot_ = static_cast<std::int32_t>(s.size() - 1);
}

RingSource::RingSource() {
    (void)registered();
    next_ = sources;
    if (sources) sources->prev_ = this;
    sources = this;
}

RingSource::~RingSource() {
    if (prev_)
        prev_->next_ = next_;
    else
        sources = next_;
    if (next_) next_->prev_ = prev_;
}

// Trial deletion over everything the registered objects reach: each
// reference from inside that part is taken off a copy of its target's
// count; what keeps a count above zero is held from outside, and it and all
// it reaches stay; the rest is held only from inside and is freed.
class Collector {
public:
    // Frees what it finds; gives how many objects that was. A look that
    // runs out of memory for its lists frees nothing and leaves everything
    // as it was: a later one will do.
    static std::size_t run() noexcept {
        if (collecting || tearingDown) return 0;
        madeAtLook = RcObj::made();
        lookWanted = false;
        // Nothing registered and no list: a look at program end, after the
        // thread's end freed the list, must not make a new one to keep.
        if (!rootsPtr && !sources) return 0;
        Scratch own;
        if (!threadEnded && !scratchPtr) {
            scratchPtr = new (std::nothrow) Scratch();
            if (!scratchPtr) return 0;
        }
        Scratch& s = threadEnded ? own : *scratchPtr;
        collecting = true;
        std::size_t freed = 0;
        try {
            freed = look(s);
        } catch (const std::bad_alloc&) {
            for (RcObj* o : s.seen) {
                o->colour_ = Black;
                o->trial_ = 0;
            }
            for (RcObj* o : s.held) o->release();
            s.held.clear();
        }
        // Leave no pointers to freed objects behind in the kept lists, where
        // a leak check would take them for references.
        for (std::vector<RcObj*>* v : {&s.roots, &s.seen, &s.out, &s.dead}) {
            std::fill(v->begin(), v->end(), nullptr);
            v->clear();
        }
        collecting = false;
        return freed;
    }

private:
    static std::size_t look(Scratch& s) {
        std::vector<RcObj*>& roots = s.roots;
        roots.clear();
        if (rootsPtr) roots.assign(rootsPtr->begin(), rootsPtr->end());
        for (RingSource* r = sources; r; r = r->next_)
            if (RcObj* o = r->ringMember()) roots.push_back(o);
        if (roots.empty()) return 0;
        // Hold the roots while looking, so that none goes meanwhile.
        s.held.reserve(roots.size());
        for (RcObj* o : roots) {
            o->retain();
            s.held.push_back(o);
        }
        // Everything the roots reach, each with the edges it names.
        std::vector<RcObj*>& seen = s.seen;
        std::vector<std::uint32_t>& first = s.first;
        std::vector<std::uint32_t>& targets = s.targets;
        std::vector<RcObj*>& out = s.out;
        seen.clear();
        first.assign(1, 0);
        targets.clear();
        auto visit = [&](RcObj* o) {
            if (o->colour_ != Gray) {
                seen.push_back(o);
                o->colour_ = Gray;
                o->trial_ = static_cast<std::uint32_t>(seen.size() - 1);
            }
            return o->trial_;
        };
        for (RcObj* r : roots) visit(r);
        for (std::size_t n = 0; n < seen.size(); ++n) {
            out.clear();
            seen[n]->edges(out);
            for (RcObj* t : out) targets.push_back(visit(t));
            first.push_back(static_cast<std::uint32_t>(targets.size()));
        }
        // Each reference from inside is taken off a copy of its target's
        // count (and our own hold off the roots').
        std::vector<std::int64_t>& outside = s.outside;
        outside.resize(seen.size());
        for (std::size_t n = 0; n < seen.size(); ++n) outside[n] = seen[n]->rc_;
        for (RcObj* r : roots) --outside[r->trial_];
        for (std::uint32_t t : targets) --outside[t];
        // Every reference an object names is one it holds, so no count goes
        // below zero (the sanitizer build, a Debug one, checks).
        for (std::size_t n = 0; n < seen.size(); ++n) assert(outside[n] >= 0);
        // What is referenced from outside, and all it reaches, stays.
        std::vector<char>& live = s.live;
        live.assign(seen.size(), 0);
        std::vector<std::uint32_t>& work = s.work;
        work.clear();
        work.reserve(seen.size());
        for (std::size_t n = 0; n < seen.size(); ++n)
            if (outside[n] > 0) {
                live[n] = 1;
                work.push_back(static_cast<std::uint32_t>(n));
            }
        while (!work.empty()) {
            const std::uint32_t n = work.back();
            work.pop_back();
            for (std::uint32_t e = first[n]; e < first[n + 1]; ++e)
                if (!live[targets[e]]) {
                    live[targets[e]] = 1;
                    work.push_back(targets[e]);
                }
        }
        std::vector<RcObj*>& dead = s.dead;
        dead.clear();
        dead.reserve(seen.size());
        // From here on nothing allocates: the look is decided.
        for (std::size_t n = 0; n < seen.size(); ++n) {
            seen[n]->colour_ = Black;
            seen[n]->trial_ = 0;
            if (!live[n]) dead.push_back(seen[n]);
        }
        lastSeen = static_cast<std::int64_t>(seen.size());
        lookDueAt = madeAtLook + std::max(kFirstLook, lastSeen);
        // Hold each dead object while all of them let go of their references,
        // then let them go; the roots' own hold goes last.
        for (RcObj* o : dead) o->retain();
        for (RcObj* o : dead) o->unlink();
        for (RcObj* o : dead) o->release();
        for (RcObj* o : s.held) o->release();
        s.held.clear();
        return dead.size();
    }

public:
    // Looks until a look frees nothing: a ring of nodes that a stream's
    // producer held (a carried behaviour) is free only once that stream's
    // own ring is.
    static void runAll() noexcept {
        while (run() > 0) {
        }
    }
};

void RcObj::collectRings() noexcept { Collector::runAll(); }

namespace {
// The thread's last look; then its lists go, the registered one if it holds
// nothing.
void endThread() noexcept {
    Collector::runAll();
    dropForceStack();
    threadEnded = true;
    delete scratchPtr;
    scratchPtr = nullptr;
    if (rootsPtr && rootsPtr->empty()) {
        delete rootsPtr;
        rootsPtr = nullptr;
    }
}
void threadEnds(void*) noexcept { endThread(); }
}  // namespace

void RcObj::lookSoon() noexcept { lookWanted = true; }

void RcObj::lookSoonAfter(const RcObj* dropped) {
    if (!dropped || lookWanted) return;
    std::vector<RcObj*> out;
    dropped->edges(out);
    if (!out.empty()) lookWanted = true;
}

void lookForRings() noexcept {
    if (timeToLook(RcObj::made())) Collector::run();
}

namespace {
// What is left when the program ends is looked at once more, so that a leak
// check sees only what is really held.
// The thread that ends the program (whose end no key hears of) ends here.
struct FinalLook {
    ~FinalLook() { endThread(); }
} finalLook;
}  // namespace

}  // namespace sarn::detail
