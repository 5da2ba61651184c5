#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/InitOptions.h"

namespace ZYR::OGL {

// Per display device: OpenGL version, vendor, supported extensions and the
// loaded function table. (Being completed: detection, registries, loaders.)
class ZYR_OGL_API ExtensionManager {
public:
    class ZYR_OGL_API InitOptions : public internal::InitOptionsFlags {
    };

    // Always the defaults: nothing in the library writes them.
    static InitOptions const& initOptions();

private:
    static InitOptions oInitOptions_;
};

} // namespace ZYR::OGL
