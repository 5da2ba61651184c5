// The layer as the library uses it, with Win32 calls only: on every device of
// a three-device desktop a hidden window at the device's origin, a pixel format
// chosen classically and through WGL_ARB_pixel_format, contexts that share,
// entry points from wglGetProcAddress, drawing and reading back.

#include "PlatformTest.h"

#include <cstring>
#include <vector>

namespace {

using PlatformEndToEndTest = PlatformTest;

struct Device {
  std::string name;
  POINTL origin;
};

std::vector<Device> attachedDevices() {
  std::vector<Device> out;
  DISPLAY_DEVICEA dd;
  dd.cb = sizeof dd;
  for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &dd, 0); ++i) {
    if (!(dd.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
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
  auto const choose = procAddress<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
  ASSERT_NE(nullptr, choose);
  GLuint sharedList = glGenLists(1);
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

    int const asked[] = {WGL_SUPPORT_OPENGL_ARB, 1, WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
                         WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB, WGL_COLOR_BITS_ARB, 32, WGL_ALPHA_BITS_ARB, 8,
                         WGL_DOUBLE_BUFFER_ARB, 1, WGL_DRAW_TO_WINDOW_ARB, 1, 0};
    float const none[] = {0};
    int format = 0;
    UINT count = 0;
    ASSERT_TRUE(choose(wglGetCurrentDC(), asked, none, 1, &format, &count));
    ASSERT_EQ(1u, count);
    ASSERT_TRUE(setFormatIndex(window.dc(), format));
    HGLRC rc = wglCreateContext(window.dc());
    ASSERT_NE(nullptr, rc);
    bool const sameAdapter = i < 2;
    EXPECT_EQ(sameAdapter, wglShareLists(first.rc, rc) == TRUE);

    ASSERT_TRUE(wglMakeCurrent(window.dc(), rc));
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
    glVertexPointer(2, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_TRUE(SwapBuffers(window.dc()));
    EXPECT_EQ((std::array<int, 4>{sameAdapter ? 0 : 255, sameAdapter ? 255 : 0, 0, 255}), readPixel(3, 8));
    EXPECT_EQ((std::array<int, 4>{0, 0, 255, 255}), readPixel(12, 8));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    ASSERT_TRUE(first.makeCurrent());
    EXPECT_TRUE(wglDeleteContext(rc));
  }
  EXPECT_EQ(first.rc, wglGetCurrentContext());
}

}  // namespace
