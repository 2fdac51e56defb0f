// The one text scheme every value of the system prints in.
//
// A value prints the way it would be written as a constant of its type, with
// parentheses exactly where the surrounding precedence d needs them:
//   d = 0   top level, tuple/list elements, record fields
//   d = 11  a field of a prefix constructor
//   d = p+1 an operand of an infix constructor of level p
//
// A type joins the scheme with one overload, found by argument-dependent
// lookup:
//     void showsPrec(std::string& out, int d, const T& value);
// that appends the value's text to `out`. A type with a list form of its own
// also overloads showList(std::string&, const std::vector<T>&). The helpers
// below (showParen, showCon, showRecord, showInfix) write the common forms.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace pavo {

// ---- built-in forms ---------------------------------------------------------

// "True" / "False", never in parentheses.
void showsPrec(std::string& out, int d, bool b);

// Decimal digits; a negative number is enclosed in parentheses when d > 6.
void showSigned(std::string& out, int d, std::int64_t n);
void showUnsigned(std::string& out, std::uint64_t n);

template <class I>
concept ShowInteger = std::integral<I> && !std::same_as<I, bool> && !std::same_as<I, char> &&
                      !std::same_as<I, char8_t> && !std::same_as<I, char16_t> &&
                      !std::same_as<I, char32_t> && !std::same_as<I, wchar_t>;

template <ShowInteger I>
void showsPrec(std::string& out, int d, I n) {
    if constexpr (std::is_signed_v<I>)
        showSigned(out, d, static_cast<std::int64_t>(n));
    else
        showUnsigned(out, static_cast<std::uint64_t>(n));
}

// Shortest round-trip digits: 1.0, 0.1, 0.33333334, 5.0e-2, 1.0e7, NaN,
// Infinity; negative values (also -0.0 and -Infinity) in parentheses when d > 6.
void showsPrec(std::string& out, int d, float x);
void showsPrec(std::string& out, int d, double x);

// A character between apostrophes, with the escapes of character literals:
// '\'' '\\' '\n' '\DEL' '\233' '\NUL' ... Never in parentheses.
void showsPrec(std::string& out, int d, char32_t c);

// ---- helpers for constructor forms -----------------------------------------

// Appends "(" body ")" when `paren`, else just body.
template <class F>
void showParen(std::string& out, bool paren, F&& body) {
    if (paren) out += '(';
    body();
    if (paren) out += ')';
}

template <class T>
void showList(std::string& out, const std::vector<T>& xs);

// Prefix constructor with positional fields: `Name f1 f2`, each field at
// precedence 11, the whole in parentheses when d >= 11. With no fields the
// name alone, never in parentheses.
template <class... Fs>
void showCon(std::string& out, int d, std::string_view name, const Fs&... fields) {
    showParen(out, sizeof...(Fs) > 0 && d >= 11, [&] {
        out += name;
        ((out += ' ', showsPrec(out, 11, fields)), ...);
    });
}

// One named field of a record form.
template <class T>
struct Field {
    std::string_view name;
    const T& value;
};
template <class T>
Field<T> field(std::string_view name, const T& value) {
    return {name, value};
}

// Record form: `Name {a = x, b = y}`, fields at precedence 0, the whole in
// parentheses when d >= 11.
template <class... Ts>
void showRecord(std::string& out, int d, std::string_view name, const Field<Ts>&... fields) {
    showParen(out, d >= 11, [&] {
        out += name;
        out += " {";
        bool first = true;
        auto one = [&](const auto& f) {
            if (!first) out += ", ";
            first = false;
            out += f.name;
            out += " = ";
            showsPrec(out, 0, f.value);
        };
        (one(fields), ...);
        out += '}';
    });
}

// Infix constructor of level p: `l `Name` r`, both operands at p + 1, the
// whole in parentheses when d > p. `op` is written as given (e.g. "`Over`").
template <class L, class R>
void showInfix(std::string& out, int d, int p, std::string_view op, const L& l, const R& r) {
    showParen(out, d > p, [&] {
        showsPrec(out, p + 1, l);
        out += ' ';
        out += op;
        out += ' ';
        showsPrec(out, p + 1, r);
    });
}

// ---- containers -------------------------------------------------------------

// Tuples: "(a,b)" with elements at precedence 0, the same at every d.
template <class... Ts>
void showsPrec(std::string& out, int, const std::tuple<Ts...>& t) {
    out += '(';
    std::apply(
        [&](const auto&... xs) {
            bool first = true;
            ((out += first ? "" : ",", first = false, showsPrec(out, 0, xs)), ...);
        },
        t);
    out += ')';
}
template <class A, class B>
void showsPrec(std::string& out, int, const std::pair<A, B>& p) {
    out += '(';
    showsPrec(out, 0, p.first);
    out += ',';
    showsPrec(out, 0, p.second);
    out += ')';
}

// "Nothing" / "Just x".
template <class T>
void showsPrec(std::string& out, int d, const std::optional<T>& m) {
    if (!m)
        out += "Nothing";
    else
        showCon(out, d, "Just", *m);
}

// Lists: "[a,b,c]", "[]"; the same at every precedence.
template <class T>
void showList(std::string& out, const std::vector<T>& xs) {
    out += '[';
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ',';
        showsPrec(out, 0, xs[i]);
    }
    out += ']';
}
template <class T>
void showsPrec(std::string& out, int, const std::vector<T>& xs) {
    showList(out, xs);
}

// ---- entry points -------------------------------------------------------------

template <class T>
concept Showable = requires(std::string& out, const T& v) {
    showsPrec(out, 0, v);
};

// The value's text at precedence 0.
template <class T>
std::string show(const T& v) {
    std::string out;
    showsPrec(out, 0, v);
    return out;
}

// The value's text at precedence d.
template <class T>
std::string showAt(int d, const T& v) {
    std::string out;
    showsPrec(out, d, v);
    return out;
}

}  // namespace pavo
