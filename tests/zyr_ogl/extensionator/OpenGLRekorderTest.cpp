#include "zyr_ogl/extensionator/OpenGLRekorder.h"

#include "zyr_ogl/extensionator/OpenGLTracer.h"
#include "../FailureText.h"
#include "DecoratorTestSupport.h"
#include "StreamStates.h"
#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLRekorder;
using ZYR::OGL::OpenGLTracer;
namespace rec = ZYR::OGL::testing;
using zyr_test::AnyPointer;
using zyr_test::LimitedBuffer;
using zyr_test::splitForms;
using zyr_test::streamed;

char const* const F = "viewer/main";
AnyPointer const kData{0x0000ABCD12340000u};
AnyPointer const kOut{0x0000ABCD12345670u};
AnyPointer const kOutInt{0x0000ABCD12345678u};
AnyPointer const kOutChar{0x1F0u};
#define OUT_HEX "0000ABCD12345678"
#define OUT_CHAR_HEX "00000000000001F0"

float const kMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, -0.25f, 3, 1};
double const kMatrixD[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.1, 0.2, 0.3, 1};
float const kFloats[8] = {1, 2, 3, 4, 5, 6, 7, 8};
float const kHalfAndOne[3] = {1.0f, 0.5f, 1.0f};
float const kMinusZero[1] = {-0.0f};
float const kBorder[4] = {0, 0, 0, 1};
float const kLinear[1] = {9729.0f};
int const kThreeMinusOne[2] = {3, -1};
unsigned int const kBuffers[2] = {0x8CE0, 0x8CE1};
unsigned int const kNames[3] = {1, 0xFFFFFFFFu, 3};
unsigned char const kPixels[64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
char const* kOneSource[1] = {"void main()"};
char const* kThreeSources[3] = {"abcdefgh", "x", "ghijklm"};
int const kLengthFour[1] = {4};
int const kLengths507[3] = {5, 0, 7};
int const kLengthMinusOne[1] = {-1};

// The unpack state a texture block sets before its call: GL's defaults, which
// a recorder without a current context takes.
std::string const DEFAULT_UNPACK =
    "    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);\n    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);\n"
    "    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);\n    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);\n"
    "    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);\n    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);\n";

// A block that reads one record of `size` bytes at `offset` back.
std::string READ_BLOCK(std::uint64_t offset, unsigned size, std::string const& call)
{
    return "{\n    pBinaryInputStream->seekg(" + std::to_string(offset) + ");\n"
           "    std::vector<char> data = OpenGLRekorderReadRecord(" + std::to_string(size) + ");\n" + call + "}\n";
}

std::string recordOf(void const* data, std::uint32_t size)
{
    std::string out(reinterpret_cast<char const*>(&size), 4);
    if (size != 0) {
        out.append(static_cast<char const*>(data), size);
    }
    return out;
}

std::string hex(void const* p)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// The shader-source block: `call` is the GL name with "(" and the shader,
// `sizes` the sizes of its records, one per string. Its arrays hold one
// element at least; `heap`: they come from the harness's heap storage.
std::string shaderBlock(std::string const& call, std::vector<unsigned> const& sizes, int const* lengths,
                        unsigned commentLine, bool heap = false)
{
    std::string const c = std::to_string(sizes.size());
    std::string const a = std::to_string(std::max<std::size_t>(sizes.size(), 1));
    std::string const l = "0x" + hex(lengths);
    std::string const comment = commentLine ? "\t\t// viewer/main, line " + std::to_string(commentLine) : "";
    std::string const name = call.substr(0, call.find('('));
    std::string const storage = ">(" + c + ", \"" + name + "\");\n";
    std::string const data = heap ? "&data[0]" : "data";
    std::string list;
    for (unsigned size : sizes)
        list += (list.empty() ? "" : ", ") + std::to_string(size);
    return "{\n    pBinaryInputStream->seekg(0);\n"
           + (heap ? "    auto data = OpenGLRekorderStorage<char *" + storage : "    char *data[" + a + "];\n")
           + "    std::vector<GLint> lengths_data;\n"
           "    if (" + l + ") lengths_data.resize(" + c + ");\n    " + (heap ? "static " : "")
           + "unsigned int const sizes[" + a + "] = { " + list + " };\n"
           + (heap ? "    auto records = OpenGLRekorderStorage<std::vector<char>" + storage
                   : "    std::vector<char> records[" + a + "];\n")
           + "    for (GLsizei n = 0; n < " + c + "; n++)\n    {\n"
           "        records[n] = OpenGLRekorderReadRecord(sizes[n]);\n"
           "        if (" + l + ") lengths_data[n] = sizes[n];\n        data[n] = &records[n][0];\n    };\n"
           "    if (" + l + ")\n"
           "        " + call + ", " + c + ", (const GLchar **)" + data + ", lengths_data.data());" + comment + "\n    else\n"
           "        " + call + ", " + c + ", (const GLchar **)" + data + ", NULL);" + comment + "\n}\n";
}

struct Example {
    char const* call;
    bool comments;
    void (*run)(OpenGLRekorder&);
    std::string text;
    std::string binary;
};

#define REC_EXAMPLE(call, comments, text, binary) \
    Example{#call, comments, [](OpenGLRekorder& r) { call; }, text, binary},

std::vector<Example> const& examples()
{
    static std::vector<Example> const all = {
#include "RekorderExamples.inc"
    };
    return all;
}

#undef REC_EXAMPLE

// The offset at which the recorder's next record would start, read off the
// block of a probing call.
std::uint32_t nextOffset(OpenGLRekorder& recorder)
{
    std::ostringstream probeText, probeBinary;
    std::ostream* text = recorder.outputStream();
    std::ostream* binary = recorder.binaryOutputStream();
    recorder.setOutputStream(probeText);
    recorder.setBinaryOutputStream(probeBinary);
    recorder.cgmDeleteTextures("probe", 1, 0, nullptr);
    recorder.setOutputStream(*text);
    recorder.setBinaryOutputStream(*binary);
    unsigned offset = 0;
    std::sscanf(probeText.str().c_str(), "{\n    pBinaryInputStream->seekg(%u", &offset);
    return offset;
}

// Every statement and record of the recorder's description, byte for byte,
// the call forwarded once, and the offset moved by exactly the records, in
// every stream state: the recorded code does not depend on how the client
// set up its stream.
class OpenGLRekorderStreamState : public ::testing::TestWithParam<zyr_test::StreamState> {
};

INSTANTIATE_TEST_SUITE_P(States, OpenGLRekorderStreamState, ::testing::ValuesIn(zyr_test::streamStates()),
                         [](::testing::TestParamInfo<zyr_test::StreamState> const& info) {
                             return std::string(info.param.name);
                         });

TEST_P(OpenGLRekorderStreamState, WritesEveryExampleExactly)
{
    for (Example const& example : examples()) {
        std::ostringstream text, binary;
        GetParam().apply(text);
        rec::RecordingInterceptor below;
        OpenGLRekorder recorder(text, binary, &below, example.comments);
        example.run(recorder);
        EXPECT_EQ(example.text, text.str()) << example.call;
        EXPECT_EQ(example.binary, binary.str()) << example.call;
        EXPECT_EQ(1u, below.calls().size()) << example.call;
        EXPECT_EQ(example.binary.size(), nextOffset(recorder)) << example.call;
    }
}

TEST_P(OpenGLRekorderStreamState, LeavesTheStreamsSettingsAsTheyWere)
{
    std::ostringstream text, binary, fresh;
    GetParam().apply(text);
    GetParam().apply(fresh);
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below, true);
    recorder.cgmClearDepth(F, 1, 0.5);
    recorder.cgmLoadMatrixf(F, 2, kMatrix);
    EXPECT_EQ(fresh.flags(), text.flags());
    EXPECT_EQ(fresh.precision(), text.precision());
    EXPECT_EQ(fresh.fill(), text.fill());
    EXPECT_EQ(fresh.width(), text.width());
    EXPECT_EQ(fresh.getloc().name(), text.getloc().name());
}

// A shader source keeps its arrays (36 bytes a string) on the replay's stack
// up to 64 KiB; above, they come from the harness's heap storage and the
// sizes stand in a static table.
TEST(OpenGLRekorderStorage, ShaderStringsAboveTheBoundTakeTheHeap)
{
    for (std::size_t count : {1820u, 1821u}) {
        std::vector<char const*> strings(count, "");
        std::ostringstream text, binary;
        rec::RecordingInterceptor below;
        OpenGLRekorder recorder(text, binary, &below);
        recorder.cgmShaderSource(F, 42, 4, static_cast<int>(count), strings.data(), nullptr);
        EXPECT_EQ(shaderBlock("glShaderSource(4", std::vector<unsigned>(count, 1), nullptr, 0, count > 1820),
                  text.str()) << count;
        EXPECT_EQ(count * 5, binary.str().size()) << count;
    }
}

// ---------------------------------------------------------------------------
// One sweep over all 1,826 entries. Below the recorder, a tracer on each of
// its two streams: its line stands after whatever the recorder wrote, so any
// text or record written after the forward would show. Each argument
// position has a value of its own, so a swapped or dropped argument shows.

bool isHand(char const* name)
{
    static char const* const hand[] = {
        "glDeleteTextures", "glGenTextures", "glGetBooleanv", "glGetFloatv", "glGetIntegerv",
        "glGetTexLevelParameterfv", "glGetTexLevelParameteriv", "glLoadMatrixf", "glMultMatrixd", "glMultMatrixf",
        "glReadPixels", "glTexImage2D", "glTexParameterfv", "glTexSubImage2D", "glVertex2fv", "glMultiTexCoord1fv",
        "glMultiTexCoord1iv", "glMultiTexCoord2fv", "glMultiTexCoord2iv", "glMultiTexCoord3fv", "glMultiTexCoord3iv",
        "glMultiTexCoord4fv", "glMultiTexCoord4iv", "glGenQueries", "glDeleteQueries", "glGetAttachedShaders",
        "glGetProgramiv", "glGetProgramInfoLog", "glGetShaderiv", "glShaderSource", "glGetUniformLocation",
        "glUniform1fv", "glUniform1iv", "glUniform2fv", "glUniform2iv", "glUniform3fv", "glUniform3iv",
        "glUniform4fv", "glUniform4iv", "glUniformMatrix2fv", "glDrawBuffersARB", "glMultiTexCoord1fvARB",
        "glMultiTexCoord1ivARB", "glMultiTexCoord2fvARB", "glMultiTexCoord2ivARB", "glMultiTexCoord3fvARB",
        "glMultiTexCoord3ivARB", "glMultiTexCoord4fvARB", "glMultiTexCoord4ivARB", "glGetActiveUniformARB",
        "glGetAttachedObjectsARB", "glGetInfoLogARB", "glGetObjectParameterfvARB", "glGetObjectParameterivARB",
        "glGetUniformLocationARB", "glShaderSourceARB", "glUniform1fvARB", "glUniform1ivARB", "glUniform2fvARB",
        "glUniform2ivARB", "glUniform3fvARB", "glUniform3ivARB", "glUniform4fvARB", "glUniform4ivARB",
        "glUniformMatrix2fvARB", "glDeleteFramebuffersEXT", "glGenFramebuffersEXT"};
    static_assert(sizeof hand / sizeof hand[0] == 67, "the entries that record data or write blocks");
    for (char const* h : hand) {
        if (std::strcmp(h, name) == 0) {
            return true;
        }
    }
    return false;
}

// Real memory for the hand-written entries, which read what they record.
alignas(16) unsigned char gBuffer[4096];
char const* gSources[2] = {"void main() {}", "// second"};

std::uint64_t argumentBits(char const* entry, std::string const& form, unsigned i, bool hand)
{
    if (hand) {
        bool const image = std::strncmp(entry, "glTex", 5) == 0 && std::strstr(entry, "Image2D") != nullptr;
        if (form == "E") return image && i == 7 ? 0x1401 : 0x1908;  // GL_UNSIGNED_BYTE, GL_RGBA
        if (form == "I") return std::strcmp(entry, "glTexImage2D") == 0 && i == 5 ? 0 : 2;  // a border of 0
        if (form == "P") {
            bool const strings = std::strstr(entry, "ShaderSource") != nullptr && i == 2;
            return strings ? rec::toBits(static_cast<void*>(gSources)) : rec::toBits(static_cast<void*>(gBuffer));
        }
    }
    if (form == "T") return rec::toBits<char const*>("color");  // the tracers below read it
    if (form == "E") return i % 2 ? 0x0DE1 : 0x12345 + i;  // a name, and a value without one
    if (form == "B") return i % 2 ? 2 : 0;
    if (form == "U" || form == "H") return 0xFFFFFFF0u + i;
    if (form == "I") return rec::toBits<std::int32_t>(-7 - static_cast<int>(i));
    if (form == "S") return rec::toBits<std::int16_t>(static_cast<std::int16_t>(-2 - static_cast<int>(i)));
    if (form == "US") return 65535u - i;
    if (form == "F" || form == "FP") return rec::toBits(-2.5f - static_cast<float>(i));
    if (form == "D") return rec::toBits(0.1 + i);
    if (form == "W") return 0x100000005ull + (static_cast<std::uint64_t>(i) << 33);
    if (form == "Q") return 0xFFFFFFFFFFFFFFFFull - i;
    if (form == "C") return i % 2 ? 0xFFu - i : static_cast<unsigned char>(-100 + static_cast<int>(i));
    return 0x00007F0000000010ull + i;
}


// The GLbyte entries are the b forms; the GLubyte ones carry "ub".
bool takesSignedBytes(char const* name)
{
    return std::strstr(name, "ub") == nullptr;
}

std::string traceLine(unsigned slot, char const* file, unsigned line, std::uint64_t const* arguments)
{
    std::ostringstream out;
    rec::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    rec::invokeEntry(tracer, slot, file, line, arguments);
    return out.str();
}

TEST(OpenGLRekorder, EveryEntryWritesItsKindThenForwardsTheCallOnce)
{
    static char const file[] = "sweep.cpp";
    unsigned kinds[3] = {};  // plain, marker, hand
    for (bool comments : {false, true}) {
        for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot) {
            rec::EntryInfo const& info = rec::entryInfo(slot);
            std::vector<std::string> const forms = splitForms(info.forms);
            bool const hand = isHand(info.name);
            bool const marker = !hand && std::any_of(forms.begin(), forms.end(),
                                                     [](std::string const& f) { return f == "P" || f == "T"; });
            std::uint64_t arguments[16] = {};
            std::string statement = std::string(info.name) + "(";
            for (unsigned i = 0; i < info.arguments; ++i) {
                arguments[i] = argumentBits(info.name, forms[i], i, hand);
                if (!hand && !marker) {
                    statement += (i ? ", " : "")
                                 + zyr_test::formText(forms[i], arguments[i], zyr_test::Writer::Recorder,
                                                      takesSignedBytes(info.name));
                }
            }
            unsigned const line = 1000 + slot;
            statement += ");" + (comments ? std::string("\t\t// sweep.cpp, line ") + std::to_string(line) : "") + "\n";
            std::string const markerLine = std::string("OpenGLRekorderUnsupported(\"Capturing an OpenGL function (")
                                           + info.name + ") with pointer parameter requires a specialized implementation!\");\n";

            std::uint64_t const resultMask = info.resultSize >= 8 ? ~0ull : (1ull << (8 * info.resultSize)) - 1;
            std::uint64_t const result = 0xA5C3F00F5AC30FF0ull & resultMask;
            std::ostringstream text, binary;
            rec::RecordingInterceptor below;
            below.setResult(slot, result);
            OpenGLTracer binaryTracer(binary, &below);
            OpenGLTracer textTracer(text, &binaryTracer);
            OpenGLRekorder recorder(text, binary, &textTracer, comments);

            std::uint64_t const returned = rec::invokeEntry(recorder, slot, file, line, arguments);

            std::string const trace = traceLine(slot, file, line, arguments);
            std::string const all = text.str();
            ASSERT_GE(all.size(), trace.size()) << info.name;
            ASSERT_EQ(trace, all.substr(all.size() - trace.size())) << info.name;
            std::string const recorded = all.substr(0, all.size() - trace.size());
            std::string const records = binary.str().substr(0, binary.str().size() - trace.size());
            ASSERT_EQ(trace, binary.str().substr(records.size())) << info.name;
            if (hand) {
                ++kinds[2];
                bool const read = std::strcmp(info.name, "glReadPixels") == 0;
                EXPECT_TRUE(read ? recorded.rfind("//glReadPixels(", 0) == 0
                                 : recorded.rfind("{\n", 0) == 0 && recorded.size() > 4
                                       && recorded.substr(recorded.size() - 2) == "}\n")
                    << info.name << "\n" << recorded;
                EXPECT_EQ(comments, recorded.find("\t\t// sweep.cpp, line " + std::to_string(line) + "\n")
                                        != std::string::npos) << info.name;
                EXPECT_EQ(recorded.find("pBinaryInputStream->seekg(") != std::string::npos, !records.empty())
                    << info.name;
                EXPECT_EQ(std::string::npos, recorded.find("OpenGLRekorderUnsupported")) << info.name;
            } else {
                ++kinds[marker ? 1 : 0];
                EXPECT_EQ(marker ? markerLine : statement, recorded) << info.name;
                EXPECT_TRUE(records.empty()) << info.name;
            }
            EXPECT_EQ(result, returned & resultMask) << info.name;
            ASSERT_EQ(1u, below.calls().size()) << info.name;
            rec::RecordedCall const& call = below.calls()[0];
            EXPECT_EQ(slot, call.slot);
            EXPECT_EQ(file, call.file) << info.name;
            EXPECT_EQ(line, call.line) << info.name;
            for (unsigned i = 0; i < info.arguments; ++i) {
                std::uint64_t const mask = info.sizes[i] >= 8 ? ~0ull : (1ull << (8 * info.sizes[i])) - 1;
                EXPECT_EQ(arguments[i] & mask, call.arguments[i]) << info.name << " argument " << i;
            }
        }
    }
    EXPECT_EQ(2u * (825 + 21), kinds[0]);
    EXPECT_EQ(2u * 913, kinds[1]);
    EXPECT_EQ(2u * 67, kinds[2]);
}

