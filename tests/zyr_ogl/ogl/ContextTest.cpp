/*
 * Exercises the creation, use and destruction of rendering contexts, both when they succeed and
 * when a Windows or WGL call is made to fail. Display devices, extension lists and replaced entry
 * points are set through the platform seams before the library starts, while single failures are
 * armed just ahead of the call that is to meet them. Call counts and live allocations then tell
 * whether a failed creation left a context, a window class or memory behind. The current context
 * is state of the thread, so tests that loop over cases release it before the next one.
 */
#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/AutoVector.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWindowed_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/internal/ContextBootstrap_WIN_OS.h"

#include "ContextTestSupport.h"

#include "zyr_core/testing/AllocationFailure.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using ZYR::OGL::BufferFormat;
using ZYR::OGL::Context;
using ZYR::OGL::ContextOffscreen;
using ZYR::OGL::ContextWindowed;
using ZYR::OGL::ExtensionManager;
using ZYR::OGL::internal::ContextBootstrap;
using zyr_test::ContextAccess;
using zyr_test::failureText;
using zyr_test::failureUnit;
using zyr_test::HostContext;
using zyr_test::HostWindow;
namespace seams = ZYR::platform::testing;

using ContextTest = zyr_test::LibraryTest;

struct Depths {
    int red, green, blue, alpha, stencil, depth;
};

// Starts from zeros, so that a depth the context does not write shows up as 0 and not as an
// indeterminate value.
Depths depthsOf(Context const& context)
{
    Depths d = {};
    context.getBitDepths(&d.red, &d.green, &d.blue, &d.alpha, &d.stencil, &d.depth);
    return d;
}

// glGetString returns null when no context is current. The placeholder keeps that from reaching
// std::string, whose constructor must not be given null, and makes the failed comparison readable.
std::string currentVendor()
{
    char const* vendor = reinterpret_cast<char const*>(glGetString(GL_VENDOR));
    return vendor != nullptr ? vendor : "<null>";
}

TEST_F(ContextTest, OffscreenContextIsRegisteredButNotLeftCurrent)
{
    startLibrary();
    ContextOffscreen const context;
    // Creation makes the new context current for a time, as the failure tests below show, so an
    // empty current context is a result of its clean-up.
    EXPECT_EQ(HGLRC(nullptr), Context::currentContext());
    EXPECT_NE(HGLRC(nullptr), context.renderContext());
    EXPECT_EQ("\\\\.\\DISPLAY1", std::string(context.deviceName().c_str()));

    context.makeCurrent();
    EXPECT_EQ(context.renderContext(), Context::currentContext());
    EXPECT_EQ(context.deviceContext(), wglGetCurrentDC());
    // The manager is looked up by the current context, so it can be asked for only after
    // makeCurrent.
    ExtensionManager* const manager = ExtensionManager::Instance();
    EXPECT_GE(manager->majorVersion(), 2u);

    Depths const d = depthsOf(context);
    // Only the colour channels are checked, since the context was created without asking for a
    // format.
    EXPECT_EQ(8, d.red);
    EXPECT_EQ(8, d.green);
    EXPECT_EQ(8, d.blue);
}

TEST_F(ContextTest, CreationLeavesTheCallersCurrentContext)
{
    startLibrary();
    {
        // The host context is left current on construction, and both the handle and its device
        // context must be back after the two creations. Checking the handle alone would miss a
        // restore onto another device context.
        HostContext const host;
        HostWindow const window;
        ContextOffscreen const offscreen;
        // The attribute path chooses on the current device context.
        ContextWindowed const windowed(window.window(), BufferFormat(BufferFormat::RGBA16F), Context::DOUBLE_BUFFERED,
                                       Context::NO_MULTISAMPLING, nullptr);
        EXPECT_EQ(host.rc(), wglGetCurrentContext());
        EXPECT_EQ(host.dc(), wglGetCurrentDC());
    }
    // The same creation again, now with nothing current. The attribute path has to make a
    // temporary context of its own here, and must leave none current when it is done.
    HostWindow const window;
    ContextWindowed const windowed(window.window(), BufferFormat(BufferFormat::RGBA16F), Context::DOUBLE_BUFFERED,
                                   Context::NO_MULTISAMPLING, nullptr);
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    EXPECT_EQ(HDC(nullptr), wglGetCurrentDC());
}

