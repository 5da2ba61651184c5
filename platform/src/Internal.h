#pragma once

// State shared by the sources of the platform layer: handle tables, display
// devices, pixel formats, the EGL display and the privately loaded GL driver.

#include <windows.h>
#include <wgl_extensions.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "zyr_platform/Testing.h"

namespace ZYR::platform::detail {

// ---------------------------------------------------------------------------
// Calls: counting, replacement by tests, injected failures.

// Whether a test has used any seam of zyr_platform/Testing.h; every seam
// function sets it, and it stays set. Until then no call is counted and no
// replacement is looked for: an exported function takes the direct path (an
// OpenGL 1.1 export is one indirect call into the driver), so a program
// without tests pays nothing for the seams.
extern std::atomic<bool> gSeamsInUse;
inline bool seamsInUse() { return gSeamsInUse.load(std::memory_order_acquire); }
void useSeams();

// A counter of one thread's calls of one function (see ThreadCounter).
struct CounterSlot {
  std::atomic<unsigned> calls{0};
  bool inUse = false;           // guarded by the call tables' mutex
  CounterSlot* next = nullptr;  // never freed, so a thread may end after static destruction
};

// One per exported function: its name and its number of calls.
struct CallSite {
  explicit CallSite(char const* function);
  char const* name;
  std::atomic<unsigned> count{0};
  // Per-thread counters, for a function counted with ThreadCounter, and their
  // sum when the count was last reset; guarded by the call tables' mutex.
  CounterSlot* slots = nullptr;
  unsigned slotsAtReset = 0;

