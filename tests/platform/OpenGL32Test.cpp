// The OpenGL 1.1 and GLU exports: they reach the driver, and a device or a
// test can answer in their place (queued errors, zero texture names,
// replacement functions), with the calls counted.

#include "PlatformTest.h"

#include <GL/glu.h>

#include <fstream>
#include <set>

#include "platform/testing/OpenGL32Sweep.h"

namespace {

using PlatformOpenGL32Test = PlatformTest;

// The test programs select the software rasterizer for themselves, so they
// meet the same formats on a machine with a GPU.
TEST_F(PlatformOpenGL32Test, TheTestsRunOnTheSoftwareRasterizer) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  char const* renderer = reinterpret_cast<char const*>(glGetString(GL_RENDERER));
  ASSERT_NE(nullptr, renderer);
  // Mesa's software rasterizer names itself llvmpipe in GL_RENDERER. The whole string is printed
  // on failure, to show which driver answered instead.
  EXPECT_NE(std::string::npos, std::string(renderer).find("llvmpipe")) << renderer;
}

TEST_F(PlatformOpenGL32Test, QueuedErrorsComeBeforeTheDriversOwn) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  seams::queueGLErrors({GL_INVALID_ENUM, 0x0507});
  glEnable(0xFFFF);  // the driver's own error, reported after the queued ones
  EXPECT_EQ(GLenum(GL_INVALID_ENUM), glGetError());
  EXPECT_EQ(GLenum(0x0507), glGetError());
  // This one is the driver's. The same code was queued first, so if the two had been merged,
  // GL_NO_ERROR would come here already.
  EXPECT_EQ(GLenum(GL_INVALID_ENUM), glGetError());
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// Makes no context, as gluErrorString only maps a code to text. Callers must expect null for codes
// it does not know.
TEST_F(PlatformOpenGL32Test, GluErrorStringHasNoTextForSomeCodes) {
  struct Case {
    GLenum code;
    char const* text;  // null: GLU has none
  };
  Case const cases[] = {
      {GL_NO_ERROR, "no error"},
      {GL_INVALID_ENUM, "invalid enumerant"},
      {GL_OUT_OF_MEMORY, "out of memory"},
      {0x0507, nullptr},
      {0x1234, nullptr},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.code);
    char const* text = reinterpret_cast<char const*>(gluErrorString(k.code));
    if (k.text)
      EXPECT_STREQ(k.text, text);
    else
      EXPECT_EQ(nullptr, text);
  }
}

TEST_F(PlatformOpenGL32Test, GenTexturesCanBeMadeToReturnZero) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  // The 1 counts calls, not names: one call yields zero for both names, and the next reaches the
  // driver again. Starting from 77 proves that the zeros were written.
  seams::failNextCalls("glGenTextures", 1, 0);
  GLuint names[2] = {77, 77};
  glGenTextures(2, names);
  EXPECT_EQ(0u, names[0]);
  EXPECT_EQ(0u, names[1]);
  glGenTextures(2, names);
  EXPECT_NE(0u, names[0]);
  EXPECT_NE(names[0], names[1]);
}

TEST_F(PlatformOpenGL32Test, ReplacementsPerDeviceAndForAllDevicesAndCounts) {
  seams::setDisplayDevices({primaryDevice(), seams::makeDisplayDevice(1, 0, 1920, 0)});
  // Static, because the replacement must convert to a plain function pointer and a lambda that
  // captures cannot.
  static GLuint lastList = 0;
  static int allDevicesCalls = 0;
  seams::replaceFunction(1, "glGenLists", reinterpret_cast<void*>(+[](GLsizei) -> GLuint { return 4711; }));
  seams::replaceFunction(seams::kAllDevices, "glCallList",
                         reinterpret_cast<void*>(+[](GLuint list) {
                           lastList = list;
                           ++allDevicesCalls;
                         }));
  TestContext first(0, 0);
  TestContext second(1920, 0);
  ASSERT_TRUE(second.makeCurrent());
  EXPECT_EQ(4711u, glGenLists(1));
  ASSERT_TRUE(first.makeCurrent());
  // Drops the call made on the second device, so the single glGenLists counted below is the one on
  // the first.
  seams::resetCallCounts();
  GLuint const list = glGenLists(1);
  EXPECT_NE(4711u, list);
  EXPECT_TRUE(glIsList(list));
  glCallList(list);
  // No list need exist under this number, since the replacement takes the call and the driver
  // never sees it. Replaced calls are counted all the same.
  glCallList(list + 1);
  EXPECT_EQ(list + 1, lastList);
  EXPECT_EQ(2, allDevicesCalls);
  EXPECT_EQ(1u, seams::callCount("glGenLists"));
  EXPECT_EQ(2u, seams::callCount("glCallList"));
  EXPECT_EQ(0u, seams::callCount("glEnd"));
  // Null takes the replacement away. The next call runs the driver's own, empty list, so the
  // counter stays at 2 and no error is raised.
  seams::replaceFunction(seams::kAllDevices, "glCallList", nullptr);
  glCallList(list);
  EXPECT_EQ(2, allDevicesCalls);
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(PlatformOpenGL32Test, EveryExportReachesItsTargetWithItsArgumentsUnchanged) {
  namespace sweep = ZYR::platform::sweep;
  std::set<std::string> names;
  for (sweep::Case const& c : sweep::kCases) {
    SCOPED_TRACE(c.name);
    names.insert(c.name);
    seams::resetCallCounts();
    // The fake stands in for the driver while the export is called once, and call() reports
    // whether the check held. It is removed before the next case, and the count must survive that.
    seams::replaceFunction(seams::kAllDevices, c.name, c.fake);
    EXPECT_TRUE(c.call());
    seams::replaceFunction(seams::kAllDevices, c.name, nullptr);
    EXPECT_EQ(1u, seams::callCount(c.name));
  }
  // A set, so a name listed twice in the sweep counts once and cannot hide one that is absent.
  EXPECT_EQ(336u, names.size());
}

TEST_F(PlatformOpenGL32Test, GoldenLinesOfTheGeneratedExports) {
  std::ifstream in(ZYR_GENERATED_DIR "/platform/OpenGL32.cpp");
  ASSERT_TRUE(in.good());
  std::set<std::string> lines;
  // Whole lines are compared, indentation included, but their order is not. The index 117 in the
  // second golden line also pins the place of glGetString in the table of targets.
  for (std::string line; std::getline(in, line);) lines.insert(line);
  char const* const golden[] = {
      "const GLubyte * APIENTRY glGetString(GLenum a0) {",
      "  return reinterpret_cast<const GLubyte *(APIENTRYP)(GLenum)>(::ZYR::platform::detail::gl11Target(117))(a0);",
      "void APIENTRY glCallLists(GLsizei a0, GLenum a1, const void *a2) {",
      "void APIENTRY glAccum(GLenum a0, GLfloat a1) {",
      "    \"glAccum\",",
      "    \"glViewport\",",
  };
  for (char const* g : golden) EXPECT_TRUE(lines.count(g)) << g;
}

}  // namespace
