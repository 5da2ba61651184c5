#pragma once

// Helpers of the platform layer's tests: hidden windows made the way the
// library makes them, pixel formats, contexts, and a pixel read back.

#include <windows.h>
#include <wgl_extensions.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "zyr_platform/Testing.h"

namespace seams = ZYR::platform::testing;

inline LRESULT CALLBACK testWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// A window class of this module with the tests' window procedure and no cursor.
inline WNDCLASSEXA windowClass(char const* name) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = &testWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name;
  return wc;
}

// A hidden window of a class of its own, with the client size asked for.
class TestWindow {
public:
  explicit TestWindow(int x = 0, int y = 0, int width = 8, int height = 8) {
    std::snprintf(className_, sizeof className_, "Test%p", static_cast<void*>(this));
    WNDCLASSEXA wc = windowClass(className_);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(0, RegisterClassExA(&wc));
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    hwnd_ = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, className_, nullptr,
                            WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, x, y, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    EXPECT_NE(nullptr, hwnd_);
    dc_ = GetDC(hwnd_);
  }
  ~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    UnregisterClassA(className_, GetModuleHandleA(nullptr));
  }
  TestWindow(TestWindow const&) = delete;
  TestWindow& operator=(TestWindow const&) = delete;

  HWND hwnd() const { return hwnd_; }
  HDC dc() const { return dc_; }
  char const* className() const { return className_; }
  void destroy() {
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }

private:
  char className_[32];
  HWND hwnd_ = nullptr;
  HDC dc_ = nullptr;
};

// The classic descriptor the library builds: colour bits are the sum of all channels.
inline PIXELFORMATDESCRIPTOR descriptor(int color, int alpha, int depth, int stencil, bool doubleBuffered) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffered ? PFD_DOUBLEBUFFER : 0);
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(color);
  pfd.cAlphaBits = static_cast<BYTE>(alpha);
  pfd.cDepthBits = static_cast<BYTE>(depth);
  pfd.cStencilBits = static_cast<BYTE>(stencil);
  return pfd;
}

// Sets a format by its index, with the empty descriptor the library passes.
inline BOOL setFormatIndex(HDC dc, int format) {
  PIXELFORMATDESCRIPTOR empty{};
  empty.nSize = sizeof empty;
  return SetPixelFormat(dc, format, &empty);
}

// Sets the format ChoosePixelFormat finds for the descriptor; returns its
// index, or 0 when none was found or it could not be set.
inline int setChosenFormat(HDC dc, PIXELFORMATDESCRIPTOR const& asked) {
  int const format = ChoosePixelFormat(dc, &asked);
  EXPECT_NE(0, format);
  bool const set = setFormatIndex(dc, format) == TRUE;
  EXPECT_TRUE(set);
  return set ? format : 0;
}

// Sets an 8-bit RGBA format on the window's device context; returns its index.
inline int setRgbaFormat(HDC dc, bool doubleBuffered = false) {
  return setChosenFormat(dc, descriptor(32, 8, 24, 8, doubleBuffered));
}

// The default table's device: output 0 of adapter 0, attached and primary, at (0, 0).
inline seams::DisplayDevice primaryDevice() {
  return seams::makeDisplayDevice(0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);
}

// A window with a format and a context on it.
struct TestContext {
  explicit TestContext(int x = 0, int y = 0, int size = 8) : window(x, y, size, size) {
    setRgbaFormat(window.dc());
    rc = wglCreateContext(window.dc());
    EXPECT_NE(nullptr, rc);
  }
  ~TestContext() {
    if (rc) wglDeleteContext(rc);
  }
  bool makeCurrent() const { return wglMakeCurrent(window.dc(), rc) == TRUE; }
  TestWindow window;
  HGLRC rc = nullptr;
};

inline std::array<int, 4> readPixel(int x, int y) {
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

template <typename F>
F procAddress(char const* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

// The code the tests inject as the failure of a call.
constexpr DWORD kInjectedError = 4242;

// The next call of the function fails with kInjectedError; its calls are counted from zero.
inline void injectOneFailure(char const* function) {
  seams::resetCallCounts();
  seams::failNextCalls(function, 1, kInjectedError);
  SetLastError(0);
}

// Every test starts from the layer's start state and leaves no context current.
class PlatformTest : public ::testing::Test {
protected:
  void SetUp() override { seams::reset(); }
  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    seams::reset();
  }
};

// With a context current on a window of its own, as the library has one when
// it loads WGL extension functions.
class PlatformCurrentContextTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    context_ = std::make_unique<TestContext>();
    ASSERT_TRUE(context_->makeCurrent());
  }
  void TearDown() override {
    context_.reset();
    PlatformTest::TearDown();
  }
  HDC dc() const { return context_->window.dc(); }

  std::unique_ptr<TestContext> context_;
};
