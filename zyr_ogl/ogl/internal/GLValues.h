#pragma once

#include <cstdint>

namespace ZYR::OGL::internal {

// GL takes sizes and counts as 32-bit values: the low 32 bits of ours.
inline std::int32_t low32(std::uint64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A pixel buffer offset handed to GL in place of a pointer.
inline void* offsetPointer(std::uint64_t offset)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset));
}

} // namespace ZYR::OGL::internal
