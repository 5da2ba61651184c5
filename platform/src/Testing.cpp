// The test seams declared in zyr_platform/Testing.h. Each one first notes
// that seams are in use, which arms the counters and the replacement lookups.

#include "Internal.h"

namespace ZYR::platform::testing {

using namespace detail;

namespace {

// The devices a seam acts on: one of the table, or all of them and the stand-in.
std::vector<DevicePtr> targets(int device) {
  // An unknown device number gives an empty list, so a seam aimed at it changes nothing and
  // reports nothing.
  if (device != kAllDevices) {
    DevicePtr d = deviceAt(device);
    return d ? std::vector<DevicePtr>{d} : std::vector<DevicePtr>{};
  }
  std::vector<DevicePtr> all = allDevices();
  all.push_back(standInDevice());
  return all;
}

// Runs f on each target with that device's mutex held, one device at a time. The mutex is not
// recursive, so f must not call anything that locks the same device.
template <typename F>
void forDevices(int device, F f) {
  for (DevicePtr const& d : targets(device)) {
    std::lock_guard<std::mutex> lock(d->mutex);
    f(*d);
  }
}

// An empty optional is stored as an entry too: deviceGLString() then answers null instead of
// asking the driver. Raising the generation under the same lock makes offerOf() rebuild its cached
// version and extensions.
void setString(int device, unsigned name, std::optional<std::string> const& text) {
  forDevices(device, [&](Device& d) {
    d.glStrings[name] = text;
    invalidateOffer(d);
  });
}

}  // namespace

void setDisplayDevices(std::vector<DisplayDevice> const& devices) {
  useSeams();
  setDevices(devices);
}

std::vector<DisplayDevice> displayDevices() {
  useSeams();
  std::vector<DisplayDevice> out;
  for (DevicePtr const& d : allDevices()) out.push_back(d->config);
  return out;
}

void setGLString(int device, unsigned name, std::string const& text) {
  useSeams();
  setString(device, name, text);
}

void setGLStringNull(int device, unsigned name) {
  useSeams();
  setString(device, name, std::nullopt);
}

void setGLInteger(int device, unsigned pname, int value) {
  useSeams();
  armIntegers();
  forDevices(device, [&](Device& d) { d.glIntegers[pname] = value; });
}

// No offer has to be invalidated, because deviceListsWGL() reads this string afresh at each
// lookup.
void setWGLExtensions(int device, std::string const& extensions) {
  useSeams();
  forDevices(device, [&](Device& d) { d.wglExtensions = extensions; });
}

// In wglGetProcAddress a hidden name beats any replacement for it.
void hideFunction(int device, std::string const& name) {
  useSeams();
  forDevices(device, [&](Device& d) { d.hidden.insert(name); });
}

// A replacement goes to two places: by name for wglGetProcAddress, and into a slot when gl11Slot()
// knows the name. A negative slot means there is none to fill.
void replaceFunction(int device, std::string const& name, void* function) {
  useSeams();
  int const slot = gl11Slot(name);
  if (device == kAllDevices) {
    setGlobalReplacement(name, function);
    if (slot >= 0) gGL11Replacements[slot].store(function);
    return;
  }
  forDevices(device, [&](Device& d) {
    // Erasing the entry lets the lookup fall back to the global replacement, if one is set.
    if (function)
      d.replacements[name] = function;
    else
      d.replacements.erase(name);
    if (slot >= 0) d.gl11Replacements[slot].store(function);
  });
}

void failNextCalls(std::string const& function, unsigned count, DWORD errorCode) {
  useSeams();
  setInjection(function, count, errorCode);
}

void queueGLErrors(std::vector<unsigned> const& codes) {
  useSeams();
  queueErrors(codes);
}

// Commands with a slot are counted in gGL11Counts and the others by name, so resetCallCounts() has
// to clear both.
unsigned callCount(std::string const& function) {
  useSeams();
  int const slot = gl11Slot(function);
  return slot >= 0 ? gGL11Counts[slot].load() : countedCalls(function);
}

void resetCallCounts() {
  useSeams();
  resetCounts();
  for (auto& c : gGL11Counts) c.store(0);
}

void reuseHandles(bool enable) {
  useSeams();
  setHandleReuse(enable);
}

// A handle that is not found gives 0, the same as a device context never swapped.
unsigned swapCount(HDC dc) {
  useSeams();
  Lock lock(tables().mutex);
  DeviceContext* d = findDC(dc);
  return d ? d->swaps : 0;
}

void reset() {
  useSeams();
  resetDevices();
  resetCalls();
  resetGL();
  setHandleReuse(false);
}

}  // namespace ZYR::platform::testing
