#pragma once

// Test seams of the platform layer. They change what the layer answers (the
// display devices it reports, a device's GL strings and limits, the entry points
// it offers, injected failures) while everything still runs on real GL. Only
// tests include this header and link zyr_platform_testing.
//
// The seams are armed by the first call of any function below: until then
// the layer counts no call and looks for no replacement, so a program that
// never uses them takes the direct path on every call.

#include <windows.h>

#include <string>
#include <vector>

namespace ZYR::platform::testing {

// One entry of the display-device table, as EnumDisplayDevicesA reports it,
// with the desktop rectangle that EnumDisplaySettingsA and the monitors use.
struct DisplayDevice {
  std::string name;    // DeviceName, e.g. "\\\\.\\DISPLAY1"
  std::string string;  // DeviceString
  DWORD stateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
  std::string id;   // DeviceID
  std::string key;  // DeviceKey; outputs of one adapter differ only in the last 4 characters
  LONG x = 0;
  LONG y = 0;
  DWORD width = 1920;
  DWORD height = 1080;
  bool settingsAvailable = true;  // false: EnumDisplaySettingsA fails for this device
};

// A device record with the defaults filled in for output 'output' of adapter
// 'adapter': the name "\\\\.\\DISPLAY<10 * adapter + output + 1>" (so the outputs of
// adapter 0 are DISPLAY1, DISPLAY2, ...) and a key made of the adapter's part
// and the four-digit output number, so that outputs of one adapter differ only
// in the last four characters of their keys.
ZYR_PLATFORM_API DisplayDevice makeDisplayDevice(unsigned adapter, unsigned output, LONG x, LONG y,
                                                 DWORD stateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);

// Replaces the display-device table (by default one attached, primary device,
// "\\\\.\\DISPLAY1", 1920x1080 at (0, 0)). Devices are addressed by their index
// in this table below. Windows made earlier keep the device they were placed on.
ZYR_PLATFORM_API void setDisplayDevices(std::vector<DisplayDevice> const& devices);
ZYR_PLATFORM_API std::vector<DisplayDevice> displayDevices();

// Every device: pass kAllDevices where a device index is asked for.
constexpr int kAllDevices = -1;

// glGetString(name) on a context of the device answers text, or null, instead
// of the driver's string.
ZYR_PLATFORM_API void setGLString(int device, unsigned name, std::string const& text);
ZYR_PLATFORM_API void setGLStringNull(int device, unsigned name);
// glGetIntegerv(pname) on a context of the device writes value.
ZYR_PLATFORM_API void setGLInteger(int device, unsigned pname, int value);
// The device's WGL extension string; it also decides which WGL extension
// functions wglGetProcAddress hands out on the device.
ZYR_PLATFORM_API void setWGLExtensions(int device, std::string const& extensions);
ZYR_PLATFORM_API std::string defaultWGLExtensions();

// wglGetProcAddress answers null for the name on the device.
ZYR_PLATFORM_API void hideFunction(int device, std::string const& name);
// The function answers for name in place of the driver's: for the OpenGL 1.1
// exports and for what wglGetProcAddress returns on the device (device index or
// kAllDevices); for the other exported Win32 and WGL functions with kAllDevices.
// A null function removes the replacement.
ZYR_PLATFORM_API void replaceFunction(int device, std::string const& name, void* function);

// The next 'count' calls of the exported function fail with the system error
// code (for glGenTextures: write zero names).
ZYR_PLATFORM_API void failNextCalls(std::string const& function, unsigned count, DWORD errorCode);
// glGetError answers these codes, in order, before asking the driver again.
ZYR_PLATFORM_API void queueGLErrors(std::vector<unsigned> const& codes);

// Calls of an exported function (Win32, WGL, OpenGL 1.1, gluErrorString) since
// the seams were armed or the last resetCallCounts(); calls made before any
// seam was used are not counted.
ZYR_PLATFORM_API unsigned callCount(std::string const& function);
ZYR_PLATFORM_API void resetCallCounts();

// With reuse on, a new handle takes the value of the handle freed last, as a
// real system may do; by default handle values are never reused.
ZYR_PLATFORM_API void reuseHandles(bool enable);

// Number of SwapBuffers calls that reached the device context.
ZYR_PLATFORM_API unsigned swapCount(HDC dc);

// Back to the start state: the default device table, no overrides, no hidden or
// replaced functions, no injected failures or queued errors, counters at zero.
// Windows, contexts and classes stay.
ZYR_PLATFORM_API void reset();

}  // namespace ZYR::platform::testing
