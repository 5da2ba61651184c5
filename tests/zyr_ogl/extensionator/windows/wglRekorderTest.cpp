// The WGL recorder: the exact statements of every entry, the refused ones,
// a recorder without streams or without a next interceptor, a stream whose
// settings must not leak into the code, and the forwarding of every entry.

#include "zyr_ogl/extensionator/windows/wglRekorder.h"

#include "../../FailureText.h"
#include "../../ogl/ContextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ZYR::OGL::wglInterceptor;
using ZYR::OGL::wglRekorder;

// What failureUnit has to report for a failure raised in the recorder: the path of the unit
// without an extension.
constexpr char const* kUnit = "zyr_ogl/extensionator/windows/wglRekorder";
// The text is a condition, and the exclamation mark and the inner quotes belong to it: a negated
// string literal is false every time, because a literal's address is never null.
constexpr char const* kMissingCode = "!\"Missing code to record this wgl function!\"";

// Brings any argument to 64 bits, so that calls of different signatures fit into one vector and
// can be compared with a plain list.
template <class T>
std::uint64_t bits(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<std::uintptr_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Copies the pattern of a 4-byte FLOAT and does not convert its value: 0.5f becomes
        // 0x3F000000, where a cast to an integer would give 0.
        std::uint32_t b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    } else {
        // Goes through the unsigned type of the same width first, so a negative number is not
        // sign-extended: the int -1 becomes 0xFFFFFFFF and not sixteen F digits. The 32-bit mask
        // in the forwarding test relies on this.
        return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    }
}

// The way back for results. A type narrower than 64 bits keeps the low bits only:
// 0x0123456789ABCDEF as a BOOL is the bit pattern 0x89ABCDEF.
template <class T>
T fromBits(std::uint64_t b)
{
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<std::uintptr_t>(b));
    } else {
        return static_cast<T>(b);
    }
}

