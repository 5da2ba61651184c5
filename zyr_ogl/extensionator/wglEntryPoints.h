/*
 * Holds the WGL function list as one macro table and expands it once into extern pointer
 * declarations. The table takes the name of a four-argument macro and applies it to each row in
 * row order, so code that includes this header can generate its own per-function text from the
 * same rows. The table stays defined for that purpose, while the macro that forms the declarations
 * is dropped after its single use. The declarations reserve no storage, so several sources can
 * include the header. The handle types in the rows must be known where the table is expanded,
 * which is why the two Windows headers come first.
 */
#pragma once

// The process-wide entry points of the WGL extension functions the library
// knows: one exported global pointer _wcgm<Name> per function wgl<Name>,
// null until the extension manager loads its extension (they are loaded per
// extension, never per device, and never reset).

#include "zyr_ogl/Export.h"

#include <windows.h>
#include <wgl_extensions.h>


// The list, one row per function: the extension's token, the name after
// "wgl", the result and the parameters. Within an extension the rows are in
// the order its loader requests them. Where a WGL document writes BOOL the
// type is int, GLboolean is unsigned char, GLushort unsigned short, HANDLE and
// LPVOID void*; DWORD and the documents' unsigned long stay 32-bit.
#define ZYR_WGL_ENTRY_POINTS(X)                                                                                      \
    X(WGL_3DL_STEREO_CONTROL, SetStereoEmitterState3DL, int, (HDC, unsigned int))                                    \
    X(WGL_ARB_BUFFER_REGION, CreateBufferRegionARB, void*, (HDC, int, unsigned int))                                 \
    X(WGL_ARB_BUFFER_REGION, DeleteBufferRegionARB, void, (void*))                                                   \
    X(WGL_ARB_BUFFER_REGION, RestoreBufferRegionARB, int, (void*, int, int, int, int, int, int))                     \
    X(WGL_ARB_BUFFER_REGION, SaveBufferRegionARB, int, (void*, int, int, int, int))                                  \
    X(WGL_ARB_CREATE_CONTEXT, CreateContextAttribsARB, HGLRC, (HDC, HGLRC, int const*))                              \
    X(WGL_ARB_EXTENSIONS_STRING, GetExtensionsStringARB, char const*, (HDC))                                         \
    X(WGL_ARB_MAKE_CURRENT_READ, GetCurrentReadDCARB, HDC, ())                                                       \
    X(WGL_ARB_MAKE_CURRENT_READ, MakeContextCurrentARB, int, (HDC, HDC, HGLRC))                                      \
    X(WGL_ARB_PBUFFER, CreatePbufferARB, HPBUFFERARB, (HDC, int, int, int, int const*))                              \
    X(WGL_ARB_PBUFFER, DestroyPbufferARB, int, (HPBUFFERARB))                                                        \
    X(WGL_ARB_PBUFFER, GetPbufferDCARB, HDC, (HPBUFFERARB))                                                          \
    X(WGL_ARB_PBUFFER, QueryPbufferARB, int, (HPBUFFERARB, int, int*))                                               \
    X(WGL_ARB_PBUFFER, ReleasePbufferDCARB, int, (HPBUFFERARB, HDC))                                                 \
    X(WGL_ARB_PIXEL_FORMAT, ChoosePixelFormatARB, int, (HDC, int const*, float const*, unsigned int, int*, unsigned int*)) \
    X(WGL_ARB_PIXEL_FORMAT, GetPixelFormatAttribfvARB, int, (HDC, int, int, unsigned int, int const*, float*))       \
    X(WGL_ARB_PIXEL_FORMAT, GetPixelFormatAttribivARB, int, (HDC, int, int, unsigned int, int const*, int*))         \
    X(WGL_ARB_RENDER_TEXTURE, BindTexImageARB, int, (HPBUFFERARB, int))                                              \
    X(WGL_ARB_RENDER_TEXTURE, ReleaseTexImageARB, int, (HPBUFFERARB, int))                                           \
    X(WGL_ARB_RENDER_TEXTURE, SetPbufferAttribARB, int, (HPBUFFERARB, int const*))                                   \
    X(WGL_EXT_DISPLAY_COLOR_TABLE, BindDisplayColorTableEXT, unsigned char, (unsigned short))                        \
    X(WGL_EXT_DISPLAY_COLOR_TABLE, CreateDisplayColorTableEXT, unsigned char, (unsigned short))                      \
    X(WGL_EXT_DISPLAY_COLOR_TABLE, DestroyDisplayColorTableEXT, void, (unsigned short))                              \
    X(WGL_EXT_DISPLAY_COLOR_TABLE, LoadDisplayColorTableEXT, unsigned char, (unsigned short*, unsigned int))         \
    X(WGL_EXT_EXTENSIONS_STRING, GetExtensionsStringEXT, char const*, ())                                            \
    X(WGL_EXT_MAKE_CURRENT_READ, GetCurrentReadDCEXT, HDC, ())                                                       \
    X(WGL_EXT_MAKE_CURRENT_READ, MakeContextCurrentEXT, int, (HDC, HDC, HGLRC))                                      \
    X(WGL_EXT_PBUFFER, CreatePbufferEXT, HPBUFFEREXT, (HDC, int, int, int, int const*))                              \
    X(WGL_EXT_PBUFFER, DestroyPbufferEXT, int, (HPBUFFEREXT))                                                        \
    X(WGL_EXT_PBUFFER, GetPbufferDCEXT, HDC, (HPBUFFEREXT))                                                          \
    X(WGL_EXT_PBUFFER, QueryPbufferEXT, int, (HPBUFFEREXT, int, int*))                                               \
    X(WGL_EXT_PBUFFER, ReleasePbufferDCEXT, int, (HPBUFFEREXT, HDC))                                                 \
    X(WGL_EXT_PIXEL_FORMAT, ChoosePixelFormatEXT, int, (HDC, int const*, float const*, unsigned int, int*, unsigned int*)) \
    X(WGL_EXT_PIXEL_FORMAT, GetPixelFormatAttribfvEXT, int, (HDC, int, int, unsigned int, int*, float*))             \
    X(WGL_EXT_PIXEL_FORMAT, GetPixelFormatAttribivEXT, int, (HDC, int, int, unsigned int, int*, int*))               \
    X(WGL_EXT_SWAP_CONTROL, GetSwapIntervalEXT, int, ())                                                             \
    X(WGL_EXT_SWAP_CONTROL, SwapIntervalEXT, int, (int))                                                             \
    X(WGL_I3D_DIGITAL_VIDEO_CONTROL, GetDigitalVideoParametersI3D, int, (HDC, int, int*))                            \
    X(WGL_I3D_DIGITAL_VIDEO_CONTROL, SetDigitalVideoParametersI3D, int, (HDC, int, int const*))                      \
    X(WGL_I3D_GAMMA, GetGammaTableI3D, int, (HDC, int, unsigned short*, unsigned short*, unsigned short*))           \
    X(WGL_I3D_GAMMA, GetGammaTableParametersI3D, int, (HDC, int, int*))                                              \
    X(WGL_I3D_GAMMA, SetGammaTableI3D, int, (HDC, int, unsigned short const*, unsigned short const*, unsigned short const*)) \
    X(WGL_I3D_GAMMA, SetGammaTableParametersI3D, int, (HDC, int, int const*))                                        \
    X(WGL_I3D_GENLOCK, DisableGenlockI3D, int, (HDC))                                                                \
    X(WGL_I3D_GENLOCK, EnableGenlockI3D, int, (HDC))                                                                 \
    X(WGL_I3D_GENLOCK, GenlockSampleRateI3D, int, (HDC, unsigned int))                                               \
    X(WGL_I3D_GENLOCK, GenlockSourceDelayI3D, int, (HDC, unsigned int))                                              \
    X(WGL_I3D_GENLOCK, GenlockSourceEdgeI3D, int, (HDC, unsigned int))                                               \
    X(WGL_I3D_GENLOCK, GenlockSourceI3D, int, (HDC, unsigned int))                                                   \
    X(WGL_I3D_GENLOCK, GetGenlockSampleRateI3D, int, (HDC, unsigned int*))                                           \
    X(WGL_I3D_GENLOCK, GetGenlockSourceDelayI3D, int, (HDC, unsigned int*))                                          \
    X(WGL_I3D_GENLOCK, GetGenlockSourceEdgeI3D, int, (HDC, unsigned int*))                                           \
    X(WGL_I3D_GENLOCK, GetGenlockSourceI3D, int, (HDC, unsigned int*))                                               \
    X(WGL_I3D_GENLOCK, IsEnabledGenlockI3D, int, (HDC, int*))                                                        \
    X(WGL_I3D_GENLOCK, QueryGenlockMaxSourceDelayI3D, int, (HDC, unsigned int*, unsigned int*))                      \
    X(WGL_I3D_IMAGE_BUFFER, AssociateImageBufferEventsI3D, int, (HDC, void**, void**, DWORD*, unsigned int))         \
    X(WGL_I3D_IMAGE_BUFFER, CreateImageBufferI3D, void*, (HDC, DWORD, unsigned int))                                 \
    X(WGL_I3D_IMAGE_BUFFER, DestroyImageBufferI3D, int, (HDC, void*))                                                \
    X(WGL_I3D_IMAGE_BUFFER, ReleaseImageBufferEventsI3D, int, (HDC, void**, unsigned int))                           \
    X(WGL_I3D_SWAP_FRAME_LOCK, DisableFrameLockI3D, int, ())                                                         \
    X(WGL_I3D_SWAP_FRAME_LOCK, EnableFrameLockI3D, int, ())                                                          \
    X(WGL_I3D_SWAP_FRAME_LOCK, IsEnabledFrameLockI3D, int, (int*))                                                   \
    X(WGL_I3D_SWAP_FRAME_LOCK, QueryFrameLockMasterI3D, int, (int*))                                                 \
    X(WGL_I3D_SWAP_FRAME_USAGE, BeginFrameTrackingI3D, int, ())                                                      \
    X(WGL_I3D_SWAP_FRAME_USAGE, EndFrameTrackingI3D, int, ())                                                        \
    X(WGL_I3D_SWAP_FRAME_USAGE, GetFrameUsageI3D, int, (float*))                                                     \
    X(WGL_I3D_SWAP_FRAME_USAGE, QueryFrameTrackingI3D, int, (DWORD*, DWORD*, float*))                                \
    X(WGL_NV_GPU_AFFINITY, EnumGpusNV, int, (unsigned int, HGPUNV*))                                                 \
    X(WGL_NV_GPU_AFFINITY, EnumGpuDevicesNV, int, (HGPUNV, unsigned int, PGPU_DEVICE))                               \
    X(WGL_NV_GPU_AFFINITY, CreateAffinityDCNV, HDC, (HGPUNV const*))                                                 \
    X(WGL_NV_GPU_AFFINITY, EnumGpusFromAffinityDCNV, int, (HDC, unsigned int, HGPUNV*))                              \
    X(WGL_NV_GPU_AFFINITY, DeleteDCNV, int, (HDC))                                                                   \
    X(WGL_NV_PRESENT_VIDEO, BindVideoDeviceNV, int, (HDC, unsigned int, HVIDEOOUTPUTDEVICENV, int const*))           \
    X(WGL_NV_PRESENT_VIDEO, EnumerateVideoDevicesNV, int, (HDC, HVIDEOOUTPUTDEVICENV*))                              \
    X(WGL_NV_PRESENT_VIDEO, QueryCurrentContextNV, int, (int, int*))                                                 \
    X(WGL_NV_SWAP_GROUP, BindSwapBarrierNV, int, (unsigned int, unsigned int))                                       \
    X(WGL_NV_SWAP_GROUP, JoinSwapGroupNV, int, (HDC, unsigned int))                                                  \
    X(WGL_NV_SWAP_GROUP, QueryFrameCountNV, int, (HDC, unsigned int*))                                               \
    X(WGL_NV_SWAP_GROUP, QueryMaxSwapGroupsNV, int, (HDC, unsigned int*, unsigned int*))                             \
    X(WGL_NV_SWAP_GROUP, QuerySwapGroupNV, int, (HDC, unsigned int*, unsigned int*))                                 \
    X(WGL_NV_SWAP_GROUP, ResetFrameCountNV, int, (HDC))                                                              \
    X(WGL_NV_VERTEX_ARRAY_RANGE, AllocateMemoryNV, void*, (int, float, float, float))                                \
    X(WGL_NV_VERTEX_ARRAY_RANGE, FreeMemoryNV, void, (void*))                                                        \
    X(WGL_NV_VIDEO_OUTPUT, BindVideoImageNV, int, (HPVIDEODEV, HPBUFFERARB, int))                                    \
    X(WGL_NV_VIDEO_OUTPUT, GetVideoDeviceNV, int, (HDC, int, HPVIDEODEV*))                                           \
    X(WGL_NV_VIDEO_OUTPUT, GetVideoInfoNV, int, (HPVIDEODEV, DWORD*, DWORD*))                                        \
    X(WGL_NV_VIDEO_OUTPUT, ReleaseVideoDeviceNV, int, (HPVIDEODEV))                                                  \
    X(WGL_NV_VIDEO_OUTPUT, ReleaseVideoImageNV, int, (HPBUFFERARB, int))                                             \
    X(WGL_NV_VIDEO_OUTPUT, SendPbufferToVideoNV, int, (HPBUFFERARB, int, DWORD*, int))                               \
    X(WGL_OML_SYNC_CONTROL, GetMscRateOML, int, (HDC, int*, int*))                                                   \
    X(WGL_OML_SYNC_CONTROL, GetSyncValuesOML, int, (HDC, INT64*, INT64*, INT64*))                                    \
    X(WGL_OML_SYNC_CONTROL, SwapBuffersMscOML, INT64, (HDC, INT64, INT64, INT64))                                    \
    X(WGL_OML_SYNC_CONTROL, SwapLayerBuffersMscOML, INT64, (HDC, int, INT64, INT64, INT64))                          \
    X(WGL_OML_SYNC_CONTROL, WaitForMscOML, int, (HDC, INT64, INT64, INT64, INT64*, INT64*, INT64*))                  \
    X(WGL_OML_SYNC_CONTROL, WaitForSbcOML, int, (HDC, INT64, INT64*, INT64*, INT64*))

