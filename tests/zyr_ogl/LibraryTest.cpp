/*
 * Checks starting and stopping the library: with several sets of display devices, in the wrong
 * order, with failures injected along the way, with contexts still alive, and through the scope
 * object that does both. Devices, their GL limits and failing calls are set up through the
 * platform's test hooks before start-up, because start-up visits the devices and builds their
 * managers. Many checks compare the number of live allocations with an earlier count, so that
 * anything left behind shows as a difference. A test makes a context current before it asks for
 * that device's manager.
 */
#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/testing/ForwardingDecorator.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWindowed_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/TextureUnit.h"

#include "extensionator/WglForwardingDecorator.h"
#include "ogl/ContextTestSupport.h"

#include "zyr_core/testing/AllocationFailure.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::AutoInitializer;
using ZYR::OGL::Context;
using ZYR::OGL::ContextOffscreen;
using ZYR::OGL::ContextWindowed;
using ZYR::OGL::ContextWrapped;
using ZYR::OGL::ExtensionManager;
using ZYR::OGL::Library;
using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::wglInterceptor;
using ZYR::OGL::TextureUnit;
using zyr_test::failureText;
using zyr_test::failureUnit;
using zyr_test::HostContext;
namespace seams = ZYR::platform::testing;

using LibraryTest = zyr_test::LibraryTest;

constexpr DWORD kPrimary = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
constexpr DWORD kAttached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr unsigned kImageUnits = 0x8872;  // GL_MAX_TEXTURE_IMAGE_UNITS

// Two outputs on two adapters, with different unit counts.
void useTwoDevices(int firstUnits, int secondUnits)
{
    // Has to run before start-up, which reads the devices. The first argument of makeDisplayDevice
    // is the adapter number that setGLInteger uses below, so firstUnits belongs to the output at x
    // = 0 and secondUnits to the one at x = 1920.
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, kPrimary),
                              seams::makeDisplayDevice(1, 0, 1920, 0, kAttached)});
    seams::setGLInteger(0, kImageUnits, firstUnits);
    seams::setGLInteger(1, kImageUnits, secondUnits);
}

DISPLAY_DEVICEA device(std::uint64_t index)
{
    DISPLAY_DEVICEA record;
    Context::displayDevice(index, record);
    return record;
}

TEST_F(LibraryTest, StartUpWithZeroOneAndTwoDevices)
{
    struct Case {
        char const* title;
        std::vector<seams::DisplayDevice> devices;
        unsigned units;  // the texture-unit list's size
    };
    std::vector<Case> const cases = {
        {"none", {}, 0},
        {"one", {seams::makeDisplayDevice(0, 0, 0, 0, kPrimary)}, 10},
        {"two", {seams::makeDisplayDevice(0, 0, 0, 0, kPrimary), seams::makeDisplayDevice(1, 0, 1920, 0)}, 14},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        seams::reset();
        seams::setDisplayDevices(c.devices);
        seams::setGLInteger(0, kImageUnits, 10);
        seams::setGLInteger(1, kImageUnits, 14);
        {
            // The host's context is current while the library starts. With no device to visit it
            // must still be current afterwards; with one or two devices, nothing may be.
            HostContext const before;
            startLibrary();
            EXPECT_TRUE(Library::isInitialized());
            // Start-up that visited a device leaves nothing current.
            EXPECT_EQ(c.devices.empty() ? before.rc() : HGLRC(nullptr), wglGetCurrentContext());
        }
        // Without a context the null manager serves: no token, no table entry.
        ExtensionManager* const none = ExtensionManager::Instance();
        EXPECT_EQ(0u, none->majorVersion());
        EXPECT_FALSE(none->isSupported(ZYR::OGL::OPEN_GL_1_2));
        EXPECT_EQ(1u, none->numberOfTextureUnits());

        for (std::uint64_t i = 0; i < c.devices.size(); ++i) {
            ContextOffscreen const context(device(i));
            context.makeCurrent();
            ExtensionManager* const manager = ExtensionManager::Instance();
            EXPECT_NE(none, manager);
            EXPECT_GE(manager->majorVersion(), 2u);
            // In the case with two devices this is 10 on the first, so Unit(9) must exist, and 14
            // on the second, so Unit(13) must. The one list therefore has to be long enough for
            // the device with the most units.
            unsigned const deviceUnits = manager->numberOfTextureUnits();
            EXPECT_NE(nullptr, TextureUnit::Unit(deviceUnits - 1));
            wglMakeCurrent(nullptr, nullptr);
        }
        // Without a device the list is empty, so even index 0 is past its end.
        if (c.units == 0) {
            EXPECT_EQ("unit < (*pavUnits_).size()", failureText([] { TextureUnit::Unit(0); }));
        }

        Library::terminate();
        EXPECT_FALSE(Library::isInitialized());
        // The manager that served threads without a context is gone too, so the same call that
        // gave it above now fails.
        EXPECT_EQ("currentContext either not created with ZYR::OGL", failureText([] { ExtensionManager::Instance(); }));
    }
}

