#include "zyr_ogl/extensionator/OpenGLTracer.h"

#include "../FailureText.h"
#include "DecoratorTestSupport.h"
#include "StreamStates.h"
#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLTracer;
namespace rec = ZYR::OGL::testing;
using zyr_test::AnyPointer;
using zyr_test::LimitedBuffer;
using zyr_test::splitForms;
using zyr_test::streamed;

AnyPointer const kP{0x0000ABCD12345678u};
AnyPointer const kQ{0x1F0u};
AnyPointer const kNull{0};
#define P_HEX "0000ABCD12345678"
#define Q_HEX "00000000000001F0"
#define NULL_HEX "0000000000000000"

struct ExampleLine {
    char const* call;
    void (*run)(OpenGLInterceptor&);
    std::string expected;
};

#define TRACE_EXAMPLE(call, expected) \
    ExampleLine{#call, [](OpenGLInterceptor& t) { t.call; }, std::string(expected, sizeof(expected) - 1)},

std::vector<ExampleLine> const exampleLines = {
#include "TracerExampleLines.inc"
};

#undef TRACE_EXAMPLE

// Every line the tracer's description gives, byte for byte (255 bytes and
// the '?' of control bytes included), each traced call forwarded exactly once.
TEST(OpenGLTracer, WritesEveryExampleLineExactly)
{
    for (ExampleLine const& example : exampleLines) {
        std::ostringstream out;
        rec::RecordingInterceptor below;
        OpenGLTracer tracer(out, &below);
        example.run(tracer);
        EXPECT_EQ(example.expected, out.str()) << example.call;
        EXPECT_EQ(1u, below.calls().size()) << example.call;
    }
}

// ---------------------------------------------------------------------------
// One sweep over all 1,826 entries, with argument values chosen per form and
// per argument position, so that a wrong form, two swapped arguments of one
// form or a truncated value shows.

// Tokens with names of their own, one per argument position.
constexpr std::uint32_t kTokens[] = {0x0DE1, 0x0302, 0x0303, 0x1908, 0x1406, 0x0B71, 0x1701, 0x8892,
                                     0x2601, 0x8D40, 0x1E01, 0x0404, 0x0B44, 0x8B81, 0x84C0, 0x1200};
constexpr unsigned kPositions = sizeof kTokens / sizeof kTokens[0];
// A boolean is written as one of two names, so each position is true in
// its own set of rounds: round r sets the positions whose bit r is set, and
// any two positions differ in some round.
constexpr unsigned kRounds = 4;
static_assert(kPositions <= 1u << kRounds, "every position needs its own pattern of rounds");
// A byte is its own character in even rounds (a letter per position) and a
// control byte in odd ones, which the tracer writes '?'.
constexpr unsigned char kControlBytes[] = {0x00, 0x0A, 0x0D, 0x1F, 0x7F, 0x09, 0x01};

std::uint64_t argumentBits(std::string const& form, unsigned i, char const* name, unsigned round)
{
    if (form == "E") return kTokens[i];
    if (form == "B") return (i >> round) & 1 ? 1 + i : 0;
    if (form == "U") return 0xFFFFFFF0u + i;
    if (form == "H") return 5 + i;
    if (form == "I") return rec::toBits<std::int32_t>(-7 - static_cast<int>(i));
    if (form == "S") return rec::toBits<std::int16_t>(static_cast<std::int16_t>(-2 - static_cast<int>(i)));
    if (form == "US") return 65535u - i;
    if (form == "F" || form == "FP") return rec::toBits(-2.5f - static_cast<float>(i));
    if (form == "D") return rec::toBits(0.1 + i);
    if (form == "W") return 0x100000005ull + (static_cast<std::uint64_t>(i) << 33);
    if (form == "Q") return 0xFFFFFFFFFFFFFFFFull - i;
    if (form == "C")
        return round % 2 ? kControlBytes[(i + round) % sizeof kControlBytes] : static_cast<unsigned char>('A' + i);
    if (form == "P") return 0x00007F0000000010ull + i;
    if (form == "T") return rec::toBits(name);
    ADD_FAILURE() << "unknown form " << form;
    return 0;
}


// Two tracers share one stream above the recording interceptor: the upper
// one's line must be whole before the lower one writes, and both lines must
// be the entry's exact line. The recording interceptor sees the call once,
// with every argument's bits, and its result comes back unchanged.
TEST(OpenGLTracer, SweepValuesDifferInEveryPosition)
{
    for (unsigned i = 0; i < kPositions; ++i) {
        EXPECT_STRNE("Unknown Token", TokenName(kTokens[i])) << i;
        for (unsigned j = 0; j < i; ++j) {
            EXPECT_STRNE(TokenName(kTokens[j]), TokenName(kTokens[i])) << j << " " << i;
            bool differ = false;
            for (unsigned round = 0; round < kRounds; ++round)
                differ = differ || zyr_test::formText("B", argumentBits("B", i, "", round)) !=
                                       zyr_test::formText("B", argumentBits("B", j, "", round));
            EXPECT_TRUE(differ) << j << " " << i;
        }
    }
    for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot)
        EXPECT_GE(kPositions, rec::entryInfo(slot).arguments) << rec::entryInfo(slot).name;
}

