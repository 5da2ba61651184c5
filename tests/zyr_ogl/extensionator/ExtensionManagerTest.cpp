// The extension manager on simulated display devices: what it detects from
// each device's GL strings, which manager serves which context, the
// capability queries, and the loaders of the GL and WGL entry points.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"
#include "zyr_ogl/extensionator/testing/ExtensionCases.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"

#include "../ogl/ContextTestSupport.h"

#include "zyr_platform/Testing.h"

#include "zyr_core/testing/AllocationFailure.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace ZYR::OGL;
using zyr_test::failureText;
namespace seams = ZYR::platform::testing;

constexpr unsigned kMaxTextureUnits = 0x84E2;
constexpr unsigned kMaxTextureImageUnits = 0x8872;

// Whether every entry of the table is null.
bool isEmpty(FunctionTable const& table)
{
    static FunctionTable const empty{};
    return std::memcmp(&table, &empty, sizeof table) == 0;
}

// The library started on `count` simulated devices side by side; each test
// configures the devices' answers before it starts the library.
class ExtensionManagerTest : public zyr_test::LibraryTest {
protected:
    void useDevices(int count)
    {
        std::vector<seams::DisplayDevice> devices;
        for (int i = 0; i < count; ++i) {
            DWORD const flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (i == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
            devices.push_back(seams::makeDisplayDevice(static_cast<unsigned>(i), 0, 1920 * i, 0, flags));
        }
        seams::setDisplayDevices(devices);
    }

    static void setStrings(int device, char const* vendor, char const* version, char const* extensions)
    {
        seams::setGLString(device, GL_VENDOR, vendor);
        seams::setGLString(device, GL_VERSION, version);
        seams::setGLString(device, GL_EXTENSIONS, extensions);
    }

    // A context of the library on the device, current on this thread.
    std::unique_ptr<ContextOffscreen> contextOn(int device)
    {
        DISPLAY_DEVICEA record = {};
        Context::displayDevice(static_cast<std::uint64_t>(device), record);
        auto context = std::make_unique<ContextOffscreen>(record);
        context->makeCurrent();
        return context;
    }

    // Destroyed before the library shuts down.
    void TearDown() override
    {
        contexts_.clear();
        LibraryTest::TearDown();
    }

    ExtensionManager* managerOf(int device)
    {
        contexts_.push_back(contextOn(device));
        return ExtensionManager::Instance();
    }

    std::vector<std::unique_ptr<ContextOffscreen>> contexts_;
};

// ---- Detection ----

struct DetectionCase {
    char const* vendor;
    char const* version;
    char const* extensions;
    char const* wglExtensions;
    char const* hidden;  // an entry point the device does not offer, or null
    unsigned major;
    unsigned minor;
    int release;  // -1: none
    char const* info;
    ExtensionManager::teVendor vendorToken;
    bool npot;
    std::vector<teExtension> present;
    std::vector<teExtension> absent;
};

TEST_F(ExtensionManagerTest, DetectsVersionVendorAndExtensionsOfEachDevice)
{
    using V = ExtensionManager;
    std::vector<DetectionCase> const cases = {
        {"NVIDIA Corporation", "2.1.2 NVIDIA 195.62", "",
         "WGL_ARB_extensions_string WGL_EXT_swap_control WGL_NV_render_texture_rectangle WGL_XYZ_not_known", nullptr,
         2, 1, 2, "NVIDIA 195.62", V::VENDOR_NVIDIA, false,
         {OPEN_GL_2_1, OPEN_GL_2_0, OPEN_GL_1_5, OPEN_GL_1_4, OPEN_GL_1_3, OPEN_GL_1_2, WGL_ARB_EXTENSIONS_STRING,
          WGL_EXT_SWAP_CONTROL, WGL_NV_RENDER_TEXTURE_RECTANGLE},
         {OPEN_GL_3_0, WGL_ARB_PIXEL_FORMAT}},
        // No WGL extension string at all.
        {"NVIDIA Corporation", "3.3.0 NVIDIA 301.42", "GL_ARB_texture_non_power_of_two", "", nullptr,
         3, 0, 0, "NVIDIA 301.42", V::VENDOR_NVIDIA, true,
         {OPEN_GL_3_0, OPEN_GL_2_1, OPEN_GL_1_2, GL_ARB_TEXTURE_NON_POWER_OF_TWO}, {WGL_ARB_EXTENSIONS_STRING}},
        {"ATI Technologies / NVIDIA", "4.1.2 some driver text", "", "WGL_ARB_extensions_string", nullptr,
         3, 0, 2, "some driver text", V::VENDOR_ATI, true, {OPEN_GL_3_0, OPEN_GL_2_0}, {}},
        {"Mesa, nvidia inside", "2.1 Mesa 7.0.4", "", "WGL_ARB_extensions_string", nullptr,
         2, 1, -1, "Mesa 7.0.4", V::VENDOR_UNKNOWN, true, {OPEN_GL_2_1, OPEN_GL_1_2}, {OPEN_GL_3_0}},
        {"Intel Open Source Technology Center", "1.5",
         " GL_ARB_multitexture  GL_EXT_bgra GL_ARB_multitexture GL_XYZ_not_known ", "WGL_ARB_extensions_string", nullptr,
         1, 5, -1, "", V::VENDOR_INTEL, false,
         {OPEN_GL_1_5, OPEN_GL_1_4, OPEN_GL_1_3, OPEN_GL_1_2, GL_ARB_MULTITEXTURE, GL_EXT_BGRA},
         {OPEN_GL_2_0, UNKNOWN_EXTENSION}},
        {"Someone", "1.1.0", "GL_ARB_texture_non_power_of_two", "WGL_ARB_extensions_string", nullptr,
         1, 1, 0, "", V::VENDOR_UNKNOWN, true, {GL_ARB_TEXTURE_NON_POWER_OF_TWO}, {OPEN_GL_1_2}},
        // A 1.5 function missing: 1.5 is out, the versions around it stay in.
        {"Someone", "2.0 Mesa", "", "WGL_ARB_extensions_string", "glGetBufferPointerv",
         2, 0, -1, "Mesa", V::VENDOR_UNKNOWN, true, {OPEN_GL_2_0, OPEN_GL_1_4, OPEN_GL_1_3}, {OPEN_GL_1_5}},
        // Without wglGetExtensionsStringARB no WGL extension enters the set.
        {"Someone", "1.2", "", "WGL_ARB_extensions_string WGL_EXT_swap_control WGL_ARB_multisample",
         "wglGetExtensionsStringARB",
         1, 2, -1, "", V::VENDOR_UNKNOWN, false, {OPEN_GL_1_2},
         {WGL_EXT_SWAP_CONTROL, WGL_ARB_MULTISAMPLE, WGL_ARB_EXTENSIONS_STRING}},
    };
    int const count = static_cast<int>(cases.size());
    useDevices(count);
    for (int i = 0; i < count; ++i) {
        DetectionCase const& c = cases[static_cast<size_t>(i)];
        setStrings(i, c.vendor, c.version, c.extensions);
        seams::setWGLExtensions(i, c.wglExtensions);
        if (c.hidden != nullptr)
            seams::hideFunction(i, c.hidden);
    }
    startLibrary();
    // The last device's manager was made last, on a driver without the entry point.
    EXPECT_EQ(nullptr, _wcgmGetExtensionsStringARB);

    for (int i = 0; i < count; ++i) {
        DetectionCase const& c = cases[static_cast<size_t>(i)];
        SCOPED_TRACE(c.version);
        ExtensionManager* manager = managerOf(i);
        EXPECT_EQ(c.major, manager->majorVersion());
        EXPECT_EQ(c.minor, manager->minorVersion());
        EXPECT_EQ(c.release != -1, manager->hasReleaseVersion());
        if (c.release != -1)
            EXPECT_EQ(static_cast<unsigned>(c.release), manager->releaseVersion());
        else
            EXPECT_EQ("nReleaseVersion_ != -1", failureText([&] { manager->releaseVersion(); }));
        EXPECT_EQ(c.info, std::string(manager->additionalVersionInfo().c_str()));
        EXPECT_EQ(c.vendorToken, manager->vendor());
        EXPECT_EQ(c.npot, manager->supportsNonPowerOfTwoTextures());
        for (teExtension token : c.present)
            EXPECT_TRUE(manager->isSupported(token)) << "token " << token;
        for (teExtension token : c.absent)
            EXPECT_FALSE(manager->isSupported(token)) << "token " << token;
    }
}

char const* noWGLExtensions(HDC)
{
    return nullptr;
}

TEST_F(ExtensionManagerTest, NullStringsReadAsEmpty)
{
    useDevices(1);
    for (unsigned name : {GL_VENDOR, GL_VERSION, GL_EXTENSIONS})
        seams::setGLStringNull(0, name);
    seams::replaceFunction(0, "wglGetExtensionsStringARB", reinterpret_cast<void*>(&noWGLExtensions));
    startLibrary();
    ExtensionManager* manager = managerOf(0);
    EXPECT_EQ(0u, manager->majorVersion());
    EXPECT_EQ(0u, manager->minorVersion());
    EXPECT_FALSE(manager->hasReleaseVersion());
    EXPECT_EQ(ExtensionManager::VENDOR_UNKNOWN, manager->vendor());
    for (auto const& c : ZYR::OGL::testing::extensionCases)
        EXPECT_FALSE(manager->isSupported(c.token)) << c.name;
}

// ---- Registries and lookup ----

TEST_F(ExtensionManagerTest, OneManagerPerDeviceServesEveryContextOnIt)
{
    useDevices(2);
    startLibrary();
    ExtensionManager* first = managerOf(0);
    ExtensionManager* second = managerOf(0);
    ExtensionManager* other = managerOf(1);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // The lookup follows the calling thread's current context.
    contexts_[0]->makeCurrent();
    EXPECT_EQ(first, ExtensionManager::Instance());
    contexts_[2]->makeCurrent();
    EXPECT_EQ(other, ExtensionManager::Instance());
}

TEST_F(ExtensionManagerTest, WithoutCurrentContextTheManagerThatSupportsNothingServes)
{
    startLibrary();
    ASSERT_EQ(HGLRC(nullptr), wglGetCurrentContext());
    ExtensionManager* manager = ExtensionManager::Instance();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, ExtensionManager::Instance());
    EXPECT_EQ(0u, manager->majorVersion());
    EXPECT_EQ(ExtensionManager::VENDOR_UNKNOWN, manager->vendor());
    for (auto const& c : ZYR::OGL::testing::extensionCases)
        EXPECT_FALSE(manager->isSupported(c.token)) << c.name;
    EXPECT_TRUE(isEmpty(manager->table()));
    seams::resetCallCounts();
    EXPECT_EQ(1u, manager->numberOfTextureUnits());
    EXPECT_EQ(0u, seams::callCount("glGetIntegerv"));
}

