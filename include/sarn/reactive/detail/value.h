// Pending values: a value of the language is either known or a shared
// computation that runs once, when somebody first reads it.
//
// Nothing recurses once per pending value: reading the end of a long chain
// (element 1,000,000 of an integral whose steps all waited) evaluates the
// chain with one explicit stack (force).
#pragma once

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "sarn/reactive/detail/inputs.h"
#include "sarn/reactive/detail/rc.h"

namespace sarn::detail {

// ---- failures of the language ---------------------------------------------------

// Reaching a stream element while that very element is being made, or reading
// a value while it is being computed: a definition that needs its own present
// value.
[[noreturn]] void failLoop();

// The operations that can meet the end of a finite stream, each with the
// place of its definition and the name that its pattern failure gives: one
// table, from which both the names below and the texts are made.
#define SARN_END_FAILURES(X)                                     \
    X(Switch, "Sarn:(214,1)-(218,47)", "function switch")        \
    X(UntilB, "Sarn:(201,1)-(206,47)", "function untilB")        \
    X(WithElem, "Sarn:(287,1)-(290,41)", "function withElem")    \
    X(Snapshot, "Sarn:(305,3)-(306,31)", "function snapshot")    \
    X(ZipWith, "Sarn:(296,1)-(296,55)", "function zipWith'")     \
    X(Integral, "Sarn:(372,1)-(374,59)", "function genIntegral") \
    X(At, "Sarn:(98,1)-(99,42)", "function at")

#define SARN_END_FAILURE_NAME(name, place, what) name,
enum class Op : unsigned char { SARN_END_FAILURES(SARN_END_FAILURE_NAME) };
#undef SARN_END_FAILURE_NAME

// The pattern failure of `op` meeting the end of a finite stream.
[[noreturn]] void failEnd(Op op);
// The same failure, caught, to be kept in a value.
std::exception_ptr endFailure(Op op);

// ---- pending values -----------------------------------------------------------------

class ThunkBase : public RcObj {
public:
    enum State : unsigned char { Pending, Running, Done, Failed };
    State state = Pending;
    std::exception_ptr error;

    // The next input that must be evaluated before run() can proceed, or
    // null once all that run() will use are evaluated. Called again after
    // each such input is done. Raises the Failure of an input it needs that
    // failed. May reach streams.
    virtual ThunkBase* need() = 0;
    // Computes the value; every input need() named is evaluated.
    virtual void run() = 0;
    // Lets go of the inputs once the value (or failure) is known.
    virtual void drop() noexcept = 0;
    // The objects the inputs hold, as edges().
    virtual void inputEdges(std::vector<RcObj*>&) const {}
    // Computes the value now if that can be told from computing it later by
    // no one: an operation of the system's own that can neither fail nor
    // trace, whose inputs are all known. True when the value is known.
    virtual bool settle() noexcept { return state == Done; }

protected:
    // settle() of a safe computation: its value now, where ready() says
    // the inputs it takes are known.
    template <class Ready>
    bool settleWhen(Ready ready) noexcept {
        if (state == Pending && ready()) {
            run();
            state = Done;
            drop();
        }
        return state == Done;
    }
};

// Evaluates t and everything it needs. Afterwards t is Done or Failed.
void force(ThunkBase* t);

[[noreturn]] void rethrow(const ThunkBase* t);

template <class T>
class Lazy;

// The references a plain value holds: an event's occurrence holds its
// carried value.
template <class T>
void valueEdges(std::vector<RcObj*>&, const T&) {}
template <class T>
void valueEdges(std::vector<RcObj*>& out, const std::optional<Lazy<T>>& o) {
    if (o) o->edges(out);
}

template <class T>
class Thunk : public ThunkBase {
public:
    std::optional<T> value;
    // A value that only stands for another (an element of a stream, reached
    // when read) says which, doing the reaching: sets `to` and gives null, or
    // gives a value to compute first. The default stands for nothing.
    virtual ThunkBase* forward(const Lazy<T>*& to) {
        to = nullptr;
        return nullptr;
    }
    const T& get() {
        if (state != Done) {
            force(this);
            if (state == Failed) rethrow(this);
        }
        return *value;
    }
    void edges(std::vector<RcObj*>& out) const override {
        inputEdges(out);
        if (value) valueEdges(out, *value);
    }
    void unlink() noexcept override {
        drop();
        value.reset();
    }
};

// A pending value whose inputs are Self::inputs() (see inputs.h): listed to
// the collector, and let go of once the value is known, here for all.
template <class T, class Self>
class ThunkOn : public Thunk<T> {
public:
    void drop() noexcept final { dropInputsOf(static_cast<Self&>(*this)); }
    void inputEdges(std::vector<RcObj*>& out) const final {
        inputEdgesOf(static_cast<const Self&>(*this), out);
    }
};

template <class T>
class FailedThunk final : public Thunk<T> {
public:
    explicit FailedThunk(std::exception_ptr e) {
        this->state = ThunkBase::Failed;
        this->error = std::move(e);
    }
    ThunkBase* need() override { return nullptr; }
    void run() override {}
    void drop() noexcept override {}
};

// A value that is either known or pending (a shared thunk). Copies share the
// pending computation, so it runs once for all of them.
template <class T>
class Lazy {
public:
    Lazy() = default;
    Lazy(T v) : known_(std::move(v)) {}
    explicit Lazy(Ref<Thunk<T>> t) : thunk_(std::move(t)) {}
    static Lazy failed(std::exception_ptr e) {
        return Lazy(Ref<Thunk<T>>(new FailedThunk<T>(std::move(e))));
    }

    bool empty() const { return !known_ && !thunk_; }
    // Known and not failed.
    bool known() const {
        return known_.has_value() || (thunk_ && thunk_->state == ThunkBase::Done);
    }
    bool failed() const { return !known_ && thunk_ && thunk_->state == ThunkBase::Failed; }
    // The computation still to be run, or null.
    Thunk<T>* pending() const {
        return (!known_ && thunk_ &&
                (thunk_->state == ThunkBase::Pending || thunk_->state == ThunkBase::Running))
                   ? thunk_.get()
                   : nullptr;
    }

    void edges(std::vector<RcObj*>& out) const {
        if (thunk_) out.push_back(thunk_.get());
        if (known_) valueEdges(out, *known_);
    }

    // The value, computing it first if needed; raises its failure.
    const T& get() const {
        if (known_) return *known_;
        return thunk_->get();
    }

    // The known value, moved out of a value that is about to go (a copy of
    // the thunk's, which others may share).
    T take() && {
        if (known_) return std::move(*known_);
        return thunk_->get();
    }

    // For need(): the input's thunk while it is pending, null when it is
    // known; raises when it failed.
    ThunkBase* needed() const {
        if (known_) return nullptr;
        switch (thunk_->state) {
        case ThunkBase::Done: return nullptr;
        case ThunkBase::Failed: rethrow(thunk_.get());
        default: return thunk_.get();
        }
    }

    // Replaces a finished computation by its value, letting go of the thunk.
    void compact() {
        if (thunk_ && thunk_->state == ThunkBase::Done) {
            known_.emplace(*thunk_->value);
            thunk_.reset();
        }
    }

private:
    std::optional<T> known_;
    Ref<Thunk<T>> thunk_;
};

}  // namespace sarn::detail
