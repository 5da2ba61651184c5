/*
 * Declares window, display, pixel format and WGL calls together with the records, handles and
 * constants they take. A GL context is reached in a fixed order: register a class, create a
 * window, get its device context, set a pixel format, create the context and make it current.
 * Several records carry their own size, which the caller fills in before the call. Compile-time
 * checks guard the record layouts, and macros at the end map the generic names to the ANSI
 * functions.
 */
#pragma once

// The part of the Win32 API that the OpenGL layer uses (KERNEL32, USER32, GDI32
// and the WGL functions of opengl32), with the documented names, types, widths
// and values of 64-bit Windows. The functions are implemented by libzyr_platform
// over headless EGL. Declarations follow the documented API; the calling
// convention macros are empty because there is only one convention here.

#include <stddef.h>
#include <stdint.h>

#define ZYR_PLATFORM_API __attribute__((visibility("default")))

#define WINAPI
#ifndef APIENTRY  // <GL/gl.h> may have defined it, as empty too
#  define APIENTRY
#endif
#define CALLBACK
// The import macros of the Windows headers become plain default visibility here, so the declared
// functions stay visible to programs linking the library even when it is built with hidden
// visibility.
#define WINGDIAPI ZYR_PLATFORM_API
#define WINUSERAPI ZYR_PLATFORM_API
#define WINBASEAPI ZYR_PLATFORM_API

// ---------------------------------------------------------------------------
// Basic types. Windows is LLP64: DWORD, LONG, UINT and BOOL are 32 bits wide
// even where the C++ 'long' is 64 bits.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// A fixed-width type is used because unsigned long is 64 bits on LP64 systems, which would shift
// the record fields that follow a DWORD.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef int INT;
typedef unsigned int UINT;
typedef float FLOAT;
typedef char CHAR;
typedef long long INT64;
typedef unsigned long long UINT64;
typedef long long LONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
// Wide enough for a pointer, so a message parameter of type LPARAM can carry an address; LONG
// stays at 32 bits and would cut it off.
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef void* HANDLE;
typedef void* LPVOID;
typedef void const* LPCVOID;
typedef CHAR* LPSTR;
typedef CHAR const* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;
typedef int* LPINT;

#ifndef TRUE
#  define TRUE 1
#endif
#ifndef FALSE
#  define FALSE 0
#endif

// Handles are distinct opaque pointer types, so that one kind cannot be passed
// where another is expected.
#define DECLARE_HANDLE(name) \
  struct name##__ {          \
    int unused;              \
  };                         \
  typedef struct name##__* name

// Expands to struct HWND__ { int unused; }; typedef struct HWND__* HWND. The struct only gives the
// pointer a type of its own; a handle is passed around, not dereferenced.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HMENU);
typedef HINSTANCE HMODULE;  // as on Windows: a module handle is an instance handle
typedef HICON HCURSOR;      // as on Windows: a cursor handle is an icon handle