TEST_F(ExtensionManagerTest, LookupFailsForContextsTheLibraryDoesNotKnow)
{
    char const* const text = "currentContext either not created with ZYR::OGL";
    // Before start-up, with nothing current.
    EXPECT_EQ(text, failureText([] { ExtensionManager::Instance(); }));
    startLibrary();
    // A context the host made and did not wrap.
    zyr_test::HostContext host;
    EXPECT_EQ(text, failureText([] { ExtensionManager::Instance(); }));
}

// Reaches the protected unregistration of a context the library serves. A
// wrapped context's destructor does not unregister, so the test's own calls
// are the only ones.
struct UnregisteringContext : ContextWrapped {
    using ContextWrapped::ContextWrapped;
    using Context::unregisterWithExtensionMgr;
};

TEST_F(ExtensionManagerTest, AnUnregisteredContextIsNoLongerServed)
{
    startLibrary();
    zyr_test::HostContext host;
    UnregisteringContext context;
    EXPECT_NE(nullptr, ExtensionManager::Instance());
    context.unregisterWithExtensionMgr();
    EXPECT_EQ("currentContext either not created with ZYR::OGL", failureText([] { ExtensionManager::Instance(); }));
    EXPECT_EQ("found", failureText([&] { context.unregisterWithExtensionMgr(); }));
}

