// GDI32 pixel formats and SwapBuffers, and WGL_ARB_pixel_format, all over the
// one synthetic table built on the EGL configs.

#include "Internal.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace ZYR::platform::detail {

namespace {

// DescribePixelFormat reports these flags and ChoosePixelFormat filters by them, so what is
// described and what is matched stay in step. PFD_DRAW_TO_BITMAP and PFD_SUPPORT_GDI are not among
// them, so a descriptor that requires either finds no format.
DWORD flagsOf(PixelFormat const& f) {
  DWORD flags = PFD_SUPPORT_OPENGL;
  if (f.window) flags |= PFD_DRAW_TO_WINDOW;
  if (f.doubleBuffer) flags |= PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE;
  return flags;
}

// Exact wants equality, Minimum accepts the requested value or more, Ignored takes no part in the
// choice. A request for 16 depth bits accepts a format with 24, while a request for double
// buffering 0 refuses a format with 1.
enum class Match { Exact, Minimum, Ignored };

// The value of a WGL_ARB_pixel_format attribute of a format, and how a request
// for it is matched; false for an attribute the layer does not know.
bool wglAttribute(PixelFormat const& f, int attribute, int& value, Match& match) {
  // Three switches follow, one per matching rule; an attribute missing from one falls through to
  // the next. When all three miss it, value is left unwritten, so a caller has to test the result
  // before reading it.
  match = Match::Exact;
  switch (attribute) {
    case WGL_DRAW_TO_WINDOW_ARB: value = f.window; return true;
    case WGL_ACCELERATION_ARB: value = WGL_FULL_ACCELERATION_ARB; return true;
    case WGL_DRAW_TO_BITMAP_ARB:
    case WGL_NEED_PALETTE_ARB:
    case WGL_NEED_SYSTEM_PALETTE_ARB:
    case WGL_SWAP_LAYER_BUFFERS_ARB:
    case WGL_SHARE_DEPTH_ARB:
    case WGL_SHARE_STENCIL_ARB:
    case WGL_SHARE_ACCUM_ARB:
    case WGL_SUPPORT_GDI_ARB:
    case WGL_STEREO_ARB:
    case WGL_TRANSPARENT_ARB: value = 0; return true;
    case WGL_SWAP_METHOD_ARB: value = f.doubleBuffer ? WGL_SWAP_EXCHANGE_ARB : WGL_SWAP_UNDEFINED_ARB; return true;
    case WGL_SUPPORT_OPENGL_ARB: value = 1; return true;
    case WGL_DOUBLE_BUFFER_ARB: value = f.doubleBuffer; return true;
    case WGL_PIXEL_TYPE_ARB: value = f.floatColor ? WGL_TYPE_RGBA_FLOAT_ARB : WGL_TYPE_RGBA_ARB; return true;
    case WGL_DRAW_TO_PBUFFER_ARB: value = f.pbuffer; return true;
    // A format without pbuffer support reports 0 here even when its bindRGB is set, because the
    // texture image comes from a pbuffer.
    case WGL_BIND_TO_TEXTURE_RGB_ARB: value = f.pbuffer && f.bindRGB; return true;
    case WGL_BIND_TO_TEXTURE_RGBA_ARB: value = f.pbuffer && f.bindRGBA; return true;
    default: break;
  }
  match = Match::Minimum;
  switch (attribute) {
    // The colour bits count alpha too, so that a request for the sum of all
    // four channels (as for RGBA16F) finds the format.
    case WGL_COLOR_BITS_ARB: value = f.colorBits(); return true;
    case WGL_RED_BITS_ARB: value = f.red; return true;
    case WGL_GREEN_BITS_ARB: value = f.green; return true;
    case WGL_BLUE_BITS_ARB: value = f.blue; return true;
    case WGL_ALPHA_BITS_ARB: value = f.alpha; return true;
    case WGL_DEPTH_BITS_ARB: value = f.depth; return true;
    case WGL_STENCIL_BITS_ARB: value = f.stencil; return true;
    case WGL_SAMPLE_BUFFERS_ARB: value = f.samples > 0 ? 1 : 0; return true;
    case WGL_SAMPLES_ARB: value = f.samples; return true;
    case WGL_NUMBER_OVERLAYS_ARB:
    case WGL_NUMBER_UNDERLAYS_ARB:
    case WGL_ACCUM_BITS_ARB:
    case WGL_ACCUM_RED_BITS_ARB:
    case WGL_ACCUM_GREEN_BITS_ARB:
    case WGL_ACCUM_BLUE_BITS_ARB:
    case WGL_ACCUM_ALPHA_BITS_ARB:
    case WGL_AUX_BUFFERS_ARB: value = 0; return true;
    default: break;
  }
  match = Match::Ignored;
  switch (attribute) {
    // This counts the whole table, while DescribePixelFormat returns describableFormats(), the
    // part a PIXELFORMATDESCRIPTOR can tell.
    case WGL_NUMBER_PIXEL_FORMATS_ARB: value = static_cast<int>(pixelFormats().size()); return true;
    case WGL_BLUE_SHIFT_ARB: value = 0; return true;
    case WGL_GREEN_SHIFT_ARB: value = f.greenShift(); return true;
    case WGL_RED_SHIFT_ARB: value = f.redShift(); return true;
    case WGL_ALPHA_SHIFT_ARB: value = f.alphaShift(); return true;
    case WGL_MAX_PBUFFER_WIDTH_ARB: value = f.pbuffer ? f.maxPbufferWidth : 0; return true;
    case WGL_MAX_PBUFFER_HEIGHT_ARB: value = f.pbuffer ? f.maxPbufferHeight : 0; return true;
    case WGL_MAX_PBUFFER_PIXELS_ARB: value = f.pbuffer ? f.maxPbufferPixels : 0; return true;
    case WGL_TRANSPARENT_RED_VALUE_ARB:
    case WGL_TRANSPARENT_GREEN_VALUE_ARB:
    case WGL_TRANSPARENT_BLUE_VALUE_ARB:
    case WGL_TRANSPARENT_ALPHA_VALUE_ARB:
    case WGL_TRANSPARENT_INDEX_VALUE_ARB: value = 0; return true;
    default: return false;
  }
}

// One requested (attribute, value) pair of wglChoosePixelFormatARB.
struct Request {
  int attribute;
  int value;
};

// Joins the integer and float lists into one, integers first; a null list adds nothing. Float
// values lose their fraction, so 24.0 becomes 24. The result is false as soon as one attribute is
// unknown, which lets choosePixelFormatARB match without testing again.
bool readRequests(int const* ints, FLOAT const* floats, std::vector<Request>& out) {
  // The lists carry no length: the caller must end each with a zero attribute, and a zero as a
  // value does not end it.
  for (; ints && ints[0] != 0; ints += 2) out.push_back({ints[0], ints[1]});
  for (; floats && floats[0] != 0.0f; floats += 2)
    out.push_back({static_cast<int>(floats[0]), static_cast<int>(floats[1])});
  // Whether an attribute is known depends on the attribute alone and not on the format, so a
  // default-constructed format serves for the test.
  PixelFormat probe;
  for (Request const& r : out) {
    int v;
    Match m;
    if (!wglAttribute(probe, r.attribute, v, m)) return false;
  }
  return true;
}

}  // namespace