TEST(OpenGLTracer, EveryEntryWritesItsLineThenForwardsTheCallOnce)
{
    static char const name[] = "vertexColor";
    static char const file[] = "sweep.cpp";
    std::ostringstream out;
    rec::RecordingInterceptor below;
    OpenGLTracer lower(out, &below);
    OpenGLTracer upper(out, &lower);
    for (unsigned pass = 0; pass < kRounds * rec::numberOfEntries; ++pass) {
        unsigned const round = pass / rec::numberOfEntries;
        unsigned const slot = pass % rec::numberOfEntries;
        rec::EntryInfo const& info = rec::entryInfo(slot);
        std::vector<std::string> const forms = splitForms(info.forms);
        ASSERT_EQ(info.arguments, forms.size()) << info.name;
        std::uint64_t arguments[16] = {};
        std::string line = std::string(file) + ":" + std::to_string(1000 + slot) + ": " + info.name + "(";
        for (unsigned i = 0; i < info.arguments; ++i) {
            arguments[i] = argumentBits(forms[i], i, name, round);
            line += (i ? ", " : "") + zyr_test::formText(forms[i], arguments[i]);
        }
        line += ")\n";
        std::uint64_t const resultMask =
            info.resultSize >= 8 ? ~0ull : (1ull << (8 * info.resultSize)) - 1;
        std::uint64_t const result = 0xA5C3F00F5AC30FF0ull & resultMask;
        below.setResult(slot, result);
        out.str("");
        below.clear();

        std::uint64_t const returned = rec::invokeEntry(upper, slot, file, 1000 + slot, arguments);

        std::string const traced = out.str();
        EXPECT_EQ(line + line, traced) << info.name << " round " << round;
        // One line per call, whatever the bytes: a line feed ends each
        // tracer's line and nothing else, and no NUL gets in.
        EXPECT_EQ(2, std::count(traced.begin(), traced.end(), '\n')) << info.name << " round " << round;
        EXPECT_EQ(std::string::npos, traced.find('\0')) << info.name << " round " << round;
        EXPECT_EQ(result, returned & resultMask) << info.name;
        ASSERT_EQ(1u, below.calls().size()) << info.name;
        rec::RecordedCall const& call = below.calls()[0];
        EXPECT_EQ(slot, call.slot);
        EXPECT_EQ(file, call.file) << info.name;
        EXPECT_EQ(1000 + slot, call.line) << info.name;
        ASSERT_EQ(info.arguments, call.arguments.size()) << info.name;
        for (unsigned i = 0; i < info.arguments; ++i) {
            std::uint64_t const mask = info.sizes[i] >= 8 ? ~0ull : (1ull << (8 * info.sizes[i])) - 1;
            EXPECT_EQ(arguments[i] & mask, call.arguments[i]) << info.name << " argument " << i << " round " << round;
        }
    }
}

// ---------------------------------------------------------------------------
// Output identity: in every stream state a line is exactly what the stream's
// own insertions of its pieces give (a stream in its default state takes the
// fast path, every other state the stream's formatted insertions).

// One argument inserted as its form says, with the types the forms name.
void insertArgument(std::ostream& out, std::string const& form, std::uint64_t bits)
{
    std::uint32_t const low = static_cast<std::uint32_t>(bits);
    if (form == "E") out << TokenName(low);
    else if (form == "B") out << boolToString(static_cast<unsigned char>(bits));
    else if (form == "U") out << low;
    else if (form == "H") out << "(GLhandleARB)" << low;
    else if (form == "I" || form == "W") out << static_cast<int>(static_cast<std::int32_t>(low));
    else if (form == "S") out << static_cast<short>(bits);
    else if (form == "US") out << static_cast<unsigned short>(bits);
    else if (form == "F")
        out << "makeFloat(" << static_cast<int>(static_cast<std::int32_t>(low)) << ") /* "
            << rec::fromBits<float>(bits) << " */";
    else if (form == "FP") out << rec::fromBits<float>(bits);
    else if (form == "D") out << rec::fromBits<double>(bits);
    else if (form == "Q") out << static_cast<unsigned long long>(bits);
    else if (form == "C") out << zyr_test::tracedByte(bits);
    else if (form == "T" && bits != 0) out << rec::fromBits<char const*>(bits);
    else {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(bits));
        out << hex;
    }
}

