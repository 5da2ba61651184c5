// opengl32 and glu32: where the exported OpenGL 1.1 functions go. Each export
// (generated) asks gl11Target for its target: a test's replacement for the
// current device or for every device, else the layer's device simulation for
// the few functions a device answers in its own way, else the driver's function.
// Until a test uses a seam, it is the driver's function, one load from a table.

#include "Internal.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

namespace ZYR::platform::detail {

std::array<std::atomic<void*>, kGL11Count> gGL11Replacements{};
std::array<std::atomic<unsigned>, kGL11Count> gGL11Counts{};
std::atomic<int> gGL11Path{GL11_UNREAD};
std::array<void*, kGL11Count> gGL11Driver{};

namespace {

// Set while codes are queued (under the mutex), so that glGetError takes the
// lock only then.
std::atomic<bool> gErrorsQueued{false};
// Set for good by the first setGLInteger: only then does glGetIntegerv look
// at its device's values.
std::atomic<bool> gIntegersSet{false};

struct ErrorQueue {
  std::mutex mutex;
  std::deque<GLenum> codes;
};

ErrorQueue& errorQueue() {
  static auto* q = new ErrorQueue;
  return *q;
}

// --- The device simulation.

GLubyte const* APIENTRY deviceGetString(GLenum name) {
  Device* d = currentDevice();
  std::unique_lock<std::mutex> lock;
  if (d) lock = std::unique_lock<std::mutex>(d->mutex);
  return reinterpret_cast<GLubyte const*>(deviceGLString(d, name));
}

void APIENTRY deviceGetIntegerv(GLenum pname, GLint* data) {
  static auto const real = driverFunction<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv");
  real(pname, data);
  if (!gIntegersSet.load(std::memory_order_acquire)) return;
  if (Device* d = currentDevice()) {
    std::lock_guard<std::mutex> lock(d->mutex);
    auto v = d->glIntegers.find(pname);
    if (v != d->glIntegers.end() && data) *data = v->second;
  }
}

GLenum APIENTRY deviceGetError() {
  if (gErrorsQueued.load(std::memory_order_acquire)) {
    ErrorQueue& q = errorQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.codes.empty()) {
      GLenum code = q.codes.front();
      q.codes.pop_front();
      gErrorsQueued.store(!q.codes.empty(), std::memory_order_release);
      return code;
    }
  }
  static auto const real = driverFunction<GLenum(APIENTRY*)()>("glGetError");
  return real();
}

void APIENTRY deviceGenTextures(GLsizei n, GLuint* textures) {
  if (takeInjection("glGenTextures")) {
    if (textures && n > 0) std::fill(textures, textures + n, 0u);
    return;
  }
  static auto const real = driverFunction<void(APIENTRY*)(GLsizei, GLuint*)>("glGenTextures");
  real(n, textures);
}

struct Simulated {
  char const* name;
  void* function;
};

Simulated const kSimulated[] = {
    {"glGetString", reinterpret_cast<void*>(&deviceGetString)},
    {"glGetIntegerv", reinterpret_cast<void*>(&deviceGetIntegerv)},
    {"glGetError", reinterpret_cast<void*>(&deviceGetError)},
    {"glGenTextures", reinterpret_cast<void*>(&deviceGenTextures)},
};

void APIENTRY missingFunction() {
  std::fprintf(stderr, "zyr_platform: an OpenGL 1.1 function is missing from the driver\n");
  std::abort();
}

// The driver's functions, which the direct path calls, and the targets of the
// armed path: the device simulation where a device answers in its own way
// (which it does only through values a test set), else the driver's.
std::array<void*, kGL11Count> gSimulated{};

bool loadTargets() {
  for (unsigned i = 0; i < kGL11Count; ++i) {
    void* driver = driverGL(kGL11Names[i]);
    if (!driver) driver = reinterpret_cast<void*>(&missingFunction);
    gGL11Driver[i] = driver;
    gSimulated[i] = driver;
    for (Simulated const& s : kSimulated)
      if (std::strcmp(s.name, kGL11Names[i]) == 0) gSimulated[i] = s.function;
  }
  return true;
}

}  // namespace

void* gl11Entry(unsigned slot) {
  static bool const loaded = loadTargets();
  (void)loaded;
  // Turns direct only from unread: a seam that armed the path meanwhile keeps it armed.
  int unread = GL11_UNREAD;
  gGL11Path.compare_exchange_strong(unread, seamsInUse() ? GL11_ARMED : GL11_DIRECT, std::memory_order_acq_rel);
  if (!seamsInUse()) return gGL11Driver[slot];
  gGL11Counts[slot].fetch_add(1, std::memory_order_relaxed);
  if (Device* d = currentDevice())
    if (void* p = d->gl11Replacements[slot].load(std::memory_order_acquire)) return p;
  if (void* p = gGL11Replacements[slot].load(std::memory_order_acquire)) return p;
  return gSimulated[slot];
}

int gl11Slot(std::string const& name) {
  for (unsigned i = 0; i < kGL11Count; ++i)
    if (name == kGL11Names[i]) return static_cast<int>(i);
  return -1;
}

void queueErrors(std::vector<unsigned> const& codes) {
  ErrorQueue& q = errorQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.codes.insert(q.codes.end(), codes.begin(), codes.end());
  gErrorsQueued.store(!q.codes.empty(), std::memory_order_release);
}

void armIntegers() { gIntegersSet.store(true, std::memory_order_release); }

void resetGL() {
  {
    ErrorQueue& q = errorQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.codes.clear();
    gErrorsQueued.store(false, std::memory_order_release);
  }
  for (auto& r : gGL11Replacements) r.store(nullptr);
  for (auto& c : gGL11Counts) c.store(0);
}

}  // namespace ZYR::platform::detail

using namespace ZYR::platform::detail;

extern "C" {

// glu32. GLU has no text for some codes (0x0507 among them) and then answers
// null, as it does on Windows; callers must expect that.
GLubyte const* APIENTRY gluErrorString(GLenum errCode) {
  ZYR_REPLACEABLE(gluErrorString, errCode);
  static auto const real = reinterpret_cast<GLubyte const*(APIENTRY*)(GLenum)>(driverGLU("gluErrorString"));
  return real ? real(errCode) : nullptr;
}

}  // extern "C"
