/*
 * Appends text forms of booleans, integers, floating-point numbers and characters to a string the
 * caller owns, leaving what it already holds in place. The precedence argument matters only for
 * negative numbers, which go into parentheses above 6. Floating-point output reuses the signed
 * integer path for its exponent, and character output the unsigned one for codes above 127.
 */
#include "sarn/graphics/Show.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace pavo {

void showsPrec(std::string& out, int, bool b) { out += b ? "True" : "False"; }

void showUnsigned(std::string& out, std::uint64_t n) {
    // The largest 64-bit value takes 20 characters. to_chars writes no terminator, so the text is
    // appended by its end pointer.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

void showSigned(std::string& out, int d, std::int64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    showParen(out, n < 0 && d > 6, [&] { out.append(buf, r.ptr); });
}

namespace {

// Lays out the shortest round-trip digits of |x| as 0.d1d2...dn x 10^e:
// positional for 0 <= e <= 7, otherwise d1.d2...dn e(e-1).
template <class F>
void showFloating(std::string& out, int d, F x) {
    // Tested before the sign, so a NaN with its sign bit set gets neither minus nor parentheses.
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    // signbit also catches negative zero, which x < 0 would miss: it prints as -0.0.
    const bool negative = std::signbit(x);
    showParen(out, negative && d > 6, [&] {
        if (negative) out += '-';
        const F mag = std::fabs(x);
        if (std::isinf(mag)) {
            out += "Infinity";
            return;
        }
        if (mag == 0) {
            out += "0.0";
            return;
        }
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific);
        // buf holds "d[.ddd]e[+-]XX".
        const char* ep = static_cast<const char*>(std::memchr(buf, 'e', r.ptr - buf));
        std::string digits;
        for (const char* p = buf; p < ep; ++p)
            if (*p != '.') digits += *p;
        int sci = 0;
        // from_chars accepts a minus but no plus, so a plus is stepped over.
        std::from_chars(ep + 1 + (ep[1] == '+'), r.ptr, sci);
        const int e = sci + 1;
        if (e >= 0 && e <= 7) {
            if (e == 0) {
                out += "0.";
                out += digits;
            } else {
                // 1e6 has digits "1" and e = 7: zeros pad it to 1000000, then ".0" follows.
                if (static_cast<int>(digits.size()) < e) digits.append(e - digits.size(), '0');
                out.append(digits, 0, e);
                out += '.';
                if (static_cast<int>(digits.size()) > e)
                    out.append(digits, e);
                else
                    out += '0';
            }
        } else {
            out += digits[0];
            out += '.';
            if (digits.size() > 1)
                out.append(digits, 1);
            else
                out += '0';
            out += 'e';
            // Precedence 0 keeps a negative exponent bare: 0.05 gives 5.0e-2.
            showSigned(out, 0, e - 1);
        }
    });
}

const char* const kAsciiNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",
                                     "b",   "t",   "n",   "v",   "f",   "r",   "SO",  "SI",
                                     "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                     "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

// Stays in float: widened to double, 0.1f would print as 0.10000000149011612.
void showsPrec(std::string& out, int d, float x) { showFloating(out, d, x); }
void showsPrec(std::string& out, int d, double x) { showFloating(out, d, x); }

void showsPrec(std::string& out, int, char32_t c) {
    out += '\'';
    if (c == U'\'') {
        out += "\\'";
    } else if (c == U'\\') {
        out += "\\\\";
    } else if (c >= 32 && c < 127) {
        out += static_cast<char>(c);
    } else if (c == 127) {
        out += "\\DEL";
    } else if (c < 32) {
        out += '\\';
        out += kAsciiNames[c];
    } else {
        // Decimal code: U+00E9 becomes '\233'.
        out += '\\';
        showUnsigned(out, static_cast<std::uint32_t>(c));
    }
    out += '\'';
}

}  // namespace pavo
