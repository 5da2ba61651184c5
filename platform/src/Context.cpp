// opengl32: WGL rendering contexts over EGL contexts, with the WGL rules where
// EGL differs (a failed make-current releases the thread's context, a context
// current elsewhere is busy, sharing is set up after creation), and the WGL
// font and layer-plane functions, which this layer does not offer.

#include "Internal.h"

namespace ZYR::platform::detail {

namespace {

// The calling thread's current pair and device. Plain data, so reading it is
// a bare thread-local load: wglGetCurrentContext runs before every call the
// library makes through its function table.
struct ThreadState {
  Current pair;
  Device* device = nullptr;
};

ZYR_THREAD_LOCAL_HOT ThreadState tState;

// Made on a thread by its first wglMakeCurrent: a thread that ends with a
// current context leaves it free for others, as on Windows.
struct ThreadExit {
  ~ThreadExit() {
    if (tState.pair.context) releaseCurrent();
    eglReleaseThread();
  }
};

void armThreadExit() {
  thread_local ThreadExit exit;
  (void)exit;
}

BOOL failMakeCurrent(DWORD code) {
  releaseCurrent();
  return failWith(code, FALSE);
}

// The contexts of a share group. Call with the tables locked.
std::vector<RenderingContext*> groupMembers(Tables& t, unsigned group) {
  std::vector<RenderingContext*> members;
  for (auto& c : t.contexts)
    if (c.second->shareGroup == group) members.push_back(c.second.get());
  return members;
}

EGLContext createEgl(RenderingContext const& rc, EGLContext share) {
  bindEglApi();
  PixelFormat const* f = pixelFormat(rc.format);
  std::vector<EGLint> attributes = rc.attributes;
  attributes.push_back(EGL_NONE);
  return eglCreateContext(eglDisplay(), f->config, share, attributes.data());
}

}  // namespace

Current& current() { return tState.pair; }
Device* currentDevice() { return tState.device; }
RenderingContext* currentContext() { return tState.pair.context ? findContext(tState.pair.context) : nullptr; }

void releaseCurrent() {
  Lock lock(tables().mutex);
  if (RenderingContext* rc = currentContext()) rc->current = false;
  if (tState.pair.context) {
    bindEglApi();
    eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  tState.pair = Current{};
  tState.device = nullptr;
}

HGLRC createContext(DeviceContext& dc, RenderingContext* share, std::vector<EGLint> attributes, DWORD eglFailure) {
  auto rc = std::make_unique<RenderingContext>();
  rc->device = dc.device;
  rc->format = dc.format;
  rc->attributes = std::move(attributes);
  rc->egl = createEgl(*rc, share ? share->egl : EGL_NO_CONTEXT);
  if (rc->egl == EGL_NO_CONTEXT) return failWith(eglFailure, nullptr);
  Tables& t = tables();
  rc->shareGroup = share ? share->shareGroup : t.nextShareGroup++;
  rc->handle = toHandle<HGLRC>(newHandle());
  HGLRC h = rc->handle;
  t.contexts[fromHandle(h)] = std::move(rc);
  return h;
}

}  // namespace ZYR::platform::detail

using namespace ZYR::platform::detail;

extern "C" {

HGLRC WINAPI wglCreateContext(HDC hdc) {
  ZYR_ENTRY(wglCreateContext, nullptr, hdc);
  Lock lock(tables().mutex);
  DeviceContext* dc = dcWithFormat(hdc);
  if (!dc) return nullptr;
  return createContext(*dc, nullptr, {}, ERROR_NO_SYSTEM_RESOURCES);
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc) {
  ZYR_ENTRY(wglDeleteContext, FALSE, hglrc);
  Tables& t = tables();
  Lock lock(t.mutex);
  RenderingContext* rc = findContext(hglrc);
  if (!rc) return failWith(ERROR_INVALID_HANDLE, FALSE);
  if (rc->current) {
    if (rc->thread != std::this_thread::get_id()) return failWith(ERROR_BUSY, FALSE);
    releaseCurrent();
  }
  eglDestroyContext(eglDisplay(), rc->egl);
  unsigned const group = rc->shareGroup;
  eraseHandle(t.contexts, hglrc);
  if (groupMembers(t, group).empty()) forgetHelper(group);
  return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) {
  // Until a test uses a seam nothing is counted or replaced: one load.
  if (!seamsInUse()) return tState.pair.context;
  ZYR_CALL_COUNTED_BY_THREAD("wglGetCurrentContext");
  if (auto f = call.replacement(&wglGetCurrentContext)) return f();
  return current().context;
}

HDC WINAPI wglGetCurrentDC(void) {
  ZYR_REPLACEABLE(wglGetCurrentDC);
  return current().dc;
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc) {
  ZYR_REPLACEABLE(wglMakeCurrent, hdc, hglrc);
  armThreadExit();
  if (call.failed()) return failMakeCurrent(GetLastError());
  Lock lock(tables().mutex);
  if (hglrc == nullptr) {
    releaseCurrent();  // the device context is ignored, as on Windows
    return TRUE;
  }
  RenderingContext* rc = findContext(hglrc);
  DeviceContext* dc = findDC(hdc);
  if (!rc || !dc) return failMakeCurrent(ERROR_INVALID_HANDLE);
  if (rc->current && rc->thread != std::this_thread::get_id()) return failMakeCurrent(ERROR_BUSY);
  if (dc->format != rc->format || !sameAdapter(*dc->device, *rc->device))
    return failMakeCurrent(ERROR_INVALID_PIXEL_FORMAT);
  if (current().context == hglrc && current().dc == hdc) return TRUE;
  bindEglApi();
  if (!eglMakeCurrent(eglDisplay(), dc->surface, dc->surface, rc->egl)) {
    EGLint e = eglGetError();
    return failMakeCurrent(e == EGL_BAD_MATCH ? ERROR_INVALID_PIXEL_FORMAT
                                              : (e == EGL_BAD_ACCESS ? ERROR_BUSY : ERROR_INVALID_HANDLE));
  }
  if (RenderingContext* previous = currentContext()) previous->current = false;
  rc->current = true;
  rc->everCurrent = true;
  rc->thread = std::this_thread::get_id();
  current() = Current{hglrc, hdc};
  tState.device = rc->device.get();
  return TRUE;
}

BOOL WINAPI wglShareLists(HGLRC hglrc1, HGLRC hglrc2) {
  ZYR_ENTRY(wglShareLists, FALSE, hglrc1, hglrc2);
  Tables& t = tables();
  Lock lock(t.mutex);
  RenderingContext* source = findContext(hglrc1);
  RenderingContext* target = findContext(hglrc2);
  if (!source || !target) return failWith(ERROR_INVALID_HANDLE, FALSE);
  if (source->shareGroup == target->shareGroup) return TRUE;
  if (!sameAdapter(*source->device, *target->device)) return failWith(ERROR_INVALID_OPERATION, FALSE);
  // EGL fixes sharing when a context is made, so the target's group is made
  // again inside the source's name space. That is sound only while none of its
  // contexts can own objects yet, which WGL demands too: one that has ever been
  // current may have some.
  std::vector<RenderingContext*> const members = groupMembers(t, target->shareGroup);
  for (RenderingContext* m : members)
    if (m->everCurrent) return failWith(ERROR_BUSY, FALSE);
  std::vector<EGLContext> made;
  for (RenderingContext* m : members) {
    EGLContext e = createEgl(*m, source->egl);
    if (e == EGL_NO_CONTEXT) {
      for (EGLContext c : made) eglDestroyContext(eglDisplay(), c);
      return failWith(ERROR_NO_SYSTEM_RESOURCES, FALSE);
    }
    made.push_back(e);
  }
  for (size_t i = 0; i < members.size(); ++i) {
    eglDestroyContext(eglDisplay(), members[i]->egl);
    members[i]->egl = made[i];
    members[i]->shareGroup = source->shareGroup;
  }
  return TRUE;
}

HGLRC WINAPI wglCreateLayerContext(HDC hdc, int iLayerPlane) {
  ZYR_ENTRY(wglCreateLayerContext, nullptr, hdc, iLayerPlane);
  if (iLayerPlane == 0) return wglCreateContext(hdc);  // the main plane
  return failWith(ERROR_CALL_NOT_IMPLEMENTED, nullptr);
}

// No pixel format has overlay or underlay planes, and there are no fonts: these
// functions fail with ERROR_CALL_NOT_IMPLEMENTED.
#define ZYR_NOT_IMPLEMENTED(Name, failValue, ...)           \
  ZYR_REPLACEABLE(Name, __VA_ARGS__);                       \
  if (!call.failed()) setError(ERROR_CALL_NOT_IMPLEMENTED); \
  return failValue

BOOL WINAPI wglCopyContext(HGLRC hglrcSrc, HGLRC hglrcDst, UINT mask) {
  ZYR_NOT_IMPLEMENTED(wglCopyContext, FALSE, hglrcSrc, hglrcDst, mask);
}

BOOL WINAPI wglUseFontBitmapsA(HDC hdc, DWORD first, DWORD count, DWORD listBase) {
  ZYR_NOT_IMPLEMENTED(wglUseFontBitmapsA, FALSE, hdc, first, count, listBase);
}

BOOL WINAPI wglUseFontBitmapsW(HDC hdc, DWORD first, DWORD count, DWORD listBase) {
  ZYR_NOT_IMPLEMENTED(wglUseFontBitmapsW, FALSE, hdc, first, count, listBase);
}

BOOL WINAPI wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation, FLOAT extrusion,
                                int format, LPGLYPHMETRICSFLOAT lpgmf) {
  ZYR_NOT_IMPLEMENTED(wglUseFontOutlinesA, FALSE, hdc, first, count, listBase, deviation, extrusion, format, lpgmf);
}

BOOL WINAPI wglUseFontOutlinesW(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation, FLOAT extrusion,
                                int format, LPGLYPHMETRICSFLOAT lpgmf) {
  ZYR_NOT_IMPLEMENTED(wglUseFontOutlinesW, FALSE, hdc, first, count, listBase, deviation, extrusion, format, lpgmf);
}

BOOL WINAPI wglDescribeLayerPlane(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nBytes,
                                  LPLAYERPLANEDESCRIPTOR plpd) {
  ZYR_NOT_IMPLEMENTED(wglDescribeLayerPlane, FALSE, hdc, iPixelFormat, iLayerPlane, nBytes, plpd);
}

int WINAPI wglSetLayerPaletteEntries(HDC hdc, int iLayerPlane, int iStart, int cEntries, COLORREF const* pcr) {
  ZYR_NOT_IMPLEMENTED(wglSetLayerPaletteEntries, 0, hdc, iLayerPlane, iStart, cEntries, pcr);
}

int WINAPI wglGetLayerPaletteEntries(HDC hdc, int iLayerPlane, int iStart, int cEntries, COLORREF* pcr) {
  ZYR_NOT_IMPLEMENTED(wglGetLayerPaletteEntries, 0, hdc, iLayerPlane, iStart, cEntries, pcr);
}

BOOL WINAPI wglRealizeLayerPalette(HDC hdc, int iLayerPlane, BOOL bRealize) {
  ZYR_NOT_IMPLEMENTED(wglRealizeLayerPalette, FALSE, hdc, iLayerPlane, bRealize);
}

DWORD WINAPI wglSwapMultipleBuffers(UINT n, WGLSWAP const* ps) {
  ZYR_NOT_IMPLEMENTED(wglSwapMultipleBuffers, 0, n, ps);
}

BOOL WINAPI wglSwapLayerBuffers(HDC hdc, UINT fuPlanes) {
  ZYR_ENTRY(wglSwapLayerBuffers, FALSE, hdc, fuPlanes);
  if (fuPlanes == WGL_SWAP_MAIN_PLANE) return SwapBuffers(hdc);
  return failWith(ERROR_CALL_NOT_IMPLEMENTED, FALSE);
}

}  // extern "C"
