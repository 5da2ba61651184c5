#pragma once

// What the tests of the decorators that write text (tracer, recorder) share:
// pointer arguments that nothing reads through, a stream buffer that gives
// up after a limit, the text a default stream writes, the database's forms.

#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace zyr_test {

// A pointer argument of whatever pointer type the entry takes, with a known
// value. The tracer writes it and never reads through it.
struct AnyPointer {
    std::uintptr_t bits;
    template <class T>
    operator T*() const
    {
        return reinterpret_cast<T*>(bits);
    }
};

template <class T>
std::string streamed(T value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

inline std::vector<std::string> splitForms(char const* forms)
{
    std::vector<std::string> out;
    std::string all(forms);
    for (std::size_t start = 0; !all.empty() && start <= all.size();) {
        std::size_t const comma = std::min(all.find(',', start), all.size());
        out.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Keeps what it is given up to a limit, then refuses every further character
// (so the stream goes bad mid-line); counts flushes.
class LimitedBuffer : public std::streambuf {
public:
    explicit LimitedBuffer(std::size_t limit) : limit_(limit) {}
    std::string kept;
    int syncs = 0;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (kept.size() >= limit_) {
            return traits_type::eof();
        }
        kept.push_back(traits_type::to_char_type(c));
        return c;
    }
    int sync() override
    {
        ++syncs;
        return 0;
    }

private:
    std::size_t limit_;
};

enum class Writer { Tracer, Recorder };

// A byte as the tracer writes it: its own character, a control byte (below
// 0x20, and DEL) as '?'.
inline char tracedByte(std::uint64_t bits)
{
    unsigned char const byte = static_cast<unsigned char>(bits);
    return byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
}

// A finite float or double as recorded code holds it: six digits where they
// read back as the value (a float's through a double, as a compiler reads
// it), otherwise the shortest text; -0 as a floating literal, which keeps
// its sign.
template <class T>
std::string inCode(T value)
{
    if (value == 0 && std::signbit(value)) {
        return "-0.0";
    }
    std::string const six = streamed(value);
    if (static_cast<T>(std::strtod(six.c_str(), nullptr)) == value) {
        return six;
    }
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general).ptr);
}

// The text of one argument, from its form letter and its bits, as the tracer
// writes it, or as the recorder does (whose text is code: a token without a
// name and a byte are numbers there, and a pointer or a name text never
// stands in a statement, a 64-bit value is whole and a double or a plain
// float reads back as itself).
inline std::string formText(std::string const& form, std::uint64_t bits, Writer writer = Writer::Tracer,
                            bool signedByte = false)
{
    namespace rec = ZYR::OGL::testing;
    std::uint32_t const low = static_cast<std::uint32_t>(bits);
    bool const recorder = writer == Writer::Recorder;
    if (form == "E") return !recorder || TokenName(low)[0] == 'G' ? TokenName(low) : std::to_string(low);
    if (form == "B") return boolToString(static_cast<unsigned char>(bits));
    if (form == "U") return std::to_string(low);
    if (form == "H") return "(GLhandleARB)" + std::to_string(low);
    if (form == "I" || (form == "W" && !recorder)) return std::to_string(static_cast<std::int32_t>(low));
    if (form == "W") return std::to_string(static_cast<std::int64_t>(bits));
    if (form == "S") return std::to_string(static_cast<std::int16_t>(bits));
    if (form == "US") return std::to_string(static_cast<std::uint16_t>(bits));
    if (form == "F") return "makeFloat(" + std::to_string(static_cast<std::int32_t>(low)) + ") /* "
                            + streamed(rec::fromBits<float>(bits)) + " */";
    if (form == "FP" && recorder) return inCode(rec::fromBits<float>(bits));
    if (form == "D" && recorder) return inCode(rec::fromBits<double>(bits));
    if (form == "FP") return streamed(rec::fromBits<float>(bits));
    if (form == "FP" && recorder) return inCode(rec::fromBits<float>(bits));
    if (form == "D" && recorder) return inCode(rec::fromBits<double>(bits));
    if (form == "D") return streamed(rec::fromBits<double>(bits));
    if (form == "Q") return std::to_string(bits) + (recorder && bits >> 63 ? "u" : "");
    if (form == "C") {
        if (!recorder) return std::string(1, tracedByte(bits));
        return signedByte ? std::to_string(static_cast<std::int8_t>(bits)) : std::to_string(static_cast<std::uint8_t>(bits));
    }
    if (form == "T") return rec::fromBits<char const*>(bits);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(bits));
    return hex;
}

} // namespace zyr_test
