// WGL rendering contexts: making current and releasing, the failure rules of
// WGL, deletion, threads, context creation with attributes, and sharing.

#include "PlatformTest.h"

#include <thread>

namespace {

using PlatformContextTest = PlatformTest;

// Alpha is fixed at 1, so pixels read back after a clear are expected to have 255 in the last
// place.
void clearTo(float r, float g, float b) {
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

TEST_F(PlatformContextTest, DrawsIntoTheWindowAndReadsThePixelsBack) {
  TestContext c(0, 0, 16);
  ASSERT_TRUE(c.makeCurrent());
  EXPECT_EQ(c.rc, wglGetCurrentContext());
  EXPECT_EQ(c.window.dc(), wglGetCurrentDC());
  glViewport(0, 0, 16, 16);
  clearTo(0, 0, 1);
  glColor3f(1, 0, 0);
  // No matrix is set, so these are clip coordinates: x from -1 to 0 covers columns 0 to 7 of the
  // 16. Column 2 is therefore red, and column 13 keeps the blue of the clear.
  glBegin(GL_QUADS);  // the left half red
  glVertex2f(-1, -1);
  glVertex2f(0, -1);
  glVertex2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  EXPECT_TRUE(SwapBuffers(c.window.dc()));
  EXPECT_EQ((std::array<int, 4>{255, 0, 0, 255}), readPixel(2, 8));
  EXPECT_EQ((std::array<int, 4>{0, 0, 255, 255}), readPixel(13, 8));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(16, viewport[2]);  // the drawable has the window's client size
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(PlatformContextTest, ReleasingWithNullsAlwaysSucceeds) {
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));  // nothing current
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  EXPECT_TRUE(wglMakeCurrent(c.window.dc(), nullptr));  // a null context releases, whatever the DC
  EXPECT_EQ(nullptr, wglGetCurrentContext());
  EXPECT_EQ(nullptr, wglGetCurrentDC());
}

TEST_F(PlatformContextTest, AFailedMakeCurrentReleasesTheThreadsContext) {
  TestContext c;
  TestContext other;
  TestWindow noFormat;
  TestWindow otherFormat;
  // Needs a format other than the one TestContext uses, because a context can be current only on a
  // device context of its own pixel format.
  ASSERT_NE(0, setChosenFormat(otherFormat.dc(), descriptor(24, 0, 0, 0, true)));
  TestWindow destroyed;
  setRgbaFormat(destroyed.dc());
  // The handle is saved before the window goes, so the case passes a value that was valid once and
  // not a made-up one.
  HDC const destroyedDC = destroyed.dc();
  destroyed.destroy();
  HGLRC deleted = wglCreateContext(other.window.dc());
  ASSERT_TRUE(wglDeleteContext(deleted));

  struct Case {
    char const* title;
    HDC dc;
    HGLRC rc;
    DWORD error;
  };
  Case const cases[] = {
      {"deleted context", c.window.dc(), deleted, ERROR_INVALID_HANDLE},
      {"null device context", nullptr, c.rc, ERROR_INVALID_HANDLE},
      {"destroyed window", destroyedDC, c.rc, ERROR_INVALID_HANDLE},
      {"no pixel format", noFormat.dc(), c.rc, ERROR_INVALID_PIXEL_FORMAT},
      {"another pixel format", otherFormat.dc(), c.rc, ERROR_INVALID_PIXEL_FORMAT},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.title);
    // Another context is made current before each case, so there is something to release. Without
    // it the null checks below would pass even if the failed call released nothing.
    ASSERT_TRUE(other.makeCurrent());
    // Clears the code left by the case before, which could otherwise pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(wglMakeCurrent(k.dc, k.rc));
    EXPECT_EQ(k.error, GetLastError());
    EXPECT_EQ(nullptr, wglGetCurrentContext());
    EXPECT_EQ(nullptr, wglGetCurrentDC());
  }
}

TEST_F(PlatformContextTest, AnInjectedMakeCurrentFailureReleasesToo) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  // The pair itself is valid, so the error can come only from the injection. It covers one call,
  // and the last makeCurrent succeeds again.
  seams::failNextCalls("wglMakeCurrent", 1, ERROR_INVALID_PIXEL_FORMAT);
  EXPECT_FALSE(c.makeCurrent());
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
  EXPECT_EQ(nullptr, wglGetCurrentContext());
  EXPECT_TRUE(c.makeCurrent());
}

