// The replay harness on real GL: how recorded device contexts and rendering
// contexts are bound to the harness's own, and the helpers recorded text
// calls.

#include "zyr_replay/Replay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zyr_replay;

template <class Handle>
Handle recorded(std::uintptr_t value)
{
    return reinterpret_cast<Handle>(value);
}

HDC const kAppDC = recorded<HDC>(0xA000);
HDC const kOtherDC = recorded<HDC>(0xB000);
HDC const kUnknownDC = recorded<HDC>(0xD000);
HGLRC const kAppRC = recorded<HGLRC>(0xC000);
HGLRC const kNewRC = recorded<HGLRC>(0xC001);
HGLRC const kThirdRC = recorded<HGLRC>(0xC002);

class HarnessTest : public ::testing::Test {
protected:
    void TearDown() override { releaseAll(); }

    // What the text of a context creation does on the recorded DC.
    static HGLRC createContext(HDC dc)
    {
        GLRekorderCreateWindow(dc);
        hDC_Ours = hdc_map_.at(dc);
        return zyr_replay::wglCreateContext(hDC_Ours);
    }
};

TEST_F(HarnessTest, MakeFloatGivesTheFloatOfThoseBits)
{
    struct Case {
        int bits;
        float value;
    };
    Case const cases[] = {
        {0, 0.0f}, {1065353216, 1.0f}, {-1082130432, -1.0f}, {1056964608, 0.5f}, {2139095040, INFINITY},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.value, makeFloat(c.bits)) << c.bits;
    }
    EXPECT_TRUE(std::signbit(makeFloat(INT_MIN)));
    EXPECT_EQ(0.0f, makeFloat(INT_MIN));
    float const nan = makeFloat(-4194304);  // 0xFFC00000
    std::uint32_t bits;
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(0xFFC00000u, bits);
}

TEST_F(HarnessTest, MarkersAreCountedWithTheirTexts)
{
    std::size_t const before = unsupportedCalls().size();
    OpenGLRekorderUnsupported("first");
    OpenGLRekorderUnsupported("second");
    ASSERT_EQ(before + 2, unsupportedCalls().size());
    EXPECT_EQ("first", unsupportedCalls()[before]);
    EXPECT_EQ("second", unsupportedCalls()[before + 1]);
}

