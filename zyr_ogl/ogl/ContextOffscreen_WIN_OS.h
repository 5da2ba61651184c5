#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include <windows.h>

namespace ZYR::OGL {

class InternalWindow;

// A context on a hidden window of its own, for work that shows nothing:
// 8-bit RGB, single buffered.
class ZYR_OGL_API ContextOffscreen : public Context {
public:
    // On the display device of share, sharing objects with it; share must
    // not be null.
    explicit ContextOffscreen(Context const* share);
    // On device, sharing with nothing.
    explicit ContextOffscreen(DISPLAY_DEVICEA const& device = Context::primaryDisplayDevice());
    ~ContextOffscreen() noexcept(false) override;

private:
    void create(DISPLAY_DEVICEA const& device, Context const* share);

    InternalWindow* pInternalWindow_;
};

} // namespace ZYR::OGL
