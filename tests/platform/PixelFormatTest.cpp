// Pixel formats: the table, the classic choice, setting a format once, and
// WGL_ARB_pixel_format with the attribute lists the library builds.

#include "PlatformTest.h"

#include <vector>

namespace {

// Compares what the different routes say about the same table of pixel formats: descriptors,
// integer and float attribute queries, and the two ways of choosing. SetUp loads the extension
// functions while the base fixture's context is current, and the tests share them through the
// members. Attribute lists mostly come from libraryAttributes, go through choose_, and the format
// index that comes back is read again with attribute(). A window keeps the first format it is
// given, so the tests that set or render with another format make a fresh TestWindow and delete
// their own context at the end.
class PlatformPixelFormatTest : public PlatformCurrentContextTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlatformCurrentContextTest::SetUp());
    choose_ = procAddress<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
    attribiv_ = procAddress<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
    attribfv_ = procAddress<PFNWGLGETPIXELFORMATATTRIBFVARBPROC>("wglGetPixelFormatAttribfvARB");
    // The tests call through these pointers without checking them again, so a missing function
    // ends the test here.
    ASSERT_NE(nullptr, choose_);
    ASSERT_NE(nullptr, attribiv_);
    ASSERT_NE(nullptr, attribfv_);
  }
  // A failed query is recorded without ending the test, and the caller then gets -1. Format 0 is
  // passed for WGL_NUMBER_PIXEL_FORMATS_ARB, which describes the whole table and not one format.
  int attribute(int format, int name) const {
    int value = -1;
    EXPECT_TRUE(attribiv_(dc(), format, 0, 1, &name, &value));
    return value;
  }
  // Makes a new context current on the window, with the best format for the attributes.
  void makeCurrentWithBestFormat(std::vector<int> const& asked, TestWindow const& w, HGLRC& rc) {
    int format = 0;
    UINT count = 0;
    ASSERT_TRUE(choose_(dc(), asked.data(), nullptr, 1, &format, &count));
    // Finding nothing still counts as success for choose_, so without this check format could stay
    // 0.
    ASSERT_EQ(1u, count);
    // The index was chosen on the fixture's device context but is set on w, which must not have a
    // different format yet.
    ASSERT_TRUE(setFormatIndex(w.dc(), format));
    // Handed back through a reference because the ASSERT macros need a function that returns void.
    // The caller deletes the context.
    rc = wglCreateContext(w.dc());
    ASSERT_TRUE(wglMakeCurrent(w.dc(), rc));
  }

  PFNWGLCHOOSEPIXELFORMATARBPROC choose_ = nullptr;
  PFNWGLGETPIXELFORMATATTRIBIVARBPROC attribiv_ = nullptr;
  PFNWGLGETPIXELFORMATATTRIBFVARBPROC attribfv_ = nullptr;
};