TEST_F(LibraryTest, TwiceInARowBuildsFreshState)
{
    useTwoDevices(8, 16);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Taken anew in each round, so a block left behind in either round fails that round.
        long const before = ZYR::testing::liveAllocations();
        startLibrary();
        {
            ContextOffscreen const context(device(1));
            context.makeCurrent();
            EXPECT_EQ(16u, ExtensionManager::Instance()->numberOfTextureUnits());
            // The last of device 1's 16 units. A list sized by device 0 alone would end at index
            // 7.
            EXPECT_NE(nullptr, TextureUnit::Unit(15));
            wglMakeCurrent(nullptr, nullptr);
        }
        Library::terminate();
        // Every manager, table, unit and registry block is returned.
        EXPECT_EQ(before, ZYR::testing::liveAllocations());
    }
}

TEST_F(LibraryTest, PreconditionsAndTheirTexts)
{
    startLibrary();
    // No context is current, so this is the null manager. It is kept to show below that a refused
    // start-up does not replace it.
    ExtensionManager* const none = ExtensionManager::Instance();
    long const started = ZYR::testing::liveAllocations();
    EXPECT_EQ("!isInitialized_", failureText([] { Library::initialize(Library::InitOptions()); }));
    EXPECT_EQ("!isInitialized_", failureText([] {
                  Library::initialize_DEPRECATED_2_5(nullptr, ExtensionManager::InitOptions());
              }));
    // Refused before anything is made or replaced.
    EXPECT_TRUE(Library::isInitialized());
    EXPECT_EQ(started, ZYR::testing::liveAllocations());
    EXPECT_EQ(none, ExtensionManager::Instance());

    // Stopping the core library under the running one makes both ways of terminating fail on the
    // core check. It is started again because the regular terminate that follows needs it.
    ZYR::Core::Library::terminate();
    EXPECT_EQ("ZYR::Core::Library::isInitialized()", failureText([] { Library::terminate(); }));
    EXPECT_EQ("Core::Library::isInitialized()", failureText([] { Library::terminate_DEPRECATED_2_5(); }));
    ZYR::Core::Library::initialize();
    Library::terminate();

    // The core library is running here, so what fails is the library's own state: it was
    // terminated just above.
    EXPECT_EQ("isInitialized_", failureText([] { Library::terminate(); }));
    EXPECT_EQ("isInitialized_", failureText([] { Library::terminate_DEPRECATED_2_5(); }));

    // Now both libraries are down, and initialize fails on the core check before it does anything.
    ZYR::Core::Library::terminate();
    EXPECT_EQ("Core::Library::isInitialized()", failureText([] { Library::initialize(Library::InitOptions()); }));
    EXPECT_EQ("Core::Library::isInitialized()", failureText([] {
                  Library::initialize_DEPRECATED_2_5(nullptr, ExtensionManager::InitOptions());
              }));
    EXPECT_FALSE(Library::isInitialized());
}

