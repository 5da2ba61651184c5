/*
 * Checks how a pixel format is chosen, set on a device context and used to create a rendering
 * context. Two ways of choosing are covered, the classic descriptor through ChoosePixelFormat and
 * the attribute list through wglChoosePixelFormatARB, as well as the rule that picks between them
 * during creation. Replacement choosers installed through the platform seam note their arguments
 * in variables outside the tests, so those are cleared before a case runs; otherwise an old record
 * could pass for a new one. Failures are compared by their exact text.
 */
#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/ogl/BufferFormat.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include "ContextTestSupport.h"

#include <wgl_extensions.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZYR::OGL::BufferFormat;
using ZYR::OGL::Context;
using ZYR::OGL::InternalWindow;
using zyr_test::ContextAccess;
using zyr_test::failureText;
using zyr_test::HostContext;
namespace seams = ZYR::platform::testing;

using PixelFormatTest = zyr_test::PlatformTest;

// ---- the classic descriptor ----

TEST_F(PixelFormatTest, ClassicChoiceMatchesTheBufferFormat)
{
    InternalWindow const window(0, 0);
    HDC const dc = GetDC(window.windowHandle());
    // The last argument asks for double buffering. Choosing only yields an index; nothing is set
    // on the device context yet.
    int const index = ContextAccess::choosePixelFormat(dc, BufferFormat(BufferFormat::RGBA8_D24S8), true);
    ASSERT_GT(index, 0);
    // The index says nothing about the bits behind it, so it is turned back into a descriptor.
    // RGBA8_D24S8 must show up there as 8 alpha, 24 depth and 8 stencil bits.
    PIXELFORMATDESCRIPTOR described = {};
    ASSERT_NE(0, DescribePixelFormat(dc, index, sizeof described, &described));
    EXPECT_EQ(8, described.cAlphaBits);
    EXPECT_EQ(24, described.cDepthBits);
    EXPECT_EQ(8, described.cStencilBits);
    EXPECT_TRUE(described.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(described.dwFlags & PFD_SUPPORT_OPENGL);
}

TEST_F(PixelFormatTest, ClassicChoiceFailures)
{
    EXPECT_EQ("Context:choosePixelFormat invalid device context", failureText([] {
                  ContextAccess::choosePixelFormat(nullptr, BufferFormat(BufferFormat::RGB8), false);
              }));
    InternalWindow const window(0, 0);
    HDC const dc = GetDC(window.windowHandle());
    // Makes the next system call fail once. The error code given here is the 2000 at the end of
    // the expected message.
    seams::failNextCalls("ChoosePixelFormat", 1, ERROR_INVALID_PIXEL_FORMAT);
    EXPECT_EQ("Cannot create OpenGL Context. Can't find suitable format. Windows error 2000", failureText([dc] {
                  ContextAccess::choosePixelFormat(dc, BufferFormat(BufferFormat::RGB8), false);
              }));
}

// ---- the attribute list ----

std::vector<int> gRecordedAttributes;
// Starts at -1, which differs from the 0 that an empty, terminated list gives.
int gRecordedFloatAttribute = -1;

// Takes the place of wglChoosePixelFormatARB. It copies the attribute pairs without their
// terminating zero, notes the first floating-point attribute and reports one match with index 1,
// so that the caller's choice succeeds whatever was asked for.
BOOL WINAPI recordingChoose(HDC, int const* attributes, FLOAT const* floatAttributes, UINT maxFormats, int* formats,
                            UINT* count)
{
    gRecordedAttributes.clear();
    // The list holds pairs of key and value, and only keys are tested for the end. A value of 0,
    // such as no stencil bits, must not stop the loop, which is why it advances by two.
    for (int const* a = attributes; *a != 0; a += 2) {
        gRecordedAttributes.push_back(a[0]);
        gRecordedAttributes.push_back(a[1]);
    }
    // Read without a null test: the caller has to pass a floating-point list even when it is
    // empty.
    gRecordedFloatAttribute = static_cast<int>(floatAttributes[0]);
    // A single format is asked for, so writing one index below fills the caller's buffer.
    EXPECT_EQ(1u, maxFormats);
    *formats = 1;
    *count = 1;
    return TRUE;
}

// Builds the eleven pairs that each expected list starts with. Their order matters, because the
// lists are compared element by element. The colour bits are the sum of all four channels, alpha
// included: 10, 10, 10 and 2 give 32.
std::vector<int> commonPairs(int pixelType, unsigned r, unsigned g, unsigned b, unsigned a, unsigned depth,
                             unsigned stencil, int doubleBuffer)
{
    return {WGL_SUPPORT_OPENGL_ARB, 1, WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_PIXEL_TYPE_ARB, pixelType,
            WGL_COLOR_BITS_ARB, int(r + g + b + a), WGL_RED_BITS_ARB, int(r), WGL_GREEN_BITS_ARB, int(g),
            WGL_BLUE_BITS_ARB, int(b), WGL_ALPHA_BITS_ARB, int(a), WGL_DEPTH_BITS_ARB, int(depth),
            WGL_STENCIL_BITS_ARB, int(stencil), WGL_DOUBLE_BUFFER_ARB, doubleBuffer};
}

std::vector<int> operator+(std::vector<int> list, std::vector<int> const& more)
{
    // Appends to the by-value copy, so the caller's left list stays as it was.
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

TEST_F(PixelFormatTest, AttributeListFollowsFormatBufferingSamplesAndTarget)
{
    struct Case {
        char const* title;
        BufferFormat format;
        Context::teBuffering buffering;
        // Samples and target are plain integers that are cast at the call, which lets the table
        // hold values such as 0 samples or target 5.
        unsigned samples;
        int windowed;
        std::vector<int> expected;
    };
    // Sample pairs follow the target pair and appear only above one sample: 4 adds sample buffers
    // 1 and samples 4, while 0 and 1 add nothing. Of the buffering values tried, only
    // DOUBLE_BUFFERED gives 1; the value 7 gives 0. The constructor of BufferFormat takes stencil
    // before depth, so (10, 10, 10, 2, 0, 24) means 24 depth bits and no stencil.
    Case const cases[] = {
        {"10 bits per channel", BufferFormat(10, 10, 10, 2, 0, 24, false), Context::SINGLE_BUFFERED, 1,
         Context::DRAW_TO_WINDOW,
         commonPairs(WGL_TYPE_RGBA_ARB, 10, 10, 10, 2, 24, 0, 0) + std::vector<int>{WGL_DRAW_TO_WINDOW_ARB, 1}},
        {"floating point", BufferFormat(BufferFormat::RGBA16F_D24S8), Context::DOUBLE_BUFFERED, 1,
         Context::DRAW_TO_WINDOW,
         commonPairs(WGL_TYPE_RGBA_FLOAT_ARB, 16, 16, 16, 16, 24, 8, 1) + std::vector<int>{WGL_DRAW_TO_WINDOW_ARB, 1}},
        {"four samples", BufferFormat(BufferFormat::RGBA8), Context::DOUBLE_BUFFERED, 4, Context::DRAW_TO_WINDOW,
         commonPairs(WGL_TYPE_RGBA_ARB, 8, 8, 8, 8, 0, 0, 1) +
             std::vector<int>{WGL_DRAW_TO_WINDOW_ARB, 1, WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, 4}},
        {"zero samples add no pair", BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED, 0,
         Context::DRAW_TO_WINDOW,
         commonPairs(WGL_TYPE_RGBA_ARB, 8, 8, 8, 0, 0, 0, 0) + std::vector<int>{WGL_DRAW_TO_WINDOW_ARB, 1}},
        {"pbuffer", BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED, 1, Context::DRAW_TO_PBUFFER,
         commonPairs(WGL_TYPE_RGBA_ARB, 8, 8, 8, 0, 0, 0, 0) +
             std::vector<int>{WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_DRAW_TO_WINDOW_ARB, 0}},
        {"any other target value draws to a window", BufferFormat(BufferFormat::RGB8),
         static_cast<Context::teBuffering>(7), 1, 5,
         commonPairs(WGL_TYPE_RGBA_ARB, 8, 8, 8, 0, 0, 0, 0) + std::vector<int>{WGL_DRAW_TO_WINDOW_ARB, 1}},
    };
    // A context has to be current for the whole loop, because the chooser is looked up through it
    // and counts as unsupported without one.
    HostContext const host;
    seams::replaceFunction(seams::kAllDevices, "wglChoosePixelFormatARB", reinterpret_cast<void*>(&recordingChoose));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        gRecordedAttributes.clear();
        // The 1 is the index recordingChoose() writes, so the result shows that the chosen index
        // is passed on unchanged.
        EXPECT_EQ(1, ContextAccess::choosePixelFormat(host.dc(), c.format, c.buffering,
                                                      static_cast<Context::teMultisample>(c.samples),
                                                      static_cast<Context::teWindowed>(c.windowed)));
        EXPECT_EQ(c.expected, gRecordedAttributes);
        // The floating-point list holds nothing but its terminating zero.
        EXPECT_EQ(0, gRecordedFloatAttribute);
    }
}

TEST_F(PixelFormatTest, AttributeChoiceOnTheDevice)
{
    HostContext const host;
    int const index = ContextAccess::choosePixelFormat(host.dc(), BufferFormat(BufferFormat::RGBA16F_D24),
                                                       Context::DOUBLE_BUFFERED, Context::NO_MULTISAMPLING,
                                                       Context::DRAW_TO_WINDOW);
    ASSERT_GT(index, 0);
    // wglGetProcAddress() returns a generic function pointer and needs a current context, which
    // the host supplies.
    auto const attributes = reinterpret_cast<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    ASSERT_NE(nullptr, attributes);
    // The answers arrive in values in this order: pixel type, red, alpha, depth.
    int const asked[] = {WGL_PIXEL_TYPE_ARB, WGL_RED_BITS_ARB, WGL_ALPHA_BITS_ARB, WGL_DEPTH_BITS_ARB};
    int values[4] = {};
    ASSERT_TRUE(attributes(host.dc(), index, 0, 4, asked, values));
    EXPECT_EQ(WGL_TYPE_RGBA_FLOAT_ARB, values[0]);
    // Colour and depth bits are minimums in this kind of choice, so a driver may offer more than
    // 16 or 24. The pixel type has to match exactly.
    EXPECT_GE(values[1], 16);
    EXPECT_GE(values[2], 16);
    EXPECT_GE(values[3], 24);
}

TEST_F(PixelFormatTest, AttributeChoiceFailures)
{
    // Returns a callable for failureText() instead of making the call itself. The inner lambda
    // captures by copy because it runs after this one has returned, when a reference to the
    // parameters would no longer be valid.
    auto choose = [](HDC dc, BufferFormat const& format, Context::teBuffering buffering, unsigned samples) {
        return [=] {
            ContextAccess::choosePixelFormat(dc, format, buffering, static_cast<Context::teMultisample>(samples),
                                             Context::DRAW_TO_WINDOW);
        };
    };
    BufferFormat const rgb(BufferFormat::RGB8);
    // Without a current context there is no entry point; asked before the
    // device context is tested.
    EXPECT_EQ("wglChoosePixelFormatARB extension not supported",
              failureText(choose(nullptr, rgb, Context::SINGLE_BUFFERED, 1)));

    // From here on the entry point can be found, so the null device context becomes the first
    // thing to fail.
    HostContext const host;
    EXPECT_EQ("Context:choosePixelFormat invalid device context",
              failureText(choose(nullptr, rgb, Context::SINGLE_BUFFERED, 1)));
    // Multisampling with a single buffer has a rule and a text of its own, which tells it from a
    // search that found no format.
    EXPECT_EQ("Double buffering required with multisampling.",
              failureText(choose(host.dc(), rgb, Context::SINGLE_BUFFERED, 4)));
    // This machine offers no 32-bit floating-point colour.
    EXPECT_EQ("Can't find suitable pixel format.",
              failureText(choose(host.dc(), BufferFormat(BufferFormat::RGBA16F), Context::DOUBLE_BUFFERED, 64)));
    EXPECT_EQ("Can't find suitable pixel format.",
              failureText(choose(host.dc(), BufferFormat(BufferFormat::R32F), Context::SINGLE_BUFFERED, 1)));

    // The host context is still current, yet the text is the one for no context at all: what
    // counts is whether the function can be found.
    seams::hideFunction(seams::kAllDevices, "wglChoosePixelFormatARB");
    EXPECT_EQ("wglChoosePixelFormatARB extension not supported",
              failureText(choose(host.dc(), rgb, Context::SINGLE_BUFFERED, 1)));
}

// ---- the path a creation takes ----

HDC gChosenOn = nullptr;

// Finds no format and notes the device context it was called with. gChosenOn thus tells whether
// the attribute path was taken and, if so, on which device context.
BOOL WINAPI refusingChoose(HDC dc, int const*, FLOAT const*, UINT, int*, UINT* count)
{
    gChosenOn = dc;
    *count = 0;
    return FALSE;
}

TEST_F(PixelFormatTest, WideFloatingOrMultisampledFormatsTakeTheAttributePath)
{
    struct Case {
        char const* title;
        BufferFormat format;
        Context::teBuffering buffering;
        unsigned samples;
        // True when a channel has more than 8 bits, the format is floating point, or the sample
        // count is anything but 1, including 0. Depth and stencil bits play no part: RGBA8_D24S8
        // stays on the classic path.
        bool attributePath;
    };
    Case const cases[] = {
        {"8-bit RGB", BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED, 1, false},
        {"8-bit RGBA, depth and stencil, double buffered", BufferFormat(BufferFormat::RGBA8_D24S8),
         Context::DOUBLE_BUFFERED, 1, false},
        {"red above 8 bits", BufferFormat(9, 8, 8, 0, 0, 0, false), Context::SINGLE_BUFFERED, 1, true},
        {"green above 8 bits", BufferFormat(8, 9, 8, 0, 0, 0, false), Context::SINGLE_BUFFERED, 1, true},
        {"blue above 8 bits", BufferFormat(8, 8, 9, 0, 0, 0, false), Context::SINGLE_BUFFERED, 1, true},
        {"alpha above 8 bits", BufferFormat(8, 8, 8, 9, 0, 0, false), Context::SINGLE_BUFFERED, 1, true},
        {"10 bits per channel", BufferFormat(10, 10, 10, 2, 0, 24, false), Context::SINGLE_BUFFERED, 1, true},
        {"floating point at 8 bits", BufferFormat(8, 8, 8, 8, 0, 0, true), Context::SINGLE_BUFFERED, 1, true},
        {"zero samples", BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED, 0, true},
        {"two samples", BufferFormat(BufferFormat::RGB8), Context::DOUBLE_BUFFERED, 2, true},
    };
    // The attribute path chooses on the current device context and, with
    // this refusing choice, fails; the classic path succeeds.
    HostContext const host;
    seams::replaceFunction(seams::kAllDevices, "wglChoosePixelFormatARB", reinterpret_cast<void*>(&refusingChoose));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case needs a window of its own, since a window takes a pixel format only once and
        // the classic path sets one.
        zyr_test::HostWindow const window;
        ContextAccess context;
        gChosenOn = nullptr;
        std::string const text = failureText<ZYR::LogicalException>([&] {
            context.initialize(window.dc(), c.format, c.buffering, static_cast<Context::teMultisample>(c.samples),
                               nullptr);
        });
        EXPECT_EQ(c.attributePath ? "Can't find suitable pixel format." : "<no exception>", text);
        EXPECT_EQ(c.attributePath ? host.dc() : HDC(nullptr), gChosenOn);
        // A failed choice must leave no rendering context in the object, and a successful one must
        // leave it there.
        EXPECT_EQ(c.attributePath, context.renderContext() == nullptr);
        // Creation leaves the caller's context current whether it succeeds or fails.
        EXPECT_EQ(host.rc(), wglGetCurrentContext());
        // Only the classic cases have created a context, and the test deletes it here; after a
        // refused choice there is nothing to delete.
        if (context.renderContext() != nullptr) {
            EXPECT_TRUE(wglDeleteContext(context.renderContext()));
        }
    }
}

