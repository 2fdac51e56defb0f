/*
 * Prints, with no assertions, how many samples a reader gets through and how many engine objects
 * are live afterwards, for snapshots of a deeply nested integral whose events or input run out, or
 * whose predicate fails.
 */
#include <gtest/gtest.h>
#include "sarn/reactive/Sarn.h"
#include "tests/reactive/sarn_test_util.h"
using namespace sarn; using namespace sarntest;
template <class T> void probe(const char* name, Stream<T> s, bool read) {
    Reader<T> r(std::move(s));
    int k = 0;
    // A failure leaves k at the index of the sample being reached or read; an early end leaves it
    // at the number reached.
    try { for (; k < 2000; ++k) { if (!r.next()) break; if (read) (void)r.value(); } } catch (const pavo::Failure& f) { printf("%s: failed at %d: %s\n", name, k, f.what()); }
    printf("%s: k=%d live=%lld\n", name, k, (long long)detail::RcObj::live());
}
TEST(Exp, A) {
    // Each pass wraps the last, leaving time under 200 integrals.
    Behavior<float> big = sarn::time; for (int i = 0; i < 200; ++i) big = integral(big);
    auto E = [] { return finiteEvent<Unit>({Unit{}, Unit{}, Unit{}}); };
    auto in = [] { return endless([](std::size_t) { return tick(); }, [](std::size_t k) { return static_cast<Time>(k) / 100.0f; }); };
    probe("step", step(0.0f, snapshot_(E(), big))(in()), false);
    probe("stepread", step(0.0f, snapshot_(E(), big))(in()), true);
    probe(">>", (snapshot_(E(), big) >> 1.0f)(in()), false);
    probe("switch", switchB(constB(0.0f), snapshot_(E(), big) >> constB(1.0f))(in()), false);
    probe("when", step(0.0f, snapshot_(when(lift1([](float t){ if (t > 0.05f) pavo::fail("x"); return true;}, sarn::time)), big))(in()), false);
    probe("lbpfin", step(0.0f, snapshot_(lbp, big))(ticksAt({1,2,3})), false);
}
