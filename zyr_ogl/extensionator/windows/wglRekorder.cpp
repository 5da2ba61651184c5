#include "zyr_ogl/extensionator/windows/wglRekorder.h"

#include "zyr_ogl/extensionator/OpenGLRekorderForms.h"
#include "zyr_ogl/extensionator/internal/StreamLock.h"

#include "zyr_core/Exception.h"

#include <cstddef>
#include <ostream>

namespace ZYR::OGL {

namespace {
// Failures name this source unit.
constexpr char const* kUnit = "zyr_ogl/extensionator/windows/wglRekorder";

// "(HDC)0x" or "(HGLRC)0x", then the sixteen digits: a literal of the handle's
// type. Every piece goes in unformatted, as in the GL recorder's text.
template <class Out, std::size_t N>
void handle(Out& out, char const (&cast)[N], void const* value)
{
    recordform::literal(out, cast);
    recordform::pointer(out, value);
}

// A context creation: the call goes on first, then its whole group is
// written in one piece under the stream's lock (a Statement): `opening`, the
// line naming the handle that came back, then `close`; should the call
// throw, `opening` and `close` alone. So no other thread's line can stand
// inside a group, and no lock is held while the call runs below. Nothing can
// name the new handle before the call returns it, so every use of it, on any
// thread, comes after its group.
template <class Call, class Opening, std::size_t N>
HGLRC recordCreation(std::ostream* text, Call const& call, Opening const& opening, char const (&close)[N])
{
    HGLRC created;
    try {
        created = call();
    } catch (...) {
        if (text != nullptr) {
            recordform::Statement out(*text);
            opening(out);
            recordform::literal(out, close);
            out.flush();
        }
        throw;
    }
    if (text != nullptr) {
        recordform::Statement out(*text);
        opening(out);
        handle(out, "GLRekorderCreatedContext((HGLRC)0x", created);
        recordform::literal(out, ");\n");
        recordform::literal(out, close);
        out.flush();
    }
    return created;
}

[[noreturn]] void missingCode(int line)
{
    throw InternalException(kUnit, line, "!\"Missing code to record this wgl function!\"");
}
} // namespace

wglRekorder::wglRekorder() : wglInterceptorDecorator(nullptr), out_(nullptr), writeSourceComments_(false)
{
}

wglRekorder::wglRekorder(std::ostream& text, std::ostream& /*binary*/, HDC hdc, wglInterceptor* next, bool writeSourceComments)
    : wglInterceptorDecorator(next), out_(&text), writeSourceComments_(writeSourceComments)
{
    internal::StreamLock const whole(text);
    handle(text, "addCurrentAppDC((HDC)0x", hdc);
    recordform::literal(text, ");\n");
}

wglRekorder::~wglRekorder()
{
}

wglInterceptor& wglRekorder::nextInterceptor()
{
    wglInterceptor* below = interceptor();
    if (below == nullptr) {
        throw InternalException(kUnit, __LINE__, "Enforce interceptor() != NULL");
    }
    return *below;
}

template <class Out>
void wglRekorder::endStatement(Out& out, char const* file, unsigned int line) const
{
    if (writeSourceComments_) {
        recordform::sourceComment(out, file, line);
    }
    recordform::literal(out, "\n");
}

BOOL wglRekorder::wcgmCopyContext(char const* file, unsigned int line, HGLRC source, HGLRC destination, UINT mask)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        handle(*out_, "wglCopyContext((HGLRC)0x", source);
        handle(*out_, ", (HGLRC)0x", destination);
        recordform::literal(*out_, ", ");
        recordform::number(*out_, mask);
        recordform::literal(*out_, ");");
        endStatement(*out_, file, line);
    }
    return next.wcgmCopyContext(file, line, source, destination, mask);
}

// The lines after the first stand in a block of their own: `iter` would be
// declared twice in one scope by a second context creation. A device context
// missing from the map stops the replay there instead of reading the map's
// end. The block ends with the handle the call returned, so that the replay
// binds the recorded program's later use of that handle to the context it
// has just made; should the call throw, the block is closed without it.
HGLRC wglRekorder::wcgmCreateContext(char const* file, unsigned int line, HDC hdc)
{
    wglInterceptor& next = nextInterceptor();
    return recordCreation(
        out_, [&] { return next.wcgmCreateContext(file, line, hdc); },
        [&](recordform::Statement& out) {
            handle(out, "GLRekorderCreateWindow((HDC)0x", hdc);
            recordform::literal(out, ");\n{\n");
            handle(out, "std::map<HDC, HDC>::iterator iter = hdc_map_.find((HDC)0x", hdc);
            recordform::literal(out, ");\n"
                                     "if (iter == hdc_map_.end())\n"
                                     "{\n"
                                     "    std::cerr << \"Missing HDC in hdc_map_!\\n\";\n"
                                     "    throw std::runtime_error(\"Missing HDC in hdc_map_!\");\n"
                                     "}\n"
                                     "hDC_Ours = iter->second;\n"
                                     "wglCreateContext(hDC_Ours);");
            endStatement(out, file, line);
        },
        "}\n");
}

