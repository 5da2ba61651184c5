// The WGL extensions the layer offers, reached only through wglGetProcAddress:
// extension strings, context creation with attributes, swap control, pbuffers
// and render-to-texture.

#include "Internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

namespace ZYR::platform::detail {

namespace {

// A device context of the two functions that take one; WGL_ARB_create_context
// names ERROR_DC_NOT_FOUND for one that is not valid (a destroyed window's).
DeviceContext* foundDC(HDC h) {
  DeviceContext* dc = findDC(h);
  if (!dc) setError(ERROR_DC_NOT_FOUND);
  return dc;
}

// --- WGL_ARB_extensions_string, WGL_EXT_extensions_string

char const* WINAPI getExtensionsStringARB(HDC hdc) {
  ZYR_CALL("wglGetExtensionsStringARB");
  if (call.failed()) return nullptr;
  Lock lock(tables().mutex);
  DeviceContext* dc = foundDC(hdc);
  // The pointer leads into the device's own string: the caller does not own it, and replacing
  // wglExtensions can invalidate it.
  return dc ? dc->device->wglExtensions.c_str() : nullptr;
}

// Takes no device context, so it answers for the device of the calling thread's current context
// and fails when there is none.
char const* WINAPI getExtensionsStringEXT() {
  ZYR_CALL("wglGetExtensionsStringEXT");
  if (call.failed()) return nullptr;
  Lock lock(tables().mutex);
  RenderingContext* rc = currentContext();
  if (!rc) return failWith(ERROR_INVALID_OPERATION, nullptr);
  return rc->device->wglExtensions.c_str();
}

// --- WGL_ARB_create_context, WGL_ARB_create_context_profile

bool knownVersion(int major, int minor) {
  // Indexed by major version; entry 0 is a filler. The range test on major must come first, as it
  // keeps the index inside the array. Version 3.2 passes because 2 is at most 3, and 2.2 fails
  // because 2 is above 1.
  static int const lastMinor[] = {-1, 5, 1, 3, 6};  // 1.0-1.5, 2.0-2.1, 3.0-3.3, 4.0-4.6
  return major >= 1 && major <= 4 && minor >= 0 && minor <= lastMinor[major];
}

// Checks the WGL attributes, then translates them into an EGL list for createContext(). The order
// of the checks decides which error the caller sees: layer and flags first, then the profile, then
// the version. So version 5.0 with a bad profile mask reports the profile.
HGLRC WINAPI createContextAttribsARB(HDC hDC, HGLRC hShareContext, int const* attribList) {
  ZYR_CALL("wglCreateContextAttribsARB");
  if (call.failed()) return nullptr;
  Lock lock(tables().mutex);
  DeviceContext* dc = foundDC(hDC);
  if (!dc) return nullptr;
  if (dc->format == 0) return failWith(ERROR_INVALID_PIXEL_FORMAT, nullptr);
  RenderingContext* share = nullptr;
  if (hShareContext) {
    share = findContext(hShareContext);
    // Both an unknown share handle and a context of another adapter are refused before the
    // attribute list is read.
    if (!share || !sameAdapter(*share->device, *dc->device)) return failWith(ERROR_INVALID_OPERATION, nullptr);
  }
  // These defaults hold for a null or empty list: version 1.0 with no flags. The core profile
  // default matters only from 3.2 on.
  int major = 1, minor = 0, flags = 0, profile = WGL_CONTEXT_CORE_PROFILE_BIT_ARB, layer = 0;
  // Pairs are read up to a zero attribute, and a repeated attribute takes its last value. An
  // unknown one fails at once, before any value is checked.
  for (int const* a = attribList; a && a[0] != 0; a += 2) {
    switch (a[0]) {
      case WGL_CONTEXT_MAJOR_VERSION_ARB: major = a[1]; break;
      case WGL_CONTEXT_MINOR_VERSION_ARB: minor = a[1]; break;
      case WGL_CONTEXT_LAYER_PLANE_ARB: layer = a[1]; break;
      case WGL_CONTEXT_FLAGS_ARB: flags = a[1]; break;
      case WGL_CONTEXT_PROFILE_MASK_ARB: profile = a[1]; break;
      default: return failWith(ERROR_INVALID_PARAMETER, nullptr);
    }
  }
  if (layer != 0 || (flags & ~(WGL_CONTEXT_DEBUG_BIT_ARB | WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB)))
    return failWith(ERROR_INVALID_PARAMETER, nullptr);
  // Profiles begin with OpenGL 3.2. Below that the mask is neither checked nor passed on, so a
  // mask of 0 is accepted with 3.1 but refused with 3.2.
  bool const profiles = major > 3 || (major == 3 && minor >= 2);
  // The whole mask is compared, not single bits, so 0 and both bits together are refused: exactly
  // one profile must be named.
  if (profiles && profile != WGL_CONTEXT_CORE_PROFILE_BIT_ARB && profile != WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB)
    return failWith(ERROR_INVALID_PROFILE_ARB, nullptr);
  // Forward compatibility is refused below 3.0, and reported as a version error rather than a bad
  // flag.
  if (!knownVersion(major, minor) || ((flags & WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB) && major < 3))
    return failWith(ERROR_INVALID_VERSION_ARB, nullptr);
  std::vector<EGLint> attributes{EGL_CONTEXT_MAJOR_VERSION, major, EGL_CONTEXT_MINOR_VERSION, minor};
  if (profiles) {
    attributes.push_back(EGL_CONTEXT_OPENGL_PROFILE_MASK);
    attributes.push_back(profile == WGL_CONTEXT_CORE_PROFILE_BIT_ARB ? EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT
                                                                     : EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT);
  }
  if (flags & WGL_CONTEXT_DEBUG_BIT_ARB) attributes.insert(attributes.end(), {EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE});
  if (flags & WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB)
    attributes.insert(attributes.end(), {EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, EGL_TRUE});
  // The driver refuses versions it cannot give.
  return createContext(*dc, share, attributes, ERROR_INVALID_VERSION_ARB);
}

// --- WGL_EXT_swap_control: the interval belongs to the current draw surface.

// The calling thread's draw surface; null with the last error set when nothing is current.
DeviceContext* currentDrawable() {
  DeviceContext* dc = findDC(current().dc);
  // The thread's state holds a handle, which is looked up anew each time, so a device context that
  // has gone since counts as nothing being current.
  if (!dc || !current().context) return failWith(ERROR_INVALID_OPERATION, nullptr);
  return dc;
}

// The interval is kept with the drawable and reported by getSwapIntervalEXT(), so each drawable
// has its own. SwapBuffers does not read it.
BOOL WINAPI swapIntervalEXT(int interval) {
  ZYR_CALL("wglSwapIntervalEXT");
  if (call.failed()) return FALSE;
  Lock lock(tables().mutex);
  DeviceContext* dc = currentDrawable();
  if (!dc) return FALSE;
  // Zero is allowed. Negative intervals belong to WGL_EXT_swap_control_tear, which
  // defaultWGLExtensions() does not list.
  if (interval < 0) return failWith(ERROR_INVALID_DATA, FALSE);
  dc->swapInterval = interval;
  return TRUE;
}

// A 0 can be a real interval or a failure; only the last error tells them apart.
int WINAPI getSwapIntervalEXT() {
  ZYR_CALL("wglGetSwapIntervalEXT");
  if (call.failed()) return 0;
  Lock lock(tables().mutex);
  DeviceContext* dc = currentDrawable();
  return dc ? dc->swapInterval : 0;
}

// --- WGL_ARB_pbuffer

HPBUFFERARB WINAPI createPbufferARB(HDC hDC, int iPixelFormat, int iWidth, int iHeight, int const* piAttribList) {
  ZYR_CALL("wglCreatePbufferARB");
  if (call.failed()) return nullptr;
  Tables& t = tables();
  Lock lock(t.mutex);
  DeviceContext* parent = validDC(hDC);
  if (!parent) return nullptr;
  PixelFormat const* f = pixelFormat(iPixelFormat);
  if (!f || !f->pbuffer) return failWith(ERROR_INVALID_PIXEL_FORMAT, nullptr);
  // Owned locally until everything has succeeded, so each early return below frees it.
  auto pb = std::make_unique<Pbuffer>();
  bool largest = false;
  for (int const* a = piAttribList; a && a[0] != 0; a += 2) {
    switch (a[0]) {
      case WGL_PBUFFER_LARGEST_ARB: largest = a[1] != 0; break;
      case WGL_TEXTURE_FORMAT_ARB: pb->textureFormat = a[1]; break;
      case WGL_TEXTURE_TARGET_ARB: pb->textureTarget = a[1]; break;
      case WGL_MIPMAP_TEXTURE_ARB: pb->mipmap = a[1] != 0; break;
      default: return failWith(ERROR_INVALID_DATA, nullptr);
    }
  }
  bool const formatOk = pb->textureFormat == WGL_NO_TEXTURE_ARB ||
                        (pb->textureFormat == WGL_TEXTURE_RGB_ARB && f->bindRGB) ||
                        (pb->textureFormat == WGL_TEXTURE_RGBA_ARB && f->bindRGBA);
  // Textures are filled by copying the pbuffer, which serves 2D targets.
  bool const targetOk = pb->textureTarget == WGL_NO_TEXTURE_ARB || pb->textureTarget == WGL_TEXTURE_2D_ARB;
  // Texture format and target must be given together or not at all: RGBA with no target is
  // refused, and so is a 2D target with no format.
  bool const paired = (pb->textureFormat == WGL_NO_TEXTURE_ARB) == (pb->textureTarget == WGL_NO_TEXTURE_ARB);
  if (iWidth <= 0 || iHeight <= 0 || !formatOk || !targetOk || !paired) return failWith(ERROR_INVALID_DATA, nullptr);
  // Beyond the format's limits the resources do not suffice; WGL_PBUFFER_LARGEST_ARB
  // asks for the largest pbuffer within them instead, never larger than asked.
  int const width = std::min(iWidth, f->maxPbufferWidth);
  int height = std::min(iHeight, f->maxPbufferHeight);
  // The product is taken in 64 bits because 65536 x 65536 does not fit an int. Width is kept and
  // height gives way: at 4096 x 4096 with a limit of 8388608 pixels, height becomes 8388608 / 4096
  // = 2048. The test for a positive width also guards the division.
  if (width > 0 && int64_t(width) * height > f->maxPbufferPixels) height = f->maxPbufferPixels / width;
  bool const fits = width == iWidth && height == iHeight;
  // The size tests catch a format whose limits leave no pixels at all, which the largest-pbuffer
  // attribute cannot help.
  if ((!fits && !largest) || width <= 0 || height <= 0) return failWith(ERROR_NO_SYSTEM_RESOURCES, nullptr);
  // The pbuffer draws through a device context of its own, on the parent's device. Its device and
  // size are filled in before createSurface(), which is handed nothing else but the format.
  auto dc = std::make_unique<DeviceContext>();
  dc->handle = toHandle<HDC>(newHandle());
  dc->device = parent->device;
  dc->width = width;
  dc->height = height;
  if (!createSurface(*dc, *f)) {
    // The handle was taken before the surface was tried, and freeing the object does not return
    // it, so it is given back by hand.
    freeHandle(fromHandle(dc->handle));
    return nullptr;
  }
  dc->format = iPixelFormat;
  pb->handle = toHandle<HPBUFFERARB>(newHandle());
  pb->dc = dc->handle;
  // Copied out first, because pb is empty once it has moved into the table.
  HPBUFFERARB h = pb->handle;
  // Both entries are added under the one lock, so no other thread holding it sees a pbuffer
  // without its device context.
  t.dcs[fromHandle(dc->handle)] = std::move(dc);
  t.pbuffers[fromHandle(h)] = std::move(pb);
  return h;
}

Pbuffer* validPbuffer(HPBUFFERARB h) {
  Pbuffer* pb = findPbuffer(h);
  if (!pb) setError(ERROR_INVALID_HANDLE);
  return pb;
}

// A pbuffer and a colour buffer of it that can be bound as a texture: the
// pbuffer has one colour buffer, named front or back left.
Pbuffer* textureBuffer(HPBUFFERARB h, int buffer) {
  Pbuffer* pb = validPbuffer(h);
  if (pb && buffer != WGL_FRONT_LEFT_ARB && buffer != WGL_BACK_LEFT_ARB) return failWith(ERROR_INVALID_DATA, nullptr);
  return pb;
}

// Hands out the same device context each time and counts no references.
HDC WINAPI getPbufferDCARB(HPBUFFERARB hPbuffer) {
  ZYR_CALL("wglGetPbufferDCARB");
  if (call.failed()) return nullptr;
  Lock lock(tables().mutex);
  Pbuffer* pb = validPbuffer(hPbuffer);
  return pb ? pb->dc : nullptr;
}

// The handle must be the pbuffer's own device context. Releasing changes nothing, so the handle
// goes on working and a second release succeeds as well.
int WINAPI releasePbufferDCARB(HPBUFFERARB hPbuffer, HDC hDC) {
  ZYR_CALL("wglReleasePbufferDCARB");
  if (call.failed()) return 0;
  Lock lock(tables().mutex);
  Pbuffer* pb = validPbuffer(hPbuffer);
  if (!pb) return 0;
  if (pb->dc != hDC) return failWith(ERROR_DC_NOT_FOUND, 0);
  return 1;  // the pbuffer keeps its one device context until it is destroyed
}

BOOL WINAPI destroyPbufferARB(HPBUFFERARB hPbuffer) {
  ZYR_CALL("wglDestroyPbufferARB");
  if (call.failed()) return FALSE;
  Tables& t = tables();
  Lock lock(t.mutex);
  Pbuffer* pb = validPbuffer(hPbuffer);
  if (!pb) return FALSE;
  // The device context goes first, while pb can still name it; eraseHandle() then ends the
  // pbuffer, after which pb must not be used.
  if (DeviceContext* dc = findDC(pb->dc)) destroyDC(*dc);
  eraseHandle(t.pbuffers, hPbuffer);
  return TRUE;
}

BOOL WINAPI queryPbufferARB(HPBUFFERARB hPbuffer, int iAttribute, int* piValue) {
  ZYR_CALL("wglQueryPbufferARB");
  if (call.failed()) return FALSE;
  Lock lock(tables().mutex);
  Pbuffer* pb = validPbuffer(hPbuffer);
  if (!pb) return FALSE;
  // createPbufferARB() registers this device context together with the pbuffer, and
  // destroyPbufferARB() removes both, so a registered pbuffer is expected to have it.
  DeviceContext* dc = findDC(pb->dc);
  int v;
  switch (iAttribute) {
    // This is the size actually made, which can be smaller than the one asked for with
    // WGL_PBUFFER_LARGEST_ARB.
    case WGL_PBUFFER_WIDTH_ARB: v = dc->width; break;
    case WGL_PBUFFER_HEIGHT_ARB: v = dc->height; break;
    case WGL_PBUFFER_LOST_ARB: v = 0; break;
    case WGL_TEXTURE_FORMAT_ARB: v = pb->textureFormat; break;
    case WGL_TEXTURE_TARGET_ARB: v = pb->textureTarget; break;
    case WGL_MIPMAP_TEXTURE_ARB: v = pb->mipmap; break;
    case WGL_MIPMAP_LEVEL_ARB: v = pb->level; break;
    case WGL_CUBE_MAP_FACE_ARB: v = pb->face; break;
    default: return failWith(ERROR_INVALID_DATA, FALSE);
  }
  // Tested after the attribute, so an unknown attribute with a null pointer reports
  // ERROR_INVALID_DATA.
  if (!piValue) return failWith(ERROR_INVALID_PARAMETER, FALSE);
  *piValue = v;
  return TRUE;
}

// --- WGL_ARB_render_texture. EGL's own binding yields empty textures with
// desktop OpenGL on this driver, so binding copies the pbuffer's colour buffer
// into the texture bound to GL_TEXTURE_2D in the current context. The copy is
// made by a helper context in the same name space, which leaves the state of
// the current context untouched.

std::map<unsigned, EGLContext>& helpers() {
  // Keyed by share group, one helper for each. The map is allocated and never freed, so no
  // destructor takes it away while the process exits.
  static auto* h = new std::map<unsigned, EGLContext>;
  return *h;
}

// Notes which texture the caller has bound, switches this thread to the helper with the pbuffer as
// its surface, copies, and switches back. As it is a copy, later drawing to the pbuffer does not
// show in the texture until it is released and bound again.
BOOL WINAPI bindTexImageARB(HPBUFFERARB hPbuffer, int iBuffer) {
  ZYR_CALL("wglBindTexImageARB");
  if (call.failed()) return FALSE;
  Lock lock(tables().mutex);
  Pbuffer* pb = textureBuffer(hPbuffer, iBuffer);
  if (!pb) return FALSE;
  RenderingContext* rc = currentContext();
  DeviceContext* target = rc ? findDC(current().dc) : nullptr;
  // A pbuffer without a texture format, or one already bound, cannot be bound. A current context
  // and drawable are needed both to find the texture and to have something to return to.
  if (pb->textureFormat == WGL_NO_TEXTURE_ARB || pb->bound || !rc || !target)
    return failWith(ERROR_INVALID_OPERATION, FALSE);
  DeviceContext* source = findDC(pb->dc);
  static auto const getIntegerv = driverFunction<void (*)(GLenum, GLint*)>("glGetIntegerv");
  static auto const bindTexture = driverFunction<void (*)(GLenum, GLuint)>("glBindTexture");
  static auto const copyTexImage2D =
      driverFunction<void (*)(GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint)>("glCopyTexImage2D");
  static auto const finish = driverFunction<void (*)()>("glFinish");
  GLint texture = 0;
  // Has to be read before the switch, since bindings belong to a context. It is the 2D texture of
  // the caller's active texture unit, and its name means the same object in the helper because the
  // two share textures.
  getIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  EGLDisplay d = eglDisplay();
  // Indexing adds an empty entry on first use, which reads as EGL_NO_CONTEXT. The helper is then
  // created sharing with the current context, and reused for later binds in the same group.
  EGLContext& helper = helpers()[rc->shareGroup];
  if (helper == EGL_NO_CONTEXT) helper = eglCreateContext(d, EGL_NO_CONFIG_KHR, rc->egl, nullptr);
  // If the helper cannot be made or made current, the caller's context is put back before failing.
  if (helper == EGL_NO_CONTEXT || !eglMakeCurrent(d, source->surface, source->surface, helper)) {
    eglMakeCurrent(d, target->surface, target->surface, rc->egl);
    return failWith(ERROR_NO_SYSTEM_RESOURCES, FALSE);
  }
  bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  // Reads from the pbuffer, the helper's current surface, and defines the level set by
  // setPbufferAttribARB() anew at the pbuffer's full size. GL_RGB drops the alpha channel.
  copyTexImage2D(GL_TEXTURE_2D, pb->level, pb->textureFormat == WGL_TEXTURE_RGBA_ARB ? GL_RGBA : GL_RGB, 0, 0,
                 source->width, source->height, 0);
  // A texture left bound in the helper would stay alive there after the application deletes it.
  bindTexture(GL_TEXTURE_2D, 0);
  // The copy has to be complete before the other context uses the texture; sharing objects does
  // not by itself order the commands of two contexts.
  finish();
  eglMakeCurrent(d, target->surface, target->surface, rc->egl);
  pb->bound = true;
  return TRUE;
}

// Only clears the mark that blocks another bind. The texture keeps its pixels, as they are a copy
// and not the pbuffer's own buffer.
BOOL WINAPI releaseTexImageARB(HPBUFFERARB hPbuffer, int iBuffer) {
  ZYR_CALL("wglReleaseTexImageARB");
  if (call.failed()) return FALSE;
  Lock lock(tables().mutex);
  Pbuffer* pb = textureBuffer(hPbuffer, iBuffer);
  if (!pb) return FALSE;
  if (!pb->bound) return failWith(ERROR_INVALID_OPERATION, FALSE);
  pb->bound = false;
  return TRUE;
}

BOOL WINAPI setPbufferAttribARB(HPBUFFERARB hPbuffer, int const* piAttribList) {
  ZYR_CALL("wglSetPbufferAttribARB");
  if (call.failed()) return FALSE;
  Lock lock(tables().mutex);
  Pbuffer* pb = validPbuffer(hPbuffer);
  if (!pb) return FALSE;
  // Each pair takes effect as it is read, so those ahead of a refused pair stay set. The level
  // steers the copy in bindTexImageARB(), and the face is kept for queryPbufferARB() to report.
  for (int const* a = piAttribList; a && a[0] != 0; a += 2) {
    // The six cube map face constants are consecutive, so the range test further down admits
    // exactly those.
    if (a[0] == WGL_MIPMAP_LEVEL_ARB && a[1] >= 0)
      pb->level = a[1];
    else if (a[0] == WGL_CUBE_MAP_FACE_ARB && a[1] >= WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB &&
             a[1] <= WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB)
      pb->face = a[1];
    else
      return failWith(ERROR_INVALID_DATA, FALSE);
  }
  return TRUE;
}

// Function pointers convert to PROC through the type that matches every function.
template <typename F>
PROC proc(F f) {
  return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(f));
}

}  // namespace

