// Every scene of the demonstrations, sampled offline on one fixed
// pseudo-random input, must give the very text it gave when the table of
// scene_text.h was recorded: each sample's value in its text form, one line per sample,
// with any trace lines written in between, hashed whole.
//
// This guards the reactive engine against changes that alter values or the
// trace lines they write: a rework of the engine must leave every hash as it
// is. When one changes, the failure names the scene; to see how it changed,
// dump the text before and after the change and diff it:
//
//   SARN_GOLDEN_DUMP=/tmp/before build/tests/scenes_golden_test   (old code)
//   SARN_GOLDEN_DUMP=/tmp/after  build/tests/scenes_golden_test   (new code)
//   diff -r /tmp/before /tmp/after
//
// The dump writes one file per scene, DIR/NAME.txt, making DIR if need be. SARN_GOLDEN_PRINT=1
// prints the table rows of the code under test, to record a deliberate change.
//
// Each scene runs in a child process of its own, so the program-wide values
// (and the one-entry caches inside them) start fresh for every scene and no
// scene's result depends on which ran before it. The child writes sample
// lines and trace lines through the one standard-error stream, fully
// buffered, so they keep the order in which they were written.
//
// Under AddressSanitizer (the Debug build of scripts/test) the whole table
// takes about 30 s; that build reads only the first kShortSamples of each
// scene (about 15 s) and checks the hash of that prefix. The normal build checks both: the
// text carries a marker line after kShortSamples samples, and the prefix is
// the text up to and including it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child.h"
#include "tests/demos/scene_text.h"

namespace {

using namespace scenetext;

// ---- hashing and comparing -------------------------------------------------------------

// FNV-1a, 64 bits.
std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string hex(std::uint64_t h) {
    char buf[19];
    std::snprintf(buf, sizeof buf, "0x%016llX", static_cast<unsigned long long>(h));
    return buf;
}

// The text up to and including the marker line, or all of it when it has
// none (a value shown once).
std::string_view shortPart(std::string_view text) {
    const std::size_t at = text.find(marker() + "\n");
    return at == std::string_view::npos ? text : text.substr(0, at + marker().size() + 1);
}

class Golden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Golden, SameTextAsRecorded) {
    const Scene& s = scenes()[GetParam()];
    const sarntest::ChildResult r = sarntest::runChild([&s] {
        static char buf[1 << 16];
        std::setvbuf(stderr, buf, _IOFBF, sizeof buf);
        s.write();
        std::fflush(stderr);
    });
    ASSERT_EQ(r.exitCode, 0) << s.name << " did not finish (signal " << r.signal
                             << "); its text ends:\n"
                             << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    EXPECT_EQ(r.out, "") << s.name;

    if (const char* dir = std::getenv("SARN_GOLDEN_DUMP")) {
        std::filesystem::create_directories(dir);
        std::ofstream f(std::string(dir) + "/" + s.name + ".txt", std::ios::binary);
        f << r.err;
        EXPECT_TRUE(f.good()) << "cannot write " << dir << "/" << s.name << ".txt";
    }
    const std::uint64_t shortHash = fnv1a(shortPart(r.err));
    const std::uint64_t hash = fnv1a(r.err);
    if (std::getenv("SARN_GOLDEN_PRINT")) {
        std::printf("        {\"%s\", ..., {%s, %s}},\n", s.name, hex(shortHash).c_str(),
                    kRead == kSamples ? hex(hash).c_str() : "(not read in this build)");
    }
    const std::string how =
        "; to see how, run this test with SARN_GOLDEN_DUMP=DIR on the code before and "
        "after the change and diff the two DIR/" +
        std::string(s.name) + ".txt";
    EXPECT_EQ(hex(shortHash), hex(s.shortHash))
        << "scene " << s.name << " changed within its first " << kShortSamples << " samples" << how;
    if (kRead == kSamples) {
        EXPECT_EQ(hex(hash), hex(s.hash))
            << "scene " << s.name << " changed within its first " << kSamples << " samples ("
            << std::count(r.err.begin(), r.err.end(), '\n') << " lines now)" << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden, ::testing::Range<std::size_t>(0, scenes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return std::string(scenes()[i.param].name);
                         });

}  // namespace