TEST_F(PlatformContextTest, AContextCurrentOnAnotherThreadIsBusy) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  BOOL made = TRUE, deleted = TRUE;
  DWORD madeError = 0, deletedError = 0;
  std::thread([&] {
    made = wglMakeCurrent(c.window.dc(), c.rc);
    // The last error belongs to the thread, so it must be read here, right after each call, and
    // carried out through the captured variables.
    madeError = GetLastError();
    deleted = wglDeleteContext(c.rc);
    deletedError = GetLastError();
  }).join();
  EXPECT_FALSE(made);
  EXPECT_EQ(DWORD(ERROR_BUSY), madeError);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(DWORD(ERROR_BUSY), deletedError);
  EXPECT_EQ(c.rc, wglGetCurrentContext());  // still current here
}

TEST_F(PlatformContextTest, AThreadThatEndsLeavesItsContextFree) {
  TestContext c;
  BOOL made = FALSE;
  // The thread ends without releasing the context. If its end did not do so, the call on this
  // thread would find the context busy.
  std::thread([&] { made = c.makeCurrent(); }).join();
  EXPECT_TRUE(made);
  EXPECT_TRUE(c.makeCurrent());
}

TEST_F(PlatformContextTest, DeletingTheCurrentContextReleasesItFirst) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  EXPECT_TRUE(wglDeleteContext(c.rc));
  EXPECT_EQ(nullptr, wglGetCurrentContext());
  // The first deletion took the handle out of use, so a second one fails like any unknown handle.
  EXPECT_FALSE(wglDeleteContext(c.rc));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  // The handle is dead, so c must not be left holding it.
  c.rc = nullptr;
}

TEST_F(PlatformContextTest, TwoThreadsDrawEachWithItsOwnCurrentContext) {
  TestContext a;
  TestContext b;
  std::array<int, 4> pixels[2];
  HGLRC seen[2] = {nullptr, nullptr};
  auto draw = [](TestContext const& c, float red, std::array<int, 4>& pixel, HGLRC& current) {
    // A failed makeCurrent leaves the slot in seen null, which the checks after the joins report.
    if (!c.makeCurrent()) return;
    // Fifty rounds, each finished on the GL side, give the two threads time to overlap. A current
    // context shared between threads would then mix their colours.
    for (int i = 0; i < 50; ++i) {
      clearTo(red, 0, 0);
      glFinish();
    }
    // The pixel and the handle are read before the release, as both need the context to be
    // current.
    pixel = readPixel(4, 4);
    current = wglGetCurrentContext();
    wglMakeCurrent(nullptr, nullptr);
  };
  // std::thread copies its arguments, so the context and the result slots go in as references.
  // They stay alive because both threads are joined in this function.
  std::thread first(draw, std::cref(a), 1.0f, std::ref(pixels[0]), std::ref(seen[0]));
  std::thread second(draw, std::cref(b), 0.0f, std::ref(pixels[1]), std::ref(seen[1]));
  first.join();
  second.join();
  EXPECT_EQ(a.rc, seen[0]);
  EXPECT_EQ(b.rc, seen[1]);
  EXPECT_EQ((std::array<int, 4>{255, 0, 0, 255}), pixels[0]);
  EXPECT_EQ((std::array<int, 4>{0, 0, 0, 255}), pixels[1]);
  EXPECT_EQ(nullptr, wglGetCurrentContext());  // this thread made nothing current
}