  // Calls since the last reset; the caller holds the call tables' mutex.
  unsigned calls() const;
  void resetCount();
};

// Counts the calling thread's calls of a function that every thread calls at
// a high rate (wglGetCurrentContext comes before every call of the library
// through its function table): the thread is the only writer of its counter,
// so a call costs a plain load and store, no locked instruction, and threads
// do not contend for one counter. A counter outlives its thread and passes to
// a later one; the function's count is the sum of its counters.
//
// Plain data, so a thread-local one needs no initialisation guard; the
// thread's first call takes the counter and arranges its return at thread exit.
struct ThreadCounter {
  CounterSlot* slot;
  void add(CallSite& site) {
    if (slot == nullptr) take(site);
    slot->calls.store(slot->calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  void take(CallSite& site);
};

// The thread-local data read on every call of the hottest functions: in the
// static TLS block, so that reading it is one load (the platform layer is
// loaded with the program, as the system libraries it stands in for are).
#define ZYR_THREAD_LOCAL_HOT thread_local __attribute__((tls_model("initial-exec")))

// Made at the top of every exported function (through ZYR_CALL): counts the
// call and fetches what a test arranged for it. Only when a test arranged
// something does it look further than the counter.
class Call {
public:
  enum Counting { COUNTS, COUNTED_BY_THREAD };
  explicit Call(CallSite& site, Counting counting = COUNTS);
  // The test's replacement for the function, typed like the function itself.
  template <typename F>
  F replacement(F) const {
    return reinterpret_cast<F>(replacement_);
  }
  // True when a test injected a failure for this call; the last error is then set.
  bool failed() const;

private:
  void* replacement_ = nullptr;
  bool injected_ = false;
  DWORD code_ = 0;
};

#define ZYR_CALL(function)                                     \
  static ::ZYR::platform::detail::CallSite callSite_(function); \
  ::ZYR::platform::detail::Call call(callSite_)

// As ZYR_CALL, with the calls counted per thread (ThreadCounter).
#define ZYR_CALL_COUNTED_BY_THREAD(function)                                        \
  static ::ZYR::platform::detail::CallSite callSite_(function);                      \
  static ZYR_THREAD_LOCAL_HOT ::ZYR::platform::detail::ThreadCounter threadCounter_{nullptr}; \
  if (::ZYR::platform::detail::seamsInUse()) threadCounter_.add(callSite_);          \
  ::ZYR::platform::detail::Call call(callSite_, ::ZYR::platform::detail::Call::COUNTED_BY_THREAD)

// The top of an exported function, named once so that its count and its
// replacement cannot go to another name: a test's replacement gets the
// function's arguments (the rest of the parameters) unchanged.
#define ZYR_REPLACEABLE(Name, ...) \
  ZYR_CALL(#Name);                 \
  if (auto f = call.replacement(&Name)) return f(__VA_ARGS__)

// As ZYR_REPLACEABLE, and an injected failure returns failValue.
#define ZYR_ENTRY(Name, failValue, ...) \
  ZYR_REPLACEABLE(Name, __VA_ARGS__);   \
  if (call.failed()) return failValue

void setError(DWORD code);

// Sets the last error and returns the failure value: return failWith(ERROR_..., FALSE).
template <typename T>
T failWith(DWORD code, T failValue) {
  setError(code);
  return failValue;
}

// A global replacement of an exported function, or null.
void* globalReplacement(std::string const& name);

// ---------------------------------------------------------------------------
// Handles: values for every kind come from one allocator, so a handle of one
// kind is never a valid handle of another.
uintptr_t newHandle();
void freeHandle(uintptr_t value);

template <typename H>
H toHandle(uintptr_t v) {
  return reinterpret_cast<H>(v);
}
template <typename H>
uintptr_t fromHandle(H h) {
  return reinterpret_cast<uintptr_t>(h);
}

// ---------------------------------------------------------------------------
// OpenGL 1.1: the exported functions in the order of the function database.
constexpr unsigned kGL11Count = 336;
extern char const* const kGL11Names[kGL11Count];
int gl11Slot(std::string const& name);  // -1 for a name that is not an OpenGL 1.1 function

// ---------------------------------------------------------------------------
// Display devices and their simulated driver answers.
struct Device {
  testing::DisplayDevice config;
  int index = -1;  // position in the device table; -1 for the stand-in of a desktop without devices
  HMONITOR monitor = nullptr;

  mutable std::mutex mutex;
  std::map<unsigned, std::optional<std::string>> glStrings;
  std::map<unsigned, int> glIntegers;
  std::string wglExtensions = testing::defaultWGLExtensions();
  std::set<std::string> hidden;
  std::map<std::string, void*> replacements;
  std::array<std::atomic<void*>, kGL11Count> gl11Replacements{};

  unsigned stringGeneration = 0;  // counts the changes of the GL strings by tests

  bool attached() const { return (config.stateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0; }
  bool isMonitor() const { return attached() && !(config.stateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER); }
  RECT rect() const;
  // Outputs of one adapter share contexts: their keys differ only in the last four characters.
  std::string adapterKey() const;
};
// Whether contexts of the two devices may be current on each other's device
// contexts and share objects. The stand-in device matches every adapter.
bool sameAdapter(Device const& a, Device const& b);
using DevicePtr = std::shared_ptr<Device>;

DevicePtr deviceAt(int index);               // null when out of range
std::vector<DevicePtr> allDevices();         // in table order
DevicePtr deviceForRect(RECT const& r);      // the monitor a window lies on (or the stand-in device)
DevicePtr deviceOfMonitor(HMONITOR monitor); // null for an unknown monitor
DevicePtr primaryMonitorDevice();            // null when there is no monitor
DevicePtr standInDevice();                   // the device of windows on a desktop without monitors
void setDevices(std::vector<testing::DisplayDevice> const& configs);
void resetDevices();

// ---------------------------------------------------------------------------
// EGL
EGLDisplay eglDisplay();  // EGL_NO_DISPLAY when EGL cannot be started
void bindEglApi();        // the bound API is per thread and defaults to OpenGL ES
EGLint configAttribute(EGLConfig config, EGLint name);  // 0 when the config does not have it

// Pixel formats: one synthetic table for every device, built on the EGL configs.
struct PixelFormat {
  EGLConfig config = nullptr;
  int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, samples = 0;
  bool floatColor = false;
  bool doubleBuffer = false;
  bool window = false;
  bool pbuffer = false;
  bool bindRGB = false;
  bool bindRGBA = false;
  // The largest pbuffer of the format (all 0 for a format without pbuffers).
  int maxPbufferWidth = 0, maxPbufferHeight = 0, maxPbufferPixels = 0;
  int colorBits() const { return red + green + blue + alpha; }
  // Whether a PIXELFORMATDESCRIPTOR tells what the format is: it has no room
  // for floating-point colour or for a format that draws to pbuffers only.
  bool describable() const { return window && !floatColor; }
  // The channels are packed from the lowest bit: blue, green, red, alpha.
  int greenShift() const { return blue; }
  int redShift() const { return blue + green; }
  int alphaShift() const { return alpha ? blue + green + red : 0; }
};
// The describable formats come first; DescribePixelFormat counts only them.
std::vector<PixelFormat> const& pixelFormats();
int describableFormats();
PixelFormat const* pixelFormat(int index);  // 1-based; null when out of range

// ---------------------------------------------------------------------------
// Windows, device contexts, rendering contexts, pbuffers.
struct WindowClass {
  std::string name;
  HINSTANCE instance = nullptr;
  ATOM atom = 0;
  int windows = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  RECT rect{};
  DWORD style = 0;
  HDC dc = nullptr;
};

struct DeviceContext {
  HDC handle = nullptr;
  HWND window = nullptr;  // null for the device context of a pbuffer
  DevicePtr device;
  int format = 0;
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 0;
  int height = 0;
  int swapInterval = 1;
  unsigned swaps = 0;
};

// What a context offers: its device's version and extensions, as its device
// answers glGetString (the driver's strings differ between profiles).
struct Offer {
  unsigned generation = 0;  // the device's string generation it was read at
  unsigned major = 0;
  unsigned minor = 0;
  std::set<std::string> extensions;
};

struct RenderingContext {
  HGLRC handle = nullptr;
  DevicePtr device;
  int format = 0;
  EGLContext egl = EGL_NO_CONTEXT;
  std::vector<EGLint> attributes;  // as given to eglCreateContext, for a re-creation
  unsigned shareGroup = 0;
  bool everCurrent = false;
  bool current = false;
  std::thread::id thread;
  std::optional<Offer> offer;  // read when first needed while current
};

struct Pbuffer {
  HPBUFFERARB handle = nullptr;
  HDC dc = nullptr;
  int textureFormat = WGL_NO_TEXTURE_ARB;
  int textureTarget = WGL_NO_TEXTURE_ARB;
  bool mipmap = false;
  int level = 0;
  int face = WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB;
  bool bound = false;
};

// All tables, behind one lock. WGL and window calls are rare, so one lock is plenty;
// the OpenGL forwarders never take it.
struct Tables {
  std::recursive_mutex mutex;
  std::map<std::pair<std::string, HINSTANCE>, std::shared_ptr<WindowClass>> classes;  // lower-case name
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>> dcs;
  std::unordered_map<uintptr_t, std::unique_ptr<RenderingContext>> contexts;
  std::unordered_map<uintptr_t, std::unique_ptr<Pbuffer>> pbuffers;
  unsigned nextShareGroup = 1;
};
Tables& tables();
using Lock = std::lock_guard<std::recursive_mutex>;

Window* findWindow(HWND h);
// The lookups below set the last error when the handle is unknown (or, for
// dcWithFormat, when the device context has no pixel format yet).
Window* validWindow(HWND h);
DeviceContext* validDC(HDC h);
DeviceContext* dcWithFormat(HDC h);
DeviceContext* findDC(HDC h);
RenderingContext* findContext(HGLRC h);
Pbuffer* findPbuffer(HPBUFFERARB h);

// Removes a handle's entry from its table and frees the handle's value (h is
// a copy, so it may belong to the entry).
template <typename Map, typename H>
void eraseHandle(Map& map, H h) {
  map.erase(fromHandle(h));
  freeHandle(fromHandle(h));
}

std::string lowerCase(std::string s);  // names of classes and devices compare without case

// Creates a rendering context for a device context with a pixel format, in the
// name space of 'share' when given; null with the last error set on failure.
HGLRC createContext(DeviceContext& dc, RenderingContext* share, std::vector<EGLint> attributes, DWORD eglFailure);
// Drops the render-to-texture helper context of a share group that has no context left.
void forgetHelper(unsigned shareGroup);

// WGL_ARB_pixel_format over the pixel-format table.
BOOL choosePixelFormatARB(HDC hdc, int const* piAttribIList, FLOAT const* pfAttribFList, UINT nMaxFormats,
                          int* piFormats, UINT* nNumFormats);
BOOL getPixelFormatAttribivARB(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, int const* piAttributes,
                               int* piValues);
BOOL getPixelFormatAttribfvARB(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, int const* piAttributes,
                               FLOAT* pfValues);

// Creates the drawable of a device context for its pixel format; false with the
// last error set on failure.
bool createSurface(DeviceContext& dc, PixelFormat const& format);
void destroyDC(DeviceContext& dc);

// The calling thread's WGL pair. The device of the current context is kept
// apart for the OpenGL forwarders, which read it on every call.
struct Current {
  HGLRC context = nullptr;
  HDC dc = nullptr;
};
Current& current();
Device* currentDevice();
RenderingContext* currentContext();  // call with the tables locked
void releaseCurrent();               // makes nothing current on the calling thread

// ---------------------------------------------------------------------------
// The privately loaded driver.
void* driverGL(char const* name);   // the libOpenGL function, or null
void* driverGLU(char const* name);  // the libGLU function, or null
void* driverProc(char const* name); // eglGetProcAddress

template <typename F>
F driverFunction(char const* name) {
  return reinterpret_cast<F>(driverGL(name));
}

// What the calling thread's current context offers. Call with the tables and the device locked.
bool offersGL(RenderingContext& current, std::string const& name);
bool deviceListsWGL(Device const& device, std::string const& extension);
void invalidateOffer(Device& device);
// glGetString as the device answers it (null device: the driver's answer); null
// where it answers null. Call with the device locked.
char const* deviceGLString(Device const* device, unsigned name);

// The WGL extension functions served through wglGetProcAddress.
struct WGLFunction {
  char const* name;
  char const* extension;
  PROC function;
};
std::vector<WGLFunction> const& wglFunctions();

// The target of an exported OpenGL 1.1 function, by its position in kGL11Names.
// On the direct path it is the driver's function. Until the driver's
// functions are read, and for good once a test used a seam, the path is
// armed: each call goes through gl11Entry, which counts it and looks for a
// test's replacement and the device simulation.
enum GL11Path : int { GL11_UNREAD, GL11_DIRECT, GL11_ARMED };
extern std::atomic<int> gGL11Path;
extern std::array<void*, kGL11Count> gGL11Driver;  // written once, before the path turns direct
void* gl11Entry(unsigned slot);
inline void* gl11Target(unsigned slot) {
  if (gGL11Path.load(std::memory_order_acquire) == GL11_DIRECT) return gGL11Driver[slot];
  return gl11Entry(slot);
}
// GL 1.1 replacements made with kAllDevices, and the calls of each export.
extern std::array<std::atomic<void*>, kGL11Count> gGL11Replacements;
extern std::array<std::atomic<unsigned>, kGL11Count> gGL11Counts;
void queueErrors(std::vector<unsigned> const& codes);
void armIntegers();  // glGetIntegerv looks at its device's values from now on
void resetGL();

// Bookkeeping of calls (Kernel.cpp).
unsigned countedCalls(std::string const& name);
void resetCounts();
void setInjection(std::string const& name, unsigned count, DWORD code);
bool takeInjection(std::string const& name);
void setGlobalReplacement(std::string const& name, void* function);
void resetCalls();
void setHandleReuse(bool enable);

}  // namespace ZYR::platform::detail
