#pragma once

#include "zyr_core/Export.h"

namespace ZYR::testing {

// Makes the next n tagged allocations of the calling thread return null, so
// tests can reach the out-of-memory paths without replacing the allocator.
ZYR_CORE_API void failNextAllocations(unsigned n) noexcept;

// Tagged allocations still to fail on the calling thread.
ZYR_CORE_API unsigned pendingAllocationFailures() noexcept;

// Number of tagged blocks allocated and not yet freed, process-wide.
ZYR_CORE_API long liveAllocations() noexcept;

} // namespace ZYR::testing
