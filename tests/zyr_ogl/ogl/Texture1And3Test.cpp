// One- and three-dimensional and array textures on real GL.

#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_ogl/ogl/Texture1.h"
#include "zyr_ogl/ogl/Texture3.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ZYR::OGL::Buffer;
using ZYR::OGL::PixelUnpackParameters;
using ZYR::OGL::Texture;
using ZYR::OGL::Texture1D;
using ZYR::OGL::Texture2DArray;
using ZYR::OGL::Texture3D;
using zyr_test::bytePattern;
using zyr_test::failureText;
using zyr_test::glInteger;
using zyr_test::levelParameter;

using Texture1And3Test = zyr_test::GLContextTest;

TEST_F(Texture1And3Test, MipmapChains)
{
    Texture1D line(Texture::RGBA8, 8, true);
    EXPECT_FALSE(line.isBound());
    // The constructor leaves the texture unbound, and GL answers level queries for the bound
    // texture, so the test binds it itself.
    glBindTexture(GL_TEXTURE_1D, line.objectID());
    // The width halves down to 1. The final 0 is GL's answer for a level that does not exist,
    // which proves that the chain stops there.
    int const lineWidths[] = {8, 4, 2, 1, 0};
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ(lineWidths[level], levelParameter(GL_TEXTURE_1D, level, GL_TEXTURE_WIDTH)) << level;

    Texture3D volume(Texture::RGBA8, 4, 2, 1, true);
    glBindTexture(GL_TEXTURE_3D, volume.objectID());
    // Each dimension halves on its own and stays at 1 once it gets there: 4x2x1 gives 2x1x1 and
    // then 1x1x1.
    int const volumeSizes[][3] = {{4, 2, 1}, {2, 1, 1}, {1, 1, 1}, {0, 0, 0}};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(volumeSizes[level][0], levelParameter(GL_TEXTURE_3D, level, GL_TEXTURE_WIDTH)) << level;
        EXPECT_EQ(volumeSizes[level][1], levelParameter(GL_TEXTURE_3D, level, GL_TEXTURE_HEIGHT)) << level;
        EXPECT_EQ(volumeSizes[level][2], levelParameter(GL_TEXTURE_3D, level, GL_TEXTURE_DEPTH)) << level;
    }
    // GL starts textures with GL_REPEAT, so clamping in the third direction must have been set by
    // the wrapper.
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &wrap);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);

    // Every level of an array keeps its three layers.
    Texture2DArray layers(Texture::RGBA8, 4, 4, 3, true);
    EXPECT_EQ(3u, layers.depth(2));
    glBindTexture(GL_TEXTURE_2D_ARRAY, layers.objectID());
    // Width and height halve, while the layer count stays 3 until the level that no longer exists.
    int const arraySizes[][3] = {{4, 4, 3}, {2, 2, 3}, {1, 1, 3}, {0, 0, 0}};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(arraySizes[level][0], levelParameter(GL_TEXTURE_2D_ARRAY, level, GL_TEXTURE_WIDTH)) << level;
        EXPECT_EQ(arraySizes[level][2], levelParameter(GL_TEXTURE_2D_ARRAY, level, GL_TEXTURE_DEPTH)) << level;
    }
}

TEST_F(Texture1And3Test, LevelByteSizes)
{
    Texture2DArray layers(Texture::RGBA8, 16, 16, 4, false);
    Texture3D volume(Texture::RGBA8, 16, 16, 4, false);
    // At level 1 the array has 8 * 8 texels in 4 layers, with 4 bytes each: 1024. The volume also
    // halves its depth, so 8 * 8 * 2 * 4 gives 512.
    EXPECT_EQ(1024u, layers.pixelDataSize(1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE));
    EXPECT_EQ(512u, volume.pixelDataSize(1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE));
    EXPECT_EQ("pixelDataSize: Unknown type GL_BITMAP",
              failureText([&] { volume.pixelDataSize(0, Texture::FORMAT_RGBA, Texture::BITMAP); }));

    Texture1D line(Texture::RGBA8, 16, false);
    // 16 texels with one luminance component of 2 bytes each.
    EXPECT_EQ(16u * 2u, line.pixelDataSize(0, Texture::FORMAT_LUMINANCE, Texture::HALF_FLOAT));
    EXPECT_EQ("pixelDataSize: Unknown type GL_INT",
              failureText([&] { line.pixelDataSize(0, Texture::FORMAT_RGBA, Texture::INT); }));
}