// The line of a recorded call, piece by piece as the stream's own insertions
// write it, into a fresh stream in the given state.
std::string insertedLine(zyr_test::StreamState const& state, rec::RecordedCall const& call)
{
    std::ostringstream out;
    state.apply(out);
    rec::EntryInfo const& info = rec::entryInfo(call.slot);
    std::vector<std::string> const forms = splitForms(info.forms);
    out << (call.file != nullptr ? call.file : "") << ":" << call.line << ": " << info.name << "(";
    for (unsigned i = 0; i < info.arguments; ++i) {
        if (i)
            out << ", ";
        insertArgument(out, forms[i], call.arguments[i]);
    }
    out << ")\n";
    return out.str();
}

class OpenGLTracerStreamState : public ::testing::TestWithParam<zyr_test::StreamState> {};

INSTANTIATE_TEST_SUITE_P(States, OpenGLTracerStreamState, ::testing::ValuesIn(zyr_test::streamStates()),
                         [](::testing::TestParamInfo<zyr_test::StreamState> const& info) {
                             return std::string(info.param.name);
                         });

TEST_P(OpenGLTracerStreamState, ExampleLinesAreTheStreamsOwnInsertions)
{
    zyr_test::StreamState const& state = GetParam();
    for (ExampleLine const& example : exampleLines) {
        std::ostringstream out;
        state.apply(out);
        rec::RecordingInterceptor below;
        OpenGLTracer tracer(out, &below);
        example.run(tracer);
        ASSERT_EQ(1u, below.calls().size()) << example.call;
        std::string const inserted = insertedLine(state, below.calls()[0]);
        EXPECT_EQ(inserted, out.str()) << example.call;
        if (state.isDefault) {
            EXPECT_EQ(example.expected, inserted) << example.call;
        }
    }
}

// Every entry, each argument position with a value of its own; the stream's
// settings are the same after the line as before it.
TEST_P(OpenGLTracerStreamState, EveryEntryWritesTheStreamsOwnInsertions)
{
    zyr_test::StreamState const& state = GetParam();
    static char const name[] = "vertexColor";
    rec::RecordingInterceptor below;
    for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot) {
        rec::EntryInfo const& info = rec::entryInfo(slot);
        std::vector<std::string> const forms = splitForms(info.forms);
        std::uint64_t arguments[16] = {};
        for (unsigned i = 0; i < info.arguments; ++i) {
            arguments[i] = argumentBits(forms[i], (i + slot % 7) % kPositions, name, slot % kRounds);
        }
        std::ostringstream out;
        state.apply(out);
        std::ios_base::fmtflags const flags = out.flags();
        std::streamsize const precision = out.precision();
        below.clear();
        OpenGLTracer tracer(out, &below);
        rec::invokeEntry(tracer, slot, "sweep.cpp", 1000 + slot, arguments);
        ASSERT_EQ(1u, below.calls().size()) << info.name;
        EXPECT_EQ(insertedLine(state, below.calls()[0]), out.str()) << info.name;
        EXPECT_EQ(flags, out.flags()) << info.name;
        EXPECT_EQ(precision, out.precision()) << info.name;
    }
}

// A line longer than the fast path gathers at once (a long file name, a long
// name argument) is still whole and in order.
TEST(OpenGLTracer, LongPiecesGoInWhole)
{
    std::string const file(1000, 'f');
    std::string const text(700, 't');
    std::ostringstream out;
    rec::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    tracer.cgmGetAttribLocation(file.c_str(), 4294967295u, 3, text.c_str());
    EXPECT_EQ(file + ":4294967295: glGetAttribLocation(3, " + text + ")\n", out.str());
}

