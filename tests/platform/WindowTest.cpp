// USER32 and KERNEL32: window classes, hidden windows and their device
// contexts, the frame metrics, cursors, module handle and the last error.

#include "PlatformTest.h"

#include <cstring>
#include <thread>

namespace {

using PlatformWindowTest = PlatformTest;

// The class is looked up under the program's own module, so it must have been registered with that
// same handle. A failed creation returns null and leaves the last error for the caller to check.
HWND createWindow(char const* className, int x = 0, int y = 0, DWORD style = WS_OVERLAPPEDWINDOW) {
  return CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, className, nullptr, style, x, y, 24, 47, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// A class is found by its name, ignoring case, together with its module. The test walks one entry
// through duplicate registration, use by a window and removal.
TEST_F(PlatformWindowTest, ClassesAreKeyedByCaseInsensitiveNameAndModule) {
  WNDCLASSEXA wc = windowClass("ClassA");
  ATOM const atom = RegisterClassExA(&wc);
  EXPECT_NE(0, atom);
  // Differs from the first name only in case and has the same module, so it counts as a duplicate.
  WNDCLASSEXA same = windowClass("CLASSA");
  EXPECT_EQ(0, RegisterClassExA(&same));
  EXPECT_EQ(DWORD(ERROR_CLASS_ALREADY_EXISTS), GetLastError());
  WNDCLASSEXA otherModule = windowClass("ClassA");
  // A made-up module value that serves only as the other half of the key: the same name under it
  // is a separate class, and removing that class leaves the first one registered.
  otherModule.hInstance = reinterpret_cast<HINSTANCE>(0x1234000);
  EXPECT_NE(0, RegisterClassExA(&otherModule));
  EXPECT_TRUE(UnregisterClassA("classa", otherModule.hInstance));

  HWND w = createWindow("classA");
  ASSERT_NE(nullptr, w);
  // The refused call must leave the class registered, because the call by atom below still has to
  // find it once the window is gone.
  EXPECT_FALSE(UnregisterClassA("ClassA", wc.hInstance));
  EXPECT_EQ(DWORD(ERROR_CLASS_HAS_WINDOWS), GetLastError());
  EXPECT_TRUE(DestroyWindow(w));
  // The atom stands for the name here. That the name is then unknown shows that both led to the
  // same entry.
  EXPECT_TRUE(UnregisterClassA(MAKEINTATOM(atom), wc.hInstance));
  EXPECT_FALSE(UnregisterClassA("ClassA", wc.hInstance));
  EXPECT_EQ(DWORD(ERROR_CLASS_DOES_NOT_EXIST), GetLastError());
}

TEST_F(PlatformWindowTest, RegisterClassChecksTheRecord) {
  // Each case spoils one field of a record that is otherwise valid, so the error can only come
  // from that field.
  struct Case {
    char const* title;
    void (*change)(WNDCLASSEXA&);
  };
  Case const cases[] = {
      {"wrong size", [](WNDCLASSEXA& wc) { wc.cbSize = 48; }},
      {"no name", [](WNDCLASSEXA& wc) { wc.lpszClassName = nullptr; }},
      {"no window procedure", [](WNDCLASSEXA& wc) { wc.lpfnWndProc = nullptr; }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.title);
    // A fresh record for each case keeps one case's change out of the next.
    WNDCLASSEXA wc = windowClass("Checked");
    c.change(wc);
    EXPECT_EQ(0, RegisterClassExA(&wc));
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  }
}

TEST_F(PlatformWindowTest, CreateWindowNeedsARegisteredClass) {
  EXPECT_EQ(nullptr, createWindow("NoSuchClass"));
  EXPECT_EQ(DWORD(ERROR_CANNOT_FIND_WND_CLASS), GetLastError());
}

TEST_F(PlatformWindowTest, TheAdjustedRectangleGivesAnEightByEightClientArea) {
  // Starts as the wanted client area and grows outwards, so left and top turn negative. With a
  // border of 8 pixels, for example, left would be -8, right 16 and the outer width 24.
  RECT r{0, 0, 8, 8};
  ASSERT_TRUE(AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE));
  EXPECT_LT(r.left, 0);
  EXPECT_LT(r.top, 0);
  EXPECT_GT(r.right, 8);
  EXPECT_GT(r.bottom, 8);
  // A negative x must come back unchanged from GetWindowRect, as it does for a monitor left of the
  // primary one.
  TestWindow w(-1920, 0);
  RECT client, window;
  ASSERT_TRUE(GetClientRect(w.hwnd(), &client));
  EXPECT_EQ(0, client.left);
  EXPECT_EQ(8, client.right);
  EXPECT_EQ(8, client.bottom);
  ASSERT_TRUE(GetWindowRect(w.hwnd(), &window));
  EXPECT_EQ(-1920, window.left);
  // Compares with the computed frame and not with fixed numbers, so the test holds whatever frame
  // metrics the layer uses.
  EXPECT_EQ(r.right - r.left, window.right - window.left);
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
}

TEST_F(PlatformWindowTest, EachWindowHasOneStableDeviceContext) {
  TestWindow a;
  TestWindow b;
  EXPECT_EQ(a.dc(), GetDC(a.hwnd()));
  EXPECT_NE(a.dc(), b.dc());
  EXPECT_EQ(1, ReleaseDC(a.hwnd(), a.dc()));
  EXPECT_EQ(a.dc(), GetDC(a.hwnd()));  // a class DC outlives ReleaseDC
  // The device context is valid but belongs to the other window, so the release is refused.
  EXPECT_EQ(0, ReleaseDC(a.hwnd(), b.dc()));
  EXPECT_EQ(DWORD(ERROR_DC_NOT_FOUND), GetLastError());
}

TEST_F(PlatformWindowTest, DestroyingAWindowInvalidatesItsDeviceContext) {
  TestWindow w;
  // Both handles are copied while the window lives, because the checks need the old values after
  // it is destroyed.
  HWND const hwnd = w.hwnd();
  HDC const dc = w.dc();
  w.destroy();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(nullptr, GetDC(hwnd));
  EXPECT_EQ(DWORD(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
  // The stale device context is reported as an invalid handle, while the stale window above has a
  // window error code of its own.
  EXPECT_EQ(0, GetPixelFormat(dc));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(DestroyWindow(hwnd));
}

TEST_F(PlatformWindowTest, HandleValuesAreNotReusedUnlessATestAsks) {
  // Declared outside the block so that the value outlives its window. Two windows alive together
  // would differ in any case; only a handle freed before the next creation can show reuse.
  HWND first;
  {
    TestWindow w;
    first = w.hwnd();
  }
  TestWindow second;
  EXPECT_NE(first, second.hwnd());

  // From here on a freed value is handed out again, which lets a test meet a new object under an
  // old handle.
  seams::reuseHandles(true);
  HGLRC freed;
  {
    TestContext c;
    freed = c.rc;
  }
  TestContext again;
  EXPECT_EQ(freed, again.rc);
}

TEST_F(PlatformWindowTest, ModuleHandleAndCursors) {
  HMODULE const module = GetModuleHandleA(nullptr);
  EXPECT_NE(nullptr, module);
  // The value has to be stable because it is part of the class key: registering and creating a
  // window each ask for it anew.
  EXPECT_EQ(module, GetModuleHandleA(nullptr));
  EXPECT_EQ(nullptr, GetModuleHandleA("other.dll"));
  EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
  HCURSOR const arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_NE(nullptr, arrow);
  EXPECT_EQ(arrow, LoadCursorA(nullptr, IDC_ARROW));
  // Without a module only the predefined cursors can be found, so a cursor named by a string
  // fails.
  EXPECT_EQ(nullptr, LoadCursorA(nullptr, "MyCursor"));
  EXPECT_EQ(0, DefWindowProcA(nullptr, 1, 0, 0));
}

TEST_F(PlatformWindowTest, TheLastErrorBelongsToTheThread) {
  SetLastError(1234);
  DWORD other = 0;
  // The new thread must start with 0 and not 1234, and its 99 must not reach this thread. The join
  // comes before the checks, so reading the captured variable is no race.
  std::thread([&] {
    other = GetLastError();
    SetLastError(99);
  }).join();
  EXPECT_EQ(0u, other);
  EXPECT_EQ(1234u, GetLastError());
}

// What the failing calls below are given: a window and its device context
// without a pixel format, a context that no longer exists, handles that were
// never made, and WGL extension functions taken while a context was current.
struct FailingCallArguments {
  HWND window;
  char const* className;
  // Belongs to the window above. It is a live device context, so calls on it fail for want of a
  // pixel format and not for a bad handle.
  HDC noFormat;
  HDC withFormat;
  HGLRC live;
  // Was a real context once, unlike the made-up handles below.
  HGLRC deleted;
  HDC destroyedWindows;  // the device context of a destroyed window that had a format
  PFNWGLCREATECONTEXTATTRIBSARBPROC createContextAttribs;
  PFNWGLGETEXTENSIONSSTRINGARBPROC extensionsStringARB;
  PFNWGLGETPIXELFORMATATTRIBIVARBPROC pixelFormatAttribiv;
  PFNWGLGETEXTENSIONSSTRINGEXTPROC extensionsStringEXT;
  PFNWGLSWAPINTERVALEXTPROC swapInterval;
};

// Not null, because null has a meaning of its own in some calls: as the parent given to
// CreateWindowExA it asks for a window without one.
HWND const kNoWindow = reinterpret_cast<HWND>(0x8);
HDC const kNoDC = reinterpret_cast<HDC>(0x8);

// Runs a table of calls that must fail, each with one thing wrong, and checks the failure value
// and the exact error code. The setup order matters: format before destruction, current context
// before the function pointers, and nothing current before the table runs.
TEST_F(PlatformWindowTest, EveryFailingCallSetsItsCode) {
  TestContext c;
  TestWindow w;
  TestWindow gone;
  // The format is set while the window lives, so that later failures come from the destroyed
  // window and not from a missing format.
  setRgbaFormat(gone.dc());
  gone.destroy();
  // Must come before the arguments are gathered, as WGL hands out its extension functions only
  // while a context is current.
  ASSERT_TRUE(c.makeCurrent());
  // The values follow the order of the struct's fields. The sixth is a context made on the spot,
  // which is deleted just below to leave a stale handle.
  FailingCallArguments a{w.hwnd(), w.className(), w.dc(), c.window.dc(), c.rc, wglCreateContext(c.window.dc()),
                         gone.dc(),
                         procAddress<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB"),
                         procAddress<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB"),
                         procAddress<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB"),
                         procAddress<PFNWGLGETEXTENSIONSSTRINGEXTPROC>("wglGetExtensionsStringEXT"),
                         procAddress<PFNWGLSWAPINTERVALEXTPROC>("wglSwapIntervalEXT")};
  ASSERT_TRUE(wglDeleteContext(a.deleted));
  // Stops here if a function is missing; otherwise a case would call through a null pointer.
  ASSERT_TRUE(a.createContextAttribs && a.extensionsStringARB && a.pixelFormatAttribiv && a.extensionsStringEXT &&
              a.swapInterval);
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));  // the calls run with nothing current
  struct Case {
    char const* title;
    // Returns true when the call reported failure, which brings FALSE, null and 0 down to one
    // answer.
    bool (*failed)(FailingCallArguments const&);
    DWORD error;
  };
  Case const cases[] = {
      {"DestroyWindow of no window", [](FailingCallArguments const&) { return !DestroyWindow(kNoWindow); },
       ERROR_INVALID_WINDOW_HANDLE},
      {"GetWindowRect of no window",
       [](FailingCallArguments const&) {
         RECT r;
         return !GetWindowRect(kNoWindow, &r);
       },
       ERROR_INVALID_WINDOW_HANDLE},
      {"GetClientRect without a rectangle",
       [](FailingCallArguments const& k) { return !GetClientRect(k.window, nullptr); }, ERROR_INVALID_PARAMETER},
      {"AdjustWindowRectEx without a rectangle",
       [](FailingCallArguments const&) { return !AdjustWindowRectEx(nullptr, WS_OVERLAPPEDWINDOW, FALSE, 0); },
       ERROR_INVALID_PARAMETER},
      {"CreateWindowExA under no parent",
       [](FailingCallArguments const& k) {
         // Class and module are valid, so the parent is the only thing to object to.
         return CreateWindowExA(0, k.className, nullptr, 0, 0, 0, 8, 8, kNoWindow, nullptr, GetModuleHandleA(nullptr),
                                nullptr) == nullptr;
       },
       ERROR_INVALID_WINDOW_HANDLE},
      {"LoadCursorA of a cursor of no module",
       [](FailingCallArguments const&) { return LoadCursorA(nullptr, "Pointer") == nullptr; },
       ERROR_RESOURCE_NAME_NOT_FOUND},
      {"MonitorFromWindow of no window",
       [](FailingCallArguments const&) { return MonitorFromWindow(kNoWindow, MONITOR_DEFAULTTONEAREST) == nullptr; },
       ERROR_INVALID_WINDOW_HANDLE},
      {"GetMonitorInfoA with a record of no known size",
       [](FailingCallArguments const& k) {
         MONITORINFOEXA info;
         // Lies between the two sizes the call knows, 40 for MONITORINFO and 72 for
         // MONITORINFOEXA, so a check for a minimum alone would let it through.
         info.cbSize = 60;
         return !GetMonitorInfoA(MonitorFromWindow(k.window, MONITOR_DEFAULTTONEAREST), &info);
       },
       ERROR_INVALID_PARAMETER},
      {"EnumDisplayDevicesA with a short record",
       [](FailingCallArguments const&) {
         DISPLAY_DEVICEA dd;
         dd.cb = sizeof dd - 4;
         return !EnumDisplayDevicesA(nullptr, 0, &dd, 0);
       },
       ERROR_INVALID_PARAMETER},
      {"EnumDisplaySettingsA without a record",
       [](FailingCallArguments const&) { return !EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"EnumDisplaySettingsA with a short record, written nowhere",
       [](FailingCallArguments const&) {
         DEVMODEA mode;
         // The pattern makes a stray write visible: if the refused call changes a byte to another
         // value, the comparison with the copy fails. The copy is taken after dmSize is set, so
         // that the field matches too.
         std::memset(&mode, 0xAB, sizeof mode);
         mode.dmSize = 124;
         DEVMODEA const before = mode;
         return !EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
                std::memcmp(&before, &mode, sizeof mode) == 0;
       },
       ERROR_INVALID_PARAMETER},
      {"DescribePixelFormat of no device context",
       [](FailingCallArguments const&) {
         PIXELFORMATDESCRIPTOR pfd;
         return DescribePixelFormat(kNoDC, 1, sizeof pfd, &pfd) == 0;
       },
       ERROR_INVALID_HANDLE},
      {"GetPixelFormat before one is set",
       [](FailingCallArguments const& k) { return GetPixelFormat(k.noFormat) == 0; }, ERROR_INVALID_PIXEL_FORMAT},
      {"SwapBuffers of no device context", [](FailingCallArguments const&) { return !SwapBuffers(kNoDC); },
       ERROR_INVALID_HANDLE},
      {"wglShareLists into a deleted context",
       [](FailingCallArguments const& k) { return !wglShareLists(k.live, k.deleted); }, ERROR_INVALID_HANDLE},
      {"wglCreateContextAttribsARB sharing with a deleted context",
       [](FailingCallArguments const& k) {
         // A lone 0 ends the list at once. With no attributes given, the deleted share context is
         // the only fault.
         int const attributes[] = {0};
         return k.createContextAttribs(k.withFormat, k.deleted, attributes) == nullptr;
       },
       ERROR_INVALID_OPERATION},
      {"wglCreateContextAttribsARB on a destroyed window's device context",
       [](FailingCallArguments const& k) {
         // One valid name and value pair, then the terminator. The error must name the device
         // context and not the requested version.
         int const attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, 0};
         return k.createContextAttribs(k.destroyedWindows, nullptr, attributes) == nullptr;
       },
       ERROR_DC_NOT_FOUND},
      {"wglGetExtensionsStringARB of a destroyed window's device context",
       [](FailingCallArguments const& k) { return k.extensionsStringARB(k.destroyedWindows) == nullptr; },
       ERROR_DC_NOT_FOUND},
      {"wglCreateContextAttribsARB on a device context without a format",
       [](FailingCallArguments const& k) {
         int const attributes[] = {0};
         return k.createContextAttribs(k.noFormat, nullptr, attributes) == nullptr;
       },
       ERROR_INVALID_PIXEL_FORMAT},
      {"wglGetPixelFormatAttribivARB of an overlay plane",
       [](FailingCallArguments const& k) {
         // The arguments after the device context are format 1, layer plane 1 and one attribute.
         // Plane 0 is the main plane, so 1 asks for an overlay. The format is passed by number, so
         // the device context needs none set.
         int const name = WGL_RED_BITS_ARB;
         int value;
         return !k.pixelFormatAttribiv(k.noFormat, 1, 1, 1, &name, &value);
       },
       ERROR_INVALID_PARAMETER},
      {"wglGetExtensionsStringEXT with nothing current",
       [](FailingCallArguments const& k) { return k.extensionsStringEXT() == nullptr; }, ERROR_INVALID_OPERATION},
      {"wglSwapIntervalEXT with nothing current",
       [](FailingCallArguments const& k) { return !k.swapInterval(1); }, ERROR_INVALID_OPERATION},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.title);
    // Clears the code left by the case before. The first two cases expect the same code, so
    // without this the second could pass without setting anything.
    SetLastError(0);
    EXPECT_TRUE(k.failed(a));
    EXPECT_EQ(k.error, GetLastError());
  }
}

