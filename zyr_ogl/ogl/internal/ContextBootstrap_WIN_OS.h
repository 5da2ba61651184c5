#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include <windows.h>

namespace ZYR::OGL {

class InternalWindow;

namespace internal {

// A throw-away context on a hidden window of a chosen display device, made
// current so that the device's OpenGL version, vendor, extensions and unit
// count can be read. Registered neither with an extension manager nor with
// the sharing registry.
class ZYR_OGL_API ContextBootstrap : public Context {
public:
    explicit ContextBootstrap(DISPLAY_DEVICEA const& device = Context::primaryDisplayDevice());
    ~ContextBootstrap() noexcept(false) override;

private:
    InternalWindow* pInternalWindow_;
};

} // namespace internal
} // namespace ZYR::OGL