TEST_F(PlatformContextTest, CreateContextNeedsADeviceContextWithAPixelFormat) {
  TestWindow w;
  // A window without a pixel format and a null handle are different errors, the same two that
  // dcWithFormat tells apart.
  EXPECT_EQ(nullptr, wglCreateContext(w.dc()));
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
  EXPECT_EQ(nullptr, wglCreateContext(nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(PlatformContextTest, CreateContextAttribsGivesAVersionAtLeastTheOneAskedFor) {
  TestContext c;
  // wglGetProcAddress needs a current context, so this one is made current only to fetch the
  // function.
  ASSERT_TRUE(c.makeCurrent());
  auto const create = procAddress<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
  ASSERT_NE(nullptr, create);
  struct Case {
    char const* title;
    std::vector<int> attributes;
    DWORD error;  // 0: a context
  };
  // Each list is name and value pairs closed by a 0. In the first case the 0 after the minor
  // version name is its value and the last one ends the list.
  Case const cases[] = {
      {"3.0, as the library asks", {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 0, 0}, 0},
      {"no attributes", {0}, 0},
      {"3.2 compatibility profile",
       {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 2, WGL_CONTEXT_PROFILE_MASK_ARB,
        WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB, 0},
       0},
      {"no such version", {WGL_CONTEXT_MAJOR_VERSION_ARB, 9, WGL_CONTEXT_MINOR_VERSION_ARB, 0, 0},
       DWORD(ERROR_INVALID_VERSION_ARB)},
      {"1.6 does not exist", {WGL_CONTEXT_MAJOR_VERSION_ARB, 1, WGL_CONTEXT_MINOR_VERSION_ARB, 6, 0},
       DWORD(ERROR_INVALID_VERSION_ARB)},
      {"bad profile",
       {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3, WGL_CONTEXT_PROFILE_MASK_ARB, 8, 0},
       DWORD(ERROR_INVALID_PROFILE_ARB)},
      {"unknown attribute", {0x1234, 1, 0}, DWORD(ERROR_INVALID_PARAMETER)},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.title);
    SetLastError(0);
    // After the first successful case nothing is current on this thread any more, and the function
    // fetched earlier is still called.
    HGLRC rc = create(c.window.dc(), nullptr, k.attributes.data());
    if (k.error) {
      EXPECT_EQ(nullptr, rc);
      EXPECT_EQ(k.error, GetLastError());
      continue;
    }
    ASSERT_NE(nullptr, rc);
    ASSERT_TRUE(wglMakeCurrent(c.window.dc(), rc));
    std::string const version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
    // Compares the first three characters as text, which works while major and minor have one
    // digit each. The list without attributes starts with 0 and needs just 1.0, and the 3.2 case
    // is held only to 3.0.
    EXPECT_GE(version.substr(0, 3), std::string(k.attributes[0] ? "3.0" : "1.0")) << version;
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(rc));
  }
}

// Objects made in one context of a pair: a texture and a display list.
struct Objects {
  // GL never gives out 0 as the name of a texture or list, so it stands for not made.
  GLuint texture = 0;
  GLuint list = 0;
};

// Works on whichever context is current and leaves the new texture bound there.
Objects makeObjects() {
  Objects o;
  glGenTextures(1, &o.texture);
  // A generated name counts as a texture for glIsTexture only once it has been bound.
  glBindTexture(GL_TEXTURE_2D, o.texture);
  // The four bytes differ, so seesObjects can tell this texel from an empty or foreign one by its
  // first and last byte.
  unsigned char const texel[4] = {10, 20, 30, 40};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  o.list = glGenLists(1);
  glNewList(o.list, GL_COMPILE);
  glEndList();
  // Finishes the upload before the caller switches contexts, since another context may count only
  // on completed changes.
  glFinish();
  return o;
}

bool seesObjects(Objects const& o) {
  // The names are checked first because binding an unused name would create a new, empty texture
  // in the current context. The texel read afterwards proves that the contents are shared and not
  // just the numbers.
  if (!glIsTexture(o.texture) || !glIsList(o.list)) return false;
  glBindTexture(GL_TEXTURE_2D, o.texture);
  unsigned char texel[4] = {0, 0, 0, 0};
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  return texel[0] == 10 && texel[3] == 40;
}

TEST_F(PlatformContextTest, ShareListsSharesTexturesAndDisplayLists) {
  TestContext source;
  TestContext target;
  // Sharing is set up before target has ever been current; afterwards it would be refused, as a
  // later test shows.
  ASSERT_TRUE(wglShareLists(source.rc, target.rc));
  ASSERT_TRUE(source.makeCurrent());
  Objects const o = makeObjects();
  ASSERT_TRUE(target.makeCurrent());
  EXPECT_TRUE(seesObjects(o));
  glDeleteLists(o.list, 1);  // a deletion is seen in the source too
  ASSERT_TRUE(source.makeCurrent());
  EXPECT_FALSE(glIsList(o.list));
}

TEST_F(PlatformContextTest, ContextsThatDoNotShareDoNotSeeEachOthersObjects) {
  TestContext a;
  TestContext b;
  ASSERT_TRUE(a.makeCurrent());
  Objects const o = makeObjects();
  ASSERT_TRUE(b.makeCurrent());
  // b has made no list of its own, so the number means nothing there unless the two contexts
  // share.
  EXPECT_FALSE(glIsList(o.list));
}

TEST_F(PlatformContextTest, SharingIsTransitive) {
  TestContext a;
  TestContext b;
  TestContext c;
  // After this call b and c form one group, and the next brings both into a's. The objects are
  // made in c, which was never paired with a directly, so a sees them only if the whole group
  // moved.
  ASSERT_TRUE(wglShareLists(b.rc, c.rc));  // c joins b
  ASSERT_TRUE(wglShareLists(a.rc, b.rc));  // b, with c, joins a
  ASSERT_TRUE(c.makeCurrent());
  Objects const o = makeObjects();
  ASSERT_TRUE(a.makeCurrent());
  EXPECT_TRUE(seesObjects(o));
  ASSERT_TRUE(b.makeCurrent());
  EXPECT_TRUE(seesObjects(o));
  // c has been current by now, which would normally refuse it as a target. A pair that already
  // shares succeeds all the same.
  EXPECT_TRUE(wglShareLists(a.rc, c.rc));  // already sharing
}

TEST_F(PlatformContextTest, ContextsOfDifferentPixelFormatsShare) {
  TestContext rgba;
  TestWindow w;
  ASSERT_NE(0, setChosenFormat(w.dc(), descriptor(16, 0, 16, 0, true)));
  HGLRC other = wglCreateContext(w.dc());
  // Has to come before other is first made current, because it is the target of the sharing.
  ASSERT_TRUE(wglShareLists(rgba.rc, other));
  ASSERT_TRUE(rgba.makeCurrent());
  Objects const o = makeObjects();
  ASSERT_TRUE(wglMakeCurrent(w.dc(), other));
  EXPECT_TRUE(seesObjects(o));
  // other belongs to the test and is still current here, so the deletion also releases it.
  EXPECT_TRUE(wglDeleteContext(other));
}

TEST_F(PlatformContextTest, ShareListsRefusesATargetThatHasBeenUsed) {
  TestContext source;
  TestContext target;
  // Having been current once is enough, even though the context is released again on the next
  // line.
  ASSERT_TRUE(target.makeCurrent());
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_FALSE(wglShareLists(source.rc, target.rc));
  EXPECT_EQ(DWORD(ERROR_BUSY), GetLastError());
  // The source may have been used: its objects are what the target joins.
  ASSERT_TRUE(source.makeCurrent());
  Objects const o = makeObjects();
  TestContext late;
  ASSERT_TRUE(wglShareLists(source.rc, late.rc));
  ASSERT_TRUE(late.makeCurrent());
  EXPECT_TRUE(seesObjects(o));
}

TEST_F(PlatformContextTest, ShareListsRefusesContextsOfDifferentAdapters) {
  // The devices must be in place before the windows are made, since a window keeps the device it
  // was placed on. Each is 1920 wide, so x = 0, 1920 and 3840 put one window on each. Output 1 of
  // adapter 0 is named DISPLAY2, and output 0 of adapter 1 is DISPLAY11.
  seams::setDisplayDevices(
      {primaryDevice(), seams::makeDisplayDevice(0, 1, 1920, 0), seams::makeDisplayDevice(1, 0, 3840, 0)});
  TestContext first(0, 0);
  TestContext sameAdapter(1920, 0);
  TestContext otherAdapter(3840, 0);
  EXPECT_TRUE(wglShareLists(first.rc, sameAdapter.rc));
  EXPECT_FALSE(wglShareLists(first.rc, otherAdapter.rc));
  EXPECT_EQ(DWORD(ERROR_INVALID_OPERATION), GetLastError());
  // A context of one adapter cannot be current on a window of another.
  EXPECT_TRUE(wglMakeCurrent(sameAdapter.window.dc(), first.rc));
  EXPECT_FALSE(wglMakeCurrent(otherAdapter.window.dc(), first.rc));
  EXPECT_EQ(DWORD(ERROR_INVALID_PIXEL_FORMAT), GetLastError());
}

TEST_F(PlatformContextTest, CreateContextAttribsSharesAtCreation) {
  TestContext source;
  ASSERT_TRUE(source.makeCurrent());
  Objects const o = makeObjects();
  auto const create = procAddress<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
  int const attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 0, 0};
  // source is already in use and holds objects, which is allowed because the new context is the
  // one that joins.
  HGLRC shared = create(source.window.dc(), source.rc, attributes);
  ASSERT_NE(nullptr, shared);
  ASSERT_TRUE(wglMakeCurrent(source.window.dc(), shared));
  EXPECT_TRUE(seesObjects(o));
  EXPECT_TRUE(wglDeleteContext(shared));
}

