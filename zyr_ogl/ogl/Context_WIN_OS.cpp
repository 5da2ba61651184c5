/*
 * Creates, registers and destroys WGL rendering contexts and answers questions about display
 * devices. The offscreen and windowed constructors call initialize, which picks a pixel format,
 * sets it on the device context and creates the rendering context, and then
 * registerCreatedContext, which enters it with the extension manager and the sharing registry and
 * counts it as live. Destruction goes through endLiveContext and destroyRegisteredContext. The
 * live count, the primary device record and the cached creation entry point are process-wide.
 * Device lookups share one enumeration walk and read the record at which it stopped.
 */
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/internal/BeginEnd.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"

#include <cstring>
#include <string>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Context_WIN_OS";
} // namespace

// Raised as the last step of registerCreatedContext and lowered by endLiveContext, both under the
// creation lock. Adopted contexts pass through neither and are not counted.
std::size_t Context::nLiveContexts_ = 0;
// Read together with the pointer below: unknown means not asked yet, while known with a null
// pointer means the driver offers no such function.
bool Context::isWglCreateContextAttribsSupportKnown_ = false;
Context::CreateContextAttribsProc Context::wglCreateContextAttribsARB_ = nullptr;
// Overwritten in place by each call of primaryDisplayDevice, so a reference handed out earlier
// shows the newest answer.
DISPLAY_DEVICEA Context::oPrimaryDisplayDevice_ = {};

namespace {

// Every rendering context the library deletes leaves the error checker's
// record of open glBegins: the platform gives its handle value out again.
BOOL deleteRenderingContext(HGLRC rc)
{
    BOOL const deleted = wglDeleteContext(rc);
    // A refused deletion leaves the context alive, so its glBegin record must stay.
    if (deleted)
        internal::forgetBeginEnd(rc);
    return deleted;
}

// Texts with numbers are composed from fixed literal pieces and decimal
// numbers.
[[noreturn]] void throwComposed(char const* file, int line, std::string const& message)
{
    throw InternalException(file, line, message.c_str());
}

// A fixed-size text field of a system record, up to its first NUL.
template <std::size_t N>
String fieldText(char const (&field)[N])
{
    return String(field, strnlen(field, N));
}

// Calls visit(record) for each display device the system enumerates, from
// index 0 until enumeration fails or visit answers false.
template <class Visit>
void walkDisplayDevices(DISPLAY_DEVICEA& record, Visit visit)
{
    // The system reads the structure's size from cb, so it is set before the first call. After the
    // walk the record holds the device where visit stopped, or the last one enumerated if it never
    // did; callers rely on this.
    record.cb = sizeof(DISPLAY_DEVICEA);
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &record, 0); ++i) {
        if (!visit(record))
            return;
    }
}

