#pragma once

#include "zyr_core/Export.h"

namespace ZYR::Core {

// The framework's core library state: the host initialises it before any
// other framework library.
class ZYR_CORE_API Library {
public:
    static void initialize();
    static void terminate();
    static bool isInitialized();
};

} // namespace ZYR::Core
