/*
 * Lets recorded OpenGL and WGL calls run again by translating recorded handles into windows and
 * contexts made here, and by reading the recorded data blocks from a binary stream. Device
 * contexts get a hidden window when first named; new rendering contexts wait in a queue until a
 * recorded handle is bound to them. The WGL functors and the GLRekorder functions go through these
 * tables before calling the system. The tables are globals without a lock, so a replay belongs on
 * one thread. Failures in the setup and in the records are thrown as ReplayError, and releaseAll
 * clears the handle tables for another run.
 */
#include "zyr_replay/Replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>

namespace zyr_replay {

// Not owned here. It must point to an open stream before the first record is read and stay valid
// while records are read.
std::istream* pBinaryInputStream = nullptr;
// Recorded device context to the one of our window. An entry stays until releaseAll, so a recorded
// handle keeps its window.
std::map<HDC, HDC> hdc_map_;
HDC hDC_Ours = nullptr;

// Needs a device context without a format, as Windows lets a window's pixel format be set only
// once. ChoosePixelFormat returns the nearest match, so the bits obtained may differ from those
// asked for.
void setReplayPixelFormat(HDC dc)
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 32;
    descriptor.cAlphaBits = 8;
    descriptor.cDepthBits = 24;
    descriptor.cStencilBits = 8;
    int const format = ChoosePixelFormat(dc, &descriptor);
    if (format == 0 || !SetPixelFormat(dc, format, &descriptor))
        throw ReplayError("no pixel format for the replay's window: " + std::to_string(GetLastError()));
}

