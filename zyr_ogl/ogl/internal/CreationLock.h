#pragma once

#include <mutex>

namespace ZYR::OGL::internal {

// The one lock of the paths that create, register and destroy contexts: the
// sharing registry, the per-device extension managers, the registrations in
// the per-context map and the filtering caches. Those paths are rare; the
// per-call lookup of a context's manager takes no lock.
//
// Recursive, because one such path may run inside another: a registration
// makes its device's manager, and a filtering probe makes contexts.
class CreationLock {
public:
    CreationLock();
    ~CreationLock();
    CreationLock(CreationLock const&) = delete;
    CreationLock& operator=(CreationLock const&) = delete;

private:
    std::lock_guard<std::recursive_mutex> lock_;
};

} // namespace ZYR::OGL::internal
