// Records a program's use of contexts and windows through the real chains
// (the WGL recorder for the context calls, the GL recorder above the error
// checker for the drawing) and writes the recording next to what it drew.
//
//   record_contexts <case> <folder>   writes <case>.cpp, <case>.bin and, for
//                                     a case that draws, <case>.rgba: 64 x 64
//                                     RGBA, rows bottom up, of the window
//                                     current at the end, read directly
//
// The cases are the table at the end. Exits with 1 and a message when
// anything fails.

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/OpenGLRekorder.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglRekorder.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_core/CoreLibrary.h"
#include "zyr_core/Exception.h"
#include "zyr_replay/Replay.h"

#include "../../zyr_ogl/ThreadsTestSupport.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::ContextWrapped;
using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLRekorder;
using ZYR::OGL::wglInterceptor;
using ZYR::OGL::wglRekorder;

constexpr int kSize = 64;
char const* const F = "contexts.cpp";
char const* const kClass = "zyr contexts";

// The program's windows, kSize x kSize client pixels each, with the pixel
// format the replay harness gives its own.
class Windows {
public:
    Windows()
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        if (RegisterClassExA(&windowClass) == 0)
            throw std::runtime_error("RegisterClassExA failed");
    }
    ~Windows()
    {
        for (HWND window : windows_)
            DestroyWindow(window);
        UnregisterClassA(kClass, GetModuleHandleA(nullptr));
    }

    HWND create()
    {
        RECT frame = {0, 0, kSize, kSize};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        HWND const window = CreateWindowExA(0, kClass, "contexts", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                                            frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (window == nullptr)
            throw std::runtime_error("CreateWindowExA failed");
        windows_.push_back(window);
        zyr_replay::setReplayPixelFormat(GetDC(window));
        return window;
    }

private:
    std::vector<HWND> windows_;
};

// The recorders on both chains for as long as the recording lasts; the WGL
// recorder's first line names the device context the program's recording
// starts on.
class Recording {
public:
    Recording(std::ostream& text, std::ostream& binary, HDC dc)
        : wgl_(text, binary, dc, nullptr, true), gl_(text, binary, nullptr, true)
    {
        wglInterceptor::Instance()->addInterceptor(&wgl_);
        OpenGLInterceptor::Instance()->addInterceptor(&gl_);
    }
    ~Recording()
    {
        OpenGLInterceptor::Instance()->popInterceptor();
        wglInterceptor::Instance()->popInterceptor();
    }
    Recording(Recording const&) = delete;
    Recording& operator=(Recording const&) = delete;

    wglInterceptor& wgl() { return *wglInterceptor::Instance(); }
    OpenGLInterceptor& gl() { return *OpenGLInterceptor::Instance(); }

private:
    wglRekorder wgl_;
    OpenGLRekorder gl_;
};

// An axis-aligned quad of one colour.
void quad(OpenGLInterceptor& gl, float x0, float y0, float x1, float y1, float r, float g, float b)
{
    gl.cgmColor3f(F, __LINE__, r, g, b);
    gl.cgmBegin(F, __LINE__, GL_QUADS);
    gl.cgmVertex2f(F, __LINE__, x0, y0);
    gl.cgmVertex2f(F, __LINE__, x1, y0);
    gl.cgmVertex2f(F, __LINE__, x1, y1);
    gl.cgmVertex2f(F, __LINE__, x0, y1);
    gl.cgmEnd(F, __LINE__);
}

