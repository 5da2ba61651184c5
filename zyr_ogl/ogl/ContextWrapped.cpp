#include "zyr_ogl/ogl/ContextWrapped.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/ContextWrapped";
} // namespace

ScopedContextWrapper::ScopedContextWrapper() : hDC_(nullptr), hGLRC_(nullptr)
{
    hGLRC_ = wglGetCurrentContext();
    hDC_ = wglGetCurrentDC();
}

ScopedContextWrapper::~ScopedContextWrapper()
{
    // The device context is asked only when the rendering context matched.
    if (wglGetCurrentContext() == hGLRC_ && wglGetCurrentDC() == hDC_)
        return;
    // Nothing to report from a guard: a failure is ignored.
    wglMakeCurrent(hDC_, hGLRC_);
}

ContextWrapped::ContextWrapped() : Context()
{
    hGLRC_ = wglGetCurrentContext();
    hDC_ = wglGetCurrentDC();
    if (hDC_ == nullptr)
        throw InternalException(kUnit, __LINE__, "ContextWrapped::ctor invalid device");
    if (hGLRC_ == nullptr)
        throw InternalException(kUnit, __LINE__, "ContextWrapped::ctor invalid rendering context");
    // Whatever window the adopted context draws to.
    displayDevice(primaryDisplayIndex(), oDisplayDevice_);
    adopt();
}

ContextWrapped::ContextWrapped(HDC dc, HGLRC rc, HWND window) : Context()
{
    if (dc == nullptr)
        throw InternalException(kUnit, __LINE__, "ContextWrapped::ctor invalid device");
    if (rc == nullptr)
        throw InternalException(kUnit, __LINE__, "ContextWrapped::ctor invalid rendering context");
    hGLRC_ = rc;
    hDC_ = dc;
    if (window != nullptr)
        oDisplayDevice_ = displayDeviceFromWindow(window);
    else
        displayDevice(primaryDisplayIndex(), oDisplayDevice_);
    adopt();
}

void ContextWrapped::adopt()
{
    internal::CreationLock const lock;
    // A handle already in the map (wrapped before, or made by the library)
    // keeps the manager it has.
    ExtensionManager::RegisterContext(*this);
    _registerContextWrapped(this);
}

ContextWrapped::~ContextWrapped() noexcept(false)
{
    // The adopted context stays with its owner, and its entry in the
    // extension manager's map stays too.
    internal::runDestructorSteps([this] { _unregisterShareContext(this); });
}

void ContextWrapped::makeCurrent() const
{
    try {
        Context::makeCurrent();
    } catch (InternalException const&) {
        // Its owner deleted the rendering context while the wrapper lived.
        throw InternalException(kUnit, __LINE__, "ContextWrapped Object leaked");
    }
}

void releaseOGLContext()
{
    if (wglGetCurrentContext() != nullptr)
        wglMakeCurrent(nullptr, nullptr);
}

} // namespace ZYR::OGL
