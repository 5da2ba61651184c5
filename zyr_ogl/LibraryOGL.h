#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/InitOptions.h"

namespace ZYR::OGL {

// Process-wide start-up state of the library.
class ZYR_OGL_API Library {
public:
    class ZYR_OGL_API InitOptions : public internal::InitOptionsFlags {
    };

    static bool isInitialized();

private:
    static bool isInitialized_;
    static InitOptions initOptions_;
};

} // namespace ZYR::OGL