// Filters the table by the requests, ranks what is left and writes the best format numbers.
// Finding no match is a success with a count of 0. The count is that of the numbers written, so it
// never exceeds nMaxFormats and is 0 when nMaxFormats is 0.
BOOL choosePixelFormatARB(HDC hdc, int const* piAttribIList, FLOAT const* pfAttribFList, UINT nMaxFormats,
                          int* piFormats, UINT* nNumFormats) {
  ZYR_CALL("wglChoosePixelFormatARB");
  // A call reported as failed ends here, before the lock is taken and before any output is
  // written.
  if (call.failed()) return FALSE;
  Lock lock(tables().mutex);
  if (!validDC(hdc)) return FALSE;
  if ((nMaxFormats > 0 && !piFormats) || !nNumFormats) return failWith(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<Request> requests;
  if (!readRequests(piAttribIList, pfAttribFList, requests)) return failWith(ERROR_INVALID_DATA, FALSE);
  // Exact attributes must be equal and minimum ones reached; the closest
  // formats (least surplus in colour, then alpha, depth, stencil and samples) come first.
  using Rank = std::tuple<int, int, int, int, int, int>;
  std::vector<std::pair<Rank, int>> matches;
  auto const& formats = pixelFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    PixelFormat const& f = formats[i];
    bool ok = true;
    for (Request const& r : requests) {
      int v;
      Match m;
      // The result needs no test: readRequests() has already refused unknown attributes, so v and
      // m are set.
      wglAttribute(f, r.attribute, v, m);
      if ((m == Match::Exact && v != r.value) || (m == Match::Minimum && v < r.value)) {
        ok = false;
        break;
      }
    }
    if (!ok) continue;
    // How far a format exceeds the request. With 16 depth bits asked, a format with 24 scores 8;
    // with no depth asked it scores the full 24, so needless buffers push a format back. If an
    // attribute is given twice, both values must be met above but the first one is measured here.
    auto surplus = [&](int attribute, int have) {
      for (Request const& r : requests)
        if (r.attribute == attribute) return have - r.value;
      return have;
    };
    // Tuples compare from left to right, so a smaller colour surplus wins whatever the later
    // fields say. The table index comes last, which makes each rank unique and keeps otherwise
    // equal formats in table order.
    Rank rank{surplus(WGL_COLOR_BITS_ARB, f.colorBits()), surplus(WGL_ALPHA_BITS_ARB, f.alpha),
              surplus(WGL_DEPTH_BITS_ARB, f.depth), surplus(WGL_STENCIL_BITS_ARB, f.stencil),
              surplus(WGL_SAMPLES_ARB, f.samples), static_cast<int>(i)};
    // Format numbers start at 1, as 0 stands for no format, so table index 0 is format 1.
    matches.push_back({rank, static_cast<int>(i) + 1});
  }
  std::sort(matches.begin(), matches.end());
  UINT n = std::min<UINT>(nMaxFormats, static_cast<UINT>(matches.size()));
  for (UINT i = 0; i < n; ++i) piFormats[i] = matches[i].second;
  *nNumFormats = n;
  return TRUE;
}