TEST_F(ContextTest, WindowedContextHasTheAskedFormat)
{
    startLibrary();
    struct Case {
        char const* title;
        BufferFormat format;
        Depths expected;
    };
    Case const cases[] = {
        {"classic path", BufferFormat(BufferFormat::RGBA8_D24S8), {8, 8, 8, 8, 8, 24}},
        // 10-bit channels take the attribute path to a format a descriptor can
        // still tell; floating-point formats lie beyond DescribePixelFormat's count.
        {"attribute path", BufferFormat(10, 10, 10, 2, 0, 24, false), {10, 10, 10, 2, 0, 24}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case gets a fresh window, because Windows lets the pixel format of a window be set
        // only once.
        HostWindow const window;
        ContextWindowed const context(window.window(), c.format, Context::DOUBLE_BUFFERED, Context::NO_MULTISAMPLING,
                                      nullptr);
        // The depths are read while the context is not current, so they must not depend on a GL
        // query.
        Depths const d = depthsOf(context);
        EXPECT_EQ(c.expected.red, d.red);
        EXPECT_EQ(c.expected.green, d.green);
        EXPECT_EQ(c.expected.blue, d.blue);
        EXPECT_EQ(c.expected.alpha, d.alpha);
        EXPECT_EQ(c.expected.stencil, d.stencil);
        EXPECT_EQ(c.expected.depth, d.depth);
        context.makeCurrent();
        EXPECT_EQ(context.renderContext(), Context::currentContext());
        wglMakeCurrent(nullptr, nullptr);
    }
}

TEST_F(ContextTest, CreationLeavesNoTemporaryAndNoFailedContextBehind)
{
    startLibrary();
    struct Case {
        char const* title;
        BufferFormat format;
        Context::teBuffering buffering;
        Context::teMultisample samples;
        char const* failingCall;
        char const* text;
        // In the multisampling case the one deletion is that of the temporary context, since the
        // refusal comes before a real one is made. In the second case it is the new context
        // itself: plain RGB8 needs no temporary one, hence also no window class.
        unsigned deletedContexts;
        unsigned windowClasses;  // registered, and unregistered again
    };
    // Nothing is current, so the attribute path makes a temporary window and
    // context to choose with.
    Case const cases[] = {
        {"multisampling without double buffering", BufferFormat(BufferFormat::RGBA8), Context::SINGLE_BUFFERED,
         Context::MULTISAMPLING_4, nullptr, "Double buffering required with multisampling.", 1, 1},
        {"the new context cannot be made current", BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
         Context::NO_MULTISAMPLING, "wglMakeCurrent", "Context::can't make this context current6", 1, 0},
        // The temporary context, then the new one when the test ends it.
        {"attribute path", BufferFormat(BufferFormat::RGBA16F), Context::DOUBLE_BUFFERED, Context::NO_MULTISAMPLING,
         nullptr, "<no exception>", 2, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        HostWindow const window;
        // Counting starts after the host window exists, so that its own calls do not enter the
        // totals.
        seams::resetCallCounts();
        if (c.failingCall != nullptr)
            seams::failNextCalls(c.failingCall, 1, ERROR_INVALID_HANDLE);
        // A failure is rethrown as the base type, with the text of the original.
        EXPECT_EQ(c.text, failureText<ZYR::LogicalException>(
                              [&] { ContextWindowed(window.window(), c.format, c.buffering, c.samples, nullptr); }));
        // Holds for the successful case too: by now the temporary object made in the lambda has
        // been destroyed.
        EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
        EXPECT_EQ(c.deletedContexts, seams::callCount("wglDeleteContext"));
        EXPECT_EQ(c.windowClasses, seams::callCount("RegisterClassExA"));
        EXPECT_EQ(c.windowClasses, seams::callCount("UnregisterClassA"));
    }

    EXPECT_EQ("ContextWindowed::ctor invalid DC on window", failureText([] {
                  ContextWindowed(nullptr, BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
                                  Context::NO_MULTISAMPLING, nullptr);
              }));
}

TEST_F(ContextTest, FailedCleanUpOfCreationIsReported)
{
    startLibrary();
    struct Case {
        char const* title;
        // The creation fails on joining a sibling while the sibling is
        // current, else on making the new context current.
        bool shareFails;
        char const* failingCall;  // of the clean-up
        char const* text;
        // True only where deleting is the step that fails: the handle is then kept in the object,
        // and can still be deleted by the caller.
        bool keepsContext;  // the new rendering context survives, still named
    };
    Case const cases[] = {
        {"release", true, "wglMakeCurrent", "ContextWindowed::ContextWindowed failed to release context: fatal exception!",
         false},
        {"delete", false, "wglDeleteContext", "ContextWindowed::ContextWindowed failed to destroy context: fatal exception!",
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // The other context is current only in the case where sharing fails. In the other case
        // nothing is current, and the clean-up starts from the new context that could not be made
        // current.
        HostContext const other(0, 0, c.shareFails);
        ContextAccess sibling;
        sibling.adopt(other.dc(), other.rc());
        HostWindow const window;
        ContextAccess context;
        seams::failNextCalls(c.shareFails ? "wglShareLists" : "wglMakeCurrent", 1, ERROR_INVALID_HANDLE);
        // In the release case creation stops at wglShareLists, before it makes anything current,
        // so this failure is still waiting when the clean-up calls wglMakeCurrent. In the delete
        // case the failure armed above stops the creation and this one stops the deletion that
        // follows.
        seams::failNextCalls(c.failingCall, 1, ERROR_INVALID_HANDLE);
        EXPECT_EQ(c.text, failureText([&] {
                      context.initialize(window.dc(), BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
                                         Context::NO_MULTISAMPLING, c.shareFails ? &sibling : nullptr);
                  }));
        EXPECT_EQ(c.keepsContext, context.renderContext() != nullptr);
        // The armed failure has been used up, so this deletion goes through and the case leaves no
        // rendering context behind.
        if (context.renderContext() != nullptr) {
            EXPECT_TRUE(wglDeleteContext(context.renderContext()));
        }
        seams::reset();
        wglMakeCurrent(nullptr, nullptr);
    }
}

TEST_F(ContextTest, ContextCreationWithAndWithoutTheThreeZeroEntryPoint)
{
    for (bool const withEntryPoint : {true, false}) {
        SCOPED_TRACE(withEntryPoint ? "wglCreateContextAttribsARB" : "wglCreateContext");
        std::string extensions = "WGL_ARB_extensions_string WGL_ARB_pixel_format WGL_EXT_swap_control";
        if (withEntryPoint)
            extensions += " WGL_ARB_create_context";
        // The list must be set before the library starts, because the answer about the entry point
        // is cached from then on.
        seams::setWGLExtensions(seams::kAllDevices, extensions);
        startLibrary();

        // Reset after the start, so that contexts the library makes while starting are not
        // counted.
        seams::resetCallCounts();
        {
            ContextOffscreen const first;
            // The probe's answer is cached: only the classic fallback calls
            // wglCreateContext.
            EXPECT_EQ(withEntryPoint ? 0u : 1u, seams::callCount("wglCreateContext"));
            first.makeCurrent();
            char const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
            ASSERT_NE(nullptr, version);
            if (withEntryPoint) {
                // Compares one character, which is enough for a major version of one digit: "3.0"
                // and "4.6" pass, "2.1" does not.
                EXPECT_GE(version[0], '3') << version;
            }

            // Either way a sibling shares the first one's names.
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // The sibling is created while the first context is still current. That must not keep
            // the two from sharing.
            ContextOffscreen const second(&first);
            second.makeCurrent();
            EXPECT_TRUE(glIsTexture(texture));
            wglMakeCurrent(nullptr, nullptr);
        }
        // Ends the library so that the next pass starts it again and probes with the other
        // extension list, not with the cached answer.
        ZYR::OGL::Library::terminate();
    }
}

// Has the exact signature and calling convention of wglCreateContextAttribsARB, because it is
// called through a pointer of that type. Returning null is how the real function reports a
// refusal.
HGLRC WINAPI refusingCreateAttribs(HDC, HGLRC, int const*)
{
    return nullptr;
}

TEST_F(ContextTest, RefusedThreeZeroCreationFallsBackToTheClassicOne)
{
    // The probe hands out this entry point, and the cache keeps it.
    seams::replaceFunction(seams::kAllDevices, "wglCreateContextAttribsARB",
                           reinterpret_cast<void*>(&refusingCreateAttribs));
    startLibrary();
    HostContext const host(0, 0, false);
    ContextAccess context;
    seams::resetCallCounts();
    // The handle is returned and not stored in the object, so the caller owns it and has to delete
    // it. That is also why renderContext is still null at the end of the test.
    HGLRC const rc = context.createRenderingContext(host.dc(), nullptr);
    EXPECT_NE(HGLRC(nullptr), rc);
    EXPECT_EQ(1u, seams::callCount("wglCreateContext"));
    EXPECT_TRUE(wglDeleteContext(rc));

    // Now both ways fail: the replaced entry point refuses as before, and the classic call that
    // would take over has a failure armed. Only then does the caller see an exception.
    seams::failNextCalls("wglCreateContext", 1, ERROR_INVALID_PIXEL_FORMAT);
    EXPECT_EQ("Context::createRenderingContext Can't create rendering context",
              failureText([&] { context.createRenderingContext(host.dc(), nullptr); }));
    EXPECT_EQ("Context::createRenderingContext invalid device context",
              failureText([&] { context.createRenderingContext(nullptr, nullptr); }));
    EXPECT_EQ(HGLRC(nullptr), context.renderContext());
}

TEST_F(ContextTest, ThreeZeroCreationJoinsOnlyASiblingThatHasAContext)
{
    startLibrary();
    HostContext const host(0, 0, false);
    ContextAccess const empty;
    ContextAccess context;
    seams::resetCallCounts();
    // The sibling is a real object whose rendering context is null. There is nothing to join, so
    // the context is created alone, with no call to wglShareLists, instead of failing on the null
    // handle.
    HGLRC const rc = context.createRenderingContext(host.dc(), &empty);
    EXPECT_NE(HGLRC(nullptr), rc);
    EXPECT_EQ(0u, seams::callCount("wglCreateContext"));
    EXPECT_EQ(0u, seams::callCount("wglShareLists"));
    EXPECT_TRUE(wglDeleteContext(rc));
}

TEST_F(ContextTest, MakeCurrentAndShareListsReportTheirFailures)
{
    HostContext const host(0, 0, false);
    HostContext const other(0, 0, false);
    ContextAccess context;
    // The object takes over handles that the test made itself, so neither the library nor a
    // registration is needed for these two methods.
    context.adopt(host.dc(), host.rc());
    seams::failNextCalls("wglMakeCurrent", 1, ERROR_INVALID_HANDLE);
    EXPECT_EQ("Context::can't make this context current6", failureText([&] { context.makeCurrent(); }));
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());

    // The context joins the name space of the other one, objects included.
    other.makeCurrent();
    // The texture is created before the lists are shared. Finding it afterwards shows that
    // existing names are visible too, not just later ones.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    wglMakeCurrent(nullptr, nullptr);
    context.shareLists(other.rc());
    context.makeCurrent();
    EXPECT_TRUE(glIsTexture(texture));
    wglMakeCurrent(nullptr, nullptr);

    seams::failNextCalls("wglShareLists", 1, ERROR_INVALID_OPERATION);
    EXPECT_EQ("Context::shareLists cannot share lists.", failureText([&] { context.shareLists(other.rc()); }));
}

TEST_F(ContextTest, OutOfMemoryWhileRegisteringUndoesTheCreation)
{
    startLibrary();
    // Window and library exist before the allocations are counted, so that the difference covers
    // the context's creation alone.
    HostWindow const window;
    long const before = ZYR::testing::liveAllocations();
    seams::resetCallCounts();
    // The sharing registry is the first block the creation asks for.
    ZYR::testing::failNextAllocations(1);
    EXPECT_THROW(ContextWindowed(window.window(), BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
                                 Context::NO_MULTISAMPLING, nullptr),
                 std::bad_alloc);
    // No failure left over proves that the creation did reach an allocation. Otherwise the armed
    // failure would hit some later, unrelated one.
    EXPECT_EQ(0u, ZYR::testing::pendingAllocationFailures());
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
    // One deletion means that the rendering context already existed when the registry ran out of
    // memory, and was taken back.
    EXPECT_EQ(1u, seams::callCount("wglDeleteContext"));
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
}

TEST_F(ContextTest, ShareFailureDeletesTheNewRenderingContext)
{
    startLibrary();
    ContextOffscreen const first;
    seams::resetCallCounts();
    seams::failNextCalls("wglShareLists", 1, ERROR_INVALID_OPERATION);
    EXPECT_EQ("Context::createRenderingContext cannot share lists.",
              failureText<ZYR::LogicalException>([&] { ContextOffscreen second(&first); }));
    // Sharing is a step of its own after the new rendering context has been made, so a failure
    // there leaves one to delete. The first context is still alive and does not count.
    EXPECT_EQ(1u, seams::callCount("wglDeleteContext"));
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
}

TEST_F(ContextTest, OffscreenSharingNeedsARegisteredSibling)
{
    startLibrary();
    EXPECT_EQ("pContext != NULL", failureText([] { ContextOffscreen(static_cast<Context const*>(nullptr)); }));

    // A bootstrap context is in no sharing group. The new context is not
    // left behind registered or alive.
    ContextBootstrap const bootstrap;
    // The bootstrap context has a hidden window too. Counting from here leaves its class
    // registration out, so the 1 and 1 below belong to the failed offscreen context.
    seams::resetCallCounts();
    // The text is that of the failed search for the sibling's group, which is only reached once
    // the rendering context exists; hence the deletion checked next.
    EXPECT_EQ("outerIter != pvvContext->end()", failureText([&] { ContextOffscreen offscreen(&bootstrap); }));
    EXPECT_EQ(1u, seams::callCount("wglDeleteContext"));
    // Its hidden window is gone too.
    EXPECT_EQ(1u, seams::callCount("RegisterClassExA"));
    EXPECT_EQ(1u, seams::callCount("UnregisterClassA"));
}

TEST_F(ContextTest, OffscreenAndBootstrapContextsLieOnTheirDevice)
{
    // The primary output is listed second, left of and above the first.
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0),
                              seams::makeDisplayDevice(1, 0, -1920, -1080, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
                                                                               DISPLAY_DEVICE_PRIMARY_DEVICE)});
    // A different vendor for each device lets the test tell whose GL a context really reached,
    // independently of the device name it reports.
    seams::setGLString(0, GL_VENDOR, "First Vendor");
    seams::setGLString(1, GL_VENDOR, "Primary Vendor");
    startLibrary();

    DISPLAY_DEVICEA first;
    Context::displayDevice(0, first);
    struct Case {
        char const* title;
        std::function<std::unique_ptr<Context>()> make;
        // Index into the seams' device list. By default it is 1, the primary device, and not
        // simply the first one listed.
        unsigned device;
        char const* vendor;
    };
    Case const cases[] = {
        {"offscreen on a chosen device", [&] { return std::make_unique<ContextOffscreen>(first); }, 0,
         "First Vendor"},
        {"offscreen by default", [] { return std::make_unique<ContextOffscreen>(); }, 1, "Primary Vendor"},
        {"bootstrap on a chosen device", [&] { return std::make_unique<ContextBootstrap>(first); }, 0,
         "First Vendor"},
        {"bootstrap by default", [] { return std::make_unique<ContextBootstrap>(); }, 1, "Primary Vendor"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<Context> const context = c.make();
        EXPECT_EQ(seams::displayDevices()[c.device].name, std::string(context->deviceName().c_str()));
        // The hidden window lies at the device's origin, so GL is that device's.
        context->makeCurrent();
        EXPECT_EQ(c.vendor, currentVendor());
        // Releases the context before it is destroyed at the end of the pass, so that each case
        // starts with nothing current.
        wglMakeCurrent(nullptr, nullptr);
    }
}

