// WGL_ARB_pbuffer and WGL_ARB_render_texture: a pbuffer is a drawable of its
// own, and its colour buffer can fill a texture of the current context.

#include "PlatformTest.h"

#include <algorithm>
#include <cstdint>

namespace {

// Takes pbuffers from creation to destruction through the WGL extension functions and checks
// refusals by their error codes. SetUp needs the base fixture's current context, since
// wglGetProcAddress answers from it, and then picks one RGBA format that draws to pbuffers and
// binds as a texture. The tests hand that format and the window's device context to create_, and
// the handle that comes back to the other functions. Tests that render give the pbuffer a context
// of its own, so they have to watch which context is current at each step.
class PlatformPbufferTest : public PlatformCurrentContextTest {
protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function, so the wrapper is what
    // stops this one from loading functions without a context.
    ASSERT_NO_FATAL_FAILURE(PlatformCurrentContextTest::SetUp());
    choose_ = procAddress<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
    create_ = procAddress<PFNWGLCREATEPBUFFERARBPROC>("wglCreatePbufferARB");
    getDC_ = procAddress<PFNWGLGETPBUFFERDCARBPROC>("wglGetPbufferDCARB");
    releaseDC_ = procAddress<PFNWGLRELEASEPBUFFERDCARBPROC>("wglReleasePbufferDCARB");
    destroy_ = procAddress<PFNWGLDESTROYPBUFFERARBPROC>("wglDestroyPbufferARB");
    query_ = procAddress<PFNWGLQUERYPBUFFERARBPROC>("wglQueryPbufferARB");
    bind_ = procAddress<PFNWGLBINDTEXIMAGEARBPROC>("wglBindTexImageARB");
    release_ = procAddress<PFNWGLRELEASETEXIMAGEARBPROC>("wglReleaseTexImageARB");
    setAttrib_ = procAddress<PFNWGLSETPBUFFERATTRIBARBPROC>("wglSetPbufferAttribARB");
    int const asked[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_BIND_TO_TEXTURE_RGBA_ARB, 1, WGL_RED_BITS_ARB, 8,
                         WGL_ALPHA_BITS_ARB, 8, WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB, 0};
    UINT count = 0;
    // The call can succeed with no match at all, so the count is checked as well. The list holds
    // name and value pairs and ends with a single 0.
    ASSERT_TRUE(choose_(dc(), asked, nullptr, 1, &format_, &count));
    ASSERT_EQ(1u, count);
  }

  int format_ = 0;
  PFNWGLCHOOSEPIXELFORMATARBPROC choose_ = nullptr;
  PFNWGLCREATEPBUFFERARBPROC create_ = nullptr;
  PFNWGLGETPBUFFERDCARBPROC getDC_ = nullptr;
  PFNWGLRELEASEPBUFFERDCARBPROC releaseDC_ = nullptr;
  PFNWGLDESTROYPBUFFERARBPROC destroy_ = nullptr;
  PFNWGLQUERYPBUFFERARBPROC query_ = nullptr;
  PFNWGLBINDTEXIMAGEARBPROC bind_ = nullptr;
  PFNWGLRELEASETEXIMAGEARBPROC release_ = nullptr;
  PFNWGLSETPBUFFERATTRIBARBPROC setAttrib_ = nullptr;
};