// ---------------------------------------------------------------------------
// Records, offsets and the streams.

TEST(OpenGLRekorderRecords, FollowOneAnotherAndTheOffsetKeepsCounting)
{
    std::ostringstream text, binary, second;
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below);
    recorder.cgmUniform2fvARB(F, 1, 0, 2, kFloats);   // 16 bytes at 0
    recorder.cgmUniform4iv(F, 2, 0, 0, nullptr);       // 0 bytes at 20
    recorder.cgmUniform3fv(F, 3, 0, 2, kFloats);       // 24 bytes at 24
    recorder.setBinaryOutputStream(second);
    recorder.cgmDeleteTextures(F, 4, 1, kNames);       // 4 bytes at 52, in the second stream
    recorder.cgmShaderSource(F, 5, 1, 0, nullptr, nullptr);  // no record: names the offset, 60
    recorder.cgmMultMatrixf(F, 6, kMatrix);            // 64 bytes at 60
    std::string const t = text.str();
    for (char const* seek : {"seekg(0);", "seekg(20);", "seekg(24);", "seekg(52);", "seekg(60);"}) {
        EXPECT_NE(std::string::npos, t.find(seek)) << seek;
    }
    EXPECT_EQ(std::string::npos, t.find("seekg(128);"));
    EXPECT_EQ(recordOf(kFloats, 16) + recordOf(nullptr, 0) + recordOf(kFloats, 24), binary.str());
    EXPECT_EQ(recordOf(kNames, 4) + recordOf(kMatrix, 64), second.str());
    EXPECT_EQ(128u, nextOffset(recorder));
}

