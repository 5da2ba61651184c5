#pragma once

// How the recorder writes each piece of a recorded statement. The text is C++
// that a replay harness compiles, so it must not depend on how the client set
// up the text stream: every piece goes in unformatted (no width, fill, base,
// precision or locale applies), numbers in the forms a default stream gives
// with the classic locale. Nothing allocates. A failed stream takes nothing;
// a stream set to throw throws out of the entry.

#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/extensionator/internal/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace ZYR {
namespace OGL {
namespace recordform {

template <std::size_t N>
inline void literal(std::ostream& out, char const (&text)[N])
{
    out.write(text, static_cast<std::streamsize>(N - 1));
}

inline void text(std::ostream& out, char const* value)
{
    out.write(value, static_cast<std::streamsize>(std::strlen(value)));
}

template <class Integer>
inline void number(std::ostream& out, Integer value)
{
    numbertext::put(out, numbertext::integer(value));
}

inline void separator(std::ostream& out)
{
    literal(out, ", ");
}

// E: the token's name; a value without one as its unsigned number, which
// compiles to the same argument ("Unknown Token" would not compile).
inline void token(std::ostream& out, unsigned int value)
{
    char const* name = TokenName(value);
    if (name[0] == 'G') {  // every name of the table begins with GL_
        text(out, name);
    } else {
        number(out, value);
    }
}

// B
inline void boolean(std::ostream& out, unsigned char value)
{
    text(out, boolToString(value));
}

// U, and the unsigned decimal of offsets, counts and lines.
inline void unsignedInt(std::ostream& out, unsigned int value)
{
    number(out, value);
}

// H
inline void handle(std::ostream& out, unsigned int value)
{
    literal(out, "(GLhandleARB)");
    number(out, value);
}

// I
inline void signedInt(std::ostream& out, int value)
{
    number(out, value);
}

// S
inline void signedShort(std::ostream& out, short value)
{
    number(out, value);
}

// US
inline void unsignedShort(std::ostream& out, unsigned short value)
{
    number(out, value);
}

// The 32 bits of a float read as a signed integer: what makeFloat() and the
// inline arrays hold, so the replay gets the recorded float bit for bit.
inline std::int32_t floatBits(float value)
{
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A float or double for the reader, inside a comment: "inf" and "nan" stay.
inline void readable(std::ostream& out, double value)
{
    numbertext::put(out, numbertext::floatingFast(value));
}

// A float or double that stands in code: a non-finite value as the
// expression that compiles to it, since "inf" and "nan" are not literals.
inline void floatingCode(std::ostream& out, double value, bool isFloat)
{
    if (std::isfinite(value)) {
        readable(out, value);
        return;
    }
    if (std::signbit(value)) {
        literal(out, "-");
    }
    if (isFloat) {
        literal(out, "std::numeric_limits<float>::");
    } else {
        literal(out, "std::numeric_limits<double>::");
    }
    if (std::isnan(value)) {
        literal(out, "quiet_NaN()");
    } else {
        literal(out, "infinity()");
    }
}

// F: the exact bit pattern, then the value for the reader.
inline void makeFloat(std::ostream& out, float value)
{
    literal(out, "makeFloat(");
    number(out, floatBits(value));
    literal(out, ") /* ");
    readable(out, value);
    literal(out, " */");
}

// FP: the float alone.
inline void plainFloat(std::ostream& out, float value)
{
    floatingCode(out, value, true);
}

// D
inline void plainDouble(std::ostream& out, double value)
{
    floatingCode(out, value, false);
}

// W: the low 32 bits of a 64-bit size or offset, read as a signed int.
inline void low32(std::ostream& out, std::int64_t value)
{
    number(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Q
inline void unsigned64(std::ostream& out, std::uint64_t value)
{
    number(out, value);
}

// C: a byte as its number, never as a character.
inline void byte(std::ostream& out, signed char value)
{
    number(out, static_cast<int>(value));
}

inline void byte(std::ostream& out, unsigned char value)
{
    number(out, static_cast<unsigned int>(value));
}

// An address: sixteen upper-case hexadecimal digits.
inline void pointer(std::ostream& out, void const* value)
{
    numbertext::put(out, numbertext::pointer(value));
}

// An address where the code needs a pointer literal.
inline void pointerLiteral(std::ostream& out, void const* value)
{
    literal(out, "0x");
    pointer(out, value);
}

// The source comment's file text: a control character (a line feed above
// all) would end the comment and turn the rest of the caller's text into
// code, so each is written as '?'. A null file is an empty text.
inline void commentText(std::ostream& out, char const* file)
{
    if (file == nullptr) {
        return;
    }
    char const* run = file;
    for (char const* p = file;; ++p) {
        unsigned char const c = static_cast<unsigned char>(*p);
        if (c == 0 || c < 0x20 || c == 0x7F) {
            out.write(run, p - run);
            if (c == 0) {
                return;
            }
            literal(out, "?");
            run = p + 1;
        }
    }
}

} // namespace recordform
} // namespace OGL
} // namespace ZYR
