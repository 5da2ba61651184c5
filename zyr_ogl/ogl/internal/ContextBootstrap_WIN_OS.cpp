#include "zyr_ogl/ogl/internal/ContextBootstrap_WIN_OS.h"

#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

namespace ZYR::OGL::internal {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/internal/ContextBootstrap_WIN_OS";
} // namespace

ContextBootstrap::ContextBootstrap(DISPLAY_DEVICEA const& device) : Context(), pInternalWindow_(nullptr)
{
    POINTL const origin = displayOrigin(deviceNameOf(device));
    ScopedOwner<InternalWindow> window(
        newTagged<InternalWindow>(kUnit, __LINE__, static_cast<short>(origin.x), static_cast<short>(origin.y)),
        kUnit, __LINE__);
    oDisplayDevice_ = device;
    initialize(GetDC(window->windowHandle()), BufferFormat(BufferFormat::RGB8), SINGLE_BUFFERED, NO_MULTISAMPLING,
               nullptr);
    pInternalWindow_ = window.release();
}

ContextBootstrap::~ContextBootstrap() noexcept(false)
{
    runDestructorSteps([this] {
        destroyContext();
        deleteTagged(std::exchange(pInternalWindow_, nullptr), kUnit, __LINE__);
    });
}

} // namespace ZYR::OGL::internal
