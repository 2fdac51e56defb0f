// The engine's pieces on their own, built through the detail API: a
// producer's elements made once whoever reads them, cells freed behind
// their last reader, a ring of cells freed once nobody outside holds it
// (whatever it is closed through), a pending value that needs itself, and a
// long chain of pending values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "sarn/reactive/Behavior.h"
#include "sarn/reactive/detail/cell.h"
#include "sarn/reactive/detail/inputs.h"
#include "sarn/reactive/detail/rc.h"
#include "sarn/reactive/detail/value.h"
#include "support/child.h"
#include "support/depth.h"
#include "tests/reactive/sarn_test_util.h"

using namespace sarn::detail;

namespace {

// The stream 0, 1, 2, ..., counting the elements it makes.
class Counting final : public Producer<int> {
public:
    explicit Counting(int* made) : made_(made) {}
    Made make() override {
        ++*made_;
        return makeRef<Cell<int>>(Lazy<int>(n_++));
    }

private:
    int* made_;
    int n_ = 0;
};

// One more than the value before it, computed when read.
class Succ final : public Thunk<int> {
public:
    explicit Succ(Lazy<int> prev) : prev_(std::move(prev)) {}
    ThunkBase* need() override { return prev_.needed(); }
    void run() override { value.emplace(prev_.get() + 1); }
    void drop() noexcept override { prev_ = {}; }
    void inputEdges(std::vector<RcObj*>& out) const override { prev_.edges(out); }

private:
    Lazy<int> prev_;
};

// A producer that ends its stream, holding a position it may never reach.
class HoldsMaybe final : public ProducerOn<int, HoldsMaybe> {
public:
    // Built in place by its cell: tells where, so that the test can tie it.
    explicit HoldsMaybe(HoldsMaybe** self) { *self = this; }
    auto inputs() { return std::tie(held); }
    Made make() override { return {}; }
    std::optional<Ref<CellBase>> held;
};

// A pending value that holds a position it may never reach.
class MaybeThunk final : public ThunkOn<int, MaybeThunk> {
public:
    auto inputs() { return std::tie(held); }
    ThunkBase* need() override { return nullptr; }
    void run() override { value.emplace(0); }
    std::optional<Ref<CellBase>> held;
};

// A value whose computation needs that very value first.
class NeedsItself final : public Thunk<int> {
public:
    ThunkBase* need() override { return this; }
    void run() override { value.emplace(0); }
    void drop() noexcept override {}
};

}  // namespace

TEST(Engine, EachElementIsMadeOnceAndFreedBehindItsLastReader) {
    RcObj::collectRings();
    const std::int64_t before = RcObj::live();
    int made = 0;
    {
        Ref<Cell<int>> head = makeHead<Counting>(&made);
        Cursor<int> a(head), b(head);
        Follower<int> f(head);
        // Nothing is made before a reader reaches it; a follower reaches
        // nothing.
        EXPECT_EQ(f.reached(0), nullptr);
        EXPECT_EQ(made, 0);
        for (int k = 0; k < 100; ++k) ASSERT_EQ(a.advance()->val.get(), k);
        EXPECT_EQ(made, 100);
        for (int k = 0; k < 50; ++k) ASSERT_EQ(b.advance()->val.get(), k);
        // The follower sees what the cursors reached, and no further.
        ASSERT_NE(f.reached(99), nullptr);
        EXPECT_EQ(f.reached(99)->get(), 99);
        EXPECT_EQ(f.reached(100), nullptr);
        EXPECT_EQ(made, 100);
        // The head and every cell behind the last reader (b, at element 49)
        // go once nobody else holds them.
        head.reset();
        f = Follower<int>();
        EXPECT_EQ(RcObj::live() - before, 51);
        for (int k = 50; k < 100; ++k) ASSERT_EQ(b.advance()->val.get(), k);
        EXPECT_EQ(made, 100);
        EXPECT_EQ(RcObj::live() - before, 1);
        a.advance();
        EXPECT_EQ(made, 101);
    }
    EXPECT_EQ(RcObj::live(), before);
}

