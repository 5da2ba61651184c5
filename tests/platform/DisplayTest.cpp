// Display devices, their current settings, monitors, and which device a
// window lies on.

#include "PlatformTest.h"

#include <cstring>

namespace {

using PlatformDisplayTest = PlatformTest;

DWORD const kAttached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
// Holds both bits because the tests compare StateFlags for equality: a device reporting only the
// primary bit, without the attached one, would fail.
DWORD const kPrimary = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;

// Sets no device table, so it pins down what a test sees when it says nothing about displays: one
// device at index 0 and nothing at index 1.
TEST_F(PlatformDisplayTest, ByDefaultOnePrimaryDeviceOfFullHD) {
  DISPLAY_DEVICEA dd;
  std::memset(&dd, 0, sizeof dd);
  dd.cb = sizeof dd;
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &dd, 0));
  EXPECT_STREQ("\\\\.\\DISPLAY1", dd.DeviceName);
  EXPECT_EQ(kPrimary, dd.StateFlags);
  // The call must leave cb as the caller set it. The number also fixes the record's layout: 4 + 32
  // + 128 + 4 + 128 + 128 = 424 bytes.
  EXPECT_EQ(424u, dd.cb);
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 1, &dd, 0));

  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA("\\\\.\\DISPLAY1", ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(0, mode.dmPosition.x);
  EXPECT_EQ(0, mode.dmPosition.y);
  EXPECT_EQ(1920u, mode.dmPelsWidth);
  EXPECT_EQ(1080u, mode.dmPelsHeight);
  EXPECT_EQ(156, mode.dmSize);
}

TEST_F(PlatformDisplayTest, AFailedEnumerationLeavesTheRecordAsItWas) {
  seams::setDisplayDevices({primaryDevice()});
  DISPLAY_DEVICEA dd;
  dd.cb = sizeof dd;
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &dd, 0));
  // Copied after a successful call, so the record holds real data. If the failing call cleared or
  // rewrote any of it, the byte comparison below would show it.
  DISPLAY_DEVICEA const written = dd;
  // Clears the error first, so a nonzero value afterwards can only come from the failing call.
  SetLastError(0);
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 1, &dd, 0));
  EXPECT_NE(0u, GetLastError());
  EXPECT_EQ(0, std::memcmp(&written, &dd, sizeof dd));
}

// The primary device stands last and a detached and a mirroring one come before it, so an
// enumeration that sorted the primary to the front or left out unattached entries would fail here.
TEST_F(PlatformDisplayTest, TheTableIsReportedInItsOrderWithItsRecords) {
  seams::DisplayDevice mirror = seams::makeDisplayDevice(0, 3, 0, 0, kAttached | DISPLAY_DEVICE_MIRRORING_DRIVER);
  mirror.string = "Mirror";
  std::vector<seams::DisplayDevice> const table = {
      seams::makeDisplayDevice(0, 0, 0, 0, kAttached), seams::makeDisplayDevice(0, 1, 0, 0, 0), mirror,
      seams::makeDisplayDevice(1, 0, -1920, -200, kPrimary)};
  seams::setDisplayDevices(table);
  for (DWORD i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    DISPLAY_DEVICEA dd;
    dd.cb = sizeof dd;
    ASSERT_TRUE(EnumDisplayDevicesA(nullptr, i, &dd, 0));
    EXPECT_EQ(table[i].name, dd.DeviceName);
    EXPECT_EQ(table[i].string, dd.DeviceString);
    EXPECT_EQ(table[i].stateFlags, dd.StateFlags);
    EXPECT_EQ(table[i].id, dd.DeviceID);
    EXPECT_EQ(table[i].key, dd.DeviceKey);
  }
  // Outputs of one adapter differ only in the last four characters of the key.
  EXPECT_EQ(table[0].key.substr(0, table[0].key.size() - 4), table[1].key.substr(0, table[1].key.size() - 4));
  // Entries 0 and 3 belong to different adapters, so their keys must differ even with the last
  // four characters cut off.
  EXPECT_NE(table[0].key.substr(0, table[0].key.size() - 4), table[3].key.substr(0, table[3].key.size() - 4));
  // The number comes from adapter and output, not from the place in the table: the fourth entry,
  // adapter 1 and output 0, is DISPLAY11, not DISPLAY4.
  EXPECT_STREQ("\\\\.\\DISPLAY11", table[3].name.c_str());
}