// Takes every byte and keeps none, without reading it.
class DroppingBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(char const*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// Past 4 GiB of records the offsets count on: five records of 1 GiB of names
// (one mapping that is never touched, so it takes no memory) into a stream
// that drops them, then a block that names its record's offset whole.
TEST(OpenGLRekorderRecords, OffsetsPastFourGiBAreWrittenWhole)
{
    constexpr std::size_t kGiB = std::size_t(1) << 30;
    void* const names = mmap(nullptr, kGiB, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(MAP_FAILED, names);
    DroppingBuffer dropped;
    std::ostream binary(&dropped);
    std::ostringstream text;
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below);
    for (int i = 0; i < 5; ++i) {
        recorder.cgmDeleteTextures(F, 1, static_cast<int>(kGiB / 4), static_cast<unsigned int const*>(names));
    }
    munmap(names, kGiB);
    text.str("");
    recorder.cgmDeleteTextures(F, 2, 3, kNames);
    EXPECT_EQ(READ_BLOCK(5 * (4 + kGiB), 12, "    glDeleteTextures(3, reinterpret_cast<const GLuint *>(&data[0]));\n"),
              text.str());
    EXPECT_EQ(0u, text.str().find("{\n    pBinaryInputStream->seekg(5368709140);\n"));
    EXPECT_TRUE(binary.good());
}

// A failed binary stream takes nothing, but the offsets count on and the
// call goes on, as they would have had the bytes been written.
TEST(OpenGLRekorderRecords, AFailedStreamStillForwardsAndCounts)
{
    std::ostringstream text, binary;
    binary.setstate(std::ios_base::badbit);
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below);
    recorder.cgmLoadMatrixf(F, 1, kMatrix);
    EXPECT_EQ("", binary.str());
    EXPECT_EQ(READ_BLOCK(0, 64, "    glLoadMatrixf((GLfloat *)&data[0]);\n"), text.str());
    EXPECT_EQ(1u, below.calls().size());
    EXPECT_EQ(68u, nextOffset(recorder));

    text.setstate(std::ios_base::failbit);
    EXPECT_NO_THROW(recorder.cgmFlush(F, 2));
    EXPECT_EQ(3u, below.calls().size());  // the probe's call between
}

