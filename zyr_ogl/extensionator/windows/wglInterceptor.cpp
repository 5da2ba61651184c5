#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/extensionator/internal/BeginEnd.h"
#include "zyr_ogl/extensionator/internal/InterceptorChain.h"

namespace ZYR::OGL {

namespace {
constexpr char const* kUnit = "zyr_ogl/extensionator/windows/wglInterceptor";
using Chain = internal::InterceptorChain<wglInterceptor, wglInterceptorDecorator, wglErrorChecker>;
constexpr char const* kDecorated = "Enforce dynamic_cast<wglErrorChecker *>(gInterceptor) != NULL";
} // namespace

std::atomic<wglInterceptor*> wglInterceptor::gInterceptor{nullptr};

wglInterceptor* wglInterceptor::Instance()
{
    return Chain::instance(gInterceptor, kUnit, __LINE__);
}

void wglInterceptor::addInterceptor(wglInterceptorDecorator* decorator)
{
    Chain::add(gInterceptor, decorator, kUnit, __LINE__);
}

wglInterceptorDecorator* wglInterceptor::popInterceptor()
{
    return Chain::pop(gInterceptor);
}

void wglInterceptor::expectDestroyable()
{
    Chain::expectDestroyable(gInterceptor, kUnit, __LINE__, kDecorated);
}

void wglInterceptor::destroy()
{
    Chain::destroy(gInterceptor, kUnit, __LINE__, kDecorated);
}

// The checker's entries: the platform function with the caller's arguments,
// its result unchanged. File and line are not used. A context made or deleted
// here is outside glBegin for the GL error checker.

namespace {
HGLRC madeContext(HGLRC context)
{
    if (context != nullptr)
        internal::forgetBeginEnd(context);
    return context;
}
} // namespace

BOOL wglErrorChecker::wcgmCopyContext(char const*, unsigned int, HGLRC source, HGLRC destination, UINT mask)
{
    return wglCopyContext(source, destination, mask);
}

HGLRC wglErrorChecker::wcgmCreateContext(char const*, unsigned int, HDC hdc)
{
    return madeContext(wglCreateContext(hdc));
}

HGLRC wglErrorChecker::wcgmCreateLayerContext(char const*, unsigned int, HDC hdc, int layerPlane)
{
    return madeContext(wglCreateLayerContext(hdc, layerPlane));
}

BOOL wglErrorChecker::wcgmDeleteContext(char const*, unsigned int, HGLRC hglrc)
{
    BOOL const deleted = wglDeleteContext(hglrc);
    if (deleted)
        internal::forgetBeginEnd(hglrc);
    return deleted;
}

HGLRC wglErrorChecker::wcgmGetCurrentContext(char const*, unsigned int)
{
    return wglGetCurrentContext();
}

HDC wglErrorChecker::wcgmGetCurrentDC(char const*, unsigned int)
{
    return wglGetCurrentDC();
}

PROC wglErrorChecker::wcgmGetProcAddress(char const*, unsigned int, char const* name)
{
    return wglGetProcAddress(name);
}

BOOL wglErrorChecker::wcgmMakeCurrent(char const*, unsigned int, HDC hdc, HGLRC hglrc)
{
    return wglMakeCurrent(hdc, hglrc);
}

BOOL wglErrorChecker::wcgmShareLists(char const*, unsigned int, HGLRC source, HGLRC destination)
{
    return wglShareLists(source, destination);
}

BOOL wglErrorChecker::wcgmUseFontBitmapsA(char const*, unsigned int, HDC hdc, DWORD first, DWORD count, DWORD listBase)
{
    return wglUseFontBitmapsA(hdc, first, count, listBase);
}

BOOL wglErrorChecker::wcgmUseFontBitmapsW(char const*, unsigned int, HDC hdc, DWORD first, DWORD count, DWORD listBase)
{
    return wglUseFontBitmapsW(hdc, first, count, listBase);
}

BOOL wglErrorChecker::wcgmSwapBuffers(char const*, unsigned int, HDC hdc)
{
    return SwapBuffers(hdc);
}

BOOL wglErrorChecker::wcgmUseFontOutlinesA(char const*, unsigned int, HDC hdc, DWORD first, DWORD count, DWORD listBase,
                                           FLOAT deviation, FLOAT extrusion, int format, GLYPHMETRICSFLOAT* metrics)
{
    return wglUseFontOutlinesA(hdc, first, count, listBase, deviation, extrusion, format, metrics);
}

BOOL wglErrorChecker::wcgmUseFontOutlinesW(char const*, unsigned int, HDC hdc, DWORD first, DWORD count, DWORD listBase,
                                           FLOAT deviation, FLOAT extrusion, int format, GLYPHMETRICSFLOAT* metrics)
{
    return wglUseFontOutlinesW(hdc, first, count, listBase, deviation, extrusion, format, metrics);
}

BOOL wglErrorChecker::wcgmDescribeLayerPlane(char const*, unsigned int, HDC hdc, int pixelFormat, int layerPlane, UINT size,
                                             LAYERPLANEDESCRIPTOR* descriptor)
{
    return wglDescribeLayerPlane(hdc, pixelFormat, layerPlane, size, descriptor);
}

int wglErrorChecker::wcgmSetLayerPaletteEntries(char const*, unsigned int, HDC hdc, int layerPlane, int start, int count,
                                                COLORREF const* colors)
{
    return wglSetLayerPaletteEntries(hdc, layerPlane, start, count, colors);
}

int wglErrorChecker::wcgmGetLayerPaletteEntries(char const*, unsigned int, HDC hdc, int layerPlane, int start, int count,
                                                COLORREF* colors)
{
    return wglGetLayerPaletteEntries(hdc, layerPlane, start, count, colors);
}

BOOL wglErrorChecker::wcgmRealizeLayerPalette(char const*, unsigned int, HDC hdc, int layerPlane, BOOL realize)
{
    return wglRealizeLayerPalette(hdc, layerPlane, realize);
}

BOOL wglErrorChecker::wcgmSwapLayerBuffers(char const*, unsigned int, HDC hdc, UINT planes)
{
    return wglSwapLayerBuffers(hdc, planes);
}

DWORD wglErrorChecker::wcgmSwapMultipleBuffers(char const*, unsigned int, UINT count, WGLSWAP const* swaps)
{
    return wglSwapMultipleBuffers(count, swaps);
}

} // namespace ZYR::OGL