// Makes a handle from an invented number. Such a handle may only be printed, compared and passed
// along; there is no platform object behind it.
template <class Handle>
Handle handle(std::uint64_t value)
{
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

// The bottom of a test chain: keeps every call with its arguments' bits and
// the recorder's text as it stood when the call arrived, and answers every
// entry with the same bits.
class WglRecordingInterceptor : public wglInterceptor {
public:
    struct Call {
        std::string function;
        // The pointer itself and no copy, so a test can check that the very same pointer was
        // handed on, null included.
        char const* file;
        unsigned line;
        std::vector<std::uint64_t> arguments;
        // What the recorder had written by the time the call arrived here. This is how the tests
        // tell statements written before forwarding from those written after it; it stays empty if
        // no stream is set.
        std::string textAtCall;
    };

    std::vector<Call> calls;
    // The digits all differ, so a result cut off or shifted on its way up shows. Setting it to 0
    // turns a creation into a failed one with a null handle.
    std::uint64_t result = 0x0123456789ABCDEFull;
    // Not owned. It has to be the stream the recorder writes to, and it must live as long as calls
    // arrive.
    std::ostringstream const* text = nullptr;
    bool fails = false;  // every call throws once it is kept

    BOOL wcgmCopyContext(char const* f, unsigned l, HGLRC s, HGLRC d, UINT m) override
    {
        return answer<BOOL>("wglCopyContext", f, l, {bits(s), bits(d), bits(m)});
    }
    HGLRC wcgmCreateContext(char const* f, unsigned l, HDC dc) override
    {
        return answer<HGLRC>("wglCreateContext", f, l, {bits(dc)});
    }
    HGLRC wcgmCreateLayerContext(char const* f, unsigned l, HDC dc, int plane) override
    {
        return answer<HGLRC>("wglCreateLayerContext", f, l, {bits(dc), bits(plane)});
    }
    BOOL wcgmDeleteContext(char const* f, unsigned l, HGLRC rc) override
    {
        return answer<BOOL>("wglDeleteContext", f, l, {bits(rc)});
    }
    HGLRC wcgmGetCurrentContext(char const* f, unsigned l) override { return answer<HGLRC>("wglGetCurrentContext", f, l, {}); }
    HDC wcgmGetCurrentDC(char const* f, unsigned l) override { return answer<HDC>("wglGetCurrentDC", f, l, {}); }
    PROC wcgmGetProcAddress(char const* f, unsigned l, char const* name) override
    {
        return answer<PROC>("wglGetProcAddress", f, l, {bits(name)});
    }
    BOOL wcgmMakeCurrent(char const* f, unsigned l, HDC dc, HGLRC rc) override
    {
        return answer<BOOL>("wglMakeCurrent", f, l, {bits(dc), bits(rc)});
    }
    BOOL wcgmShareLists(char const* f, unsigned l, HGLRC s, HGLRC d) override
    {
        return answer<BOOL>("wglShareLists", f, l, {bits(s), bits(d)});
    }
    BOOL wcgmUseFontBitmapsA(char const* f, unsigned l, HDC dc, DWORD a, DWORD b, DWORD c) override
    {
        // The DWORDs go into the list as they are, because an unsigned value widens to 64 bits
        // unchanged. A signed int has to pass through bits(), since a braced list refuses it as a
        // narrowing conversion.
        return answer<BOOL>("wglUseFontBitmapsA", f, l, {bits(dc), a, b, c});
    }
    BOOL wcgmUseFontBitmapsW(char const* f, unsigned l, HDC dc, DWORD a, DWORD b, DWORD c) override
    {
        return answer<BOOL>("wglUseFontBitmapsW", f, l, {bits(dc), a, b, c});
    }
    BOOL wcgmSwapBuffers(char const* f, unsigned l, HDC dc) override { return answer<BOOL>("SwapBuffers", f, l, {bits(dc)}); }
    BOOL wcgmUseFontOutlinesA(char const* f, unsigned l, HDC dc, DWORD a, DWORD b, DWORD c, FLOAT d, FLOAT e, int g,
                              GLYPHMETRICSFLOAT* m) override
    {
        return answer<BOOL>("wglUseFontOutlinesA", f, l, {bits(dc), a, b, c, bits(d), bits(e), bits(g), bits(m)});
    }
    BOOL wcgmUseFontOutlinesW(char const* f, unsigned l, HDC dc, DWORD a, DWORD b, DWORD c, FLOAT d, FLOAT e, int g,
                              GLYPHMETRICSFLOAT* m) override
    {
        return answer<BOOL>("wglUseFontOutlinesW", f, l, {bits(dc), a, b, c, bits(d), bits(e), bits(g), bits(m)});
    }
    BOOL wcgmDescribeLayerPlane(char const* f, unsigned l, HDC dc, int a, int b, UINT c, LAYERPLANEDESCRIPTOR* d) override
    {
        return answer<BOOL>("wglDescribeLayerPlane", f, l, {bits(dc), bits(a), bits(b), c, bits(d)});
    }
    int wcgmSetLayerPaletteEntries(char const* f, unsigned l, HDC dc, int a, int b, int c, COLORREF const* d) override
    {
        return answer<int>("wglSetLayerPaletteEntries", f, l, {bits(dc), bits(a), bits(b), bits(c), bits(d)});
    }
    int wcgmGetLayerPaletteEntries(char const* f, unsigned l, HDC dc, int a, int b, int c, COLORREF* d) override
    {
        return answer<int>("wglGetLayerPaletteEntries", f, l, {bits(dc), bits(a), bits(b), bits(c), bits(d)});
    }
    BOOL wcgmRealizeLayerPalette(char const* f, unsigned l, HDC dc, int a, BOOL b) override
    {
        return answer<BOOL>("wglRealizeLayerPalette", f, l, {bits(dc), bits(a), bits(b)});
    }
    BOOL wcgmSwapLayerBuffers(char const* f, unsigned l, HDC dc, UINT planes) override
    {
        return answer<BOOL>("wglSwapLayerBuffers", f, l, {bits(dc), planes});
    }
    DWORD wcgmSwapMultipleBuffers(char const* f, unsigned l, UINT n, WGLSWAP const* s) override
    {
        return answer<DWORD>("wglSwapMultipleBuffers", f, l, {n, bits(s)});
    }

private:
    // The common end of all entries: T is the return type of the entry, so each one answers with
    // as many of the result's bits as its type holds.
    template <class T>
    T answer(char const* function, char const* file, unsigned line, std::vector<std::uint64_t> arguments)
    {
        // Kept before the possible throw, so that a failing call can be examined too. The text is
        // copied now because the recorder may write more once this call returns.
        calls.push_back({function, file, line, std::move(arguments), text != nullptr ? text->str() : std::string()});
        if (fails) {
            throw std::runtime_error("below");
        }
        return fromBits<T>(result);
    }
};

// Handles whose every digit shows: the form is sixteen upper-case digits.
HDC const kDC = handle<HDC>(0x00ABCDEF12345678ull);
// The two contexts differ, so a swapped source and destination shows both in the text and in the
// forwarded bits. kRC2 also has its top bit set, while kDC begins with zeros that must not be
// dropped.
HGLRC const kRC1 = handle<HGLRC>(0x1234567890ABCDEFull);
HGLRC const kRC2 = handle<HGLRC>(0xFEDCBA0987654321ull);
char const kFile[] = "viewer/main.cpp";
// The largest 32-bit unsigned value; printed through a signed type it would read -1.
unsigned const kLine = 4294967295u;
// Spells out kFile and kLine, so the three have to be changed together. The line end is not part
// of it, because it stands behind the '@' in each statement.
char const kComment[] = "\t\t// viewer/main.cpp, line 4294967295";

// One entry that records: the call with the table's arguments, its expected
// statement ('@' where the source comment goes), what reaches below, and the
// text written once the call came back (a creation names the handle below's
// answer gave).
struct RecordedCase {
    char const* function;
    // Returns the entry's result as bits, so that entries of all result types share one signature.
    std::function<std::uint64_t(wglInterceptor&)> call;
    char const* statement;
    // In the order in which WglRecordingInterceptor lists the arguments of this entry.
    std::vector<std::uint64_t> forwarded;
    // True where the result is a pointer and all 64 bits are compared; false for a 32-bit BOOL.
    bool handleResult = false;
    // Also marks a case as a creation: the forwarding test treats every case with a non-empty text
    // here as one whose statement is written late. It carries no '@', since the source comment
    // belongs to the statement alone.
    char const* afterCall = "";
};

// The entries that write a statement and forward the call. wglGetProcAddress is not among them,
// because it does not forward and has a test of its own. The wglCreateContext case must stay at
// index 1, where the test of failing creations picks it up.
std::vector<RecordedCase> const& recordedCases()
{
    // Extreme values are used on purpose. The smallest int is spelled -2147483647 - 1 because
    // 2147483648 does not fit an int, so the minus sign would be applied to a wider type.
    static std::vector<RecordedCase> const cases = {
        {"wglCopyContext", [](wglInterceptor& r) { return bits(r.wcgmCopyContext(kFile, kLine, kRC1, kRC2, 4294967295u)); },
         "wglCopyContext((HGLRC)0x1234567890ABCDEF, (HGLRC)0xFEDCBA0987654321, 4294967295);@\n",
         {bits(kRC1), bits(kRC2), 4294967295u}},
        {"wglCreateContext", [](wglInterceptor& r) { return bits(r.wcgmCreateContext(kFile, kLine, kDC)); },
         "GLRekorderCreateWindow((HDC)0x00ABCDEF12345678);\n"
         "{\n"
         "std::map<HDC, HDC>::iterator iter = hdc_map_.find((HDC)0x00ABCDEF12345678);\n"
         "if (iter == hdc_map_.end())\n"
         "{\n"
         "    std::cerr << \"Missing HDC in hdc_map_!\\n\";\n"
         "    throw std::runtime_error(\"Missing HDC in hdc_map_!\");\n"
         "}\n"
         "hDC_Ours = iter->second;\n"
         "wglCreateContext(hDC_Ours);@\n",
         {bits(kDC)}, true,
         "GLRekorderCreatedContext((HGLRC)0x0123456789ABCDEF);\n"
         "}\n"},
        {"wglCreateLayerContext", [](wglInterceptor& r) { return bits(r.wcgmCreateLayerContext(kFile, kLine, kDC, -2147483647 - 1)); },
         "wglCreateLayerContext((HDC)0x00ABCDEF12345678, -2147483648);@\n", {bits(kDC), bits(-2147483647 - 1)}, true,
         "GLRekorderCreatedContext((HGLRC)0x0123456789ABCDEF);\n"},
        {"wglDeleteContext", [](wglInterceptor& r) { return bits(r.wcgmDeleteContext(kFile, kLine, HGLRC(nullptr))); },
         "wglDeleteContext((HGLRC)0x0000000000000000);@\n", {0}},
        {"wglGetCurrentContext", [](wglInterceptor& r) { return bits(r.wcgmGetCurrentContext(kFile, kLine)); },
         "wglGetCurrentContext();@\n", {}, true},
        {"wglGetCurrentDC", [](wglInterceptor& r) { return bits(r.wcgmGetCurrentDC(kFile, kLine)); },
         "wglGetCurrentDC();@\n", {}, true},
        {"wglMakeCurrent", [](wglInterceptor& r) { return bits(r.wcgmMakeCurrent(kFile, kLine, kDC, kRC1)); },
         "GLRekorderMakeCurrent((HDC)0x00ABCDEF12345678, (HGLRC)0x1234567890ABCDEF);@\n", {bits(kDC), bits(kRC1)}},
        {"wglMakeCurrent", [](wglInterceptor& r) { return bits(r.wcgmMakeCurrent(kFile, kLine, HDC(nullptr), HGLRC(nullptr))); },
         "GLRekorderMakeCurrent((HDC)0x0000000000000000, (HGLRC)0x0000000000000000);@\n", {0, 0}},
        {"wglShareLists", [](wglInterceptor& r) { return bits(r.wcgmShareLists(kFile, kLine, kRC2, kRC1)); },
         "wglShareLists((HGLRC)0xFEDCBA0987654321, (HGLRC)0x1234567890ABCDEF);@\n", {bits(kRC2), bits(kRC1)}},
        {"SwapBuffers", [](wglInterceptor& r) { return bits(r.wcgmSwapBuffers(kFile, kLine, kDC)); },
         "GLRekorderSwapBuffers((HDC)0x00ABCDEF12345678);@\n", {bits(kDC)}},
        {"wglSwapLayerBuffers", [](wglInterceptor& r) { return bits(r.wcgmSwapLayerBuffers(kFile, kLine, HDC(nullptr), 4294967295u)); },
         "wglSwapLayerBuffers((HDC)0x0000000000000000, 4294967295);@\n", {0, 4294967295u}},
    };
    return cases;
}

// The nine entries that cannot be recorded.
std::vector<std::pair<char const*, std::function<void(wglInterceptor&)>>> const& refusedCases()
{
    // Static, because the lambdas below capture nothing and the table that holds them lives until
    // the program ends. They give each entry real storage, so a refusal cannot stem from a null
    // argument.
    static GLYPHMETRICSFLOAT metrics[1];
    static LAYERPLANEDESCRIPTOR plane;
    static COLORREF colors[2];
    static WGLSWAP swap = {nullptr, WGL_SWAP_MAIN_PLANE};
    static std::vector<std::pair<char const*, std::function<void(wglInterceptor&)>>> const cases = {
        {"wglUseFontBitmapsA", [](wglInterceptor& r) { r.wcgmUseFontBitmapsA(kFile, kLine, kDC, 0, 1, 1); }},
        {"wglUseFontBitmapsW", [](wglInterceptor& r) { r.wcgmUseFontBitmapsW(kFile, kLine, kDC, 0, 1, 1); }},
        {"wglUseFontOutlinesA", [](wglInterceptor& r) { r.wcgmUseFontOutlinesA(kFile, kLine, kDC, 0, 1, 1, 0.f, 0.f, 0, metrics); }},
        {"wglUseFontOutlinesW", [](wglInterceptor& r) { r.wcgmUseFontOutlinesW(kFile, kLine, kDC, 0, 1, 1, 0.f, 0.f, 0, metrics); }},
        {"wglDescribeLayerPlane", [](wglInterceptor& r) { r.wcgmDescribeLayerPlane(kFile, kLine, kDC, 1, 1, sizeof plane, &plane); }},
        {"wglSetLayerPaletteEntries", [](wglInterceptor& r) { r.wcgmSetLayerPaletteEntries(kFile, kLine, kDC, 1, 0, 2, colors); }},
        {"wglGetLayerPaletteEntries", [](wglInterceptor& r) { r.wcgmGetLayerPaletteEntries(kFile, kLine, kDC, 1, 0, 2, colors); }},
        {"wglRealizeLayerPalette", [](wglInterceptor& r) { r.wcgmRealizeLayerPalette(kFile, kLine, kDC, 1, TRUE); }},
        {"wglSwapMultipleBuffers", [](wglInterceptor& r) { r.wcgmSwapMultipleBuffers(kFile, kLine, 1, &swap); }},
    };
    return cases;
}

// Puts the source comment in the place of the '@' or just removes the mark:
// "wglGetCurrentDC();@\n" without comments becomes "wglGetCurrentDC();\n".
std::string withComment(char const* statement, bool comments)
{
    std::string text = statement;
    // The statement has to contain the mark. Without one, find gives npos and replace throws
    // std::out_of_range. Only the first '@' is replaced.
    std::size_t const at = text.find('@');
    text.replace(at, 1, comments ? kComment : "");
    return text;
}

// Digit grouping by threes with a separator, as some locales have it.
struct Grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '\''; }
    // The characters are group sizes and not digits: \3 is the number three, whereas '3' would ask
    // for groups of 51. The last size repeats, so 4294967295 would come out as 4'294'967'295.
    std::string do_grouping() const override { return "\3"; }
};

