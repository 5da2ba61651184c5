// USER32: display devices, their current settings and the monitors made of the
// attached outputs.

#include "Internal.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ZYR::platform::detail {

namespace {

struct DeviceTable {
  std::mutex mutex;
  std::vector<DevicePtr> devices;
  bool configured = false;  // false: the default table is made at the next use
};

// Allocated once and never deleted, so the table can still be used while other statics are being
// destroyed at exit.
DeviceTable& deviceTable() {
  static DeviceTable* t = new DeviceTable;
  return *t;
}

}  // namespace

// Windows placed on a desktop without any monitor still need a device for
// their pixel formats and contexts.
DevicePtr standInDevice() {
  static DevicePtr d = [] {
    auto p = std::make_shared<Device>();
    p->config.stateFlags = 0;  // and no name: it is no entry of the table
    return p;
  }();
  return d;
}

namespace {

DevicePtr makeDevice(testing::DisplayDevice const& config, int index) {
  auto d = std::make_shared<Device>();
  d->config = config;
  d->index = index;
  if (d->isMonitor()) d->monitor = toHandle<HMONITOR>(newHandle());
  return d;
}

// The shared area, or 0 when the rectangles are apart or only touch. (0,0,100,100) and
// (90,50,200,200) share 10 * 50 = 500. Widening before the subtraction keeps far-apart coordinates
// from overflowing a LONG.
long long intersection(RECT const& a, RECT const& b) {
  long long w = std::min<long long>(a.right, b.right) - std::max<long long>(a.left, b.left);
  long long h = std::min<long long>(a.bottom, b.bottom) - std::max<long long>(a.top, b.top);
  return (w > 0 && h > 0) ? w * h : 0;
}

// The squared gap, 0 when the rectangles touch or overlap; no root is taken because only the order
// matters. From (0,0,10,10) to (13,14,20,20) the gaps are 3 and 4, giving 25.
long long distance(RECT const& a, RECT const& b) {
  long long dx = std::max<long long>({0, (long long)b.left - a.right, (long long)a.left - b.right});
  long long dy = std::max<long long>({0, (long long)b.top - a.bottom, (long long)a.top - b.bottom});
  // Gaps of up to 2^32 between 32-bit coordinates would overflow the squares;
  // no two monitors of a desktop lie that far apart, so clamping keeps the order.
  long long const limit = std::numeric_limits<int>::max();
  // Two squares of 2^31 - 1 add up to just under 2^63, so the sum fits and stays below
  // kNoCandidate.
  dx = std::min(dx, limit);
  dy = std::min(dy, limit);
  return dx * dx + dy * dy;
}

// Fills the whole field, so no old bytes remain, and cuts the text to size - 1 so that a
// terminator is left: 40 characters in a field of 32 become 31. The size must be at least 1.
void copyText(char* out, size_t size, std::string const& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

long long const kNoCandidate = std::numeric_limits<long long>::max();

// The monitor of least cost, the first in table order of equal ones; null when
// no monitor costs less than kNoCandidate.
template <typename Cost>
DevicePtr cheapestMonitor(Cost cost) {
  DevicePtr best;
  long long bestCost = kNoCandidate;
  for (auto const& d : allDevices()) {
    if (!d->isMonitor()) continue;
    long long const c = cost(*d);
    if (c < bestCost) {
      bestCost = c;
      best = d;
    }
  }
  return best;
}

// The monitor of a rectangle: the one it overlaps most, else per 'flags'.
DevicePtr monitorFor(RECT const& r, DWORD flags) {
  // Negating the area makes the largest overlap the least cost: 500 beats 200 as -500 < -200. A
  // monitor without overlap costs kNoCandidate and is passed over, so an empty rectangle finds
  // nothing here even inside a monitor.
  DevicePtr best = cheapestMonitor([&](Device const& d) {
    long long const area = intersection(r, d.rect());
    return area > 0 ? -area : kNoCandidate;
  });
  if (best || flags == MONITOR_DEFAULTTONULL) return best;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return primaryMonitorDevice();
  // Any other flag value counts as nearest. This is null only when there are no monitors at all.
  return cheapestMonitor([&](Device const& d) { return distance(r, d.rect()); });
}

}  // namespace

// Right and bottom are exclusive: x 1920 with width 1280 gives right 3200.
RECT Device::rect() const {
  RECT r;
  r.left = config.x;
  r.top = config.y;
  r.right = config.x + static_cast<LONG>(config.width);
  r.bottom = config.y + static_cast<LONG>(config.height);
  return r;
}

// Cuts the four-digit output number off the key, so outputs of one adapter compare equal: keys
// ending in 0000 and 0001 leave the same text.
std::string Device::adapterKey() const {
  std::string k = config.key;
  if (k.size() >= 4) k.resize(k.size() - 4);
  return k;
}

// Table entries are numbered from 0, so a negative index means a device outside the table, which
// matches every adapter.
bool sameAdapter(Device const& a, Device const& b) {
  return a.index < 0 || b.index < 0 || a.adapterKey() == b.adapterKey();
}

DevicePtr deviceAt(int index) {
  std::vector<DevicePtr> const devices = allDevices();
  if (index < 0 || static_cast<size_t>(index) >= devices.size()) return nullptr;
  return devices[index];
}

std::vector<DevicePtr> allDevices() {
  DeviceTable& t = deviceTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // The flag is tested and not emptiness, because setDevices may install an empty list, which must
  // stay empty.
  if (!t.configured) {
    t.configured = true;
    t.devices.push_back(makeDevice(testing::makeDisplayDevice(
                                       0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE),
                                   0));
  }
  return t.devices;
}

DevicePtr deviceForRect(RECT const& r) {
  DevicePtr d = monitorFor(r, MONITOR_DEFAULTTONEAREST);
  return d ? d : standInDevice();
}

DevicePtr deviceOfMonitor(HMONITOR monitor) {
  if (!monitor) return nullptr;
  for (auto const& d : allDevices())
    if (d->monitor == monitor) return d;
  return nullptr;
}

// Falls back to the first monitor in table order when none is flagged primary; null without
// monitors.
DevicePtr primaryMonitorDevice() {
  DevicePtr first;
  for (auto const& d : allDevices()) {
    if (!d->isMonitor()) continue;
    if (d->config.stateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) return d;
    if (!first) first = d;
  }
  return first;
}

// The new devices are built before the lock is taken. The swapped-out ones are let go after it is
// released, since the lock is destroyed before the vector.
void setDevices(std::vector<testing::DisplayDevice> const& configs) {
  std::vector<DevicePtr> devices;
  for (size_t i = 0; i < configs.size(); ++i) devices.push_back(makeDevice(configs[i], static_cast<int>(i)));
  DeviceTable& t = deviceTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.devices.swap(devices);
  t.configured = true;
}

void resetDevices() {
  DeviceTable& t = deviceTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.devices.clear();
  t.configured = false;
  DevicePtr s = standInDevice();
  std::lock_guard<std::mutex> deviceLock(s->mutex);
  s->glStrings.clear();
  s->glIntegers.clear();
  s->hidden.clear();
  s->replacements.clear();
  for (auto& r : s->gl11Replacements) r.store(nullptr);
  s->wglExtensions = testing::defaultWGLExtensions();
  ++s->stringGeneration;
}

}  // namespace ZYR::platform::detail