// A thread's lookups of one context answer alike as long as the map does not
// change; each case below changes what the same handle stands for between two
// lookups on one thread.

TEST_F(ExtensionManagerTest, AReusedHandleIsServedByTheEntryItFinds)
{
    useDevices(2);
    startLibrary();
    ExtensionManager* const first = managerOf(0);
    ExtensionManager* const second = managerOf(1);
    ASSERT_NE(first, second);
    seams::reuseHandles(true);

    struct Case {
        bool unregistered;           // the first wrapper unregistered before it went
        ExtensionManager* expected;  // the manager that serves the handle on device 1
    };
    // A wrapper's destructor leaves its entry, and registering a handle that
    // is there keeps the entry's manager: the handle stays with device 0.
    for (Case const& c : {Case{false, first}, Case{true, second}}) {
        SCOPED_TRACE(c.unregistered ? "unregistered" : "left in the map");
        // Its window is made now, so the next handle freed goes to its context.
        zyr_test::HostContext later(1920, 0, false);

        zyr_test::HostContext host;
        {
            UnregisteringContext wrapped;
            EXPECT_EQ(first, ExtensionManager::Instance());
            if (c.unregistered)
                wrapped.unregisterWithExtensionMgr();
        }
        wglMakeCurrent(nullptr, nullptr);
        HGLRC const handle = host.rc();
        host.deleteContext();

        HGLRC const reused = wglCreateContext(later.dc());
        ASSERT_EQ(handle, reused);
        ASSERT_TRUE(wglMakeCurrent(later.dc(), reused));
        if (!c.unregistered) {
            EXPECT_EQ(first, ExtensionManager::Instance());
        }
        {
            UnregisteringContext rewrapped(later.dc(), reused, later.window());
            EXPECT_EQ(c.expected, ExtensionManager::Instance());
            // The next case starts without this handle in the map.
            rewrapped.unregisterWithExtensionMgr();
        }
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(reused);
    }
}

