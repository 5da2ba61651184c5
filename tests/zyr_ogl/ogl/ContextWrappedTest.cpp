/*
 * Checks how a rendering context made elsewhere is adopted, released and restored. Tests that
 * build a wrapper or a guard start the library first, then make a host context with its own window
 * and compare what WGL reports as current with the handles the host holds. The guard tests also
 * count the calls that reach the platform layer; those counters are shared state, so they are
 * reset right before the step being measured.
 */
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"

#include "ContextTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using ZYR::OGL::ContextOffscreen;
using ZYR::OGL::ContextWrapped;
using ZYR::OGL::ExtensionManager;
using ZYR::OGL::ScopedContextWrapper;
using zyr_test::failureText;
using zyr_test::HostContext;
namespace seams = ZYR::platform::testing;

using ContextWrappedTest = zyr_test::LibraryTest;

TEST_F(ContextWrappedTest, AdoptsTheCurrentContextWithoutOwningIt)
{
    startLibrary();
    HostContext const host;
    // Declared outside the block so that the pointer outlives the wrapper and can be compared
    // after its destruction.
    ExtensionManager* manager = nullptr;
    {
        ContextWrapped const wrapped;
        EXPECT_EQ(host.rc(), wrapped.renderContext());
        EXPECT_EQ(host.dc(), wrapped.deviceContext());
        EXPECT_EQ("\\\\.\\DISPLAY1", std::string(wrapped.deviceName().c_str()));
        manager = ExtensionManager::Instance();
        EXPECT_NE(nullptr, manager);
        EXPECT_TRUE(wrapped.isSharingWithCurrentContext());
    }
    // Released, not deleted, and not left uncurrent.
    EXPECT_EQ(host.rc(), wglGetCurrentContext());
    // A current handle alone would not prove a usable context, so GL has to answer a query after
    // the wrapper is gone.
    EXPECT_NE(nullptr, glGetString(GL_VERSION));
    // Its map entry stays with the manager it was entered under.
    EXPECT_EQ(manager, ExtensionManager::Instance());
    ContextWrapped const again;
    EXPECT_EQ(manager, ExtensionManager::Instance());
}

TEST_F(ContextWrappedTest, AdoptsAGivenPairOnTheDeviceOfItsWindow)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
                                                                        DISPLAY_DEVICE_PRIMARY_DEVICE),
                              seams::makeDisplayDevice(1, 0, 1920, 0)});
    startLibrary();
    // The false leaves this context not current, so the wrapper has to work from the handles it is
    // given. The window's x of 2000 lies beyond 1920, where the second display begins.
    HostContext const onSecond(2000, 10, false);
    ContextWrapped const byWindow(onSecond.dc(), onSecond.rc(), onSecond.window());
    EXPECT_EQ(seams::displayDevices()[1].name, std::string(byWindow.deviceName().c_str()));
    // Construction from a given pair makes nothing current; makeCurrent() is a separate step.
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());

    // Without a window: the primary device, whatever the context draws to.
    HostContext const other(2000, 10, false);
    ContextWrapped const withoutWindow(other.dc(), other.rc(), nullptr);
    EXPECT_EQ("\\\\.\\DISPLAY1", std::string(withoutWindow.deviceName().c_str()));
}

TEST_F(ContextWrappedTest, InvalidPairsAreRefused)
{
    startLibrary();
    // The device context is tested first.
    EXPECT_EQ("ContextWrapped::ctor invalid device", failureText([] { ContextWrapped(); }));
    // Supplies a valid device context, so that the last check gets past the device test and
    // reaches the one for the rendering context.
    HostContext const host(0, 0, false);
    EXPECT_EQ("ContextWrapped::ctor invalid device", failureText([&] { ContextWrapped(nullptr, nullptr, nullptr); }));
    EXPECT_EQ("ContextWrapped::ctor invalid rendering context",
              failureText([&] { ContextWrapped(host.dc(), nullptr, host.window()); }));
}

TEST_F(ContextWrappedTest, ContextDeletedByItsOwnerIsReportedAsLeaked)
{
    startLibrary();
    HostContext host;
    ContextWrapped const wrapped(host.dc(), host.rc(), host.window());
    wrapped.makeCurrent();
    // Takes the context off this thread before its owner deletes it. The wrapper's makeCurrent()
    // worked a moment earlier, so the deletion alone explains the failure that follows.
    wglMakeCurrent(nullptr, nullptr);
    host.deleteContext();
    EXPECT_EQ("ContextWrapped Object leaked", failureText([&] { wrapped.makeCurrent(); }));
}

TEST_F(ContextWrappedTest, ReleaseOGLContext)
{
    seams::resetCallCounts();
    ZYR::OGL::releaseOGLContext();
    // With nothing current there is nothing to release, and no wglMakeCurrent call is spent on it.
    EXPECT_EQ(0u, seams::callCount("wglMakeCurrent"));
    HostContext const host;
    ZYR::OGL::releaseOGLContext();
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
}

TEST_F(ContextWrappedTest, GuardRestoresTheCallersContextOnEveryExit)
{
    startLibrary();
    HostContext const caller;
    // The caller's context has to be current again once this one is built, since each guard below
    // restores what it found at its own construction.
    ContextOffscreen const other;

    {
        ScopedContextWrapper guard;
        other.makeCurrent();
        // Another rendering context: the device context is not asked.
        seams::resetCallCounts();
    }
    // The counters were reset inside the block after the switch, so this single query comes from
    // the guard's destructor.
    EXPECT_EQ(1u, seams::callCount("wglGetCurrentContext"));
    EXPECT_EQ(0u, seams::callCount("wglGetCurrentDC"));
    EXPECT_EQ(caller.rc(), wglGetCurrentContext());
    EXPECT_EQ(caller.dc(), wglGetCurrentDC());

    try {
        ScopedContextWrapper guard;
        other.makeCurrent();
        // Unwinding destroys the guard before the handler runs, so the check after the try block
        // already sees the restored context.
        throw std::runtime_error("leaving by an exception");
    } catch (std::runtime_error const&) {
    }
    EXPECT_EQ(caller.rc(), wglGetCurrentContext());

    {
        ScopedContextWrapper guard;
        // Leaving nothing current counts as a change too: the guard goes from null back to the
        // caller's context.
        wglMakeCurrent(nullptr, nullptr);
    }
    EXPECT_EQ(caller.rc(), wglGetCurrentContext());

    // Unchanged: nothing is called.
    seams::resetCallCounts();
    { ScopedContextWrapper guard; }
    EXPECT_EQ(0u, seams::callCount("wglMakeCurrent"));
}

TEST_F(ContextWrappedTest, GuardMadeWithNothingCurrent)
{
    startLibrary();
    seams::resetCallCounts();
    { ScopedContextWrapper guard; }
    EXPECT_EQ(0u, seams::callCount("wglMakeCurrent"));

    ContextOffscreen const other;
    {
        ScopedContextWrapper guard;
        other.makeCurrent();
    }
    // The guard found nothing current, so restoring that state means releasing the other context.
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());

    // A failed restore is ignored.
    HostContext caller;
    {
        ScopedContextWrapper guard;
        other.makeCurrent();
        // Armed after other.makeCurrent(), so that the one failure falls on the guard's own call
        // at the end of the block.
        seams::failNextCalls("wglMakeCurrent", 1, ERROR_INVALID_HANDLE);
    }
    // Reaching this line is the check: the guard's destructor met the failing call and let no
    // exception out.
    SUCCEED();
}

} // namespace
