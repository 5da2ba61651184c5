#pragma once

#include "zyr_core/Exception.h"

#include <cstdint>
#include <limits>
#include <string>

namespace ZYR::OGL::internal {

// GL takes sizes and counts as 32-bit values: the low 32 bits of ours, once
// requireInt32 has let them through.
inline std::int32_t low32(std::uint64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A size, level or count for a GL parameter of signed 32 bits (GLsizei,
// GLint). A larger one is refused before any GL call, rather than reaching
// GL as its low bits ("Range error: width <= 2147483647").
inline void requireInt32(std::uint64_t value, char const* name, char const* file, int line)
{
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw InternalException(file, line, (std::string("Range error: ") + name + " <= 2147483647").c_str());
}

// A pointer the operation reads or writes through ("Enforce data != NULL").
inline void requirePointer(void const* pointer, char const* text, char const* file, int line)
{
    if (pointer == nullptr)
        throw InternalException(file, line, text);
}

// A pixel buffer offset handed to GL in place of a pointer.
inline void* offsetPointer(std::uint64_t offset)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset));
}

} // namespace ZYR::OGL::internal