TEST_F(PlatformPixelFormatTest, DescribePixelFormatAgreesWithTheAttributeQueries) {
  // With no descriptor to fill, the call just returns the highest index that a descriptor can
  // describe; the attribute query below counts the whole table.
  int const count = DescribePixelFormat(dc(), 1, 0, nullptr);
  int const all = attribute(0, WGL_NUMBER_PIXEL_FORMATS_ARB);
  ASSERT_GT(count, 0);
  ASSERT_GT(all, count);
  // The checks below use positions in this list: 0 to 3 are the channels, 4 depth, 5 stencil, 6
  // colour bits, 7 double buffering, 8 window drawing, 9 OpenGL support, 10 acceleration and 11
  // the pixel type. A new name belongs at the end, with the three 12s raised.
  int const names[] = {WGL_RED_BITS_ARB,   WGL_GREEN_BITS_ARB,    WGL_BLUE_BITS_ARB,     WGL_ALPHA_BITS_ARB,
                       WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB,  WGL_COLOR_BITS_ARB,    WGL_DOUBLE_BUFFER_ARB,
                       WGL_DRAW_TO_WINDOW_ARB, WGL_SUPPORT_OPENGL_ARB, WGL_ACCELERATION_ARB, WGL_PIXEL_TYPE_ARB};
  // Without these, a table lacking one of the kinds would pass unnoticed, since the checks in the
  // loop only judge the formats that exist.
  bool sawMultisample = false, sawFloat = false, sawPbufferOnly = false;
  // Format indices start at 1, so the last one is all itself.
  for (int i = 1; i <= all; ++i) {
    SCOPED_TRACE(i);
    int v[12];
    ASSERT_TRUE(attribiv_(dc(), i, 0, 12, names, v));
    float f[12];
    ASSERT_TRUE(attribfv_(dc(), i, 0, 12, names, f));
    for (int k = 0; k < 12; ++k) EXPECT_EQ(float(v[k]), f[k]);
    EXPECT_EQ(v[0] + v[1] + v[2] + v[3], v[6]);  // alpha counts in the colour bits
    EXPECT_EQ(1, v[9]);
    EXPECT_EQ(WGL_FULL_ACCELERATION_ARB, v[10]);
    bool const isFloat = v[11] == WGL_TYPE_RGBA_FLOAT_ARB;
    // Both halves are needed, because a window format may draw to pbuffers as well.
    bool const pbufferOnly = !v[8] && attribute(i, WGL_DRAW_TO_PBUFFER_ARB);
    PIXELFORMATDESCRIPTOR pfd;
    if (i > count) {
      // What a descriptor cannot tell comes after the formats it can.
      EXPECT_TRUE(isFloat || pbufferOnly);
      EXPECT_EQ(0, DescribePixelFormat(dc(), i, sizeof pfd, &pfd));
      EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
      sawFloat = sawFloat || isFloat;
      sawPbufferOnly = sawPbufferOnly || pbufferOnly;
      continue;
    }
    EXPECT_FALSE(isFloat || pbufferOnly);
    // On success the function returns the highest index and not i, hence the comparison with
    // count.
    ASSERT_EQ(count, DescribePixelFormat(dc(), i, sizeof pfd, &pfd));
    EXPECT_EQ(v[0], pfd.cRedBits);
    EXPECT_EQ(v[1], pfd.cGreenBits);
    EXPECT_EQ(v[2], pfd.cBlueBits);
    EXPECT_EQ(v[3], pfd.cAlphaBits);
    EXPECT_EQ(v[4], pfd.cDepthBits);
    EXPECT_EQ(v[5], pfd.cStencilBits);
    EXPECT_EQ(v[6], pfd.cColorBits);
    // Both sides are reduced to a bool first, so a flag bit is not compared with an attribute
    // value.
    EXPECT_EQ(v[7] != 0, (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0);
    EXPECT_TRUE(pfd.dwFlags & PFD_DRAW_TO_WINDOW);
    // Multisampled formats are among those a descriptor describes, although it has no field for
    // their samples.
    sawMultisample = sawMultisample || attribute(i, WGL_SAMPLES_ARB) > 0;
  }
  EXPECT_TRUE(sawMultisample);
  EXPECT_TRUE(sawFloat);
  EXPECT_TRUE(sawPbufferOnly);
  PIXELFORMATDESCRIPTOR pfd;
  // 20 bytes is less than a whole PIXELFORMATDESCRIPTOR, so the size is refused before the valid
  // index can help.
  EXPECT_EQ(0, DescribePixelFormat(dc(), 1, 20, &pfd));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(PlatformPixelFormatTest, ChoosePixelFormatFindsTheClosestPlainFormat) {
  struct Case {
    char const* title;
    // What is asked for; the channel sizes further down are what the chosen format must have.
    int color, redAsked, alpha, depth, stencil;
    bool doubleBuffered;
    int red, green, blue, expectedAlpha, expectedDepth, expectedStencil;
  };
  Case const cases[] = {
      {"RGB8 as the hidden windows ask", 24, 0, 0, 0, 0, false, 8, 8, 8, 0, 0, 0},
      {"RGB8 double buffered", 24, 0, 0, 0, 0, true, 8, 8, 8, 0, 0, 0},
      {"RGBA8 with depth and stencil", 32, 0, 8, 24, 8, true, 8, 8, 8, 8, 24, 8},
      {"a classic 32-bit request with depth", 32, 0, 8, 24, 0, true, 8, 8, 8, 8, 24, 0},
      {"32 colour bits and no alpha bits asked: 8-bit channels", 32, 0, 0, 24, 8, true, 8, 8, 8, 8, 24, 8},
      {"16-bit colour with depth", 16, 0, 0, 16, 0, false, 5, 6, 5, 0, 16, 0},
      {"32-bit depth", 24, 0, 0, 32, 0, false, 8, 8, 8, 0, 32, 0},
      {"alpha is at least what is asked", 24, 0, 8, 0, 0, false, 8, 8, 8, 8, 0, 0},
      {"10-bit channels when asked for", 32, 10, 2, 24, 0, true, 10, 10, 10, 2, 24, 0},
      {"30-bit colour of 10-bit channels", 30, 10, 0, 0, 0, false, 10, 10, 10, 0, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.title);
    PIXELFORMATDESCRIPTOR asked = descriptor(c.color, c.alpha, c.depth, c.stencil, c.doubleBuffered);
    // descriptor() leaves the channel sizes at 0, so this is the only one a case can ask for. With
    // 32 colour bits, red 10 and alpha 2 lead to 10, 10, 10, 2, while red 0 and alpha 8 lead to 8,
    // 8, 8, 8.
    asked.cRedBits = static_cast<BYTE>(c.redAsked);
    int const format = ChoosePixelFormat(dc(), &asked);
    ASSERT_NE(0, format);
    PIXELFORMATDESCRIPTOR pfd;
    ASSERT_NE(0, DescribePixelFormat(dc(), format, sizeof pfd, &pfd));
    EXPECT_EQ(c.red, pfd.cRedBits);
    EXPECT_EQ(c.green, pfd.cGreenBits);
    EXPECT_EQ(c.blue, pfd.cBlueBits);
    EXPECT_EQ(c.expectedAlpha, pfd.cAlphaBits);
    EXPECT_EQ(c.expectedDepth, pfd.cDepthBits);
    EXPECT_EQ(c.expectedStencil, pfd.cStencilBits);
    EXPECT_EQ(c.doubleBuffered, (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0);
    EXPECT_TRUE(pfd.dwFlags & PFD_DRAW_TO_WINDOW);
    EXPECT_EQ(WGL_TYPE_RGBA_ARB, attribute(format, WGL_PIXEL_TYPE_ARB));
    // The descriptor cannot ask for samples, so a multisampled format must not be picked in place
    // of a plain one.
    EXPECT_EQ(0, attribute(format, WGL_SAMPLES_ARB));
  }
  // The same request without the GDI flag finds a format in the first case above, so the flag
  // alone makes this one fail.
  PIXELFORMATDESCRIPTOR gdi = descriptor(24, 0, 0, 0, false);
  gdi.dwFlags |= PFD_SUPPORT_GDI;
  EXPECT_EQ(0, ChoosePixelFormat(dc(), &gdi));
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
  // This descriptor would fail by itself with another code, so the error shows that the missing
  // device context is what gets reported.
  EXPECT_EQ(0, ChoosePixelFormat(nullptr, &gdi));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(PlatformPixelFormatTest, APixelFormatIsSetOncePerWindow) {
  TestWindow w;
  EXPECT_EQ(0, GetPixelFormat(w.dc()));
  PIXELFORMATDESCRIPTOR const rgb = descriptor(24, 0, 0, 0, false);
  PIXELFORMATDESCRIPTOR const rgba = descriptor(32, 8, 24, 8, false);
  int const first = ChoosePixelFormat(w.dc(), &rgb);
  int const second = ChoosePixelFormat(w.dc(), &rgba);
  // Were both choices the same format, the refusal below would not be tested, as setting the same
  // format again is allowed.
  ASSERT_NE(first, second);
  ASSERT_TRUE(SetPixelFormat(w.dc(), first, &rgb));
  EXPECT_EQ(first, GetPixelFormat(w.dc()));
  EXPECT_FALSE(SetPixelFormat(w.dc(), second, &rgba));
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
  EXPECT_TRUE(SetPixelFormat(w.dc(), first, &rgb));  // the same format again changes nothing
  EXPECT_EQ(first, GetPixelFormat(w.dc()));

  TestWindow fresh;
  int const count = DescribePixelFormat(fresh.dc(), 1, 0, nullptr);
  // 0 and -1 lie below the first index, and count + 1 is the first one DescribePixelFormat does
  // not know. Lying past count does not rule a format out by itself: the float formats do too, and
  // AFloatFormatRendersFloatValues sets one on a window.
  for (int bad : {0, -1, count + 1}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SetPixelFormat(fresh.dc(), bad, &rgb));
    EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
  }
  EXPECT_FALSE(SetPixelFormat(nullptr, first, &rgb));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(SwapBuffers(fresh.dc()));  // no format yet
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
}

// The attribute list of the library's WGL_ARB_pixel_format path.
std::vector<int> libraryAttributes(int r, int g, int b, int a, int depth, int stencil, bool floatColor,
                                   bool doubleBuffered, bool pbuffer, int samples) {
  // Colour bits are the sum of all four channels, alpha included, so RGBA16F asks for 64 and RGB10
  // for 30.
  std::vector<int> l = {WGL_SUPPORT_OPENGL_ARB, 1,
                        WGL_ACCELERATION_ARB,   WGL_FULL_ACCELERATION_ARB,
                        WGL_PIXEL_TYPE_ARB,     floatColor ? WGL_TYPE_RGBA_FLOAT_ARB : WGL_TYPE_RGBA_ARB,
                        WGL_COLOR_BITS_ARB,     r + g + b + a,
                        WGL_RED_BITS_ARB,       r,
                        WGL_GREEN_BITS_ARB,     g,
                        WGL_BLUE_BITS_ARB,      b,
                        WGL_ALPHA_BITS_ARB,     a,
                        WGL_DEPTH_BITS_ARB,     depth,
                        WGL_STENCIL_BITS_ARB,   stencil,
                        WGL_DOUBLE_BUFFER_ARB,  doubleBuffered ? 1 : 0};
  if (pbuffer) l.insert(l.end(), {WGL_DRAW_TO_PBUFFER_ARB, 1});
  // Written in both cases: the 0 for a pbuffer rules out window formats, even those that could
  // also draw to pbuffers.
  l.insert(l.end(), {WGL_DRAW_TO_WINDOW_ARB, pbuffer ? 0 : 1});
  // One sample means no multisampling, and then the list says nothing about samples; the chooser
  // has to prefer a plain format unasked.
  if (samples > 1) l.insert(l.end(), {WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, samples});
  l.push_back(0);
  return l;
}

TEST_F(PlatformPixelFormatTest, ChoosePixelFormatARBMatchesExactAndMinimumAttributes) {
  struct Case {
    char const* title;
    int r, g, b, a, depth, stencil;
    bool floatColor, doubleBuffered, pbuffer;
    int samples;
    // When false, the call still succeeds but reports no formats, and colorBits is not looked at.
    bool found;
    int colorBits;  // of the best match
  };
  Case const cases[] = {
      {"R16F", 16, 0, 0, 0, 0, 0, true, true, false, 1, true, 48},
      {"RG16F D24S8", 16, 16, 0, 0, 24, 8, true, true, false, 1, true, 48},
      {"RGBA16F", 16, 16, 16, 16, 0, 0, true, true, false, 1, true, 64},
      {"R32F: no 32-bit float formats", 32, 0, 0, 0, 0, 0, true, true, false, 1, false, 0},
      {"RG32F D24", 32, 32, 0, 0, 24, 0, true, true, false, 1, false, 0},
      {"RGB10", 10, 10, 10, 0, 0, 0, false, true, false, 1, true, 30},
      {"RGBA8 single buffered", 8, 8, 8, 8, 0, 0, false, false, false, 1, true, 32},
      {"RGBA8 four samples", 8, 8, 8, 8, 24, 8, false, true, false, 4, true, 32},
      {"RGBA8 pbuffer", 8, 8, 8, 8, 0, 0, false, false, true, 1, true, 32},
      {"sixteen samples", 8, 8, 8, 8, 0, 0, false, true, false, 16, false, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<int> const asked =
        libraryAttributes(c.r, c.g, c.b, c.a, c.depth, c.stencil, c.floatColor, c.doubleBuffered, c.pbuffer, c.samples);
    // An empty float list, just its closing 0, must work like the null pointer the other tests
    // pass.
    float const none[] = {0};
    int format = 0;
    // Neither of the expected counts, so the function has to write the 0 when nothing matches.
    UINT count = 99;
    ASSERT_TRUE(choose_(dc(), asked.data(), none, 1, &format, &count));
    ASSERT_EQ(c.found ? 1u : 0u, count);
    if (!c.found) continue;
    // Checked exactly because sizes are only minimums: R16F asks for 16 colour bits and RG16F for
    // 32, and the best match for both has 48.
    EXPECT_EQ(c.colorBits, attribute(format, WGL_COLOR_BITS_ARB));
    EXPECT_EQ(c.floatColor ? WGL_TYPE_RGBA_FLOAT_ARB : WGL_TYPE_RGBA_ARB, attribute(format, WGL_PIXEL_TYPE_ARB));
    EXPECT_EQ(c.doubleBuffered ? 1 : 0, attribute(format, WGL_DOUBLE_BUFFER_ARB));
    EXPECT_EQ(c.pbuffer ? 0 : 1, attribute(format, WGL_DRAW_TO_WINDOW_ARB));
    // Sizes may exceed the request, while the pixel type, double buffering and window drawing
    // above must match it.
    EXPECT_GE(attribute(format, WGL_RED_BITS_ARB), c.r);
    EXPECT_GE(attribute(format, WGL_DEPTH_BITS_ARB), c.depth);
    EXPECT_EQ(c.samples > 1 ? c.samples : 0, attribute(format, WGL_SAMPLES_ARB));
  }
}

TEST_F(PlatformPixelFormatTest, ChoosePixelFormatARBListsTheBestFirstAndRefusesBadInput) {
  std::vector<int> const asked = libraryAttributes(8, 8, 8, 0, 0, 0, false, true, false, 1);
  int formats[400];
  UINT count = 0;
  ASSERT_TRUE(choose_(dc(), asked.data(), nullptr, 400, formats, &count));
  // The order check below needs at least two formats to compare.
  ASSERT_GT(count, 1u);
  // 24 is the sum of the three 8-bit channels asked for, so the first format has no spare colour
  // bits, and no depth either.
  EXPECT_EQ(24, attribute(formats[0], WGL_COLOR_BITS_ARB));
  EXPECT_EQ(0, attribute(formats[0], WGL_DEPTH_BITS_ARB));
  // Formats further down may have more colour bits or equally many, but never fewer than the one
  // before.
  for (UINT i = 1; i < count; ++i)
    EXPECT_LE(attribute(formats[i - 1], WGL_COLOR_BITS_ARB), attribute(formats[i], WGL_COLOR_BITS_ARB));

  // An attribute name that is not known fails the whole call; it is not skipped.
  int const unknown[] = {0x7777, 1, 0};
  EXPECT_FALSE(choose_(dc(), unknown, nullptr, 1, formats, &count));
  EXPECT_EQ(DWORD(ERROR_INVALID_DATA), GetLastError());
  EXPECT_FALSE(choose_(nullptr, asked.data(), nullptr, 1, formats, &count));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  int const name = WGL_RED_BITS_ARB;
  int value;
  // The index is meant to lie far past the end of the table, and value is not read after the
  // refusal.
  EXPECT_FALSE(attribiv_(dc(), 100000, 0, 1, &name, &value));
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
}

// What the pixel-format functions are called with below.
struct AttributeCalls {
  HDC dc;
  PFNWGLCHOOSEPIXELFORMATARBPROC choose;
  PFNWGLGETPIXELFORMATATTRIBIVARBPROC attribiv;
  PFNWGLGETPIXELFORMATATTRIBFVARBPROC attribfv;
};

TEST_F(PlatformPixelFormatTest, TheAttributeFunctionsAreCountedAndCanBeMadeToFail) {
  struct Case {
    char const* function;
    // A plain function pointer, which only a lambda without captures converts to. That is why the
    // device context and the functions arrive as an argument.
    BOOL (*call)(AttributeCalls const&);
  };
  Case const cases[] = {
      {"wglChoosePixelFormatARB",
       [](AttributeCalls const& a) {
         int const asked[] = {WGL_SUPPORT_OPENGL_ARB, 1, 0};
         int format = 0;
         UINT count = 0;
         return a.choose(a.dc, asked, nullptr, 1, &format, &count);
       }},
      {"wglGetPixelFormatAttribivARB",
       [](AttributeCalls const& a) {
         int const name = WGL_RED_BITS_ARB;
         int value = 0;
         return a.attribiv(a.dc, 1, 0, 1, &name, &value);
       }},
      {"wglGetPixelFormatAttribfvARB",
       [](AttributeCalls const& a) {
         int const name = WGL_RED_BITS_ARB;
         FLOAT value = 0;
         return a.attribfv(a.dc, 1, 0, 1, &name, &value);
       }},
  };
  AttributeCalls const calls{dc(), choose_, attribiv_, attribfv_};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.function);
    // Also sets the call counts back to zero, so it has to run for each case before the calls that
    // are counted.
    injectOneFailure(c.function);
    EXPECT_FALSE(c.call(calls));
    EXPECT_EQ(kInjectedError, GetLastError());
    EXPECT_TRUE(c.call(calls));  // only the next call was to fail
    // The call that was made to fail counts too: one failure and one success make 2.
    EXPECT_EQ(2u, seams::callCount(c.function));
  }
}

TEST_F(PlatformPixelFormatTest, AFloatFormatRendersFloatValues) {
  TestWindow w;
  HGLRC rc = nullptr;
  // The helper's fatal failures only leave the helper, so the wrapper keeps the test from drawing
  // without the new context.
  ASSERT_NO_FATAL_FAILURE(
      makeCurrentWithBestFormat(libraryAttributes(16, 16, 16, 16, 0, 0, true, false, false, 1), w, rc));
  // Loaded only now, because the answer depends on the context that is current.
  auto const clampColor = procAddress<PFNGLCLAMPCOLORPROC>("glClampColor");
  ASSERT_NE(nullptr, clampColor);
  // Turns clamping off for glReadPixels, so values outside 0 to 1 can come back as they are.
  clampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
  // 2.5 and -1 lie outside the range of a fixed-point buffer, which would give 1 and 0 instead.
  glClearColor(2.5f, -1.0f, 0.25f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  float pixel[4] = {0, 0, 0, 0};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel);
  EXPECT_FLOAT_EQ(2.5f, pixel[0]);
  EXPECT_FLOAT_EQ(-1.0f, pixel[1]);
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  // Deleted here, before w goes out of scope and destroys the window the context was made for.
  EXPECT_TRUE(wglDeleteContext(rc));
}

TEST_F(PlatformPixelFormatTest, AMultisampledFormatRendersAndReadsBack) {
  TestWindow w;
  HGLRC rc = nullptr;
  ASSERT_NO_FATAL_FAILURE(
      makeCurrentWithBestFormat(libraryAttributes(8, 8, 8, 8, 24, 8, false, true, false, 4), w, rc));
  GLint samples = 0;
  // Asks the current drawable itself, and not the format table, how many samples it has.
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(4, samples);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // (7, 7) is the last pixel of the 8 by 8 window, and reading it takes one colour from its four
  // samples.
  EXPECT_EQ((std::array<int, 4>{255, 0, 255, 255}), readPixel(7, 7));
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_TRUE(wglDeleteContext(rc));
}

}  // namespace