TEST_F(LibraryTest, FailuresNameTheLibrarysSourceUnit)
{
    // The refusals are provoked in three states: the library down, the library up, and the library
    // up with the core library stopped. The reported unit must be the same in all of them.
    char const* const unit = "zyr_ogl/LibraryOGL";
    EXPECT_EQ(unit, failureUnit([] { Library::terminate(); }));
    EXPECT_EQ(unit, failureUnit([] { Library::terminate_DEPRECATED_2_5(); }));
    startLibrary();
    EXPECT_EQ(unit, failureUnit([] { Library::initialize(Library::InitOptions()); }));
    EXPECT_EQ(unit, failureUnit([] { Library::initialize_DEPRECATED_2_5(nullptr, ExtensionManager::InitOptions()); }));
    ZYR::Core::Library::terminate();
    EXPECT_EQ(unit, failureUnit([] { Library::terminate(); }));
    EXPECT_EQ(unit, failureUnit([] { Library::terminate_DEPRECATED_2_5(); }));
    ZYR::Core::Library::initialize();
}

// A terminate that refuses, for any reason, changes nothing: the chains with
// their checkers and pushed decorators stay (another thread may be drawing
// through them), and so does the library. Each refusal is the one a caller
// met before: the chains' first, then the library's own.
TEST_F(LibraryTest, ARefusedTerminateChangesNothing)
{
    // The flags say what is set up before terminate is called; text and unit are what the refusal
    // must then report.
    struct Case {
        char const* title;
        bool initialised;
        bool coreInitialised;
        bool glDecorator;
        bool wglDecorator;
        bool liveContext;
        std::string text;
        std::string unit;
    };
    std::string const library = "zyr_ogl/LibraryOGL";
    // The last two cases have several reasons to refuse at once, which fixes the order of the
    // checks. With a GL decorator pushed and a context alive, the GL chain is reported. With both
    // decorators pushed and the library not initialised, the WGL chain is. So the WGL chain is
    // checked first, then the GL chain, then the library's own state.
    std::vector<Case> const cases = {
        {"not initialised", false, true, false, false, false, "isInitialized_", library},
        {"core not initialised", true, false, false, false, false, "ZYR::Core::Library::isInitialized()", library},
        {"a context alive", true, true, false, false, true,
         "Every context the library made must be destroyed before terminate; still alive: 1", library},
        {"a GL decorator pushed", true, true, true, false, true,
         "Enforce dynamic_cast<OpenGLErrorChecker *>(gInterceptor) != NULL", "zyr_ogl/extensionator/OpenGLInterceptor"},
        {"a WGL decorator pushed", false, true, true, true, false,
         "Enforce dynamic_cast<wglErrorChecker *>(gInterceptor) != NULL",
         "zyr_ogl/extensionator/windows/wglInterceptor"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.initialised)
            startLibrary();
        {
            std::unique_ptr<ContextOffscreen> context;
            if (c.liveContext)
                context = std::make_unique<ContextOffscreen>();
            // The decorators are locals pushed by address, so both have to be popped before this
            // block ends.
            ZYR::OGL::testing::ForwardingDecorator decorator;
            zyr_test::WglForwardingDecorator wglDecorator;
            // Taken before any push, so these are the objects that must be on top again once the
            // decorators are popped.
            OpenGLInterceptor* const glChecker = OpenGLInterceptor::Instance();
            wglInterceptor* const wglChecker = wglInterceptor::Instance();
            if (c.glDecorator)
                OpenGLInterceptor::Instance()->addInterceptor(&decorator);
            if (c.wglDecorator)
                wglInterceptor::Instance()->addInterceptor(&wglDecorator);
            // The tops with the decorators in place. Equal pointers after the refusal show that
            // terminate neither popped nor rebuilt a chain.
            OpenGLInterceptor* const glTop = OpenGLInterceptor::Instance();
            wglInterceptor* const wglTop = wglInterceptor::Instance();
            if (!c.coreInitialised)
                ZYR::Core::Library::terminate();
            // Counted once the chains, the context and the pushes are done and the core library is
            // stopped where the case asks for it, so the comparison covers the terminate calls
            // alone.
            long const before = ZYR::testing::liveAllocations();

            // Terminate is called twice, once for the text and once for the unit. Getting the
            // expected refusal again also shows that the first call changed nothing.
            EXPECT_EQ(c.text, failureText([] { Library::terminate(); }));
            EXPECT_EQ(c.unit, failureUnit([] { Library::terminate(); }));
            EXPECT_EQ(before, ZYR::testing::liveAllocations());
            EXPECT_EQ(c.initialised, Library::isInitialized());
            EXPECT_EQ(glTop, OpenGLInterceptor::Instance());
            EXPECT_EQ(wglTop, wglInterceptor::Instance());

            if (!c.coreInitialised)
                ZYR::Core::Library::initialize();
            // Popping must give back the very object that was pushed, or null from a chain that
            // holds no decorator.
            EXPECT_EQ(c.wglDecorator ? &wglDecorator : nullptr, wglInterceptor::Instance()->popInterceptor());
            EXPECT_EQ(c.glDecorator ? &decorator : nullptr, OpenGLInterceptor::Instance()->popInterceptor());
            EXPECT_EQ(glChecker, OpenGLInterceptor::Instance());
            EXPECT_EQ(wglChecker, wglInterceptor::Instance());
            if (context != nullptr) {
                // Its manager still serves it.
                context->makeCurrent();
                EXPECT_TRUE(ExtensionManager::Instance()->isSupported(ZYR::OGL::OPEN_GL_2_0));
                wglMakeCurrent(nullptr, nullptr);
            }
        }
        // The block above has ended, so the context is destroyed and the decorators are popped.
        // Nothing is left to refuse for, and terminate must go through.
        if (Library::isInitialized()) {
            EXPECT_EQ("<no exception>", failureText([] { Library::terminate(); }));
        }
        // A case that never started the library has no successful terminate to destroy its chains,
        // so they are destroyed here before the next case takes its pointers.
        OpenGLInterceptor::destroy();
        wglInterceptor::destroy();
    }
}