// A device without a manager (none made at start-up) whose manager cannot be
// allocated: its context is refused, and the next one gets the manager.
TEST_F(ExtensionManagerTest, AContextWhoseDeviceGetsNoManagerIsRefused)
{
    Library::initialize_DEPRECATED_2_5(nullptr, ExtensionManager::InitOptions());
    long const before = ZYR::testing::liveAllocations();
    ZYR::testing::failNextAllocationsFrom("zyr_ogl/extensionator/ExtensionManager", 1);
    EXPECT_EQ("Enforce pInstance != NULL", failureText([] { ContextOffscreen const context; }));
    ZYR::testing::failNextAllocationsFrom(nullptr, 0);
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
    EXPECT_EQ(HGLRC(nullptr), wglGetCurrentContext());

    ContextOffscreen const context;
    context.makeCurrent();
    EXPECT_GE(ExtensionManager::Instance()->majorVersion(), 2u);
    wglMakeCurrent(nullptr, nullptr);
}

TEST_F(ExtensionManagerTest, AfterShutDownAndRestartAContextIsServedByTheNewManagerOnly)
{
    char const* const text = "currentContext either not created with ZYR::OGL";
    setStrings(0, "Someone", "2.1", "");
    startLibrary();
    zyr_test::HostContext host;
    std::make_unique<ContextWrapped>().reset();
    ASSERT_EQ(2u, ExtensionManager::Instance()->majorVersion());

    // The manager is gone and its entry with it; the context is still current.
    Library::terminate();
    EXPECT_EQ(text, failureText([] { ExtensionManager::Instance(); }));

    setStrings(0, "Someone", "1.5", "");
    startLibrary();
    host.makeCurrent();
    EXPECT_EQ(text, failureText([] { ExtensionManager::Instance(); }));
    std::make_unique<ContextWrapped>().reset();
    ExtensionManager* const manager = ExtensionManager::Instance();
    EXPECT_EQ(1u, manager->majorVersion());
    EXPECT_EQ(5u, manager->minorVersion());
}

// ---- Capability queries ----

struct CapabilityCase {
    char const* version;
    char const* extensions;
    char const* wglExtensions;
    int textureUnits;
    int imageUnits;
    bool clampToEdge, texture3D, multiTexture, drawBuffers, floatTextures;
    bool half, renderToTexture, renderToRectangle, pixelBuffers;  // asked of the current context's manager
    unsigned units;
};