TEST_F(PlatformContextTest, FontAndLayerFunctionsAreNotImplemented) {
  TestContext c;
  struct Case {
    char const* title;
    // A plain function pointer is enough because the lambdas capture nothing. Each returns true
    // when its call failed, which evens out the different results: a BOOL, a count or a handle.
    bool (*failed)(TestContext const&);
  };
  Case const cases[] = {
      {"wglCopyContext", [](TestContext const& t) { return !wglCopyContext(t.rc, t.rc, 0); }},
      {"wglUseFontBitmapsA", [](TestContext const& t) { return !wglUseFontBitmapsA(t.window.dc(), 0, 1, 1); }},
      {"wglUseFontBitmapsW", [](TestContext const& t) { return !wglUseFontBitmapsW(t.window.dc(), 0, 1, 1); }},
      {"wglUseFontOutlinesA",
       [](TestContext const& t) {
         GLYPHMETRICSFLOAT metrics[1];
         return !wglUseFontOutlinesA(t.window.dc(), 0, 1, 1, 0.0f, 0.1f, 0, metrics);
       }},
      {"wglUseFontOutlinesW",
       [](TestContext const& t) {
         GLYPHMETRICSFLOAT metrics[1];
         return !wglUseFontOutlinesW(t.window.dc(), 0, 1, 1, 0.0f, 0.1f, 0, metrics);
       }},
      {"wglDescribeLayerPlane",
       [](TestContext const& t) {
         LAYERPLANEDESCRIPTOR plane;
         return !wglDescribeLayerPlane(t.window.dc(), 1, 1, sizeof plane, &plane);
       }},
      {"wglSetLayerPaletteEntries",
       [](TestContext const& t) {
         COLORREF const colours[1] = {0};
         return wglSetLayerPaletteEntries(t.window.dc(), 1, 0, 1, colours) == 0;
       }},
      {"wglGetLayerPaletteEntries",
       [](TestContext const& t) {
         COLORREF colours[1] = {0};
         return wglGetLayerPaletteEntries(t.window.dc(), 1, 0, 1, colours) == 0;
       }},
      {"wglRealizeLayerPalette", [](TestContext const& t) { return !wglRealizeLayerPalette(t.window.dc(), 1, TRUE); }},
      {"wglSwapMultipleBuffers", [](TestContext const&) { return wglSwapMultipleBuffers(0, nullptr) == 0; }},
      {"wglCreateLayerContext of an overlay",
       [](TestContext const& t) { return wglCreateLayerContext(t.window.dc(), 1) == nullptr; }},
      {"wglSwapLayerBuffers of the first overlay",
       [](TestContext const& t) { return !wglSwapLayerBuffers(t.window.dc(), WGL_SWAP_MAIN_PLANE << 1); }},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.title);
    // Reset for each case, so a function that fails without setting an error is caught.
    SetLastError(0);
    EXPECT_TRUE(k.failed(c));
    EXPECT_EQ(DWORD(ERROR_CALL_NOT_IMPLEMENTED), GetLastError());
  }
  // The main plane is the window itself.
  HGLRC main = wglCreateLayerContext(c.window.dc(), 0);
  EXPECT_NE(nullptr, main);
  EXPECT_TRUE(wglDeleteContext(main));
  EXPECT_TRUE(wglSwapLayerBuffers(c.window.dc(), WGL_SWAP_MAIN_PLANE));
  // Exactly one: the main plane swap reached the device context, and the refused overlay swap did
  // not count.
  EXPECT_EQ(1u, seams::swapCount(c.window.dc()));
}

}  // namespace