// Base 16 with prefix, upper case, a fill and a grouping locale; a width is
// set again before every call.
void spoil(std::ostream& out)
{
    // The locale takes over the facet and deletes it with its last copy, so the new needs no
    // delete here.
    out.imbue(std::locale(std::locale::classic(), new Grouping));
    out << std::hex << std::showbase << std::uppercase << std::setfill('*') << std::showpos;
}

TEST(WglRekorderTest, TheFirstLineNamesTheApplicationsDeviceContextOnly)
{
    // Run in both modes, because the opening line carries no source comment even when comments are
    // switched on.
    for (bool comments : {false, true}) {
        std::ostringstream text, binary;
        WglRecordingInterceptor below;
        wglRekorder recorder(text, binary, kDC, &below, comments);
        EXPECT_EQ("addCurrentAppDC((HDC)0x00ABCDEF12345678);\n", text.str());
        EXPECT_EQ("", binary.str());
        // Constructing a recorder stores the next interceptor but does not call it.
        EXPECT_TRUE(below.calls.empty());
        EXPECT_EQ(&below, recorder.interceptor());
    }
    std::ostringstream text, binary;
    // A null device context is written with all sixteen zeros, and a null next interceptor is
    // accepted at construction; only the entries that forward refuse it later.
    wglRekorder recorder(text, binary, HDC(nullptr), nullptr, false);
    EXPECT_EQ("addCurrentAppDC((HDC)0x0000000000000000);\n", text.str());
}

