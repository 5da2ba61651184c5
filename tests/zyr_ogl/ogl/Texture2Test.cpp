// Two-dimensional textures on real GL: allocation, binding, transfers
// through client memory and pixel buffer objects, and the refusals.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_ogl/ogl/Texture1.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/Texture3.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using ZYR::OGL::Buffer;
using ZYR::OGL::PixelUnpackParameters;
using ZYR::OGL::Texture;
using ZYR::OGL::Texture1D;
using ZYR::OGL::Texture1DArray;
using ZYR::OGL::Texture2D;
using ZYR::OGL::Texture2DArray;
using ZYR::OGL::Texture3D;
using ZYR::OGL::TextureRECT;
using zyr_test::bytePattern;
using zyr_test::failureText;
using zyr_test::glInteger;
using zyr_test::levelParameter;

using Texture2Test = zyr_test::GLContextTest;

// The constructor has to bind its own name to define the images, so a foreign name is bound first:
// an unchanged binding afterwards shows that the constructor put it back. A nonzero name is
// needed, since a constructor that ended by binding 0 would pass unnoticed if nothing had been
// bound before.
TEST_F(Texture2Test, AllocatesTheMipmapChainAndLeavesTheBindingAsItWas)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    Texture2D texture(Texture::RGBA8, 8, 2, true, nullptr);
    EXPECT_NE(0u, texture.objectID());
    EXPECT_FALSE(texture.isBound());
    EXPECT_EQ(other, texture.getBoundID());

    // The constructor left the foreign texture bound, and the level queries name only a target, so
    // the texture has to be bound by hand before its levels can be read.
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    // Each level halves both sides and stops at 1: 8x2, 4x1, 2x1, 1x1. The height is already 1 at
    // level 1 and stays there while the width goes on shrinking. Level 4 is past the end of the
    // chain, and GL reports 0 for an image that was not defined.
    int const widths[] = {8, 4, 2, 1, 0};
    int const heights[] = {2, 1, 1, 1, 0};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(widths[level], levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH)) << level;
        EXPECT_EQ(heights[level], levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT)) << level;
    }
    EXPECT_EQ(GL_RGBA8, levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT));
    GLint value = 0;
    // A new GL texture starts with a mipmapping minification filter and with GL_REPEAT, so these
    // two values can only come from parameters the constructor sets itself.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(GL_NEAREST, value);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, value);

    // Same size with the mipmap flag off: only level 0 exists, so the width of level 1 reads 0
    // instead of 4.
    Texture2D single(Texture::RGBA8, 8, 2, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, single.objectID());
    EXPECT_EQ(8, levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH));
    EXPECT_EQ(0, levelParameter(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH));
    glDeleteTextures(1, &other);
}

TEST_F(Texture2Test, DeletesItsName)
{
    GLuint name = 0;
    {
        // The inner scope runs the destructor before the second query, and the name is kept
        // outside it because the object can no longer be asked. glIsTexture is true only for a
        // name that has been bound at least once, so a name that was merely generated would fail
        // here.
        Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
        name = texture.objectID();
        EXPECT_EQ(GL_TRUE, glIsTexture(name));
    }
    EXPECT_EQ(GL_FALSE, glIsTexture(name));
}