bool isAttached(DISPLAY_DEVICEA const& device)
{
    return (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0;
}

bool isMirroring(DISPLAY_DEVICEA const& device)
{
    return (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0;
}

bool isPrimary(DISPLAY_DEVICEA const& device)
{
    return (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
}

// An entry point of the current context's driver, or null. A pointer to a
// function without parameters converts to any function pointer type.
template <class Function>
Function procAddress(char const* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

// This descriptor has no field for floating-point colour or sample counts, which is why initialize
// sends such formats down the attribute path instead.
PIXELFORMATDESCRIPTOR classicDescriptor(BufferFormat const& format, bool doubleBuffered)
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffered ? PFD_DOUBLEBUFFER : 0);
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits =
        static_cast<BYTE>(format.redBits() + format.greenBits() + format.blueBits() + format.alphaBits());
    descriptor.cAlphaBits = static_cast<BYTE>(format.alphaBits());
    descriptor.cDepthBits = static_cast<BYTE>(format.depthBits());
    descriptor.cStencilBits = static_cast<BYTE>(format.stencilBits());
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

// SetPixelFormat reads nothing of the descriptor beyond its size.
PIXELFORMATDESCRIPTOR emptyDescriptor()
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    return descriptor;
}

[[noreturn]] void throwSetPixelFormatFailure(char const* file, int line, int format, DWORD error)
{
    throwComposed(file, line,
                  "Context::setPixelFormat Unable to set pixel format " + std::to_string(format) +
                      " on device context. Window Error: " + std::to_string(error));
}

} // namespace

// Starting with a null hGLRC_ lets the clean-up in initialize tell whether a rendering context was
// made.
Context::Context() : hDC_(nullptr), hGLRC_(nullptr), nPixelFormat_(0)
{
    std::memset(&oDisplayDevice_, 0, sizeof oDisplayDevice_);
}

Context::~Context() noexcept(false) = default;

void Context::makeCurrent() const
{
    if (!wglMakeCurrent(hDC_, hGLRC_)) {
        // Fetched before the message is built, since later calls may overwrite the thread's error
        // code.
        DWORD const error = GetLastError();
        throwComposed(kUnit, __LINE__, "Context::can't make this context current" + std::to_string(error));
    }
}

String Context::deviceName() const
{
    return deviceNameOf(oDisplayDevice_);
}

String Context::deviceNameOf(DISPLAY_DEVICEA const& device)
{
    return fieldText(device.DeviceName);
}

void Context::getBitDepths(int* red, int* green, int* blue, int* alpha, int* stencil, int* depth) const
{
    // Zero-filled, so a failed query reports depths of 0.
    PIXELFORMATDESCRIPTOR descriptor = {};
    // Asks for the format in force on the device context rather than using nPixelFormat_, which
    // stays 0 for an adopted context.
    int const format = GetPixelFormat(hDC_);
    DescribePixelFormat(hDC_, format, sizeof(PIXELFORMATDESCRIPTOR), &descriptor);
    *red = descriptor.cRedBits;
    *green = descriptor.cGreenBits;
    *blue = descriptor.cBlueBits;
    *alpha = descriptor.cAlphaBits;
    *stencil = descriptor.cStencilBits;
    *depth = descriptor.cDepthBits;
}

HGLRC Context::currentContext()
{
    return wglGetCurrentContext();
}

std::uint64_t Context::numDisplayDevice()
{
    DISPLAY_DEVICEA record;
    std::uint64_t count = 0;
    walkDisplayDevices(record, [&count](DISPLAY_DEVICEA const& device) {
        if (isAttached(device) && !isMirroring(device))
            ++count;
        return true;
    });
    return count;
}

// Counts attached devices, mirroring ones included, exactly as displayDevice does, so the result
// can be passed to it. With a detached device, then an attached A, then the attached primary B, A
// raises seen to 1 and B yields index 1. If no primary is found the answer is 0.
std::uint64_t Context::primaryDisplayIndex()
{
    DISPLAY_DEVICEA record;
    std::uint64_t seen = 0;
    std::uint64_t index = 0;
    walkDisplayDevices(record, [&](DISPLAY_DEVICEA const& device) {
        if (!isAttached(device))
            return true;
        if (isPrimary(device)) {
            index = seen;
            return false;
        }
        ++seen;
        return true;
    });
    return index;
}

// n is this call's own copy and counts down over the attached devices: for n = 1 the first one
// lowers it to 0 and the second stops the walk, leaving its record in out.
void Context::displayDevice(std::uint64_t n, DISPLAY_DEVICEA& out)
{
    // Beyond the attached devices, out keeps the last record enumerated.
    walkDisplayDevices(out, [&n](DISPLAY_DEVICEA const& device) {
        if (!isAttached(device))
            return true;
        if (n == 0)
            return false;
        --n;
        return true;
    });
}

DISPLAY_DEVICEA const& Context::primaryDisplayDevice()
{
    // The creating paths read the record under the same lock.
    internal::CreationLock const lock;
    displayDevice(primaryDisplayIndex(), oPrimaryDisplayDevice_);
    return oPrimaryDisplayDevice_;
}

std::vector<DISPLAY_DEVICEA, ZYRAllocator<DISPLAY_DEVICEA>> Context::desktopDisplayDevices()
{
    std::vector<DISPLAY_DEVICEA, ZYRAllocator<DISPLAY_DEVICEA>> devices;
    DISPLAY_DEVICEA record;
    walkDisplayDevices(record, [&devices](DISPLAY_DEVICEA const& device) {
        if (isAttached(device) && !isMirroring(device))
            devices.push_back(device);
        return true;
    });
    return devices;
}

DISPLAY_DEVICEA Context::displayDeviceFromWindow(HWND const& window)
{
    // Zero-filled, so a failed monitor query leaves an empty name that is
    // compared within its bounds.
    MONITORINFOEXA info = {};
    // The larger size tells the system to fill the extended structure, whose szDevice holds the
    // name compared below.
    info.cbSize = sizeof(MONITORINFOEXA);
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), reinterpret_cast<LPMONITORINFO>(&info));
    String const monitorDevice = fieldText(info.szDevice);

    DISPLAY_DEVICEA record = {};
    // Stops at the device whose name equals the monitor's. Without a match the result is the last
    // record enumerated.
    walkDisplayDevices(record, [&monitorDevice](DISPLAY_DEVICEA const& device) {
        return fieldText(device.DeviceName) != monitorDevice;
    });
    return record;
}

