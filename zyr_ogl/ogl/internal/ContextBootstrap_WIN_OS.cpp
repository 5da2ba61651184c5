#include "zyr_ogl/ogl/internal/ContextBootstrap_WIN_OS.h"

#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

namespace ZYR::OGL::internal {

ContextBootstrap::ContextBootstrap(DISPLAY_DEVICEA const& device) : Context(), pInternalWindow_(nullptr)
{
    POINTL const origin = displayOrigin(deviceNameOf(device));
    ScopedOwner<InternalWindow> window(
        newTagged<InternalWindow>(__FILE__, __LINE__, static_cast<short>(origin.x), static_cast<short>(origin.y)),
        __FILE__, __LINE__);
    oDisplayDevice_ = device;
    initialize(GetDC(window->windowHandle()), BufferFormat(BufferFormat::RGB8), SINGLE_BUFFERED, NO_MULTISAMPLING,
               nullptr);
    pInternalWindow_ = window.release();
}

ContextBootstrap::~ContextBootstrap() noexcept(false)
{
    runDestructorSteps([this] {
        destroyContext();
        deleteTagged(std::exchange(pInternalWindow_, nullptr), __FILE__, __LINE__);
    });
}

} // namespace ZYR::OGL::internal