// A terminate that goes ahead destroys both chains with the rest: what is
// left is what a start-up without chains leaves.
TEST_F(LibraryTest, AnAcceptedTerminateDestroysBothChains)
{
    startLibrary();
    long const withoutChains = ZYR::testing::liveAllocations();
    OpenGLInterceptor::Instance();
    wglInterceptor::Instance();
    // The first Instance() call on each chain allocates one block, hence the 2. After the
    // terminate and restart below, the count must be back to the figure without them.
    EXPECT_EQ(withoutChains + 2, ZYR::testing::liveAllocations());
    Library::terminate();
    startLibrary();
    EXPECT_EQ(withoutChains, ZYR::testing::liveAllocations());
}

TEST_F(LibraryTest, FailedStartUpUndoesItself)
{
    // The second device's settings cannot be read, after the first device's
    // manager was made.
    useTwoDevices(8, 8);
    // This is a copy of the list, so a change to it takes effect only when it is handed to
    // setDisplayDevices again.
    std::vector<seams::DisplayDevice> devices = seams::displayDevices();
    devices[1].settingsAvailable = false;
    seams::setDisplayDevices(devices);

    long const before = ZYR::testing::liveAllocations();
    EXPECT_EQ("error != 0", failureText([this] { startLibrary(); }));
    EXPECT_FALSE(Library::isInitialized());
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    // The text is that of units that are not set up at all, not the "unit < ..." one that an empty
    // list gives.
    EXPECT_EQ("isInitialized()", failureText([] { TextureUnit::Unit(0); }));

    // A later start-up succeeds.
    devices[1].settingsAvailable = true;
    seams::setDisplayDevices(devices);
    startLibrary();
    EXPECT_TRUE(Library::isInitialized());
}