// The position is in desktop coordinates and can be negative, as for an output placed left of the
// primary one.
POINTL Context::displayOrigin(String const& deviceName)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmDriverExtra = 0;
    if (!EnumDisplaySettingsA(deviceName.c_str(), ENUM_CURRENT_SETTINGS, &mode))
        throw InternalException(kUnit, __LINE__, "error != 0");
    return mode.dmPosition;
}

bool Context::shareDevice(DISPLAY_DEVICEA const& a, DISPLAY_DEVICEA const& b)
{
    // The registry keys of one adapter's outputs differ only in a trailing
    // four-character output number.
    auto adapterKey = [](DISPLAY_DEVICEA const& device) {
        String key = fieldText(device.DeviceKey);
        // Keys ending in 0000 and 0001 both end in four NULs after this, so they compare equal
        // when the rest agrees. A key shorter than four characters is compared as it is.
        if (key.size() >= 4)
            key.replace(key.size() - 4, 4, 4, '\0');
        return key;
    };
    return adapterKey(a) == adapterKey(b);
}

void Context::destroyContext()
{
    bool deleted = false;
    releaseAndDeleteContext(deleted);
}

// Releases the thread's current context, deletes this one and puts the earlier one back unless it
// was the one deleted. The flag is set before that last step, so a caller that catches an
// exception can tell a failed deletion from a failed restore. hGLRC_ keeps its old value, because
// the unregistering that follows still needs it to name the entries.
void Context::releaseAndDeleteContext(bool& deleted)
{
    HDC const previousDC = wglGetCurrentDC();
    HGLRC const previousRC = wglGetCurrentContext();
    if (previousRC != nullptr && !wglMakeCurrent(nullptr, nullptr))
        throw InternalException(kUnit, __LINE__, "ContextWindowed::~ContextWindowed failed to release context: fatal exception!");
    if (!deleteRenderingContext(hGLRC_)) {
        // Refused, as for a context current on another thread: the caller
        // keeps the context it had current.
        if (previousRC != nullptr)
            wglMakeCurrent(previousDC, previousRC);
        throw InternalException(kUnit, __LINE__, "ContextOffscreen::~ContextWindowed failed to delete rendering context: fatal exception");
    }
    deleted = true;
    if (previousRC != nullptr && previousRC != hGLRC_ && !wglMakeCurrent(previousDC, previousRC))
        throw InternalException(kUnit, __LINE__, "!\"ContextOffscreen::~ContextOffscreen failed to restore context\"");
}

// Deletion comes first, since its outcome decides what may be unregistered. The offscreen and
// windowed destructors hold the creation lock around this call, and their constructors take the
// same lock, so none of those can receive the freed handle value before the old entries are gone.
void Context::destroyRegisteredContext()
{
    bool deleted = false;
    try {
        releaseAndDeleteContext(deleted);
    } catch (...) {
        try {
            // The deletion worked and only the restore failed: the handle is dead, so its entries
            // must go although a failure is reported.
            if (deleted) {
                unregisterSharedContext();
                unregisterWithExtensionMgr();
            } else {
                // The rendering context lives on (current on another thread,
                // which goes on using it), so it stays registered; only this
                // object leaves.
                _leaveShareContextBehind(this);
            }
        } catch (...) {
            // The failure of the deletion is the one to report.
        }
        throw;
    }
    unregisterSharedContext();
    unregisterWithExtensionMgr();
}