namespace {

std::vector<std::string> gUnsupported;
int gWidth = 64;
int gHeight = 64;

// Where the records end: asked only once a read came up short.
std::streamoff recordsEnd(std::istream& in)
{
    // A short read leaves the stream in a failed state, in which the seek would do nothing and
    // tellg would return -1. The position is left at the end, so a caller that reads on must seek
    // back.
    in.clear();
    in.seekg(0, std::ios::end);
    return in.tellg();
}

// The offset is that of the size field, not of the data. A record of 100 bytes at offset 20 needs
// bytes 20 to 123.
[[noreturn]] void cutShort(std::istream& in, std::streamoff at, unsigned int size)
{
    std::streamoff const end = recordsEnd(in);
    std::string const record = "a record of " + std::to_string(size) + " bytes at offset " + std::to_string(at);
    if (end == 0)
        throw ReplayError("the records are empty, but the recording reads " + record);
    throw ReplayError("the records are cut short: they end at byte " + std::to_string(end) + ", before the end of "
                      + record);
}

std::string hex(void const* handle)
{
    char text[32];
    // Pads to 16 digits, so 0x10 becomes 0x0000000000000010. Prefix, digits and terminator take 19
    // of the 32 characters.
    std::snprintf(text, sizeof text, "0x%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
    return text;
}

// The harness's hidden windows, one per recorded device context.
struct Windows {
    static constexpr char const* kClass = "zyr_replay window";
    bool registered = false;
    std::vector<HWND> windows;

    HDC create()
    {
        HINSTANCE const instance = GetModuleHandleA(nullptr);
        if (!registered) {
            WNDCLASSEXA windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            // Gives each window a device context of its own for life. The map can therefore keep
            // the handle from GetDC, which is not released while the window exists.
            windowClass.style = CS_OWNDC;
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = instance;
            windowClass.lpszClassName = kClass;
            if (RegisterClassExA(&windowClass) == 0)
                throw ReplayError("RegisterClassExA failed: " + std::to_string(GetLastError()));
            registered = true;
        }
        // Begins as the client area and grows by the frame. With 8 pixels on each side, 64 would
        // become -8 to 72, so the width passed on is right minus left, 80.
        RECT frame = {0, 0, gWidth, gHeight};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        HWND const window = CreateWindowExA(0, kClass, "replay", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                                            frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
        if (window == nullptr)
            throw ReplayError("CreateWindowExA failed: " + std::to_string(GetLastError()));
        // Listed before the pixel format is set: if that throws, release still destroys the
        // window.
        windows.push_back(window);
        HDC const dc = GetDC(window);
        setReplayPixelFormat(dc);
        return dc;
    }

    void release()
    {
        // Windows go before their class, since a class that still has windows cannot be
        // unregistered.
        for (HWND window : windows)
            DestroyWindow(window);
        windows.clear();
        if (registered)
            UnregisterClassA(kClass, GetModuleHandleA(nullptr));
        registered = false;
    }
};

// The harness's rendering contexts and the recorded handles bound to them.
struct Contexts {
    std::vector<HGLRC> all;        // every context the harness made, oldest first
    std::deque<HGLRC> unclaimed;   // created by the text, bound to no recorded handle yet
    HGLRC appContext = nullptr;    // stands for the one current at the start of recording
    bool appContextBound = false;
    HGLRC justCreated = nullptr;   // by the text's last creation, until its handle is named
    std::map<HGLRC, HGLRC> bound;  // recorded to ours

    // Finds the context for a recorded handle. An unknown handle takes the oldest unclaimed
    // context, then the application's context if that is still free, and otherwise the replay
    // stops. The choice is stored, so later uses of the handle get the same context.
    HGLRC ours(HGLRC recorded)
    {
        if (recorded == nullptr)
            return nullptr;
        auto const found = bound.find(recorded);
        if (found != bound.end())
            return found->second;
        HGLRC mine = nullptr;
        if (!unclaimed.empty()) {
            mine = unclaimed.front();
            unclaimed.pop_front();
        } else if (appContext != nullptr && !appContextBound) {
            mine = appContext;
            appContextBound = true;
        } else {
            throw ReplayError("the recorded context " + hex(recorded) + " has no context of the replay");
        }
        bound[recorded] = mine;
        return mine;
    }

    void created(HGLRC mine)
    {
        // Stored even when null, so that createdAs sees the failure and does not name an earlier
        // context.
        justCreated = mine;
        if (mine == nullptr)
            return;
        all.push_back(mine);
        unclaimed.push_back(mine);
    }

    // The recorded handle of the creation just made: bound to its context,
    // which no guess may take any more.
    void createdAs(HGLRC recorded)
    {
        HGLRC const mine = justCreated;
        // Cleared so that one creation can be named only once.
        justCreated = nullptr;
        // If the recorded creation failed too, both sides agree and there is nothing to bind.
        if (mine == nullptr) {
            if (recorded != nullptr)
                throw ReplayError("the recorded context " + hex(recorded) + " was created in the recording, not in the replay");
            return;
        }
        unclaimed.erase(std::remove(unclaimed.begin(), unclaimed.end(), mine), unclaimed.end());
        if (recorded != nullptr)
            bound[recorded] = mine;
    }

    void deleted(HGLRC recorded, HGLRC mine)
    {
        // Forgets the handle, because the recorded program may have been given the same value
        // again for a later context, which then has to be bound afresh.
        bound.erase(recorded);
        all.erase(std::remove(all.begin(), all.end(), mine), all.end());
        if (mine == appContext)
            appContext = nullptr;
    }

    void release()
    {
        for (HGLRC rc : all)
            ::wglDeleteContext(rc);
        *this = Contexts();
    }
};

Windows gWindows;
Contexts gContexts;

// A device context first named outside a creation (a second window the
// recorded program drew into with a context it made on another) gets a window
// then. A null one stays null, so that the call fails as the recorded one did.
HDC oursDC(HDC recorded)
{
    auto const found = hdc_map_.find(recorded);
    if (found != hdc_map_.end())
        return found->second;
    if (recorded == nullptr)
        return nullptr;
    return hdc_map_[recorded] = gWindows.create();
}

} // namespace

// Takes the bit pattern, not the number: 1065353216, which is 0x3F800000, gives 1.0f and not
// 1065353216.0f.
GLfloat makeFloat(int bits)
{
    std::int32_t const b = bits;
    GLfloat value;
    std::memcpy(&value, &b, sizeof value);
    return value;
}

void OpenGLRekorderUnsupported(char const* text)
{
    gUnsupported.push_back(text != nullptr ? text : "");
}

std::vector<std::string> const& unsupportedCalls()
{
    return gUnsupported;
}

// Reads a four-byte size and then the data, and checks the size against the one the caller
// expects. A record of 3 bytes at offset 20 has its data at 24 and leaves the stream at 27; the
// result holds 4 bytes, the last a zero.
std::vector<char> OpenGLRekorderReadRecord(unsigned int size)
{
    if (pBinaryInputStream == nullptr)
        throw ReplayError("the recording reads a record, but no records are open");
    std::istream& in = *pBinaryInputStream;
    // Gives -1 if an earlier read or seek failed, which is reported as such and not as a damaged
    // record.
    std::streamoff const at = in.tellg();
    if (at < 0)
        throw ReplayError("the records cannot be read where the recording reads a record of " + std::to_string(size)
                          + " bytes: a seek or read before it went past their end at byte "
                          + std::to_string(recordsEnd(in)));
    // The size field in the byte order of the machine, as the recorder writes it.
    char field[4];
    in.read(field, sizeof field);
    if (in.gcount() != sizeof field)
        cutShort(in, at, size);
    std::uint32_t written;
    std::memcpy(&written, field, sizeof written);
    if (written != size)
        throw ReplayError("the record at offset " + std::to_string(at) + " is damaged: its size field says "
                          + std::to_string(written) + " bytes, the recording wrote " + std::to_string(size));
    // The records must hold the whole record before it is allocated: a file
    // cut after a size field of up to 4 GiB stops here, not in the allocator.
    std::streamoff const dataAt = at + std::streamoff(sizeof field);
    std::streamoff const end = recordsEnd(in);
    // Finding the end moved the position there, so it has to go back to the data before the read.
    in.seekg(dataAt);
    if (end - dataAt < std::streamoff(size))
        cutShort(in, at, size);
    // The extra zero ends text data and gives an empty record one valid byte. Widening before
    // adding 1 keeps the largest size from wrapping to 0 where size_t has 64 bits.
    std::vector<char> data(std::size_t(size) + 1, 0);
    in.read(data.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size))
        cutShort(in, at, size);
    return data;
}

RecordsReader::RecordsReader(std::streambuf& records) : records_(records)
{
    // A buffer that cannot tell its position returns -1, which counts as 0.
    at_ = std::max(std::streamoff(0), std::streamoff(records_.pubseekoff(0, std::ios_base::cur, std::ios_base::in)));
}

void RecordsReader::advance(std::streamoff bytes)
{
    at_ += bytes;
    // Only bytes read raise this mark; the seek methods set the position alone. Looking for the
    // end of the records therefore does not count as having read them.
    if (bytes > 0)
        furthest_ = std::max(furthest_, at_);
}

RecordsReader::int_type RecordsReader::underflow()
{
    // Only peeks, so the position stays; uflow and xsgetn count the bytes they consume.
    return records_.sgetc();
}

RecordsReader::int_type RecordsReader::uflow()
{
    int_type const c = records_.sbumpc();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        advance(1);
    return c;
}

std::streamsize RecordsReader::xsgetn(char_type* s, std::streamsize n)
{
    std::streamsize const got = records_.sgetn(s, n);
    advance(got);
    return got;
}

RecordsReader::pos_type RecordsReader::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    pos_type const to = records_.pubseekoff(off, dir, which);
    // A failed seek leaves the tracked position as it was.
    if (to != pos_type(off_type(-1)))
        at_ = to;
    return to;
}

