#pragma once

namespace ZYR {

// True for 1, 2, 4, ...; false for 0.
constexpr bool isPowerOfTwo(unsigned value) noexcept
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace ZYR