TEST(Engine, ARingOfCellsIsFreedOnceNothingOutsideHoldsIt) {
    RcObj::collectRings();
    const std::int64_t before = RcObj::live();
    // Whichever cell stays held from outside keeps all three.
    for (int held = -1; held < 3; ++held) {
        Ref<Cell<int>> outside;
        {
            Ref<Cell<int>> c[3] = {makeRef<Cell<int>>(Lazy<int>(1)),
                                   makeRef<Cell<int>>(Lazy<int>(2)),
                                   makeRef<Cell<int>>(Lazy<int>(3))};
            for (int k = 0; k < 3; ++k) c[k]->linkTo(c[(k + 1) % 3].get());
            RcObj::mayBeRing(c[0].get());
            // The ring reads round and round.
            CellBase* at = c[0].get();
            std::string seen;
            for (int k = 0; k < 7; ++k) {
                seen += std::to_string(static_cast<Cell<int>*>(at)->val.get());
                at = at->reachNext();
            }
            EXPECT_EQ(seen, "1231231");
            if (held >= 0) outside = c[held];
        }
        // Counting alone frees nothing of a ring.
        EXPECT_EQ(RcObj::live() - before, 3) << held;
        RcObj::collectRings();
        EXPECT_EQ(RcObj::live() - before, held >= 0 ? 3 : 0) << held;
        if (held >= 0) {
            EXPECT_EQ(outside->reachNext()->reachNext()->reachNext(), outside.get());
            outside.reset();
            RcObj::collectRings();
            EXPECT_EQ(RcObj::live(), before) << held;
        }
    }
}

TEST(Engine, ARingClosedThroughAnOptionalValueIsFreed) {
    // Each ring is closed through an optional value alone, and registered
    // at the other end from it: the collector must hear of what the
    // optional holds to see that nothing outside holds the ring.
    const std::pair<const char*, std::function<void()>> rings[] = {
        {"a cell linked to an occurrence whose value reaches back to it",
         [] {
             Ref<Cell<float>> a = makeRef<Cell<float>>(Lazy<float>(1.0f));
             Ref<Cell<sarn::Occ<float>>> b =
                 makeRef<Cell<sarn::Occ<float>>>(Lazy<sarn::Occ<float>>(sarn::Occ<float>(
                     Lazy<float>(Ref<Thunk<float>>(new ElemThunk<float>(a, 0, 1, Op::At))))));
             a->linkTo(b.get());
             RcObj::mayBeRing(a.get());
         }},
        {"an open cell whose producer holds it in an optional",
         [] {
             HoldsMaybe* p = nullptr;
             Ref<Cell<int>> h = makeHead<HoldsMaybe>(&p);
             p->held = Ref<CellBase>(h.get());
             RcObj::mayBeRing(h.get());
         }},
        {"a cell whose pending value holds it in an optional",
         [] {
             Ref<MaybeThunk> t(new MaybeThunk());
             Ref<Cell<int>> c = makeRef<Cell<int>>(Lazy<int>(Ref<Thunk<int>>(t)));
             t->held = Ref<CellBase>(c.get());
             RcObj::mayBeRing(c.get());
         }},
        {"an endless list of one element",
         [] {
             const sarn::Stream<int> s = sarn::Stream<int>::cycle({7});
             EXPECT_EQ(s.take(3), (std::vector<int>{7, 7, 7}));
             EXPECT_EQ(s.at(1000), 7);
         }},
    };
    for (const auto& [name, build] : rings) {
        RcObj::collectRings();
        const std::int64_t before = RcObj::live();
        build();
        // Counting alone frees nothing of a ring.
        EXPECT_GT(RcObj::live(), before) << name;
        RcObj::collectRings();
        EXPECT_EQ(RcObj::live(), before) << name;
    }
}

TEST(Engine, AValueThatNeedsItselfFailsWithLoop) {
    const sarntest::ChildResult r = sarntest::runChild([] {
        const Lazy<int> v(Ref<Thunk<int>>(new NeedsItself()));
        std::printf("%d", v.get());
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("<<loop>>"), std::string::npos) << r.err;
}

TEST(Engine, AMillionPendingValuesAreForcedFromTheEndAtFlatStack) {
    RcObj::collectRings();
    const std::int64_t before = RcObj::live();
    // Engine objects are counted per thread: this one's from its own start.
    sarntest::onSmallStack([] {
        const std::int64_t before = RcObj::live();
        Lazy<int> v(0);
        for (int k = 0; k < kDeep; ++k) v = Lazy<int>(Ref<Thunk<int>>(new Succ(v)));
        EXPECT_EQ(RcObj::live() - before, kDeep);
        EXPECT_TRUE(v.pending());
        EXPECT_EQ(v.get(), kDeep);
        // Each step let go of the one before once computed.
        EXPECT_EQ(RcObj::live() - before, 1);
        // An unread chain is freed without recursion too.
        for (int k = 0; k < kDeep; ++k) v = Lazy<int>(Ref<Thunk<int>>(new Succ(v)));
        v = Lazy<int>();
    });
    EXPECT_EQ(RcObj::live(), before);
}