void Context::unregisterWithExtensionMgr()
{
    if (hGLRC_ != nullptr)
        ExtensionManager::UnRegisterContext(*this);
}

void Context::initializeExtensions()
{
    throw InternalException(kUnit, __LINE__, "We can't initialize Extensions automatically any more with the new Singleton scheme");
}

// True says that the extension is listed, not that its function was loaded;
// enableSyncToVerticalRetrace therefore tests the pointer as well.
bool Context::supportsVerticalRetraceControl()
{
    return ExtensionManager::Instance()->isSupported(WGL_EXT_SWAP_CONTROL);
}

// Counterpart of the increment that ends registerCreatedContext. Destructors call it before the
// steps that can throw, so the count falls even when the deletion fails. They already hold the
// creation lock, so it is taken nested here.
void Context::endLiveContext()
{
    internal::CreationLock const lock;
    --nLiveContexts_;
}

// Expects hGLRC_ to be set by initialize. share may be null, for a context that shares with
// nothing. After a failure the rendering context is deleted and the original exception travels on.
void Context::registerCreatedContext(Context const* share)
{
    // A failed registration must not leave the new rendering context, or an
    // entry naming it, behind.
    bool registered = false;
    try {
        ExtensionManager::RegisterContext(*this);
        registered = true;
        registerSharedContext(share);
        // The last step: the object is whole, so its destructor runs.
        internal::CreationLock const lock;
        ++nLiveContexts_;
    } catch (...) {
        try {
            if (registered)
                unregisterWithExtensionMgr();
            destroyContext();
            hGLRC_ = nullptr;
        } catch (...) {
            // The registration failure is the one to report.
        }
        throw;
    }
}

// ---- Pixel formats and rendering contexts ----

int Context::choosePixelFormat(HDC dc, BufferFormat const& format, bool doubleBuffered)
{
    if (dc == nullptr)
        throw InternalException(kUnit, __LINE__, "Context:choosePixelFormat invalid device context");
    PIXELFORMATDESCRIPTOR const descriptor = classicDescriptor(format, doubleBuffered);
    int const index = ChoosePixelFormat(dc, &descriptor);
    if (index == 0) {
        DWORD const error = GetLastError();
        throwComposed(kUnit, __LINE__,
                      "Cannot create OpenGL Context. Can't find suitable format. Windows error " +
                          std::to_string(error));
    }
    return index;
}

