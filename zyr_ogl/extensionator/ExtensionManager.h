#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/InitOptions.h"
#include "zyr_ogl/extensionator/teExtension.h"

#include <boost/shared_ptr.hpp>

namespace ZYR::OGL {

class FunctionTable;

// Per display device: OpenGL version, vendor, supported extensions and the
// loaded function table. (Being completed: detection, registries, loaders.)
class ZYR_OGL_API ExtensionManager {
public:
    class ZYR_OGL_API InitOptions : public internal::InitOptionsFlags {
    };

    // Always the defaults: nothing in the library writes them.
    static InitOptions const& initOptions();

    // Runs the loader of a GL token (0 to 327) into this manager's table; false
    // without any request for every other value.
    bool initializeGL(teExtension token);
    // One loader per GL token, init_ and the token's name (init_GL_VERSION_1_2,
    // init_GL_ARB_multitexture): each asks for its token's entry points and
    // says whether it found them all; a token without entry points succeeds.
#include "zyr_ogl/extensionator/ExtensionManagerLoaders.inc"

private:
    boost::shared_ptr<FunctionTable> tableExt_;
    static InitOptions oInitOptions_;
};

} // namespace ZYR::OGL