// The heap storage of a block too large for the stack: the elements asked
// for (a write past them shows under the sanitizers), or, without the
// memory, a stop that names the call.
TEST(HeapStorage, HoldsTheElementsOrStopsNamingTheCall)
{
    std::unique_ptr<GLuint[]> names = OpenGLRekorderStorage<GLuint>(3000000, "glGenTextures");
    ASSERT_NE(nullptr, names.get());
    names[0] = 1;
    names[2999999] = 2;
    auto records = OpenGLRekorderStorage<std::vector<char>>(3, "glShaderSource");
    EXPECT_TRUE(records[2].empty());

    struct Case {
        std::size_t count;
        char const* message;
    };
    std::vector<Case> cases = {
        // More bytes than a size can count.
        {SIZE_MAX / 2, "no memory for the storage of glGetAttachedShaders: 9223372036854775807 elements of 4 bytes"},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // More than the address space (AddressSanitizer ends the process on it).
    cases.push_back({std::size_t(1) << 46,
                     "no memory for the storage of glGetAttachedShaders: 70368744177664 elements of 4 bytes"});
#endif
    for (Case const& c : cases) {
        try {
            OpenGLRekorderStorage<GLuint>(c.count, "glGetAttachedShaders");
            ADD_FAILURE() << c.count;
        } catch (ReplayError const& e) {
            EXPECT_EQ(c.message, std::string(e.what()));
        }
    }
}

std::string record(std::uint32_t size, std::string const& data)
{
    return std::string(reinterpret_cast<char const*>(&size), sizeof size) + data;
}

// A record is read only when its size field is the size the text names and
// all of its bytes are there; otherwise the replay stops, telling where.
TEST(RecordRead, TakesOnlyTheRecordTheRecordingWrote)
{
    struct Case {
        char const* what;
        std::string records;
        std::streamoff at;
        unsigned size;
        char const* error;  // nullptr: read
    };
    std::string const two = record(3, "abc") + record(0, "");
    Case const cases[] = {
        {"a record to the last byte", record(3, "abc"), 0, 3, nullptr},
        {"a record", two, 0, 3, nullptr},
        {"a record of no bytes", two, 7, 0, nullptr},
        {"no records", "", 0, 3, "the records are empty, but the recording reads a record of 3 bytes at offset 0"},
        {"cut in the size field", two.substr(0, 9), 7, 0,
         "the records are cut short: they end at byte 9, before the end of a record of 0 bytes at offset 7"},
        {"cut in the data", two.substr(0, 6), 0, 3,
         "the records are cut short: they end at byte 6, before the end of a record of 3 bytes at offset 0"},
        // A string stream does not seek past its end (a file does, and is
        // then cut short).
        {"beyond the end", two, 20, 3,
         "the records cannot be read where the recording reads a record of 3 bytes: a seek or read before it went "
         "past their end at byte 11"},
        {"a larger size field", two, 0, 2,
         "the record at offset 0 is damaged: its size field says 3 bytes, the recording wrote 2"},
        {"a smaller size field", two, 7, 4,
         "the record at offset 7 is damaged: its size field says 0 bytes, the recording wrote 4"},
        {"a size field of 4 GiB", record(0xFFFFFFFFu, "abc"), 0, 3,
         "the record at offset 0 is damaged: its size field says 4294967295 bytes, the recording wrote 3"},
        // Told before anything is allocated for it.
        {"cut after a size field of 4 GiB", record(0xFFFFFFFFu, "abc"), 0, 0xFFFFFFFFu,
         "the records are cut short: they end at byte 7, before the end of a record of 4294967295 bytes at offset 0"},
    };
    for (Case const& c : cases) {
        std::stringbuf records(c.records);
        RecordsReader reader(records);
        std::istream in(&reader);
        pBinaryInputStream = &in;
        in.seekg(c.at);
        if (c.error == nullptr) {
            std::vector<char> const data = OpenGLRekorderReadRecord(c.size);
            // The data and one zero byte more: &data[0] is valid and a text
            // ends in a NUL, even for a record of no bytes.
            ASSERT_EQ(c.size + 1u, data.size()) << c.what;
            EXPECT_EQ(c.records.substr(c.at + 4, c.size), std::string(data.data(), c.size)) << c.what;
            EXPECT_EQ('\0', data.back()) << c.what;
            EXPECT_EQ(c.at + 4 + c.size, reader.furthestRead()) << c.what;
            continue;
        }
        try {
            OpenGLRekorderReadRecord(c.size);
            ADD_FAILURE() << c.what << ": read";
        } catch (ReplayError const& e) {
            EXPECT_STREQ(c.error, e.what()) << c.what;
        }
    }
    pBinaryInputStream = nullptr;
    EXPECT_THROW(OpenGLRekorderReadRecord(0), ReplayError);
}

// How far the recording's reads reached, however it read: the checked read,
// or straight from the stream as recordings made before it do. Seeks and
// position queries, the checked read's own included, reach nothing.
TEST(RecordRead, CountsWhatAnyReadReached)
{
    std::string const three = record(3, "abc") + record(0, "") + record(2, "de");
    struct Case {
        char const* what;
        void (*reads)(std::istream& in);
        std::streamoff reached;
    };
    Case const cases[] = {
        {"nothing", [](std::istream&) {}, 0},
        {"seeks and positions", [](std::istream& in) {
             in.seekg(0, std::ios::end);
             in.tellg();
             in.seekg(9);
         }, 0},
        {"the checked read", [](std::istream& in) {
             in.seekg(7);
             OpenGLRekorderReadRecord(0);
         }, 11},
        {"a record block of the earlier form", [](std::istream& in) {
             in.seekg(11);
             unsigned int nSize = 0;
             in.read((char*)&nSize, sizeof(nSize));
             std::vector<char> data(nSize);
             in.read(&data[0], nSize);
         }, 17},
        {"a shader source block of the earlier form, two strings", [](std::istream& in) {
             in.seekg(0);
             for (int n = 0; n < 2; ++n) {
                 GLint nSize = 0;
                 in.read((char*)&nSize, sizeof(nSize));
                 char* data = new char[nSize];
                 in.read(data, nSize);
                 delete[] data;
             }
         }, 11},
        {"the furthest, not the last", [](std::istream& in) {
             in.seekg(11);
             OpenGLRekorderReadRecord(2);
             in.seekg(0);
             OpenGLRekorderReadRecord(3);
         }, 17},
        {"a read past the end, to the end", [](std::istream& in) {
             char data[32];
             in.seekg(14);
             in.read(data, sizeof data);
         }, 17},
        {"a character at a time", [](std::istream& in) {
             in.seekg(4);
             in.get();
             in.peek();
         }, 5},
    };
    for (Case const& c : cases) {
        std::stringbuf records(three);
        RecordsReader reader(records);
        std::istream in(&reader);
        pBinaryInputStream = &in;
        c.reads(in);
        EXPECT_EQ(c.reached, reader.furthestRead()) << c.what;
    }
    pBinaryInputStream = nullptr;
}

// The application's context current at the start of recording, a created
// context shared with it, switching between them, and deletion.
TEST_F(HarnessTest, RecordedContextsAreBoundToTheHarnessesInOrderOfCreation)
{
    addCurrentAppDC(kAppDC);
    ASSERT_EQ(1u, hdc_map_.count(kAppDC));
    HDC const appDC = hdc_map_[kAppDC];
    HGLRC const appRC = ::wglGetCurrentContext();
    ASSERT_NE(HGLRC(nullptr), appRC);
    EXPECT_EQ(appDC, ::wglGetCurrentDC());

    HGLRC const created = createContext(kOtherDC);
    ASSERT_NE(HGLRC(nullptr), created);
    HDC const otherDC = hdc_map_[kOtherDC];
    EXPECT_NE(appDC, otherDC);
    // A second context on the same recorded DC uses its window again.
    GLRekorderCreateWindow(kOtherDC);
    EXPECT_EQ(otherDC, hdc_map_[kOtherDC]);
    EXPECT_EQ(2u, hdc_map_.size());

    // The share target is bound first: it is the new context; the source is
    // then the application's.
    EXPECT_EQ(TRUE, zyr_replay::wglShareLists(kAppRC, kNewRC));
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kOtherDC, kNewRC));
    EXPECT_EQ(created, ::wglGetCurrentContext());
    EXPECT_EQ(otherDC, ::wglGetCurrentDC());
    EXPECT_EQ(TRUE, GLRekorderSwapBuffers(kOtherDC));
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, kAppRC));
    EXPECT_EQ(appRC, ::wglGetCurrentContext());
    // Both handles are bound, so the call reaches the platform (which does
    // not implement it).
    EXPECT_EQ(FALSE, zyr_replay::wglCopyContext(kAppRC, kNewRC, GL_ALL_ATTRIB_BITS));
    EXPECT_EQ(DWORD(ERROR_CALL_NOT_IMPLEMENTED), GetLastError());

    // Nothing current.
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, nullptr));
    EXPECT_EQ(HGLRC(nullptr), ::wglGetCurrentContext());

    // A deleted handle is forgotten: named again, it needs a new context.
    EXPECT_EQ(TRUE, zyr_replay::wglDeleteContext(kNewRC));
    EXPECT_THROW(GLRekorderMakeCurrent(kOtherDC, kNewRC), ReplayError);
    HGLRC const again = createContext(kOtherDC);
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kOtherDC, kNewRC));
    EXPECT_EQ(again, ::wglGetCurrentContext());
}

