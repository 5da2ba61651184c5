// The filtering queries of ExtensionManager and their render test: whether a
// floating-point texture filters linearly cannot be read from any driver
// string.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/Framebuffer.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/TextureUnit.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"

#include "zyr_core/Memory.h"

#include <windows.h>

#include <GL/gl.h>

#include <vector>

namespace ZYR::OGL {

namespace {

// Renders a texture of format whose left half is white and right half black,
// magnified two times with linear filtering into an 8-bit target, and looks
// for a red value between black and white in the first row. Runs on a
// context of its own that shares with the current one; the caller's current
// context is back on every exit.
bool testLinearFiltering(ExtensionManager const& manager, Texture::InternalFormat format)
{
    if (!manager.supportsRenderToTexture())
        return false;
    ScopedContextWrapper const restore;
    ContextWrapped const host;
    ContextOffscreen const offscreen(&host);
    offscreen.makeCurrent();

    Texture2D source(format, 16, 16, false, nullptr);
    Framebuffer framebuffer;
    framebuffer.bind();
    framebuffer.attach(&source, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glViewport(0, 0, 16, 16);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glColor4f(1, 1, 1, 1);
    glVertex2f(0, 0);
    glVertex2f(0, 1);
    glVertex2f(0.5f, 1);
    glVertex2f(0.5f, 0);
    glEnd();

    Texture2D target(Texture::RGBA8, 32, 32, false, nullptr);
    framebuffer.attach(&target, 0, 0);
    glViewport(0, 0, 32, 32);
    glClear(GL_COLOR_BUFFER_BIT);
    TextureState::setActiveTextureUnit(0);
    TextureUnit::Unit(0)->bind(&source);
    TextureUnit::Unit(0)->enable2D();
    source.setFilter(Texture::LINEAR, Texture::LINEAR);
    glBegin(GL_QUADS);
    glColor4f(1, 1, 1, 1);
    float const corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (auto const& corner : corners) {
        glTexCoord2f(corner[0], corner[1]);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
    framebuffer.detach(&target, 0);
    TextureUnit::Unit(0)->disable2D();
    TextureUnit::Unit(0)->bind(&target);

    std::vector<unsigned char, ZYRAllocator<unsigned char>> pixels(32 * 32 * 3);
    target.getPixelData(pixels.data(), 0, Texture::FORMAT_RGB, Texture::UNSIGNED_BYTE, 1);
    for (std::size_t pixel = 0; pixel < 32; ++pixel) {
        unsigned char const red = pixels[pixel * 3];
        if (red != 0 && red != 255)
            return true;
    }
    return false;
}

// The answer of a cache pair, from test on the first question; a test that
// throws counts as no, and is not repeated either. Threads that ask first
// together wait for the one test.
template <class Test>
bool rememberedAnswer(bool& tested, bool& supported, Test&& test)
{
    internal::CreationLock const lock;
    if (!tested) {
        try {
            supported = test();
        } catch (...) {
            supported = false;
        }
        tested = true;
    }
    return supported;
}

} // namespace

bool ExtensionManager::supportsHalfFiltering()
{
    if (!isSupported(GL_EXT_GPU_SHADER4))
        return false;
    if (eVendor_ == VENDOR_NVIDIA)
        return true;
    if (eVendor_ == VENDOR_ATI && isSupported(OPEN_GL_3_0))
        return true;
    return rememberedAnswer(isHalfFilteringTested_, isHalfFilteringSupported_, [this] { return testHalfFiltering(); });
}

bool ExtensionManager::supportsFloatFiltering()
{
    if (eVendor_ == VENDOR_NVIDIA)
        return isSupported(GL_EXT_GPU_SHADER4);
    if (eVendor_ == VENDOR_ATI && isSupported(OPEN_GL_3_0))
        return true;
    return rememberedAnswer(isFloatFilteringTested_, isFloatFilteringSupported_,
                            [this] { return testFloatFiltering(); });
}

bool ExtensionManager::testHalfFiltering()
{
    return supports16BitFloat() && testLinearFiltering(*this, Texture::RGBA16F);
}

bool ExtensionManager::testFloatFiltering()
{
    return supportsFloatingPointTextures() && testLinearFiltering(*this, Texture::RGBA32F);
}

} // namespace ZYR::OGL
