// The layer as the library uses it, with Win32 calls only: on every device of
// a three-device desktop a hidden window at the device's origin, a pixel format
// chosen classically and through WGL_ARB_pixel_format, contexts that share,
// entry points from wglGetProcAddress, drawing and reading back; and a classic
// Win32 program, written with the generic names.

#include "PlatformTest.h"

#include <cstring>
#include <vector>

namespace {

using PlatformEndToEndTest = PlatformTest;

// Filled from what the Win32 calls report, not from the table handed to the seams, so the test
// places its windows as a real caller would.
struct Device {
  std::string name;
  POINTL origin;
};

// Asks for index 0, 1, 2 and so on until the enumeration fails. Detached devices are skipped
// because they have no current settings. The order of the enumeration is kept, and the test below
// relies on it when it takes entry 0 as the primary and the first two as one adapter.
std::vector<Device> attachedDevices() {
  std::vector<Device> out;
  DISPLAY_DEVICEA dd;
  dd.cb = sizeof dd;
  for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &dd, 0); ++i) {
    if (!(dd.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this function
    // must return one.
    EXPECT_TRUE(EnumDisplaySettingsA(dd.DeviceName, ENUM_CURRENT_SETTINGS, &mode));
    out.push_back({dd.DeviceName, mode.dmPosition});
  }
  return out;
}

TEST_F(PlatformEndToEndTest, EveryDeviceRendersThroughSharedContexts) {
  seams::setDisplayDevices(
      {primaryDevice(), seams::makeDisplayDevice(0, 1, -1920, 0), seams::makeDisplayDevice(1, 0, 0, -1080)});
  std::vector<Device> const devices = attachedDevices();
  ASSERT_EQ(3u, devices.size());

  // A classic context on the primary device lends the WGL_ARB_pixel_format choice its current DC.
  TestContext first(devices[0].origin.x, devices[0].origin.y, 16);
  ASSERT_TRUE(first.makeCurrent());
  // wglGetProcAddress needs a current context, so this has to come after makeCurrent.
  auto const choose = procAddress<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
  ASSERT_NE(nullptr, choose);
  GLuint sharedList = glGenLists(1);
  // GL_COMPILE records the colour change without running it. Calling the list later sets the
  // current colour to green, which makes sharing visible in a pixel.
  glNewList(sharedList, GL_COMPILE);
  glColor3f(0, 1, 0);
  glEndList();

  for (size_t i = 0; i < devices.size(); ++i) {
    SCOPED_TRACE(devices[i].name);
    TestWindow window(devices[i].origin.x, devices[i].origin.y, 16, 16);
    MONITORINFOEXA info;
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window.hwnd(), MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(devices[i].name, info.szDevice);

    // Pairs of attribute and value, ended by a single 0. The float list below has no pairs, only
    // its terminator.
    int const asked[] = {WGL_SUPPORT_OPENGL_ARB, 1, WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
                         WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB, WGL_COLOR_BITS_ARB, 32, WGL_ALPHA_BITS_ARB, 8,
                         WGL_DOUBLE_BUFFER_ARB, 1, WGL_DRAW_TO_WINDOW_ARB, 1, 0};
    float const none[] = {0};
    int format = 0;
    UINT count = 0;
    // The index is found through the DC of first but set on the window's own DC, so the test
    // counts on both numbering their formats alike.
    ASSERT_TRUE(choose(wglGetCurrentDC(), asked, none, 1, &format, &count));
    ASSERT_EQ(1u, count);
    ASSERT_TRUE(setFormatIndex(window.dc(), format));
    HGLRC rc = wglCreateContext(window.dc());
    ASSERT_NE(nullptr, rc);
    // Devices 0 and 1 were made on adapter 0 and device 2 on adapter 1. Sharing must succeed
    // within an adapter and fail across adapters.
    bool const sameAdapter = i < 2;
    // Has to come before rc creates any lists, because wglShareLists wants a receiving context
    // that has none.
    EXPECT_EQ(sameAdapter, wglShareLists(first.rc, rc) == TRUE);

    ASSERT_TRUE(wglMakeCurrent(window.dc(), rc));
    // Fetched again in each round, since addresses from wglGetProcAddress are only good for the
    // kind of context that was current when they were asked for.
    auto const genBuffers = procAddress<PFNGLGENBUFFERSPROC>("glGenBuffers");
    auto const bindBuffer = procAddress<PFNGLBINDBUFFERPROC>("glBindBuffer");
    auto const bufferData = procAddress<PFNGLBUFFERDATAPROC>("glBufferData");
    ASSERT_NE(nullptr, genBuffers);
    ASSERT_NE(nullptr, bindBuffer);
    ASSERT_NE(nullptr, bufferData);
    GLuint buffer = 0;
    genBuffers(1, &buffer);
    bindBuffer(GL_ARRAY_BUFFER, buffer);
    float const quad[] = {-1, -1, 0, -1, 0, 1, -1, 1};  // the left half
    bufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glViewport(0, 0, 16, 16);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    if (sameAdapter) glCallList(sharedList);  // green, from the shared display list
    glEnableClientState(GL_VERTEX_ARRAY);
    // With a buffer bound to GL_ARRAY_BUFFER the pointer is an offset, so null means the start of
    // the quad's data.
    glVertexPointer(2, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_TRUE(SwapBuffers(window.dc()));
    // The quad covers x 0 to 7 of 16, so x = 3 shows its colour: green on devices 0 and 1, red on
    // device 2, where the list could not be shared. The pixel at x = 12 keeps the blue of the
    // clear.
    EXPECT_EQ((std::array<int, 4>{sameAdapter ? 0 : 255, sameAdapter ? 255 : 0, 0, 255}), readPixel(3, 8));
    EXPECT_EQ((std::array<int, 4>{0, 0, 255, 255}), readPixel(12, 8));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // The next round passes wglGetCurrentDC to choose, so first must be current again before rc
    // and its window go away.
    ASSERT_TRUE(first.makeCurrent());
    EXPECT_TRUE(wglDeleteContext(rc));
  }
  EXPECT_EQ(first.rc, wglGetCurrentContext());
}

// A classic Win32 OpenGL program, written with the generic names of a build
// without UNICODE: its window, a descriptor's format, a context, and a clear
// read back at the precision it asked for.
LRESULT CALLBACK classicWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST_F(PlatformEndToEndTest, AClassicProgramGetsTheFormatItAsksFor) {
  DISPLAY_DEVICE device;
  device.cb = sizeof device;
  ASSERT_TRUE(EnumDisplayDevices(nullptr, 0, &device, 0));
  // Zeroed because EnumDisplaySettings also reads dmDriverExtra, which must be 0 when no extra
  // space follows the record.
  DEVMODE mode{};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettings(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode));

  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  // Gives each window a DC of its own that lasts as long as the window does.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = &classicWindowProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "ClassicProgram";
  ASSERT_NE(0, RegisterClassEx(&wc));

  struct Case {
    char const* title;
    BYTE colorBits, alphaBits, depthBits, stencilBits;
  };
  Case const cases[] = {
      {"32-bit RGBA, depth 24", 32, 8, 24, 0},
      {"32-bit RGBA, depth 24, stencil 8", 32, 8, 24, 8},
      {"32 colour bits, no alpha bits asked", 32, 0, 24, 8},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case needs a new window, because a window's pixel format can be set only once.
    HWND const window = CreateWindowEx(0, "ClassicProgram", "classic", WS_OVERLAPPEDWINDOW, mode.dmPosition.x,
                                       mode.dmPosition.y, 64, 64, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    MONITORINFOEX monitor;
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
    EXPECT_STREQ(device.DeviceName, monitor.szDevice);

    HDC const dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = c.colorBits;
    pfd.cAlphaBits = c.alphaBits;
    pfd.cDepthBits = c.depthBits;
    pfd.cStencilBits = c.stencilBits;
    pfd.iLayerType = PFD_MAIN_PLANE;
    int const format = ChoosePixelFormat(dc, &pfd);
    ASSERT_NE(0, format);
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
    HGLRC const rc = wglCreateContext(dc);
    ASSERT_NE(nullptr, rc);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    GLint bits[4] = {0, 0, 0, 0};
    // The four enumerants follow one another in the order red, green, blue, alpha. All three cases
    // expect 8 bits each, even the one that asked for no alpha.
    for (int i = 0; i < 4; ++i) glGetIntegerv(GLenum(GL_RED_BITS + i), &bits[i]);
    EXPECT_EQ((std::array<GLint, 4>{8, 8, 8, 8}), (std::array<GLint, 4>{bits[0], bits[1], bits[2], bits[3]}));
    glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear values are whole steps of 1/255, such as 0.2 * 255 = 51, so rounding cannot blur
    // the result. Reading 204 back shows that alpha is really stored.
    EXPECT_EQ((std::array<int, 4>{51, 102, 153, 204}), readPixel(0, 0));
    EXPECT_TRUE(SwapBuffers(dc));
    // Released in reverse order: the context is no longer current when it is deleted, and the DC
    // goes back before its window is destroyed.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(1, ReleaseDC(window, dc));
    EXPECT_TRUE(DestroyWindow(window));
  }
  // Succeeds only when no window of the class is left, so it also checks that each round cleaned
  // up.
  EXPECT_TRUE(UnregisterClass("ClassicProgram", wc.hInstance));
}

}  // namespace