// The signature is a placeholder: a looked-up address must be cast to the function's real type
// before it is called.
typedef INT_PTR (*PROC)();
typedef INT_PTR (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------------------
// Records.
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct tagRECT {
  LONG left;
  LONG top;
  // Right and bottom lie just outside the rectangle, so the width is right - left: from 100 to 356
  // is 256 pixels.
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef RECT const* LPCRECT;

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  // Either a string or an atom made with MAKEINTATOM; an atom is recognised by the zero bits above
  // its low 16.
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;
typedef WNDCLASSEXA WNDCLASSEX;
typedef PWNDCLASSEXA PWNDCLASSEX;
typedef LPWNDCLASSEXA LPWNDCLASSEX;

typedef struct _DISPLAY_DEVICEA {
  // Set to sizeof(DISPLAY_DEVICEA) before calling EnumDisplayDevicesA, which reads it to learn the
  // record's size.
  DWORD cb;
  CHAR DeviceName[32];
  CHAR DeviceString[128];
  DWORD StateFlags;
  CHAR DeviceID[128];
  CHAR DeviceKey[128];
} DISPLAY_DEVICEA, *PDISPLAY_DEVICEA, *LPDISPLAY_DEVICEA;
typedef DISPLAY_DEVICEA DISPLAY_DEVICE;
typedef PDISPLAY_DEVICEA PDISPLAY_DEVICE;
typedef LPDISPLAY_DEVICEA LPDISPLAY_DEVICE;

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  // Size of this record without driver data; set it to sizeof(DEVMODEA), 156, before
  // EnumDisplaySettingsA. The next field counts driver bytes that follow the record.
  WORD dmSize;
  WORD dmDriverExtra;
  // DM_ bits telling which of the other fields hold meaningful values.
  DWORD dmFields;
  // Printer and display settings share these 16 bytes: eight shorts, or a position of 8 bytes and
  // two DWORDs. The union starts at 32 + 4 * 2 + 4 = 44, the offset checked below.
  union {
    struct {
      short dmOrientation;
      short dmPaperSize;
      short dmPaperLength;
      short dmPaperWidth;
      short dmScale;
      short dmCopies;
      short dmDefaultSource;
      short dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
} DEVMODEA, *PDEVMODEA, *LPDEVMODEA;
typedef DEVMODEA DEVMODE;
typedef PDEVMODEA PDEVMODE;
typedef LPDEVMODEA LPDEVMODE;

typedef struct tagMONITORINFO {
  // Tells GetMonitorInfoA which record it was given: 40 bytes for MONITORINFO, 72 for the extended
  // one with szDevice.
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

#ifdef __cplusplus
// As in C++ on Windows, the extended record is a MONITORINFO, so its address
// can be passed to GetMonitorInfoA directly.
typedef struct tagMONITORINFOEXA : public tagMONITORINFO {
  CHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXA, *LPMONITORINFOEXA;
#else
// C has no base classes, so the plain record is the first member: its address equals that of the
// whole record, and the layout matches the C++ form.
typedef struct tagMONITORINFOEXA {
  MONITORINFO info;
  CHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXA, *LPMONITORINFOEXA;
#endif
typedef MONITORINFOEXA MONITORINFOEX;
typedef LPMONITORINFOEXA LPMONITORINFOEX;

typedef struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

// Same layout as PIXELFORMATDESCRIPTOR up to bReserved, then one colour instead of three masks: 28
// + 4 = 32 bytes against 28 + 12 = 40.
typedef struct tagLAYERPLANEDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerPlane;
  BYTE bReserved;
  COLORREF crTransparent;
} LAYERPLANEDESCRIPTOR, *PLAYERPLANEDESCRIPTOR, *LPLAYERPLANEDESCRIPTOR;

typedef struct _POINTFLOAT {
  FLOAT x;
  FLOAT y;
} POINTFLOAT, *PPOINTFLOAT;

typedef struct _GLYPHMETRICSFLOAT {
  FLOAT gmfBlackBoxX;
  FLOAT gmfBlackBoxY;
  POINTFLOAT gmfptGlyphOrigin;
  FLOAT gmfCellIncX;
  FLOAT gmfCellIncY;
} GLYPHMETRICSFLOAT, *PGLYPHMETRICSFLOAT, *LPGLYPHMETRICSFLOAT;

typedef struct _WGLSWAP {
  HDC hdc;
  UINT uiFlags;
} WGLSWAP, *PWGLSWAP, *LPWGLSWAP;

#ifdef __cplusplus
// The library writes these sizes into the records' size fields.
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(UINT) == 4 && sizeof(BOOL) == 4, "Windows widths");
// 4 + 32 + 128 + 4 + 128 + 128 = 424, with no padding because both DWORDs fall on multiples of 4.
static_assert(sizeof(DISPLAY_DEVICEA) == 424, "DISPLAY_DEVICEA");
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA");
static_assert(offsetof(DEVMODEA, dmPosition) == 44, "DEVMODEA::dmPosition");
static_assert(sizeof(MONITORINFOEXA) == 72, "MONITORINFOEXA");
// This size depends on 8-byte pointers: 8 + 8 + 8 + 7 * 8 = 80, so a 32-bit build stops here.
static_assert(sizeof(WNDCLASSEXA) == 80, "WNDCLASSEXA");
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR");
static_assert(sizeof(LAYERPLANEDESCRIPTOR) == 32, "LAYERPLANEDESCRIPTOR");
#endif

// ---------------------------------------------------------------------------
// System error codes (GetLastError).
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BUSY 170L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_DC_NOT_FOUND 1425L
#define ERROR_NO_SYSTEM_RESOURCES 1450L
#define ERROR_INVALID_MONITOR_HANDLE 1461L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INVALID_PIXEL_FORMAT 2000L
#define ERROR_INVALID_OPERATION 4317L

// Window classes and windows.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Gives each window of the class a device context of its own, so settings made on it last from one
// GetDC call to the next.
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040

// Zero, so it cannot be tested with &: it is the absence of WS_POPUP and WS_CHILD.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_APPWINDOW 0x00040000L

// A number travels in a string parameter: the WORD cast keeps 16 bits, so 32512 becomes the
// pointer value 0x7F00. Such a pointer must not be read as text.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IDC_ARROW MAKEINTRESOURCEA(32512)

// Display devices, their settings and monitors.
#define DISPLAY_DEVICE_ATTACHED_TO_DESKTOP 0x00000001
#define DISPLAY_DEVICE_MULTI_DRIVER 0x00000002
#define DISPLAY_DEVICE_PRIMARY_DEVICE 0x00000004
#define DISPLAY_DEVICE_MIRRORING_DRIVER 0x00000008
#define DISPLAY_DEVICE_VGA_COMPATIBLE 0x00000010

// Passed as the mode number in place of an index; as a DWORD, -1 is 0xFFFFFFFF, far above real
// mode indexes.
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

#define DM_POSITION 0x00000020L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

// Pixel formats.
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
// Stored in the BYTE field iLayerType, -1 reads back as 255, so compare after a cast to BYTE.
#define PFD_UNDERLAY_PLANE (-1)
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_SWAP_LAYER_BUFFERS 0x00000800
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_SUPPORT_DIRECTDRAW 0x00002000
#define PFD_DIRECT3D_ACCELERATED 0x00004000
#define PFD_SUPPORT_COMPOSITION 0x00008000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

#define WGL_SWAP_MAIN_PLANE 0x00000001

// ---------------------------------------------------------------------------
// Functions.
#ifdef __cplusplus
extern "C" {
#endif

// KERNEL32
WINBASEAPI DWORD WINAPI GetLastError(void);
// The error code is kept per thread; a caller that must tell a failure from a valid zero result
// clears it first.
WINBASEAPI void WINAPI SetLastError(DWORD dwErrCode);
WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);

// USER32
WINUSERAPI ATOM WINAPI RegisterClassExA(WNDCLASSEXA const* lpwcx);
WINUSERAPI BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
// The class must already be registered. Width and height cover the whole window with its frame;
// AdjustWindowRectEx works them out from a wanted client size.
WINUSERAPI HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                                       int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam);
WINUSERAPI BOOL WINAPI DestroyWindow(HWND hWnd);
WINUSERAPI BOOL WINAPI IsWindow(HWND hWnd);
WINUSERAPI BOOL WINAPI IsWindowVisible(HWND hWnd);
WINUSERAPI BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
WINUSERAPI BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
WINUSERAPI BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
WINUSERAPI LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
WINUSERAPI HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
WINUSERAPI HDC WINAPI GetDC(HWND hWnd);
// Gives back what GetDC returned; the window passed must be the one the device context came from.
WINUSERAPI int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// Devices are numbered from 0; a caller counts iDevNum up until the result is FALSE.
WINUSERAPI BOOL WINAPI EnumDisplayDevicesA(LPCSTR lpDevice, DWORD iDevNum, PDISPLAY_DEVICEA lpDisplayDevice,
                                           DWORD dwFlags);
WINUSERAPI BOOL WINAPI EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode);
WINUSERAPI HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags);
WINUSERAPI BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);