RecordsReader::pos_type RecordsReader::seekpos(pos_type pos, std::ios_base::openmode which)
{
    pos_type const to = records_.pubseekpos(pos, which);
    if (to != pos_type(off_type(-1)))
        at_ = to;
    return to;
}

void addCurrentAppDC(HDC recorded)
{
    GLRekorderCreateWindow(recorded);
    // The call above made sure of the entry; without it, this lookup would insert a null one.
    HDC const dc = hdc_map_[recorded];
    HGLRC const rc = ::wglCreateContext(dc);
    if (rc == nullptr)
        throw ReplayError("wglCreateContext failed for the application's context: " + std::to_string(GetLastError()));
    // Listed before it is made current, so that it is still deleted if that fails. It stays out of
    // the unclaimed queue, so contexts created later are matched first.
    gContexts.all.push_back(rc);
    gContexts.appContext = rc;
    gContexts.appContextBound = false;
    if (!::wglMakeCurrent(dc, rc))
        throw ReplayError("wglMakeCurrent failed for the application's context: " + std::to_string(GetLastError()));
}

void GLRekorderCreateWindow(HDC recorded)
{
    if (hdc_map_.find(recorded) == hdc_map_.end())
        hdc_map_[recorded] = gWindows.create();
}

void GLRekorderCreatedContext(HGLRC recorded)
{
    gContexts.createdAs(recorded);
}

