#pragma once

// How deep the deep-value tests nest: a million levels; a hundred thousand
// under the sanitizers, where every frame and allocation costs several times
// more (recursive walks overflowed there from about ten thousand levels).
// The shallow depth is where results are compared against the recursive
// definitions.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kDeep = 100000;
#else
inline constexpr int kDeep = 1000000;
#endif
inline constexpr int kShallow = 1000;

// Whether this build checks every access (the sanitizer build, a Debug one):
// the long-running tests take fewer samples there.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
inline constexpr bool kCheckedBuild = true;
#else
inline constexpr bool kCheckedBuild = false;
#endif
