// wglGetProcAddress as a Windows driver answers it: for the calling thread's
// current context, and only for what that context's device offers. The EGL
// library hands out a stub for any name, so the layer decides itself, from the
// registry's list of the versions and extensions that provide each command and
// the device's version and extension strings.

#include "Internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace ZYR::platform::detail {

// Generated from platform/data/gl_providers.tsv: every OpenGL command of the
// registry, sorted by name, with the features and extensions that provide it.
struct GLProviders {
  char const* name;
  char const* providers;  // space-separated: GL_VERSION_<major>_<minor> or extension names
};
extern GLProviders const kGLProviders[];
extern size_t const kGLProviderCount;

namespace {

char const* providersOf(std::string const& name) {
  GLProviders const* end = kGLProviders + kGLProviderCount;
  GLProviders const* p = std::lower_bound(kGLProviders, end, name, [](GLProviders const& e, std::string const& n) {
    return std::strcmp(e.name, n.c_str()) < 0;
  });
  return (p != end && name == p->name) ? p->providers : nullptr;
}

std::string text(char const* s) { return s ? s : ""; }

// "<major>.<minor>..." of a version string; 0.0 for anything else.
void readVersion(char const* version, unsigned& major, unsigned& minor) {
  char dot = 0;
  std::istringstream v(text(version));
  v >> major >> dot >> minor;
  if (!v || dot != '.') major = minor = 0;
}

void addWords(char const* list, std::set<std::string>& out) {
  std::istringstream words(text(list));
  std::string w;
  while (words >> w) out.insert(w);
}

// The extensions the driver lists for the current context, read without a GL
// error: a core profile has no GL_EXTENSIONS string, only the indexed list of
// OpenGL 3.0 and later.
void addDriverExtensions(std::set<std::string>& out) {
  unsigned major = 0, minor = 0;
  readVersion(deviceGLString(nullptr, GL_VERSION), major, minor);
  if (major < 3) return addWords(deviceGLString(nullptr, GL_EXTENSIONS), out);
  static auto const getIntegerv = driverFunction<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv");
  static auto const getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(driverProc("glGetStringi"));
  GLint count = 0;
  getIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i)
    if (GLubyte const* e = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
      out.insert(reinterpret_cast<char const*>(e));
}

Offer const& offerOf(RenderingContext& rc) {
  Device const& device = *rc.device;
  if (!rc.offer || rc.offer->generation != device.stringGeneration) {
    Offer o;
    o.generation = device.stringGeneration;
    readVersion(deviceGLString(&device, GL_VERSION), o.major, o.minor);
    if (device.glStrings.count(GL_EXTENSIONS))
      addWords(deviceGLString(&device, GL_EXTENSIONS), o.extensions);
    else
      addDriverExtensions(o.extensions);
    rc.offer = std::move(o);
  }
  return *rc.offer;
}

}  // namespace

char const* deviceGLString(Device const* device, unsigned name) {
  if (device) {
    auto s = device->glStrings.find(name);
    if (s != device->glStrings.end()) return s->second ? s->second->c_str() : nullptr;
  }
  static auto const getString = driverFunction<GLubyte const*(APIENTRY*)(GLenum)>("glGetString");
  return getString ? reinterpret_cast<char const*>(getString(name)) : nullptr;
}

bool offersGL(RenderingContext& current, std::string const& name) {
  char const* providers = providersOf(name);
  if (!providers) return false;
  Offer const& offer = offerOf(current);
  std::istringstream list(providers);
  std::string p;
  while (list >> p) {
    unsigned major = 0, minor = 0;
    if (std::sscanf(p.c_str(), "GL_VERSION_%u_%u", &major, &minor) == 2) {
      // OpenGL 1.0 and 1.1 are exported by name and not handed out here, as on Windows.
      bool exported = major == 1 && minor <= 1;
      if (!exported && std::make_pair(major, minor) <= std::make_pair(offer.major, offer.minor)) return true;
    } else if (offer.extensions.count(p)) {
      return true;
    }
  }
  return false;
}

// Call with the device locked.
bool deviceListsWGL(Device const& device, std::string const& extension) {
  std::istringstream words(device.wglExtensions);
  std::string w;
  while (words >> w)
    if (w == extension) return true;
  return false;
}

void invalidateOffer(Device& device) { ++device.stringGeneration; }

}  // namespace ZYR::platform::detail

using namespace ZYR::platform::detail;

extern "C" {

PROC WINAPI wglGetProcAddress(LPCSTR lpszProc) {
  ZYR_ENTRY(wglGetProcAddress, nullptr, lpszProc);
  if (!lpszProc) return failWith(ERROR_INVALID_PARAMETER, nullptr);
  std::string const name(lpszProc);
  Lock lock(tables().mutex);
  RenderingContext* rc = currentContext();
  PROC answer = nullptr;
  if (rc) {
    Device* device = rc->device.get();
    std::lock_guard<std::mutex> deviceLock(device->mutex);
    void* replaced = nullptr;
    auto r = device->replacements.find(name);
    if (r != device->replacements.end()) replaced = r->second;
    if (!replaced) replaced = globalReplacement(name);
    if (device->hidden.count(name)) {
      answer = nullptr;
    } else if (replaced) {
      answer = reinterpret_cast<PROC>(replaced);
    } else if (name.compare(0, 3, "wgl") == 0) {
      for (WGLFunction const& f : wglFunctions())
        if (name == f.name && deviceListsWGL(*device, f.extension)) answer = f.function;
    } else if (offersGL(*rc, name)) {
      answer = reinterpret_cast<PROC>(driverProc(lpszProc));
    }
  }
  if (!answer) setError(ERROR_PROC_NOT_FOUND);
  return answer;
}

}  // extern "C"