// Chooses by attribute list, which can also express floating-point colour, samples and pbuffers.
// It needs a rendering context current on the calling thread, because the entry point is looked up
// afresh on each call; without one the extension is reported as unsupported.
int Context::choosePixelFormat(HDC dc, BufferFormat const& format, teBuffering buffering, teMultisample samples,
                               teWindowed windowed)
{
    auto const choose = procAddress<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
    if (choose == nullptr)
        throw InternalException(kUnit, __LINE__, "wglChoosePixelFormatARB extension not supported");
    if (dc == nullptr)
        throw InternalException(kUnit, __LINE__, "Context:choosePixelFormat invalid device context");

    int const attributes[] = {
        WGL_SUPPORT_OPENGL_ARB, 1,
        WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
        WGL_PIXEL_TYPE_ARB, format.floatingPointColor() ? WGL_TYPE_RGBA_FLOAT_ARB : WGL_TYPE_RGBA_ARB,
        WGL_COLOR_BITS_ARB, static_cast<int>(format.redBits() + format.greenBits() + format.blueBits() + format.alphaBits()),
        WGL_RED_BITS_ARB, static_cast<int>(format.redBits()),
        WGL_GREEN_BITS_ARB, static_cast<int>(format.greenBits()),
        WGL_BLUE_BITS_ARB, static_cast<int>(format.blueBits()),
        WGL_ALPHA_BITS_ARB, static_cast<int>(format.alphaBits()),
        WGL_DEPTH_BITS_ARB, static_cast<int>(format.depthBits()),
        WGL_STENCIL_BITS_ARB, static_cast<int>(format.stencilBits()),
        WGL_DOUBLE_BUFFER_ARB, buffering == DOUBLE_BUFFERED ? 1 : 0,
    };
    std::vector<int, ZYRAllocator<int>> list(std::begin(attributes), std::end(attributes));
    if (windowed == DRAW_TO_PBUFFER) {
        list.insert(list.end(), {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_DRAW_TO_WINDOW_ARB, 0});
    } else {
        list.insert(list.end(), {WGL_DRAW_TO_WINDOW_ARB, 1});
    }
    // A samples value of 4 with double buffering appends two pairs, one sample buffer and 4
    // samples. A value of 0 or 1 appends nothing.
    if (static_cast<unsigned>(samples) > 1) {
        if (buffering != DOUBLE_BUFFERED)
            throw InternalException(kUnit, __LINE__, "Double buffering required with multisampling.");
        list.insert(list.end(), {WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, static_cast<int>(samples)});
    }
    // The driver reads the list until it meets this 0, so further attributes have to be added
    // above it.
    list.push_back(0);
    FLOAT const floatAttributes[] = {0};

    int index = 0;
    UINT count = 0;
    // The driver can report success and still match nothing, so the count is tested too. One index
    // at most is asked for.
    if (!choose(dc, list.data(), floatAttributes, 1, &index, &count) || count == 0)
        throw InternalException(kUnit, __LINE__, "Can't find suitable pixel format.");
    return index;
}

// The system lets a window's pixel format be set only once, so a choice made here cannot be
// revised on the same window. Zero, the value of a failed choice, is refused before it reaches the
// system.
void Context::setPixelFormat(HDC dc, int format)
{
    if (format <= 0)
        throwComposed(kUnit, __LINE__, "Context::setPixelFormat invalid pixel format " + std::to_string(format));
    nPixelFormat_ = format;
    PIXELFORMATDESCRIPTOR const descriptor = emptyDescriptor();
    if (!SetPixelFormat(dc, format, &descriptor)) {
        DWORD const error = GetLastError();
        throwSetPixelFormatFailure(kUnit, __LINE__, format, error);
    }
}

// This context joins the name space of other, so the objects of other become visible here. Call it
// before this context has objects of its own.
void Context::shareLists(HGLRC other)
{
    if (!wglShareLists(other, hGLRC_))
        throw InternalException(kUnit, __LINE__, "Context::shareLists cannot share lists.");
}

// dc must already have its pixel format set. A 3.0 context is tried first; the classic call
// follows when the driver lacks the entry point or refuses the request.
HGLRC Context::createRenderingContext(HDC dc, Context const* share)
{
    if (dc == nullptr)
        throw InternalException(kUnit, __LINE__, "Context::createRenderingContext invalid device context");

    // A context that cannot join the sibling's name space is deleted before
    // the failure is reported: nothing else holds it yet.
    auto joinSibling = [share](HGLRC rc) {
        if (!wglShareLists(share->renderContext(), rc)) {
            deleteRenderingContext(rc);
            throw InternalException(kUnit, __LINE__, "Context::createRenderingContext cannot share lists.");
        }
    };

    if (CreateContextAttribsProc const createAttribs = getWglCreateContextAttribsPtr()) {
        // Asks for version 3.0 as name and value pairs ended by 0. The sibling is not passed in
        // the creating call but joined afterwards, so both creation paths share and clean up in
        // the same way.
        int const attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 0, 0};
        HGLRC const rc = createAttribs(dc, nullptr, attributes);
        if (rc != nullptr) {
            if (share != nullptr && share->renderContext() != nullptr)
                joinSibling(rc);
            // New, so outside glBegin, whatever a context deleted behind the
            // library's back left under the same handle value.
            internal::forgetBeginEnd(rc);
            return rc;
        }
    }

    HGLRC const rc = wglCreateContext(dc);
    if (rc == nullptr)
        throw InternalException(kUnit, __LINE__, "Context::createRenderingContext Can't create rendering context");
    if (share != nullptr)
        joinSibling(rc);
    internal::forgetBeginEnd(rc);
    return rc;
}

