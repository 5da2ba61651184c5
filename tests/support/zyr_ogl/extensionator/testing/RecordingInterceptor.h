#pragma once

#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace ZYR::OGL::testing {

constexpr unsigned numberOfEntries = 1826;

// Arguments and results travel as bit patterns: the value's bytes in the low
// bytes of 64 bits, the rest zero, whatever its type (integers, floats,
// doubles, pointers).
template <class T>
std::uint64_t toBits(T value)
{
    static_assert(sizeof(T) <= sizeof(std::uint64_t), "at most 64 bits");
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    return bits;
}

template <class T>
T fromBits(std::uint64_t bits)
{
    static_assert(sizeof(T) <= sizeof(std::uint64_t), "at most 64 bits");
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

// One call as the recording interceptor received it.
struct RecordedCall {
    unsigned slot;
    char const* file;
    unsigned line;
    std::vector<std::uint64_t> arguments;  // one bit pattern per GL argument
};

// The bottom of a chain for tests: implements every entry, records each
// call (slot, file, line, every argument bit for bit) and returns the result
// chosen for its slot (zero until one is set). It calls no GL.
class RecordingInterceptor : public OpenGLInterceptor {
public:
#include "zyr_ogl/extensionator/testing/RecordingInterceptorEntries.inc"

    std::vector<RecordedCall> const& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    // The entry of `slot` returns these bits from now on (as many low bytes
    // as its result type has).
    void setResult(unsigned slot, std::uint64_t bits);

private:
    void record(unsigned slot, char const* file, unsigned line, std::initializer_list<std::uint64_t> arguments);

    template <class T>
    T result(unsigned slot) const
    {
        return fromBits<T>(results_[slot]);
    }

    std::vector<RecordedCall> calls_;
    std::uint64_t results_[numberOfEntries] = {};
};

// What the function database says of an entry.
struct EntryInfo {
    char const* name;           // the GL name, "glTexImage2D"
    unsigned arguments;         // GL arguments, file and line not counted
    unsigned char sizes[16];    // bytes of each argument
    unsigned char resultSize;   // 0 for an entry without a result
    char const* forms;          // the tracer forms, "E,I,P"
};

EntryInfo const& entryInfo(unsigned slot);

// Calls the entry of `slot` on `target` with the given file and line and
// entryInfo(slot).arguments arguments made from `arguments` (each taking its
// low bytes), and returns the bits of its result (0 for none).
std::uint64_t invokeEntry(OpenGLInterceptor& target, unsigned slot, char const* file, unsigned line,
                          std::uint64_t const* arguments);

} // namespace ZYR::OGL::testing