HGLRC wglRekorder::wcgmCreateLayerContext(char const* file, unsigned int line, HDC hdc, int layerPlane)
{
    wglInterceptor& next = nextInterceptor();
    return recordCreation(
        out_, [&] { return next.wcgmCreateLayerContext(file, line, hdc, layerPlane); },
        [&](recordform::Statement& out) {
            handle(out, "wglCreateLayerContext((HDC)0x", hdc);
            recordform::literal(out, ", ");
            recordform::number(out, layerPlane);
            recordform::literal(out, ");");
            endStatement(out, file, line);
        },
        "");
}

BOOL wglRekorder::wcgmDeleteContext(char const* file, unsigned int line, HGLRC hglrc)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        handle(*out_, "wglDeleteContext((HGLRC)0x", hglrc);
        recordform::literal(*out_, ");");
        endStatement(*out_, file, line);
    }
    return next.wcgmDeleteContext(file, line, hglrc);
}

HGLRC wglRekorder::wcgmGetCurrentContext(char const* file, unsigned int line)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        recordform::literal(*out_, "wglGetCurrentContext();");
        endStatement(*out_, file, line);
    }
    return next.wcgmGetCurrentContext(file, line);
}

HDC wglRekorder::wcgmGetCurrentDC(char const* file, unsigned int line)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        recordform::literal(*out_, "wglGetCurrentDC();");
        endStatement(*out_, file, line);
    }
    return next.wcgmGetCurrentDC(file, line);
}

PROC wglRekorder::wcgmGetProcAddress(char const* file, unsigned int line, char const* name)
{
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        recordform::literal(*out_, "OpenGLRekorderUnsupported(\"Unsupported function (wglGetProcAddress) called. \");");
        endStatement(*out_, file, line);
    }
    return wglGetProcAddress(name);
}

BOOL wglRekorder::wcgmMakeCurrent(char const* file, unsigned int line, HDC hdc, HGLRC hglrc)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        handle(*out_, "GLRekorderMakeCurrent((HDC)0x", hdc);
        handle(*out_, ", (HGLRC)0x", hglrc);
        recordform::literal(*out_, ");");
        endStatement(*out_, file, line);
    }
    return next.wcgmMakeCurrent(file, line, hdc, hglrc);
}

BOOL wglRekorder::wcgmShareLists(char const* file, unsigned int line, HGLRC source, HGLRC destination)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        handle(*out_, "wglShareLists((HGLRC)0x", source);
        handle(*out_, ", (HGLRC)0x", destination);
        recordform::literal(*out_, ");");
        endStatement(*out_, file, line);
    }
    return next.wcgmShareLists(file, line, source, destination);
}

BOOL wglRekorder::wcgmUseFontBitmapsA(char const*, unsigned int, HDC, DWORD, DWORD, DWORD)
{
    missingCode(__LINE__);
}

BOOL wglRekorder::wcgmUseFontBitmapsW(char const*, unsigned int, HDC, DWORD, DWORD, DWORD)
{
    missingCode(__LINE__);
}

BOOL wglRekorder::wcgmSwapBuffers(char const* file, unsigned int line, HDC hdc)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        handle(*out_, "GLRekorderSwapBuffers((HDC)0x", hdc);
        recordform::literal(*out_, ");");
        endStatement(*out_, file, line);
    }
    return next.wcgmSwapBuffers(file, line, hdc);
}

BOOL wglRekorder::wcgmUseFontOutlinesA(char const*, unsigned int, HDC, DWORD, DWORD, DWORD, FLOAT, FLOAT, int,
                                       GLYPHMETRICSFLOAT*)
{
    missingCode(__LINE__);
}

BOOL wglRekorder::wcgmUseFontOutlinesW(char const*, unsigned int, HDC, DWORD, DWORD, DWORD, FLOAT, FLOAT, int,
                                       GLYPHMETRICSFLOAT*)
{
    missingCode(__LINE__);
}

BOOL wglRekorder::wcgmDescribeLayerPlane(char const*, unsigned int, HDC, int, int, UINT, LAYERPLANEDESCRIPTOR*)
{
    missingCode(__LINE__);
}

int wglRekorder::wcgmSetLayerPaletteEntries(char const*, unsigned int, HDC, int, int, int, COLORREF const*)
{
    missingCode(__LINE__);
}

int wglRekorder::wcgmGetLayerPaletteEntries(char const*, unsigned int, HDC, int, int, int, COLORREF*)
{
    missingCode(__LINE__);
}

BOOL wglRekorder::wcgmRealizeLayerPalette(char const*, unsigned int, HDC, int, BOOL)
{
    missingCode(__LINE__);
}

BOOL wglRekorder::wcgmSwapLayerBuffers(char const* file, unsigned int line, HDC hdc, UINT planes)
{
    wglInterceptor& next = nextInterceptor();
    if (out_ != nullptr) {
        internal::StreamLock const whole(*out_);
        handle(*out_, "wglSwapLayerBuffers((HDC)0x", hdc);
        recordform::literal(*out_, ", ");
        recordform::number(*out_, planes);
        recordform::literal(*out_, ");");
        endStatement(*out_, file, line);
    }
    return next.wcgmSwapLayerBuffers(file, line, hdc, planes);
}

DWORD wglRekorder::wcgmSwapMultipleBuffers(char const*, unsigned int, UINT, WGLSWAP const*)
{
    missingCode(__LINE__);
}

} // namespace ZYR::OGL
