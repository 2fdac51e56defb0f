/*
 * Treats the eight colours as an enumeration, with ordering, stepping, ranges, array indexing, and
 * conversion to and from text. The numeric work goes through pos(), a colour's place from 0 to 7,
 * and kNames must keep that same order because printing and reading both index by it. The enumFrom
 * functions only describe a ColorSeq by start, step and limit; take() and toVector() produce the
 * colours. The readers return a value with the unread rest of the text, or nullopt on a mismatch.
 */
#include "sarn/graphics/ColorOps.h"

#include <locale.h>
#include <wctype.h>
#include <array>
#include <clocale>
#include <cwctype>

#include "sarn/graphics/Fail.h"
#include "sarn/graphics/Show.h"

namespace pavo {

namespace {

constexpr std::array<std::string_view, 8> kNames = {"Black", "Blue",    "Green",  "Cyan",
                                                    "Red",   "Magenta", "Yellow", "White"};

std::int64_t pos(Color c) { return static_cast<std::int64_t>(c); }

}  // namespace

void showsPrec(std::string& out, int, Ordering o) {
    out += o == Ordering::LT ? "LT" : o == Ordering::EQ ? "EQ" : "GT";
}

Ordering compare(Color x, Color y) {
    return pos(x) < pos(y) ? Ordering::LT : pos(x) == pos(y) ? Ordering::EQ : Ordering::GT;
}
Color max(Color x, Color y) { return x <= y ? y : x; }
Color min(Color x, Color y) { return x <= y ? x : y; }

std::int64_t fromEnum(Color c) { return pos(c); }

template <>
Color toEnum<Color>(std::int64_t n) {
    // The check comes before the cast, so 8 or -1 ends in fail() and never becomes a Color.
    if (n >= 0 && n <= 7) return static_cast<Color>(n);
    std::string msg = "toEnum{Color}: tag (";
    showsPrec(msg, 0, n);
    msg += ") is outside of enumeration's range (0,7)";
    fail(std::move(msg));
}

Color succ(Color c) {
    // The last colour has no successor, so White fails here, while Black (0) gives Blue (1).
    if (pos(c) == 7) fail("succ{Color}: tried to take `succ' of last tag in enumeration");
    return static_cast<Color>(pos(c) + 1);
}

Color pred(Color c) {
    if (pos(c) == 0) fail("pred{Color}: tried to take `pred' of first tag in enumeration");
    return static_cast<Color>(pos(c) - 1);
}

std::vector<Color> ColorSeq::take(std::size_t n) const {
    std::vector<Color> out;
    // The size test bounds an endless sequence, and n = 0 gives an empty vector.
    for (auto it = begin(); out.size() < n && it != end(); ++it) out.push_back(*it);
    return out;
}

std::vector<Color> ColorSeq::toVector() const {
    // An endless sequence is a single colour repeated; refusing it here is
    // kinder than running out of memory.
    if (!finite()) fail("ColorSeq::toVector: endless sequence");
    return take(SIZE_MAX);
}

ColorSeq enumFrom(Color x) { return {pos(x), 1, 7}; }

ColorSeq enumFromThen(Color x, Color y) {
    const std::int64_t a = pos(x), b = pos(y);
    // The limit follows the direction: Black then Green steps by 2 towards 7 (Black, Green, Red,
    // Yellow), while White then Magenta steps by -2 towards 0. Two equal colours give step 0, the
    // endless case that toVector() refuses.
    return {a, b - a, a <= b ? 7 : 0};
}

ColorSeq enumFromTo(Color x, Color y) { return {pos(x), 1, pos(y)}; }

ColorSeq enumFromThenTo(Color x, Color y, Color z) { return {pos(x), pos(y) - pos(x), pos(z)}; }

std::vector<Color> range(ColorBounds b) { return enumFromTo(b.first, b.second).toVector(); }

bool inRange(ColorBounds b, Color i) { return pos(b.first) <= pos(i) && pos(i) <= pos(b.second); }

// Does no bounds check: within (Blue, Red), Cyan gives 3 - 1 = 2, but Black gives -1. index() is
// the checked form.
std::int64_t unsafeIndex(ColorBounds b, Color i) { return pos(i) - pos(b.first); }

std::int64_t index(ColorBounds b, Color i) {
    if (!inRange(b, i)) fail("Error in array index");
    return unsafeIndex(b, i);
}

std::int64_t rangeSize(ColorBounds b) {
    // b.second always meets its own upper bound, so this only tests that the bounds are in order.
    // (Blue, Red) has size 4 and (Red, Blue) has size 0.
    return inRange(b, b.second) ? unsafeIndex(b, b.second) + 1 : 0;
}

// Requires b.first <= b.second; (Red, Blue) would give 1 - 4 + 1 = -2.
std::int64_t unsafeRangeSize(ColorBounds b) { return unsafeIndex(b, b.second) + 1; }

// The mask keeps the index inside the eight names. A name is a single word and needs no
// parentheses, so the precedence is ignored.
void showsPrec(std::string& out, int, Color c) { out += kNames[pos(c) & 7]; }

// ---- reading ----------------------------------------------------------------

namespace {

// One code point decoded from UTF-8; malformed bytes read as themselves
// (as Latin-1), which is never a space or a letter of a colour name.
struct Decoded {
    char32_t c;
    std::size_t len;
};

// Requires a non-empty s. The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9 with length 2.
Decoded decode(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    // The length test comes first, so a sequence cut off by the end of the text falls through to
    // the single-byte return without reading past it.
    auto cont = [&](std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t i) { return static_cast<char32_t>(s[i] & 0x3F); };
    if (b0 < 0x80) return {b0, 1};
    if ((b0 & 0xE0) == 0xC0 && cont(1)) {
        const char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
        // Refuses overlong forms: C0 80 would decode to 0, which fits in one byte. The minimums
        // 0x800 and 0x10000 below do the same for longer sequences.
        if (c >= 0x80) return {c, 2};
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        const char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
        if (c >= 0x800) return {c, 3};
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        const char32_t c =
            (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4};
    }
    return {b0, 1};
}

// White space: the ASCII blanks and the Unicode space separators.
bool isSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The C library's Unicode classification, independent of the program's
// locale; null where the system has no UTF-8 locale.
locale_t unicodeLocale() {
    // Looked up once and kept for the rest of the program. Two spellings are tried because systems
    // name this locale differently.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

// Whether c continues an identifier: a letter, a digit, '_' or '\''.
bool continuesIdent(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '\'';
    if (locale_t loc = unicodeLocale()) return iswalnum_l(static_cast<wint_t>(c), loc) != 0;
    // Without a classification every code point past Latin-1's symbols counts
    // as a letter: colour names are ASCII, and erring this way only means a
    // name glued to an unusual symbol reads as nothing.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// An ASCII digit or an apostrophe may continue a name but not start one.
bool startsIdent(char32_t c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0x80 && continuesIdent(c) && !(c >= '0' && c <= '9'));
}

std::string_view skipSpace(std::string_view s) {
    while (!s.empty()) {
        const Decoded d = decode(s);
        if (!isSpace(d.c)) break;
        s.remove_prefix(d.len);
    }
    return s;
}

std::optional<std::pair<Color, std::string_view>> readColor(std::string_view s) {
    // Parentheses nest to any depth; count them instead of recursing so a
    // long run of "(" cannot exhaust the stack.
    std::size_t open = 0;
    for (;;) {
        s = skipSpace(s);
        if (s.empty()) return std::nullopt;
        if (s[0] != '(') break;
        s.remove_prefix(1);
        ++open;
    }
    const Decoded first = decode(s);
    if (!startsIdent(first.c)) return std::nullopt;
    std::size_t n = first.len;
    // Takes the whole identifier before comparing, so "Redder" reads as nothing rather than as Red
    // with "der" left over. The loop condition also keeps the substring non-empty, as decode()
    // needs.
    while (n < s.size()) {
        const Decoded d = decode(s.substr(n));
        if (!continuesIdent(d.c)) break;
        n += d.len;
    }
    const std::string_view ident = s.substr(0, n);
    std::optional<Color> found;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (ident == kNames[i]) found = static_cast<Color>(i);
    if (!found) return std::nullopt;
    s.remove_prefix(n);
    // Each parenthesis counted above must be closed, with white space allowed between: "((Red) )
    // x" gives Red and leaves " x" for the caller.
    for (; open > 0; --open) {
        s = skipSpace(s);
        if (s.empty() || s[0] != ')') return std::nullopt;
        s.remove_prefix(1);
    }
    return std::pair{*found, s};
}

// Punctuation `c` after optional white space; the rest after it.
std::optional<std::string_view> expect(std::string_view s, char c) {
    s = skipSpace(s);
    if (s.empty() || s[0] != c) return std::nullopt;
    return s.substr(1);
}

std::optional<std::pair<std::vector<Color>, std::string_view>> readBracketed(std::string_view s) {
    auto rest = expect(s, '[');
    if (!rest) return std::nullopt;
    std::vector<Color> xs;
    // Tried before the first colour, because readColor() would refuse the closing bracket of an
    // empty list.
    if (auto close = expect(*rest, ']')) return std::pair{xs, *close};
    auto first = readColor(*rest);
    if (!first) return std::nullopt;
    xs.push_back(first->first);
    s = first->second;
    for (;;) {
        // expect() works on its own copy of the view, so the test for a comma starts from the same
        // place when this one fails. A colour must follow a comma, so "[Red,]" is refused.
        if (auto close = expect(s, ']')) return std::pair{std::move(xs), *close};
        auto comma = expect(s, ',');
        if (!comma) return std::nullopt;
        auto next = readColor(*comma);
        if (!next) return std::nullopt;
        xs.push_back(next->first);
        s = next->second;
    }
}

}  // namespace

template <>
std::optional<std::pair<Color, std::string_view>> readsPrec<Color>(int, std::string_view s) {
    return readColor(s);
}

template <>
ReadPrec<Color> readPrec<Color>() {
    return [](int, std::string_view s) { return readColor(s); };
}

template <>
ReadPrec<std::vector<Color>> readListPrec<Color>() {
    return [](int, std::string_view s) { return readList<Color>(s); };
}

template <>
std::optional<std::pair<std::vector<Color>, std::string_view>> readList<Color>(std::string_view s) {
    // Counts parentheses around the whole list, as readColor() does around a single colour. An
    // empty input also ends the loop and is then refused by readBracketed().
    std::size_t open = 0;
    for (;;) {
        s = skipSpace(s);
        if (s.empty() || s[0] != '(') break;
        s.remove_prefix(1);
        ++open;
    }
    auto list = readBracketed(s);
    if (!list) return std::nullopt;
    for (; open > 0; --open) {
        auto rest = expect(list->second, ')');
        if (!rest) return std::nullopt;
        list->second = *rest;
    }
    return list;
}

}  // namespace pavo