// ---- setting the format ----

TEST_F(PixelFormatTest, SetPixelFormatRefusesBadIndicesAndReportsTheSystemError)
{
    InternalWindow const window(0, 0);
    HDC const dc = GetDC(window.windowHandle());
    ContextAccess context;
    EXPECT_EQ("Context::setPixelFormat invalid pixel format 0", failureText([&] { context.setPixelFormat(dc, 0); }));
    EXPECT_EQ("Context::setPixelFormat invalid pixel format -3", failureText([&] { context.setPixelFormat(dc, -3); }));
    // Refused indices are not noted, so the object still reports 0, meaning no format.
    EXPECT_EQ(0, context.pixelFormat());

    // Choosing comes first because only an index the device context supports can be set.
    // Afterwards the object and the device context must agree on it.
    int const index = ContextAccess::choosePixelFormat(dc, BufferFormat(BufferFormat::RGB8), false);
    context.setPixelFormat(dc, index);
    EXPECT_EQ(index, context.pixelFormat());
    EXPECT_EQ(index, GetPixelFormat(dc));

    // A window takes a pixel format only once; the failed index stays noted.
    int const other = index + 1;
    EXPECT_EQ("Context::setPixelFormat Unable to set pixel format " + std::to_string(other) +
                  " on device context. Window Error: 2000",
              failureText([&] { context.setPixelFormat(dc, other); }));
    // The index is noted even though the system call failed, so after an exception the object
    // holds index + 1 while the window keeps the format it was first given.
    EXPECT_EQ(other, context.pixelFormat());
}

