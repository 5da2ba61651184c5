#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include <windows.h>

namespace ZYR::OGL {

// Notes the calling thread's current device context and rendering context
// and puts them back on destruction when they changed. Never throws.
class ZYR_OGL_API ScopedContextWrapper {
public:
    ScopedContextWrapper();
    virtual ~ScopedContextWrapper();

    ScopedContextWrapper(ScopedContextWrapper const&) = delete;
    ScopedContextWrapper& operator=(ScopedContextWrapper const&) = delete;

private:
    HDC hDC_;
    HGLRC hGLRC_;
};

// A context made by the host, adopted without being owned: it is registered
// with a device's extension manager and placed in the sharing registry by a
// live test, and never deleted. Its owner must not delete the rendering
// context while the wrapper lives.
class ZYR_OGL_API ContextWrapped : public Context {
public:
    // Adopts the calling thread's current pair.
    ContextWrapped();
    // window, which may be null, tells the display device.
    ContextWrapped(HDC dc, HGLRC rc, HWND window);
    ~ContextWrapped() noexcept(false) override;

    void makeCurrent() const override;

private:
    void adopt();
};

// Makes no context current on the calling thread.
ZYR_OGL_API void releaseOGLContext();

} // namespace ZYR::OGL
