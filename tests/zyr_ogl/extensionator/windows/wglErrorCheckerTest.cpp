// The bottom of the WGL chain: each entry reaches its platform function with
// the caller's arguments and hands back its result, failures included.

#include "zyr_ogl/extensionator/windows/wglInterceptor.h"

#include "../WglForwardingDecorator.h"
#include "../../ogl/ContextTestSupport.h"

#include "zyr_platform/Testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>

namespace {

using ZYR::OGL::wglInterceptor;
namespace seams = ZYR::platform::testing;

// Leaves no interceptor behind for the next test. The chain is reached through a static
// Instance(), so a decorator left on it would outlive the test that added it, while the decorators
// here are locals of the test body.
class WglErrorCheckerTest : public zyr_test::PlatformTest {
protected:
    void TearDown() override
    {
        // popInterceptor gives back the decorator it took off and null once there is none, so the
        // loop copes with any number of them, zero included.
        while (wglInterceptor::Instance()->popInterceptor() != nullptr) {
        }
        // The order is decorators, then the chain, then the platform fixture, so the chain is gone
        // before the platform it calls into is torn down.
        wglInterceptor::destroy();
        PlatformTest::TearDown();
    }
};

// What the platform function of the case below received, as text.
std::string gReceived;

// Renders one value so that calls of different signatures can be compared as plain strings.
// Pointers appear by address and not by content: the handle 0xD1 becomes "0xd1", null becomes "0",
// and a name is compared by where it points.
template <typename T>
std::string text(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        // A 64-bit address needs at most 19 characters: the prefix 0x, sixteen digits and the
        // terminator.
        char hex[24];
        std::snprintf(hex, sizeof hex, "%#llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
        return hex;
    } else
        return std::to_string(value);
}

template <typename... A>
std::string texts(A... values)
{
    // Each value is followed by one blank, from left to right: 0xC1, 0xC2 and 3 give "0xc1 0xc2 3
    // ". An entry without arguments gives the empty string.
    std::string out;
    ((out += text(values) + " "), ...);
    return out;
}

// A result no platform function gives by itself, of the function's type.
template <typename R>
R distinctResult()
{
    // Numbers become 24301 (0x5EED) and pointers 0x5EED0. Neither is TRUE, FALSE or null, so an
    // entry that answers with a fixed success or failure value is noticed.
    if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<R>(uintptr_t(0x5EED0));
    else
        return R(0x5EED);
}

// Stands in for a platform function: records its arguments, returns the distinct result.
template <typename F>
struct Recording;
// Takes a function pointer type apart into result and parameters, so that call has the same
// signature as the function it replaces.
template <typename R, typename... A>
struct Recording<R (*)(A...)> {
    // Being static it has an ordinary function address but no object to keep anything in, which is
    // why the arguments go to the global gReceived.
    static R call(A... arguments)
    {
        gReceived = texts(arguments...);
        return distinctResult<R>();
    }
};

// The parameter serves only to deduce F: passing &wglCopyContext selects the Recording of that
// signature, and the function passed in is not called.
template <typename F>
void* recordingOf(F)
{
    return reinterpret_cast<void*>(&Recording<F>::call);
}

// What an entry gave back and what it was given, from the caller's side.
struct Sent {
    // Held as text, so that one type serves every entry whatever its result type is.
    std::string result, expectedResult, arguments;
};

// R is deduced from what the entry returned and selects the expected value. The arguments are
// given a second time after the call and go through the same texts() as in Recording, so equal
// values give equal strings.
template <typename R, typename... A>
Sent sent(R result, A... arguments)
{
    return {text(result), text(distinctResult<R>()), texts(arguments...)};
}

TEST_F(WglErrorCheckerTest, EveryEntryHandsItsPlatformFunctionItsArgumentsAndReturnsItsResult)
{
    // No decorator is added in this test, so the calls go straight to the bottom of the chain.
    wglInterceptor* chain = wglInterceptor::Instance();
    char const* const f = __FILE__;
    // A value of its own for every argument position, so that no two can be swapped unseen.
    HDC const dc = reinterpret_cast<HDC>(uintptr_t(0xD1));
    HGLRC const rc1 = reinterpret_cast<HGLRC>(uintptr_t(0xC1));
    HGLRC const rc2 = reinterpret_cast<HGLRC>(uintptr_t(0xC2));
    // Two elements, so that the A and W outline cases can pass different addresses, metrics and
    // metrics + 1; colors is shared by the two palette cases in the same way.
    GLYPHMETRICSFLOAT metrics[2] = {};
    LAYERPLANEDESCRIPTOR plane = {};
    COLORREF colors[2] = {};
    WGLSWAP swaps[2] = {};
    char const* const name = "glActiveTexture";

    struct Case {
        // The key under which the function is replaced and its calls are counted. The swap is a
        // GDI function, so its name has no wgl prefix.
        char const* function;
        void* recording;
        std::function<Sent()> call;
    };
    Case const cases[] = {
        {"wglCopyContext", recordingOf(&wglCopyContext),
         [&] { return sent(chain->wcgmCopyContext(f, __LINE__, rc1, rc2, 3u), rc1, rc2, 3u); }},
        {"wglCreateContext", recordingOf(&wglCreateContext),
         [&] { return sent(chain->wcgmCreateContext(f, __LINE__, dc), dc); }},
        {"wglCreateLayerContext", recordingOf(&wglCreateLayerContext),
         [&] { return sent(chain->wcgmCreateLayerContext(f, __LINE__, dc, 2), dc, 2); }},
        {"wglDeleteContext", recordingOf(&wglDeleteContext),
         [&] { return sent(chain->wcgmDeleteContext(f, __LINE__, rc1), rc1); }},
        {"wglGetCurrentContext", recordingOf(&wglGetCurrentContext),
         [&] { return sent(chain->wcgmGetCurrentContext(f, __LINE__)); }},
        {"wglGetCurrentDC", recordingOf(&wglGetCurrentDC), [&] { return sent(chain->wcgmGetCurrentDC(f, __LINE__)); }},
        {"wglGetProcAddress", recordingOf(&wglGetProcAddress),
         [&] { return sent(chain->wcgmGetProcAddress(f, __LINE__, name), name); }},
        {"wglMakeCurrent", recordingOf(&wglMakeCurrent),
         [&] { return sent(chain->wcgmMakeCurrent(f, __LINE__, dc, rc1), dc, rc1); }},
        {"wglShareLists", recordingOf(&wglShareLists),
         [&] { return sent(chain->wcgmShareLists(f, __LINE__, rc1, rc2), rc1, rc2); }},
        {"wglUseFontBitmapsA", recordingOf(&wglUseFontBitmapsA),
         [&] { return sent(chain->wcgmUseFontBitmapsA(f, __LINE__, dc, 4u, 5u, 6u), dc, 4u, 5u, 6u); }},
        {"wglUseFontBitmapsW", recordingOf(&wglUseFontBitmapsW),
         [&] { return sent(chain->wcgmUseFontBitmapsW(f, __LINE__, dc, 7u, 8u, 9u), dc, 7u, 8u, 9u); }},
        {"SwapBuffers", recordingOf(&SwapBuffers), [&] { return sent(chain->wcgmSwapBuffers(f, __LINE__, dc), dc); }},
        {"wglUseFontOutlinesA", recordingOf(&wglUseFontOutlinesA),
         [&] {
             // The floats used in the table are exact in the six decimals that std::to_string
             // writes, 0.25f as "0.250000", so different values keep different texts.
             return sent(chain->wcgmUseFontOutlinesA(f, __LINE__, dc, 10u, 11u, 12u, 0.25f, 0.5f, 1, metrics), dc, 10u,
                         11u, 12u, 0.25f, 0.5f, 1, metrics);
         }},
        {"wglUseFontOutlinesW", recordingOf(&wglUseFontOutlinesW),
         [&] {
             return sent(chain->wcgmUseFontOutlinesW(f, __LINE__, dc, 13u, 14u, 15u, 0.75f, 1.5f, 0, metrics + 1), dc,
                         13u, 14u, 15u, 0.75f, 1.5f, 0, metrics + 1);
         }},
        {"wglDescribeLayerPlane", recordingOf(&wglDescribeLayerPlane),
         [&] {
             return sent(chain->wcgmDescribeLayerPlane(f, __LINE__, dc, 16, 17, 18u, &plane), dc, 16, 17, 18u, &plane);
         }},
        {"wglSetLayerPaletteEntries", recordingOf(&wglSetLayerPaletteEntries),
         [&] {
             COLORREF const* const in = colors;
             return sent(chain->wcgmSetLayerPaletteEntries(f, __LINE__, dc, 19, 20, 21, in), dc, 19, 20, 21, in);
         }},
        {"wglGetLayerPaletteEntries", recordingOf(&wglGetLayerPaletteEntries),
         [&] {
             return sent(chain->wcgmGetLayerPaletteEntries(f, __LINE__, dc, 22, 23, 24, colors + 1), dc, 22, 23, 24,
                         colors + 1);
         }},
        {"wglRealizeLayerPalette", recordingOf(&wglRealizeLayerPalette),
         [&] { return sent(chain->wcgmRealizeLayerPalette(f, __LINE__, dc, 25, 26), dc, 25, 26); }},
        {"wglSwapLayerBuffers", recordingOf(&wglSwapLayerBuffers),
         [&] { return sent(chain->wcgmSwapLayerBuffers(f, __LINE__, dc, 27u), dc, 27u); }},
        {"wglSwapMultipleBuffers", recordingOf(&wglSwapMultipleBuffers),
         [&] {
             WGLSWAP const* const in = swaps;
             return sent(chain->wcgmSwapMultipleBuffers(f, __LINE__, 28u, in), 28u, in);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.function);
        // Starts each case from zero, so the count checked at the end belongs to this case alone.
        seams::resetCallCounts();
        seams::replaceFunction(seams::kAllDevices, c.function, c.recording);
        // A text that texts() does not produce. With an empty string here, an entry without
        // arguments could skip its platform function and still match.
        gReceived = "<not called>";
        Sent const s = c.call();
        // Ends the replacement right after the call, so later cases and tests do not run into this
        // recorder.
        seams::replaceFunction(seams::kAllDevices, c.function, nullptr);
        EXPECT_EQ(s.arguments, gReceived);
        EXPECT_EQ(s.expectedResult, s.result);
        // Catches a function called twice: gReceived keeps only the last call and would look
        // right.
        EXPECT_EQ(1u, seams::callCount(c.function));
    }
}

TEST_F(WglErrorCheckerTest, ResultsAndFailuresComeBackUnchangedThroughADecorator)
{
    zyr_test::WglForwardingDecorator decorator;
    // The chain gets the address of a local object, so the decorator is popped again at the end of
    // the body, while it still exists.
    wglInterceptor::Instance()->addInterceptor(&decorator);
    wglInterceptor* chain = wglInterceptor::Instance();

    // Nothing current: the platform's null handle, no exception.
    EXPECT_EQ(HGLRC(nullptr), chain->wcgmGetCurrentContext(__FILE__, __LINE__));
    EXPECT_EQ(HDC(nullptr), chain->wcgmGetCurrentDC(__FILE__, __LINE__));

    zyr_test::HostContext host(0, 0, false);
    // From here on the two queries above have to answer with live handles, made current through
    // the chain itself.
    EXPECT_EQ(TRUE, chain->wcgmMakeCurrent(__FILE__, __LINE__, host.dc(), host.rc()));
    EXPECT_EQ(host.rc(), chain->wcgmGetCurrentContext(__FILE__, __LINE__));
    EXPECT_EQ(host.dc(), chain->wcgmGetCurrentDC(__FILE__, __LINE__));
    // The name is looked up only now because wglGetProcAddress gives null without a current
    // context, and two nulls would compare equal.
    EXPECT_EQ(wglGetProcAddress("glActiveTexture"), chain->wcgmGetProcAddress(__FILE__, __LINE__, "glActiveTexture"));

    // A refused call is the platform's FALSE with its error code, nothing more.
    seams::failNextCalls("wglMakeCurrent", 1, ERROR_BUSY);
    EXPECT_EQ(FALSE, chain->wcgmMakeCurrent(__FILE__, __LINE__, host.dc(), host.rc()));
    // Read directly after the refused call, since another Win32 call could overwrite the thread's
    // last error. It also shows that neither the decorator nor the chain disturbs the code on the
    // way back.
    EXPECT_EQ(DWORD(ERROR_BUSY), GetLastError());
    // Two queries with nothing current, one successful wcgmMakeCurrent, three queries after it and
    // the refused call make 2 + 1 + 3 + 1 = 7. The direct wglGetProcAddress goes past the chain
    // and does not count.
    EXPECT_EQ(7u, decorator.calls.load());
    EXPECT_EQ(&decorator, wglInterceptor::Instance()->popInterceptor());
}

TEST_F(WglErrorCheckerTest, SwapBuffersIsTheGdiSwap)
{
    zyr_test::HostContext host;
    // Only the difference is compared, so swaps made earlier on this device context do not matter.
    unsigned const before = seams::swapCount(host.dc());
    EXPECT_EQ(SwapBuffers(host.dc()), wglInterceptor::Instance()->wcgmSwapBuffers(__FILE__, __LINE__, host.dc()));
    // One swap is made directly and one through the chain. Equal results alone would also come
    // from an entry that returns TRUE without swapping; the rise by two shows that both swaps took
    // place.
    EXPECT_EQ(before + 2, seams::swapCount(host.dc()));
}

} // namespace