namespace ZYR::platform::testing {

DisplayDevice makeDisplayDevice(unsigned adapter, unsigned output, LONG x, LONG y, DWORD stateFlags) {
  DisplayDevice d;
  // Adapter 1, output 2 gives number 13. Names stay distinct only for outputs 0 to 9.
  d.name = "\\\\.\\DISPLAY" + std::to_string(10 * adapter + output + 1);
  d.string = "llvmpipe (Mesa)";
  d.stateFlags = stateFlags;
  d.id = "PCI\\VEN_0000&DEV_0000&SUBSYS_0000000" + std::to_string(adapter % 10);
  char suffix[8];
  // Exactly four digits, because adapterKey cuts off four characters: output 7 becomes 0007.
  std::snprintf(suffix, sizeof suffix, "%04u", output % 10000);
  d.key = "\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\{ADAPTER-" +
          std::to_string(adapter) + "}\\" + suffix;
  d.x = x;
  d.y = y;
  return d;
}

}  // namespace ZYR::platform::testing

using namespace ZYR::platform::detail;

extern "C" {

BOOL WINAPI EnumDisplayDevicesA(LPCSTR lpDevice, DWORD iDevNum, PDISPLAY_DEVICEA lpDisplayDevice, DWORD dwFlags) {
  ZYR_ENTRY(EnumDisplayDevicesA, FALSE, lpDevice, iDevNum, lpDisplayDevice, dwFlags);
  // Only the adapter outputs are listed (a null device name); the record is
  // written only on success.
  if (lpDisplayDevice == nullptr || lpDisplayDevice->cb < sizeof(DISPLAY_DEVICEA) || lpDevice != nullptr)
    return failWith(ERROR_INVALID_PARAMETER, FALSE);
  auto devices = allDevices();
  // An index equal to the count fails, which tells a caller counting up from 0 that the list has
  // ended.
  if (iDevNum >= devices.size()) return failWith(ERROR_INVALID_PARAMETER, FALSE);
  auto const& c = devices[iDevNum]->config;
  copyText(lpDisplayDevice->DeviceName, sizeof lpDisplayDevice->DeviceName, c.name);
  copyText(lpDisplayDevice->DeviceString, sizeof lpDisplayDevice->DeviceString, c.string);
  lpDisplayDevice->StateFlags = c.stateFlags;
  copyText(lpDisplayDevice->DeviceID, sizeof lpDisplayDevice->DeviceID, c.id);
  copyText(lpDisplayDevice->DeviceKey, sizeof lpDisplayDevice->DeviceKey, c.key);
  return TRUE;
}

BOOL WINAPI EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode) {
  ZYR_ENTRY(EnumDisplaySettingsA, FALSE, lpszDeviceName, iModeNum, lpDevMode);
  // The whole record is written, so it must be one of this size.
  if (lpDevMode == nullptr || lpDevMode->dmSize < sizeof(DEVMODEA)) return failWith(ERROR_INVALID_PARAMETER, FALSE);
  DevicePtr device;
  if (lpszDeviceName == nullptr) {
    device = primaryMonitorDevice();
  } else {
    // Names match regardless of case; an unknown one leaves the device null and fails below.
    std::string const name = lowerCase(lpszDeviceName);
    for (auto const& d : allDevices())
      if (lowerCase(d->config.name) == name) {
        device = d;
        break;
      }
  }
  // Each output has one mode, its current one; a detached output has none.
  bool knownMode = iModeNum == ENUM_CURRENT_SETTINGS || iModeNum == ENUM_REGISTRY_SETTINGS || iModeNum == 0;
  if (!device || !device->attached() || !device->config.settingsAvailable || !knownMode)
    return failWith(ERROR_INVALID_PARAMETER, FALSE);
  auto const& c = device->config;
  // Saved because the memset wipes them. Bytes beyond sizeof(DEVMODEA) in a larger record are left
  // alone.
  WORD size = lpDevMode->dmSize;
  WORD extra = lpDevMode->dmDriverExtra;
  std::memset(lpDevMode, 0, sizeof(DEVMODEA));
  lpDevMode->dmSize = size;
  lpDevMode->dmDriverExtra = extra;
  copyText(reinterpret_cast<char*>(lpDevMode->dmDeviceName), sizeof lpDevMode->dmDeviceName, c.string);
  lpDevMode->dmSpecVersion = 0x0401;
  // Names the fields that hold an answer; the display flags are among them and keep the zero from
  // the memset.
  lpDevMode->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS |
                        DM_DISPLAYFREQUENCY;
  lpDevMode->dmPosition.x = c.x;
  lpDevMode->dmPosition.y = c.y;
  lpDevMode->dmBitsPerPel = 32;
  lpDevMode->dmPelsWidth = c.width;
  lpDevMode->dmPelsHeight = c.height;
  lpDevMode->dmDisplayFrequency = 60;
  return TRUE;
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  ZYR_ENTRY(MonitorFromWindow, nullptr, hwnd, dwFlags);
  RECT r;
  {
    // The window is read only under this lock, so its rectangle is copied out, and the monitor
    // search runs after the lock is released.
    Lock lock(tables().mutex);
    Window* w = validWindow(hwnd);
    if (!w) return nullptr;
    r = w->rect;
  }
  DevicePtr d = monitorFor(r, dwFlags);
  return d ? d->monitor : nullptr;
}

BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  ZYR_ENTRY(GetMonitorInfoA, FALSE, hMonitor, lpmi);
  DevicePtr d = deviceOfMonitor(hMonitor);
  if (!d) return failWith(ERROR_INVALID_MONITOR_HANDLE, FALSE);
  if (lpmi == nullptr || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXA)))
    return failWith(ERROR_INVALID_PARAMETER, FALSE);
  lpmi->rcMonitor = d->rect();
  lpmi->rcWork = d->rect();
  lpmi->dwFlags = (d->config.stateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) ? MONITORINFOF_PRIMARY : 0;
  // The name exists only in the larger record, so cbSize decides whether it may be written.
  if (lpmi->cbSize == sizeof(MONITORINFOEXA))
    copyText(static_cast<MONITORINFOEXA*>(lpmi)->szDevice, CCHDEVICENAME, d->config.name);
  return TRUE;
}

}  // extern "C"
