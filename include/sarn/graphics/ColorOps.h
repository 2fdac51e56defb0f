// The interfaces of Color, all derived from the order of its constructors
// (Black first, White last): comparison, bounds, enumeration, indexing,
// text form and reading.
//
// Failures (succ of White, pred of Black, toEnum outside 0..7, index outside
// the range) end the program through pavo::fail with fixed messages.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sarn/graphics/Graphic.h"

namespace pavo {

// ---- Eq / Ord ---------------------------------------------------------------
// The enum's own ==, !=, <, <=, >, >= compare positions.

enum class Ordering { LT, EQ, GT };
void showsPrec(std::string& out, int d, Ordering o);  // "LT", "EQ", "GT"

Ordering compare(Color x, Color y);
// y when x <= y, else x.
Color max(Color x, Color y);
// x when x <= y, else y.
Color min(Color x, Color y);

// ---- Bounded ----------------------------------------------------------------

template <class T>
T minBound();
template <class T>
T maxBound();
template <>
inline Color minBound<Color>() {
    return Black;
}
template <>
inline Color maxBound<Color>() {
    return White;
}

// ---- Enum -------------------------------------------------------------------

// The position 0..7.
std::int64_t fromEnum(Color c);
// The colour at position n; fails outside 0..7 with
// "toEnum{Color}: tag (n) is outside of enumeration's range (0,7)".
template <class T>
T toEnum(std::int64_t n);
template <>
Color toEnum<Color>(std::int64_t n);
// The next colour; White fails.
Color succ(Color c);
// The previous colour; Black fails.
Color pred(Color c);

// An arithmetic sequence of colour positions produced on demand: first,
// first + step, ... while within the bound (at most `last` when going up,
// at least `last` when going down). A step of 0 within the bound repeats the
// first colour without end: take what you need (take(n), or std::views::take).
//
// A view in its own right (view_base) rather than through view_interface:
// clang 14 checks view_interface's constrained members against the class
// while it is still incomplete and rejects the header with libstdc++ 12.
class ColorSeq : public std::ranges::view_base {
public:
    ColorSeq() = default;
    ColorSeq(std::int64_t first, std::int64_t step, std::int64_t last)
        : first_(first), step_(step), last_(last) {}

    class iterator {
    public:
        using value_type = Color;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        Color operator*() const { return static_cast<Color>(pos_); }
        iterator& operator++() {
            pos_ += step_;
            return *this;
        }
        iterator operator++(int) {
            iterator t = *this;
            ++*this;
            return t;
        }
        bool operator==(std::default_sentinel_t) const { return !within(pos_, step_, last_); }
        bool operator==(const iterator& o) const { return pos_ == o.pos_; }

    private:
        friend class ColorSeq;
        iterator(std::int64_t p, std::int64_t step, std::int64_t last)
            : pos_(p), step_(step), last_(last) {}
        std::int64_t pos_ = 0, step_ = 1, last_ = -1;
    };

    iterator begin() const { return iterator(first_, step_, last_); }
    std::default_sentinel_t end() const { return {}; }

    // Whether there is no element at all.
    bool empty() const { return !within(first_, step_, last_); }
    explicit operator bool() const { return !empty(); }
    // The first element; the sequence must not be empty.
    Color front() const { return static_cast<Color>(first_); }

    // Whether the sequence ends (false only for a zero step within bound).
    bool finite() const { return step_ != 0 || !within(first_, step_, last_); }
    // The first n elements (fewer when it ends sooner).
    std::vector<Color> take(std::size_t n) const;
    // All elements; for a finite sequence only.
    std::vector<Color> toVector() const;

private:
    static bool within(std::int64_t p, std::int64_t step, std::int64_t last) {
        return step >= 0 ? p <= last : p >= last;
    }
    std::int64_t first_ = 0, step_ = 1, last_ = -1;
};

// x, x+1, ..., White.
ColorSeq enumFrom(Color x);
// x, y, y + (y - x), ... up to White (x <= y) or down to Black (x > y);
// endless when x == y.
ColorSeq enumFromThen(Color x, Color y);
// x, ..., y; empty when x comes after y.
ColorSeq enumFromTo(Color x, Color y);
// x, y, ... bounded by z; endless when x == y and x <= z.
ColorSeq enumFromThenTo(Color x, Color y, Color z);

// ---- Ix ---------------------------------------------------------------------

using ColorBounds = std::pair<Color, Color>;

// The colours from l to u; empty when l comes after u.
std::vector<Color> range(ColorBounds b);
// pos(i) - pos(l); fails with "Error in array index" when i is outside.
std::int64_t index(ColorBounds b, Color i);
// pos(i) - pos(l), unchecked.
std::int64_t unsafeIndex(ColorBounds b, Color i);
bool inRange(ColorBounds b, Color i);
// pos(u) - pos(l) + 1 when l <= u, else 0.
std::int64_t rangeSize(ColorBounds b);
// pos(u) - pos(l) + 1, unchecked (0 or less when l comes after u).
std::int64_t unsafeRangeSize(ColorBounds b);

// ---- Show -------------------------------------------------------------------

// A colour shows as its constructor name at every precedence (`showsPrec`,
// declared beside `Color`); lists print as [Black,Blue].

// ---- Read -------------------------------------------------------------------

// A colour read from the front of `s`: optional white space, then a
// constructor name (a whole identifier, exact case) or a colour in
// parentheses, nested to any depth. Gives the colour and the rest of the
// text after it, or nothing. `d` is not looked at.
template <class T>
std::optional<std::pair<T, std::string_view>> readsPrec(int d, std::string_view s);
template <>
std::optional<std::pair<Color, std::string_view>> readsPrec<Color>(int d, std::string_view s);

// A bracketed, comma-separated list of colours ("[Red, (Blue)]"), itself
// optionally in parentheses, read from the front of `s`.
template <class T>
std::optional<std::pair<std::vector<T>, std::string_view>> readList(std::string_view s);
template <>
std::optional<std::pair<std::vector<Color>, std::string_view>> readList<Color>(std::string_view s);

// The composable forms of the two readers: a reader takes the surrounding
// precedence and the text and gives a value and the rest, or nothing, so
// that readers of larger values can run them on their parts. readsPrec(d, s)
// is readPrec<T>()(d, s); readList(s) is readListPrec<T>()(0, s).
template <class T>
using ReadPrec =
    std::function<std::optional<std::pair<T, std::string_view>>(int, std::string_view)>;
template <class T>
ReadPrec<T> readPrec();
template <class T>
ReadPrec<std::vector<T>> readListPrec();
template <>
ReadPrec<Color> readPrec<Color>();
template <>
ReadPrec<std::vector<Color>> readListPrec<Color>();

}  // namespace pavo
