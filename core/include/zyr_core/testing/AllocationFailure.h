#pragma once

#include "zyr_core/Export.h"

namespace ZYR::testing {

// Makes the next n tagged allocations of the calling thread return null, so
// tests can reach the out-of-memory paths without replacing the allocator.
ZYR_CORE_API void failNextAllocations(unsigned n) noexcept;

// Tagged allocations still to fail on the calling thread.
ZYR_CORE_API unsigned pendingAllocationFailures() noexcept;

// Lets the next `skip` tagged allocations of the calling thread whose source
// file is `unit` through, then makes the n after them return null; all other
// allocations go through. Reaches the out-of-memory path of one step inside a
// longer operation. The text is compared, not kept, so `unit` must outlive
// the failures.
ZYR_CORE_API void failNextAllocationsFrom(char const* unit, unsigned n, unsigned skip = 0) noexcept;

// Number of tagged blocks allocated and not yet freed, process-wide.
ZYR_CORE_API long liveAllocations() noexcept;

} // namespace ZYR::testing