std::vector<unsigned char> readPixels()
{
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void require(bool condition, char const* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// The application's context is current when recording starts; it sets its
// clear colour, makes a second context while its own stays current, makes its
// own current again and draws with it. A replay that took the new context
// for the application's would clear with the new one's black.
std::vector<unsigned char> createdWhileCurrent(std::ostream& text, std::ostream& binary, Windows& windows)
{
    HWND const window = windows.create();
    HDC const dc = GetDC(window);
    HGLRC const app = wglCreateContext(dc);
    require(app != nullptr && wglMakeCurrent(dc, app), "no context for the application");
    std::vector<unsigned char> pixels;
    {
        ContextWrapped wrapped(dc, app, window);
        HGLRC created = nullptr;
        {
            Recording recording(text, binary, dc);
            OpenGLInterceptor& gl = recording.gl();
            gl.cgmViewport(F, __LINE__, 0, 0, kSize, kSize);
            gl.cgmClearColor(F, __LINE__, 0.25f, 0.5f, 0.75f, 1.0f);
            created = recording.wgl().wcgmCreateContext(F, __LINE__, dc);
            require(created != nullptr, "no second context");
            require(recording.wgl().wcgmMakeCurrent(F, __LINE__, dc, app), "the application's context again");
            gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);
            quad(gl, -0.5f, -0.5f, 0.5f, 0.25f, 1.0f, 0.5f, 0.0f);
            gl.cgmFinish(F, __LINE__);
            pixels = readPixels();
        }
        wglDeleteContext(created);
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(app);
    return pixels;
}

// One context drawing into two windows, the second never used to create a
// context, and a swap of a third window that nothing drew into; back in the
// first window, one more quad. A replay that drew the second window's
// picture into the first would show it here.
std::vector<unsigned char> twoWindows(std::ostream& text, std::ostream& binary, Windows& windows)
{
    HWND const first = windows.create();
    HDC const firstDC = GetDC(first);
    HDC const secondDC = GetDC(windows.create());
    HDC const thirdDC = GetDC(windows.create());
    std::vector<unsigned char> pixels;
    HGLRC rc = nullptr;
    {
        Recording recording(text, binary, firstDC);
        wglInterceptor& wgl = recording.wgl();
        OpenGLInterceptor& gl = recording.gl();
        rc = wgl.wcgmCreateContext(F, __LINE__, firstDC);
        require(rc != nullptr && wgl.wcgmMakeCurrent(F, __LINE__, firstDC, rc), "no context for the first window");
        ContextWrapped wrapped(firstDC, rc, first);
        gl.cgmViewport(F, __LINE__, 0, 0, kSize, kSize);
        gl.cgmClearColor(F, __LINE__, 0.0f, 0.25f, 0.0f, 1.0f);
        gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);
        quad(gl, -0.75f, -0.75f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        require(wgl.wcgmSwapBuffers(F, __LINE__, firstDC), "swap of the first window");

        require(wgl.wcgmMakeCurrent(F, __LINE__, secondDC, rc), "the context on the second window");
        gl.cgmClearColor(F, __LINE__, 0.5f, 0.0f, 0.5f, 1.0f);
        gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);
        quad(gl, 0.0f, 0.0f, 0.75f, 0.75f, 0.0f, 0.0f, 1.0f);
        require(wgl.wcgmSwapBuffers(F, __LINE__, secondDC), "swap of the second window");
        require(wgl.wcgmSwapBuffers(F, __LINE__, thirdDC), "swap of the third window");

        require(wgl.wcgmMakeCurrent(F, __LINE__, firstDC, rc), "the context on the first window again");
        quad(gl, -0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f);
        gl.cgmFinish(F, __LINE__);
        pixels = readPixels();
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    return pixels;
}

// Threads that create contexts at once through the WGL recorder, each on a
// window of its own; then the program draws with each context in turn into
// the first window, a stripe each, its own clear colour and scissor box set
// while it is current. Each creation's group must stand whole in the text
// for the replay to bind every handle to the context its own creation made:
// a group cut by another thread's stops the replay.
std::vector<unsigned char> createdOnThreads(std::ostream& text, std::ostream& binary, Windows& windows)
{
    constexpr int kThreads = 8;
    constexpr int kStripe = kSize / kThreads;
    HWND const first = windows.create();
    HDC const firstDC = GetDC(first);
    std::vector<HDC> dcs;
    for (int t = 0; t < kThreads; ++t)
        dcs.push_back(GetDC(windows.create()));
    std::vector<HGLRC> contexts(kThreads, nullptr);
    std::vector<unsigned char> pixels;
    {
        Recording recording(text, binary, firstDC);
        wglInterceptor& wgl = recording.wgl();
        OpenGLInterceptor& gl = recording.gl();
        std::string escaped;
        std::mutex escapedLock;
        zyr_test::onEveryThread(
            kThreads, [&](int t) { contexts[t] = wgl.wcgmCreateContext(F, __LINE__, dcs[t]); },
            [&](std::string const& what) {
                std::lock_guard<std::mutex> lock(escapedLock);
                escaped = what;
            });
        require(escaped.empty(), "a context creation on a thread threw");
        std::vector<std::unique_ptr<ContextWrapped>> wrapped;
        for (int t = 0; t < kThreads; ++t) {
            require(contexts[t] != nullptr && wgl.wcgmMakeCurrent(F, __LINE__, firstDC, contexts[t]),
                    "no context made on a thread");
            wrapped.push_back(std::make_unique<ContextWrapped>(firstDC, contexts[t], first));
            gl.cgmViewport(F, __LINE__, 0, 0, kSize, kSize);
            gl.cgmEnable(F, __LINE__, GL_SCISSOR_TEST);
            gl.cgmScissor(F, __LINE__, t * kStripe, 0, kStripe, kSize);
            gl.cgmClearColor(F, __LINE__, t / 8.0f, 1.0f - t / 8.0f, (t % 2) * 0.5f, 1.0f);
        }
        for (int t = 0; t < kThreads; ++t) {
            require(wgl.wcgmMakeCurrent(F, __LINE__, firstDC, contexts[t]), "a context made on a thread again");
            gl.cgmClear(F, __LINE__, GL_COLOR_BUFFER_BIT);
            gl.cgmFinish(F, __LINE__);
        }
        pixels = readPixels();
    }
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC context : contexts)
        wglDeleteContext(context);
    return pixels;
}

// A context creation, whose recorded map lookup is then changed to name a
// device context the replay has no window for, as a hand-edited or damaged
// recording would.
std::vector<unsigned char> missingHdc(std::ostream& text, std::ostream& binary, Windows& windows)
{
    HDC const dc = GetDC(windows.create());
    std::ostringstream recorded;
    HGLRC rc = nullptr;
    {
        Recording recording(recorded, binary, dc);
        rc = recording.wgl().wcgmCreateContext(F, __LINE__, dc);
        require(rc != nullptr, "no context");
    }
    wglDeleteContext(rc);
    std::string code = recorded.str();
    std::string const lookup = "hdc_map_.find((HDC)0x";
    std::size_t const at = code.find(lookup);
    require(at != std::string::npos, "no map lookup in the recording");
    code.replace(at + lookup.size(), 16, "00000000DEADBEEF");
    text << code;
    return {};
}

struct Case {
    char const* name;
    std::vector<unsigned char> (*record)(std::ostream& text, std::ostream& binary, Windows& windows);
};

Case const kCases[] = {
    {"created-while-current", createdWhileCurrent},
    {"two-windows", twoWindows},
    {"created-on-threads", createdOnThreads},
    {"missing-hdc", missingHdc},
};

int record(Case const& c, std::string const& folder)
{
    ZYR::Core::Library::initialize();
    ZYR::OGL::Library::initialize(ZYR::OGL::Library::InitOptions());
    std::string const path = folder + "/" + c.name;
    std::ofstream text(path + ".cpp", std::ios::binary | std::ios::trunc);
    std::ofstream binary(path + ".bin", std::ios::binary | std::ios::trunc);
    std::vector<unsigned char> pixels;
    {
        Windows windows;
        pixels = c.record(text, binary, windows);
    }
    if (!pixels.empty()) {
        std::ofstream(path + ".rgba", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<char const*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    ZYR::OGL::Library::terminate();
    ZYR::Core::Library::terminate();
    return text && binary ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    for (Case const& c : kCases) {
        if (argc == 3 && std::strcmp(argv[1], c.name) == 0) {
            try {
                return record(c, argv[2]);
            } catch (ZYR::ExceptionBase const& e) {
                std::fprintf(stderr, "record_contexts: %s\n", e.what());
            } catch (std::exception const& e) {
                std::fprintf(stderr, "record_contexts: %s\n", e.what());
            }
            return 1;
        }
    }
    std::fprintf(stderr, "usage: record_contexts <case> <folder>, the case one of:");
    for (Case const& c : kCases)
        std::fprintf(stderr, " %s", c.name);
    std::fprintf(stderr, "\n");
    return 2;
}
