// Until a test uses a seam, the platform layer counts nothing and looks for no
// replacement: the calls below must leave every counter at zero. The first
// seam call arms them, and from then on the same calls are counted and the
// seams act. An executable of its own, so that no other test has armed the
// seams before this one looks.

#include "PlatformTest.h"

#include <string>
#include <vector>

namespace {

// Calls every kind of export a host makes per frame: OpenGL 1.1 calls (among
// them the ones the layer simulates per device), the current-context query
// and a Win32 call.
void makeCalls() {
  glGetError();
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  EXPECT_GT(size, 0);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  EXPECT_NE(0u, texture);
  glDeleteTextures(1, &texture);
  glBegin(GL_POINTS);
  glColor4f(1.f, 0.f, 0.f, 1.f);
  glEnd();
  EXPECT_NE(nullptr, wglGetCurrentContext());
  EXPECT_NE(nullptr, GetModuleHandleA(nullptr));
}

std::vector<std::string> const kCalled = {"glGetError", "glGetIntegerv",        "glGenTextures",   "glDeleteTextures",
                                          "glBegin",    "glColor4f",            "glEnd",           "wglGetCurrentContext",
                                          "GetModuleHandleA"};

TEST(PlatformUnarmedSeams, CallsBeforeAnySeamAreNotCountedAndTheFirstSeamArmsThem) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  makeCalls();
  makeCalls();

  // The first seam call arms the seams; nothing was counted before it.
  for (std::string const& name : kCalled) EXPECT_EQ(0u, seams::callCount(name)) << name;

  makeCalls();
  for (std::string const& name : kCalled) EXPECT_EQ(1u, seams::callCount(name)) << name;

  // Armed, the seams act on the same calls.
  seams::queueGLErrors({GL_INVALID_VALUE});
  EXPECT_EQ(GLenum(GL_INVALID_VALUE), glGetError());
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  seams::setGLInteger(seams::kAllDevices, GL_MAX_TEXTURE_SIZE, 77);
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  EXPECT_EQ(77, size);
  static HGLRC const kReplaced = reinterpret_cast<HGLRC>(std::uintptr_t(0x4711));
  seams::replaceFunction(seams::kAllDevices, "wglGetCurrentContext",
                         reinterpret_cast<void*>(+[]() -> HGLRC { return kReplaced; }));
  EXPECT_EQ(kReplaced, wglGetCurrentContext());
  seams::reset();
  EXPECT_EQ(c.rc, wglGetCurrentContext());
  wglMakeCurrent(nullptr, nullptr);
}

}  // namespace
