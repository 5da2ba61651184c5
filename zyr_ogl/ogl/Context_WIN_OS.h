#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/BufferFormat.h"

#include "zyr_core/Memory.h"

#include <windows.h>
#include <wgl_extensions.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZYR::OGL {

class Library;

// Base of every rendering context the library hands out: the device context,
// the rendering context, the pixel format set on the device context and the
// display device (one output of a video adapter) it belongs to. Also the
// library's display-device services and the creation machinery of the kinds
// that make their own rendering context.
//
// Contexts may be constructed and destroyed on several threads at once: the
// construction and destruction paths, the sharing registry behind
// isSharingWithCurrentContext() and primaryDisplayDevice() share one lock.
class ZYR_OGL_API Context {
public:
    // Only DOUBLE_BUFFERED asks for double buffering.
    enum teBuffering : int {
        SINGLE_BUFFERED = 0,
        DOUBLE_BUFFERED = 1,
    };

    // Each value is the number of samples per pixel.
    enum teMultisample : unsigned {
        NO_MULTISAMPLING = 1,
        MULTISAMPLING_2 = 2,
        MULTISAMPLING_4 = 4,
        MULTISAMPLING_8 = 8,
        MULTISAMPLING_16 = 16,
    };

    // DRAW_TO_PBUFFER asks for a format that draws to a pbuffer and not to a
    // window; every other value for one that draws to a window.
    enum teWindowed : int {
        DRAW_TO_PBUFFER = 0,
        DRAW_TO_WINDOW = 1,
    };

    // The owning kinds report a failed release by throwing (unless another
    // exception is already propagating), so destructors in this family may
    // throw.
    virtual ~Context() noexcept(false);

    virtual void makeCurrent() const;

    HGLRC renderContext() const { return hGLRC_; }
    HDC deviceContext() const { return hDC_; }
    DISPLAY_DEVICEA const& displayDevice() const { return oDisplayDevice_; }
    String deviceName() const;

    // Stencil comes before depth, as in the BufferFormat constructor.
    void getBitDepths(int* red, int* green, int* blue, int* alpha, int* stencil, int* depth) const;

    // Whether objects of this context may be used with the calling thread's
    // current rendering context.
    bool isSharingWithCurrentContext() const;

    static HGLRC currentContext();

    // Outputs attached to the desktop, mirroring drivers left out.
    static std::uint64_t numDisplayDevice();
    // Index of the primary output among the attached ones (mirroring drivers
    // counted), 0 when none is primary.
    static std::uint64_t primaryDisplayIndex();
    // The n-th output attached to the desktop, mirroring drivers counted.
    static void displayDevice(std::uint64_t n, DISPLAY_DEVICEA& out);
    // One process-wide record, rewritten by every call.
    static DISPLAY_DEVICEA const& primaryDisplayDevice();
    static DISPLAY_DEVICEA displayDeviceFromWindow(HWND const& window);
    // Whether two outputs belong to one adapter.
    static bool shareDevice(DISPLAY_DEVICEA const& a, DISPLAY_DEVICEA const& b);

    static bool supportsVerticalRetraceControl();

    Context(Context const&) = delete;
    Context& operator=(Context const&) = delete;

protected:
    Context();

    // Releases and deletes hGLRC_, putting back another context that was
    // current (also when the deletion is refused).
    void destroyContext();
    // destroyContext, then leaves the sharing registry and the extension
    // manager: the destructors of the kinds that registered. A rendering
    // context that could not be deleted stays registered.
    void destroyRegisteredContext();
    // The destructors of the windowed and offscreen kinds: one context less
    // for shut-down to wait for.
    static void endLiveContext();
    void unregisterWithExtensionMgr();
    // Enters a newly created rendering context in its device's extension
    // manager and in the sharing registry (with share, or in a group of its
    // own); on failure undoes both and deletes the rendering context.
    void registerCreatedContext(Context const* share);
    // Retired: extension state comes from ExtensionManager::Instance().
    void initializeExtensions();

    // Sharing registry (Context_sharing).
    void registerSharedContext(Context const* sibling);
    void _addShareContext(Context const* sibling) const;
    void unregisterSharedContext();
    static void _unregisterShareContext(Context const* context);
    // For a context object that goes while its rendering context stays: the
    // group keeps the rendering context, without the object.
    static void _leaveShareContextBehind(Context const* context);
    static void _registerContextWrapped(Context const* context);

    static POINTL displayOrigin(String const& deviceName);
    // A device record's DeviceName up to its first NUL.
    static String deviceNameOf(DISPLAY_DEVICEA const& device);

    // Creation of the object's own rendering context; leaves the calling
    // thread's current context as it was.
    void initialize(HDC dc, BufferFormat const& format, teBuffering buffering, teMultisample samples,
                    Context const* share);
    HGLRC setupRenderingContext(HDC dc, BufferFormat const& format, bool doubleBuffered, Context const* share);
    HGLRC createRenderingContext(HDC dc, Context const* share);
    void setPixelFormat(HDC dc, int format);
    void shareLists(HGLRC other);
    // The classic descriptor matched by ChoosePixelFormat.
    static int choosePixelFormat(HDC dc, BufferFormat const& format, bool doubleBuffered);
    // The WGL_ARB_pixel_format attribute list; needs a current rendering
    // context on the calling thread.
    static int choosePixelFormat(HDC dc, BufferFormat const& format, teBuffering buffering, teMultisample samples,
                                 teWindowed windowed);

    HDC hDC_;
    HGLRC hGLRC_;
    int nPixelFormat_;
    DISPLAY_DEVICEA oDisplayDevice_;

private:
    friend class Library;

    using CreateContextAttribsProc = PFNWGLCREATECONTEXTATTRIBSARBPROC;

    // destroyContext's steps; deleted tells whether the rendering context
    // went before a step failed.
    void releaseAndDeleteContext(bool& deleted);

    static CreateContextAttribsProc getWglCreateContextAttribsPtr();
    static void initializeWglCreateContextAttribsPtr();
    static void unInitializeWglCreateContextAttribsPtr();

    // The outputs attached to the desktop that are not mirroring drivers, in
    // enumeration order: what start-up visits.
    static std::vector<DISPLAY_DEVICEA, ZYRAllocator<DISPLAY_DEVICEA>> desktopDisplayDevices();

    // Windowed and offscreen contexts alive: shut-down waits for none
    // (Library::terminate). Under the creation lock.
    static std::size_t nLiveContexts_;
    static bool isWglCreateContextAttribsSupportKnown_;
    static CreateContextAttribsProc wglCreateContextAttribsARB_;
    static DISPLAY_DEVICEA oPrimaryDisplayDevice_;
};

} // namespace ZYR::OGL
