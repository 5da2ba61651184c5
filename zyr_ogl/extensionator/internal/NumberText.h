#pragma once

// Numbers in the text a standard stream writes for them in its default state
// with the classic locale: integers in decimal, floats and doubles in the
// general notation with six significant digits ("%g": 0.1, 1e+06, -0, inf,
// nan). Formatted into the caller's buffer with std::to_chars, so nothing
// allocates, no locale is consulted and no stream's settings are read or
// changed. The tracer takes this road while its stream is in that state; the
// recorder always does, because its text is code that must not depend on how
// the client set up its stream.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <locale>
#include <ostream>
#include <system_error>

namespace ZYR {
namespace OGL {
namespace numbertext {

// Room for the longest text of any of these: a 64-bit integer with its sign
// (20 characters) or a double such as "-2.22507e-308" (13).
constexpr std::size_t kCapacity = 24;

struct Text {
    char data[kCapacity];
    std::size_t size;
};

template <class Integer>
inline Text integer(Integer value)
{
    Text text;
    std::to_chars_result r = std::to_chars(text.data, text.data + kCapacity, value);
    text.size = static_cast<std::size_t>(r.ptr - text.data);
    return text;
}

// A float is written as the double of the same value, as a stream does.
inline Text floating(double value)
{
    Text text;
    std::to_chars_result r =
        std::to_chars(text.data, text.data + kCapacity, value, std::chars_format::general, 6);
    text.size = static_cast<std::size_t>(r.ptr - text.data);
    return text;
}

// floatingFast(): the same text as floating(), for most values without
// std::to_chars. The value scaled to six integer digits in double arithmetic
// and rounded gives its six significant digits, unless the scaled value lies
// within a millionth of a rounding tie (the arithmetic errs by far less).
// Such values, values not finite and magnitudes outside 1e-38 to 1e+38 go
// through floating().

namespace detail {

// The double nearest 10^(k - 40), for k = 0 .. 85: every power the road below
// asks for (10^-39 to 10^43).
constexpr double kPowersOfTen[] = {
    1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27,
    1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13,
    1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,
    1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,
    1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
    1e44,  1e45};

inline double powerOfTen(int exponent)
{
    return kPowersOfTen[exponent + 40];
}

constexpr char kTwoDigits[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Writes the text at `out` (room for kCapacity characters) and answers its
// size; 0, writing nothing, where this road does not apply.
inline std::size_t sixDigits(double value, char* out)
{
    if (value == 0) {
        // Zero is common (colours, coordinates): "0", or "-0" with its sign.
        std::size_t n = 0;
        if (std::signbit(value))
            out[n++] = '-';
        out[n++] = '0';
        return n;
    }
    double const magnitude = value < 0 ? -value : value;
    if (!(magnitude >= 1e-38 && magnitude < 1e38))
        return 0;
    // The decimal exponent from the binary one (log10(2) ~ 78913 / 2^18),
    // then corrected: 10^exponent <= magnitude < 10^(exponent + 1).
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    int const binary = static_cast<int>(bits >> 52) - 1023;
    int exponent = (binary * 78913) >> 18;
    if (magnitude < powerOfTen(exponent))
        --exponent;
    else if (magnitude >= powerOfTen(exponent + 1))
        ++exponent;
    double const scaled = magnitude * powerOfTen(5 - exponent);
    if (!(scaled >= 99999.0 && scaled < 1000000.0))
        return 0;
    long const whole = static_cast<long>(scaled);
    double const fraction = scaled - static_cast<double>(whole);
    if (fraction > 0.499999 && fraction < 0.500001)
        return 0;
    long digits = whole + (fraction > 0.5 ? 1 : 0);
    if (digits == 1000000) {
        digits = 100000;
        ++exponent;
    } else if (digits < 100000) {
        return 0;
    }
    char six[6];
    long const high = digits / 10000;
    long const low = digits % 10000;
    std::memcpy(six, kTwoDigits + 2 * high, 2);
    std::memcpy(six + 2, kTwoDigits + 2 * (low / 100), 2);
    std::memcpy(six + 4, kTwoDigits + 2 * (low % 100), 2);
    int count = 6;
    while (count > 1 && six[count - 1] == '0')
        --count;

    std::size_t n = 0;
    if (value < 0)
        out[n++] = '-';
    if (exponent < -4 || exponent >= 6) {
        out[n++] = six[0];
        if (count > 1) {
            out[n++] = '.';
            for (int i = 1; i < count; ++i)
                out[n++] = six[i];
        }
        int const e = exponent < 0 ? -exponent : exponent;
        out[n++] = 'e';
        out[n++] = exponent < 0 ? '-' : '+';
        out[n++] = kTwoDigits[2 * e];
        out[n++] = kTwoDigits[2 * e + 1];
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            out[n++] = i < count ? six[i] : '0';
        if (count > exponent + 1) {
            out[n++] = '.';
            for (int i = exponent + 1; i < count; ++i)
                out[n++] = six[i];
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = -1; i > exponent; --i)
            out[n++] = '0';
        for (int i = 0; i < count; ++i)
            out[n++] = six[i];
    }
    return n;
}

} // namespace detail

inline Text floatingFast(double value)
{
    Text text;
    text.size = detail::sixDigits(value, text.data);
    if (text.size == 0)
        text = floating(value);
    return text;
}

// An address as sixteen upper-case hexadecimal digits, zero-padded, without
// a prefix: the form trace lines and recorded code give every pointer.
inline Text pointer(void const* value)
{
    static char const digits[] = "0123456789ABCDEF";
    Text text;
    std::uint64_t bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value));
    for (int i = 15; i >= 0; --i) {
        text.data[i] = digits[bits & 0xF];
        bits >>= 4;
    }
    text.size = 16;
    return text;
}

// Inserts the characters as they are: no width, fill or locale applies. A
// failed stream takes nothing; a stream set to throw throws, as for any write.
inline void put(std::ostream& out, Text const& text)
{
    out.write(text.data, static_cast<std::streamsize>(text.size));
}

// Whether the stream's own insertions write numbers exactly as the functions
// above do, and texts and characters as they are: the flags a new stream has
// (decimal, skipws, nothing else), precision 6, no width pending and the
// classic locale. The fill is not asked for: it applies only under a width.
inline bool isDefaultState(std::ios_base const& stream)
{
    return stream.flags() == (std::ios_base::skipws | std::ios_base::dec) && stream.precision() == 6
           && stream.width() == 0 && stream.getloc() == std::locale::classic();
}

} // namespace numbertext
} // namespace OGL
} // namespace ZYR
