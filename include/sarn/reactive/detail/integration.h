// Forward-Euler integration over the sample times.
#pragma once

#include <utility>

#include "sarn/reactive/detail/lift.h"

namespace sarn::detail {

struct TimeStep {
    static constexpr bool safe = true;
    Time operator()(Time t1, Time t0) const { return t1 - t0; }
};

template <class T, class Add, class Scale>
struct EulerStep {
    Add add;
    Scale scale;
    // Safe when both add and scale are.
    static constexpr bool safe = isSafe<Add, T, T>() && isSafe<Scale, Time, T>();
    T operator()(const T& p, Time t1, Time t0, const T& a) const {
        const Time dt = t1 - t0;
        return add(p, scale(dt, a));
    }
    // The step's value from the value before p, the two times and the
    // integrand's sample a. A user's add or scale gets each argument as it
    // takes it (a Lazy parameter unevaluated), so that only what it uses is
    // computed.
    Lazy<T> of(const Lazy<T>& p, const Lazy<Time>& t1, const Lazy<Time>& t0,
               const Lazy<T>& a) const {
        if constexpr (requires {
                          typename Add::Component;
                          typename Scale::Component;
                      }) {
            // Componentwise add and scale (vecIntegral's) keep the pair's
            // components apart: reading one reads only that component of
            // the value before and of the integrand.
            const Lazy<Time> dt = safeApply<Time>(TimeStep{}, t1, t0);
            auto at = [&]<std::size_t I>() {
                const auto scaled =
                    safeApply<float>(typename Scale::Component{}, dt, component<I>(a));
                return safeApply<float>(typename Add::Component{}, component<I>(p), scaled);
            };
            return makePair(at.template operator()<0>(), at.template operator()<1>());
        } else if constexpr (safe)
            return applyVal<T>(*this, p, t1, t0, a);
        else
            return applyVal<T>(add, p, applyVal<T>(scale, safeApply<Time>(TimeStep{}, t1, t0), a));
    }
};

template <class T, class Add, class Scale>
class IntegralProd final : public ProducerOn<T, IntegralProd<T, Add, Scale>> {
public:
    // What it holds.
    auto inputs() { return std::tie(times_, integrand_, prev_, prevT_); }
    IntegralProd(T start, Add add, Scale scale, Ref<Cell<Time>> ts, Ref<Cell<T>> b)
        : start_(std::move(start)),
          step_{std::move(add), std::move(scale)},
          times_(std::move(ts)),
          integrand_(std::move(b)) {}

    Made make() override {
        Lazy<T> v;
        step(v);
        return makeRef<Cell<T>>(std::move(v));
    }
    // The next element's value. The stream never ends (its input's end
    // fails), so this is always true.
    // Run once per element: everything it calls is inlined into it.
    [[gnu::flatten]] bool step(Lazy<T>& out) {
        Cell<Time>* ct = times_.advance();
        if (!ct) failEnd(Op::Integral);
        if (first_) {
            first_ = false;
            prevT_ = ct->val;
            prev_ = Lazy<T>(start_);
            out = prev_;
            return true;
        }
        Cell<T>* ca = integrand_.advance();
        if (!ca) failEnd(Op::Integral);
        // A step that waited for its inputs is computed once they are known.
        settle(prev_);
        Lazy<T> v = step_.of(prev_, ct->val, prevT_, ca->val);
        prev_ = v;
        prevT_ = ct->val;
        out = std::move(v);
        return true;
    }

private:
    T start_;
    EulerStep<T, Add, Scale> step_;
    Cursor<Time> times_;
    Cursor<T> integrand_;
    bool first_ = true;
    Lazy<T> prev_;
    Lazy<Time> prevT_;
};

template <class T, class Add, class Scale>
struct IntegralNode final : NodeOn<T, IntegralNode<T, Add, Scale>> {
    IntegralNode(T start, Add add, Scale scale, Behavior<T> b)
        : start(std::move(start)),
          add(std::move(add)),
          scale(std::move(scale)),
          b(std::move(b)),
          quiet(nodeOf(this->b)->reachesQuietly()),
          share(EulerStep<T, Add, Scale>::safe && nodeOf(this->b)->shareable()) {}
    Ref<Cell<T>> apply(const InputStreams& i) const override {
        return makeHead<IntegralProd<T, Add, Scale>>(start, add, scale, i.times().head(),
                                                     streamOf(b, i));
    }
    std::unique_ptr<InlineLeaf> inlined(const InputStreams& i, Reading) const override {
        // Read by one tree alone: each element written into the one cell the
        // tree reads.
        return std::make_unique<StepLeaf<T, IntegralProd<T, Add, Scale>>>(
            start, add, scale, i.times().head(), streamOf(b, i));
    }
    // Reaching an element reaches the times and the integrand, and makes a
    // step pending or computes a safe one.
    bool reachesQuietly() const override { return quiet; }
    // Safe steps over a shareable integrand: two integrals of it are one.
    bool shareable() const override { return share; }
    auto inputs() { return std::tie(b); }
    T start;
    Add add;
    Scale scale;
    Behavior<T> b;
    // Known when the node is made, from what the integrand knows: asked of
    // a long chain of integrals, it is not asked down the chain.
    bool quiet;
    bool share;
};

}  // namespace sarn::detail
