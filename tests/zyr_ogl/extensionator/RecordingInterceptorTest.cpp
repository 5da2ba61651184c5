#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ZYR::OGL;
using namespace ZYR::OGL::testing;

std::uint64_t mask(unsigned bytes)
{
    return bytes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
}

// A distinct pattern per slot and argument that is no NaN as a float or a
// double (bit 30 and bit 62 clear), so it travels through float registers
// unchanged.
std::uint64_t pattern(unsigned slot, unsigned index)
{
    std::uint64_t v = 0x9E3779B97F4A7C15ull * (slot * 16u + index + 1u);
    return v & ~((std::uint64_t(1) << 30) | (std::uint64_t(1) << 62));
}

TEST(RecordingInterceptor, EveryEntryRecordsItsSlotAndArgumentsAndReturnsItsResult)
{
    RecordingInterceptor recorder;
    OpenGLInterceptor& chain = recorder;
    char const* file = "scene";
    for (unsigned slot = 0; slot < numberOfEntries; ++slot) {
        EntryInfo const& info = entryInfo(slot);
        SCOPED_TRACE(info.name);
        ASSERT_LE(info.arguments, 16u);
        std::uint64_t arguments[16];
        for (unsigned i = 0; i < info.arguments; ++i)
            arguments[i] = pattern(slot, i);
        std::uint64_t result = ~pattern(slot, 15) & ~((std::uint64_t(1) << 30) | (std::uint64_t(1) << 62));
        recorder.setResult(slot, result);

        std::uint64_t returned = invokeEntry(chain, slot, file, slot + 7, arguments);

        ASSERT_EQ(recorder.calls().size(), 1u);
        RecordedCall const& call = recorder.calls().front();
        EXPECT_EQ(call.slot, slot);
        EXPECT_EQ(call.file, file);
        EXPECT_EQ(call.line, slot + 7);
        ASSERT_EQ(call.arguments.size(), info.arguments);
        for (unsigned i = 0; i < info.arguments; ++i)
            EXPECT_EQ(call.arguments[i], arguments[i] & mask(info.sizes[i])) << "argument " << i;
        EXPECT_EQ(returned, info.resultSize ? result & mask(info.resultSize) : 0u);
        recorder.clear();
    }
}

TEST(RecordingInterceptor, EntryInfoFollowsTheInterface)
{
    struct Case {
        unsigned slot;
        char const* name;
        unsigned arguments;
        unsigned resultSize;
        char const* forms;
    };
    Case const cases[] = {
        {0, "glAccum", 2, 0, "E,F"},
        {117, "glGetString", 1, sizeof(void*), "E"},
        {335, "glViewport", 4, 0, "I,I,I,I"},
        {336, "glDrawRangeElements", 6, 0, "E,U,U,I,E,P"},
        {443, "glBufferData", 4, 0, "E,W,P,E"},
        {560, "glGetTransformFeedbackVarying", 3, 0, "U,U,P"},
        {983, "glGetUniformOffsetEXT", 2, 8, "U,I"},
        {1710, "glClearDepthfOES", 1, 0, "D"},
        {1820, "glTexCoord4fColor4fNormal3fVertex4fSUN", 15, 0, "F,F,F,F,F,F,F,F,F,F,F,F,F,F,F"},
        {1825, "glAddSwapHintRectWIN", 4, 0, "I,I,I,I"},
    };
    for (Case const& c : cases) {
        EntryInfo const& info = entryInfo(c.slot);
        EXPECT_EQ(std::string(info.name), c.name);
        EXPECT_EQ(info.arguments, c.arguments) << c.name;
        EXPECT_EQ(info.resultSize, c.resultSize) << c.name;
        EXPECT_EQ(std::string(info.forms), c.forms) << c.name;
    }
    EXPECT_EQ(entryInfo(443).sizes[1], 8u);   // GLsizeiptr, whole
    EXPECT_EQ(entryInfo(1523).sizes[0], 4u);  // GLhalfNV travels as 32 bits
    EXPECT_THROW(entryInfo(numberOfEntries), std::out_of_range);
}

} // namespace