// A stream set to throw ends the entry: the exception reaches the caller,
// the call is not forwarded.
TEST(OpenGLRekorderRecords, AThrowingStreamEndsTheEntry)
{
    for (bool binarySide : {false, true}) {
        LimitedBuffer buffer(binarySide ? 6 : 20);
        std::ostream limited(&buffer);
        limited.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        std::ostringstream other;
        rec::RecordingInterceptor below;
        OpenGLRekorder recorder(binarySide ? other : limited, binarySide ? limited : other, &below);
        EXPECT_THROW(recorder.cgmLoadMatrixf(F, 1, kMatrix), std::ios_base::failure) << binarySide;
        EXPECT_TRUE(below.calls().empty()) << binarySide;
    }
    // A plain statement reaches the stream whole, before the call goes on.
    LimitedBuffer buffer(20);
    std::ostream limited(&buffer);
    limited.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    std::ostringstream binary;
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(limited, binary, &below);
    EXPECT_THROW(recorder.cgmClearColor(F, 1, 0.0f, 0.5f, 1.0f, 1.0f), std::ios_base::failure);
    EXPECT_TRUE(below.calls().empty());
}

// A block goes to the text stream whole once its records are written: a
// binary stream that throws at the second string of a shader source leaves
// no part of the block behind, and the call is not forwarded.
TEST(OpenGLRekorderRecords, ABlockWhoseRecordsFailLeavesNoPartOfItsText)
{
    char const* const strings[2] = {"void main() {", "}"};
    LimitedBuffer buffer(4 + 13 + 2);  // the first record, and less than the second
    std::ostream binary(&buffer);
    binary.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    std::ostringstream text;
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below);
    EXPECT_THROW(recorder.cgmShaderSource(F, 1, 3, 2, const_cast<char const**>(strings), nullptr),
                 std::ios_base::failure);
    EXPECT_EQ("", text.str());
    EXPECT_TRUE(below.calls().empty());
    // With both streams whole, the same call writes its block before it goes on.
    std::ostringstream wholeText, wholeBinary;
    OpenGLRekorder whole(wholeText, wholeBinary, &below);
    whole.cgmShaderSource(F, 1, 3, 2, const_cast<char const**>(strings), nullptr);
    EXPECT_EQ(0u, wholeText.str().find("{\n"));
    EXPECT_EQ(1u, below.calls().size());
}