// Uses find() so that asking about a group without a helper adds no entry. An entry can also hold
// EGL_NO_CONTEXT, left by a failed creation, and then there is nothing to destroy. The map is the
// one bindTexImageARB() changes under the tables lock, so callers need that lock too.
void forgetHelper(unsigned shareGroup) {
  auto h = helpers().find(shareGroup);
  if (h == helpers().end()) return;
  if (h->second != EGL_NO_CONTEXT) eglDestroyContext(eglDisplay(), h->second);
  helpers().erase(h);
}

std::vector<WGLFunction> const& wglFunctions() {
  // Each row gives a name, the extension that brings it and the function. wglGetProcAddress hands
  // a function out only if the device lists that extension, so a new function needs a row here and
  // its extension in the device's string.
  static std::vector<WGLFunction> const functions{
      {"wglGetExtensionsStringARB", "WGL_ARB_extensions_string", proc(&getExtensionsStringARB)},
      {"wglGetExtensionsStringEXT", "WGL_EXT_extensions_string", proc(&getExtensionsStringEXT)},
      {"wglChoosePixelFormatARB", "WGL_ARB_pixel_format", proc(&choosePixelFormatARB)},
      {"wglGetPixelFormatAttribivARB", "WGL_ARB_pixel_format", proc(&getPixelFormatAttribivARB)},
      {"wglGetPixelFormatAttribfvARB", "WGL_ARB_pixel_format", proc(&getPixelFormatAttribfvARB)},
      {"wglCreateContextAttribsARB", "WGL_ARB_create_context", proc(&createContextAttribsARB)},
      {"wglSwapIntervalEXT", "WGL_EXT_swap_control", proc(&swapIntervalEXT)},
      {"wglGetSwapIntervalEXT", "WGL_EXT_swap_control", proc(&getSwapIntervalEXT)},
      {"wglCreatePbufferARB", "WGL_ARB_pbuffer", proc(&createPbufferARB)},
      {"wglGetPbufferDCARB", "WGL_ARB_pbuffer", proc(&getPbufferDCARB)},
      {"wglReleasePbufferDCARB", "WGL_ARB_pbuffer", proc(&releasePbufferDCARB)},
      {"wglDestroyPbufferARB", "WGL_ARB_pbuffer", proc(&destroyPbufferARB)},
      {"wglQueryPbufferARB", "WGL_ARB_pbuffer", proc(&queryPbufferARB)},
      {"wglBindTexImageARB", "WGL_ARB_render_texture", proc(&bindTexImageARB)},
      {"wglReleaseTexImageARB", "WGL_ARB_render_texture", proc(&releaseTexImageARB)},
      {"wglSetPbufferAttribARB", "WGL_ARB_render_texture", proc(&setPbufferAttribARB)},
  };
  return functions;
}

}  // namespace ZYR::platform::detail

namespace ZYR::platform::testing {

std::string defaultWGLExtensions() {
  // The names must be separated by spaces, since deviceListsWGL() splits on them; adjacent
  // literals are joined as they stand, so each but the last ends in a space. WGL_ARB_multisample,
  // WGL_ARB_pixel_format_float and WGL_ARB_create_context_profile have no row in wglFunctions(),
  // as they add attributes or values to functions of other extensions.
  return "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_ARB_pixel_format WGL_ARB_pixel_format_float "
         "WGL_ARB_multisample WGL_ARB_create_context WGL_ARB_create_context_profile WGL_EXT_swap_control "
         "WGL_ARB_pbuffer WGL_ARB_render_texture";
}

}  // namespace ZYR::platform::testing
