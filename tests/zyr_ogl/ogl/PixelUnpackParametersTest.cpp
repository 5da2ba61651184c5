// The unpack description as a value and as GL state.

#include "zyr_ogl/ogl/PixelUnpackParameters.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using ZYR::OGL::PixelUnpackParameters;
using zyr_test::failureText;
using zyr_test::glInteger;

// Runs as a plain TEST, without the context fixture: until apply() is called the description is
// just a value with getters and setters.
TEST(PixelUnpackParameters, DefaultsAndSetters)
{
    PixelUnpackParameters unpack;
    EXPECT_FALSE(unpack.swapBytes());
    EXPECT_FALSE(unpack.isFirstLSB());
    EXPECT_EQ(0u, unpack.rowLength());
    EXPECT_EQ(0u, unpack.imageHeight());
    EXPECT_EQ(0u, unpack.skipPixels());
    EXPECT_EQ(0u, unpack.skipRows());
    EXPECT_EQ(0u, unpack.skipImages());
    EXPECT_EQ(PixelUnpackParameters::ALIGNMENT_1, unpack.alignment());

    unpack.enableSwapBytes();
    unpack.makeFirstLSB();
    // The numbers 1 to 5 all differ, so a setter that writes a neighbour's field, or a copy that
    // mixes up two fields, fails a check.
    unpack.setRowLength(1);
    unpack.setImageHeight(2);
    unpack.setSkipPixels(3);
    unpack.setSkipRows(4);
    unpack.setSkipImages(5);
    PixelUnpackParameters const copy = unpack;
    EXPECT_TRUE(copy.swapBytes());
    EXPECT_TRUE(copy.isFirstLSB());
    EXPECT_EQ(1u, copy.rowLength());
    EXPECT_EQ(2u, copy.imageHeight());
    EXPECT_EQ(3u, copy.skipPixels());
    EXPECT_EQ(4u, copy.skipRows());
    EXPECT_EQ(5u, copy.skipImages());
    // Clearing is tested after setting because both flags start out false; on a fresh object a
    // setter that did nothing would pass as well.
    unpack.disableSwapBytes();
    unpack.makeFirstMSB();
    EXPECT_FALSE(unpack.swapBytes());
    EXPECT_FALSE(unpack.isFirstLSB());
}

TEST(PixelUnpackParameters, AlignmentByByteCount)
{
    struct Case {
        unsigned bytes;
        PixelUnpackParameters::teAlignment alignment;
    } const cases[] = {{1, PixelUnpackParameters::ALIGNMENT_1},
                       {2, PixelUnpackParameters::ALIGNMENT_2},
                       {4, PixelUnpackParameters::ALIGNMENT_4},
                       {8, PixelUnpackParameters::ALIGNMENT_8}};
    PixelUnpackParameters unpack;
    for (Case const& c : cases) {
        // The unsigned argument picks the overload that translates a byte count into the
        // enumerator, for example 4 into ALIGNMENT_4.
        unpack.setAlignment(c.bytes);
        EXPECT_EQ(c.alignment, unpack.alignment()) << c.bytes;
    }
    // One count below, one between and one above the accepted values 1, 2, 4 and 8.
    for (unsigned bytes : {0u, 3u, 16u}) {
        EXPECT_EQ("!\"Unsupported aligment in PixelUnpackParameters::setAlignment!\"",
                  failureText([&] { unpack.setAlignment(bytes); }));
        // The loop above ended with 8, so a refused count has to leave the earlier alignment in
        // place.
        EXPECT_EQ(PixelUnpackParameters::ALIGNMENT_8, unpack.alignment());
    }
}

using PixelUnpackParametersGL = zyr_test::GLContextTest;

// The order matters: the expected values in ApplyWritesEveryParameter are matched to these names
// by index, with the alignment last.
GLenum const unpackParameters[] = {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST,    GL_UNPACK_ROW_LENGTH,
                                   GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS,    GL_UNPACK_IMAGE_HEIGHT,
                                   GL_UNPACK_SKIP_IMAGES, GL_UNPACK_ALIGNMENT};