// A statement longer than the line the recorder gathers it in (a long file
// name in its comment) still reaches the stream whole and in order.
TEST(OpenGLRekorderRecords, LongStatementsGoInWhole)
{
    std::string const file(1000, 'f');
    std::ostringstream text, binary;
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below, true);
    recorder.cgmClearColor(file.c_str(), 7, 0.0f, 0.5f, 1.0f, 1.0f);
    recorder.cgmEnd(F, 8);
    EXPECT_EQ("glClearColor(makeFloat(0) /* 0 */, makeFloat(1056964608) /* 0.5 */, makeFloat(1065353216) /* 1 */, "
              "makeFloat(1065353216) /* 1 */);\t\t// " + file + ", line 7\nglEnd();\t\t// viewer/main, line 8\n",
              text.str());
}

// An exception from below passes through with statement and records whole.
class ThrowingBelow : public rec::RecordingInterceptor {
public:
    void cgmMultMatrixf(char const*, unsigned int, float const*) override { throw std::runtime_error("GL error"); }
    void cgmEnable(char const*, unsigned int, unsigned int) override { throw std::runtime_error("GL error"); }
};

TEST(OpenGLRekorderRecords, AnExceptionFromBelowFindsTheCallRecorded)
{
    std::ostringstream text, binary;
    ThrowingBelow below;
    OpenGLRekorder recorder(text, binary, &below, true);
    EXPECT_THROW(recorder.cgmEnable(F, 7, 0x0DE1), std::runtime_error);
    EXPECT_THROW(recorder.cgmMultMatrixf(F, 8, kMatrix), std::runtime_error);
    EXPECT_EQ("glEnable(GL_TEXTURE_2D);\t\t// viewer/main, line 7\n"
                  + READ_BLOCK(0, 64, "    glMultMatrixf(reinterpret_cast<const GLfloat *>(&data[0]));\t\t// viewer/main, line 8\n"),
              text.str());
    EXPECT_EQ(recordOf(kMatrix, 64), binary.str());
}