// Shared body of the integer and float queries, which differ in T. It takes the lock itself, so
// the two callers must not hold up their own work on it beforehand; they just pass their arguments
// on.
template <typename T>
BOOL getPixelFormatAttribs(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, int const* piAttributes,
                           T* values) {
  Lock lock(tables().mutex);
  if (!validDC(hdc)) return FALSE;
  if (iLayerPlane != 0 || (nAttributes > 0 && (!piAttributes || !values)))
    return failWith(ERROR_INVALID_PARAMETER, FALSE);
  PixelFormat const* f = pixelFormat(iPixelFormat);
  // The number of formats is the same whichever format is named, so this query works with an
  // invalid number such as 0, provided it is the sole attribute asked for.
  bool onlyCount = nAttributes == 1 && piAttributes[0] == WGL_NUMBER_PIXEL_FORMATS_ARB;
  if (!f && !onlyCount) return failWith(ERROR_INVALID_PIXEL_FORMAT, FALSE);
  // Without a valid format only the count query gets this far, and any entry can answer it; the
  // table must have at least one.
  PixelFormat const& format = f ? *f : pixelFormats().front();
  // Values are gathered here first, so an unknown attribute halfway through the list leaves the
  // caller's array untouched.
  std::vector<T> out(nAttributes);
  for (UINT i = 0; i < nAttributes; ++i) {
    int v;
    Match m;
    if (!wglAttribute(format, piAttributes[i], v, m)) return failWith(ERROR_INVALID_DATA, FALSE);
    out[i] = static_cast<T>(v);
  }
  std::copy(out.begin(), out.end(), values);
  return TRUE;
}

BOOL getPixelFormatAttribivARB(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, int const* piAttributes,
                               int* piValues) {
  ZYR_CALL("wglGetPixelFormatAttribivARB");
  if (call.failed()) return FALSE;
  return getPixelFormatAttribs(hdc, iPixelFormat, iLayerPlane, nAttributes, piAttributes, piValues);
}

BOOL getPixelFormatAttribfvARB(HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, int const* piAttributes,
                               FLOAT* pfValues) {
  ZYR_CALL("wglGetPixelFormatAttribfvARB");
  if (call.failed()) return FALSE;
  return getPixelFormatAttribs(hdc, iPixelFormat, iLayerPlane, nAttributes, piAttributes, pfValues);
}

}  // namespace ZYR::platform::detail

using namespace ZYR::platform::detail;