TEST(WglRekorderTest, EveryRecordedEntryWritesItsStatementWithAndWithoutTheSourceComment)
{
    for (bool comments : {false, true}) {
        for (RecordedCase const& c : recordedCases()) {
            SCOPED_TRACE(std::string(c.function) + (comments ? " with comments" : ""));
            std::ostringstream text, binary;
            WglRecordingInterceptor below;
            wglRekorder recorder(text, binary, kDC, &below, comments);
            // Drops the line the constructor wrote, so that only the text of this one entry is
            // compared.
            text.str("");
            c.call(recorder);
            EXPECT_EQ(withComment(c.statement, comments) + c.afterCall, text.str());
            // None of these entries puts anything into the second stream.
            EXPECT_EQ("", binary.str());
        }
    }
}

TEST(WglRekorderTest, TheStreamsSettingsChangeNothingInTheCodeAndStayAsTheClientSetThem)
{
    std::ostringstream text, binary;
    // Done before the recorder is built, so that the constructor's line meets the changed settings
    // as well.
    spoil(text);
    text.width(40);
    WglRecordingInterceptor below;
    wglRekorder recorder(text, binary, kDC, &below, true);
    // One recorder runs through all cases here and the text is never emptied, so the expected text
    // grows along with it, starting with the constructor's line.
    std::string expected = "addCurrentAppDC((HDC)0x00ABCDEF12345678);\n";
    for (RecordedCase const& c : recordedCases()) {
        // Formatted output sets a stream's width back to 0 once it has used it. Setting it before
        // each call makes every case face the full width, even if an earlier one had used it up.
        text.width(40);
        c.call(recorder);
        expected += withComment(c.statement, true) + c.afterCall;
    }
    EXPECT_EQ(expected, text.str());
    // Still 40 after the last case: the recorder neither padded its output with the client's width
    // nor reset it.
    EXPECT_EQ(40, text.width());
    // The mask takes in the whole basefield, so a stream left in decimal would differ, not only
    // one that lost its hex flag.
    EXPECT_EQ(std::ios::hex | std::ios::showbase | std::ios::uppercase | std::ios::showpos,
              text.flags() & (std::ios::basefield | std::ios::showbase | std::ios::uppercase | std::ios::showpos));
    EXPECT_EQ('*', text.fill());
}

