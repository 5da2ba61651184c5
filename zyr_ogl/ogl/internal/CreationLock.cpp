#include "zyr_ogl/ogl/internal/CreationLock.h"

namespace ZYR::OGL::internal {

namespace {

// Made on first use, so it exists before any static of another unit needs it.
std::recursive_mutex& creationMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace

CreationLock::CreationLock() : lock_(creationMutex())
{
}

CreationLock::~CreationLock() = default;

} // namespace ZYR::OGL::internal