TEST_F(PlatformWindowTest, InjectedFailuresReturnTheFailureValueAndCode) {
  TestWindow w;
  // Gives the device context its format first, so that wglCreateContext would succeed but for the
  // injected failure.
  setRgbaFormat(w.dc());
  struct Case {
    // Serves both as the name to inject the failure under and as the name to read the call count
    // by.
    char const* function;
    bool (*call)(TestWindow const&);
  };
  Case const cases[] = {
      {"GetDC", [](TestWindow const& t) { return GetDC(t.hwnd()) == nullptr; }},
      {"ChoosePixelFormat",
       [](TestWindow const& t) {
         PIXELFORMATDESCRIPTOR const pfd = descriptor(24, 0, 0, 0, false);
         return ChoosePixelFormat(t.dc(), &pfd) == 0;
       }},
      {"SetPixelFormat", [](TestWindow const& t) { return !SetPixelFormat(t.dc(), 1, nullptr); }},
      {"wglCreateContext", [](TestWindow const& t) { return wglCreateContext(t.dc()) == nullptr; }},
      {"RegisterClassExA",
       [](TestWindow const&) {
         // The record is valid and its class never gets registered, so the failure cannot be that
         // of a duplicate.
         WNDCLASSEXA wc = windowClass("Injected");
         return RegisterClassExA(&wc) == 0;
       }},
      {"CreateWindowExA", [](TestWindow const& t) { return createWindow(t.className()) == nullptr; }},
      {"EnumDisplaySettingsA",
       [](TestWindow const&) {
         DEVMODEA mode{};
         mode.dmSize = sizeof mode;
         return !EnumDisplaySettingsA("\\\\.\\DISPLAY1", ENUM_CURRENT_SETTINGS, &mode);
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.function);
    injectOneFailure(c.function);
    EXPECT_TRUE(c.call(w));
    EXPECT_EQ(kInjectedError, GetLastError());
    // A call that fails by injection is still counted, and counted once.
    EXPECT_EQ(1u, seams::callCount(c.function));
  }
  // Only the next call was to fail.
  EXPECT_NE(nullptr, GetDC(w.hwnd()));
}

TEST_F(PlatformWindowTest, ATestCanReplaceAnExportedFunction) {
  // Static, because a lambda that becomes a plain function pointer cannot capture a local
  // variable.
  static HWND seen = nullptr;
  seams::replaceFunction(seams::kAllDevices, "DestroyWindow",
                         reinterpret_cast<void*>(+[](HWND h) -> BOOL {
                           seen = h;
                           return FALSE;
                         }));
  TestWindow w;
  EXPECT_FALSE(DestroyWindow(w.hwnd()));
  EXPECT_EQ(w.hwnd(), seen);
  // The replacement took the call instead of the layer's own function, so the window is still
  // there.
  EXPECT_TRUE(IsWindow(w.hwnd()));
  // Null takes the replacement away. This must happen before the end of the scope, where the
  // window is cleaned up and needs the real DestroyWindow.
  seams::replaceFunction(seams::kAllDevices, "DestroyWindow", nullptr);
}

}  // namespace
