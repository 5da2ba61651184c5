#include "zyr_ogl/ogl/ContextWindowed_WIN_OS.h"

#include "zyr_ogl/extensionator/wglEntryPoints.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/ContextWindowed_WIN_OS";
} // namespace

ContextWindowed::ContextWindowed(HWND window, BufferFormat const& format, teBuffering buffering,
                                 teMultisample samples, Context const* share)
    : Context()
{
    internal::CreationLock const lock;
    oDisplayDevice_ = displayDeviceFromWindow(window);
    // The window's device context is held for the context's life.
    initialize(GetDC(window), format, buffering, samples, share);
    registerCreatedContext(share);
}

ContextWindowed::~ContextWindowed() noexcept(false)
{
    internal::CreationLock const lock;
    // Gone for shut-down whatever a step below reports.
    endLiveContext();
    internal::runDestructorSteps([this] {
        destroyRegisteredContext();
    });
}

void ContextWindowed::swapBuffers()
{
    SwapBuffers(hDC_);
}

void ContextWindowed::enableSyncToVerticalRetrace(bool enable)
{
    if (!supportsVerticalRetraceControl())
        throw InternalException(kUnit, __LINE__, "ContextWindowed::enableSyncToVerticalRetrace unsupported feature");
    // The variable is process-wide: the loader of another device that lists
    // the extension without the function may have left it null since.
    auto const swapInterval = _wcgmSwapIntervalEXT;
    if (swapInterval == nullptr)
        throw InternalException(kUnit, __LINE__,
                                "ContextWindowed::enableSyncToVerticalRetrace wglSwapIntervalEXT not loaded");
    swapInterval(enable ? 1 : 0);
}

} // namespace ZYR::OGL
