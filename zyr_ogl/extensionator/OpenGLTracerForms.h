#pragma once

// How the tracer writes each piece of a trace line. Every writer but the
// pointer's inserts straight into the stream with the stream's own formatted
// insertion, so the stream's flags, precision, fill and locale apply, and none
// of them allocates or builds a string. The generated entries call one writer per argument.

#include "zyr_ogl/extensionator/TokenName.h"

#include <cstdint>
#include <cstring>
#include <ostream>

namespace ZYR {
namespace OGL {
namespace traceform {

// "<file>:<line>: " and the call's opening literal, such as "glBindTexture(".
// A null file is written as an empty text: inserting a null char const*
// would set badbit and silently lose every later line.
inline void frame(std::ostream& out, char const* file, unsigned int line, char const* call)
{
    out << (file != nullptr ? file : "") << ":" << line << ": " << call;
}

inline void separator(std::ostream& out)
{
    out << ", ";
}

inline void close(std::ostream& out)
{
    out << ")\n";
}

// E: the one name the token table keeps for the value.
inline void token(std::ostream& out, unsigned int value)
{
    out << TokenName(value);
}

// B: "GL_TRUE" for any nonzero value.
inline void boolean(std::ostream& out, unsigned char value)
{
    out << boolToString(value);
}

// U
inline void unsignedInt(std::ostream& out, unsigned int value)
{
    out << value;
}

// H
inline void handle(std::ostream& out, unsigned int value)
{
    out << "(GLhandleARB)" << value;
}

// I
inline void signedInt(std::ostream& out, int value)
{
    out << value;
}

// S
inline void signedShort(std::ostream& out, short value)
{
    out << value;
}

// US
inline void unsignedShort(std::ostream& out, unsigned short value)
{
    out << value;
}

// F: the exact bit pattern, then the value for the reader.
inline void makeFloat(std::ostream& out, float value)
{
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    out << "makeFloat(" << static_cast<int>(bits) << ") /* " << value << " */";
}

// FP: the float alone, as the stream writes a float.
inline void plainFloat(std::ostream& out, float value)
{
    out << value;
}

// D
inline void plainDouble(std::ostream& out, double value)
{
    out << value;
}

// W: the low 32 bits of a 64-bit size or offset, read as a signed int.
inline void low32(std::ostream& out, long long value)
{
    out << static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Q
inline void unsigned64(std::ostream& out, unsigned long long value)
{
    out << value;
}

// C: the byte itself as one character, signed and unsigned bytes alike.
inline void byte(std::ostream& out, char value)
{
    out << value;
}

// P: sixteen upper-case hexadecimal digits, zero-padded, no prefix. Written
// unformatted from a local buffer, so the stream's base, flags and a pending
// width neither change the form nor are changed (recorded text puts "0x" in
// front of it, and padding there would not compile).
inline void pointer(std::ostream& out, void const* value)
{
    static char const digits[] = "0123456789ABCDEF";
    char text[16];
    std::uint64_t bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value));
    for (int i = 15; i >= 0; --i) {
        text[i] = digits[bits & 0xF];
        bits >>= 4;
    }
    out.write(text, sizeof text);
}

// T: a NUL-terminated name given to GL, bare; a null name in the pointer form.
inline void text(std::ostream& out, char const* value)
{
    if (value != nullptr) {
        out << value;
    } else {
        pointer(out, value);
    }
}

} // namespace traceform
} // namespace OGL
} // namespace ZYR