TEST_F(PlatformPbufferTest, APbufferIsADrawableWithADeviceContext) {
  int const attributes[] = {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, WGL_TEXTURE_TARGET_ARB, WGL_TEXTURE_2D_ARB,
                            0};
  // Width and height differ, so a query that swapped the two would be noticed.
  HPBUFFERARB pb = create_(dc(), format_, 32, 16, attributes);
  ASSERT_NE(nullptr, pb);
  int width = 0, height = 0, target = 0;
  EXPECT_TRUE(query_(pb, WGL_PBUFFER_WIDTH_ARB, &width));
  EXPECT_TRUE(query_(pb, WGL_PBUFFER_HEIGHT_ARB, &height));
  EXPECT_TRUE(query_(pb, WGL_TEXTURE_TARGET_ARB, &target));
  EXPECT_EQ(32, width);
  EXPECT_EQ(16, height);
  EXPECT_EQ(WGL_TEXTURE_2D_ARB, target);
  HDC pbufferDC = getDC_(pb);
  ASSERT_NE(nullptr, pbufferDC);
  EXPECT_EQ(format_, GetPixelFormat(pbufferDC));
  HGLRC rc = wglCreateContext(pbufferDC);
  // The lists are shared before the new context has been current, while it has no objects of its
  // own yet.
  ASSERT_TRUE(wglShareLists(context_->rc, rc));
  ASSERT_TRUE(wglMakeCurrent(pbufferDC, rc));
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // (31, 15) is the last pixel of 32 by 16, so the clear must have reached the far corner.
  EXPECT_EQ((std::array<int, 4>{0, 255, 0, 255}), readPixel(31, 15));
  // Completes the clear before another context reads the colour buffer.
  glFinish();

  // Its colour buffer fills the texture bound in the window's context.
  ASSERT_TRUE(context_->makeCurrent());
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Fills whichever texture is bound to GL_TEXTURE_2D, so glBindTexture has to come first.
  ASSERT_TRUE(bind_(pb, WGL_FRONT_LEFT_ARB));
  unsigned char texels[32 * 16 * 4] = {0};
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  EXPECT_EQ(0, texels[0]);
  // The array starts as zeros, so only the 255s prove that it was filled: byte 1 is the first
  // texel's green, and byte 2047, the last of 32 * 16 * 4, is the last texel's alpha.
  EXPECT_EQ(255, texels[1]);
  EXPECT_EQ(255, texels[sizeof texels - 1]);
  EXPECT_EQ(GLint(texture), [] {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
  }());
  EXPECT_FALSE(bind_(pb, WGL_FRONT_LEFT_ARB));  // bound already
  EXPECT_EQ(DWORD(ERROR_INVALID_OPERATION), GetLastError());
  EXPECT_TRUE(release_(pb, WGL_FRONT_LEFT_ARB));
  // The first release ended the binding, so there is nothing left to release.
  EXPECT_FALSE(release_(pb, WGL_FRONT_LEFT_ARB));
  int const level[] = {WGL_MIPMAP_LEVEL_ARB, 1, 0};
  EXPECT_TRUE(setAttrib_(pb, level));
  int mipmap = -1;
  EXPECT_TRUE(query_(pb, WGL_MIPMAP_LEVEL_ARB, &mipmap));
  EXPECT_EQ(1, mipmap);

  // The window's context is current here, so rc can be deleted; the device context goes back
  // before its pbuffer is destroyed.
  EXPECT_TRUE(wglDeleteContext(rc));
  EXPECT_EQ(1, releaseDC_(pb, pbufferDC));
  EXPECT_TRUE(destroy_(pb));
  EXPECT_FALSE(destroy_(pb));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  // The old device context no longer has a pixel format once its pbuffer is gone.
  EXPECT_EQ(0, GetPixelFormat(pbufferDC));
}