TEST(WglRekorderTest, TheCommentTakesAnyFileTextWithoutEndingTheComment)
{
    struct Case {
        char const* file;
        char const* comment;
    };
    // A line break in the file name would end the // comment and turn the rest into code, so
    // control characters are written as '?': the newline gives one, and \r, 0x7F, 0x1F and 0x01
    // give four. Bytes from 0x80 up, as in UTF-8 names, stay as they are. Null and an empty name
    // look alike. In new rows, a hex escape must not be followed by another hex digit, which it
    // would swallow.
    Case const cases[] = {
        {nullptr, "\t\t// , line 7\n"},
        {"", "\t\t// , line 7\n"},
        {"a\nb\r\x7F\x1F\x01z.cpp", "\t\t// a?b????z.cpp, line 7\n"},
        {"\xC3\xA9t\xC3\xA9.cpp", "\t\t// \xC3\xA9t\xC3\xA9.cpp, line 7\n"},
    };
    for (Case const& c : cases) {
        std::ostringstream text, binary;
        WglRecordingInterceptor below;
        wglRekorder recorder(text, binary, kDC, &below, true);
        text.str("");
        recorder.wcgmGetCurrentDC(c.file, 7);
        EXPECT_EQ(std::string("wglGetCurrentDC();") + c.comment, text.str());
        // An ASSERT, because the next line reads the first element.
        ASSERT_EQ(1u, below.calls.size());
        // Compares the pointers: the replacement concerns the written comment only, and the
        // interceptor below gets the caller's name untouched.
        EXPECT_EQ(c.file, below.calls[0].file);
    }
}

