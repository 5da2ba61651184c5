/*
 * Keeps one process-wide atomic flag that initialize sets, terminate clears and isInitialized
 * reads; calls do not nest.
 */
#include "zyr_core/CoreLibrary.h"

#include <atomic>

namespace ZYR::Core {

namespace {
std::atomic<bool> gInitialized{false};
}

void Library::initialize() { gInitialized.store(true); }
void Library::terminate() { gInitialized.store(false); }
bool Library::isInitialized() { return gInitialized.load(); }

} // namespace ZYR::Core