TEST_F(ExtensionManagerTest, CapabilitiesFollowEachDevicesSet)
{
    std::vector<CapabilityCase> const cases = {
        {"1.1", "", "", 4, 16, false, false, false, false, false, false, false, false, false, 1},
        {"1.2", "GL_ARB_multitexture GL_ARB_half_float_pixel", "WGL_ARB_pbuffer", 4, 16,
         true, true, true, false, false, true, false, false, false, 4},
        {"2.0", "GL_ARB_fragment_program GL_ARB_texture_float",
         "WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_NV_render_texture_rectangle", 4, 16,
         true, true, true, true, true, false, false, true, true, 16},
        {"1.1", "GL_EXT_texture3D GL_ATI_texture_float GL_APPLE_float_pixels", "WGL_ARB_render_texture", 4, 16,
         false, true, false, false, true, true, true, false, false, 1},
        {"1.3", "GL_APPLE_float_pixels", "", 2, 16, true, true, true, false, true, true, false, false, false, 2},
    };
    int const count = static_cast<int>(cases.size());
    useDevices(count);
    for (int i = 0; i < count; ++i) {
        CapabilityCase const& c = cases[static_cast<size_t>(i)];
        setStrings(i, "Someone", c.version, c.extensions);
        seams::setWGLExtensions(i, std::string("WGL_ARB_extensions_string ") + c.wglExtensions);
        seams::setGLInteger(i, kMaxTextureUnits, c.textureUnits);
        seams::setGLInteger(i, kMaxTextureImageUnits, c.imageUnits);
    }
    startLibrary();
    std::vector<ExtensionManager*> managers;
    for (int i = 0; i < count; ++i)
        managers.push_back(managerOf(i));

    for (int i = 0; i < count; ++i) {
        CapabilityCase const& c = cases[static_cast<size_t>(i)];
        SCOPED_TRACE(std::string(c.version) + " " + c.extensions + " / " + c.wglExtensions);
        contexts_[static_cast<size_t>(i)]->makeCurrent();
        ExtensionManager const* own = managers[static_cast<size_t>(i)];
        ExtensionManager const* other = managers[static_cast<size_t>((i + 1) % count)];
        EXPECT_EQ(c.clampToEdge, own->supportsClampToEdge());
        EXPECT_EQ(c.texture3D, own->supportsTexture3D());
        EXPECT_EQ(c.multiTexture, own->supportsMultiTexture());
        EXPECT_EQ(c.drawBuffers, own->supportsDrawBuffers());
        EXPECT_EQ(c.floatTextures, own->supportsFloatingPointTextures());
        EXPECT_EQ(c.units, own->numberOfTextureUnits());
        // Asked of any manager, these answer for the current context's device.
        for (ExtensionManager const* asked : {own, other}) {
            EXPECT_EQ(c.half, asked->supports16BitFloat());
            EXPECT_EQ(c.renderToTexture, asked->supportsRenderToTexture());
            EXPECT_EQ(c.renderToRectangle, asked->supportsRenderToTextureRectangle());
            EXPECT_EQ(c.pixelBuffers, asked->supportsPixelBuffers());
        }
    }
}

// ---- The GL loaders ----

TEST_F(ExtensionManagerTest, GLLoadersRequestEveryFunctionOfTheirTokenAndNothingElse)
{
    startLibrary();
    ExtensionManager* manager = managerOf(0);
    FunctionTable const& table = manager->table();
    ASSERT_NE(nullptr, table.glTexImage3D);

    // Out of range: no request at all.
    for (int token : {328, 366, 367, 415, -1}) {
        seams::resetCallCounts();
        EXPECT_FALSE(manager->initializeGL(static_cast<teExtension>(token))) << token;
        EXPECT_EQ(0u, seams::callCount("wglGetProcAddress")) << token;
    }
    // A token without entry points: true, no request.
    seams::resetCallCounts();
    EXPECT_TRUE(manager->initializeGL(GL_3DFX_MULTISAMPLE));
    EXPECT_EQ(0u, seams::callCount("wglGetProcAddress"));

    // A loader run that misses functions: false, each of them requested once.
    auto const rerunMissing = [&](teExtension token, std::initializer_list<char const*> missing, unsigned requests) {
        for (char const* name : missing)
            seams::hideFunction(0, name);
        seams::resetCallCounts();
        EXPECT_FALSE(manager->initialize(token)) << token;
        EXPECT_EQ(requests, seams::callCount("wglGetProcAddress")) << token;
    };

    // A rerun stores every answer, found or not, and the set stays as it was.
    rerunMissing(OPEN_GL_1_2, {"glCopyTexSubImage3D"}, 4);
    EXPECT_NE(nullptr, table.glDrawRangeElements);
    EXPECT_NE(nullptr, table.glTexSubImage3D);
    EXPECT_EQ(nullptr, table.glCopyTexSubImage3D);
    EXPECT_TRUE(manager->isSupported(OPEN_GL_1_2));

    // The entry holds exactly what wglGetProcAddress answered.
    auto const replacement = reinterpret_cast<void*>(+[](GLenum) {});
    seams::replaceFunction(0, "glTbufferMask3DFX", replacement);
    seams::resetCallCounts();
    EXPECT_TRUE(manager->initializeGL(GL_3DFX_TBUFFER));
    EXPECT_EQ(1u, seams::callCount("wglGetProcAddress"));
    EXPECT_EQ(replacement, reinterpret_cast<void*>(table.glTbufferMask3DFX));

    // A driver without any function of the token: every entry null, false.
    ASSERT_NE(nullptr, table.glDrawArraysInstancedARB);
    rerunMissing(GL_ARB_DRAW_INSTANCED, {"glDrawArraysInstancedARB", "glDrawElementsInstancedARB"}, 2);
    EXPECT_EQ(nullptr, table.glDrawArraysInstancedARB);
    EXPECT_EQ(nullptr, table.glDrawElementsInstancedARB);
}