TEST_F(PlatformPbufferTest, CreationChecksItsArguments) {
  struct Case {
    char const* title;
    int format;
    int width;
    // Passed as a bare pointer, so each list must carry its own closing 0; {0} is a list without
    // attributes.
    std::vector<int> attributes;
    DWORD error;
  };
  // The format TestContext set on the window, chosen without asking for texture binding.
  int const windowOnly = GetPixelFormat(dc());
  Case const cases[] = {
      {"no such format", 0, 8, {0}, DWORD(ERROR_INVALID_PIXEL_FORMAT)},
      {"zero width", format_, 0, {0}, DWORD(ERROR_INVALID_DATA)},
      {"texture format without a target", format_, 8, {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, 0},
       DWORD(ERROR_INVALID_DATA)},
      {"unknown attribute", format_, 8, {0x7777, 1, 0}, DWORD(ERROR_INVALID_DATA)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(nullptr, create_(dc(), c.format, c.width, 8, c.attributes.data()));
    EXPECT_EQ(c.error, GetLastError());
  }
  // A window format that also draws to pbuffers is fine, but it binds as no texture.
  HPBUFFERARB pb = create_(dc(), windowOnly, 8, 8, nullptr);
  ASSERT_NE(nullptr, pb);
  EXPECT_FALSE(bind_(pb, WGL_FRONT_LEFT_ARB));
  EXPECT_EQ(DWORD(ERROR_INVALID_OPERATION), GetLastError());
  EXPECT_FALSE(bind_(pb, WGL_AUX0_ARB));  // there are no auxiliary buffers
  EXPECT_TRUE(destroy_(pb));
}

TEST_F(PlatformPbufferTest, SizesBeyondTheLimitsAreRefusedOrClampedToThem) {
  auto const attribiv = procAddress<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
  ASSERT_NE(nullptr, attribiv);
  int const names[] = {WGL_MAX_PBUFFER_WIDTH_ARB, WGL_MAX_PBUFFER_HEIGHT_ARB, WGL_MAX_PBUFFER_PIXELS_ARB};
  int limits[3] = {0, 0, 0};
  ASSERT_TRUE(attribiv(dc(), format_, 0, 3, names, limits));
  int const maxWidth = limits[0], maxHeight = limits[1], maxPixels = limits[2];
  ASSERT_GT(maxWidth, 0);
  ASSERT_GT(maxHeight, 0);
  ASSERT_GT(maxPixels, 0);
  // Multiplied in 64 bits, because two limits of 65536 would already overflow an int.
  ASSERT_LE(int64_t(maxPixels), int64_t(maxWidth) * maxHeight);
  // The largest pbuffer within the limits for a size asked for, as LARGEST gives it.
  auto largest = [&](int width, int height) {
    width = std::min(width, maxWidth);
    height = std::min(height, maxHeight);
    // After both sides are clamped, the height gives way until the area fits. With limits of 4096
    // by 4096 and 4194304 pixels, 100000 by 100000 becomes 4096 by 4096 and then 4096 by 1024.
    return std::array<int, 2>{width, int(std::min<int64_t>(height, maxPixels / width))};
  };

  struct Case {
    char const* title;
    int width, height;
    bool largest;
    bool created;
  };
  Case const cases[] = {
      {"within the limits", 64, 32, false, true},
      {"the widest, one row", maxWidth, 1, false, true},
      {"one column wider than the limit", maxWidth + 1, 8, false, false},
      {"one row taller than the limit", 8, maxHeight + 1, false, false},
      {"100000 by 100000", 100000, 100000, false, false},
      {"100000 by 100000, the largest within the limits", 100000, 100000, true, true},
      {"wider than the limit, the largest", maxWidth + 100, 16, true, true},
      {"within the limits, the largest: as asked", 40, 24, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.title);
    int const attributes[] = {WGL_PBUFFER_LARGEST_ARB, c.largest ? 1 : 0, 0};
    // Several refused cases follow each other with the same error, so a code left over from the
    // last one must not pass for this one.
    SetLastError(0);
    HPBUFFERARB pb = create_(dc(), format_, c.width, c.height, attributes);
    if (!c.created) {
      EXPECT_EQ(nullptr, pb);
      EXPECT_EQ(DWORD(ERROR_NO_SYSTEM_RESOURCES), GetLastError());
      continue;
    }
    ASSERT_NE(nullptr, pb);
    // Serves the cases without LARGEST too: a size within the limits comes out unchanged, as 64 by
    // 32 does.
    std::array<int, 2> const expected = largest(c.width, c.height);
    std::array<int, 2> size{0, 0};
    EXPECT_TRUE(query_(pb, WGL_PBUFFER_WIDTH_ARB, &size[0]));
    EXPECT_TRUE(query_(pb, WGL_PBUFFER_HEIGHT_ARB, &size[1]));
    EXPECT_EQ(expected, size);
    EXPECT_TRUE(destroy_(pb));
  }
}

TEST_F(PlatformPbufferTest, TheReportedSizeIsTheDrawablesSize) {
  int const attributes[] = {WGL_PBUFFER_LARGEST_ARB, 1, 0};
  // Asks for 1048576 columns but lets the size shrink, so everything below goes by the queried
  // width and height.
  HPBUFFERARB pb = create_(dc(), format_, 1 << 20, 16, attributes);
  ASSERT_NE(nullptr, pb);
  int width = 0, height = 0;
  ASSERT_TRUE(query_(pb, WGL_PBUFFER_WIDTH_ARB, &width));
  ASSERT_TRUE(query_(pb, WGL_PBUFFER_HEIGHT_ARB, &height));
  HDC const pbufferDC = getDC_(pb);
  HGLRC rc = wglCreateContext(pbufferDC);
  ASSERT_TRUE(wglMakeCurrent(pbufferDC, rc));
  GLint viewport[4] = {0, 0, 0, 0};
  // A context's viewport takes the size of the drawable it is first made current on, which gives a
  // second source for the size.
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(width, viewport[2]);
  EXPECT_EQ(height, viewport[3]);
  // The last column is there to draw in and read back.
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ((std::array<int, 4>{255, 0, 255, 255}), readPixel(width - 1, height - 1));
  // The context is released before it is deleted, and deleted before the pbuffer it drew to.
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_TRUE(wglDeleteContext(rc));
  EXPECT_TRUE(destroy_(pb));
}

}  // namespace