extern "C" {

// Goes through the describable formats and keeps the one with the smallest rank. The result is a
// 1-based number, or 0 when the required flags or the pixel type rule out every format. Nothing is
// set on the device context; that is left to SetPixelFormat.
int WINAPI ChoosePixelFormat(HDC hdc, PIXELFORMATDESCRIPTOR const* ppfd) {
  ZYR_ENTRY(ChoosePixelFormat, 0, hdc, ppfd);
  Lock lock(tables().mutex);
  if (!validDC(hdc)) return 0;
  if (!ppfd || ppfd->nSize != sizeof(PIXELFORMATDESCRIPTOR)) return failWith(ERROR_INVALID_PARAMETER, 0);
  // The flags asked for must be present; channels wider than 8 bits only when
  // asked for (a 24- or 32-bit request gets 8-bit channels, as from a Windows
  // driver); buffering is a preference; then the closest colour bits (with at
  // least the alpha asked for), depth and stencil. Only the formats a
  // descriptor can tell take part, and not the multisampled ones.
  DWORD const required =
      ppfd->dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL);
  bool const dontCareBuffering = (ppfd->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
  bool const wantDouble = (ppfd->dwFlags & PFD_DOUBLEBUFFER) != 0;
  bool const dontCareDepth = (ppfd->dwFlags & PFD_DEPTH_DONTCARE) != 0;
  // A total above 32 or a single channel above 8 counts as asking for wide channels: cColorBits 64
  // does, cColorBits 32 with 8 bits in each channel does not.
  bool const wideAsked = ppfd->cColorBits > 32 || std::max({ppfd->cRedBits, ppfd->cGreenBits, ppfd->cBlueBits,
                                                             ppfd->cAlphaBits}) > 8;
  // How far the channels are from the widths asked for; a width of 0 asks for none in particular.
  auto channelDiff = [ppfd](PixelFormat const& f) {
    int diff = 0;
    // With 8 bits asked for red, green and blue, a format with 10 in each differs by 6. With all
    // three left at 0 the result is 0 and the total colour bits decide. Alpha is left out because
    // it has its own places in the rank.
    for (auto [have, asked] : {std::pair<int, int>{f.red, ppfd->cRedBits}, {f.green, ppfd->cGreenBits},
                               {f.blue, ppfd->cBlueBits}})
      if (asked != 0) diff += std::abs(have - asked);
    return diff;
  };
  using Rank = std::tuple<int, int, int, int, int, int, int, int, int, int>;
  // Holds a meaningful value only once chosen is not 0.
  Rank best{};
  int chosen = 0;
  auto const& formats = pixelFormats();
  for (int i = 0; i < describableFormats(); ++i) {
    PixelFormat const& f = formats[i];
    // A pixel type other than RGBA skips every format, so such a request ends with 0 and
    // ERROR_INVALID_PIXEL_FORMAT.
    if (f.samples > 0 || ppfd->iPixelType != PFD_TYPE_RGBA) continue;
    if ((flagsOf(f) & required) != required) continue;
    bool const wide = std::max({f.red, f.green, f.blue, f.alpha}) > 8;
    // Colour bits include alpha: a format with four 8-bit channels counts 32, so it is 8 away from
    // a request for 24 and 0 away from one for 32.
    int colorDiff = std::abs(f.colorBits() - ppfd->cColorBits);
    // An earlier field outweighs all later ones, and the fields express preferences, so a format
    // short of depth can still win when nothing better exists. Falling short is ranked before
    // distance: with 24 depth bits asked, 16 gives (1, 8) and 32 gives (0, 8), so 32 comes first.
    Rank rank{wide && !wideAsked ? 1 : 0,
              (!dontCareBuffering && f.doubleBuffer != wantDouble) ? 1 : 0,
              f.alpha < ppfd->cAlphaBits ? 1 : 0,
              channelDiff(f),
              colorDiff,
              dontCareDepth ? 0 : (f.depth < ppfd->cDepthBits ? 1 : 0),
              dontCareDepth ? 0 : std::abs(f.depth - ppfd->cDepthBits),
              f.stencil < ppfd->cStencilBits ? 1 : 0,
              std::abs(f.stencil - ppfd->cStencilBits),
              std::abs(f.alpha - ppfd->cAlphaBits)};
    // The strict comparison keeps the earlier format when two ranks are equal, so table order
    // settles ties.
    if (chosen == 0 || rank < best) {
      best = rank;
      chosen = i + 1;
    }
  }
  if (chosen == 0) setError(ERROR_INVALID_PIXEL_FORMAT);
  return chosen;
}

// Returns the number of describable formats on success too, not just for a null descriptor. The
// answer is built in a local copy, so a failed call leaves the caller's descriptor unchanged.
int WINAPI DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd) {
  ZYR_ENTRY(DescribePixelFormat, 0, hdc, iPixelFormat, nBytes, ppfd);
  Lock lock(tables().mutex);
  if (!validDC(hdc)) return 0;
  int const count = describableFormats();
  if (ppfd == nullptr) return count;  // asks only for the number of formats
  // Formats past count can be reached through the ARB functions but have no descriptor, so their
  // numbers are refused here although the table holds them.
  PixelFormat const* f = iPixelFormat <= count ? pixelFormat(iPixelFormat) : nullptr;
  if (!f) return failWith(ERROR_INVALID_PIXEL_FORMAT, 0);
  if (nBytes < sizeof(PIXELFORMATDESCRIPTOR)) return failWith(ERROR_INVALID_PARAMETER, 0);
  PIXELFORMATDESCRIPTOR d;
  // The fields not assigned below, such as the accumulation and auxiliary buffers and the blue
  // shift, must read as 0.
  std::memset(&d, 0, sizeof d);
  d.nSize = sizeof d;
  d.nVersion = 1;
  d.dwFlags = flagsOf(*f);
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = static_cast<BYTE>(f->colorBits());
  d.cRedBits = static_cast<BYTE>(f->red);
  d.cRedShift = static_cast<BYTE>(f->redShift());
  d.cGreenBits = static_cast<BYTE>(f->green);
  d.cGreenShift = static_cast<BYTE>(f->greenShift());
  d.cBlueBits = static_cast<BYTE>(f->blue);
  d.cAlphaBits = static_cast<BYTE>(f->alpha);
  d.cAlphaShift = static_cast<BYTE>(f->alphaShift());
  d.cDepthBits = static_cast<BYTE>(f->depth);
  d.cStencilBits = static_cast<BYTE>(f->stencil);
  d.iLayerType = PFD_MAIN_PLANE;
  *ppfd = d;
  return count;
}