// ---- The WGL entry points ----

// wglQuerySwapGroupNV writes both the group and the barrier: with one pointer
// declared, a caller could give the driver no place for the second.
static_assert(std::is_same_v<decltype(_wcgmQuerySwapGroupNV), int (*)(HDC, unsigned int*, unsigned int*)>);

TEST_F(ExtensionManagerTest, WGLLoadersRequestEveryFunctionOfTheirToken)
{
    startLibrary();
    ExtensionManager* manager = managerOf(0);
    unsigned total = 0;
    unsigned withoutFunctions = 0;
    for (int token = WGL_3DFX_MULTISAMPLE; token <= WGL_OML_SYNC_CONTROL; ++token) {
        seams::resetCallCounts();
        bool const loaded = manager->initialize(static_cast<teExtension>(token));
        unsigned const requests = seams::callCount("wglGetProcAddress");
        total += requests;
        if (requests == 0) {
            ++withoutFunctions;
            EXPECT_TRUE(loaded) << token;
        }
    }
    EXPECT_EQ(95u, total);
    EXPECT_EQ(13u, withoutFunctions);

    struct Count {
        teExtension token;
        unsigned functions;
    };
    for (Count const& c : {Count{WGL_I3D_GENLOCK, 12}, Count{WGL_3DL_STEREO_CONTROL, 1},
                           Count{WGL_ARB_CREATE_CONTEXT, 1}, Count{WGL_ARB_EXTENSIONS_STRING, 1},
                           Count{WGL_EXT_EXTENSIONS_STRING, 1}, Count{WGL_NV_SWAP_GROUP, 6}}) {
        seams::resetCallCounts();
        manager->initialize(c.token);
        EXPECT_EQ(c.functions, seams::callCount("wglGetProcAddress")) << c.token;
    }
    for (int token : {367, 415, -1}) {
        seams::resetCallCounts();
        EXPECT_FALSE(manager->initialize(static_cast<teExtension>(token)));
        EXPECT_EQ(0u, seams::callCount("wglGetProcAddress"));
    }
    // The last GL token: its one GL function is missing, and the WGL side
    // asks for nothing.
    seams::resetCallCounts();
    EXPECT_FALSE(manager->initialize(GL_WIN_SWAP_HINT));
    EXPECT_EQ(1u, seams::callCount("wglGetProcAddress"));
}

int swapInterval(int)
{
    return 1;
}

TEST_F(ExtensionManagerTest, WGLVariablesHoldWhatTheLastLoadingAnswered)
{
    useDevices(2);
    seams::setWGLExtensions(0, "WGL_ARB_extensions_string WGL_EXT_swap_control");
    seams::setWGLExtensions(1, "WGL_ARB_extensions_string");
    startLibrary();
    // Device 1's manager came last and left device 0's swap-control entry points.
    EXPECT_NE(nullptr, _wcgmSwapIntervalEXT);
    EXPECT_NE(nullptr, _wcgmGetSwapIntervalEXT);
    EXPECT_NE(nullptr, _wcgmGetExtensionsStringARB);

    ExtensionManager* manager = managerOf(0);
    seams::replaceFunction(0, "wglSwapIntervalEXT", reinterpret_cast<void*>(&swapInterval));
    seams::hideFunction(0, "wglGetSwapIntervalEXT");
    seams::resetCallCounts();
    EXPECT_FALSE(manager->initialize(WGL_EXT_SWAP_CONTROL));
    EXPECT_EQ(2u, seams::callCount("wglGetProcAddress"));
    EXPECT_EQ(&swapInterval, _wcgmSwapIntervalEXT);
    EXPECT_EQ(nullptr, _wcgmGetSwapIntervalEXT);
    // The set is not touched by a later loading.
    EXPECT_TRUE(manager->isSupported(WGL_EXT_SWAP_CONTROL));

    // A WGL token without functions changes nothing.
    EXPECT_TRUE(manager->initialize(WGL_3DFX_MULTISAMPLE));
    EXPECT_EQ(&swapInterval, _wcgmSwapIntervalEXT);

    // Nor does shut-down.
    contexts_.clear();
    Library::terminate();
    EXPECT_EQ(&swapInterval, _wcgmSwapIntervalEXT);
    EXPECT_NE(nullptr, _wcgmGetExtensionsStringARB);
}

} // namespace
