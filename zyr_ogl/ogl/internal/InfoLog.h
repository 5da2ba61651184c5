#pragma once

#include "zyr_core/Memory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ZYR::OGL::internal {

// The text of an info log of length characters (its terminating NUL
// included), read by read(length, buffer) into a zero-filled buffer of
// exactly that length; the text ends at the first NUL. A length below 1 (a
// driver may answer a negative one) holds no text and reads nothing.
template <class Read>
std::string readInfoLog(int length, Read&& read)
{
    if (length < 1)
        return std::string();
    std::vector<char, ZYRAllocator<char>> buffer(static_cast<std::size_t>(length), '\0');
    read(length, buffer.data());
    return std::string(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0'));
}

} // namespace ZYR::OGL::internal