BOOL GLRekorderMakeCurrent(HDC recorded, HGLRC recordedContext)
{
    // Releasing the current context ignores the device context, so an unknown one gets no window
    // here.
    if (recordedContext == nullptr)
        return ::wglMakeCurrent(nullptr, nullptr);
    return ::wglMakeCurrent(oursDC(recorded), gContexts.ours(recordedContext));
}

BOOL GLRekorderSwapBuffers(HDC recorded)
{
    return SwapBuffers(oursDC(recorded));
}

// Takes a device context of the replay, already translated, while the layer version below takes a
// recorded one.
HGLRC WglCreateContext::operator()(HDC ours) const
{
    HGLRC const rc = ::wglCreateContext(ours);
    gContexts.created(rc);
    return rc;
}

HGLRC WglCreateLayerContext::operator()(HDC recorded, int layerPlane) const
{
    HGLRC const rc = ::wglCreateLayerContext(oursDC(recorded), layerPlane);
    gContexts.created(rc);
    return rc;
}

BOOL WglDeleteContext::operator()(HGLRC recorded) const
{
    HGLRC const mine = gContexts.ours(recorded);
    BOOL const deleted = ::wglDeleteContext(mine);
    // After a failed deletion the binding stays, as the context still exists.
    if (deleted)
        gContexts.deleted(recorded, mine);
    return deleted;
}

BOOL WglShareLists::operator()(HGLRC recorded1, HGLRC recorded2) const
{
    // Looked up on a line of its own because C++ leaves the order of arguments open and a lookup
    // may take from the queue. With X and Y unclaimed and both handles new, the second handle gets
    // X and the first gets Y.
    HGLRC const second = gContexts.ours(recorded2);
    return ::wglShareLists(gContexts.ours(recorded1), second);
}

BOOL WglCopyContext::operator()(HGLRC recordedSource, HGLRC recordedDestination, UINT mask) const
{
    // Here the source is looked up first, so it takes the older of two unclaimed contexts.
    HGLRC const source = gContexts.ours(recordedSource);
    return ::wglCopyContext(source, gContexts.ours(recordedDestination), mask);
}

BOOL WglSwapLayerBuffers::operator()(HDC recorded, UINT planes) const
{
    return ::wglSwapLayerBuffers(oursDC(recorded), planes);
}

// Needs a current context. The result has a generic type and must be cast to the function's real
// signature before it is called.
EntryPoint entryPoint(char const* name)
{
    PROC const entry = ::wglGetProcAddress(name);
    if (entry == nullptr)
        throw ReplayError(std::string("the current context has no entry point ") + name);
    return reinterpret_cast<EntryPoint>(entry);
}

// Affects only windows created afterwards, so it belongs before addCurrentAppDC.
void setWindowSize(int width, int height)
{
    gWidth = width;
    gHeight = height;
}

int windowWidth()
{
    return gWidth;
}

int windowHeight()
{
    return gHeight;
}

void releaseAll()
{
    ::wglMakeCurrent(nullptr, nullptr);
    // Contexts go before the windows they were made on, and the map last, as its device contexts
    // end with the windows. The window size, the stream pointer and the list of unsupported calls
    // are kept.
    gContexts.release();
    gWindows.release();
    hdc_map_.clear();
    hDC_Ours = nullptr;
}

} // namespace zyr_replay