// GL accepts only 1, 2, 4 or 8 as an alignment, so that parameter gets 4 whatever the value is; a
// value such as 3 would raise a GL error and change nothing.
void setEvery(GLint value)
{
    for (GLenum pname : unpackParameters)
        glPixelStorei(pname, pname == GL_UNPACK_ALIGNMENT ? 4 : value);
}

TEST_F(PixelUnpackParametersGL, ApplyWritesEveryParameter)
{
    // Starts from values that differ from the defaults of the description, so the zeros and the
    // alignment of 1 read back below can only come from apply().
    setEvery(1);
    PixelUnpackParameters().apply();
    for (GLenum pname : unpackParameters)
        EXPECT_EQ(pname == GL_UNPACK_ALIGNMENT ? 1 : 0, glInteger(pname)) << std::hex << pname;

    PixelUnpackParameters unpack;
    unpack.enableSwapBytes();
    unpack.makeFirstLSB();
    unpack.setRowLength(5);
    unpack.setSkipPixels(6);
    unpack.setSkipRows(7);
    unpack.setImageHeight(8);
    unpack.setSkipImages(9);
    unpack.setAlignment(4u);
    unpack.apply();
    // Listed in the order of unpackParameters, not in the order of the setter calls: skip pixels
    // (6) and skip rows (7) come before image height (8).
    GLint const expected[] = {1, 1, 5, 6, 7, 8, 9, 4};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], glInteger(unpackParameters[i])) << std::hex << unpackParameters[i];
}

TEST_F(PixelUnpackParametersGL, AnUnknownAlignmentIsFoundAfterTheOtherParameters)
{
    setEvery(1);
    // An alignment of 2 is neither the 4 from setEvery() nor the default 1, so reading 2 at the
    // end proves that apply() never wrote it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    PixelUnpackParameters unpack;
    // The enum overload takes the value 7 without complaint; the error comes up only in apply(),
    // when the value has to be translated for GL.
    unpack.setAlignment(static_cast<PixelUnpackParameters::teAlignment>(7));
    EXPECT_EQ("Enum value not recognized", failureText([&] { unpack.apply(); }));
    // A failing apply() is not undone: the other seven parameters already hold the new zeros while
    // the alignment keeps its old value.
    for (GLenum pname : unpackParameters)
        EXPECT_EQ(pname == GL_UNPACK_ALIGNMENT ? 2 : 0, glInteger(pname)) << std::hex << pname;
}

// A device of OpenGL 1.1 without 3-D textures: the driver knows no image
// height, so apply() leaves it alone.
class NoTexture3DDevice : public zyr_test::GLContextTest {
protected:
    // Both strings are needed, since 3-D textures come either with OpenGL 1.2 or through an
    // extension; here the version is too low and the extension list names something else.
    void prepareDevice() override
    {
        ZYR::platform::testing::setGLString(0, GL_VERSION, "1.1 Mesa");
        ZYR::platform::testing::setGLString(0, GL_EXTENSIONS, "GL_ARB_multitexture");
    }
};

TEST_F(NoTexture3DDevice, ApplyLeavesTheImageParametersAlone)
{
    // The value 3 survives in the two image parameters, while skip rows and alignment change,
    // which shows that the rest of apply() still runs.
    setEvery(3);
    PixelUnpackParameters().apply();
    EXPECT_EQ(3, glInteger(GL_UNPACK_IMAGE_HEIGHT));
    EXPECT_EQ(3, glInteger(GL_UNPACK_SKIP_IMAGES));
    EXPECT_EQ(0, glInteger(GL_UNPACK_SKIP_ROWS));
    EXPECT_EQ(1, glInteger(GL_UNPACK_ALIGNMENT));
}

} // namespace