TEST_F(Texture1And3Test, OneDimensionalTransfers)
{
    Texture1D line(Texture::RGBA8, 16, false);
    glBindTexture(GL_TEXTURE_1D, line.objectID());
    std::vector<std::uint8_t> const data = bytePattern(16 * 4);
    line.subImage(0, 0, 16, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(), PixelUnpackParameters());
    std::vector<std::uint8_t> read(64);
    line.getPixelData(read.data(), 0, GL_RGBA, GL_UNSIGNED_BYTE);
    EXPECT_EQ(data, read);

    // Through pixel buffers; the pack alignment comes back.
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    Buffer source(64, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STATIC_DRAW, data.data());
    // The texture is overwritten with zeros first; otherwise the data from the earlier upload
    // would still be there and hide a buffer upload that did nothing.
    std::vector<std::uint8_t> zero(64, 0);
    line.subImage(0, 0, 16, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, zero.data(), PixelUnpackParameters());
    line.subImage(0, 0, 16, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, &source, 0, PixelUnpackParameters());
    Buffer target(64, Buffer::PIXEL_PACK_BUFFER, Buffer::STREAM_READ, nullptr);
    line.getPixelData(&target, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE);
    EXPECT_EQ(8, glInteger(GL_PACK_ALIGNMENT));
    // getSubData() is called on the bound buffer. The default pack buffer has to be bound again
    // afterwards, because GL takes a client pointer as an offset while a pack buffer is bound.
    target.bind();
    target.getSubData(0, 64, read.data());
    Buffer::bindDefaultPackBuffer();
    EXPECT_EQ(data, read);

    target.bind();
    // The buffer is mapped on purpose: a transfer into a mapped buffer has to be refused, and the
    // pack alignment must still be 8 after that failure.
    ASSERT_NE(nullptr, target.map(GL_READ_ONLY));
    EXPECT_EQ("Pixel Buffer Object cannot be memory mapped during data transfer",
              failureText([&] { line.getPixelData(&target, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE); }));
    EXPECT_EQ(8, glInteger(GL_PACK_ALIGNMENT));
    // Unmapped and unbound again so that the checks below start from normal buffer state.
    target.unmap();
    Buffer::bindDefaultPackBuffer();

    EXPECT_EQ("error subimage width of zero supplied", failureText([&] {
                  line.subImage(0, 0, 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(),
                                PixelUnpackParameters());
              }));
    // Level 0 is 16 texels wide, so 17 is the first width that does not fit.
    EXPECT_EQ("width(17) is greater than width of image (16) ", failureText([&] {
                  line.subImage(0, 0, 17, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(),
                                PixelUnpackParameters());
              }));
    // An offset equal to the buffer size is already refused, since nothing is left to read there:
    // valid offsets in the 64 bytes end at 63.
    EXPECT_EQ("offset(64) is greater than pixel buffer object size64", failureText([&] {
                  line.subImage(0, 0, 1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, &source, 64,
                                PixelUnpackParameters());
              }));
    EXPECT_EQ("error copySubimage width of zero supplied", failureText([&] { line.copyTexSubImage(0, 0, 0, 0, 0); }));
    EXPECT_EQ("a negative texture image mip-map level supplied",
              failureText([&] { line.copyTexSubImage(-1, 0, 0, 0, 1); }));
}