TEST_F(PlatformDisplayTest, SettingsOfAttachedDevicesOnly) {
  seams::DisplayDevice noSettings = seams::makeDisplayDevice(0, 2, 3840, 0, kAttached);
  // This device is attached yet has no settings, so being attached is not enough for
  // EnumDisplaySettingsA to succeed.
  noSettings.settingsAvailable = false;
  seams::setDisplayDevices({primaryDevice(), seams::makeDisplayDevice(0, 1, -1280, -1024, kAttached), noSettings,
                            seams::makeDisplayDevice(0, 3, 0, 0, 0)});
  struct Case {
    char const* name;
    bool found;
    LONG x, y;
  };
  DEVMODEA primary;
  std::memset(&primary, 0, sizeof primary);
  primary.dmSize = sizeof primary;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &primary));  // the primary device's
  EXPECT_EQ(0, primary.dmPosition.x);
  // The second name is in lower case and must still be found. The three failures have different
  // causes: DISPLAY3 has its settings withheld, DISPLAY4 is not attached, and DISPLAY9 is not in
  // the table.
  Case const cases[] = {
      {"\\\\.\\DISPLAY1", true, 0, 0},      {"\\\\.\\display2", true, -1280, -1024},
      {"\\\\.\\DISPLAY3", false, 0, 0},     {"\\\\.\\DISPLAY4", false, 0, 0},
      {"\\\\.\\DISPLAY9", false, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    BOOL const ok = EnumDisplaySettingsA(c.name, ENUM_CURRENT_SETTINGS, &mode);
    EXPECT_EQ(c.found, ok == TRUE);
    if (ok) {
      EXPECT_EQ(c.x, mode.dmPosition.x);
      EXPECT_EQ(c.y, mode.dmPosition.y);
    } else {
      EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
    }
  }
}

TEST_F(PlatformDisplayTest, AWindowLiesOnTheMonitorItOverlapsMost) {
  // Shares its origin with the primary device, yet the window at 0, 0 must be reported on
  // DISPLAY1: a mirroring device does not count as a monitor.
  seams::DisplayDevice mirror = seams::makeDisplayDevice(0, 3, 0, 0, kAttached | DISPLAY_DEVICE_MIRRORING_DRIVER);
  seams::setDisplayDevices({primaryDevice(), mirror,
                            seams::makeDisplayDevice(0, 1, -1920, 0, kAttached),
                            seams::makeDisplayDevice(0, 2, 1920, -1080, kAttached),
                            seams::makeDisplayDevice(0, 4, 5000, 0, 0)});
  struct Case {
    int x, y;
    char const* device;
  };
  // The window at -40 ends exactly at x = 0, and right edges are exclusive, so it lies wholly on
  // DISPLAY2. At 1910, -60 it spans x 1910 to 1950 above the primary, so only DISPLAY3 is under
  // it. The device at 5000 is detached, which leaves DISPLAY3 as the nearest. At 100, 5000 nothing
  // overlaps; DISPLAY1 is straight above, while DISPLAY2 is also 100 pixels off to the side.
  Case const cases[] = {
      {0, 0, "\\\\.\\DISPLAY1"},      {-1920, 0, "\\\\.\\DISPLAY2"},  {-40, 100, "\\\\.\\DISPLAY2"},
      {1920, -1080, "\\\\.\\DISPLAY3"}, {1910, -60, "\\\\.\\DISPLAY3"},  {5000, 0, "\\\\.\\DISPLAY3"},
      {100, 5000, "\\\\.\\DISPLAY1"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    TestWindow w(c.x, c.y, 40, 40);
    MONITORINFOEXA info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(w.hwnd(), MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_STREQ(c.device, info.szDevice);
  }
  // Overlaps no monitor, so the flag alone decides the answer: null with MONITOR_DEFAULTTONULL,
  // the primary with MONITOR_DEFAULTTOPRIMARY.
  TestWindow far(100, 5000);
  EXPECT_EQ(nullptr, MonitorFromWindow(far.hwnd(), MONITOR_DEFAULTTONULL));
  MONITORINFO plain;
  // GetMonitorInfoA tells the short record from the one with a device name by cbSize, so both
  // sizes need a test.
  plain.cbSize = sizeof plain;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(far.hwnd(), MONITOR_DEFAULTTOPRIMARY), &plain));
  EXPECT_EQ(DWORD(MONITORINFOF_PRIMARY), plain.dwFlags);
  EXPECT_EQ(1920, plain.rcMonitor.right);
  EXPECT_FALSE(GetMonitorInfoA(nullptr, &plain));
  EXPECT_EQ(DWORD(ERROR_INVALID_MONITOR_HANDLE), GetLastError());
}