// GDI32
WINGDIAPI int WINAPI ChoosePixelFormat(HDC hdc, PIXELFORMATDESCRIPTOR const* ppfd);
// Format numbers start at 1. The result is the highest number, so a null ppfd asks for the count
// alone.
WINGDIAPI int WINAPI DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd);
WINGDIAPI int WINAPI GetPixelFormat(HDC hdc);
// A window's pixel format can be set only once, and must be set before wglCreateContext.
WINGDIAPI BOOL WINAPI SetPixelFormat(HDC hdc, int format, PIXELFORMATDESCRIPTOR const* ppfd);
WINGDIAPI BOOL WINAPI SwapBuffers(HDC hdc);

// opengl32: WGL
WINGDIAPI BOOL WINAPI wglCopyContext(HGLRC hglrcSrc, HGLRC hglrcDst, UINT mask);
WINGDIAPI HGLRC WINAPI wglCreateContext(HDC hdc);
WINGDIAPI HGLRC WINAPI wglCreateLayerContext(HDC hdc, int iLayerPlane);
WINGDIAPI BOOL WINAPI wglDeleteContext(HGLRC hglrc);
WINGDIAPI HGLRC WINAPI wglGetCurrentContext(void);
WINGDIAPI HDC WINAPI wglGetCurrentDC(void);
// Needs a current context, and the address may not hold for a context with another pixel format.
// Returns null for a name it does not know.
WINGDIAPI PROC WINAPI wglGetProcAddress(LPCSTR lpszProc);
// A null hglrc releases the calling thread's context. A context can be current in one thread at a
// time, and hdc must have the pixel format the context was made for.
WINGDIAPI BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc);
// Lets hglrc2 use the display lists of hglrc1; hglrc2 must not own any yet.
WINGDIAPI BOOL WINAPI wglShareLists(HGLRC hglrc1, HGLRC hglrc2);
WINGDIAPI BOOL WINAPI wglUseFontBitmapsA(HDC hdc, DWORD first, DWORD count, DWORD listBase);
WINGDIAPI BOOL WINAPI wglUseFontBitmapsW(HDC hdc, DWORD first, DWORD count, DWORD listBase);
WINGDIAPI BOOL WINAPI wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation,
                                          FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT lpgmf);