TEST(WglRekorderTest, TheNineUnrecordableEntriesThrowBeforeWritingOrForwarding)
{
    std::ostringstream text, binary;
    WglRecordingInterceptor below;
    wglRekorder recorder(text, binary, kDC, &below, true);
    // Built without streams and without a next interceptor, so a refusal that came only after a
    // look at either would show up differently.
    wglRekorder streamless;
    for (auto const& [function, call] : refusedCases()) {
        SCOPED_TRACE(function);
        // failureText and failureUnit each run the call once, so every entry is refused twice by
        // the same recorder, and the second refusal must not differ.
        EXPECT_EQ(kMissingCode, zyr_test::failureText([&] { call(recorder); }));
        EXPECT_EQ(kUnit, zyr_test::failureUnit([&] { call(recorder); }));
        // Without streams or a next interceptor the same refusal.
        EXPECT_EQ(kMissingCode, zyr_test::failureText([&] { call(streamless); }));
    }
    // Checked after all cases: the constructor's line is still the only one, so no refused entry
    // left part of a statement behind.
    EXPECT_EQ("addCurrentAppDC((HDC)0x00ABCDEF12345678);\n", text.str());
    EXPECT_TRUE(below.calls.empty());
}

TEST(WglRekorderTest, WithoutANextInterceptorEveryForwardingEntryThrowsBeforeWriting)
{
    std::ostringstream text, binary;
    wglRekorder recorder(text, binary, kDC, nullptr, true);
    wglRekorder streamless;
    // Creations are included: they fail on the same check, although their text would only be
    // written after the forwarded call.
    for (RecordedCase const& c : recordedCases()) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ("Enforce interceptor() != NULL", zyr_test::failureText([&] { c.call(recorder); }));
        EXPECT_EQ(kUnit, zyr_test::failureUnit([&] { c.call(recorder); }));
        // The next interceptor is demanded even if nothing is to be recorded, because the call
        // itself still has to go somewhere.
        EXPECT_EQ("Enforce interceptor() != NULL", zyr_test::failureText([&] { c.call(streamless); }));
    }
    EXPECT_EQ("addCurrentAppDC((HDC)0x00ABCDEF12345678);\n", text.str());
}