// Until initializeWglCreateContextAttribsPtr has stored an answer, each call runs the whole probe
// and stores nothing. The probe creates its context with the classic call, because
// createRenderingContext would call back into this method without end.
Context::CreateContextAttribsProc Context::getWglCreateContextAttribsPtr()
{
    if (isWglCreateContextAttribsSupportKnown_)
        return wglCreateContextAttribsARB_;

    // The probe: a throw-away context on a hidden window of its own.
    internal::ScopedOwner<InternalWindow> window(internal::newTagged<InternalWindow>(kUnit, __LINE__, 0, 0),
                                                 kUnit, __LINE__);
    HDC const dc = GetDC(window->windowHandle());
    if (dc == nullptr)
        throw InternalException(kUnit, __LINE__, "Context::haveWglCreateContextAttribs invalid device context");
    int const index = choosePixelFormat(dc, BufferFormat(BufferFormat::RGB8), true);
    PIXELFORMATDESCRIPTOR const descriptor = emptyDescriptor();
    if (!SetPixelFormat(dc, index, &descriptor)) {
        DWORD const error = GetLastError();
        throwSetPixelFormatFailure(kUnit, __LINE__, index, error);
    }
    HGLRC const rc = wglCreateContext(dc);
    if (rc == nullptr)
        throw InternalException(kUnit, __LINE__, "Context::haveWglCreateContextAttribs Can't create rendering context");

    CreateContextAttribsProc answer = nullptr;
    try {
        // The guard ends with this block, before the handler below runs, so by then the caller's
        // context is current again and the probe context can be deleted.
        ScopedContextWrapper guard;
        wglMakeCurrent(dc, rc);
        auto const extensionsString = procAddress<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB");
        if (extensionsString != nullptr) {
            char const* const extensions = extensionsString(dc);
            // The extension must be listed before its function is asked for, so a non-null pointer
            // alone does not count as support.
            if (extensions != nullptr && std::strstr(extensions, "WGL_ARB_create_context") != nullptr)
                answer = procAddress<CreateContextAttribsProc>("wglCreateContextAttribsARB");
        }
        wglMakeCurrent(nullptr, nullptr);
        deleteRenderingContext(rc);
    } catch (...) {
        deleteRenderingContext(rc);
        throw;
    }
    window.reset();
    return answer;
}

void Context::initializeWglCreateContextAttribsPtr()
{
    if (isWglCreateContextAttribsSupportKnown_)
        throw InternalException(kUnit, __LINE__, "isWglCreateContextAttribsSupportKnown_ == false");
    // Has to run while the flag is still false, or the stored null would come back instead of a
    // probe. A probe that throws leaves the answer unknown, and the call can be repeated.
    CreateContextAttribsProc const answer = getWglCreateContextAttribsPtr();
    isWglCreateContextAttribsSupportKnown_ = true;
    wglCreateContextAttribsARB_ = answer;
}

void Context::unInitializeWglCreateContextAttribsPtr()
{
    if (!isWglCreateContextAttribsSupportKnown_)
        throw InternalException(kUnit, __LINE__, "isWglCreateContextAttribsSupportKnown_ == true");
    wglCreateContextAttribsARB_ = nullptr;
    isWglCreateContextAttribsSupportKnown_ = false;
}

// The order is fixed: a rendering context can be created only on a device context whose pixel
// format is set.
HGLRC Context::setupRenderingContext(HDC dc, BufferFormat const& format, bool doubleBuffered, Context const* share)
{
    int const index = choosePixelFormat(dc, format, doubleBuffered);
    nPixelFormat_ = index;
    setPixelFormat(dc, index);
    return createRenderingContext(dc, share);
}