TEST_F(LibraryTest, StartUpWithoutMemoryForAManagerUndoesItself)
{
    char const* const library = "zyr_ogl/LibraryOGL";
    char const* const managers = "zyr_ogl/extensionator/ExtensionManager";
    // failureText puts "<std::exception> " before the message of an exception that is not one of
    // the library's own types.
    char const* const noMemory = "<std::exception> std::bad_alloc";
    struct Case {
        char const* unit;  // whose allocation fails
        unsigned skip;     // allocations of that unit let through first
        char const* text;
    };
    // The skip count picks the allocation: 0 fails the unit's first one, 1 lets one through and
    // fails the second. Only the device's manager ends in a failed check, "extMan"; the other
    // three end in std::bad_alloc.
    Case const cases[] = {
        {library, 0, noMemory},     // the manager for threads without a context
        {managers, 0, noMemory},    // that manager's function table
        {managers, 1, "extMan"},    // the device's manager
        {managers, 2, noMemory},    // the device manager's function table
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " after " + std::to_string(c.skip));
        long const before = ZYR::testing::liveAllocations();
        ZYR::testing::failNextAllocationsFrom(c.unit, 1, c.skip);
        EXPECT_EQ(c.text, failureText([this] { startLibrary(); }));
        // Calls off whatever is still armed, so that the start-up at the end of this round cannot
        // meet it.
        ZYR::testing::failNextAllocationsFrom(nullptr, 0);
        EXPECT_FALSE(Library::isInitialized());
        EXPECT_EQ(before, ZYR::testing::liveAllocations());
        EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());

        // The failed start-up must leave the library able to start. Terminating again gives the
        // next case the same starting point.
        startLibrary();
        EXPECT_TRUE(Library::isInitialized());
        Library::terminate();
    }
}

// Lets wglCreateContext through until call number gFailingCall, which fails.
unsigned gCreateCalls = 0;
// Counted from 1. Both numbers are globals because the replacement is installed as a plain
// function pointer, which can carry no state.
unsigned gFailingCall = 0;

HGLRC WINAPI createUntilTheFailingCall(HDC dc)
{
    // Takes this function out first; otherwise the call on the next line would come straight back
    // here.
    seams::replaceFunction(seams::kAllDevices, "wglCreateContext", nullptr);
    HGLRC const rc = wglCreateContext(dc);
    // Looks one call ahead. With gFailingCall at 3, the count is 1 after the first call, 1 + 1 is
    // not 3, and the replacement goes back in. After the second call 2 + 1 is 3, so the failure is
    // armed for the third and the replacement stays out.
    if (++gCreateCalls + 1 == gFailingCall)
        seams::failNextCalls("wglCreateContext", 1, ERROR_INVALID_PIXEL_FORMAT);
    else
        seams::replaceFunction(seams::kAllDevices, "wglCreateContext", reinterpret_cast<void*>(&createUntilTheFailingCall));
    return rc;
}

TEST_F(LibraryTest, FailedProbeAfterTheManagersUndoesThem)
{
    // The probe for the 3.0 entry point makes start-up's last wglCreateContext
    // call, after every device's manager was made.
    useTwoDevices(8, 8);
    seams::resetCallCounts();
    // A trial start-up that only counts the calls. With the same devices the later one makes the
    // same number, so failing the last of them hits the probe.
    startLibrary();
    unsigned const calls = seams::callCount("wglCreateContext");
    Library::terminate();
    // The replacement can only fail a call that follows one it let through, so the failing call
    // has to be number 2 or later.
    ASSERT_GE(calls, 2u);

    long const before = ZYR::testing::liveAllocations();
    // The count has to start at zero, since it is compared with a call number of the next
    // start-up.
    gCreateCalls = 0;
    gFailingCall = calls;
    seams::replaceFunction(seams::kAllDevices, "wglCreateContext", reinterpret_cast<void*>(&createUntilTheFailingCall));
    EXPECT_EQ("Context::haveWglCreateContextAttribs Can't create rendering context",
              failureText([this] { startLibrary(); }));
    // The replacement is already out once the failure has been armed. This covers a start-up that
    // ended before that point.
    seams::replaceFunction(seams::kAllDevices, "wglCreateContext", nullptr);
    EXPECT_FALSE(Library::isInitialized());
    EXPECT_EQ(before, ZYR::testing::liveAllocations());

    startLibrary();
    EXPECT_TRUE(Library::isInitialized());
}

