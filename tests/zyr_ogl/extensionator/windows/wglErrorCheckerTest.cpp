// The bottom of the WGL chain: each entry reaches its platform function with
// the caller's arguments and hands back its result, failures included.

#include "zyr_ogl/extensionator/windows/wglInterceptor.h"

#include "../WglForwardingDecorator.h"
#include "../../ogl/ContextTestSupport.h"

#include "zyr_platform/Testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ZYR::OGL::wglInterceptor;
namespace seams = ZYR::platform::testing;

class WglErrorCheckerTest : public zyr_test::PlatformTest {
protected:
    void TearDown() override
    {
        while (wglInterceptor::Instance()->popInterceptor() != nullptr) {
        }
        wglInterceptor::destroy();
        PlatformTest::TearDown();
    }
};

TEST_F(WglErrorCheckerTest, EveryEntryReachesItsPlatformFunctionOnce)
{
    zyr_test::HostContext host(0, 0, false);
    HDC const dc = host.dc();
    HGLRC const rc = host.rc();
    wglInterceptor* chain = wglInterceptor::Instance();
    char const* const f = __FILE__;
    GLYPHMETRICSFLOAT metrics[2] = {};
    LAYERPLANEDESCRIPTOR plane = {};
    COLORREF colors[2] = {};
    WGLSWAP swap = {dc, WGL_SWAP_MAIN_PLANE};

    struct Case {
        char const* function;
        std::function<void()> call;
    };
    Case const cases[] = {
        {"wglCopyContext", [&] { chain->wcgmCopyContext(f, __LINE__, rc, rc, 0); }},
        {"wglCreateContext", [&] { wglDeleteContext(chain->wcgmCreateContext(f, __LINE__, dc)); }},
        {"wglCreateLayerContext", [&] { chain->wcgmCreateLayerContext(f, __LINE__, dc, 1); }},
        {"wglDeleteContext", [&] { chain->wcgmDeleteContext(f, __LINE__, HGLRC(NULL)); }},
        {"wglGetCurrentContext", [&] { chain->wcgmGetCurrentContext(f, __LINE__); }},
        {"wglGetCurrentDC", [&] { chain->wcgmGetCurrentDC(f, __LINE__); }},
        {"wglGetProcAddress", [&] { chain->wcgmGetProcAddress(f, __LINE__, "glActiveTexture"); }},
        {"wglMakeCurrent", [&] { chain->wcgmMakeCurrent(f, __LINE__, NULL, NULL); }},
        {"wglShareLists", [&] { chain->wcgmShareLists(f, __LINE__, rc, HGLRC(NULL)); }},
        {"wglUseFontBitmapsA", [&] { chain->wcgmUseFontBitmapsA(f, __LINE__, dc, 0, 1, 1); }},
        {"wglUseFontBitmapsW", [&] { chain->wcgmUseFontBitmapsW(f, __LINE__, dc, 0, 1, 1); }},
        {"SwapBuffers", [&] { chain->wcgmSwapBuffers(f, __LINE__, dc); }},
        {"wglUseFontOutlinesA", [&] { chain->wcgmUseFontOutlinesA(f, __LINE__, dc, 0, 2, 1, 0.f, 0.f, 0, metrics); }},
        {"wglUseFontOutlinesW", [&] { chain->wcgmUseFontOutlinesW(f, __LINE__, dc, 0, 2, 1, 0.f, 0.f, 0, metrics); }},
        {"wglDescribeLayerPlane", [&] { chain->wcgmDescribeLayerPlane(f, __LINE__, dc, 1, 1, sizeof plane, &plane); }},
        {"wglSetLayerPaletteEntries", [&] { chain->wcgmSetLayerPaletteEntries(f, __LINE__, dc, 1, 0, 2, colors); }},
        {"wglGetLayerPaletteEntries", [&] { chain->wcgmGetLayerPaletteEntries(f, __LINE__, dc, 1, 0, 2, colors); }},
        {"wglRealizeLayerPalette", [&] { chain->wcgmRealizeLayerPalette(f, __LINE__, dc, 1, TRUE); }},
        {"wglSwapLayerBuffers", [&] { chain->wcgmSwapLayerBuffers(f, __LINE__, dc, WGL_SWAP_MAIN_PLANE); }},
        {"wglSwapMultipleBuffers", [&] { chain->wcgmSwapMultipleBuffers(f, __LINE__, 1, &swap); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.function);
        seams::resetCallCounts();
        EXPECT_NO_THROW(c.call());
        EXPECT_EQ(1u, seams::callCount(c.function));
    }
}

TEST_F(WglErrorCheckerTest, ResultsAndFailuresComeBackUnchangedThroughADecorator)
{
    zyr_test::WglForwardingDecorator decorator;
    wglInterceptor::Instance()->addInterceptor(&decorator);
    wglInterceptor* chain = wglInterceptor::Instance();

    // Nothing current: the platform's null handle, no exception.
    EXPECT_EQ(HGLRC(NULL), chain->wcgmGetCurrentContext(__FILE__, __LINE__));
    EXPECT_EQ(HDC(NULL), chain->wcgmGetCurrentDC(__FILE__, __LINE__));

    zyr_test::HostContext host(0, 0, false);
    EXPECT_EQ(TRUE, chain->wcgmMakeCurrent(__FILE__, __LINE__, host.dc(), host.rc()));
    EXPECT_EQ(host.rc(), chain->wcgmGetCurrentContext(__FILE__, __LINE__));
    EXPECT_EQ(host.dc(), chain->wcgmGetCurrentDC(__FILE__, __LINE__));
    EXPECT_EQ(wglGetProcAddress("glActiveTexture"), chain->wcgmGetProcAddress(__FILE__, __LINE__, "glActiveTexture"));

    // A refused call is the platform's FALSE with its error code, nothing more.
    seams::failNextCalls("wglMakeCurrent", 1, ERROR_BUSY);
    EXPECT_EQ(FALSE, chain->wcgmMakeCurrent(__FILE__, __LINE__, host.dc(), host.rc()));
    EXPECT_EQ(DWORD(ERROR_BUSY), GetLastError());
    EXPECT_EQ(7u, decorator.calls);
    EXPECT_EQ(&decorator, wglInterceptor::Instance()->popInterceptor());
}

TEST_F(WglErrorCheckerTest, SwapBuffersIsTheGdiSwap)
{
    zyr_test::HostContext host;
    unsigned const before = seams::swapCount(host.dc());
    EXPECT_EQ(SwapBuffers(host.dc()), wglInterceptor::Instance()->wcgmSwapBuffers(__FILE__, __LINE__, host.dc()));
    EXPECT_EQ(before + 2, seams::swapCount(host.dc()));
}

} // namespace