TEST_F(Texture2Test, RoundTripThroughClientMemory)
{
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    std::vector<std::uint8_t> const upload = bytePattern(16 * 4);
    texture.subImage(0, 0, 0, 4, 4, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, upload.data(),
                     PixelUnpackParameters());
    std::vector<std::uint8_t> read(texture.pixelDataSize(0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE));
    // getPixelData gets a bare pointer and no length, so a size below 4 * 4 * 4 = 64 would let the
    // read-back write past the vector. The assertion therefore stops the test before the transfer.
    ASSERT_EQ(64u, read.size());
    texture.getPixelData(read.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    EXPECT_EQ(upload, read);

    // A part of the image, with rows of three bytes (alignment 1).
    std::uint8_t const red[] = {10, 20, 30, 40, 50, 60};
    texture.subImage(0, 1, 2, 2, 1, Texture::FORMAT_RGB, Texture::UNSIGNED_BYTE, red, PixelUnpackParameters());
    // RGB rows of four texels take 12 bytes, and with a pack alignment of 1 no padding is added,
    // so 4 * 4 * 3 = 48 bytes hold the image.
    std::vector<std::uint8_t> rgb(4 * 4 * 3);
    texture.getPixelData(rgb.data(), 0, Texture::FORMAT_RGB, Texture::UNSIGNED_BYTE, 1);
    // Byte position of texel (1, 2), where the part was written: two full rows and one texel are 9
    // texels, times 3 bytes is 27. The six uploaded bytes are thus expected at 27 to 32.
    std::size_t const at = (2 * 4 + 1) * 3;
    EXPECT_EQ(std::vector<std::uint8_t>(red, red + 6),
              std::vector<std::uint8_t>(rgb.begin() + at, rgb.begin() + at + 6));
}

TEST_F(Texture2Test, RoundTripThroughPixelBuffers)
{
    std::vector<std::uint8_t> const upload = bytePattern(16 * 4);
    // The pixels start at byte 8 of a 72-byte buffer, so an upload that ignored the offset would
    // read the wrong bytes and fail the final comparison.
    Buffer source(64 + 8, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STATIC_DRAW, nullptr);
    source.bind();
    source.subData(8, 64, upload.data());
    // While an unpack buffer is bound, GL takes upload pointers as offsets into it. The default is
    // restored so that creating the texture does not refer to this buffer.
    Buffer::bindDefaultUnpackBuffer();

    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    texture.subImage(0, 0, 0, 4, 4, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, &source, 8,
                     PixelUnpackParameters());
    // The transfer has to bind the source buffer for itself and release it again, or later uploads
    // from client memory would be read as buffer offsets.
    EXPECT_EQ(0, glInteger(GL_PIXEL_UNPACK_BUFFER_BINDING));

    // The read-back converts an unpack buffer to a pack buffer.
    Buffer target(64, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STREAM_READ, nullptr);
    texture.getPixelData(&target, 0, 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    // The object itself changes its type during the read-back, which is why it is released through
    // the pack target below although it was created for unpacking.
    EXPECT_TRUE(target.isPackBuffer());
    EXPECT_EQ(0, glInteger(GL_PIXEL_PACK_BUFFER_BINDING));

    target.bind();
    std::vector<std::uint8_t> read(64);
    target.getSubData(0, 64, read.data());
    Buffer::bindDefaultPackBuffer();
    EXPECT_EQ(upload, read);
}

TEST_F(Texture2Test, CopiesFromTheReadBuffer)
{
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    texture.copyTexSubImage(0, 0, 0, 0, 0, 4, 4);
    std::vector<std::uint8_t> read(64);
    texture.getPixelData(read.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    // The clear colour is opaque red, so the first texel starts 255, 0. Index 63 is the alpha of
    // the last of the 16 texels, which shows that the copy reached the far corner.
    EXPECT_EQ(255, read[0]);
    EXPECT_EQ(0, read[1]);
    EXPECT_EQ(255, read[63]);
}

TEST_F(Texture2Test, TransfersLeaveThePixelStoreAsItWas)
{
    // These values differ from the GL defaults of 4, 0 and 4, so a transfer that reset the state
    // to defaults instead of restoring it would be noticed. A row length of 3 is also too short
    // for rows of four texels, so using the caller's state by mistake would garble the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    PixelUnpackParameters unpack;
    // Rows of 4 texels at 4 bytes are 16 bytes, already a multiple of 8. The alignment adds no
    // padding, and the tightly packed pattern stays valid input.
    unpack.setRowLength(4);
    unpack.setAlignment(8u);
    std::vector<std::uint8_t> const data = bytePattern(16 * 4);
    texture.subImage(0, 0, 0, 4, 4, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(), unpack);
    std::vector<std::uint8_t> read(64);
    // Asks for pack alignment 1 while the caller's is 8. Rows of 16 bytes come out the same under
    // both, so the comparison of the data does not depend on it.
    texture.getPixelData(read.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 1);
    EXPECT_EQ(2, glInteger(GL_UNPACK_ALIGNMENT));
    EXPECT_EQ(3, glInteger(GL_UNPACK_ROW_LENGTH));
    EXPECT_EQ(8, glInteger(GL_PACK_ALIGNMENT));
    EXPECT_EQ(data, read);
}

TEST_F(Texture2Test, RefusalsAndTheirTexts)
{
    // The constructor restores the earlier binding, so this texture is unbound for the first two
    // refusals. The memory holds all of level 0, 64 * 32 * 4 = 8192 bytes, so the calls below have
    // enough room.
    Texture2D texture(Texture::RGBA8, 64, 32, true, nullptr);
    std::vector<std::uint8_t> memory(64 * 32 * 4);
    PixelUnpackParameters const unpack;

    EXPECT_EQ("Texture must be enabled (bound & active)",
              failureText([&] { texture.setWrap(Texture::REPEAT, Texture::REPEAT); }));
    // Reading pixels asks only for a bound texture, while setting a parameter asks for an enabled
    // one, hence the two different texts.
    EXPECT_EQ("Texture must be bound", failureText([&] {
                  texture.getPixelData(memory.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
              }));

    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    // The two wrap modes differ, so reading back the T direction also shows that the arguments are
    // not swapped.
    texture.setWrap(Texture::REPEAT, Texture::MIRRORED_REPEAT);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(GL_MIRRORED_REPEAT, wrap);

    // Level 1 is 32x16, and four channels of four-byte floats make 32 * 16 * 16 = 8192. The next
    // line has one channel of one byte over 64x32, which is 2048.
    EXPECT_EQ(8192u, texture.pixelDataSize(1, Texture::FORMAT_RGBA, Texture::FLOAT));
    EXPECT_EQ(2048u, texture.pixelDataSize(0, Texture::FORMAT_LUMINANCE, Texture::UNSIGNED_BYTE));
    EXPECT_EQ("pixelDataSize: Unknown type GL_UNSIGNED_INT",
              failureText([&] { texture.pixelDataSize(0, Texture::FORMAT_RGB, Texture::UNSIGNED_INT); }));

    // The texture is bound now, so the two refusals below come from their arguments. The depth is
    // compared after them because an exception that left pushed client state behind would show up
    // as a deeper stack, and repeated failures would fill it.
    int const stackDepth = glInteger(GL_CLIENT_ATTRIB_STACK_DEPTH);
    EXPECT_EQ("COLOR_INDEX not allowed here!", failureText([&] {
                  texture.getPixelData(memory.data(), 0, Texture::FORMAT_COLOR_INDEX, Texture::UNSIGNED_BYTE, 4);
              }));
    EXPECT_EQ("Invalid row byte alignment (must be of 1, 2, 4, or 8).", failureText([&] {
                  texture.getPixelData(memory.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 3);
              }));
    EXPECT_EQ(stackDepth, glInteger(GL_CLIENT_ATTRIB_STACK_DEPTH));

    // Offsets, format, type and memory stay fixed, so each refusal below depends only on the level
    // and the sizes passed.
    auto const upload = [&](int level, std::uint64_t width, std::uint64_t height) {
        texture.subImage(level, 0, 0, width, height, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, memory.data(),
                         unpack);
    };
    // Both sizes are zero here and the width is the one reported, so the width is tested before
    // the height.
    EXPECT_EQ("error subimage width of zero supplied", failureText([&] { upload(0, 0, 0); }));
    EXPECT_EQ("error subimage height of zero supplied", failureText([&] { upload(0, 1, 0); }));
    EXPECT_EQ("a negative texture image mip-map level supplied", failureText([&] { upload(-1, 1, 1); }));
    // The width exceeds the limit by one, and the message carries both the requested and the
    // allowed value.
    EXPECT_EQ("width(65) is greater than width of image (64) ", failureText([&] { upload(0, 65, 1); }));
    EXPECT_EQ("height(300) is greater than height of image (32) ", failureText([&] { upload(0, 1, 300); }));
    // The sizes are compared with level 0 whatever the level.
    EXPECT_EQ("<no exception>", failureText([&] { upload(1, 32, 16); }));

    // Copies from the read buffer use their own texts for zero sizes but share those for a
    // negative level and for sizes beyond the image.
    auto const copy = [&](int level, std::uint64_t width, std::uint64_t height) {
        texture.copyTexSubImage(level, 0, 0, 0, 0, width, height);
    };
    EXPECT_EQ("error copySubimage width of zero supplied", failureText([&] { copy(0, 0, 1); }));
    EXPECT_EQ("error copySubimage height of zero supplied", failureText([&] { copy(0, 1, 0); }));
    EXPECT_EQ("a negative texture image mip-map level supplied", failureText([&] { copy(-2, 1, 1); }));
    EXPECT_EQ("height(33) is greater than height of image (32) ", failureText([&] { copy(0, 1, 33); }));
}

TEST_F(Texture2Test, PixelBufferRefusals)
{
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    Buffer buffer(64, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STATIC_DRAW, nullptr);
    PixelUnpackParameters const unpack;
    auto const upload = [&](std::uint64_t offset) {
        texture.subImage(0, 0, 0, 1, 1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, &buffer, offset, unpack);
    };
    // An offset equal to the buffer size is refused already, since no byte is left to read there.
    // The next call starts at 60 and reads one RGBA texel, bytes 60 to 63, ending exactly on the
    // last byte of the buffer.
    EXPECT_EQ("offset(64) is greater than pixel buffer object size64", failureText([&] { upload(64); }));
    EXPECT_EQ("<no exception>", failureText([&] { upload(63 - 3); }));

    buffer.bind();
    // Without a mapping the refusals below would have nothing to refuse, so a failed map ends the
    // test here.
    ASSERT_NE(nullptr, buffer.map(GL_WRITE_ONLY));
    char const* const mapped = "Pixel Buffer Object cannot be memory mapped during data transfer";
    EXPECT_EQ(mapped, failureText([&] { upload(0); }));
    // The same rule guards the other direction: a mapped buffer can be neither the source nor the
    // destination of a transfer.
    EXPECT_EQ(mapped, failureText([&] {
                  texture.getPixelData(&buffer, 0, 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
              }));
    buffer.unmap();
}

TEST_F(Texture2Test, ClientStorageIsRefusedWithoutTheExtensionAndTheBindingStays)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    std::vector<std::uint8_t> storage(16 * 16 * 4);
    // A non-null last argument asks for client storage, which this device lacks. The expected text
    // is the failed condition itself.
    EXPECT_EQ("ExtensionManager::Instance()->isSupported(GL_APPLE_CLIENT_STORAGE)",
              failureText([&] { Texture2D(Texture::RGBA8, 16, 16, false, storage.data()); }));
    // The destructor does not run for an object whose constructor threw, so the constructor has to
    // leave the binding right on its own.
    EXPECT_EQ(GLint(other), glInteger(GL_TEXTURE_BINDING_2D));
    glDeleteTextures(1, &other);
}

TEST_F(Texture2Test, RectangleAndArrayTextures)
{
    ASSERT_TRUE(TextureRECT::isSupported());
    TextureRECT rectangle(Texture::RGBA8, 300, 200, nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, rectangle.objectID());
    EXPECT_TRUE(rectangle.isBound());
    EXPECT_EQ(300, levelParameter(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_WIDTH));
    // Two full rows of 300 BGRA texels, written at row 10. In the read-back of the whole image
    // they occupy bytes 12000 up to 14400, the range compared below.
    std::vector<std::uint8_t> const data = bytePattern(300 * 2 * 4);
    rectangle.subImage(0, 0, 10, 300, 2, Texture::FORMAT_BGRA, Texture::UNSIGNED_BYTE, data.data(),
                       PixelUnpackParameters());
    std::vector<std::uint8_t> read(rectangle.pixelDataSize(0, Texture::FORMAT_BGRA, Texture::UNSIGNED_BYTE));
    rectangle.getPixelData(read.data(), 0, Texture::FORMAT_BGRA, Texture::UNSIGNED_BYTE, 4);
    EXPECT_EQ(data, std::vector<std::uint8_t>(read.begin() + 300 * 4 * 10, read.begin() + 300 * 4 * 12));

    // Every level of an array holds every layer.
    Texture1DArray layers(Texture::RGBA8, 8, 3, true);
    EXPECT_EQ(1u, layers.depth(2));
    // The layer count is reported unshrunk, even for level 4, which lies beyond the chain 8, 4, 2,
    // 1. GL itself reports a height of 0 there, as the loop below checks.
    for (unsigned level : {0u, 1u, 3u, 4u})
        EXPECT_EQ(3u, layers.height(level)) << level;
    EXPECT_EQ(2u, layers.width(2));
    // 8 texels, 3 layers and 4 bytes make 96. At level 1 only the width halves, which gives 48.
    EXPECT_EQ(8u * 3u * 4u, layers.pixelDataSize(0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE));
    EXPECT_EQ(4u * 3u * 4u, layers.pixelDataSize(1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE));
    glBindTexture(GL_TEXTURE_1D_ARRAY, layers.objectID());
    int const widths[] = {8, 4, 2, 1, 0};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(widths[level], levelParameter(GL_TEXTURE_1D_ARRAY, level, GL_TEXTURE_WIDTH)) << level;
        EXPECT_EQ(level < 4 ? 3 : 0, levelParameter(GL_TEXTURE_1D_ARRAY, level, GL_TEXTURE_HEIGHT)) << level;
    }
    // Level 1 takes and gives back all three layers.
    std::vector<std::uint8_t> level1(layers.pixelDataSize(1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE), 0xAB);
    layers.subImage(1, 0, 0, 4, 3, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, level1.data(),
                    PixelUnpackParameters());
    // This vector starts as zeros while the upload was filled with 0xAB, so equality cannot come
    // from a read-back that wrote nothing.
    std::vector<std::uint8_t> readLevel1(level1.size());
    layers.getPixelData(readLevel1.data(), 1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    EXPECT_EQ(level1, readLevel1);
}

TEST_F(Texture2Test, SizesAndTheByteSizeCache)
{
    Texture2D texture(Texture::RGBA8, 5, 4, false, nullptr);
    // The sizes are shifted down by the level without a lower limit of 1: 5 >> 1 is 2 and 5 >> 3
    // is 0. Unlike the chain GL holds, a level too deep therefore gives 0, and the texture need
    // not have that level.
    EXPECT_EQ(2u, texture.width(1));
    EXPECT_EQ(0u, texture.width(3));
    EXPECT_EQ(2u, texture.height(1));
    EXPECT_EQ(0u, texture.height(3));
    EXPECT_EQ(1u, texture.depth(0));
    EXPECT_EQ(4u, texture.channels());
    // 5 * 4 texels of 4 bytes are 80. The call is repeated because a remembered size has to equal
    // the one computed first.
    EXPECT_EQ(80, texture.sizeInBytes());
    EXPECT_EQ(80, texture.sizeInBytes());

    Texture2D luminance(Texture::RGB4, 4, 4, false, nullptr);
    // RGB4 has no whole number of bytes per channel, so the size is refused with the name of the
    // format instead of being rounded.
    EXPECT_EQ("Texture::SizeInBytes Unknown color channels for format GL_RGB4",
              failureText([&] { luminance.sizeInBytes(); }));
}

// A device without textures of any size, with or without rectangles.
class PowerOfTwoDevice : public zyr_test::GLContextTest {
protected:
    // The device describes itself only through these strings. Non-power-of-two textures became
    // core with 2.0, so version 1.5 and a list without the matching extension make the library see
    // them as unsupported. Derived devices replace only the list.
    void prepareDevice() override
    {
        namespace seams = ZYR::platform::testing;
        seams::setGLString(0, GL_VERSION, "1.5 Mesa");
        seams::setGLString(0, GL_EXTENSIONS, extensions());
    }
    virtual char const* extensions() const
    {
        return "GL_ARB_multitexture GL_ARB_texture_rectangle GL_EXT_texture_array GL_ARB_pixel_buffer_object "
               "GL_ARB_vertex_buffer_object";
    }
};

TEST_F(PowerOfTwoDevice, RectangleDevicesAdmitAnySizeForEveryClass)
{
    // Both assertions pin down the situation meant here: arbitrary sizes are missing but
    // rectangles are present. That combination is enough for Texture2D to accept 300x200 as well.
    ASSERT_FALSE(ZYR::OGL::TextureState::supportsNonPowerOfTwo());
    ASSERT_TRUE(TextureRECT::isSupported());
    EXPECT_EQ("<no exception>", failureText([] { TextureRECT(Texture::RGBA8, 300, 200, nullptr); }));
    EXPECT_EQ("<no exception>", failureText([] { Texture2D(Texture::RGBA8, 300, 200, false, nullptr); }));
    EXPECT_EQ("<no exception>", failureText([] { Texture2D(Texture::RGBA8, 256, 64, false, nullptr); }));
}

// A refused size, by family: its text and source unit; the refused texture's
// name is deleted and the target's binding stays.
struct SizeRefusal {
    char const* text;
    char const* unit;
    // The token that queries the binding, not the target, so it can be read before and after the
    // attempt.
    GLenum binding;
    // Run twice for each case, so it must build its texture afresh and leave nothing behind.
    std::function<void()> make;
};

void expectRefusals(std::vector<SizeRefusal> const& cases)
{
    namespace seams = ZYR::platform::testing;
    for (SizeRefusal const& c : cases) {
        SCOPED_TRACE(c.text);
        GLint const before = glInteger(c.binding);
        // The counters are cleared for each case, as the checks below expect exact numbers.
        seams::resetCallCounts();
        EXPECT_EQ(c.text, failureText(c.make));
        EXPECT_EQ(c.unit, zyr_test::failureUnit(c.make));
        // The text and the source unit are fetched by separate runs of make, and each run
        // generates one name, hence two. Two deletions show that the constructor frees the name
        // itself before it throws, as no destructor will.
        EXPECT_EQ(2u, seams::callCount("glGenTextures"));
        EXPECT_EQ(2u, seams::callCount("glDeleteTextures"));
        EXPECT_EQ(before, glInteger(c.binding));
    }
}

// Array textures report through the class that shares their image dimensions: Texture1DArray gives
// the Texture2 text and Texture2DArray the Texture3 text.
char const* const texture1Refusal = "Texture1::ctor hardware only supports power of two textures";
char const* const texture2Refusal = "Texture2::ctor hardware only supports power of two textures";
char const* const texture3Refusal = "Texture3::ctor hardware only supports power of two textures";

// Rectangles make no exception for one- and three-dimensional textures.
TEST_F(PowerOfTwoDevice, OneAndThreeDimensionalSizesStayPowersOfTwo)
{
    expectRefusals({
        {texture1Refusal, "zyr_ogl/ogl/Texture1", GL_TEXTURE_BINDING_1D,
         [] { Texture1D(Texture::RGBA8, 6, false); }},
        {texture3Refusal, "zyr_ogl/ogl/Texture3", GL_TEXTURE_BINDING_3D,
         [] { Texture3D(Texture::RGBA8, 4, 3, 4, false); }},
        // The layer count of an array is tested like a depth.
        {texture3Refusal, "zyr_ogl/ogl/Texture3", GL_TEXTURE_BINDING_2D_ARRAY,
         [] { Texture2DArray(Texture::RGBA8, 4, 4, 3, false); }},
        {texture3Refusal, "zyr_ogl/ogl/Texture3", GL_TEXTURE_BINDING_3D, [] {
             // The constructor that also takes pixel data applies the same test. The 5 is the size
             // that is no power of two.
             Texture3D(Texture::RGBA8, 0, 2, 2, 5, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, nullptr,
                       PixelUnpackParameters());
         }},
    });
    // Each size is tested on its own: 4, 2 and 8 differ but are all powers of two.
    EXPECT_EQ("<no exception>", failureText([] { Texture1D(Texture::RGBA8, 8, false); }));
    EXPECT_EQ("<no exception>", failureText([] { Texture3D(Texture::RGBA8, 4, 2, 8, false); }));
}

// Neither non-power-of-two textures nor rectangles.
class StrictPowerOfTwoDevice : public PowerOfTwoDevice {
protected:
    char const* extensions() const override
    {
        // Texture arrays stay in the list so that Texture1DArray below fails on its size and not
        // for want of the extension.
        return "GL_ARB_multitexture GL_EXT_texture_array GL_ARB_pixel_buffer_object GL_ARB_vertex_buffer_object";
    }
};

TEST_F(StrictPowerOfTwoDevice, OtherSizesAreRefusedKeepingTheBinding)
{
    ASSERT_FALSE(ZYR::OGL::TextureState::supportsNonPowerOfTwo());
    ASSERT_FALSE(TextureRECT::isSupported());
    // 300x200 is the size the rectangle device accepted. One wrong side is enough, as 256x200
    // shows, and the three layers of the 1D array are tested like a height.
    expectRefusals({
        {texture2Refusal, "zyr_ogl/ogl/Texture2", GL_TEXTURE_BINDING_2D,
         [] { Texture2D(Texture::RGBA8, 300, 200, false, nullptr); }},
        {texture2Refusal, "zyr_ogl/ogl/Texture2", GL_TEXTURE_BINDING_2D,
         [] { Texture2D(Texture::RGBA8, 256, 200, true, nullptr); }},
        {texture2Refusal, "zyr_ogl/ogl/Texture2", GL_TEXTURE_BINDING_1D_ARRAY,
         [] { Texture1DArray(Texture::RGBA8, 8, 3, false); }},
        {texture1Refusal, "zyr_ogl/ogl/Texture1", GL_TEXTURE_BINDING_1D,
         [] { Texture1D(Texture::RGBA8, 12, true); }},
    });
    EXPECT_EQ("<no exception>", failureText([] { Texture2D(Texture::RGBA8, 256, 64, false, nullptr); }));
}

} // namespace
