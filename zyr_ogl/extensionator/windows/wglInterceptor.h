#pragma once

#include "zyr_ogl/Export.h"

#include <windows.h>

#include <atomic>

namespace ZYR::OGL {

class Library;
class wglInterceptorDecorator;

// The WGL interceptor chain: client code makes its WGL calls as
// wglInterceptor::Instance()->wcgm<Name>(__FILE__, __LINE__, ...). Decorators
// pushed by the host lie on top; wglErrorChecker, which forwards to the
// platform, is always the bottom. The entries are in this fixed order.
//
// The class declares no destructor, so it has no virtual one: decorators are
// deleted through their own type, never through wglInterceptor*.
class ZYR_OGL_API wglInterceptor {
public:
    virtual BOOL wcgmCopyContext(char const* file, unsigned int line, HGLRC source, HGLRC destination, UINT mask) = 0;
    virtual HGLRC wcgmCreateContext(char const* file, unsigned int line, HDC hdc) = 0;
    virtual HGLRC wcgmCreateLayerContext(char const* file, unsigned int line, HDC hdc, int layerPlane) = 0;
    virtual BOOL wcgmDeleteContext(char const* file, unsigned int line, HGLRC hglrc) = 0;
    virtual HGLRC wcgmGetCurrentContext(char const* file, unsigned int line) = 0;
    virtual HDC wcgmGetCurrentDC(char const* file, unsigned int line) = 0;
    virtual PROC wcgmGetProcAddress(char const* file, unsigned int line, char const* name) = 0;
    virtual BOOL wcgmMakeCurrent(char const* file, unsigned int line, HDC hdc, HGLRC hglrc) = 0;
    virtual BOOL wcgmShareLists(char const* file, unsigned int line, HGLRC source, HGLRC destination) = 0;
    virtual BOOL wcgmUseFontBitmapsA(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count, DWORD listBase) = 0;
    virtual BOOL wcgmUseFontBitmapsW(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count, DWORD listBase) = 0;
    virtual BOOL wcgmSwapBuffers(char const* file, unsigned int line, HDC hdc) = 0;
    virtual BOOL wcgmUseFontOutlinesA(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count, DWORD listBase,
                                      FLOAT deviation, FLOAT extrusion, int format, GLYPHMETRICSFLOAT* metrics) = 0;
    virtual BOOL wcgmUseFontOutlinesW(char const* file, unsigned int line, HDC hdc, DWORD first, DWORD count, DWORD listBase,
                                      FLOAT deviation, FLOAT extrusion, int format, GLYPHMETRICSFLOAT* metrics) = 0;
    virtual BOOL wcgmDescribeLayerPlane(char const* file, unsigned int line, HDC hdc, int pixelFormat, int layerPlane,
                                        UINT size, LAYERPLANEDESCRIPTOR* descriptor) = 0;
    virtual int wcgmSetLayerPaletteEntries(char const* file, unsigned int line, HDC hdc, int layerPlane, int start, int count,
                                           COLORREF const* colors) = 0;
    virtual int wcgmGetLayerPaletteEntries(char const* file, unsigned int line, HDC hdc, int layerPlane, int start, int count,
                                           COLORREF* colors) = 0;
    virtual BOOL wcgmRealizeLayerPalette(char const* file, unsigned int line, HDC hdc, int layerPlane, BOOL realize) = 0;
    virtual BOOL wcgmSwapLayerBuffers(char const* file, unsigned int line, HDC hdc, UINT planes) = 0;
    virtual DWORD wcgmSwapMultipleBuffers(char const* file, unsigned int line, UINT count, WGLSWAP const* swaps) = 0;

    // The top of the chain; creates the checker on first use.
    static wglInterceptor* Instance();
    // Pushes a decorator: its next interceptor becomes the current top.
    void addInterceptor(wglInterceptorDecorator* decorator);
    // Pops the top decorator and hands it back; null when none is pushed.
    wglInterceptorDecorator* popInterceptor();
    // Deletes the checker; throws while a decorator is still pushed.
    static void destroy();

protected:
    wglInterceptor() = default;

private:
    friend class Library;

    // Throws what destroy() would throw, changing nothing: shut-down tests
    // every refusal before it destroys anything.
    static void expectDestroyable();

    static std::atomic<wglInterceptor*> gInterceptor;
};

// Base of the host's WGL decorators: holds the next interceptor, which it
// does not own.
class ZYR_OGL_API wglInterceptorDecorator : public wglInterceptor {
public:
    explicit wglInterceptorDecorator(wglInterceptor* next = nullptr) : next_(next) {}
    virtual ~wglInterceptorDecorator() {}

    wglInterceptor* interceptor() { return next_; }
    wglInterceptor const* interceptor() const { return next_; }
    void setInterceptor(wglInterceptor* next) { next_ = next; }

private:
    wglInterceptor* next_;
};

// The bottom of the WGL chain: calls the platform function and returns its
// result; it checks nothing (a failure reaches the caller only as the result).
class ZYR_OGL_API wglErrorChecker : public wglInterceptor {
public:
    wglErrorChecker() = default;

#include "zyr_ogl/extensionator/windows/wglInterceptorOverrides.inc"

    virtual ~wglErrorChecker() {}
};

} // namespace ZYR::OGL