// ---- the probe for the 3.0 entry point ----

TEST_F(PixelFormatTest, ProbeFailuresLeaveNoWindowBehind)
{
    // A window without a rendering context, so that nothing is current before a case and anything
    // the probe left behind would show.
    zyr_test::HostWindow const host;
    HDC const dc = host.dc();
    // The probe chooses the classic double-buffered 8-bit RGB format.
    int const index = ContextAccess::choosePixelFormat(dc, BufferFormat(BufferFormat::RGB8), true);
    struct Case {
        char const* function;
        std::string text;
    };
    // Each case stops the probe at a later stage: getting the device context, setting the format,
    // creating the context. The index appears in the second text, so it has to be the one the
    // probe itself chooses.
    Case const cases[] = {
        {"GetDC", "Context::haveWglCreateContextAttribs invalid device context"},
        {"SetPixelFormat", "Context::setPixelFormat Unable to set pixel format " + std::to_string(index) +
                               " on device context. Window Error: 2000"},
        {"wglCreateContext", "Context::haveWglCreateContextAttribs Can't create rendering context"},
    };
    // One object serves all three cases, so a failed probe must leave it fit for the next attempt.
    ContextAccess context;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.function);
        seams::resetCallCounts();
        seams::failNextCalls(c.function, 1, ERROR_INVALID_PIXEL_FORMAT);
        EXPECT_EQ(c.text, failureText([&] { context.createRenderingContext(dc, nullptr); }));
        // One registration matched by one removal shows that the probe's clean-up runs on each of
        // these exits, although they are exceptions.
        EXPECT_EQ(1u, seams::callCount("RegisterClassExA"));
        EXPECT_EQ(1u, seams::callCount("UnregisterClassA"));
        // All three failures come before a context exists, so there is none to delete.
        EXPECT_EQ(0u, seams::callCount("wglDeleteContext"));
        EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    }
}

TEST_F(PixelFormatTest, RetiredExtensionInitialisationAlwaysThrows)
{
    ContextAccess context;
    // An object that was never initialized is enough here: the call throws without a window or a
    // context.
    EXPECT_EQ("We can't initialize Extensions automatically any more with the new Singleton scheme",
              failureText([&] { context.initializeExtensions(); }));
}

} // namespace
