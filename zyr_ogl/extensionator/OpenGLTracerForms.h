#pragma once

// How the tracer writes a trace line: the frame "<file>:<line>: " with the
// call's opening literal, each argument by the writer of its form (one per
// form letter, below), ", " between them and ")\n". A generated entry writes
// its line through a TraceLine, which holds the stream's lock for the line.
// While the stream is in its default state as the line starts, the TraceLine
// formats numbers itself and gathers the pieces on the stack, so the stream
// gets the bytes its own insertions would write, a piece at a time; in any
// other state every piece is the stream's own formatted insertion, so its
// flags, precision, width, fill and locale apply. The pointer form is always
// unformatted, and control characters in texts, file names and byte
// arguments are written '?'. Nothing allocates.
//
// The writers take a TraceLine or a std::ostream itself (every piece a
// formatted insertion): the TraceLine's writers turn to the stream's when it
// is not in its default state.

#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/extensionator/internal/NumberText.h"
#include "zyr_ogl/extensionator/internal/StreamLock.h"

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>
#include <type_traits>

namespace ZYR::OGL::traceform {

// A control character (below 0x20, and DEL): in a traced text, file name or
// byte argument it is written '?', as the recorder writes it in its source
// comment, so that a line feed or carriage return cannot split one call over
// lines, nor a NUL make the trace a binary file.
inline bool isControl(char c)
{
    unsigned char const u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// The character a traced text or byte shows for c: c itself, or '?' for a
// control character.
inline char shown(char c)
{
    return isControl(c) ? '?' : c;
}

// A text by the stream's own insertions: the whole text in one insertion
// when it has no control character; otherwise the runs between them, each
// control character as '?'.
inline void visible(std::ostream& out, char const* text)
{
    char const* end = text;
    while (*end != '\0' && !isControl(*end))
        ++end;
    if (*end == '\0') {
        out << text;
        return;
    }
    char const* run = text;
    for (char const* at = end;; ++at) {
        if (*at == '\0' || isControl(*at)) {
            if (at != run)
                out << std::string_view(run, static_cast<std::size_t>(at - run));
            if (*at == '\0')
                return;
            out << shown(*at);
            run = at + 1;
        }
    }
}

// One trace line's way into its stream. When the stream is in its default
// state as the line starts (numbertext::isDefaultState), numbers are
// formatted with std::to_chars and the characters of each piece are
// gathered on the stack and go in with one write: the same bytes the
// stream's insertions would write, at a fraction of their cost. The pieces
// are the frame, each argument with its separator, and the close. Without a
// tied stream the write goes straight to the stream's buffer, as the
// stream's own write would put it there. In any other state every insertion
// is the stream's own formatted insertion.
//
// Either way the bytes reach the stream in their order and a piece at a time,
// so a failed stream takes none and a throwing one stops the line at the
// byte where its own insertions would stop (what is gathered then is
// dropped, not written).
// The pieces leave the stream's state as they find it, so the choice holds
// for the whole line. Nothing allocates.
//
// A TraceLine holds its stream's lock from its start to its end, so that lines
// of other threads come before or after it, never inside it. An entry ends
// its TraceLine before the call goes on.
class TraceLine {
public:
    explicit TraceLine(std::ostream& out)
        : lock_(out), out_(out), plain_(numbertext::isDefaultState(out)),
          direct_(plain_ && out.tie() == nullptr), size_(0)
    {
    }
    TraceLine(TraceLine const&) = delete;
    TraceLine& operator=(TraceLine const&) = delete;

    // A literal of the writers below: its size is known where it is written,
    // so it is copied whole. (Only literals come here: a char array holding
    // a shorter text would be copied to its end.)
    template <std::size_t N>
    TraceLine& operator<<(char const (&text)[N])
    {
        if (!plain_) {
            out_ << text;
            return *this;
        }
        constexpr std::size_t size = N - 1;
        if (size <= kRoom - size_) {
            // A copy of a known size: a few moves, no call.
            std::memcpy(pending_ + size_, text, size);
            size_ += size;
            return *this;
        }
        return append(text, size);
    }
    // Any other text (a file, a token's name) is copied as it is read:
    // such texts are short, and one of any length goes in whole, a room at a
    // time. A template, so that a literal takes the overload above.
    template <class Text, std::enable_if_t<std::is_same<Text, char const*>::value, int> = 0>
    TraceLine& operator<<(Text text)
    {
        if (!plain_) {
            out_ << text;
            return *this;
        }
        for (; *text != '\0'; ++text) {
            if (size_ == kRoom)
                endPiece();
            pending_[size_++] = *text;
        }
        return *this;
    }
    // A traced text or file name, each control character as '?'.
    TraceLine& visible(char const* text)
    {
        if (!plain_) {
            traceform::visible(out_, text);
            return *this;
        }
        for (; *text != '\0'; ++text) {
            if (size_ == kRoom)
                endPiece();
            pending_[size_++] = shown(*text);
        }
        return *this;
    }
    TraceLine& operator<<(char c)
    {
        if (!plain_) {
            out_ << c;
            return *this;
        }
        if (size_ == kRoom)
            endPiece();
        pending_[size_++] = c;
        return *this;
    }
    TraceLine& operator<<(int value) { return number(value); }
    TraceLine& operator<<(unsigned int value) { return number(value); }
    TraceLine& operator<<(short value) { return number(value); }
    TraceLine& operator<<(unsigned short value) { return number(value); }
    TraceLine& operator<<(unsigned long long value) { return number(value); }
    // A float is written as the double of the same value, as a stream does.
    TraceLine& operator<<(float value) { return floating(value); }
    TraceLine& operator<<(double value) { return floating(value); }

    // Unformatted, as the stream's write: no width or fill applies.
    TraceLine& write(char const* text, std::streamsize size)
    {
        if (!plain_) {
            out_.write(text, size);
            return *this;
        }
        return size > 0 ? append(text, static_cast<std::size_t>(size)) : *this;
    }

    // Whether numbers are formatted here (the stream was in its default
    // state as the line started); otherwise every piece is the stream's own
    // insertion into stream().
    bool plain() const { return plain_; }
    std::ostream& stream() { return out_; }

    // The frame of a plain line, "<file>:<line>: " and the call's opening
    // literal, in one go after the file, and the end of its piece.
    template <std::size_t N>
    void frame(char const* file, unsigned int line, char const (&call)[N])
    {
        visible(file);
        constexpr std::size_t kLongest = 1 + numbertext::kCapacity + 2 + (N - 1);
        static_assert(kLongest <= kRoom, "a call's opening literal fits the room");
        if (kRoom - size_ < kLongest)
            endPiece();
        char* const start = pending_ + size_;
        char* at = start;
        *at++ = ':';
        at += numbertext::detail::decimal(line, at);
        std::memcpy(at, ": ", 2);
        at += 2;
        std::memcpy(at, call, N - 1);
        size_ += static_cast<std::size_t>(at + (N - 1) - start);
        endPiece();
    }

    // F of a plain line, the form of most arguments of the float-heavy
    // calls, in one go: "makeFloat(<bits>) /* <value> */" formatted straight
    // into the room that the longest such text needs.
    void makeFloat(std::int32_t bits, float value)
    {
        constexpr std::size_t kLongest = 10 + numbertext::kCapacity + 5 + numbertext::kCapacity + 3;
        if (kRoom - size_ < kLongest)
            endPiece();
        char* const start = pending_ + size_;
        char* at = start;
        std::memcpy(at, "makeFloat(", 10);
        at += 10;
        at += numbertext::detail::decimal(bits, at);
        std::memcpy(at, ") /* ", 5);
        at += 5;
        at += numbertext::detail::floatingAt(value, at);
        std::memcpy(at, " */", 3);
        size_ += static_cast<std::size_t>(at + 3 - start);
    }

    // Writes what the piece gathered.
    void endPiece()
    {
        if (size_ != 0) {
            std::streamsize const size = static_cast<std::streamsize>(size_);
            size_ = 0;
            if (direct_) {
                put(size);
            } else {
                out_.write(pending_, size);
            }
        }
    }

private:
    // What the stream's write does, without the sentry it builds, which has
    // nothing to do here: the line began in the default state (so no
    // unitbuf) with no tied stream to flush. The same bytes, state and
    // exceptions, for a fraction of the cost.
    void put(std::streamsize size)
    {
        if (!out_.good()) {
            if (out_.bad())
                out_.setstate(std::ios_base::failbit);
            return;
        }
        std::streamsize written = 0;
        try {
            written = out_.rdbuf()->sputn(pending_, size);
        }
#if defined(__GLIBCXX__)
        catch (abi::__forced_unwind&) {
            // A thread's cancellation: it must go on, whatever the stream.
            markBad();
            throw;
        }
#endif
        catch (...) {
            // The buffer threw: the stream goes bad, and the exception goes
            // on only where the stream was set to throw on badbit.
            if ((out_.exceptions() & std::ios_base::badbit) == 0) {
                out_.setstate(std::ios_base::badbit);
                return;
            }
            markBad();
            throw;
        }
        if (written != size)
            out_.setstate(std::ios_base::badbit);
    }

    // Sets badbit without the stream's own exception, for the caller to
    // pass on the one the buffer threw.
    void markBad()
    {
        try {
            out_.setstate(std::ios_base::badbit);
        } catch (std::ios_base::failure const&) {
        }
    }

    // Fills the room and writes it as often as the text needs, as a copy
    // character by character would: the same bytes in the same writes.
    TraceLine& append(char const* text, std::size_t size)
    {
        while (size > kRoom - size_) {
            std::size_t const part = kRoom - size_;
            std::memcpy(pending_ + size_, text, part);
            size_ = kRoom;
            endPiece();
            text += part;
            size -= part;
        }
        std::memcpy(pending_ + size_, text, size);
        size_ += size;
        return *this;
    }

    // Numbers are formatted in place, with room for the longest.
    char* room()
    {
        if (kRoom - size_ < numbertext::kCapacity)
            endPiece();
        return pending_ + size_;
    }

    template <class Integer>
    TraceLine& number(Integer value)
    {
        if (plain_) {
            char* const at = room();
            size_ += numbertext::detail::decimal(value, at);
        } else {
            out_ << value;
        }
        return *this;
    }

    template <class Floating>
    TraceLine& floating(Floating value)
    {
        if (!plain_) {
            out_ << value;
            return *this;
        }
        char* const at = room();
        size_ += numbertext::detail::floatingAt(value, at);
        return *this;
    }

    static constexpr std::size_t kRoom = 160;

    internal::StreamLock const lock_;  // taken before the stream's state is read
    std::ostream& out_;
    bool const plain_;
    bool const direct_;  // plain_, and pieces go straight to the buffer
    std::size_t size_;
    char pending_[kRoom];
};

// The end of a piece: a TraceLine writes what it gathered; a stream has nothing to do.
inline void endPiece(TraceLine& out)
{
    out.endPiece();
}

inline void endPiece(std::ostream&) {}

inline void visible(TraceLine& out, char const* text)
{
    out.visible(text);
}

// "<file>:<line>: " and the call's opening literal, such as "glBindTexture(".
// The file's control characters are written '?'. A null file is written as
// an empty text: inserting a null char const* would set badbit and silently
// lose every later line.
template <class Out, std::size_t N>
inline void frame(Out& out, char const* file, unsigned int line, char const (&call)[N])
{
    visible(out, file != nullptr ? file : "");
    out << ":" << line << ": " << call;
    endPiece(out);
}

// A plain TraceLine writes the same frame in one go.
template <std::size_t N>
inline void frame(TraceLine& out, char const* file, unsigned int line, char const (&call)[N])
{
    if (out.plain()) {
        out.frame(file != nullptr ? file : "", line, call);
    } else {
        frame(out.stream(), file, line, call);
    }
}

// Ends the argument before it: each argument and the separator before it
// make one piece.
template <class Out>
inline void separator(Out& out)
{
    endPiece(out);
    out << ", ";
}

// The last piece, written before the call goes on.
template <class Out>
inline void close(Out& out)
{
    out << ")\n";
    endPiece(out);
}

// E: the one name the token table keeps for the value.
template <class Out>
inline void tokenName(Out& out, unsigned int value)
{
    out << TokenName(value);
}

// B: "GL_TRUE" for any nonzero value.
template <class Out>
inline void boolean(Out& out, unsigned char value)
{
    out << boolToString(value);
}

// U
template <class Out>
inline void unsignedInt(Out& out, unsigned int value)
{
    out << value;
}

// H
template <class Out>
inline void handle(Out& out, unsigned int value)
{
    out << "(GLhandleARB)" << value;
}

// I
template <class Out>
inline void signedInt(Out& out, int value)
{
    out << value;
}

// S
template <class Out>
inline void signedShort(Out& out, short value)
{
    out << value;
}

// US
template <class Out>
inline void unsignedShort(Out& out, unsigned short value)
{
    out << value;
}

// F: the exact bit pattern, then the value for the reader.
template <class Out>
inline void makeFloat(Out& out, float value)
{
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    out << "makeFloat(" << static_cast<int>(bits) << ") /* " << value << " */";
}

// A plain TraceLine writes the same text in one go.
inline void makeFloat(TraceLine& out, float value)
{
    if (out.plain()) {
        std::int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        out.makeFloat(bits, value);
    } else {
        makeFloat(out.stream(), value);
    }
}

// FP: the float alone, as the stream writes a float.
template <class Out>
inline void streamFloat(Out& out, float value)
{
    out << value;
}

// D
template <class Out>
inline void streamDouble(Out& out, double value)
{
    out << value;
}

// W: the low 32 bits of a 64-bit size or offset, read as a signed int.
template <class Out>
inline void low32(Out& out, long long value)
{
    out << static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Q
template <class Out>
inline void unsigned64(Out& out, unsigned long long value)
{
    out << value;
}

// C: the byte itself as one character, signed and unsigned bytes alike; a
// control byte as '?', so that one call stays one line.
template <class Out>
inline void byteChar(Out& out, char value)
{
    out << shown(value);
}

// P: sixteen upper-case hexadecimal digits, zero-padded, no prefix. Written
// unformatted from a local buffer, so the stream's base, flags and a pending
// width neither change the form nor are changed (recorded text puts "0x" in
// front of it, and padding there would not compile).
template <class Out>
inline void pointer(Out& out, void const* value)
{
    numbertext::Text const digits = numbertext::pointer(value);
    out.write(digits.data, static_cast<std::streamsize>(digits.size));
}

// T: a NUL-terminated name given to GL, bare, each control character as
// '?'; a null name in the pointer form.
template <class Out>
inline void visibleName(Out& out, char const* value)
{
    if (value != nullptr) {
        visible(out, value);
    } else {
        pointer(out, value);
    }
}

} // namespace ZYR::OGL::traceform
