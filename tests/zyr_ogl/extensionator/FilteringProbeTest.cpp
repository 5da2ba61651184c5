// Whether floating-point textures filter linearly: the vendor rules, the
// render test on llvmpipe, and its cached failures.

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "../ogl/ContextTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <string>

namespace {

using ZYR::OGL::ContextOffscreen;
using ZYR::OGL::ExtensionManager;
namespace seams = ZYR::platform::testing;

// Each run of the render test makes one offscreen context, so one hidden
// window: the count of windows made tells whether a query ran the test.
unsigned windowsMade()
{
    return seams::callCount("CreateWindowExA");
}

// One device: its strings, and what the two queries answer.
struct Device {
    char const* vendor;
    char const* version;  // null: the driver's
    char const* extensions;
    bool half;
    bool halfProbes;
    bool floats;
    bool floatProbes;
};

class FilteringProbeTest : public zyr_test::LibraryTest {
protected:
    // Starts the library on a device with these strings, with an offscreen
    // context of it current.
    void start(Device const& device)
    {
        seams::reset();
        seams::setGLString(0, GL_VENDOR, device.vendor);
        if (device.version != nullptr)
            seams::setGLString(0, GL_VERSION, device.version);
        if (device.extensions != nullptr)
            seams::setGLString(0, GL_EXTENSIONS, device.extensions);
        startLibrary();
        context_ = std::make_unique<ContextOffscreen>();
        context_->makeCurrent();
    }
    void stop()
    {
        wglMakeCurrent(nullptr, nullptr);
        context_.reset();
        ZYR::OGL::Library::terminate();
    }
    void TearDown() override
    {
        if (context_)
            stop();
        LibraryTest::TearDown();
    }

    std::unique_ptr<ContextOffscreen> context_;
};

// The extensions the render test needs on a device whose strings we write.
std::string const floatTextures = "GL_ARB_texture_float GL_ARB_half_float_pixel GL_EXT_framebuffer_object "
                                  "GL_ARB_multitexture GL_ARB_texture_non_power_of_two";
std::string const withShader4 = floatTextures + " GL_EXT_gpu_shader4";

TEST_F(FilteringProbeTest, VendorRulesAnswerWithoutTheRenderTest)
{
    Device const devices[] = {
        {"NVIDIA Corporation", nullptr, withShader4.c_str(), true, false, true, false},
        {"NVIDIA Corporation", nullptr, floatTextures.c_str(), false, false, false, false},
        {"ATI Technologies Inc.", "3.0 ATI", floatTextures.c_str(), false, false, true, false},
        {"ATI Technologies Inc.", "3.0 ATI", withShader4.c_str(), true, false, true, false},
        {"ATI Technologies Inc.", "2.1 ATI", withShader4.c_str(), true, true, true, true},
        {"Intel", nullptr, floatTextures.c_str(), false, false, true, true},
        {"Mesa", nullptr, withShader4.c_str(), true, true, true, true},
    };
    for (Device const& device : devices) {
        SCOPED_TRACE(std::string(device.vendor) + " / " + (device.version ? device.version : "driver's version") +
                     " / " + device.extensions);
        start(device);
        ExtensionManager* const manager = ExtensionManager::Instance();
        unsigned const before = windowsMade();
        EXPECT_EQ(device.half, manager->supportsHalfFiltering());
        EXPECT_EQ(device.halfProbes ? 1u : 0u, windowsMade() - before);
        unsigned const between = windowsMade();
        EXPECT_EQ(device.floats, manager->supportsFloatFiltering());
        EXPECT_EQ(device.floatProbes ? 1u : 0u, windowsMade() - between);
        // The answers stay, and no test runs again.
        unsigned const after = windowsMade();
        EXPECT_EQ(device.half, manager->supportsHalfFiltering());
        EXPECT_EQ(device.floats, manager->supportsFloatFiltering());
        EXPECT_EQ(after, windowsMade());
        stop();
    }
}

TEST_F(FilteringProbeTest, TheRenderTestLeavesTheCallersContextCurrent)
{
    start({"Mesa", nullptr, nullptr, true, true, true, true});
    HGLRC const current = wglGetCurrentContext();
    HDC const dc = wglGetCurrentDC();
    ExtensionManager* const manager = ExtensionManager::Instance();
    ASSERT_TRUE(manager->supportsFloatingPointTextures());
    EXPECT_TRUE(manager->supportsFloatFiltering());
    EXPECT_EQ(current, wglGetCurrentContext());
    EXPECT_EQ(dc, wglGetCurrentDC());
}

TEST_F(FilteringProbeTest, AFailedRenderTestIsRememberedAsNo)
{
    // Float textures but no framebuffer objects: the test throws, which
    // counts as no.
    start({"Mesa", nullptr, "GL_ARB_texture_float GL_ARB_multitexture GL_ARB_texture_non_power_of_two", false,
           false, false, true});
    ExtensionManager* const manager = ExtensionManager::Instance();
    HGLRC const current = wglGetCurrentContext();
    HDC const dc = wglGetCurrentDC();
    unsigned const before = windowsMade();
    EXPECT_FALSE(manager->supportsFloatFiltering());
    EXPECT_EQ(1u, windowsMade() - before);
    // The failed test put the caller's context back too.
    EXPECT_EQ(current, wglGetCurrentContext());
    EXPECT_EQ(dc, wglGetCurrentDC());
    EXPECT_FALSE(manager->supportsFloatFiltering());
    EXPECT_EQ(1u, windowsMade() - before);
}

// A driver whose linear filter samples like the nearest one: glTexParameteri
// turns GL_LINEAR into GL_NEAREST.
void APIENTRY nearestTexParameteri(GLenum target, GLenum pname, GLint param)
{
    glTexParameterf(target, pname, static_cast<GLfloat>(param == GL_LINEAR ? GL_NEAREST : param));
}

TEST_F(FilteringProbeTest, NearestFilteringFindsOnlyBlackAndWhite)
{
    start({"Mesa", nullptr, withShader4.c_str(), false, true, false, true});
    seams::replaceFunction(seams::kAllDevices, "glTexParameteri", reinterpret_cast<void*>(&nearestTexParameteri));
    ExtensionManager* const manager = ExtensionManager::Instance();
    EXPECT_FALSE(manager->supportsHalfFiltering());
    EXPECT_FALSE(manager->supportsFloatFiltering());
}

TEST_F(FilteringProbeTest, WithoutRenderToTextureNothingIsTested)
{
    seams::reset();
    seams::setWGLExtensions(0, "WGL_ARB_extensions_string WGL_ARB_pixel_format WGL_ARB_pbuffer");
    startLibrary();
    context_ = std::make_unique<ContextOffscreen>();
    context_->makeCurrent();
    ExtensionManager* const manager = ExtensionManager::Instance();
    ASSERT_FALSE(manager->supportsRenderToTexture());
    unsigned const before = windowsMade();
    EXPECT_FALSE(manager->supportsFloatFiltering());
    EXPECT_EQ(before, windowsMade());
}

} // namespace