// A recorder that was never given a next interceptor refuses before writing.
TEST(OpenGLRekorderRecords, WithoutANextInterceptorNothingIsWritten)
{
    std::ostringstream text, binary;
    OpenGLRekorder recorder(text, binary);
    EXPECT_EQ("Enforce interceptor() != NULL",
              zyr_test::failureText([&] { recorder.cgmLoadMatrixf(F, 1, kMatrix); }));
    EXPECT_EQ("", text.str());
    EXPECT_EQ("", binary.str());
}

// ---------------------------------------------------------------------------
// Whatever the caller passes, nothing is read beyond its data: a call whose
// data cannot be read safely is written as the marker and still forwarded.

struct Unsafe {
    char const* call;
    void (*run)(OpenGLRekorder&);
    char const* name;
};

#define UNSAFE(call, name) Unsafe{#call, [](OpenGLRekorder& r) { r.call; }, name},

char const* kNullSource[2] = {"void main()", nullptr};
int const kHuge[1] = {0x7FFFFFFF};
char const* kHugeSources[3] = {"a", "b", "c"};
int const kHugeLengths[3] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};

std::vector<Unsafe> const unsafeCalls = {
    UNSAFE(cgmUniform1fv(F, 1, 0, -1, kFloats), "glUniform1fv")
    UNSAFE(cgmUniform4fvARB(F, 1, 0, 0x10000000, kFloats), "glUniform4fvARB")
    UNSAFE(cgmUniform2iv(F, 1, 0, 3, nullptr), "glUniform2iv")
    UNSAFE(cgmUniformMatrix2fv(F, 1, 0, -5, 0, kFloats), "glUniformMatrix2fv")
    UNSAFE(cgmLoadMatrixf(F, 1, nullptr), "glLoadMatrixf")
    UNSAFE(cgmMultMatrixd(F, 1, nullptr), "glMultMatrixd")
    UNSAFE(cgmDeleteTextures(F, 1, -2, kNames), "glDeleteTextures")
    UNSAFE(cgmDeleteQueries(F, 1, 2, nullptr), "glDeleteQueries")
    UNSAFE(cgmDrawBuffersARB(F, 1, -1, kBuffers), "glDrawBuffersARB")
    UNSAFE(cgmDeleteFramebuffersEXT(F, 1, 0x40000000, kNames), "glDeleteFramebuffersEXT")
    UNSAFE(cgmGetUniformLocation(F, 1, 3, nullptr), "glGetUniformLocation")
    UNSAFE(cgmGetUniformLocationARB(F, 1, 3, nullptr), "glGetUniformLocationARB")
    UNSAFE(cgmShaderSource(F, 1, 3, -1, kOneSource, nullptr), "glShaderSource")
    UNSAFE(cgmShaderSource(F, 1, 3, 2, nullptr, nullptr), "glShaderSource")
    UNSAFE(cgmShaderSourceARB(F, 1, 3, 2, kNullSource, nullptr), "glShaderSourceARB")
    UNSAFE(cgmShaderSourceARB(F, 1, 3, 3, kHugeSources, kHugeLengths), "glShaderSourceARB")
    UNSAFE(cgmTexImage2D(F, 1, 0x0DE1, 0, 0x1908, -2, 2, 0, 0x1908, 0x1401, kPixels), "glTexImage2D")
    UNSAFE(cgmTexSubImage2D(F, 1, 0x0DE1, 0, 0, 0, 2, -1, 0x1908, 0x1401, kPixels), "glTexSubImage2D")
    UNSAFE(cgmTexImage2D(F, 1, 0x0DE1, 0, 0x1908, 0x10000, 0x10000, 0, 0x1908, 0x1406, kPixels), "glTexImage2D")
    // Calls GL refuses without reading the pixels.
    UNSAFE(cgmTexImage2D(F, 1, 0x0DE1, -1, 0x1908, 2, 2, 0, 0x1908, 0x1401, kPixels), "glTexImage2D")
    UNSAFE(cgmTexImage2D(F, 1, 0x0DE1, 0, 0x1908, 2, 2, 7, 0x1908, 0x1401, kPixels), "glTexImage2D")
    UNSAFE(cgmTexImage2D(F, 1, 0x0DE1, 0, 0x1908, 2, 2, -1, 0x1908, 0x1401, kPixels), "glTexImage2D")
    UNSAFE(cgmTexSubImage2D(F, 1, 0x0DE1, -1, 0, 0, 2, 2, 0x1908, 0x1401, kPixels), "glTexSubImage2D")
    UNSAFE(cgmGenTextures(F, 1, -1, kOut), "glGenTextures")
    UNSAFE(cgmGenQueries(F, 1, -3, kOut), "glGenQueries")
    UNSAFE(cgmGenFramebuffersEXT(F, 1, -1, kOut), "glGenFramebuffersEXT")
    UNSAFE(cgmGetAttachedShaders(F, 1, 3, -1, kOutInt, kOut), "glGetAttachedShaders")
    UNSAFE(cgmGetAttachedObjectsARB(F, 1, 3, -1, kOutInt, kOut), "glGetAttachedObjectsARB")
    UNSAFE(cgmGetProgramInfoLog(F, 1, 3, -1, kOutInt, kOutChar), "glGetProgramInfoLog")
    UNSAFE(cgmGetInfoLogARB(F, 1, 3, -1, kOutInt, kOutChar), "glGetInfoLogARB")
    UNSAFE(cgmGetActiveUniformARB(F, 1, 3, 0, -1, kOutInt, kOutInt, kOut, kOutChar), "glGetActiveUniformARB")
    UNSAFE(cgmVertex2fv(F, 1, nullptr), "glVertex2fv")
    UNSAFE(cgmTexParameterfv(F, 1, 0x0DE1, 0x1004, nullptr), "glTexParameterfv")
    UNSAFE(cgmMultiTexCoord3ivARB(F, 1, 0x84C0, nullptr), "glMultiTexCoord3ivARB")
};