// A control character in a name argument or the file name (below 0x20, and
// DEL) is written '?', as the recorder's source comment writes it, so that
// one call is one line, on the fast path and on the stream's own; other
// bytes stay as they are. The call goes on with the caller's text.
TEST(OpenGLTracer, ControlCharactersInTextsAreWrittenAsQuestionMarks)
{
    struct Case {
        char const* what;
        char const* file;
        char const* name;
        char const* line;
    };
    Case const cases[] = {
        {"line feeds in the name", "scene", "x\n#error injected\n",
         "scene:42: glGetAttribLocation(3, x?#error injected?)\n"},
        {"carriage return and tab", "scene", "a\r\tb", "scene:42: glGetAttribLocation(3, a??b)\n"},
        {"escape and DEL", "scene", "\x1b[0m\x7f", "scene:42: glGetAttribLocation(3, ?[0m?)\n"},
        {"only control characters", "scene", "\n\x01\x1f", "scene:42: glGetAttribLocation(3, ???)\n"},
        {"a file name from a macro", "line\none\r", "color", "line?one?:42: glGetAttribLocation(3, color)\n"},
        {"bytes above 127 and spaces stay", "sc\xc3\xa8ne", " caf\xc3\xa9 ~",
         "sc\xc3\xa8ne:42: glGetAttribLocation(3,  caf\xc3\xa9 ~)\n"},
    };
    for (Case const& c : cases) {
        // Precision 3 is not the default state, so the line takes the
        // stream's own insertions; it changes nothing in this line.
        for (bool defaultState : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (defaultState ? ", default stream" : ", stream's own insertions"));
            std::ostringstream out;
            if (!defaultState)
                out.precision(3);
            rec::RecordingInterceptor below;
            OpenGLTracer tracer(out, &below);
            tracer.cgmGetAttribLocation(c.file, 42, 3, c.name);
            EXPECT_EQ(c.line, out.str());
            ASSERT_EQ(1u, below.calls().size());
            EXPECT_EQ(c.file, below.calls()[0].file);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.name), below.calls()[0].arguments[1]);
        }
    }
}

// ---------------------------------------------------------------------------
// The stream: its settings, its state and its exceptions belong to the client.

unsigned slotOf(char const* name)
{
    for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot) {
        if (std::strcmp(rec::entryInfo(slot).name, name) == 0) {
            return slot;
        }
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

class OpenGLTracerStream : public ::testing::Test {
protected:
    std::ostringstream out;
    rec::RecordingInterceptor below;
    OpenGLTracer tracer{out, &below};
};

// Numbers follow the stream's base; pointers keep their fixed form; the
// tracer leaves every setting as it found it.
TEST_F(OpenGLTracerStream, WritesUnderTheStreamsSettingsAndLeavesThemAlone)
{
    out << std::hex << std::showbase << std::uppercase;
    out.precision(3);
    out.fill('*');
    std::ios_base::fmtflags const flags = out.flags();
    out.str("");

    tracer.cgmCallList("scene", 42, 255);
    tracer.cgmClearIndex("scene", 42, 1.0f / 3.0f);
    tracer.cgmColor3ubv("scene", 42, kP);

    EXPECT_EQ("scene:0X2A: glCallList(0XFF)\n"
              "scene:0X2A: glClearIndex(makeFloat(0X3EAAAAAB) /* 0.333 */)\n"
              "scene:0X2A: glColor3ubv(" P_HEX ")\n",
              out.str());
    EXPECT_EQ(flags, out.flags());
    EXPECT_EQ(3, out.precision());
    EXPECT_EQ('*', out.fill());
}

TEST_F(OpenGLTracerStream, HexadecimalModeAsTheClientSetIt)
{
    out << std::hex;
    out.str("");
    tracer.cgmCallList("scene", 42, 255);
    EXPECT_EQ("scene:2a: glCallList(ff)\n", out.str());
    EXPECT_TRUE(out.flags() & std::ios_base::hex);
}

// A failed stream takes nothing; the call still goes on and its result comes back.
TEST_F(OpenGLTracerStream, FailedStreamStillForwardsAndReturns)
{
    out.setstate(std::ios_base::failbit);
    below.setResult(slotOf("glIsTexture"), 1);
    EXPECT_EQ(1, tracer.cgmIsTexture("scene", 42, 7));
    EXPECT_EQ("", out.str());
    ASSERT_EQ(1u, below.calls().size());
    EXPECT_EQ(slotOf("glIsTexture"), below.calls()[0].slot);
}

// With exceptions enabled, a failing insertion leaves the entry at once: the
// stream keeps the part written, the call is not forwarded.
TEST(OpenGLTracerStreamExceptions, FailingInsertionStopsTheCall)
{
    LimitedBuffer buffer(12);
    std::ostream out(&buffer);
    out.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    rec::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    EXPECT_THROW(tracer.cgmBindTexture("scene", 42, 3553, 7), std::ios_base::failure);
    EXPECT_EQ("scene:42: gl", buffer.kept);
    EXPECT_TRUE(below.calls().empty());
}

// A buffer that keeps `limit` characters and then throws on every further one.
class ThrowingBuffer : public std::streambuf {
public:
    explicit ThrowingBuffer(std::size_t limit) : limit_(limit) {}
    std::string kept;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (kept.size() >= limit_) {
            throw std::runtime_error("buffer full");
        }
        kept.push_back(traits_type::to_char_type(c));
        return c;
    }

private:
    std::size_t limit_;
};

