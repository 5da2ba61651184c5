/*
 * Checks the owning pointer vector AutoVector and the list of texture units behind
 * TextureUnit::Unit. The vector tests count live elements, so a leak or an early delete shows as a
 * number. The unit tests begin before the library has started and set up the display devices
 * first, then start the library, then make contexts. Unit numbers are held against both the length
 * of the list and the limit of the current context's device.
 */
#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/AutoVector.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/TextureUnit.h"

#include "ContextTestSupport.h"


#include <gtest/gtest.h>

namespace {

using ZYR::OGL::AutoVector;
using ZYR::OGL::ContextOffscreen;
using ZYR::OGL::ExtensionManager;
using ZYR::OGL::TextureUnit;
using zyr_test::failureText;
namespace seams = ZYR::platform::testing;

using TextureUnitTest = zyr_test::LibraryTest;

// The tests share this counter, so each has to bring it back to 0 for the numbers of the next to
// hold.
struct Counted {
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

Counted* newCounted()
{
    return new (ZYR::MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) Counted();
}

TEST(AutoVector, OwnsItsElements)
{
    {
        AutoVector<Counted> units;
        units.push_back(newCounted());
        // A null element takes a slot but is no object: three slots, two alive, and clear has to
        // cope with it.
        units.push_back(nullptr);
        units.push_back(newCounted());
        EXPECT_EQ(2, Counted::alive);
        units.clear();
        EXPECT_EQ(0, Counted::alive);
        EXPECT_EQ(0u, units.size());
        // Left in place so that the destructor has something to delete.
        units.push_back(newCounted());
    }
    EXPECT_EQ(0, Counted::alive);
}

TEST(AutoVector, GrowsButNeverShrinks)
{
    AutoVector<Counted> units;
    units.push_back(newCounted());
    units.resize(3, nullptr);
    EXPECT_EQ(3u, units.size());
    EXPECT_EQ(nullptr, units[2]);
    EXPECT_EQ("!\"Resize to smaller size is not supported!\"", failureText([&] { units.resize(2); }));
    EXPECT_EQ(3u, units.size());
    EXPECT_EQ(1, Counted::alive);
}

TEST(AutoVector, SwapExchangesWithoutDeleting)
{
    AutoVector<Counted> first;
    AutoVector<Counted> second;
    first.push_back(newCounted());
    // Remembered before the swap, because first is empty afterwards.
    Counted* const element = first[0];
    first.swap(second);
    EXPECT_EQ(0u, first.size());
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(element, second[0]);
    EXPECT_EQ(1, Counted::alive);
}

TEST_F(TextureUnitTest, UnitBeforeStartUpIsRefused)
{
    EXPECT_EQ("isInitialized()", failureText([] { TextureUnit::Unit(0); }));
}

TEST_F(TextureUnitTest, ListLifecycleRefusesRepeats)
{
    TextureUnit::initialize();
    // The expected texts are the failed conditions: a second initialize finds the list there, a
    // second terminate finds it gone.
    EXPECT_EQ("!pavUnits_", failureText([] { TextureUnit::initialize(); }));
    TextureUnit::terminate();
    EXPECT_EQ("pavUnits_", failureText([] { TextureUnit::terminate(); }));
    EXPECT_EQ("isInitialized()", failureText([] { TextureUnit::Unit(0); }));
}

TEST_F(TextureUnitTest, UnitsAreCheckedAgainstTheCurrentDevice)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
                                                                        DISPLAY_DEVICE_PRIMARY_DEVICE),
                              seams::makeDisplayDevice(1, 0, 1920, 0)});
    // Device 0 offers 12 units and device 1 offers 20, so units 12 to 19 are valid on the second
    // only.
    seams::setGLInteger(0, 0x8872 /* GL_MAX_TEXTURE_IMAGE_UNITS */, 12);
    seams::setGLInteger(1, 0x8872, 20);
    startLibrary();

    DISPLAY_DEVICEA first, second;
    ZYR::OGL::Context::displayDevice(0, first);
    ZYR::OGL::Context::displayDevice(1, second);
    ContextOffscreen const small(first);
    ContextOffscreen const large(second);

    // The list is sized for the largest device.
    large.makeCurrent();
    ASSERT_EQ(20u, ExtensionManager::Instance()->numberOfTextureUnits());
    TextureUnit* const unit = TextureUnit::Unit(19);
    EXPECT_NE(nullptr, unit);
    EXPECT_EQ(unit, TextureUnit::Unit(19));
    EXPECT_NE(TextureUnit::Unit(0), unit);
    EXPECT_EQ("unit < ExtensionManager::Instance()->numberOfTextureUnits()",
              failureText([] { TextureUnit::Unit(20); }));

    // On the smaller device the higher units are refused.
    small.makeCurrent();
    EXPECT_NE(nullptr, TextureUnit::Unit(11));
    EXPECT_EQ("unit < ExtensionManager::Instance()->numberOfTextureUnits()",
              failureText([] { TextureUnit::Unit(12); }));

    // Without a current context the null manager answers one unit.
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_NE(nullptr, TextureUnit::Unit(0));
}

TEST_F(TextureUnitTest, NoDeviceMeansNoUnits)
{
    seams::setDisplayDevices({});
    startLibrary();
    // The limit of the null manager would let unit 0 pass; it is the empty list that refuses it.
    EXPECT_EQ("unit < (*pavUnits_).size()", failureText([] { TextureUnit::Unit(0); }));
}

} // namespace
