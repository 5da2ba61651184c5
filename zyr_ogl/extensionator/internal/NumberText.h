#pragma once

// Numbers as text, formatted into the caller's buffer with std::to_chars, so
// nothing allocates, no locale is consulted and no stream's settings are read
// or changed. integer(), floating() and floatingFast() give the text a
// standard stream writes in its default state with the classic locale:
// integers in decimal, floats and doubles in the general notation with six
// significant digits ("%g": 0.1, 1e+06, -0, inf, nan). exactFloating() gives
// the text of a float or double that reads back bit for bit, pointer() an
// address's sixteen hexadecimal digits, and isDefaultState() whether a
// stream's own insertions would write what these do. The tracer takes this
// path while its stream is in that state; the recorder always does, because
// its text is code that must not depend on how the client set up its stream.

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <locale>
#include <ostream>
#include <system_error>
#include <type_traits>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

// The digit words below put a text's first byte in a word's lowest byte.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "numbertext assumes a little-endian target"
#endif

namespace ZYR::OGL::numbertext {

// Room for the longest text of any of these: a 64-bit integer with its sign
// (20 characters), a double such as "-2.22507e-308" (13) or, shortest,
// "-2.2250738585072014e-308" (24).
constexpr std::size_t kCapacity = 24;

struct Text {
    char data[kCapacity];
    std::size_t size;
};

namespace detail {

constexpr char kTwoDigits[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Writes the decimal text of the number at `out` (room for kCapacity
// characters) and answers its size. Nine and ten digits, the size of a
// float's bit pattern, are written as two blocks whose digits do not wait
// for each other; any other number as std::to_chars writes it.
template <class Integer>
inline std::size_t decimal(Integer value, char* out)
{
    if constexpr (sizeof(Integer) <= sizeof(std::uint32_t)) {
        std::uint32_t magnitude = static_cast<std::uint32_t>(value);
        std::size_t n = 0;
        if constexpr (std::is_signed<Integer>::value) {
            if (value < 0) {
                magnitude = 0u - magnitude;
                out[n++] = '-';
            }
        }
        if (magnitude >= 100000000u) {
            std::uint32_t const head = magnitude / 100000000u;  // 1 .. 42
            std::uint32_t const tail = magnitude % 100000000u;
            if (head >= 10) {
                std::memcpy(out + n, kTwoDigits + 2 * head, 2);
                n += 2;
            } else {
                out[n++] = static_cast<char>('0' + head);
            }
            std::uint32_t const upper = tail / 10000u;
            std::uint32_t const lower = tail % 10000u;
            std::memcpy(out + n, kTwoDigits + 2 * (upper / 100u), 2);
            std::memcpy(out + n + 2, kTwoDigits + 2 * (upper % 100u), 2);
            std::memcpy(out + n + 4, kTwoDigits + 2 * (lower / 100u), 2);
            std::memcpy(out + n + 6, kTwoDigits + 2 * (lower % 100u), 2);
            return n + 8;
        }
    }
    return static_cast<std::size_t>(std::to_chars(out, out + kCapacity, value).ptr - out);
}

} // namespace detail

template <class Integer>
inline Text integer(Integer value)
{
    Text text;
    text.size = detail::decimal(value, text.data);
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

// The double nearest 10^(k - 40), for k = 0 .. 85: every power the path below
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

// The two digits of 0 .. 99 as the bytes of a 16-bit word, the first in the
// lower byte.
inline std::uint16_t pairOfDigits(std::uint32_t value)
{
    std::uint16_t pair;
    std::memcpy(&pair, kTwoDigits + 2 * value, 2);
    return pair;
}

// The number of zero bits above the highest one of a word that is not 0.
inline int leadingZeros(std::uint64_t word)
{
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long index;
    _BitScanReverse64(&index, word);
    return 63 - static_cast<int>(index);
#else
    return __builtin_clzll(word);
#endif
}

// The eight bytes of the word at `out`, its lowest byte first.
inline void store(char* out, std::uint64_t word)
{
    std::memcpy(out, &word, sizeof word);
}

// Writes the text at `out` (room for kCapacity characters) and answers its
// size; 0, writing nothing, where this path does not apply.
inline std::size_t sixDigits(double value, char* out)
{
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
    // Arithmetic in wider registers (x87) keeps the rounding below from
    // working: every value takes the other path there.
    (void)value;
    (void)out;
    return 0;
#endif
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
    // Rounded by adding 1.5 * 2^52, whose sum keeps the integer in its low
    // bits: shorter than a conversion to an integer and back. A remainder
    // within a millionth of a tie takes the other path, and so does any
    // rounding but to nearest (a client may set one): its remainder shows.
    constexpr double kRounder = 6755399441055744.0;
    double const rounded = scaled + kRounder;
    double const remainder = scaled - (rounded - kRounder);
    if (!(remainder > -0.499999 && remainder < 0.499999))
        return 0;
    std::uint64_t roundedBits;
    std::memcpy(&roundedBits, &rounded, sizeof roundedBits);
    std::uint32_t digits = static_cast<std::uint32_t>(roundedBits);
    if (digits == 1000000) {
        digits = 100000;
        ++exponent;
    } else if (digits < 100000) {
        return 0;
    }
    // The six digits as the bytes of one word (the first in the lowest), so
    // that each block below is one store: a text gathered from small stores
    // and read back whole stalls the processor. digits / 10^4 in fixed point
    // (scaled by 2^32, rounded up) holds the first pair; each multiplication
    // of its fraction by 100 brings out the next (exact below 10^6). The
    // significant digits end at the last byte that is not '0'.
    std::uint64_t t = static_cast<std::uint64_t>(digits) * 429497u;
    std::uint64_t six = pairOfDigits(static_cast<std::uint32_t>(t >> 32));
    t = (t & 0xFFFFFFFFu) * 100u;
    six |= std::uint64_t(pairOfDigits(static_cast<std::uint32_t>(t >> 32))) << 16;
    t = (t & 0xFFFFFFFFu) * 100u;
    six |= std::uint64_t(pairOfDigits(static_cast<std::uint32_t>(t >> 32))) << 32;
    int const count = (71 - leadingZeros(six ^ 0x303030303030u)) / 8;

    // Blocks of fixed size are stored, some beyond the text's end (the room
    // holds them): the size answered is what counts.
    out[0] = '-';
    std::size_t n = value < 0 ? 1 : 0;
    if (exponent < -4 || exponent >= 6) {
        // d[.ddddd]e±XX (|exponent| <= 38 here)
        out[n] = static_cast<char>(six);
        out[n + 1] = '.';
        store(out + n + 2, six >> 8);
        n += count > 1 ? static_cast<std::size_t>(count) + 1 : 1;
        std::uint32_t const e = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
        out[n] = 'e';
        out[n + 1] = exponent < 0 ? '-' : '+';
        std::memcpy(out + n + 2, kTwoDigits + 2 * e, 2);
        n += 4;
    } else if (exponent >= 0) {
        // exponent + 1 digits before the point; the digits past the
        // significant ones are the zeros the text needs there.
        std::size_t const whole = static_cast<std::size_t>(exponent) + 1;
        store(out + n, six);
        if (static_cast<std::size_t>(count) > whole) {
            out[n + whole] = '.';
            store(out + n + whole + 1, six >> (8 * whole));
            n += static_cast<std::size_t>(count) + 1;
        } else {
            n += whole;
        }
    } else {
        // "0." and -exponent - 1 zeros before the digits
        std::size_t const lead = static_cast<std::size_t>(1 - exponent);
        std::memcpy(out + n, "0.000", 5);
        store(out + n + lead, six);
        n += lead + static_cast<std::size_t>(count);
    }
    return n;
}

// floatingFast()'s text at `out` (room for kCapacity characters); answers
// its size.
inline std::size_t floatingAt(double value, char* out)
{
    std::size_t const written = sixDigits(value, out);
    if (written != 0)
        return written;
    Text const text = floating(value);
    std::memcpy(out, text.data, text.size);
    return text.size;
}

} // namespace detail

inline Text floatingFast(double value)
{
    Text text;
    text.size = detail::floatingAt(value, text.data);
    return text;
}

// exactFloating(): the text of a finite float or double that stands in code
// and must read back as the same value bit for bit (a literal is read as a
// double; one that stands for a float is then rounded to float, as a
// compiler does with a double literal passed as a float). The six-digit
// text above where it reads back exactly, otherwise the shortest text that
// does (std::to_chars without a precision). The six-digit text reads back
// exactly just when the shortest one has at most six significant digits, and
// the two then stand for the same number. Negative zero is "-0.0": "-0" is
// the integer zero negated, which reads back as +0.

namespace detail {

template <class Floating>
inline Text shortest(Floating value)
{
    Text text;
    std::to_chars_result r = std::to_chars(text.data, text.data + kCapacity, value, std::chars_format::general);
    text.size = static_cast<std::size_t>(r.ptr - text.data);
    return text;
}

// The digits of a number's text from its first non-zero digit to its last,
// up to the exponent.
inline int significantDigits(Text const& text)
{
    int first = -1, last = -1, index = 0;
    for (std::size_t i = 0; i < text.size && text.data[i] != 'e'; ++i) {
        char const c = text.data[i];
        if (c < '0' || c > '9')
            continue;
        if (c != '0') {
            if (first < 0)
                first = index;
            last = index;
        }
        ++index;
    }
    return first < 0 ? 0 : last - first + 1;
}

// Whether the double rounds to the float to nearest, ties to even, as a
// compiler converts a literal: compared with the midpoints to the float's
// neighbours, which a double holds exactly, so the client's rounding mode
// plays no part.
inline bool roundsToFloat(double value, float target)
{
    double const t = target;
    float const below = std::nextafter(target, -std::numeric_limits<float>::infinity());
    float const above = std::nextafter(target, std::numeric_limits<float>::infinity());
    double const low = std::isinf(below) ? t - (double(above) - t) / 2 : (double(below) + t) / 2;
    double const high = std::isinf(above) ? t + (t - double(below)) / 2 : (t + double(above)) / 2;
    if (value > low && value < high)
        return true;
    if (value != low && value != high)
        return false;
    std::uint32_t bits;
    std::memcpy(&bits, &target, sizeof bits);
    return (bits & 1u) == 0;  // a tie goes to the even one
}

} // namespace detail

namespace detail {

// Whether the value is -0, and then its text.
inline bool negativeZero(double value, Text& text)
{
    if (value != 0 || !std::signbit(value))
        return false;
    std::memcpy(text.data, "-0.0", 4);
    text.size = 4;
    return true;
}

} // namespace detail

inline Text exactFloating(double value)
{
    Text zero;
    if (detail::negativeZero(value, zero))
        return zero;
    Text const text = detail::shortest(value);
    return detail::significantDigits(text) <= 6 ? floatingFast(value) : text;
}

inline Text exactFloating(float value)
{
    Text text;
    if (detail::negativeZero(value, text))
        return text;
    text = detail::shortest(value);
    if (detail::significantDigits(text) <= 6)
        text = floatingFast(value);
    // The shortest text reads back as this float directly; read as a double
    // first, a text next to a midpoint between two floats can round the other
    // way. Nine digits never lie that close.
    double back = 0;
    std::from_chars(text.data, text.data + text.size, back);
    if (!detail::roundsToFloat(back, value)) {
        std::to_chars_result r =
            std::to_chars(text.data, text.data + kCapacity, value, std::chars_format::general, 9);
        text.size = static_cast<std::size_t>(r.ptr - text.data);
    }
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

} // namespace ZYR::OGL::numbertext
