// Records through the real chain (the GL recorder above the error checker,
// the WGL recorder for the context calls) and writes the recording next to
// what it drew.
//
//   record_scene scene <folder>    a scene that uses every kind of recorded
//                                  data; writes scene.cpp, scene.bin and the
//                                  window's pixels as scene.rgba (64 x 64
//                                  RGBA, rows bottom up), read directly
//   record_scene <case> <folder>   one of the drawing cases below, each
//                                  what the scene leaves out (state set
//                                  outside the chain, exact doubles); writes
//                                  <case>.cpp, <case>.bin and <case>.rgba
//   record_scene entries <folder>  one call of every entry with harmless
//                                  arguments, recorded above an interceptor
//                                  that calls no GL; writes entries.cpp and
//                                  entries.bin, for a compile check
//   record_scene values <folder>   the 64-bit values whose text must compile
//                                  cleanly, and every entry with counts of 0
//                                  (values.cpp, values.bin), likewise
//
// Exits with 1 and a message when anything fails.

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/OpenGLRekorder.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglRekorder.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_core/CoreLibrary.h"
#include "zyr_core/Exception.h"
#include "zyr_replay/Replay.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLRekorder;
using ZYR::OGL::wglInterceptor;
using ZYR::OGL::wglRekorder;
namespace rec = ZYR::OGL::testing;

constexpr int kSize = 64;
char const* const F = "scene.cpp";

