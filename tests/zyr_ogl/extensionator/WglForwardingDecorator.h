/*
 * Sits in an interceptor chain between the caller and whatever comes below. Each override reaches
 * the lower interceptor through one private helper, and that helper alone raises the counter, so
 * counting and forwarding cannot drift apart. The count goes up before the lower call runs, so a
 * call that fails or throws below is counted too. An interceptor must be set beneath the decorator
 * before the first entry is called, because the helper dereferences that pointer at once.
 */
#pragma once

// A WGL decorator that passes every call on unchanged and counts the calls it
// saw, those of several threads at once too, for the tests of the WGL chain.

#include "zyr_ogl/extensionator/windows/wglInterceptor.h"

#include <atomic>

namespace zyr_test {

// The overrides carry the caller's file and line along as they came, so the interceptor below sees
// the place of the real call and not this header.
class WglForwardingDecorator : public ZYR::OGL::wglInterceptorDecorator {
public:
    // The default null lets a test build the decorator first and leave it to addInterceptor to
    // link it into the chain; passing an interceptor links it by hand. Until one of the two has
    // happened no entry may be called.
    explicit WglForwardingDecorator(ZYR::OGL::wglInterceptor* next = nullptr) : wglInterceptorDecorator(next) {}

    // One total for all entries together, not one per function. Nothing here sets it back, so a
    // test that reuses a decorator has to compare with the value it read before.
    std::atomic<unsigned> calls{0};

    BOOL wcgmCopyContext(char const* file, unsigned int line, HGLRC source, HGLRC destination, UINT mask) override
    {
        return next().wcgmCopyContext(file, line, source, destination, mask);
    }
    HGLRC wcgmCreateContext(char const* file, unsigned int line, HDC hdc) override
    {
        return next().wcgmCreateContext(file, line, hdc);
    }
    HGLRC wcgmCreateLayerContext(char const* file, unsigned int line, HDC hdc, int layerPlane) override
    {
        return next().wcgmCreateLayerContext(file, line, hdc, layerPlane);
    }
    BOOL wcgmDeleteContext(char const* file, unsigned int line, HGLRC hglrc) override
    {
        return next().wcgmDeleteContext(file, line, hglrc);
    }
    HGLRC wcgmGetCurrentContext(char const* file, unsigned int line) override
    {
        return next().wcgmGetCurrentContext(file, line);
    }
    HDC wcgmGetCurrentDC(char const* file, unsigned int line) override { return next().wcgmGetCurrentDC(file, line); }
    PROC wcgmGetProcAddress(char const* file, unsigned int line, char const* name) override
    {
        return next().wcgmGetProcAddress(file, line, name);
    }
    BOOL wcgmMakeCurrent(char const* file, unsigned int line, HDC hdc, HGLRC hglrc) override
    {
        return next().wcgmMakeCurrent(file, line, hdc, hglrc);
    }
    BOOL wcgmShareLists(char const* file, unsigned int line, HGLRC source, HGLRC destination) override
    {
        return next().wcgmShareLists(file, line, source, destination);
    }
    BOOL wcgmUseFontBitmapsA(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count,
                             DWORD listBase) override
    {
        return next().wcgmUseFontBitmapsA(file, line, hdc, first, count, listBase);
    }
    BOOL wcgmUseFontBitmapsW(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count,
                             DWORD listBase) override
    {
        return next().wcgmUseFontBitmapsW(file, line, hdc, first, count, listBase);
    }
    BOOL wcgmSwapBuffers(char const* file, unsigned int line, HDC hdc) override
    {
        return next().wcgmSwapBuffers(file, line, hdc);
    }
    // The metrics pointer goes on as it is, so whatever is written through it below lands directly
    // in the caller's array.
    BOOL wcgmUseFontOutlinesA(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count, DWORD listBase,
                              FLOAT deviation, FLOAT extrusion, int format, GLYPHMETRICSFLOAT* metrics) override
    {
        return next().wcgmUseFontOutlinesA(file, line, hdc, first, count, listBase, deviation, extrusion, format,
                                           metrics);
    }
    BOOL wcgmUseFontOutlinesW(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count, DWORD listBase,
                              FLOAT deviation, FLOAT extrusion, int format, GLYPHMETRICSFLOAT* metrics) override
    {
        return next().wcgmUseFontOutlinesW(file, line, hdc, first, count, listBase, deviation, extrusion, format,
                                           metrics);
    }
    BOOL wcgmDescribeLayerPlane(char const* file, unsigned int line, HDC hdc, int pixelFormat, int layerPlane,
                                UINT size, LAYERPLANEDESCRIPTOR* descriptor) override
    {
        return next().wcgmDescribeLayerPlane(file, line, hdc, pixelFormat, layerPlane, size, descriptor);
    }
    int wcgmSetLayerPaletteEntries(char const* file, unsigned int line, HDC hdc, int layerPlane, int start, int count,
                                   COLORREF const* colors) override
    {
        return next().wcgmSetLayerPaletteEntries(file, line, hdc, layerPlane, start, count, colors);
    }
    int wcgmGetLayerPaletteEntries(char const* file, unsigned int line, HDC hdc, int layerPlane, int start, int count,
                                   COLORREF* colors) override
    {
        return next().wcgmGetLayerPaletteEntries(file, line, hdc, layerPlane, start, count, colors);
    }
    BOOL wcgmRealizeLayerPalette(char const* file, unsigned int line, HDC hdc, int layerPlane, BOOL realize) override
    {
        return next().wcgmRealizeLayerPalette(file, line, hdc, layerPlane, realize);
    }
    BOOL wcgmSwapLayerBuffers(char const* file, unsigned int line, HDC hdc, UINT planes) override
    {
        return next().wcgmSwapLayerBuffers(file, line, hdc, planes);
    }
    DWORD wcgmSwapMultipleBuffers(char const* file, unsigned int line, UINT count, WGLSWAP const* swaps) override
    {
        return next().wcgmSwapMultipleBuffers(file, line, count, swaps);
    }

private:
    // Raises the counter and hands out the lower interceptor in one step. An override must use it
    // exactly once: a second use in the same body would count one call as two, and going to
    // interceptor() directly would leave the call out of the count.
    ZYR::OGL::wglInterceptor& next()
    {
        ++calls;
        return *interceptor();
    }
};

} // namespace zyr_test
