// The state record: GL's initial values, sized by the context, and the
// current colour read from GL.

#include "zyr_ogl/ogl/StateObject.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ZYR::float4;
using ZYR::OGL::StateObject_2_0;
using zyr_test::failureText;

using StateObjectTest = zyr_test::GLContextTest;

// Exact comparison is fine here: the values used, such as 0.25 and 0.5, have exact float
// representations. A failure prints the index of the component.
void expectFloat4(float4 const& expected, float4 const& actual)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], actual[i]) << i;
}

TEST_F(StateObjectTest, InitialValuesSizedByTheContext)
{
    StateObject_2_0 const state;
    // The number of texture coordinate sets depends on the driver, so it is asked for, not
    // assumed. It must not be 0, since sets - 1 serves as an index below and would wrap around.
    std::uint64_t const sets = static_cast<std::uint64_t>(zyr_test::glInteger(GL_MAX_TEXTURE_COORDS));
    ASSERT_GT(sets, 0u);
    EXPECT_EQ(sets, state.maxTextureCoords());
    expectFloat4({1, 1, 1, 1}, state.currentColor());
    expectFloat4({0, 0, 0, 1}, state.currentSecondaryColor());
    EXPECT_EQ(1.0f, state.currentIndex());
    EXPECT_EQ(1.0f, state.currentNormal().z);
    EXPECT_EQ(0.0f, state.currentFogCoord());
    expectFloat4({0, 0, 0, 1}, state.currentRasterPosition());
    EXPECT_EQ(0.0f, state.currentRasterDistance());
    expectFloat4({1, 1, 1, 1}, state.currentRasterColor());
    EXPECT_EQ(1.0f, state.currentRasterIndex());
    EXPECT_TRUE(state.currentRasterPositionValid());
    EXPECT_TRUE(state.edgeFlag());
    EXPECT_EQ(0u, state.activeTexture());
    // The last valid index is read here; the number of sets itself is the first index that has to
    // be refused.
    expectFloat4({0, 0, 0, 1}, state.currentTextureCoords(sets - 1));
    expectFloat4({0, 0, 0, 1}, state.currentRasterTextureCoords(sets - 1));
    EXPECT_EQ("iTexture < maxTextureCoords()", failureText([&] { state.currentTextureCoords(sets); }));
    EXPECT_EQ("iTexture < maxTextureCoords()", failureText([&] { state.currentRasterTextureCoords(sets); }));
}

TEST_F(StateObjectTest, CurrentStateReadsOnlyTheColour)
{
    // All three GL values are moved away from their initial state, but only the colour may show up
    // in the record. The normal and the texture coordinates are expected to keep their initial
    // values.
    glColor4f(0.5f, 0.25f, 0, 1);
    glNormal3f(1, 0, 0);
    glTexCoord4f(0.5f, 0.5f, 0.5f, 0.5f);
    StateObject_2_0 const state = StateObject_2_0::CurrentState();
    expectFloat4({0.5f, 0.25f, 0, 1}, state.currentColor());
    EXPECT_EQ(1.0f, state.currentNormal().z);
    expectFloat4({0, 0, 0, 1}, state.currentTextureCoords(0));
    EXPECT_EQ(0u, state.activeTexture());
}

TEST_F(StateObjectTest, CopiesAreDeep)
{
    // Held by pointer so that the original can be destroyed in the middle of the test; copies that
    // shared its storage would then read freed memory.
    auto original = std::make_unique<StateObject_2_0>(StateObject_2_0::CurrentState());
    StateObject_2_0 copy(*original);
    // Constructed first and assigned afterwards, so the assignment has to replace contents that
    // are already there.
    StateObject_2_0 assigned;
    assigned = *original;
    // Has to be read before reset(), while the original still exists.
    std::uint64_t const last = original->maxTextureCoords() - 1;
    original.reset();
    expectFloat4({0, 0, 0, 1}, copy.currentTextureCoords(last));
    expectFloat4({0, 0, 0, 1}, assigned.currentRasterTextureCoords(last));
}

} // namespace
