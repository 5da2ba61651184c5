// The headless EGL display, the pixel-format table built on its configs, and
// Mesa's libOpenGL and libGLU, loaded privately so that the layer's own OpenGL
// exports never clash with the driver's.

#include "Internal.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace ZYR::platform::detail {

namespace {

EGLDisplay openDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay d = EGL_NO_DISPLAY;
  if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) {
    std::fprintf(stderr, "zyr_platform: no surfaceless EGL display (EGL error 0x%x)\n", eglGetError());
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) {
    std::fprintf(stderr, "zyr_platform: eglInitialize failed (EGL error 0x%x)\n", eglGetError());
    return EGL_NO_DISPLAY;
  }
  return d;
}

std::vector<PixelFormat> buildPixelFormats() {
  std::vector<PixelFormat> formats;
  EGLDisplay d = eglDisplay();
  if (d == EGL_NO_DISPLAY) return formats;
  EGLint count = 0;
  eglGetConfigs(d, nullptr, 0, &count);
  std::vector<EGLConfig> configs(count > 0 ? count : 0);
  if (count > 0) eglGetConfigs(d, configs.data(), count, &count);
  std::vector<PixelFormat> bases;
  for (EGLConfig c : configs) {
    if (!(configAttribute(c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) continue;
    if (!(configAttribute(c, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT)) continue;
    PixelFormat f;
    f.config = c;
    f.red = configAttribute(c, EGL_RED_SIZE);
    f.green = configAttribute(c, EGL_GREEN_SIZE);
    f.blue = configAttribute(c, EGL_BLUE_SIZE);
    f.alpha = configAttribute(c, EGL_ALPHA_SIZE);
    f.depth = configAttribute(c, EGL_DEPTH_SIZE);
    f.stencil = configAttribute(c, EGL_STENCIL_SIZE);
    f.samples = configAttribute(c, EGL_SAMPLES);
    f.floatColor = configAttribute(c, EGL_COLOR_COMPONENT_TYPE_EXT) == EGL_COLOR_COMPONENT_TYPE_FLOAT_EXT;
    f.bindRGB = configAttribute(c, EGL_BIND_TO_TEXTURE_RGB) == EGL_TRUE;
    f.bindRGBA = configAttribute(c, EGL_BIND_TO_TEXTURE_RGBA) == EGL_TRUE;
    // EGL takes any pbuffer size and reports it back, while the driver clamps
    // the drawable to its own limit; a pbuffer is held to the size EGL
    // promises. EGL names no pixel limit, so it is the largest width by the
    // largest height.
    f.maxPbufferWidth = configAttribute(c, EGL_MAX_PBUFFER_WIDTH);
    f.maxPbufferHeight = configAttribute(c, EGL_MAX_PBUFFER_HEIGHT);
    f.maxPbufferPixels = configAttribute(c, EGL_MAX_PBUFFER_PIXELS);
    if (f.maxPbufferPixels <= 0) f.maxPbufferPixels = f.maxPbufferWidth * f.maxPbufferHeight;
    bases.push_back(f);
  }
  // Plain formats first, then multisampled, then floating-point ones, as
  // drivers list their formats.
  std::stable_sort(bases.begin(), bases.end(), [](PixelFormat const& a, PixelFormat const& b) {
    return std::make_pair(a.floatColor, a.samples > 0) < std::make_pair(b.floatColor, b.samples > 0);
  });
  // Every drawable is an EGL pbuffer, so buffering and the kind of drawable are
  // attributes of the table alone: each config is offered double buffered and
  // single buffered for windows and pbuffers, and single buffered for pbuffers only.
  for (PixelFormat const& b : bases) {
    PixelFormat f = b;
    f.window = true;
    f.pbuffer = true;
    f.doubleBuffer = true;
    formats.push_back(f);
    f.doubleBuffer = false;
    formats.push_back(f);
    f.window = false;
    formats.push_back(f);
  }
  // As WGL drivers number them: the formats a descriptor can tell come first,
  // the others after the count DescribePixelFormat reports.
  std::stable_partition(formats.begin(), formats.end(), [](PixelFormat const& f) { return f.describable(); });
  return formats;
}

void* openLibrary(char const* name) {
  void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!h) std::fprintf(stderr, "zyr_platform: cannot load %s: %s\n", name, dlerror());
  return h;
}

}  // namespace

EGLDisplay eglDisplay() {
  static EGLDisplay d = openDisplay();
  return d;
}

EGLint configAttribute(EGLConfig config, EGLint name) {
  EGLint v = 0;
  eglGetConfigAttrib(eglDisplay(), config, name, &v);
  return v;
}

void bindEglApi() {
  thread_local bool bound = false;
  if (!bound) {
    eglBindAPI(EGL_OPENGL_API);
    bound = true;
  }
}

std::vector<PixelFormat> const& pixelFormats() {
  static std::vector<PixelFormat> const formats = buildPixelFormats();
  return formats;
}

int describableFormats() {
  static int const count = static_cast<int>(
      std::count_if(pixelFormats().begin(), pixelFormats().end(), [](PixelFormat const& f) { return f.describable(); }));
  return count;
}

PixelFormat const* pixelFormat(int index) {
  auto const& f = pixelFormats();
  if (index < 1 || static_cast<size_t>(index) > f.size()) return nullptr;
  return &f[index - 1];
}

void* driverGL(char const* name) {
  static void* const library = openLibrary("libOpenGL.so.0");
  return library ? dlsym(library, name) : nullptr;
}

void* driverGLU(char const* name) {
  // GLU calls no OpenGL function for what the layer uses (gluErrorString), so
  // loading it locally is enough.
  static void* const library = openLibrary("libGLU.so.1");
  return library ? dlsym(library, name) : nullptr;
}

void* driverProc(char const* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace ZYR::platform::detail
