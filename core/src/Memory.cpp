/*
 * Passes tagged allocations to malloc and free, counts the live blocks and can make chosen
 * allocations return null for tests. The tagged operators, allocRaw and direct callers of allocate
 * meet in one function, so injected failures and the count cover them alike. Failure settings
 * belong to the calling thread, while the count is shared by the process.
 */
#include "zyr_core/Memory.h"
#include "zyr_core/testing/AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

thread_local unsigned tFailNext = 0;
thread_local char const* tFailUnit = nullptr;
thread_local unsigned tSkipFromUnit = 0;
thread_local unsigned tFailFromUnit = 0;
std::atomic<long> gLive{0};

} // namespace

namespace ZYR {

void* allocate(std::size_t size, MemoryType, char const* file, int) noexcept
{
    // A failure taken here leaves the per-unit counters untouched.
    if (tFailNext > 0) {
        --tFailNext;
        return nullptr;
    }
    // A nonzero tFailFromUnit implies a non-null tFailUnit, since the setter zeroes the count for
    // null. With n = 2 and skip = 1, the first matching call passes and the next two return null.
    if (tFailFromUnit > 0 && file != nullptr && std::strcmp(file, tFailUnit) == 0) {
        if (tSkipFromUnit > 0) {
            --tSkipFromUnit;
        } else {
            --tFailFromUnit;
            return nullptr;
        }
    }
    // malloc(0) may return null, which callers would take for exhausted memory.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr)
        gLive.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void deallocate(void* p, MemoryType, char const*, int) noexcept
{
    if (p == nullptr)
        return;
    gLive.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

void* allocRaw(std::size_t size, char const* file, int line)
{
    void* p = allocate(size, MEMORY_TYPE_DEFAULT, file, line);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

namespace testing {

// Replaces a pending count rather than adding to it, so 0 cancels.
void failNextAllocations(unsigned n) noexcept { tFailNext = n; }
unsigned pendingAllocationFailures() noexcept { return tFailNext; }

void failNextAllocationsFrom(char const* unit, unsigned n, unsigned skip) noexcept
{
    tFailUnit = unit;
    tFailFromUnit = unit != nullptr ? n : 0;
    tSkipFromUnit = skip;
}
long liveAllocations() noexcept { return gLive.load(std::memory_order_relaxed); }

} // namespace testing

} // namespace ZYR

void* operator new(std::size_t size, ZYR::MemoryType type, char const* file, int line) noexcept
{
    return ZYR::allocate(size, type, file, line);
}

void operator delete(void* p, ZYR::MemoryType type, char const* file, int line) noexcept
{
    ZYR::deallocate(p, type, file, line);
}

void* operator new[](std::size_t size, ZYR::MemoryType type, char const* file, int line) noexcept
{
    return ZYR::allocate(size, type, file, line);
}

void operator delete[](void* p, ZYR::MemoryType type, char const* file, int line) noexcept
{
    ZYR::deallocate(p, type, file, line);
}
