#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/ContextOffscreen_WIN_OS";
} // namespace

ContextOffscreen::ContextOffscreen(Context const* share) : Context(), pInternalWindow_(nullptr)
{
    if (share == nullptr)
        throw InternalException(kUnit, __LINE__, "pContext != NULL");
    create(share->displayDevice(), share);
}

ContextOffscreen::ContextOffscreen(DISPLAY_DEVICEA const& device) : Context(), pInternalWindow_(nullptr)
{
    create(device, nullptr);
}

void ContextOffscreen::create(DISPLAY_DEVICEA const& device, Context const* share)
{
    // Also keeps the device record still while it is read: it may be the
    // process-wide primary record, which another thread may be rewriting.
    internal::CreationLock const lock;
    // The hidden window lies at the device's desktop origin, so on its output.
    POINTL const origin = displayOrigin(deviceNameOf(device));
    internal::ScopedOwner<InternalWindow> window(
        internal::newTagged<InternalWindow>(kUnit, __LINE__, static_cast<short>(origin.x),
                                            static_cast<short>(origin.y)),
        kUnit, __LINE__);
    oDisplayDevice_ = device;
    initialize(GetDC(window->windowHandle()), BufferFormat(BufferFormat::RGB8), SINGLE_BUFFERED, NO_MULTISAMPLING,
               share);
    registerCreatedContext(share);
    pInternalWindow_ = window.release();
}

ContextOffscreen::~ContextOffscreen() noexcept(false)
{
    internal::CreationLock const lock;
    // Gone for shut-down whatever a step below reports.
    endLiveContext();
    internal::runDestructorSteps([this] {
        destroyRegisteredContext();
        // Last: the rendering context made on the window is gone.
        internal::deleteTagged(std::exchange(pInternalWindow_, nullptr), kUnit, __LINE__);
    });
}

} // namespace ZYR::OGL