// Every recording entry hands its exact arguments, file and line on once and
// returns what came back; its statement is complete when the call goes on,
// except a creation's, whose whole group is written once the call came back
// (so that no other thread's line can stand inside it), nothing before.
TEST(WglRekorderTest, EveryEntryForwardsItsArgumentsAndReturnsTheResultUnchanged)
{
    for (bool streams : {true, false}) {
        for (RecordedCase const& c : recordedCases()) {
            SCOPED_TRACE(std::string(c.function) + (streams ? "" : " without streams"));
            std::ostringstream text, binary;
            WglRecordingInterceptor below;
            // Lets the interceptor below take its snapshot of the recorder's text at the moment
            // the call arrives.
            below.text = &text;
            wglRekorder withStreams(text, binary, kDC, &below, true);
            wglRekorder streamless;
            // The default constructor takes no next interceptor, so it is linked in afterwards.
            streamless.setInterceptor(&below);
            wglRekorder& recorder = streams ? withStreams : streamless;
            // Needed in both runs: withStreams is built even when it is not the one used, and its
            // constructor has already written a line to this text.
            text.str("");
            std::uint64_t const result = c.call(recorder);

            ASSERT_EQ(1u, below.calls.size());
            WglRecordingInterceptor::Call const& call = below.calls[0];
            EXPECT_EQ(c.function, call.function);
            // Compares addresses, so the caller's own pointer has to arrive and not a copy of the
            // name.
            EXPECT_EQ(kFile, call.file);
            EXPECT_EQ(kLine, call.line);
            EXPECT_EQ(c.forwarded, call.arguments);
            bool const creation = *c.afterCall != '\0';
            // For wglDeleteContext the full statement has to be there by now; for the two
            // creations, and without streams, the snapshot is empty.
            EXPECT_EQ(streams && !creation ? withComment(c.statement, true) : "", call.textAtCall);
            EXPECT_EQ(streams ? withComment(c.statement, true) + c.afterCall : "", text.str());
            // The result at its own width: all 64 bits of a handle, 32 of a BOOL.
            std::uint64_t const mask = c.handleResult ? ~0ull : 0xFFFFFFFFull;
            // A handle has to come back as 0x0123456789ABCDEF, a BOOL as 0x89ABCDEF, the low half
            // of the same number.
            EXPECT_EQ(below.result & mask, result);
        }
    }
}