WINGDIAPI BOOL WINAPI wglUseFontOutlinesW(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation,
                                          FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT lpgmf);
WINGDIAPI BOOL WINAPI wglDescribeLayerPlane(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nBytes,
                                            LPLAYERPLANEDESCRIPTOR plpd);
WINGDIAPI int WINAPI wglSetLayerPaletteEntries(HDC hdc, int iLayerPlane, int iStart, int cEntries,
                                               COLORREF const* pcr);
WINGDIAPI int WINAPI wglGetLayerPaletteEntries(HDC hdc, int iLayerPlane, int iStart, int cEntries, COLORREF* pcr);
WINGDIAPI BOOL WINAPI wglRealizeLayerPalette(HDC hdc, int iLayerPlane, BOOL bRealize);
WINGDIAPI BOOL WINAPI wglSwapLayerBuffers(HDC hdc, UINT fuPlanes);
WINGDIAPI DWORD WINAPI wglSwapMultipleBuffers(UINT n, WGLSWAP const* ps);

#ifdef __cplusplus
}
#endif

// The generic names of the functions above, as windows.h defines them for a
// program built without UNICODE: they are the ANSI functions.
#define GetModuleHandle GetModuleHandleA
// Being macros, these names are replaced wherever they appear, so a class member called
// GetMonitorInfo is renamed too in code that includes this header.
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define CreateWindowEx CreateWindowExA
#define DefWindowProc DefWindowProcA
#define LoadCursor LoadCursorA
#define EnumDisplayDevices EnumDisplayDevicesA
#define EnumDisplaySettings EnumDisplaySettingsA
#define GetMonitorInfo GetMonitorInfoA
#define MAKEINTRESOURCE MAKEINTRESOURCEA