// A window of kSize x kSize client pixels with the pixel format the replay
// harness gives its own windows.
HWND createWindow()
{
    HINSTANCE const instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "zyr scene";
    if (RegisterClassExA(&windowClass) == 0)
        throw std::runtime_error("RegisterClassExA failed");
    RECT frame = {0, 0, kSize, kSize};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND const window = CreateWindowExA(0, "zyr scene", "scene", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        throw std::runtime_error("CreateWindowExA failed");
    zyr_replay::setReplayPixelFormat(GetDC(window));
    return window;
}

char const* const kVertexShader =
    "#version 120\n"
    "void main() {\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";
// Two strings with a length array; the second's length leaves out its tail,
// which would not compile.
char const* kFragmentShader[2] = {
    "#version 120\nuniform sampler2D image;\nuniform vec4 tint[2];\nuniform mat2 turn;\n",
    "void main() {\n"
    "    vec2 t = turn * (gl_TexCoord[0].st - 0.5) + 0.5;\n"
    "    gl_FragColor = texture2D(image, t) * (tint[0] + tint[1]);\n"
    "}\n"
    "not GLSL"};

// Draws into a framebuffer object with a program fed by uniform arrays, then
// shows its texture in the window with fixed-function state.
void drawScene(OpenGLInterceptor& gl)
{
    gl.cgmViewport(F, __LINE__, 0, 0, kSize, kSize);
    gl.cgmClearColor(F, __LINE__, 0.1f, 0.2f, 0.3f, 1.0f);
    gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);

    // A 4 x 4 RGB image out of a 5-pixel-wide client buffer, unpacked at an
    // alignment of 1.
    unsigned char source[5 * 4 * 3];
    for (unsigned i = 0; i < sizeof source; ++i)
        source[i] = static_cast<unsigned char>(37 * i + 11);
    GLuint textures[2] = {};
    gl.cgmGenTextures(F, __LINE__, 2, textures);
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, textures[0]);
    gl.cgmTexParameteri(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.cgmTexParameteri(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.cgmPixelStorei(F, __LINE__, GL_UNPACK_ALIGNMENT, 1);
    gl.cgmPixelStorei(F, __LINE__, GL_UNPACK_ROW_LENGTH, 5);
    gl.cgmTexImage2D(F, __LINE__, GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, source);
    gl.cgmPixelStorei(F, __LINE__, GL_UNPACK_ROW_LENGTH, 0);
    gl.cgmPixelStorei(F, __LINE__, GL_UNPACK_ALIGNMENT, 4);

    // The render target.
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, textures[1]);
    gl.cgmTexParameterf(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    float const border[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gl.cgmTexParameterfv(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    gl.cgmTexImage2D(F, __LINE__, GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    gl.cgmGenFramebuffersEXT(F, __LINE__, 1, &framebuffer);
    gl.cgmBindFramebufferEXT(F, __LINE__, GL_FRAMEBUFFER_EXT, framebuffer);
    gl.cgmFramebufferTexture2DEXT(F, __LINE__, GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  textures[1], 0);
    if (gl.cgmCheckFramebufferStatusEXT(F, __LINE__, GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
        throw std::runtime_error("the framebuffer object is not complete");
    gl.cgmClearColor(F, __LINE__, 0.0f, 0.0f, 0.0f, 1.0f);
    gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);

    // The program: one source without a length array, one with.
    GLuint const vertex = gl.cgmCreateShader(F, __LINE__, GL_VERTEX_SHADER);
    char const* vertexSource[1] = {kVertexShader};
    gl.cgmShaderSource(F, __LINE__, vertex, 1, vertexSource, nullptr);
    gl.cgmCompileShader(F, __LINE__, vertex);
    GLuint const fragment = gl.cgmCreateShader(F, __LINE__, GL_FRAGMENT_SHADER);
    GLint const lengths[2] = {GLint(std::strlen(kFragmentShader[0])),
                              GLint(std::strlen(kFragmentShader[1]) - std::strlen("not GLSL"))};
    gl.cgmShaderSource(F, __LINE__, fragment, 2, kFragmentShader, lengths);
    gl.cgmCompileShader(F, __LINE__, fragment);
    GLint compiled = 0;
    gl.cgmGetShaderiv(F, __LINE__, fragment, GL_COMPILE_STATUS, &compiled);
    GLuint const program = gl.cgmCreateProgram(F, __LINE__);
    gl.cgmAttachShader(F, __LINE__, program, vertex);
    gl.cgmAttachShader(F, __LINE__, program, fragment);
    gl.cgmLinkProgram(F, __LINE__, program);
    GLint linked = 0;
    gl.cgmGetProgramiv(F, __LINE__, program, GL_LINK_STATUS, &linked);
    char log[256] = {};
    gl.cgmGetProgramInfoLog(F, __LINE__, program, sizeof log, nullptr, log);
    if (!compiled || !linked)
        throw std::runtime_error(std::string("the scene's program did not build: ") + log);
    gl.cgmUseProgram(F, __LINE__, program);
    float const tint[8] = {0.5f, 0.25f, 0.125f, 0.5f, 0.25f, 0.5f, 0.625f, 0.5f};
    gl.cgmUniform4fv(F, __LINE__, gl.cgmGetUniformLocation(F, __LINE__, program, "tint"), 2, tint);
    float const turn[4] = {0.0f, 1.0f, -1.0f, 0.0f};  // a quarter turn of the texture
    gl.cgmUniformMatrix2fv(F, __LINE__, gl.cgmGetUniformLocation(F, __LINE__, program, "turn"), 1, GL_FALSE, turn);
    gl.cgmUniform1i(F, __LINE__, gl.cgmGetUniformLocation(F, __LINE__, program, "image"), 0);

    // Fixed-function matrices the program reads.
    gl.cgmMatrixMode(F, __LINE__, GL_PROJECTION);
    gl.cgmLoadIdentity(F, __LINE__);
    gl.cgmOrtho(F, __LINE__, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    gl.cgmMatrixMode(F, __LINE__, GL_MODELVIEW);
    float const scale[16] = {0.75f, 0, 0, 0, 0, 0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.cgmLoadMatrixf(F, __LINE__, scale);
    float const shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.125f, -0.0625f, 0, 1};
    gl.cgmMultMatrixf(F, __LINE__, shift);

    // Immediate-mode geometry with inline coordinate arrays.
    gl.cgmActiveTexture(F, __LINE__, GL_TEXTURE0);
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, textures[0]);
    float const corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float const coordinates[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    gl.cgmBegin(F, __LINE__, GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        gl.cgmMultiTexCoord2fv(F, __LINE__, GL_TEXTURE0, coordinates[i]);
        gl.cgmVertex2fv(F, __LINE__, corners[i]);
    }
    gl.cgmEnd(F, __LINE__);

    // Back to the window: the framebuffer object's picture on a smaller quad.
    gl.cgmBindFramebufferEXT(F, __LINE__, GL_FRAMEBUFFER_EXT, 0);
    gl.cgmDeleteFramebuffersEXT(F, __LINE__, 1, &framebuffer);
    gl.cgmUseProgram(F, __LINE__, 0);
    gl.cgmMatrixMode(F, __LINE__, GL_MODELVIEW);
    gl.cgmLoadIdentity(F, __LINE__);
    gl.cgmEnable(F, __LINE__, GL_TEXTURE_2D);
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, textures[1]);
    gl.cgmTexEnvi(F, __LINE__, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.cgmBegin(F, __LINE__, GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        gl.cgmMultiTexCoord2fv(F, __LINE__, GL_TEXTURE0, coordinates[i]);
        gl.cgmVertex2f(F, __LINE__, corners[i][0] * 0.875f, corners[i][1] * 0.625f);
    }
    gl.cgmEnd(F, __LINE__);
    gl.cgmDisable(F, __LINE__, GL_TEXTURE_2D);

    // State queries, one of them not captured, and the names given back.
    GLint viewport[4] = {};
    gl.cgmGetIntegerv(F, __LINE__, GL_VIEWPORT, viewport);
    GLboolean depthTest = GL_TRUE;
    gl.cgmGetBooleanv(F, __LINE__, GL_DEPTH_TEST, &depthTest);
    GLfloat clear[4] = {};
    gl.cgmGetFloatv(F, __LINE__, GL_COLOR_CLEAR_VALUE, clear);
    GLint minFilter = 0;
    gl.cgmGetTexParameteriv(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    gl.cgmIsEnabled(F, __LINE__, GL_TEXTURE_2D);
    gl.cgmDeleteTextures(F, __LINE__, 1, &textures[0]);
    gl.cgmGetError(F, __LINE__);
    gl.cgmFinish(F, __LINE__);
    if (viewport[2] != kSize || depthTest != GL_FALSE)
        throw std::runtime_error("the scene's state queries answered wrongly");
}

// A recording of `draw` through the chain, with `before` made on GL
// directly while the context is current and before the recorder is pushed;
// it must draw at least `colours` colours.
int recordScene(std::string const& folder, std::string const& name, void (*before)(),
                void (*draw)(OpenGLInterceptor&), std::size_t minimumColours)
{
    ZYR::Core::Library::initialize();
    ZYR::OGL::Library::initialize(ZYR::OGL::Library::InitOptions());
    std::ofstream text(folder + "/" + name + ".cpp", std::ios::binary | std::ios::trunc);
    std::ofstream binary(folder + "/" + name + ".bin", std::ios::binary | std::ios::trunc);
    HWND const window = createWindow();
    HDC const dc = GetDC(window);
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    {
        wglRekorder wglRecorder(text, binary, dc, nullptr, true);
        wglInterceptor::Instance()->addInterceptor(&wglRecorder);
        wglInterceptor* wgl = wglInterceptor::Instance();
        HGLRC const rc = wgl->wcgmCreateContext(F, __LINE__, dc);
        if (rc == nullptr || !wgl->wcgmMakeCurrent(F, __LINE__, dc, rc))
            throw std::runtime_error("no context for the scene");
        {
            ZYR::OGL::ContextWrapped wrapped(dc, rc, window);
            if (before != nullptr)
                before();
            OpenGLRekorder recorder(text, binary, nullptr, true);
            OpenGLInterceptor::Instance()->addInterceptor(&recorder);
            draw(*OpenGLInterceptor::Instance());
            OpenGLInterceptor::Instance()->popInterceptor();
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        wglInterceptor::Instance()->popInterceptor();
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
    }
    DestroyWindow(window);
    UnregisterClassA("zyr scene", GetModuleHandleA(nullptr));
    // The comparison of the replay's pixels proves nothing about a blank
    // picture: the scene has its background, the border and the turned,
    // tinted texture's texels.
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        std::uint32_t colour;
        std::memcpy(&colour, &pixels[i], 4);
        if (std::find(colours.begin(), colours.end(), colour) == colours.end())
            colours.push_back(colour);
    }
    if (colours.size() < minimumColours)
        throw std::runtime_error(name + " drew only " + std::to_string(colours.size()) + " colours");
    std::ofstream(folder + "/" + name + ".rgba", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<char const*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    ZYR::OGL::Library::terminate();
    ZYR::Core::Library::terminate();
    return text && binary ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Drawing cases: what a recording must carry beyond the calls it sees.

// A fixed-function quad over most of the window showing the bound texture.
void showTexture(OpenGLInterceptor& gl)
{
    gl.cgmTexParameteri(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.cgmTexParameteri(F, __LINE__, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.cgmEnable(F, __LINE__, GL_TEXTURE_2D);
    gl.cgmTexEnvi(F, __LINE__, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.cgmBegin(F, __LINE__, GL_QUADS);
    float const corners[4][2] = {{-0.875f, -0.75f}, {0.875f, -0.75f}, {0.875f, 0.75f}, {-0.875f, 0.75f}};
    float const coordinates[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        gl.cgmTexCoord2f(F, __LINE__, coordinates[i][0], coordinates[i][1]);
        gl.cgmVertex2f(F, __LINE__, corners[i][0], corners[i][1]);
    }
    gl.cgmEnd(F, __LINE__);
    gl.cgmDisable(F, __LINE__, GL_TEXTURE_2D);
}

void clearWindow(OpenGLInterceptor& gl)
{
    gl.cgmViewport(F, __LINE__, 0, 0, kSize, kSize);
    gl.cgmClearColor(F, __LINE__, 0.1f, 0.2f, 0.3f, 1.0f);
    gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);
}

std::vector<unsigned char> pattern(std::size_t size, unsigned step)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(step * i + 11);
    return bytes;
}

// A 7 x 5 RGB texture uploaded after the library's own unpack parameters
// were applied with GL directly (rows of 21 bytes at an alignment of 1, which
// GL's default of 4 would read as rows of 24), then a sub-image out of a
// wider client image; then the queries whose storage GL writes one count
// into and whose log is asked for with no room.
void drawUnpackApplied(OpenGLInterceptor& gl)
{
    clearWindow(gl);
    GLuint texture = 0;
    gl.cgmGenTextures(F, __LINE__, 1, &texture);
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, texture);
    ZYR::OGL::PixelUnpackParameters unpack;
    unpack.apply();
    std::vector<unsigned char> const image = pattern(7 * 5 * 3, 37);
    gl.cgmTexImage2D(F, __LINE__, GL_TEXTURE_2D, 0, GL_RGB8, 7, 5, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    unpack.setRowLength(9);
    unpack.setSkipPixels(2);
    unpack.setSkipRows(1);
    unpack.apply();
    std::vector<unsigned char> const part = pattern(9 * 4 * 3, 53);
    gl.cgmTexSubImage2D(F, __LINE__, GL_TEXTURE_2D, 0, 1, 1, 4, 3, GL_RGB, GL_UNSIGNED_BYTE, part.data());
    ZYR::OGL::PixelUnpackParameters().apply();
    showTexture(gl);

    GLuint const program = gl.cgmCreateProgram(F, __LINE__);
    GLsizei count = -1;
    gl.cgmGetAttachedShaders(F, __LINE__, program, 0, &count, nullptr);
    char log[1] = {'x'};
    gl.cgmGetProgramInfoLog(F, __LINE__, program, 0, nullptr, log);
    gl.cgmDeleteProgram(F, __LINE__, program);
    if (count != 0)
        throw std::runtime_error("a new program has attached shaders");
}

// Unpack state set before the recorder was pushed: rows of 8 pixels at an
// alignment of 2, one row and one pixel skipped, bytes swapped (which turns
// each packed pixel around).
void unpackBeforePush()
{
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 8);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
}

void drawUnpackBeforePush(OpenGLInterceptor& gl)
{
    clearWindow(gl);
    GLuint texture = 0;
    gl.cgmGenTextures(F, __LINE__, 1, &texture);
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, texture);
    std::vector<unsigned char> const image = pattern((1 + 5 - 1) * 8 * 4 + (1 + 7) * 4, 29);
    gl.cgmTexImage2D(F, __LINE__, GL_TEXTURE_2D, 0, GL_RGBA8, 7, 5, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8,
                     image.data());
    showTexture(gl);
}

// Map coordinates: a projection a few units wide a million units out, and
// quads placed to the unit fraction there, in colours of full precision.
void drawMapDoubles(OpenGLInterceptor& gl)
{
    clearWindow(gl);
    gl.cgmMatrixMode(F, __LINE__, GL_PROJECTION);
    gl.cgmLoadIdentity(F, __LINE__);
    gl.cgmOrtho(F, __LINE__, 1000000.0, 1000064.0, 2000000.0, 2000064.0, -1.0, 1.0);
    gl.cgmMatrixMode(F, __LINE__, GL_MODELVIEW);
    gl.cgmLoadIdentity(F, __LINE__);
    gl.cgmTranslated(F, __LINE__, 0.5, 0.25, 0.0);
    double const x[4] = {1000003.25, 1000017.5, 1000031.75, 1000046.125};
    double const y[4] = {2000004.5, 2000019.25, 2000033.0, 2000047.875};
    for (int i = 0; i < 4; ++i) {
        gl.cgmColor3d(F, __LINE__, 0.123456789 * (i + 1), 0.987654321 - 0.2 * i, 1.0 / 3.0);
        gl.cgmBegin(F, __LINE__, GL_QUADS);
        gl.cgmVertex2d(F, __LINE__, x[i], y[i]);
        gl.cgmVertex2d(F, __LINE__, x[i] + 13.3, y[i]);
        gl.cgmVertex2d(F, __LINE__, x[i] + 13.3, y[i] + 11.7);
        gl.cgmVertex2d(F, __LINE__, x[i], y[i] + 11.7);
        gl.cgmEnd(F, __LINE__);
    }
}

// A program of the two sources, built through the chain (the scene's way:
// its log read with the recorded query); throws when it does not link.
GLuint buildProgram(OpenGLInterceptor& gl, char const* vertexSource, char const* fragmentSource)
{
    GLuint const program = gl.cgmCreateProgram(F, __LINE__);
    std::pair<GLenum, char const*> const sources[2] = {{GL_VERTEX_SHADER, vertexSource},
                                                       {GL_FRAGMENT_SHADER, fragmentSource}};
    for (auto [type, source] : sources) {
        GLuint const shader = gl.cgmCreateShader(F, __LINE__, type);
        gl.cgmShaderSource(F, __LINE__, shader, 1, &source, nullptr);
        gl.cgmCompileShader(F, __LINE__, shader);
        gl.cgmAttachShader(F, __LINE__, program, shader);
    }
    gl.cgmLinkProgram(F, __LINE__, program);
    GLint linked = 0;
    gl.cgmGetProgramiv(F, __LINE__, program, GL_LINK_STATUS, &linked);
    char log[256] = {};
    gl.cgmGetProgramInfoLog(F, __LINE__, program, sizeof log, nullptr, log);
    if (!linked)
        throw std::runtime_error(std::string("a program did not build: ") + log);
    return program;
}

// A colour that shows the sign of a recorded -0.0: the attribute's inverse
// is -inf (red) or +inf (green). The left quad gets -0.0, the right +0.0.
char const* const kSignVertexShader =
    "#version 330 compatibility\n"
    "layout(location = 3) in float a;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "    colour = 1.0 / a < 0.0 ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, 1.0, 0.0, 1.0);\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";
char const* const kColourFragmentShader =
    "#version 330 compatibility\n"
    "in vec4 colour;\n"
    "void main() {\n"
    "    gl_FragColor = colour;\n"
    "}\n";

void drawNegativeZero(OpenGLInterceptor& gl)
{
    clearWindow(gl);
    gl.cgmUseProgram(F, __LINE__, buildProgram(gl, kSignVertexShader, kColourFragmentShader));
    for (double zero : {-0.0, 0.0}) {
        float const left = std::signbit(zero) ? -0.875f : 0.125f;
        gl.cgmVertexAttrib1d(F, __LINE__, 3, zero);
        gl.cgmBegin(F, __LINE__, GL_QUADS);
        gl.cgmVertex2f(F, __LINE__, left, -0.75f);
        gl.cgmVertex2f(F, __LINE__, left + 0.75f, -0.75f);
        gl.cgmVertex2f(F, __LINE__, left + 0.75f, 0.75f);
        gl.cgmVertex2f(F, __LINE__, left, 0.75f);
        gl.cgmEnd(F, __LINE__);
    }
    gl.cgmUseProgram(F, __LINE__, 0);
}

// Calls whose storage is more than a block keeps on the stack, most of them
// far more than a stack holds: millions of framebuffer names (names alone,
// which GL makes no objects for yet: millions of textures would take
// gigabytes of GL's memory, and their block is the same), texture names
// (one of them then shows a texture), the attached shaders and an info log
// asked for with room for millions.
void drawLargeStorage(OpenGLInterceptor& gl)
{
    clearWindow(gl);
    std::vector<GLuint> names(3000000);
    gl.cgmGenFramebuffersEXT(F, __LINE__, static_cast<GLsizei>(names.size()), names.data());
    gl.cgmGenTextures(F, __LINE__, 20000, names.data());
    gl.cgmBindTexture(F, __LINE__, GL_TEXTURE_2D, names[19999]);
    std::vector<unsigned char> const image = pattern(4 * 4 * 4, 67);
    gl.cgmTexImage2D(F, __LINE__, GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    showTexture(gl);

    GLuint const program = buildProgram(gl, kSignVertexShader, kColourFragmentShader);
    // GL writes only what there is: two names, a short log.
    GLsizei count = 0;
    GLuint shaders[2] = {};
    gl.cgmGetAttachedShaders(F, __LINE__, program, 4000000, &count, shaders);
    std::vector<char> log(65536);
    GLsizei length = 0;
    gl.cgmGetInfoLogARB(F, __LINE__, shaders[0], std::numeric_limits<GLsizei>::max(), &length, log.data());
    if (count != 2 || length < 0 || length >= static_cast<GLsizei>(log.size()))
        throw std::runtime_error("the large queries answered wrongly");
}

struct DrawingCase {
    char const* name;
    void (*before)();
    void (*draw)(OpenGLInterceptor&);
    std::size_t minimumColours;
};

DrawingCase const kDrawingCases[] = {
    {"scene", nullptr, drawScene, 10},
    {"unpack_applied", nullptr, drawUnpackApplied, 20},
    {"unpack_before_push", unpackBeforePush, drawUnpackBeforePush, 20},
    {"map_doubles", nullptr, drawMapDoubles, 5},
    {"negative_zero", nullptr, drawNegativeZero, 3},
    {"large_storage", nullptr, drawLargeStorage, 5},
};

// ---------------------------------------------------------------------------
// Every entry once.

alignas(16) unsigned char gBuffer[4096];
char const* gSources[2] = {"void main() {}\n", "// second\n"};

std::vector<std::string> splitForms(std::string const& all)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        std::size_t comma = all.find(',', start);
        if (comma == std::string::npos)
            comma = all.size();
        out.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Harmless values the recorder can read: counts of 2 (of 0 with
// `zeroCounts`: every integer), real buffers behind every pointer, RGBA bytes
// for the texture uploads.
std::uint64_t argument(char const* entry, std::string const& form, unsigned i, bool zeroCounts = false)
{
    if (zeroCounts && (form == "I" || form == "S" || form == "W")) return 0;
    bool const image = std::strncmp(entry, "glTex", 5) == 0 && std::strstr(entry, "Image2D") != nullptr;
    if (form == "E") return image && i == 7 ? GL_UNSIGNED_BYTE : GL_RGBA;
    if (form == "B") return 1;
    if (form == "U" || form == "H") return 3;
    if (form == "I" && image && i == 5 && std::strcmp(entry, "glTexImage2D") == 0) return 0;  // the border
    if (form == "I" || form == "S" || form == "US" || form == "C") return 2;
    if (form == "F" || form == "FP") return rec::toBits(0.5f);
    if (form == "D") return rec::toBits(0.25);
    if (form == "W" || form == "Q") return 16;
    if (form == "T") return rec::toBits<char const*>("name");
    bool const strings = std::strstr(entry, "ShaderSource") != nullptr && i == 2;
    return strings ? rec::toBits(static_cast<void*>(gSources)) : rec::toBits(static_cast<void*>(gBuffer));
}

int recordEntries(std::string const& folder)
{
    std::ofstream text(folder + "/entries.cpp", std::ios::binary | std::ios::trunc);
    std::ofstream binary(folder + "/entries.bin", std::ios::binary | std::ios::trunc);
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below, true);
    for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot) {
        rec::EntryInfo const& info = rec::entryInfo(slot);
        std::vector<std::string> const forms = splitForms(info.forms);
        std::uint64_t arguments[16] = {};
        for (unsigned i = 0; i < info.arguments; ++i)
            arguments[i] = argument(info.name, forms[i], i);
        rec::invokeEntry(recorder, slot, "entries.cpp", slot, arguments);
    }
    return text && binary ? 0 : 1;
}

// The values whose text is the edge of its type: unsigned 64-bit values
// from 2^63, the lowest and highest 64-bit sizes and offsets; and one call of
// every entry with counts of 0, whose storage must still be standard C++.
int recordValues(std::string const& folder)
{
    std::ofstream text(folder + "/values.cpp", std::ios::binary | std::ios::trunc);
    std::ofstream binary(folder + "/values.bin", std::ios::binary | std::ios::trunc);
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below, true);
    std::uint64_t const unsignedValues[] = {0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull};
    for (std::uint64_t value : unsignedValues) {
        recorder.cgmUniformui64NV(F, __LINE__, 2, value);
        recorder.cgmProgramUniformui64NV(F, __LINE__, 3, 2, value);
        recorder.cgmBufferAddressRangeNV(F, __LINE__, 0x8F20, 1, value, 16);
    }
    std::int64_t const signedValues[] = {std::numeric_limits<std::int64_t>::min(), -2147483649LL, -2147483648LL,
                                         2147483648LL, std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t value : signedValues) {
        recorder.cgmBindBufferRange(F, __LINE__, GL_ARRAY_BUFFER, 0, 1, value, value);
        recorder.cgmFlushMappedBufferRange(F, __LINE__, GL_ARRAY_BUFFER, value, value);
    }
    for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot) {
        rec::EntryInfo const& info = rec::entryInfo(slot);
        std::vector<std::string> const forms = splitForms(info.forms);
        std::uint64_t arguments[16] = {};
        for (unsigned i = 0; i < info.arguments; ++i)
            arguments[i] = argument(info.name, forms[i], i, true);
        rec::invokeEntry(recorder, slot, "values.cpp", slot, arguments);
    }
    return text && binary ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    DrawingCase const* drawing = nullptr;
    for (DrawingCase const& c : kDrawingCases) {
        if (argc == 3 && std::strcmp(argv[1], c.name) == 0)
            drawing = &c;
    }
    if (argc != 3 || (drawing == nullptr && std::strcmp(argv[1], "entries") != 0
                      && std::strcmp(argv[1], "values") != 0)) {
        std::fprintf(stderr, "usage: record_scene <drawing case>|entries|values <folder>\n");
        return 2;
    }
    try {
        if (drawing != nullptr)
            return recordScene(argv[2], drawing->name, drawing->before, drawing->draw, drawing->minimumColours);
        return std::strcmp(argv[1], "entries") == 0 ? recordEntries(argv[2]) : recordValues(argv[2]);
    } catch (ZYR::ExceptionBase const& e) {
        std::fprintf(stderr, "record_scene: %s\n", e.what());
    } catch (std::exception const& e) {
        std::fprintf(stderr, "record_scene: %s\n", e.what());
    }
    return 1;
}
