// Reference counting for the engine's objects: cells, pending values and the
// other pieces of a stream.
//
// Counting frees everything that is not part of a ring. Rings come from
// definitions through themselves: the open end of such a stream owns the
// producer that holds, through its inputs, a position in that same stream
// (and from an endless list, a ring of cells by construction). Every such
// open end, and every such list, is registered as a place a ring may pass
// through. So is every pending value that holds a position in a stream it
// has not reached yet: an element left unread may hold, through it, the very
// stream it is an element of, in a ring that passes through no open end. Now and then (at
// hand-overs, and after enough new objects) trial deletion looks at all they reach: whatever is
// held only from inside that part is freed. Every object reports what it holds (edges) and can let
// go of it (unlink); that is all the collector needs to know of it.
//
// No teardown recurses once per object: a chain of any length is freed by
// one loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace sarn::detail {

class RcObj {
public:
    RcObj() noexcept {
        ++live_;
        ++made_;
    }
    RcObj(const RcObj&) = delete;
    RcObj& operator=(const RcObj&) = delete;
    virtual ~RcObj();

    // How many engine objects exist: what a long run must keep flat.
    static std::int64_t live() noexcept { return live_; }
    static std::int64_t made() noexcept { return made_; }

    // Cells and pending values are made and freed at every sample: they come
    // from per-size free lists rather than the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Counting is not part of an object's value: a node, immutable once
    // made, is counted through pointers to const.
    void retain() const noexcept { ++rc_; }
    void release() const noexcept {
        if (--rc_ == 0) destroy(const_cast<RcObj*>(this));
    }
    std::uint32_t refs() const noexcept { return rc_; }

    // Appends the objects this one holds a reference on, once per reference
    // held. An object may leave some out (it is then only kept longer), but
    // must never name one it does not hold.
    virtual void edges(std::vector<RcObj*>&) const {}
    // Lets go of everything edges() names; called only on objects that no
    // one outside the ring being freed can reach.
    virtual void unlink() noexcept {}

    // Frees every ring that no one outside it holds, now.
    static void collectRings() noexcept;
    // Registers o as a place a ring may pass through, for as long as it lives.
    // Raises std::bad_alloc, registering nothing, when memory is out.
    static void mayBeRing(RcObj* o);
    // Asks for that at the next moment when no engine operation is running:
    // called where a ring may just have been let go.
    static void lookSoon() noexcept;
    // The same where a reference on `dropped` is let go, unless it holds no
    // other object: letting go of such an object can leave no ring behind
    // (a switch handed over from a constant, as a mouse position or a
    // velocity is at every change). Null asks nothing.
    static void lookSoonAfter(const RcObj* dropped);

private:
    friend class Collector;
    static void destroy(RcObj* o) noexcept;

    mutable std::uint32_t rc_ = 0;
    std::int32_t slot_ = -1;  // place among the registered objects, or -1
    // While an object waits to be deleted, its link in the queue of objects to
    // delete; while the collector looks, its index and mark there. Never both.
    union {
        RcObj* nextDead_ = nullptr;
        struct {
            std::uint32_t trial_;
            std::uint8_t colour_;
        };
    };
    static inline thread_local std::int64_t live_ = 0;
    static inline thread_local std::int64_t made_ = 0;
};

// Something that knows, while it lives, an object a ring may pass through:
// the producer of a stream defined through itself knows the open cell that
// owns it.
class RingSource {
public:
    // Raises std::bad_alloc when memory is out.
    RingSource();
    virtual ~RingSource();
    RingSource(const RingSource&) = delete;
    RingSource& operator=(const RingSource&) = delete;
    virtual RcObj* ringMember() const noexcept = 0;

private:
    friend class Collector;
    RingSource* prev_ = nullptr;
    RingSource* next_ = nullptr;
};

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
    noexcept : p_(o.get()) {
        if (p_) p_->retain();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& o)
    noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }
    Ref& operator=(const Ref& o) noexcept {
        if (o.p_) o.p_->retain();
        T* old = p_;
        p_ = o.p_;
        if (old) old->release();
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    void reset() noexcept {
        T* old = p_;
        p_ = nullptr;
        if (old) old->release();
    }
    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Gives up ownership without releasing.
    T* detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.p_ = p;
        return r;
    }

private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> makeRef(A&&... a) {
    return Ref<T>(new T(std::forward<A>(a)...));
}

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept {
    return a.get() == b.get();
}

// An object the collector must hear of, from a pointer that may be to const.
inline RcObj* edgeOf(const RcObj* o) noexcept { return const_cast<RcObj*>(o); }

}  // namespace sarn::detail