TEST_F(Texture1And3Test, OneDimensionalCopyFromTheReadBuffer)
{
    // Five pixels of row 2 from column 1 on are green, the rest black (the
    // offscreen context draws to 8 by 8 pixels).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // glClear respects the scissor box, so the second clear colours only columns 1 to 5 of row 2.
    glScissor(1, 2, 5, 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    Texture1D line(Texture::RGBA8, 8, false);
    glBindTexture(GL_TEXTURE_1D, line.objectID());
    std::vector<std::uint8_t> zero(32, 0);
    // Gives every texel a known value first, because a texture created without data has undefined
    // contents and the copy covers only part of it.
    line.subImage(0, 0, 8, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, zero.data(), PixelUnpackParameters());
    // Copies to texel 2 from column 1, row 2, with a width of 5: columns 1 to 5 land in texels 2
    // to 6. The differing offsets reveal swapped arguments.
    line.copyTexSubImage(0, 2, 1, 2, 5);
    std::vector<std::uint8_t> read(32);
    line.getPixelData(read.data(), 0, GL_RGBA, GL_UNSIGNED_BYTE);
    // Four bytes per texel with green as the second: for texel 3 the check reads byte 13 and
    // expects 255, for texel 7 byte 29 and expects 0.
    for (int texel = 0; texel < 8; ++texel)
        EXPECT_EQ(texel >= 2 && texel < 7 ? 255 : 0, read[texel * 4 + 1]) << texel;
}

TEST_F(Texture1And3Test, ThreeDimensionalTransfers)
{
    Texture3D volume(Texture::RGBA8, 4, 4, 2, false);
    glBindTexture(GL_TEXTURE_3D, volume.objectID());
    std::vector<std::uint8_t> const data = bytePattern(4 * 4 * 2 * 4);
    volume.subImage(0, 0, 0, 0, 4, 4, 2, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(),
                    PixelUnpackParameters());
    std::vector<std::uint8_t> read(data.size());
    volume.getPixelData(read.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    EXPECT_EQ(data, read);

    // Created as a pack buffer although it is going to be a source. The upload has to accept it
    // and turn it into an unpack buffer, which isUnpackBuffer() confirms afterwards.
    Buffer source(data.size(), Buffer::PIXEL_PACK_BUFFER, Buffer::STATIC_DRAW, data.data());
    // Clears the volume between the two uploads, so that the comparison at the end depends on the
    // data from the buffer.
    std::vector<std::uint8_t> zero(data.size(), 0);
    volume.subImage(0, 0, 0, 0, 4, 4, 2, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, zero.data(),
                    PixelUnpackParameters());
    volume.subImage(0, 0, 0, 0, 4, 4, 2, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, &source, 0,
                    PixelUnpackParameters());
    EXPECT_TRUE(source.isUnpackBuffer());
    // Here too the buffer starts with another target, and getPixelData() has to use it for packing
    // all the same.
    Buffer target(data.size(), Buffer::ARRAY_BUFFER, Buffer::STREAM_READ, nullptr);
    volume.getPixelData(&target, 0, 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    target.bind();
    target.getSubData(0, static_cast<std::int64_t>(read.size()), read.data());
    Buffer::bindDefaultPackBuffer();
    EXPECT_EQ(data, read);

    PixelUnpackParameters const unpack;
    // Uploads from the corner of level 0, so the only thing that varies is the size. In each call
    // below one dimension is wrong and the other two are 1, which ties each message to its
    // dimension.
    auto const upload = [&](std::uint64_t w, std::uint64_t h, std::uint64_t d) {
        volume.subImage(0, 0, 0, 0, w, h, d, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(), unpack);
    };
    EXPECT_EQ("error subimage width  of zero supplied", failureText([&] { upload(0, 1, 1); }));
    EXPECT_EQ("error subimage height of zero supplied", failureText([&] { upload(1, 0, 1); }));
    EXPECT_EQ("error subimage depth  of zero supplied", failureText([&] { upload(1, 1, 0); }));
    // The limits of the 4x4x2 volume are each exceeded by one. The double blanks in the messages
    // are part of the expected text.
    EXPECT_EQ("width(5) is greater than width  of image (4) ", failureText([&] { upload(5, 1, 1); }));
    EXPECT_EQ("height(5) is greater than height of image (4) ", failureText([&] { upload(1, 5, 1); }));
    EXPECT_EQ("depth(3) is greater than depth  of image (2) ", failureText([&] { upload(1, 1, 3); }));
    EXPECT_EQ("COLOR_INDEX not allowed here!", failureText([&] {
                  volume.getPixelData(read.data(), 0, Texture::FORMAT_COLOR_INDEX, Texture::UNSIGNED_BYTE, 4);
              }));
    // The last two arguments are width and height. There is no depth, because a copy from the read
    // buffer fills a single slice.
    EXPECT_EQ("error copySubimage height of zero supplied",
              failureText([&] { volume.copyTexSubImage(0, 0, 0, 0, 0, 0, 1, 0); }));
    EXPECT_EQ("width(5) is greater than width of image (4) ",
              failureText([&] { volume.copyTexSubImage(0, 0, 0, 0, 0, 0, 5, 1); }));
}

TEST_F(Texture1And3Test, TheFillingConstructorLeavesTheUnpackStateAsItWas)
{
    // Both settings would spoil the upload if they were in force: an alignment of 8 expects rows
    // of 9 bytes to be padded to 16, and two skipped rows would shift the start. The constructor
    // has to use the description it is given and then put these values back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    // Rows of 3 RGB bytes: 9 bytes per image row, read with alignment 1.
    std::vector<std::uint8_t> const data = bytePattern(3 * 3 * 2 * 3);
    PixelUnpackParameters unpack;
    Texture3D volume(Texture::RGB8, 0, 3, 3, 2, Texture::FORMAT_RGB, Texture::UNSIGNED_BYTE, data.data(), unpack);
    EXPECT_EQ(8, glInteger(GL_UNPACK_ALIGNMENT));
    EXPECT_EQ(2, glInteger(GL_UNPACK_SKIP_ROWS));
    EXPECT_EQ(3u, volume.width(0));
    glBindTexture(GL_TEXTURE_3D, volume.objectID());
    std::vector<std::uint8_t> read(data.size());
    // The last argument is 1 for the same reason as in the upload: with an alignment of 4, each
    // row of 9 bytes would take up 12 and the 54 bytes of the vector would not be enough.
    volume.getPixelData(read.data(), 0, Texture::FORMAT_RGB, Texture::UNSIGNED_BYTE, 1);
    EXPECT_EQ(data, read);
}

} // namespace