void Context::initialize(HDC dc, BufferFormat const& format, teBuffering buffering, teMultisample samples,
                         Context const* share)
{
    // Puts the caller's current context back on success as well as on failure, so the new context
    // is not left current.
    ScopedContextWrapper guard;
    hDC_ = dc;
    if (dc == nullptr)
        throw InternalException(kUnit, __LINE__, "ContextWindowed::ctor invalid DC on window");

    // The attribute path borrows a current context to choose with.
    HGLRC temporaryRC = nullptr;
    InternalWindow* temporaryWindow = nullptr;
    // Undoes a partial construction in order of dependence: nothing current, the temporary
    // rendering context, its window, then the context being built. The temporary names are cleared
    // before their deletion is tried, so they are not deleted twice. An exception thrown in here
    // replaces the one being handled.
    auto cleanUp = [&] {
        if (wglGetCurrentContext() != nullptr || wglGetCurrentDC() != nullptr) {
            if (!wglMakeCurrent(nullptr, nullptr))
                throw InternalException(kUnit, __LINE__, "ContextWindowed::ContextWindowed failed to release context: fatal exception!");
        }
        if (temporaryRC != nullptr) {
            if (!deleteRenderingContext(std::exchange(temporaryRC, HGLRC(nullptr))))
                throw InternalException(kUnit, __LINE__, "ContextWindowed::ContextWindowed failed to destroy context: fatal exception!");
        }
        internal::deleteTagged(std::exchange(temporaryWindow, nullptr), kUnit, __LINE__);
        // A context that could not be deleted stays named.
        if (hGLRC_ != nullptr) {
            if (!deleteRenderingContext(hGLRC_))
                throw InternalException(kUnit, __LINE__, "ContextWindowed::ContextWindowed failed to destroy context: fatal exception!");
            hGLRC_ = nullptr;
        }
    };

    try {
        // RGB8 without multisampling takes the classic path. RGBA16F takes the attribute path,
        // being floating-point and having 16 bits per channel, and so does RGB8 as soon as samples
        // are asked for.
        bool const attributePath = format.floatingPointColor() || samples != NO_MULTISAMPLING ||
                                   format.redBits() > 8 || format.greenBits() > 8 || format.blueBits() > 8 ||
                                   format.alphaBits() > 8;
        if (!attributePath) {
            hGLRC_ = setupRenderingContext(hDC_, format, buffering == DOUBLE_BUFFERED, share);
        } else {
            // Borrows the current device context, which may belong to another
            // window or device than dc.
            HDC chooseDC = nullptr;
            if (wglGetCurrentContext() != nullptr) {
                chooseDC = wglGetCurrentDC();
            } else {
                temporaryWindow = internal::newTagged<InternalWindow>(kUnit, __LINE__, 0, 0);
                chooseDC = GetDC(temporaryWindow->windowHandle());
                // This call also writes nPixelFormat_, for the temporary window; the later call on
                // hDC_ overwrites it.
                setPixelFormat(chooseDC, choosePixelFormat(chooseDC, BufferFormat(BufferFormat::RGB8), false));
                temporaryRC = createRenderingContext(chooseDC, nullptr);
                wglMakeCurrent(chooseDC, temporaryRC);
            }
            int const index = choosePixelFormat(chooseDC, format, buffering, samples, DRAW_TO_WINDOW);
            // Only the index is carried on, so the temporaries go before the real context is made.
            if (temporaryRC != nullptr) {
                wglMakeCurrent(nullptr, nullptr);
                deleteRenderingContext(std::exchange(temporaryRC, HGLRC(nullptr)));
                internal::deleteTagged(std::exchange(temporaryWindow, nullptr), kUnit, __LINE__);
            }
            setPixelFormat(hDC_, index);
            hGLRC_ = createRenderingContext(hDC_, share);
        }
        // Shows that the new context can be made current while a failure can still be cleaned up;
        // the guard then switches back.
        makeCurrent();
    } catch (LogicalException const& failure) {
        cleanUp();
        // Source unit, line and text travel on; the more specific type does not.
        throw LogicalException(failure);
    } catch (...) {
        // Other failures (out of memory) leave nothing behind either.
        cleanUp();
        throw;
    }
}

} // namespace ZYR::OGL