#undef UNSAFE

TEST(OpenGLRekorderSafety, DataThatCannotBeReadSafelyGivesTheMarkerAndTheCallGoesOn)
{
    for (Unsafe const& c : unsafeCalls) {
        std::ostringstream text, binary;
        rec::RecordingInterceptor below;
        OpenGLRekorder recorder(text, binary, &below, true);
        c.run(recorder);
        EXPECT_EQ(std::string("OpenGLRekorderUnsupported(\"Capturing an OpenGL function (") + c.name
                      + ") with pointer parameter requires a specialized implementation!\");\n",
                  text.str())
            << c.call;
        EXPECT_EQ("", binary.str()) << c.call;
        EXPECT_EQ(1u, below.calls().size()) << c.call;
        EXPECT_EQ(0u, nextOffset(recorder)) << c.call;
    }
}

// A texture parameter that carries one value is read as one value: the
// array holds exactly what GL reads.
TEST(OpenGLRekorderSafety, ATextureParameterOfOneValueReadsOneValue)
{
    std::ostringstream text, binary;
    rec::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below);
    std::vector<float> one(1, 9729.0f);  // its own allocation: a read past it shows under the sanitizers
    recorder.cgmTexParameterfv(F, 1, 0x0DE1, 0x2801, one.data());
    EXPECT_EQ(0u, text.str().find("{\n    int tmp_i[] = { 1175979008 };\n"));
}

} // namespace
