#include "zyr_ogl/extensionator/internal/StreamLock.h"

#include <cstddef>
#include <cstdint>

namespace ZYR::OGL::internal {

namespace {

// One cache line each, so that streams on neighbouring locks do not slow
// each other down. Constant-initialised: usable from any static's constructor.
struct alignas(64) PaddedMutex {
    std::mutex mutex;
};

constexpr std::size_t kLocks = 64;
PaddedMutex locks[kLocks];

} // namespace

std::mutex& streamLock(std::ostream const& stream)
{
    // Streams are hundreds of bytes apart: the address's low bits say
    // nothing, the bits above them spread neighbouring streams.
    std::uint64_t const address = reinterpret_cast<std::uintptr_t>(&stream);
    std::uint64_t const mixed = (address >> 6) * 0x9E3779B97F4A7C15ull;
    return locks[mixed >> 58].mutex;  // the top six bits: one of the 64
}

} // namespace ZYR::OGL::internal
