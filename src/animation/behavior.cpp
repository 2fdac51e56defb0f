#include "sarn/animation/Behavior.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "sarn/graphics/Fail.h"
#include "sarn/graphics/detail/worklist.h"

namespace animation::detail {

void failCompareBehaviors() { pavo::fail("Can't compare behaviors."); }

void failShowBehavior() { pavo::fail("<< Behavior >>"); }

// The steps still to run and the values computed so far of one sampling of a
// deep behaviour. Values of any type lie one after another in blocks of
// bytes that never move (a value is not always movable bit by bit), each
// with an entry that says where it is and how it is destroyed.
class Sampler {
public:
    Sampler() = default;
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;
    // A failure raised by an element function leaves values behind.
    ~Sampler() { popValues(*this, entries.size()); }

    struct Step {
        const SampleNode* node;
        Time t;
        bool resume;
    };
    struct Entry {
        void* value;
        void (*destroy)(void*) noexcept;
        std::byte* mark;  // where the free bytes began before this value
        std::size_t block;
    };
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };

    pavo::detail::Worklist<Step> steps;
    std::vector<Entry> entries;
    // Blocks are kept once made, so that a sampling that grows and shrinks
    // its values many times allocates for its deepest point only.
    std::vector<Block> blocks;
    std::size_t block = 0;  // the block in use, an index into blocks
    std::byte* free = nullptr;
    std::byte* end = nullptr;
    void* reserved = nullptr;  // the place given by reserveValue, not yet committed
    std::byte* reservedMark = nullptr;
    std::size_t reservedBlock = 0;
};

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

std::byte* alignUp(std::byte* p, std::size_t align) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    return p + ((align - a % align) % align);
}

}  // namespace

void pushSample(Sampler& s, const SampleNode& n, Time t) { s.steps.push({&n, t, false}); }

void pushResume(Sampler& s, const SampleNode& n, Time t) { s.steps.push({&n, t, true}); }

void* reserveValue(Sampler& s, std::size_t size, std::size_t align) {
    std::byte* const mark = s.free;
    const std::size_t markBlock = s.block;
    std::byte* p = s.free ? alignUp(s.free, align) : nullptr;
    if (!p || p + size > s.end) {
        // The next block, made (or made again, larger) when it cannot hold
        // the value.
        const std::size_t next = s.free ? s.block + 1 : 0;
        const std::size_t need = size + align;
        if (next == s.blocks.size()) s.blocks.push_back({nullptr, 0});
        if (s.blocks[next].size < need) {
            const std::size_t n = std::max(kBlockBytes, need);
            s.blocks[next] = {std::unique_ptr<std::byte[]>(new std::byte[n]), n};
        }
        s.block = next;
        p = alignUp(s.blocks[next].bytes.get(), align);
        s.end = s.blocks[next].bytes.get() + s.blocks[next].size;
    }
    s.free = p + size;
    s.reserved = p;
    s.reservedMark = mark;
    s.reservedBlock = markBlock;
    return p;
}

void commitValue(Sampler& s, void (*destroy)(void*) noexcept) {
    s.entries.push_back({s.reserved, destroy, s.reservedMark, s.reservedBlock});
}

void* valueFromTop(Sampler& s, std::size_t k) { return s.entries[s.entries.size() - 1 - k].value; }

void popValues(Sampler& s, std::size_t n) noexcept {
    for (; n > 0; --n) {
        const Sampler::Entry e = s.entries.back();
        s.entries.pop_back();
        if (e.destroy) e.destroy(e.value);
        s.free = e.mark;
        s.block = e.block;
        s.end = e.mark ? s.blocks[e.block].bytes.get() + s.blocks[e.block].size : nullptr;
    }
}

void runSampler(const SampleNode& root, Time t, void (*collect)(Sampler&, void*), void* out) {
    Sampler s;
    root.sample(t, s);
    s.steps.run([&s](Sampler::Step step, pavo::detail::Worklist<Sampler::Step>&) {
        if (step.resume)
            step.node->resume(step.t, s);
        else
            step.node->sample(step.t, s);
    });
    collect(s, out);
}

}  // namespace animation::detail

namespace animation::detail {

const Behavior<Time>& timeBehavior() {
    static const Behavior<Time> b{[](Time t) { return t; }};
    return b;
}

const Behavior<Time>& slowTimeBehavior() {
    static const Behavior<Time> b = Behavior<Time>::fromRational(1, 10) * timeBehavior();
    return b;
}

}  // namespace animation::detail
