// USER32: window classes, windows that are never shown, and the one device
// context of each window. A window's drawable is an EGL pbuffer of its client
// size, made when its pixel format is set.

#include "Internal.h"

#include <algorithm>
#include <cctype>

namespace ZYR::platform::detail {

// Class names are compared without regard to case, and this makes the key for that. The cast to
// unsigned char is needed because tolower is undefined for a negative char, which bytes above 0x7F
// give where char is signed.
std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

namespace {

// Tests the pointer's value and never reads through it. A null name also counts as an atom, so
// findClass and RegisterClassExA test for null first.
bool isAtom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// Fixed frame metrics: a sizing frame of 8 pixels, a caption of 23 and a menu
// bar of 20, so that AdjustWindowRectEx and GetClientRect are exact inverses.
RECT frameFor(DWORD style, BOOL menu, DWORD exStyle) {
  // For WS_OVERLAPPEDWINDOW without a menu the border is 8 and the top 8 + 23 = 31, so an 800x600
  // client area needs a window of 816x639.
  LONG border = 0;
  if (style & WS_THICKFRAME)
    border = 8;
  else if (style & WS_DLGFRAME)
    border = 3;
  else if (style & WS_BORDER)
    border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  RECT f{border, border, border, border};
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set. A plain nonzero
  // test would give a caption to a window that has only a thin border.
  if ((style & WS_CAPTION) == WS_CAPTION) f.top += 23;
  if (menu) f.top += 20;
  return f;
}

// Looks a class up by atom or by name, and in both cases the instance must match too. The caller
// holds the table lock and sets the last error itself, since the callers report a missing class
// with different codes.
std::shared_ptr<WindowClass> findClass(Tables& t, LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  if (isAtom(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto const& c : t.classes)
      if (c.second->atom == atom && c.second->instance == instance) return c.second;
    return nullptr;
  }
  auto c = t.classes.find({lowerCase(name), instance});
  return c == t.classes.end() ? nullptr : c->second;
}

// The window of a rectangle query that has somewhere to write its answer;
// null with the last error set otherwise.
Window* windowToMeasure(HWND h, LPRECT out) {
  // The handle is checked before the pointer, so a bad window with a null rectangle reports
  // ERROR_INVALID_WINDOW_HANDLE.
  Window* w = validWindow(h);
  if (w && !out) return failWith(ERROR_INVALID_PARAMETER, nullptr);
  return w;
}

// The search resumes after the atom given out last, so a freed value comes back only once the
// cursor has gone round. The static cursor has no lock of its own: call this with the table lock
// held.
ATOM nextAtom(Tables& t) {
  // String atoms lie in 0xC000..0xFFFF; values of unregistered classes are used again.
  static ATOM next = 0xC000;
  // 0x4000 tries visit each value of the range once. If all are taken the result is 0, which lies
  // outside the range and so can mean failure.
  for (unsigned tries = 0; tries < 0x4000; ++tries) {
    ATOM a = next;
    // Wraps from 0xFFFF to 0xC000; a plain increment would overflow the 16-bit atom to 0.
    next = static_cast<ATOM>(next == 0xFFFF ? 0xC000 : next + 1);
    bool used = std::any_of(t.classes.begin(), t.classes.end(), [a](auto const& c) { return c.second->atom == a; });
    if (!used) return a;
  }
  return 0;
}

}  // namespace

// The tables are made on first use and never deleted, so calls from static destructors or from
// threads still running at exit find them intact.
Tables& tables() {
  static Tables* t = new Tables;
  return *t;
}

// The map keeps ownership. The pointer is good only until the entry is erased, so use it under the
// table lock.
template <typename Map, typename H>
auto* findIn(Map& map, H h) {
  auto i = map.find(fromHandle(h));
  return i == map.end() ? nullptr : i->second.get();
}

Window* findWindow(HWND h) { return findIn(tables().windows, h); }
DeviceContext* findDC(HDC h) { return findIn(tables().dcs, h); }
RenderingContext* findContext(HGLRC h) { return findIn(tables().contexts, h); }
Pbuffer* findPbuffer(HPBUFFERARB h) { return findIn(tables().pbuffers, h); }

// Unlike findWindow, this sets the last error on a miss. Use findWindow where a miss is an
// ordinary answer, as in IsWindow.
Window* validWindow(HWND h) {
  Window* w = findWindow(h);
  if (!w) setError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

DeviceContext* validDC(HDC h) {
  DeviceContext* dc = findDC(h);
  if (!dc) setError(ERROR_INVALID_HANDLE);
  return dc;
}

// Format 0 means that no pixel format has been set yet. For an unknown handle validDC has already
// left ERROR_INVALID_HANDLE.
DeviceContext* dcWithFormat(HDC h) {
  DeviceContext* dc = validDC(h);
  if (dc && dc->format == 0) return failWith(ERROR_INVALID_PIXEL_FORMAT, nullptr);
  return dc;
}

bool createSurface(DeviceContext& dc, PixelFormat const& format) {
  // A client area may be 0 wide or high, but the pbuffer gets at least one pixel each way.
  // dc.width and dc.height keep the true size for GetClientRect.
  EGLint const attributes[] = {EGL_WIDTH, std::max(dc.width, 1), EGL_HEIGHT, std::max(dc.height, 1), EGL_NONE};
  bindEglApi();
  EGLSurface s = eglCreatePbufferSurface(eglDisplay(), format.config, attributes);
  if (s == EGL_NO_SURFACE)
    return failWith(eglGetError() == EGL_BAD_MATCH ? ERROR_INVALID_PIXEL_FORMAT : ERROR_NO_SYSTEM_RESOURCES, false);
  dc.surface = s;
  return true;
}

void destroyDC(DeviceContext& dc) {
  // EGL keeps a surface that is current on some thread until it is released there.
  if (dc.surface != EGL_NO_SURFACE) eglDestroySurface(eglDisplay(), dc.surface);
  dc.surface = EGL_NO_SURFACE;
  eraseHandle(tables().dcs, dc.handle);  // dc goes with its entry
}

}  // namespace ZYR::platform::detail

using namespace ZYR::platform::detail;

extern "C" {

// A window procedure is required but not kept, and neither are the style, icon or cursor: name,
// instance and atom are all that is stored.
ATOM WINAPI RegisterClassExA(WNDCLASSEXA const* lpwcx) {
  ZYR_ENTRY(RegisterClassExA, 0, lpwcx);
  if (lpwcx == nullptr || lpwcx->cbSize != sizeof(WNDCLASSEXA) || lpwcx->lpszClassName == nullptr ||
      isAtom(lpwcx->lpszClassName) || lpwcx->lpfnWndProc == nullptr)
    return failWith(ERROR_INVALID_PARAMETER, 0);
  Tables& t = tables();
  Lock lock(t.mutex);
  auto key = std::make_pair(lowerCase(lpwcx->lpszClassName), lpwcx->hInstance);
  // "View" and "VIEW" of one instance collide here, while the same name under another instance is
  // a class of its own.
  if (t.classes.count(key)) return failWith(ERROR_CLASS_ALREADY_EXISTS, 0);
  ATOM atom = nextAtom(t);
  if (atom == 0) return failWith(ERROR_NOT_ENOUGH_MEMORY, 0);
  auto c = std::make_shared<WindowClass>();
  c->name = lpwcx->lpszClassName;
  c->instance = lpwcx->hInstance;
  c->atom = atom;
  t.classes[key] = c;
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  ZYR_ENTRY(UnregisterClassA, FALSE, lpClassName, hInstance);
  Tables& t = tables();
  Lock lock(t.mutex);
  auto c = findClass(t, lpClassName, hInstance);
  if (!c) return failWith(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  if (c->windows > 0) return failWith(ERROR_CLASS_HAS_WINDOWS, FALSE);
  // The key is rebuilt from the stored class because lpClassName may have been an atom.
  t.classes.erase({lowerCase(c->name), c->instance});
  return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  ZYR_ENTRY(CreateWindowExA, nullptr, dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
            hWndParent, hMenu, hInstance, lpParam);
  Tables& t = tables();
  Lock lock(t.mutex);
  auto c = findClass(t, lpClassName, hInstance);
  if (!c) return failWith(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
  if (hWndParent != nullptr && !findWindow(hWndParent)) return failWith(ERROR_INVALID_WINDOW_HANDLE, nullptr);
  auto w = std::make_unique<Window>();
  w->handle = toHandle<HWND>(newHandle());
  w->windowClass = c;
  // Negative sizes count as 0, so right is never less than left.
  w->rect = RECT{X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0)};
  w->style = dwStyle;

  auto dc = std::make_unique<DeviceContext>();
  dc->handle = toHandle<HDC>(newHandle());
  dc->window = w->handle;
  // The display device follows from where the window is placed at creation.
  dc->device = deviceForRect(w->rect);
  RECT const frame = frameFor(dwStyle, hMenu != nullptr, dwExStyle);
  // A 200x100 window with an 8-pixel frame and a caption has a client area of 184x61. One 10
  // pixels wide would come to -6 and is held at 0.
  dc->width = std::max<LONG>(0, (w->rect.right - w->rect.left) - frame.left - frame.right);
  dc->height = std::max<LONG>(0, (w->rect.bottom - w->rect.top) - frame.top - frame.bottom);
  w->dc = dc->handle;

  // The handle is copied first because w is empty once it has been moved into the table.
  HWND h = w->handle;
  t.dcs[fromHandle(dc->handle)] = std::move(dc);
  t.windows[fromHandle(h)] = std::move(w);
  // Counted last, when both table entries exist, so an exception on the way leaves the count as it
  // was. UnregisterClassA refuses while it is above zero.
  ++c->windows;
  return h;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  ZYR_ENTRY(DestroyWindow, FALSE, hWnd);
  Tables& t = tables();
  Lock lock(t.mutex);
  Window* w = validWindow(hWnd);
  if (!w) return FALSE;
  if (DeviceContext* dc = findDC(w->dc)) destroyDC(*dc);
  // The count is reached through w, so it must drop before the next line erases the window.
  --w->windowClass->windows;
  eraseHandle(t.windows, hWnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
  ZYR_REPLACEABLE(IsWindow, hWnd);
  Lock lock(tables().mutex);
  return findWindow(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  ZYR_REPLACEABLE(IsWindowVisible, hWnd);
  Lock lock(tables().mutex);
  Window* w = findWindow(hWnd);
  return (w && (w->style & WS_VISIBLE)) ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  ZYR_ENTRY(GetWindowRect, FALSE, hWnd, lpRect);
  Lock lock(tables().mutex);
  Window* w = windowToMeasure(hWnd, lpRect);
  if (!w) return FALSE;
  *lpRect = w->rect;
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  ZYR_ENTRY(GetClientRect, FALSE, hWnd, lpRect);
  Lock lock(tables().mutex);
  Window* w = windowToMeasure(hWnd, lpRect);
  if (!w) return FALSE;
  // The window and its device context enter the tables together in CreateWindowExA and leave
  // together in DestroyWindow, under one lock. The lookup relies on that pairing.
  DeviceContext* dc = findDC(w->dc);
  *lpRect = RECT{0, 0, dc->width, dc->height};
  return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  ZYR_ENTRY(AdjustWindowRectEx, FALSE, lpRect, dwStyle, bMenu, dwExStyle);
  if (!lpRect) return failWith(ERROR_INVALID_PARAMETER, FALSE);
  // With WS_OVERLAPPEDWINDOW and no menu, (0, 0, 640, 480) becomes (-8, -31, 648, 488). A window
  // made 656x519 then has a client area of 640x480 again.
  RECT f = frameFor(dwStyle, bMenu, dwExStyle);
  lpRect->left -= f.left;
  lpRect->top -= f.top;
  lpRect->right += f.right;
  lpRect->bottom += f.bottom;
  return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  ZYR_REPLACEABLE(DefWindowProcA, hWnd, Msg, wParam, lParam);
  return 0;  // no message is ever sent: the windows are never shown
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  ZYR_ENTRY(LoadCursorA, nullptr, hInstance, lpCursorName);
  // Only the system cursors (IDC_ARROW .. IDC_HELP) exist; each has a fixed handle.
  uintptr_t id = reinterpret_cast<uintptr_t>(lpCursorName);
  // A real string pointer falls outside this range and is refused, and so is any id asked of a
  // module instead of the system.
  if (hInstance != nullptr || id < 32512 || id > 32651) return failWith(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
  return toHandle<HCURSOR>(0x100000000ull + id);
}

// Every call for a window returns the same handle and counts nothing, so GetDC and ReleaseDC need
// not balance.
HDC WINAPI GetDC(HWND hWnd) {
  ZYR_ENTRY(GetDC, nullptr, hWnd);
  Lock lock(tables().mutex);
  Window* w = validWindow(hWnd);
  return w ? w->dc : nullptr;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  ZYR_ENTRY(ReleaseDC, 0, hWnd, hDC);
  Lock lock(tables().mutex);
  Window* w = findWindow(hWnd);
  if (!w || w->dc != hDC) return failWith(ERROR_DC_NOT_FOUND, 0);
  return 1;  // the window keeps its one device context
}

}  // extern "C"