// A creation names whatever handle came back, a failed one's null too; one
// that throws below is still written, once it threw, and closes its block
// without a handle, so the text compiles; the layer form has no block to
// close.
TEST(WglRekorderTest, ACreationNamesTheHandleThatCameBackAndClosesItsBlockWhenTheCallThrows)
{
    // Index 1 is the wglCreateContext case. Its statement opens a brace that it does not close, so
    // every outcome below has to end with one.
    std::string const group = withComment(recordedCases()[1].statement, false);
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "throwing below" : "null handle");
        std::ostringstream text, binary;
        WglRecordingInterceptor below;
        // Matters in the null handle run only; in the other one the interceptor throws before it
        // would answer.
        below.result = 0;
        below.fails = fails;
        below.text = &text;
        wglRekorder recorder(text, binary, kDC, &below, false);
        text.str("");
        if (fails) {
            // The exception has to reach the caller, although the recorder still writes its group
            // on the way out.
            EXPECT_THROW(recorder.wcgmCreateContext(kFile, kLine, kDC), std::runtime_error);
            EXPECT_EQ(group + "}\n", text.str());
            // Emptied so that the layer form is compared by itself.
            text.str("");
            EXPECT_THROW(recorder.wcgmCreateLayerContext(kFile, kLine, kDC, 0), std::runtime_error);
            EXPECT_EQ("wglCreateLayerContext((HDC)0x00ABCDEF12345678, 0);\n", text.str());
            ASSERT_EQ(2u, below.calls.size());
            // Empty snapshots show that both texts were written after the throw and not before the
            // call went down.
            EXPECT_EQ("", below.calls[0].textAtCall);
            EXPECT_EQ("", below.calls[1].textAtCall);
        } else {
            EXPECT_EQ(HGLRC(nullptr), recorder.wcgmCreateContext(kFile, kLine, kDC));
            // The recorder does not judge the result: a null handle is named like any other, with
            // sixteen zeros, and the block is closed as usual.
            EXPECT_EQ(group + "GLRekorderCreatedContext((HGLRC)0x0000000000000000);\n}\n", text.str());
        }
    }
}

// Adds nothing but a suite name. GoogleTest wants one fixture class per suite, so tests that need
// the platform cannot share a suite with the plain TESTs above.
class WglRekorderPlatformTest : public zyr_test::PlatformTest {};

// The marker, then the platform's own answer: the interceptor below is never
// asked, whatever it would answer.
TEST_F(WglRekorderPlatformTest, GetProcAddressWritesItsMarkerAndAnswersWithThePlatformsFunction)
{
    // Declared first because the lookups need a context; the recorder itself is still given the
    // invented kDC.
    zyr_test::HostContext host;
    for (bool comments : {false, true}) {
        std::ostringstream text, binary;
        WglRecordingInterceptor below;
        wglRekorder recorder(text, binary, kDC, &below, comments);
        text.str("");
        PROC const answer = recorder.wcgmGetProcAddress(kFile, kLine, "glActiveTexture");
        // Checked before the comparison, since two null answers would be equal as well.
        EXPECT_NE(PROC(nullptr), answer);
        EXPECT_EQ(wglGetProcAddress("glActiveTexture"), answer);
        EXPECT_EQ(withComment("OpenGLRekorderUnsupported(\"Unsupported function (wglGetProcAddress) called. \");@\n",
                              comments),
                  text.str());
        // An unknown name gives null and no exception. The interceptor below would have answered
        // with a non-null value, so the null also shows that it was not asked.
        EXPECT_EQ(PROC(nullptr), recorder.wcgmGetProcAddress(kFile, kLine, "glNoSuchFunction"));
        EXPECT_TRUE(below.calls.empty());
    }
    // A recorder without streams or a next interceptor answers the same.
    wglRekorder streamless;
    // Unlike the forwarding entries, this one does not insist on a next interceptor, because it
    // takes its answer from the platform.
    EXPECT_EQ(wglGetProcAddress("glActiveTexture"), streamless.wcgmGetProcAddress(kFile, kLine, "glActiveTexture"));
}

} // namespace