int WINAPI GetPixelFormat(HDC hdc) {
  ZYR_ENTRY(GetPixelFormat, 0, hdc);
  Lock lock(tables().mutex);
  DeviceContext* dc = validDC(hdc);
  if (!dc) return 0;
  if (dc->format == 0) setError(ERROR_INVALID_PIXEL_FORMAT);
  return dc->format;
}

// The number alone decides and ppfd is not read. The number is looked up in the whole table, so a
// format from wglChoosePixelFormatARB that DescribePixelFormat refuses can still be set.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, PIXELFORMATDESCRIPTOR const* ppfd) {
  ZYR_ENTRY(SetPixelFormat, FALSE, hdc, format, ppfd);
  Lock lock(tables().mutex);
  DeviceContext* dc = validDC(hdc);
  if (!dc) return FALSE;
  PixelFormat const* f = pixelFormat(format);
  // A window's pixel format is set once; setting the same one again changes nothing.
  if (!f || (dc->format != 0 && dc->format != format) || (dc->window && !f->window))
    return failWith(ERROR_INVALID_PIXEL_FORMAT, FALSE);
  // Returning before createSurface() keeps a repeated call from making a second surface for the
  // same device context.
  if (dc->format == format) return TRUE;
  // The format is recorded only after the surface exists, so after a failure it is still 0 and the
  // call can be made again.
  if (!createSurface(*dc, *f)) return FALSE;
  dc->format = format;
  return TRUE;
}

BOOL WINAPI SwapBuffers(HDC hdc) {
  ZYR_ENTRY(SwapBuffers, FALSE, hdc);
  Lock lock(tables().mutex);
  DeviceContext* dc = dcWithFormat(hdc);
  if (!dc) return FALSE;
  // Counted even when the drawable is not current on this thread; testing::swapCount() reads this
  // number.
  ++dc->swaps;
  // A pbuffer has one colour buffer, so a swap only completes the rendering
  // when the drawable is current here.
  if (current().dc == hdc && current().context != nullptr) {
    static auto const flush = driverFunction<void (*)()>("glFlush");
    if (flush) flush();
  }
  return TRUE;
}

}  // extern "C"
