#include "zyr_ogl/InternalWindow.h"

#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"

#include <cstdio>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/InternalWindow";

// "OpenGL" and a pointer in %p form fit easily.
using ClassName = char[64];

// Each window object has a class of its own, named after its address, so
// windows made on several threads never collide.
void formatClassName(ClassName& name, InternalWindow const* window)
{
    std::snprintf(name, sizeof name, "OpenGL%p", static_cast<void const*>(window));
}

LRESULT CALLBACK internalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
constexpr DWORD kStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;

} // namespace

InternalWindow::InternalWindow(short x, short y) : hWnd_(nullptr)
{
    ClassName name;
    formatClassName(name, this);
    HINSTANCE const module = GetModuleHandleA(nullptr);

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = internalWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = module;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = name;
    windowClass.hIconSm = nullptr;
    if (RegisterClassExA(&windowClass) == 0)
        throw InternalException(kUnit, __LINE__, "Unable to register window class");

    // Widened by the frame, so that the client area is 8 by 8 pixels.
    RECT rectangle = {0, 0, 8, 8};
    AdjustWindowRectEx(&rectangle, WS_OVERLAPPEDWINDOW, FALSE, kExStyle);

    // Never shown: no WS_VISIBLE.
    HWND const window = CreateWindowExA(kExStyle, name, nullptr, kStyle, x, y, rectangle.right - rectangle.left,
                                        rectangle.bottom - rectangle.top, nullptr, nullptr, module, nullptr);
    if (window == nullptr) {
        // The class has no window, so nothing keeps it registered.
        UnregisterClassA(name, module);
        throw InternalException(kUnit, __LINE__, "Unable to create window");
    }
    hWnd_ = window;
}

InternalWindow::~InternalWindow() noexcept(false)
{
    internal::runDestructorSteps([this] {
        HDC const dc = GetDC(hWnd_);
        if (dc == nullptr)
            throw InternalException(kUnit, __LINE__, "hDC != 0");
        if (ReleaseDC(hWnd_, dc) == 0)
            throw InternalException(kUnit, __LINE__, "Unable to release the device context");
        DestroyWindow(hWnd_);
        ClassName name;
        formatClassName(name, this);
        if (UnregisterClassA(name, GetModuleHandleA(nullptr)) == 0)
            throw InternalException(kUnit, __LINE__, "Unable to unregister window class");
    });
}

} // namespace ZYR::OGL