struct StreamOutcome {
    std::string kept;
    std::ios_base::iostate state;
    std::string thrown;
    std::size_t forwarded;
};

bool operator==(StreamOutcome const& a, StreamOutcome const& b)
{
    return a.kept == b.kept && a.state == b.state && a.thrown == b.thrown && a.forwarded == b.forwarded;
}

std::ostream& operator<<(std::ostream& out, StreamOutcome const& o)
{
    return out << "kept \"" << o.kept << "\", state " << o.state << ", thrown \"" << o.thrown << "\", forwarded "
               << o.forwarded;
}

// Two traced lines, a float-heavy one and a token one, into a stream whose
// buffer fails after `limit` characters. A tied stream (with nothing to
// flush) sends every piece through the stream's own write; without one the
// pieces of a default-state stream go straight to the buffer. Both paths
// must end the same: the same bytes kept, the same state, the same exception,
// the same calls forwarded.
StreamOutcome traceIntoFailingBuffer(std::streambuf& buffer, std::ios_base::iostate exceptions,
                                     std::ios_base::iostate initial, bool tied)
{
    std::ostream out(&buffer);
    std::ostream tie(nullptr);
    if (tied) {
        out.tie(&tie);
    }
    out.setstate(initial);
    out.exceptions(exceptions);
    rec::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    std::string thrown;
    try {
        tracer.cgmColor4f("scene.cpp", 42, 0.2f, -0.4f, 1e-7f, 1.0f);
        tracer.cgmActiveTexture("scene.cpp", 43, 0x84C0);
    } catch (std::ios_base::failure const&) {
        thrown = "ios_base::failure";
    } catch (std::runtime_error const& e) {
        thrown = e.what();
    }
    return {"", out.rdstate(), thrown, below.calls().size()};
}

TEST(OpenGLTracerStreamFailures, PiecesStraightToTheBufferEndAsTheStreamsOwnWrite)
{
    using std::ios_base;
    ios_base::iostate const masks[] = {ios_base::goodbit, ios_base::badbit, ios_base::failbit,
                                        ios_base::badbit | ios_base::failbit};
    ios_base::iostate const initials[] = {ios_base::goodbit, ios_base::eofbit, ios_base::badbit};
    std::size_t const limits[] = {0, 5, 12, 30, 60, 110, 140, 1000};
    for (bool throws : {false, true}) {
        for (ios_base::iostate mask : masks) {
            for (ios_base::iostate initial : initials) {
                if ((mask & initial) != 0) {
                    continue;  // the stream would throw as it is set up
                }
                for (std::size_t limit : limits) {
                    StreamOutcome outcome[2];
                    for (bool tied : {false, true}) {
                        LimitedBuffer refusing(limit);
                        ThrowingBuffer throwing(limit);
                        std::streambuf& buffer = throws ? static_cast<std::streambuf&>(throwing) : refusing;
                        outcome[tied] = traceIntoFailingBuffer(buffer, mask, initial, tied);
                        outcome[tied].kept = throws ? throwing.kept : refusing.kept;
                    }
                    EXPECT_EQ(outcome[1], outcome[0]) << (throws ? "throwing" : "refusing") << " buffer, limit "
                                                      << limit << ", exceptions " << mask << ", initial state "
                                                      << initial;
                }
            }
        }
    }
}

