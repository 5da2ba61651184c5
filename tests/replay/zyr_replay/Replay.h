#pragma once

// What recorded text needs to compile and replay, as a replay program on
// Windows would have it: the recording is a sequence of statements, compiled
// inside replayRecording() of this namespace (ReplayMain.cpp), so the names
// below are found before the platform's own.
//
// GL: the system headers give the types and the OpenGL 1.1 functions (the
// platform layer's exports, as opengl32's); every later function is one of
// ReplayFunctions.h, which calls the current context's entry point; the
// tokens are those of the token-name table, whose values win over the
// headers' (ReplayTokens.h, included last).
//
// Device contexts and rendering contexts: the text names those of the
// recorded program. Each recorded device context gets a hidden window of the
// harness's own the first time the text names it (GLRekorderCreateWindow
// before a creation, addCurrentAppDC for the one current when recording
// started, or any other call that names a device context: one context drawing
// into several windows), entered in hdc_map_. A context creation of the text
// is followed by GLRekorderCreatedContext with the handle the recorded call
// returned, which binds that handle to the context just made. Recordings
// written before the recorder kept that handle bind a recorded rendering
// context the first time the text names it (wglMakeCurrent,
// wglDeleteContext, wglShareLists, wglCopyContext):
//   - to the oldest context that the text created (wglCreateContext,
//     wglCreateLayerContext) and no recorded handle holds yet;
//   - when every created one is held, to the context that addCurrentAppDC
//     made current for the application's context current at the start of
//     recording (in a recording that names its created handles, every
//     handle not created in it is that one).
// wglShareLists binds its second handle first: that is the context that must
// be new (it may hold no objects yet), the first is usually an older one.
// wglDeleteContext forgets the binding, so a handle value the recorded
// program got again later binds anew. A handle that cannot be bound stops
// the replay with ReplayError. No recorded handle ever reaches the platform.
//
// Storage a replayed call writes into is a local array of its block, unless
// the call asks for more than 64 KiB (glGenTextures of millions of names, an
// info log of INT_MAX characters): the block then takes it from the heap
// with OpenGLRekorderStorage, which stops the replay, naming the call, when
// there is not that much memory.

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <iostream>
#include <istream>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "zyr_replay/ReplayFunctions.h"

namespace zyr_replay {

// A replay that cannot go on: the recording names what the harness does not
// have.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The binary records, opened in binary mode; the text seeks to absolute
// offsets and reads each record with OpenGLRekorderReadRecord (recordings
// made before it read straight from the stream).
extern std::istream* pBinaryInputStream;

// The record at the stream's position, whose data the recording wrote as
// `size` bytes. A record that is not all there or whose size field says
// another size stops the replay with ReplayError, before the call that
// would use it; nothing is allocated for a size the text did not write, nor
// for a record longer than the bytes the records have left. The data are
// followed by one zero byte of the harness's own, so &data[0] is valid for a
// record of no bytes and a text record ends in a NUL whatever its bytes.
std::vector<char> OpenGLRekorderReadRecord(unsigned int size);

// The records as the recording reads them, over the records' own stream
// buffer: notes how far the recording's reads reached, however they read
// (OpenGLRekorderReadRecord, or straight from pBinaryInputStream as
// recordings made before the checked read do), for the records left unread.
// Seeks and position queries reach nothing. Keeps no buffer of its own, so
// every read passes it.
class RecordsReader : public std::streambuf {
public:
    explicit RecordsReader(std::streambuf& records);
    // The end of the furthest byte read (0: none).
    std::streamoff furthestRead() const { return furthest_; }

protected:
    int_type underflow() override;
    int_type uflow() override;
    std::streamsize xsgetn(char_type* s, std::streamsize n) override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    void advance(std::streamoff bytes);

    std::streambuf& records_;
    std::streamoff at_ = 0;
    std::streamoff furthest_ = 0;
};

// `count` elements of T on the heap, for the call that writes into them:
// uninitialised where T is a plain type (pages GL does not write cost no
// memory). Without the memory the replay stops with ReplayError naming the
// call, before it.
template <class T>
std::unique_ptr<T[]> OpenGLRekorderStorage(std::size_t count, char const* call)
{
    // Above this the bytes (and an array's own count) cannot be asked for.
    std::size_t const most = (std::numeric_limits<std::size_t>::max() - 64) / sizeof(T);
    T* const storage = count <= most ? new (std::nothrow) T[count] : nullptr;
    if (storage == nullptr)
        throw ReplayError("no memory for the storage of " + std::string(call) + ": " + std::to_string(count)
                          + " elements of " + std::to_string(sizeof(T)) + " bytes");
    return std::unique_ptr<T[]>(storage);
}

// The GLfloat whose 32 bits the integer holds.
GLfloat makeFloat(int bits);

// A call the recorder could not capture: counted, and its text kept.
void OpenGLRekorderUnsupported(char const* text);
std::vector<std::string> const& unsupportedCalls();

// Recorded device contexts to the harness's own.
extern std::map<HDC, HDC> hdc_map_;
// The harness's device context that the next wglCreateContext of the text
// creates its context on.
extern HDC hDC_Ours;

// The application's device context when recording started: a window for it,
// with a context current on it, stands for the application's current one.
// The pixel format of the harness's windows (double-buffered RGBA8, depth
// 24, stencil 8); a recording program that draws into a window of its own
// gives it the same, so that both draw into the same kind of pixels.
void setReplayPixelFormat(HDC dc);

void addCurrentAppDC(HDC recorded);
// A window for the recorded device context, unless it has one already.
void GLRekorderCreateWindow(HDC recorded);
// The handle the recorded context creation just before returned: bound to
// the context the replay's creation made (null: the recorded creation
// failed, and no handle names the replay's context).
void GLRekorderCreatedContext(HGLRC recorded);
BOOL GLRekorderMakeCurrent(HDC recorded, HGLRC recordedContext);
BOOL GLRekorderSwapBuffers(HDC recorded);

// The WGL calls the text makes: wglCreateContext with the harness's device
// context (hDC_Ours), the others with recorded handles. They are objects, not
// functions: a handle argument makes a call find the platform's function of
// the same name too (by the handle's type), which would make it ambiguous;
// a name that is an object is looked up as that object alone.
struct WglCreateContext {
    HGLRC operator()(HDC ours) const;
};
struct WglCreateLayerContext {
    HGLRC operator()(HDC recorded, int layerPlane) const;
};
struct WglDeleteContext {
    BOOL operator()(HGLRC recorded) const;
};
struct WglShareLists {
    BOOL operator()(HGLRC recorded1, HGLRC recorded2) const;
};
struct WglCopyContext {
    BOOL operator()(HGLRC recordedSource, HGLRC recordedDestination, UINT mask) const;
};
struct WglSwapLayerBuffers {
    BOOL operator()(HDC recorded, UINT planes) const;
};
inline constexpr WglCreateContext wglCreateContext{};
inline constexpr WglCreateLayerContext wglCreateLayerContext{};
inline constexpr WglDeleteContext wglDeleteContext{};
inline constexpr WglShareLists wglShareLists{};
inline constexpr WglCopyContext wglCopyContext{};
inline constexpr WglSwapLayerBuffers wglSwapLayerBuffers{};

// The client size of the harness's windows (64x64 unless the program is told
// otherwise, before the recording runs).
void setWindowSize(int width, int height);
int windowWidth();
int windowHeight();

// Every context made current again nowhere, every context and window of the
// harness released.
void releaseAll();

// The recording, compiled into the replay program.
void replayRecording();

} // namespace zyr_replay

#include "zyr_replay/ReplayTokens.h"
