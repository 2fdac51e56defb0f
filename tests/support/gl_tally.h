// A GL table for runs too long to record call by call (a million parts):
// every call is counted by name, and the two calls that tests use to tell
// parts apart are logged cheaply, in order.
#pragma once

#include <string_view>
#include <vector>

namespace sarntest {

class GlTally {
public:
    GlTally();   // puts the tallying table in force
    ~GlTally();  // restores the table that was in force before
    GlTally(const GlTally&) = delete;
    GlTally& operator=(const GlTally&) = delete;

    // The number of calls of "glClear", "glVertex3f", ... so far.
    long count(std::string_view name) const;
    // Every glColor3f as its colour's bits (red 4, green 2, blue 1).
    const std::vector<int>& colours() const;
    // Every glLineWidth's argument, truncated to an integer.
    const std::vector<int>& widths() const;
};

}  // namespace sarntest