TEST_F(PlatformDisplayTest, TheNearestMonitorStaysRightAcrossTheWholeCoordinateRange) {
  // Gaps beyond 2^31 between window and monitor must not overflow the measure.
  seams::setDisplayDevices({primaryDevice(), seams::makeDisplayDevice(0, 1, -2000000000, 0, kAttached)});
  // The horizontal gap to the second monitor is nearly 4,000,000,000, which wraps to about
  // -295,000,000 in 32 bits and would look closer than the primary's gap of nearly 2,000,000,000.
  // Squared it is about 1.6e19, beyond a signed 64-bit integer too.
  TestWindow w(2000000000, 2000000000, 40, 40);
  MONITORINFOEXA info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(w.hwnd(), MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_STREQ("\\\\.\\DISPLAY1", info.szDevice);
}

TEST_F(PlatformDisplayTest, ADeviceAnswersGLStringsOfItsOwn) {
  seams::setDisplayDevices({primaryDevice(), seams::makeDisplayDevice(1, 0, 1920, 0, kAttached)});
  seams::setGLString(1, GL_VENDOR, "NVIDIA Corporation");
  seams::setGLString(1, GL_VERSION, "2.1.2 NVIDIA 195.62");
  seams::setGLStringNull(1, GL_EXTENSIONS);
  seams::setGLInteger(1, GL_MAX_TEXTURE_UNITS, 4);
  // The window's position ties a context to a device: x = 0 lies on the primary, x = 1920 on the
  // second device.
  TestContext primary(0, 0);
  TestContext second(1920, 0);
  ASSERT_TRUE(second.makeCurrent());
  EXPECT_STREQ("NVIDIA Corporation", reinterpret_cast<char const*>(glGetString(GL_VENDOR)));
  EXPECT_STREQ("2.1.2 NVIDIA 195.62", reinterpret_cast<char const*>(glGetString(GL_VERSION)));
  EXPECT_EQ(nullptr, glGetString(GL_EXTENSIONS));
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  EXPECT_EQ(4, units);
  // The same queries now go to the primary. None of the values set for device 1 may show up here.
  ASSERT_TRUE(primary.makeCurrent());
  EXPECT_STRNE("NVIDIA Corporation", reinterpret_cast<char const*>(glGetString(GL_VENDOR)));
  EXPECT_NE(nullptr, glGetString(GL_EXTENSIONS));
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  EXPECT_EQ(8, units);  // the driver's own answer
}

TEST_F(PlatformDisplayTest, WithoutDevicesWindowsStillGetContexts) {
  seams::setDisplayDevices({});
  DISPLAY_DEVICEA dd;
  dd.cb = sizeof dd;
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 0, &dd, 0));
  TestContext c;
  // Even MONITOR_DEFAULTTONEAREST, which otherwise finds a monitor for any window, has nothing to
  // return when the table is empty.
  EXPECT_EQ(nullptr, MonitorFromWindow(c.window.hwnd(), MONITOR_DEFAULTTONEAREST));
  ASSERT_TRUE(c.makeCurrent());
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array<int, 4>{0, 255, 0, 255}), readPixel(0, 0));
}

}  // namespace