TEST_F(LibraryTest, MirroringDriverIsSkippedAndTheLastRealDeviceVisited)
{
    // A mirroring driver listed before the last real output, whose settings
    // cannot be read: visiting it would fail, and the last output is the one
    // with the most units.
    seams::DisplayDevice mirror = seams::makeDisplayDevice(0, 1, 0, 0, kAttached | DISPLAY_DEVICE_MIRRORING_DRIVER);
    mirror.settingsAvailable = false;
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, kPrimary), mirror,
                              seams::makeDisplayDevice(1, 0, 1920, 0, kAttached),
                              seams::makeDisplayDevice(2, 0, 3840, 0, 0)});
    seams::setGLInteger(0, kImageUnits, 8);
    seams::setGLInteger(2, kImageUnits, 24);
    startLibrary();

    // Index 2 is the fourth record of the list, because the mirroring driver is not counted. Were
    // it counted, index 2 would be adapter 1, for which no unit count was set, and not adapter 2
    // with its 24.
    ContextOffscreen const last(device(2));
    last.makeCurrent();
    EXPECT_EQ(24u, ExtensionManager::Instance()->numberOfTextureUnits());
    EXPECT_NE(nullptr, TextureUnit::Unit(23));
}

TEST_F(LibraryTest, TerminateForgetsEveryRegisteredRenderingContext)
{
    seams::reuseHandles(false);
    startLibrary();
    HostContext const host;
    // The wrapper registers the context current at this point, which is the host's, and is
    // destroyed at once.
    std::make_unique<ContextWrapped>().reset();
    // The wrapper never unregistered: its entry still serves.
    EXPECT_NE(nullptr, ExtensionManager::Instance());
    Library::terminate();

    startLibrary();
    // The host's context is still alive and keeps its handle, so the failure can only come from
    // its registration having been forgotten.
    host.makeCurrent();
    EXPECT_EQ("currentContext either not created with ZYR::OGL", failureText([] { ExtensionManager::Instance(); }));
}

// A context's destructor needs what shut-down deletes, so terminate refuses
// while a context the library made is alive, and changes nothing: the
// context then ends as usual, and a terminate after it succeeds. A wrapped
// context is the host's and holds nothing up.
TEST_F(LibraryTest, TerminateRefusesWhileAContextTheLibraryMadeIsAlive)
{
    startLibrary();
    HostContext const host;
    // Wraps the host's context and outlives the block below, so it is still there when the last
    // terminate has to succeed.
    ContextWrapped const wrapped;
    wglMakeCurrent(nullptr, nullptr);
    {
        zyr_test::HostWindow const window;
        ContextOffscreen const offscreen;
        // Given the window and the offscreen context, so it is declared after both and destroyed
        // before them.
        ContextWindowed const windowed(window.window(), ZYR::OGL::BufferFormat(ZYR::OGL::BufferFormat::RGB8),
                                       Context::DOUBLE_BUFFERED, Context::NO_MULTISAMPLING, &offscreen);
        // The 2 are the offscreen and the windowed context; the wrapped one is alive as well but
        // is not counted.
        EXPECT_EQ("Every context the library made must be destroyed before terminate; still alive: 2",
                  failureText([] { Library::terminate(); }));
        EXPECT_TRUE(Library::isInitialized());
        EXPECT_EQ("zyr_ogl/LibraryOGL", failureUnit([] { Library::terminate(); }));
        windowed.makeCurrent();
        // Its manager still serves it.
        EXPECT_TRUE(ExtensionManager::Instance()->isSupported(ZYR::OGL::OPEN_GL_2_0));
        EXPECT_NE(nullptr, TextureUnit::Unit(0));
        wglMakeCurrent(nullptr, nullptr);
    }
    // Both counted contexts ended with the block, so the same call now goes through.
    EXPECT_EQ("<no exception>", failureText([] { Library::terminate(); }));
    EXPECT_FALSE(Library::isInitialized());
}