// A tied stream is flushed before every piece, as the stream's own write does.
TEST(OpenGLTracerStreamFailures, TiedStreamIsFlushedBeforeEachPiece)
{
    LimitedBuffer tiedBuffer(1000);
    std::ostream tied(&tiedBuffer);
    std::ostringstream out;
    out.tie(&tied);
    rec::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    tracer.cgmColor4f("scene.cpp", 42, 0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_EQ("scene.cpp:42: glColor4f(makeFloat(1045220557) /* 0.2 */, makeFloat(1053609165) /* 0.4 */, "
              "makeFloat(1058642330) /* 0.6 */, makeFloat(1065353216) /* 1 */)\n",
              out.str());
    EXPECT_EQ(5, tiedBuffer.syncs);  // the frame and the four arguments, the last with the close
}

// Lines reach the buffer by its own rules: the tracer never flushes, not in
// an entry and not when it is destroyed, and a null file does not break the
// stream for later lines.
TEST(OpenGLTracerStreamBuffer, NeverFlushesAndSurvivesANullFile)
{
    LimitedBuffer buffer(1000);
    std::ostream out(&buffer);
    rec::RecordingInterceptor below;
    {
        OpenGLTracer tracer(out, &below);
        tracer.cgmFlush(nullptr, 3);
        tracer.cgmFinish("scene", 4);
    }
    EXPECT_EQ(":3: glFlush()\nscene:4: glFinish()\n", buffer.kept);
    EXPECT_EQ(0, buffer.syncs);
    EXPECT_TRUE(out.good());
}

TEST_F(OpenGLTracerStream, SetOutputStreamMovesLaterLines)
{
    std::ostringstream other;
    tracer.cgmFlush("scene", 1);
    tracer.setOutputStream(other);
    EXPECT_EQ(&other, tracer.outputStream());
    tracer.cgmFinish("scene", 2);
    EXPECT_EQ("scene:1: glFlush()\n", out.str());
    EXPECT_EQ("scene:2: glFinish()\n", other.str());
}

// Of two stacked tracers the upper sees the call first; both forward it
// unchanged to the one call that reaches the bottom.
TEST_F(OpenGLTracerStream, StackedTracersEachWriteTheirLine)
{
    std::ostringstream upperOut;
    OpenGLTracer upper(upperOut, &tracer);
    below.setResult(slotOf("glGenLists"), 3);
    EXPECT_EQ(3u, upper.cgmGenLists("scene", 42, 4));
    EXPECT_EQ("scene:42: glGenLists(4)\n", upperOut.str());
    EXPECT_EQ("scene:42: glGenLists(4)\n", out.str());
    ASSERT_EQ(1u, below.calls().size());
    EXPECT_EQ(std::vector<std::uint64_t>{4}, below.calls()[0].arguments);
}

// An exception from below passes through unchanged, after the line of the
// failing call is complete in the stream. Here the lower interceptor is a
// tracer that was never given a next interceptor.
TEST_F(OpenGLTracerStream, ExceptionFromBelowPassesAfterTheLine)
{
    std::ostringstream lowerOut;
    OpenGLTracer lower(lowerOut);
    tracer.setInterceptor(&lower);
    EXPECT_EQ("Enforce interceptor() != NULL",
              zyr_test::failureText([&] { tracer.cgmDrawArrays("scene", 42, 4, 0, 3); }));
    EXPECT_EQ("scene:42: glDrawArrays(GL_LINE_BIT, 0, 3)\n", out.str());
    EXPECT_EQ("", lowerOut.str());
    EXPECT_TRUE(below.calls().empty());
}

// ---------------------------------------------------------------------------
// The class itself.

TEST(OpenGLTracerClass, DefaultsToStandardOutputWithoutANextInterceptor)
{
    OpenGLTracer tracer;
    EXPECT_EQ(&std::cout, tracer.outputStream());
    EXPECT_EQ(nullptr, tracer.interceptor());
    OpenGLTracer const& constTracer = tracer;
    EXPECT_EQ(&std::cout, constTracer.outputStream());
}

// A tracer never pushed nor given a next interceptor refuses the call, and
// writes nothing for it.
TEST(OpenGLTracerClass, WithoutNextInterceptorThrowsAndWritesNothing)
{
    std::ostringstream out;
    OpenGLTracer tracer(out);
    EXPECT_EQ("Enforce interceptor() != NULL", zyr_test::failureText([&] { tracer.cgmGetError("scene", 42); }));
    EXPECT_EQ("", out.str());
    try {
        tracer.cgmGetError("scene", 42);
        ADD_FAILURE() << "no exception";
    } catch (ZYR::InternalException const& e) {
        // The refusal is the tracer's own, not the caller's.
        EXPECT_STREQ("zyr_ogl/extensionator/OpenGLTracer", e.file());
    }

    rec::RecordingInterceptor below;
    tracer.setInterceptor(&below);
    tracer.cgmGetError("scene", 43);
    EXPECT_EQ("scene:43: glGetError()\n", out.str());
}

} // namespace