// Without a context current at the start, the first created context is the
// first one named.
TEST_F(HarnessTest, ContextsNamedBeforeAnyOtherTakeTheCreatedOnesInOrder)
{
    HGLRC const first = createContext(kAppDC);
    HGLRC const second = createContext(kAppDC);
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, kThirdRC));
    EXPECT_EQ(first, ::wglGetCurrentContext());
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, kNewRC));
    EXPECT_EQ(second, ::wglGetCurrentContext());
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, kThirdRC));
    EXPECT_EQ(first, ::wglGetCurrentContext());
    EXPECT_THROW(GLRekorderMakeCurrent(kAppDC, kAppRC), ReplayError);
}

// A recording that names the handle each creation returned binds it to the
// context that creation made, whichever context was current then; every
// other handle is the application's.
TEST_F(HarnessTest, ACreatedHandleIsBoundToTheContextItsCreationMade)
{
    addCurrentAppDC(kAppDC);
    HGLRC const appRC = ::wglGetCurrentContext();
    HGLRC const created = createContext(kOtherDC);
    GLRekorderCreatedContext(kNewRC);
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, kAppRC));
    EXPECT_EQ(appRC, ::wglGetCurrentContext());
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kOtherDC, kNewRC));
    EXPECT_EQ(created, ::wglGetCurrentContext());

    // A layer context the same; a creation that failed in the recording
    // leaves the replay's context to no handle.
    HGLRC const layer = zyr_replay::wglCreateLayerContext(kOtherDC, 0);
    ASSERT_NE(HGLRC(nullptr), layer);
    GLRekorderCreatedContext(kThirdRC);
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kOtherDC, kThirdRC));
    EXPECT_EQ(layer, ::wglGetCurrentContext());
    ASSERT_NE(HGLRC(nullptr), createContext(kOtherDC));
    GLRekorderCreatedContext(nullptr);
    EXPECT_THROW(GLRekorderMakeCurrent(kOtherDC, recorded<HGLRC>(0xC003)), ReplayError);

    // A handle the recording got where the replay's creation failed (on the
    // platform's refused layer plane), or with no creation before it.
    EXPECT_EQ(HGLRC(nullptr), zyr_replay::wglCreateLayerContext(kOtherDC, 1));
    EXPECT_THROW(GLRekorderCreatedContext(recorded<HGLRC>(0xC004)), ReplayError);
    ASSERT_NE(HGLRC(nullptr), createContext(kOtherDC));
    GLRekorderCreatedContext(recorded<HGLRC>(0xC005));
    EXPECT_THROW(GLRekorderCreatedContext(recorded<HGLRC>(0xC006)), ReplayError);
}