TEST_F(ContextTest, WindowedContextBelongsToTheDeviceOfItsWindow)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
                                                                        DISPLAY_DEVICE_PRIMARY_DEVICE),
                              seams::makeDisplayDevice(1, 0, 1920, 0)});
    // The two major versions differ so that the manager's answer of 3 can only come from the
    // second device; the first one's would be 2.
    seams::setGLString(0, GL_VERSION, "2.1 First");
    seams::setGLString(1, GL_VERSION, "3.0 Second");
    startLibrary();
    // An x of 2000 lies beyond 1920, where the second device begins, so this window belongs to
    // that device.
    HostWindow const onSecond(2000, 10);
    ContextWindowed const context(onSecond.window(), BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
                                  Context::NO_MULTISAMPLING, nullptr);
    EXPECT_EQ(seams::displayDevices()[1].name, std::string(context.deviceName().c_str()));
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    context.makeCurrent();
    // Entered under the second device's manager.
    EXPECT_EQ(3u, ExtensionManager::Instance()->majorVersion());
}

TEST_F(ContextTest, FailedCreationOnAHiddenWindowFreesTheWindow)
{
    startLibrary();
    struct Case {
        char const* title;
        std::function<void()> make;
    };
    Case const cases[] = {
        {"offscreen", [] { ContextOffscreen(); }},
        {"bootstrap", [] { ContextBootstrap(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // Taken in each pass after the library has started, so that only what the failed
        // constructor leaves behind can change it.
        long const before = ZYR::testing::liveAllocations();
        seams::resetCallCounts();
        // The error code armed here is the one the message must end with:
        // ERROR_INVALID_PIXEL_FORMAT is 2000.
        seams::failNextCalls("ChoosePixelFormat", 1, ERROR_INVALID_PIXEL_FORMAT);
        EXPECT_EQ("Cannot create OpenGL Context. Can't find suitable format. Windows error 2000",
                  failureText<ZYR::LogicalException>(c.make));
        // One registration and one removal: a constructor that throws does not get its own
        // destructor run, so the hidden window has to be freed on the way out.
        EXPECT_EQ(1u, seams::callCount("RegisterClassExA"));
        EXPECT_EQ(1u, seams::callCount("UnregisterClassA"));
        EXPECT_EQ(before, ZYR::testing::liveAllocations());
    }
}

TEST_F(ContextTest, BootstrapContextIsNeitherRegisteredNorShared)
{
    startLibrary();
    ContextOffscreen const registered;
    ContextBootstrap const bootstrap;
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    bootstrap.makeCurrent();
    // The bootstrap context has no extension manager of its own, and the lookup must refuse it
    // instead of answering for another context.
    EXPECT_EQ("currentContext either not created with ZYR::OGL", failureText([] { ExtensionManager::Instance(); }));
    EXPECT_EQ("indexQuery < LARGE_INDEX-1", failureText([&] { registered.isSharingWithCurrentContext(); }));
}

TEST_F(ContextTest, DestroyingRestoresAnotherCurrentContext)
{
    startLibrary();
    ContextOffscreen const other;
    for (bool const bootstrap : {false, true}) {
        SCOPED_TRACE(bootstrap ? "bootstrap" : "offscreen");
        std::unique_ptr<Context> current;
        if (bootstrap)
            current = std::make_unique<ContextBootstrap>();
        else
            current = std::make_unique<ContextOffscreen>();
        // First half of the rule: a context that is current when destroyed is released, and
        // nothing takes its place.
        current->makeCurrent();
        current.reset();
        EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    }
    other.makeCurrent();
    // Second half: creating and destroying contexts while another one is current must leave that
    // one in force, with its device context as well.
    std::make_unique<ContextBootstrap>().reset();
    std::make_unique<ContextOffscreen>().reset();
    EXPECT_EQ(other.renderContext(), wglGetCurrentContext());
    EXPECT_EQ(other.deviceContext(), wglGetCurrentDC());
}

// The first wglMakeCurrent goes through; the one after it fails.
BOOL WINAPI releaseThenFailNext(HDC dc, HGLRC rc)
{
    // Removes this replacement first. Otherwise the wglMakeCurrent on the next line would come
    // back into this function without end.
    seams::replaceFunction(seams::kAllDevices, "wglMakeCurrent", nullptr);
    BOOL const result = wglMakeCurrent(dc, rc);
    // Armed only after the call above has gone through, since it would otherwise be that call that
    // fails. What remains to fail is the next one, which restores the previous context.
    seams::failNextCalls("wglMakeCurrent", 1, ERROR_INVALID_HANDLE);
    return result;
}

TEST_F(ContextTest, DestroyContextFailures)
{
    struct Case {
        char const* title;
        bool selfCurrent;  // else another context is current
        char const* function;
        // Null means that the named function simply fails once. The restore case needs a
        // replacement because its failure must hit the second wglMakeCurrent and spare the first.
        void* replacement;
        char const* text;
    };
    Case const cases[] = {
        {"release", true, "wglMakeCurrent", nullptr,
         "ContextWindowed::~ContextWindowed failed to release context: fatal exception!"},
        {"delete", true, "wglDeleteContext", nullptr,
         "ContextOffscreen::~ContextWindowed failed to delete rendering context: fatal exception"},
        {"restore", false, "wglMakeCurrent", reinterpret_cast<void*>(&releaseThenFailNext),
         "!\"ContextOffscreen::~ContextOffscreen failed to restore context\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        HostContext const other(0, 0, !c.selfCurrent);
        HostContext const host(0, 0, false);
        ContextAccess context;
        // The context gets a rendering context of its own on the host's device context, so that
        // destroying it does not take away the one the host still holds.
        context.adopt(host.dc(), wglCreateContext(host.dc()));
        if (c.selfCurrent)
            context.makeCurrent();
        if (c.replacement != nullptr)
            seams::replaceFunction(seams::kAllDevices, c.function, c.replacement);
        else
            seams::failNextCalls(c.function, 1, ERROR_INVALID_HANDLE);
        EXPECT_EQ(c.text, failureText([&] { context.destroyContext(); }));
        // Clears failures and replacements before the clean-up, which needs working calls. The
        // result of the deletion is not checked, because the cases get to different points before
        // they fail.
        seams::reset();
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context.renderContext());
    }
}

TEST_F(ContextTest, DestructorFailuresReachTheCallerUnlessUnwinding)
{
    startLibrary();
    HostWindow const window;
    // A plain pointer, because the exception has to come out of the delete expression. A
    // std::unique_ptr would end the program here, as its reset and destructor do not let
    // exceptions through.
    auto* const context = new ContextWindowed(window.window(), BufferFormat(BufferFormat::RGB8),
                                              Context::SINGLE_BUFFERED, Context::NO_MULTISAMPLING, nullptr);
    // Copied beforehand: after the delete the object is gone even though its destructor threw,
    // while the rendering context lives on and must be deleted by the test.
    HGLRC const rc = context->renderContext();
    seams::failNextCalls("wglDeleteContext", 1, ERROR_INVALID_HANDLE);
    EXPECT_EQ("ContextOffscreen::~ContextWindowed failed to delete rendering context: fatal exception",
              failureText([context] { delete context; }));
    EXPECT_TRUE(wglDeleteContext(rc));

    try {
        ContextWindowed const unwound(window.window(), BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
                                      Context::NO_MULTISAMPLING, nullptr);
        // The destructor now fails while the runtime_error is on its way. A second exception
        // leaving it would call std::terminate, so it has to be held back and the first one must
        // arrive unchanged.
        seams::failNextCalls("wglDeleteContext", 1, ERROR_INVALID_HANDLE);
        throw std::runtime_error("first failure");
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ("first failure", e.what());
    }
}

TEST_F(ContextTest, SwapBuffersAndVerticalRetrace)
{
    startLibrary();
    HostWindow const window;
    ContextWindowed context(window.window(), BufferFormat(BufferFormat::RGBA8), Context::DOUBLE_BUFFERED,
                            Context::NO_MULTISAMPLING, nullptr);
    context.makeCurrent();
    context.swapBuffers();
    context.swapBuffers();
    // Swaps are counted for each device context, so this also shows that they went to the
    // context's own one.
    EXPECT_EQ(2u, seams::swapCount(context.deviceContext()));

    ASSERT_TRUE(Context::supportsVerticalRetraceControl());
    // The interval is read back from WGL, not from the library, so that the test sees what the
    // call really set: 0 swaps at once, 1 waits for a retrace.
    auto const getInterval = reinterpret_cast<int (*)()>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    ASSERT_NE(nullptr, getInterval);
    context.enableSyncToVerticalRetrace(false);
    EXPECT_EQ(0, getInterval());
    context.enableSyncToVerticalRetrace(true);
    EXPECT_EQ(1, getInterval());
}

TEST_F(ContextTest, VerticalRetraceControlNeedsTheExtension)
{
    // The list leaves out WGL_EXT_swap_control and is set before the start, when the extensions
    // are read.
    seams::setWGLExtensions(seams::kAllDevices, "WGL_ARB_extensions_string WGL_ARB_pixel_format");
    startLibrary();
    HostWindow const window;
    ContextWindowed context(window.window(), BufferFormat(BufferFormat::RGBA8), Context::DOUBLE_BUFFERED,
                            Context::NO_MULTISAMPLING, nullptr);
    context.makeCurrent();
    EXPECT_FALSE(Context::supportsVerticalRetraceControl());
    EXPECT_EQ("ContextWindowed::enableSyncToVerticalRetrace unsupported feature",
              failureText([&] { context.enableSyncToVerticalRetrace(true); }));
    EXPECT_EQ("zyr_ogl/ogl/ContextWindowed_WIN_OS", failureUnit([&] { context.enableSyncToVerticalRetrace(true); }));
}

// The swap-interval entry point is process-wide and every device's loader
// writes it: a second device that lists the extension without the function
// leaves it null for the first device's contexts too.
TEST_F(ContextTest, VerticalRetraceControlRefusesAMissingEntryPoint)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
                                                                        DISPLAY_DEVICE_PRIMARY_DEVICE),
                              seams::makeDisplayDevice(1, 0, 1920, 0)});
    seams::hideFunction(1, "wglSwapIntervalEXT");
    startLibrary();
    // Precondition of the test: if the pointer were loaded, the refusals below would not come from
    // the missing function.
    ASSERT_EQ(nullptr, _wcgmSwapIntervalEXT);
    HostWindow const onFirst;
    ContextWindowed context(onFirst.window(), BufferFormat(BufferFormat::RGBA8), Context::DOUBLE_BUFFERED,
                            Context::NO_MULTISAMPLING, nullptr);
    context.makeCurrent();
    // Support is answered from the first device's extension list, so it stays true while the
    // shared pointer is null. That is why enabling has to check the pointer separately.
    ASSERT_TRUE(Context::supportsVerticalRetraceControl());
    EXPECT_EQ("ContextWindowed::enableSyncToVerticalRetrace wglSwapIntervalEXT not loaded",
              failureText([&] { context.enableSyncToVerticalRetrace(true); }));
    // Switching the wait off goes through the same entry point, so false is refused just as true
    // is.
    EXPECT_EQ("zyr_ogl/ogl/ContextWindowed_WIN_OS", failureUnit([&] { context.enableSyncToVerticalRetrace(false); }));

    // Loaded again by the first device's manager, it serves the call.
    ASSERT_TRUE(ExtensionManager::Instance()->initialize(ZYR::OGL::WGL_EXT_SWAP_CONTROL));
    EXPECT_EQ("<no exception>", failureText([&] { context.enableSyncToVerticalRetrace(true); }));
}

