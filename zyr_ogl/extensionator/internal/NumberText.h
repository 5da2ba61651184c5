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
#include <cstddef>
#include <cstdint>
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

} // namespace numbertext
} // namespace OGL
} // namespace ZYR