// A device context first named by a switch, a swap or a layer call gets a
// window of its own then (one context drawing into several windows); a null
// one is refused by the platform, as the recorded call was.
TEST_F(HarnessTest, ADeviceContextFirstNamedOutsideACreationGetsAWindowOfItsOwn)
{
    addCurrentAppDC(kAppDC);
    HGLRC const appRC = ::wglGetCurrentContext();
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kUnknownDC, kAppRC));
    ASSERT_EQ(1u, hdc_map_.count(kUnknownDC));
    HDC const unknown = hdc_map_[kUnknownDC];
    EXPECT_NE(hdc_map_[kAppDC], unknown);
    EXPECT_EQ(unknown, ::wglGetCurrentDC());
    EXPECT_EQ(appRC, ::wglGetCurrentContext());
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kUnknownDC, kAppRC));
    EXPECT_EQ(unknown, hdc_map_[kUnknownDC]);

    EXPECT_EQ(TRUE, GLRekorderSwapBuffers(kOtherDC));
    EXPECT_EQ(TRUE, zyr_replay::wglSwapLayerBuffers(kOtherDC, WGL_SWAP_MAIN_PLANE));
    EXPECT_EQ(TRUE, zyr_replay::wglSwapLayerBuffers(recorded<HDC>(0xE000), WGL_SWAP_MAIN_PLANE));
    EXPECT_NE(HGLRC(nullptr), zyr_replay::wglCreateLayerContext(recorded<HDC>(0xF000), 0));
    EXPECT_EQ(5u, hdc_map_.size());

    EXPECT_EQ(FALSE, GLRekorderSwapBuffers(nullptr));
    EXPECT_EQ(FALSE, GLRekorderMakeCurrent(nullptr, kAppRC));
    EXPECT_EQ(5u, hdc_map_.size());
}

// A recorded context the harness cannot bind stops the replay: it never
// reaches the platform.
TEST_F(HarnessTest, UnboundContextsStopTheReplay)
{
    addCurrentAppDC(kAppDC);
    EXPECT_EQ(TRUE, GLRekorderMakeCurrent(kAppDC, kAppRC));
    EXPECT_THROW(zyr_replay::wglDeleteContext(kNewRC), ReplayError);
    EXPECT_THROW(zyr_replay::wglShareLists(kAppRC, kNewRC), ReplayError);
}

TEST_F(HarnessTest, GeneratedFunctionsCallTheCurrentContextsEntryPoint)
{
    EXPECT_THROW(entryPoint("glCreateShader"), ReplayError);
    addCurrentAppDC(kAppDC);
    EXPECT_EQ(reinterpret_cast<EntryPoint>(::wglGetProcAddress("glCreateShader")), entryPoint("glCreateShader"));
    EXPECT_THROW(entryPoint("glNoSuchFunction"), ReplayError);
    GLuint const shader = zyr_replay::glCreateShader(GL_FRAGMENT_SHADER);
    EXPECT_NE(0u, shader);
    EXPECT_EQ(GLboolean(GL_TRUE), zyr_replay::glIsShader(shader));
    zyr_replay::glDeleteShader(shader);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

} // namespace
