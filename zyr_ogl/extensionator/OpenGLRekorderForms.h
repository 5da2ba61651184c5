#pragma once

// How the recorder writes each piece of a recorded statement, gathered in a
// Statement that gives it to the stream in one write (a few, for a long one).
// The text is C++ that a replay harness compiles, so it must not depend on
// how the client set up the text stream: every piece goes in unformatted (no
// width, fill, base, precision or locale applies); integers, and the values
// comments show the reader, in the forms a default stream gives with the
// classic locale; floats and doubles that stand in code as the text that
// compiles to the same bits. Nothing allocates. A failed stream takes
// nothing; a stream set to throw throws out of the entry.

#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/extensionator/internal/NumberText.h"
#include "zyr_ogl/extensionator/internal/StreamLock.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <ostream>

namespace ZYR::OGL::recordform {

// One statement gathered on the stack and given to the stream in one write
// (or a few, for a statement longer than the buffer): the pieces of a plain
// statement cost a copy each instead of a stream insertion each. The
// statement reaches the stream at flush(); a stream set to throw throws
// there.
//
// A Statement holds its text stream's lock for its whole life, and an entry
// writes its records while its Statement lives: a statement or block and its
// records go in whole, with the offsets it names, while other threads'
// statements wait before or after it. No Statement lives while a call goes
// on below: an entry ends it before the call (the WGL recorder's context
// creations begin theirs once the call came back).
class Statement {
public:
    explicit Statement(std::ostream& out) : lock_(out), out_(out), size_(0) {}
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    void write(char const* text, std::streamsize n)
    {
        std::size_t const count = static_cast<std::size_t>(n);
        if (count > sizeof buffer_ - size_) {
            flush();
            if (count > sizeof buffer_) {
                out_.write(text, n);
                return;
            }
        }
        std::memcpy(buffer_ + size_, text, count);
        size_ += count;
    }

    void flush()
    {
        if (size_ != 0) {
            std::size_t const n = size_;
            size_ = 0;
            out_.write(buffer_, static_cast<std::streamsize>(n));
        }
    }

private:
    internal::StreamLock const lock_;
    std::ostream& out_;
    std::size_t size_;
    char buffer_[480];
};

// A Statement for a block with several ways out: what it gathered goes to the
// stream when it leaves its scope, unless an exception is leaving with it
// (the text of a call that did not complete stays out, as an incomplete
// block would not compile). A stream that throws throws from here.
class Block : public Statement {
public:
    explicit Block(std::ostream& out) : Statement(out), exceptions_(std::uncaught_exceptions()) {}
    ~Block() noexcept(false)
    {
        if (std::uncaught_exceptions() == exceptions_)
            flush();
    }

private:
    int const exceptions_;
};

template <class Out, std::size_t N>
inline void literal(Out& out, char const (&text)[N])
{
    out.write(text, static_cast<std::streamsize>(N - 1));
}

template <class Out>
inline void rawText(Out& out, char const* value)
{
    out.write(value, static_cast<std::streamsize>(std::strlen(value)));
}

template <class Out>
inline void put(Out& out, numbertext::Text const& text)
{
    out.write(text.data, static_cast<std::streamsize>(text.size));
}

template <class Out, class Integer>
inline void number(Out& out, Integer value)
{
    put(out, numbertext::integer(value));
}

template <class Out>
inline void separator(Out& out)
{
    literal(out, ", ");
}

// E: the token's name; a value without one as its unsigned number, which
// compiles to the same argument ("Unknown Token" would not compile).
template <class Out>
inline void tokenOrNumber(Out& out, unsigned int value)
{
    char const* name = TokenName(value);
    if (name[0] == 'G') {  // every name of the table begins with GL_
        rawText(out, name);
    } else {
        number(out, value);
    }
}

// B
template <class Out>
inline void boolean(Out& out, unsigned char value)
{
    rawText(out, boolToString(value));
}

// U, and the unsigned decimal of offsets, counts and lines.
template <class Out>
inline void unsignedInt(Out& out, unsigned int value)
{
    number(out, value);
}

// H
template <class Out>
inline void handle(Out& out, unsigned int value)
{
    literal(out, "(GLhandleARB)");
    number(out, value);
}

// I
template <class Out>
inline void signedInt(Out& out, int value)
{
    number(out, value);
}

// S
template <class Out>
inline void signedShort(Out& out, short value)
{
    number(out, value);
}

// US
template <class Out>
inline void unsignedShort(Out& out, unsigned short value)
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
template <class Out>
inline void readable(Out& out, double value)
{
    put(out, numbertext::floatingFast(value));
}

// A float or double that stands in code, as the text that compiles to the
// same value bit for bit (six digits where they do); a non-finite value as
// the expression that compiles to it, since "inf" and "nan" are not literals.
template <class Out>
inline void floatingCode(Out& out, double value, bool isFloat)
{
    if (std::isfinite(value)) {
        put(out, isFloat ? numbertext::exactFloating(static_cast<float>(value)) : numbertext::exactFloating(value));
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
template <class Out>
inline void makeFloat(Out& out, float value)
{
    literal(out, "makeFloat(");
    number(out, floatBits(value));
    literal(out, ") /* ");
    readable(out, value);
    literal(out, " */");
}

// FP: the float alone.
template <class Out>
inline void floatCode(Out& out, float value)
{
    floatingCode(out, value, true);
}

// D
template <class Out>
inline void doubleCode(Out& out, double value)
{
    floatingCode(out, value, false);
}

// W: a 64-bit size or offset, whole. The lowest value as an expression: its
// magnitude alone is no signed literal.
template <class Out>
inline void signed64(Out& out, std::int64_t value)
{
    if (value == INT64_MIN) {
        literal(out, "(-9223372036854775807 - 1)");
        return;
    }
    number(out, value);
}

// Q: from 2^63 up with the unsigned suffix, which no signed type holds.
template <class Out>
inline void unsigned64Literal(Out& out, std::uint64_t value)
{
    number(out, value);
    if (value > static_cast<std::uint64_t>(INT64_MAX)) {
        literal(out, "u");
    }
}

// C: a byte as its number, never as a character.
template <class Out>
inline void byteNumber(Out& out, signed char value)
{
    number(out, static_cast<int>(value));
}

template <class Out>
inline void byteNumber(Out& out, unsigned char value)
{
    number(out, static_cast<unsigned int>(value));
}

// An address: sixteen upper-case hexadecimal digits.
template <class Out>
inline void pointer(Out& out, void const* value)
{
    put(out, numbertext::pointer(value));
}

// An address where the code needs a pointer literal.
template <class Out>
inline void pointerLiteral(Out& out, void const* value)
{
    literal(out, "0x");
    pointer(out, value);
}

// The source comment's file text: a control character (a line feed above
// all) would end the comment and turn the rest of the caller's text into
// code, so each is written as '?'. A null file is an empty text.
template <class Out>
inline void commentText(Out& out, char const* file)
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

// "\t\t// ", the file, ", line " and the line: the source comment.
template <class Out>
inline void sourceComment(Out& out, char const* file, unsigned int line)
{
    literal(out, "\t\t// ");
    commentText(out, file);
    literal(out, ", line ");
    unsignedInt(out, line);
}

} // namespace ZYR::OGL::recordform
