// wglGetProcAddress: per calling thread's current context, per device, from
// the device's version and extension strings, with the seams' hidden and
// replaced entry points; and the WGL extensions behind it.

#include "PlatformTest.h"

#include <map>
#include <sstream>

namespace {

using PlatformProcAddressTest = PlatformTest;

// Asks wglGetProcAddress for names under different conditions and checks which ones it hands out.
// The answer depends on the current context and on the version and extension strings of its
// device, so each test arranges those first and makes the context current before it asks. This
// function reduces the answer to yes or no; where a test also calls the function, it uses
// procAddress. Changes made through the seams are kept per device and last until the fixture
// resets them around the next test.
bool offered(char const* name) { return wglGetProcAddress(name) != nullptr; }

TEST_F(PlatformProcAddressTest, NullWithoutACurrentContext) {
  // An OpenGL function and two WGL ones, including the one that lists the extensions: none of them
  // is handed out before a context is current.
  for (char const* name : {"glActiveTexture", "wglChoosePixelFormatARB", "wglGetExtensionsStringARB"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the error cannot be left over from the one before.
    SetLastError(0);
    EXPECT_EQ(nullptr, wglGetProcAddress(name));
    EXPECT_EQ(DWORD(ERROR_PROC_NOT_FOUND), GetLastError());
  }
}

TEST_F(PlatformProcAddressTest, TheDriversEntryPointsForWhatTheDeviceOffers) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  EXPECT_TRUE(offered("glActiveTexture"));
  EXPECT_TRUE(offered("glGenFramebuffersEXT"));
  EXPECT_TRUE(offered("glDispatchCompute"));  // OpenGL 4.3, below the driver's 4.5
  EXPECT_FALSE(offered("glFooBarXYZ"));       // EGL would hand out a stub
  EXPECT_FALSE(offered("glBegin"));           // OpenGL 1.1 is exported, not handed out
  EXPECT_FALSE(offered("wglFooBarXYZ"));
  EXPECT_FALSE(offered(""));
  EXPECT_EQ(nullptr, wglGetProcAddress(nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());

  // What is handed out really works.
  auto const genBuffers = procAddress<PFNGLGENBUFFERSPROC>("glGenBuffers");
  ASSERT_NE(nullptr, genBuffers);
  // Starts at 0, which glGenBuffers does not hand out, so another value shows that the call
  // reached a working function.
  GLuint buffer = 0;
  genBuffers(1, &buffer);
  EXPECT_NE(0u, buffer);
}

TEST_F(PlatformProcAddressTest, TheDevicesVersionAndExtensionsDecide) {
  struct Case {
    char const* title;
    char const* version;  // null: glGetString answers null
    char const* extensions;
    // Whether each name must be offered under the strings of this case.
    std::map<std::string, bool> names;
  };
  // A core name follows the version and a suffixed one its extension. OpenGL 2.1 covers
  // glCreateShader from 2.0 but not glBindBufferBase from 3.0, while GL_ARB_framebuffer_object
  // brings glFramebufferTextureLayer even to 1.5. The doubled and leading spaces check that the
  // list is split into words properly.
  Case const cases[] = {
      {"2.1 with two extensions",
       "2.1 Mesa 7.0.4",
       "GL_ARB_multitexture  GL_EXT_framebuffer_object",
       {{"glActiveTexture", true},
        {"glActiveTextureARB", true},
        {"glCreateShader", true},
        {"glBindBufferBase", false},
        {"glGenFramebuffersEXT", true},
        {"glFramebufferTextureLayer", false}}},
      {"1.5 with framebuffer objects",
       "1.5",
       " GL_ARB_framebuffer_object",
       {{"glBindBuffer", true},
        {"glCreateShader", false},
        {"glFramebufferTextureLayer", true},
        {"glActiveTextureARB", false}}},
      {"1.1 and nothing else", "1.1.0", "", {{"glTexImage3D", false}, {"glActiveTexture", false}}},
      {"3.3 names every version below", "3.3.0 NVIDIA 301.42", "", {{"glTexImage3D", true}, {"glBindBufferBase", true}}},
      {"no version", nullptr, "GL_EXT_texture3D", {{"glTexImage3D", false}, {"glTexImage3DEXT", true}}},
  };
  // One context serves all cases, so the answers have to follow strings that change while it is
  // current.
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  for (Case const& k : cases) {
    SCOPED_TRACE(k.title);
    if (k.version)
      seams::setGLString(0, GL_VERSION, k.version);
    else
      seams::setGLStringNull(0, GL_VERSION);
    // Both strings are set in every case, because those of the case before are still in force.
    seams::setGLString(0, GL_EXTENSIONS, k.extensions);
    for (auto const& n : k.names) EXPECT_EQ(n.second, offered(n.first.c_str())) << n.first;
  }
}

TEST_F(PlatformProcAddressTest, EachContextIsAnsweredFromItsOwnStrings) {
  TestContext compatibility;
  ASSERT_TRUE(compatibility.makeCurrent());
  auto const create = procAddress<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
  int const core[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3,
                      WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
  // Made for the same window, so only the context can account for the different answers.
  HGLRC rc = create(compatibility.window.dc(), nullptr, core);
  ASSERT_NE(nullptr, rc);
  ASSERT_TRUE(wglMakeCurrent(compatibility.window.dc(), rc));
  // A core profile lists its extensions only by index, and asking its
  // GL_EXTENSIONS string would leave an error for the caller to find.
  EXPECT_TRUE(offered("glGenFramebuffers"));
  EXPECT_TRUE(offered("glGenFramebuffersEXT"));
  EXPECT_FALSE(offered("glActiveTextureARB"));  // the core profile does not list GL_ARB_multitexture
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  // Going back checks that the core context's answers were not kept for this one.
  ASSERT_TRUE(compatibility.makeCurrent());
  EXPECT_TRUE(offered("glActiveTextureARB"));
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  // The other context is current by now, so this one can be deleted.
  EXPECT_TRUE(wglDeleteContext(rc));
}

TEST_F(PlatformProcAddressTest, HiddenAndReplacedEntryPointsPerDevice) {
  // The second device's desktop area starts at x = 1920, and a window's position decides which
  // device its context belongs to.
  seams::setDisplayDevices({primaryDevice(), seams::makeDisplayDevice(1, 0, 1920, 0)});
  // Static, so that the lambda can count without a capture and still convert to a function
  // pointer.
  static int calls = 0;
  // The plus sign forces that conversion, as reinterpret_cast does not accept a lambda.
  auto const fake = +[](GLenum, GLint, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei) { ++calls; };
  seams::hideFunction(1, "glCopyTexSubImage3D");
  seams::hideFunction(1, "wglGetSwapIntervalEXT");
  seams::replaceFunction(0, "glCopyTexSubImage3D", reinterpret_cast<void*>(fake));
  TestContext first(0, 0);
  TestContext second(1920, 0);

  ASSERT_TRUE(second.makeCurrent());
  EXPECT_FALSE(offered("glCopyTexSubImage3D"));
  EXPECT_FALSE(offered("wglGetSwapIntervalEXT"));
  // Hiding one function of an extension leaves its other function on offer.
  EXPECT_TRUE(offered("wglSwapIntervalEXT"));
  EXPECT_TRUE(offered("glTexImage3D"));

  ASSERT_TRUE(first.makeCurrent());
  EXPECT_TRUE(offered("wglGetSwapIntervalEXT"));
  auto const copy = procAddress<PFNGLCOPYTEXSUBIMAGE3DPROC>("glCopyTexSubImage3D");
  ASSERT_NE(nullptr, copy);
  // Only the replacement runs, so no 3D texture has to exist for this call.
  copy(GL_TEXTURE_3D, 0, 0, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(1, calls);

  // The lookups above were counted as well and have to be dropped first.
  seams::resetCallCounts();
  offered("glTexImage3D");
  offered("glTexImage3D");
  // Asking for the same name again counts again.
  EXPECT_EQ(2u, seams::callCount("wglGetProcAddress"));
}

// The functions of every WGL extension, as their specifications list them.
std::map<std::string, std::vector<char const*>> const kWglExtensionFunctions = {
    {"WGL_ARB_extensions_string", {"wglGetExtensionsStringARB"}},
    {"WGL_EXT_extensions_string", {"wglGetExtensionsStringEXT"}},
    {"WGL_ARB_pixel_format",
     {"wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribfvARB"}},
    {"WGL_ARB_pixel_format_float", {}},
    {"WGL_ARB_multisample", {}},
    {"WGL_ARB_create_context", {"wglCreateContextAttribsARB"}},
    {"WGL_ARB_create_context_profile", {}},
    {"WGL_EXT_swap_control", {"wglSwapIntervalEXT", "wglGetSwapIntervalEXT"}},
    {"WGL_ARB_pbuffer",
     {"wglCreatePbufferARB", "wglGetPbufferDCARB", "wglReleasePbufferDCARB", "wglDestroyPbufferARB",
      "wglQueryPbufferARB"}},
    {"WGL_ARB_render_texture", {"wglBindTexImageARB", "wglReleaseTexImageARB", "wglSetPbufferAttribARB"}},
};

TEST_F(PlatformProcAddressTest, EveryAdvertisedWglExtensionHasAllItsFunctions) {
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  auto const extensions = procAddress<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB");
  ASSERT_NE(nullptr, extensions);
  std::string const text = extensions(c.window.dc());
  EXPECT_EQ(seams::defaultWGLExtensions(), text);
  auto const extensionsEXT = procAddress<PFNWGLGETEXTENSIONSSTRINGEXTPROC>("wglGetExtensionsStringEXT");
  ASSERT_NE(nullptr, extensionsEXT);
  // The EXT form takes no device context and must give the same text as the ARB form does for this
  // window.
  EXPECT_EQ(text, extensionsEXT());
  std::istringstream words(text);
  std::string word;
  int listed = 0;
  while (words >> word) {
    SCOPED_TRACE(word);
    auto const functions = kWglExtensionFunctions.find(word);
    // An extension added to the default string needs an entry in the map above, even if it has no
    // functions and its list is empty.
    ASSERT_NE(kWglExtensionFunctions.end(), functions) << "an extension the test does not know";
    for (char const* f : functions->second) EXPECT_TRUE(offered(f)) << f;
    ++listed;
  }
  // Catches the opposite case, an entry in the map that the string does not advertise.
  EXPECT_EQ(int(kWglExtensionFunctions.size()), listed);
}

TEST_F(PlatformProcAddressTest, ADevicesWglExtensionStringDecidesItsWglFunctions) {
  // Set before the context exists; the change further down is made while it is current, and must
  // take effect as well.
  seams::setWGLExtensions(0, "WGL_ARB_extensions_string WGL_EXT_swap_control");
  TestContext c;
  ASSERT_TRUE(c.makeCurrent());
  EXPECT_FALSE(offered("wglChoosePixelFormatARB"));
  EXPECT_FALSE(offered("wglCreateContextAttribsARB"));
  // The ARB and EXT forms are separate extensions, so listing one does not bring the other.
  EXPECT_FALSE(offered("wglGetExtensionsStringEXT"));
  auto const extensions = procAddress<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB");
  ASSERT_NE(nullptr, extensions);
  EXPECT_STREQ("WGL_ARB_extensions_string WGL_EXT_swap_control", extensions(c.window.dc()));
  EXPECT_EQ(nullptr, extensions(nullptr));
  EXPECT_EQ(DWORD(ERROR_DC_NOT_FOUND), GetLastError());

  seams::setWGLExtensions(0, "WGL_EXT_swap_control");
  // The function that reports the string is itself offered only while its extension is listed.
  EXPECT_FALSE(offered("wglGetExtensionsStringARB"));
}

TEST_F(PlatformProcAddressTest, TheSwapIntervalBelongsToTheCurrentDrawable) {
  TestContext c;
  TestContext other;
  ASSERT_TRUE(c.makeCurrent());
  auto const swapInterval = procAddress<PFNWGLSWAPINTERVALEXTPROC>("wglSwapIntervalEXT");
  auto const getSwapInterval = procAddress<PFNWGLGETSWAPINTERVALEXTPROC>("wglGetSwapIntervalEXT");
  ASSERT_NE(nullptr, swapInterval);
  ASSERT_NE(nullptr, getSwapInterval);
  // The interval of a new window is 1, so the 0 set next is a real change.
  EXPECT_EQ(1, getSwapInterval());
  EXPECT_TRUE(swapInterval(0));
  EXPECT_EQ(0, getSwapInterval());
  EXPECT_FALSE(swapInterval(-1));
  EXPECT_EQ(DWORD(ERROR_INVALID_DATA), GetLastError());
  ASSERT_TRUE(other.makeCurrent());
  // c was set to 0 just before, so a 1 here shows that the windows do not share the setting.
  EXPECT_EQ(1, getSwapInterval());
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  // 1 is a valid interval, so the refusal comes from having no current drawable.
  EXPECT_FALSE(swapInterval(1));
}

}  // namespace