TEST_F(ContextTest, FailuresNameTheirSourceUnit)
{
    startLibrary();
    struct Case {
        // Path of the source unit without its file extension, as the exception reports it.
        char const* unit;
        std::function<void()> fail;
    };
    Case const cases[] = {
        {"zyr_ogl/ogl/Context_WIN_OS",
         [] { ContextAccess::choosePixelFormat(nullptr, BufferFormat(BufferFormat::RGB8), false); }},
        {"zyr_ogl/ogl/Context_sharing",
         [] {
             // Some context must be current, as the query would otherwise answer false and not
             // fail.
             HostContext const host;
             ContextAccess const unregistered;
             unregistered.isSharingWithCurrentContext();
         }},
        {"zyr_ogl/ogl/ContextWrapped", [] { ZYR::OGL::ContextWrapped(); }},
        {"zyr_ogl/ogl/ContextOffscreen_WIN_OS", [] { ContextOffscreen(nullptr); }},
        {"zyr_ogl/InternalWindow",
         [] {
             // With the window class refused, the window's constructor has to fail, and the
             // exception names the window's unit, not that of a context.
             seams::failNextCalls("RegisterClassExA", 1, ERROR_CLASS_ALREADY_EXISTS);
             ZYR::OGL::InternalWindow(0, 0);
         }},
        {"zyr_ogl/ogl/AutoVector",
         [] {
             ZYR::OGL::AutoVector<int> list;
             // Grows to one element first, so that the next call asks for fewer than the list
             // holds.
             list.resize(1);
             list.resize(0);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(c.unit, failureUnit(c.fail));
    }
}

} // namespace