// Turns one row into one declaration: the row with SwapIntervalEXT, int and (int) becomes extern
// ZYR_OGL_API int(*_wcgmSwapIntervalEXT) (int); with the prefix pasted onto the name. The
// parameter list carries its own parentheses in the table, so its commas do not split it into
// further macro arguments, and a function without parameters still passes (). The parentheses
// around the starred name are needed too: without them the row would declare a function returning
// a pointer. The token is not used here, but the macro must accept it because every row passes
// four arguments. The result is set directly before the parenthesis, so it has to be a type that
// can stand there, such as void* or HDC.
#define ZYR_WGL_DECLARE_ENTRY_POINT(token, name, result, params) extern ZYR_OGL_API result(*_wcgm##name) params;
// Every row becomes a declaration at global scope, as no namespace is open here. The semicolon
// comes from the declaring macro, so neither the rows nor this line has one; another macro given
// to the table must likewise bring its own separators. Changing a result or parameter type in a
// row changes the pointer's type for every includer, and a definition that sees this header and
// disagrees with it does not compile. A new row declares a pointer but does not define it, so
// using one that has no definition fails at link time. In the table each row but the last ends in
// a backslash, so a row appended at the end needs one added to the row before it.
ZYR_WGL_ENTRY_POINTS(ZYR_WGL_DECLARE_ENTRY_POINT)
#undef ZYR_WGL_DECLARE_ENTRY_POINT