TEST_F(LibraryTest, DeprecatedPair)
{
    Library::initialize_DEPRECATED_2_5(nullptr, ExtensionManager::InitOptions());
    EXPECT_TRUE(Library::isInitialized());
    // No context: no unit.
    EXPECT_EQ("unit < (*pavUnits_).size()", failureText([] { TextureUnit::Unit(0); }));
    Library::terminate_DEPRECATED_2_5();
    EXPECT_FALSE(Library::isInitialized());

    // With a context: it stays current and sizes the list; the per-device
    // managers live on to the next start-up.
    seams::setGLInteger(0, kImageUnits, 6);
    {
        // Made while the library is down: the deprecated start-up is handed a context that exists
        // already.
        ContextOffscreen const context;
        Library::initialize_DEPRECATED_2_5(const_cast<ContextOffscreen*>(&context), ExtensionManager::InitOptions());
        EXPECT_EQ(context.renderContext(), wglGetCurrentContext());
        EXPECT_NE(nullptr, TextureUnit::Unit(5));
        // With 6 units, index 5 is the last. Index 6 fails on the current device's own count, a
        // different check from the one on the list's size that fails above without a context.
        EXPECT_EQ("unit < ExtensionManager::Instance()->numberOfTextureUnits()",
                  failureText([] { TextureUnit::Unit(6); }));
        ExtensionManager* const manager = ExtensionManager::Instance();
        // Unlike Library::terminate(), this goes ahead while a context is alive, and the manager
        // goes on serving that context.
        Library::terminate_DEPRECATED_2_5();
        EXPECT_EQ(manager, ExtensionManager::Instance());
        wglMakeCurrent(nullptr, nullptr);

        // The next start-up finds the kept manager by its device's name and
        // reads the unit count on that device.
        startLibrary();
        // A new context on the same device, so getting the earlier pointer shows that the manager
        // was found again and not made anew.
        ContextOffscreen const later;
        later.makeCurrent();
        EXPECT_EQ(manager, ExtensionManager::Instance());
        EXPECT_NE(nullptr, TextureUnit::Unit(5));
        wglMakeCurrent(nullptr, nullptr);
    }
    // Placed after the block because this terminate would refuse while the later context is alive.
    Library::terminate();
}

TEST_F(LibraryTest, AutoInitializer)
{
    {
        // The host's options are the library's; the managers' stay the defaults.
        Library::InitOptions options;
        // Both flags are set away from their defaults, so options passed on to the managers would
        // show in the checks below.
        options.setThrowOnNullContext(false);
        options.setFlushOnMakeCurrentMacOnly(false);
        AutoInitializer const scope(options);
        EXPECT_TRUE(Library::isInitialized());
        EXPECT_TRUE(ExtensionManager::initOptions().throwOnNullContext());
        EXPECT_TRUE(ExtensionManager::initOptions().flushOnMakeCurrentMacOnly());
    }
    EXPECT_FALSE(Library::isInitialized());

    {
        AutoInitializer scope;
        // After release() the scope's end leaves the library running, so the test has to terminate
        // it itself.
        scope.release();
    }
    EXPECT_TRUE(Library::isInitialized());
    Library::terminate();

    {
        // The host shut down first: the destructor swallows "isInitialized_".
        AutoInitializer const scope;
        Library::terminate();
    }
    EXPECT_FALSE(Library::isInitialized());

    {
        // This constructor takes the arguments of the deprecated start-up, here with no context.
        // The end of the scope must bring the library down all the same.
        AutoInitializer const deprecated(nullptr, ExtensionManager::InitOptions());
        EXPECT_TRUE(Library::isInitialized());
    }
    EXPECT_FALSE(Library::isInitialized());

    // A failing start-up leaves no AutoInitializer to undo anything.
    startLibrary();
    EXPECT_EQ("!isInitialized_", failureText([] { AutoInitializer const second; }));
    EXPECT_TRUE(Library::isInitialized());
}

} // namespace
