/*
 * Checks the defaults, setters and copy assignment of two option types with one typed test, then
 * the library's state before any start-up. The last test depends on nothing earlier in the process
 * having left the library running or the WGL entry points loaded.
 */
#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"

#include <gtest/gtest.h>

namespace {

template <class Options>
class InitOptionsTest : public ::testing::Test {};

using OptionKinds = ::testing::Types<ZYR::OGL::Library::InitOptions, ZYR::OGL::ExtensionManager::InitOptions>;
TYPED_TEST_SUITE(InitOptionsTest, OptionKinds);

TYPED_TEST(InitOptionsTest, DefaultsAndSetters)
{
    TypeParam options;
    EXPECT_TRUE(options.throwOnNullContext());
    EXPECT_TRUE(options.flushOnMakeCurrentMacOnly());
    // One flag is changed first and both are read, so a setter that touched the other flag would
    // show.
    options.setThrowOnNullContext(false);
    EXPECT_FALSE(options.throwOnNullContext());
    EXPECT_TRUE(options.flushOnMakeCurrentMacOnly());
    options.setFlushOnMakeCurrentMacOnly(false);
    TypeParam copy;
    copy = options;
    EXPECT_FALSE(copy.throwOnNullContext());
    EXPECT_FALSE(copy.flushOnMakeCurrentMacOnly());
}

TEST(LibraryState, NotInitializedAtLoadAndManagerOptionsAreDefaults)
{
    EXPECT_FALSE(ZYR::OGL::Library::isInitialized());
    EXPECT_TRUE(ZYR::OGL::ExtensionManager::initOptions().throwOnNullContext());
    EXPECT_TRUE(ZYR::OGL::ExtensionManager::initOptions().flushOnMakeCurrentMacOnly());
    // The WGL extension entry points are loaded by managers only.
    EXPECT_EQ(nullptr, _wcgmGetExtensionsStringARB);
    EXPECT_EQ(nullptr, _wcgmSwapIntervalEXT);
}

} // namespace
