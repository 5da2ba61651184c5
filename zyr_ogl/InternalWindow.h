#pragma once

#include "zyr_ogl/Export.h"

#include <windows.h>

namespace ZYR::OGL {

// A hidden window with an 8-by-8 client area and a window class of its own,
// for rendering contexts that draw nowhere visible. A pixel format can be set
// only once on a window, so each context that needs a fresh one gets its own.
// The window belongs to the thread that created it.
class ZYR_OGL_API InternalWindow {
public:
    // (x, y): the window's top-left corner in desktop coordinates, which
    // decides the display device it lies on.
    InternalWindow(short x, short y);
    // Reports a failure by throwing, unless another exception is already
    // propagating (then the failure is dropped).
    ~InternalWindow() noexcept(false);

    InternalWindow(InternalWindow const&) = delete;
    InternalWindow& operator=(InternalWindow const&) = delete;

    HWND windowHandle() const { return hWnd_; }

private:
    HWND hWnd_;
};

} // namespace ZYR::OGL
