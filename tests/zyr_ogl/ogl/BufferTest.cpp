// Buffer objects on real GL: store, kinds, bindings, mapping, transfers.

#include "zyr_ogl/ogl/Buffer.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::Buffer;
using zyr_test::failureText;
using zyr_test::glInteger;

using BufferTest = zyr_test::GLContextTest;

TEST_F(BufferTest, SizesThatAreNotPositiveAreRefused)
{
    // Zero and negative sizes meet the same check. The -4 must still be negative when it gets
    // there: converted to an unsigned size it would count as greater than 0.
    EXPECT_EQ("Range error: nSize > 0",
              failureText([] { Buffer(0, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }));
    EXPECT_EQ("Range error: nSize > 0",
              failureText([] { Buffer(-4, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }));
}

TEST_F(BufferTest, KindsAndBindings)
{
    struct Case {
        Buffer::Type type;
        GLenum binding;
    } const cases[] = {{Buffer::PIXEL_UNPACK_BUFFER, GL_PIXEL_UNPACK_BUFFER_BINDING},
                       {Buffer::PIXEL_PACK_BUFFER, GL_PIXEL_PACK_BUFFER_BINDING},
                       {Buffer::ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING},
                       {Buffer::ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        // A second buffer is bound first so that the binding to be restored is not 0. With nothing
        // bound, a constructor that simply bound 0 at its end would pass too.
        Buffer other(4, c.type, Buffer::STATIC_DRAW, nullptr);
        other.bind();
        Buffer buffer(16, c.type, Buffer::DYNAMIC_COPY, nullptr);
        EXPECT_EQ(Buffer::Type2GL(c.type), buffer.target());
        // Each predicate is compared with the case's type, so just one of the four may be true in
        // a pass, and a kind that answers for another is noticed.
        EXPECT_EQ(c.type == Buffer::PIXEL_UNPACK_BUFFER, buffer.isUnpackBuffer());
        EXPECT_EQ(c.type == Buffer::PIXEL_PACK_BUFFER, buffer.isPackBuffer());
        EXPECT_EQ(c.type == Buffer::ARRAY_BUFFER, buffer.isArrayBuffer());
        EXPECT_EQ(c.type == Buffer::ELEMENT_ARRAY_BUFFER, buffer.isElementArrayBuffer());
        EXPECT_EQ(16u, buffer.size());
        EXPECT_EQ(Buffer::DYNAMIC_COPY, buffer.usagePolicy());
        // The binding in force before construction is back.
        EXPECT_EQ(GLint(other.objectID()), glInteger(c.binding));
        EXPECT_FALSE(buffer.isBound());
        buffer.bind();
        EXPECT_TRUE(buffer.isBound());
        // getBoundID asks for the binding of the buffer's own target, which is why it can differ
        // from objectID until bind has run.
        EXPECT_EQ(buffer.objectID(), buffer.getBoundID());
    }
    // GL keeps a separate binding for each target, so each needs its own call.
    Buffer::bindDefaultUnpackBuffer();
    Buffer::bindDefaultPackBuffer();
    Buffer::bindDefaultArrayBuffer();
    Buffer::bindDefaultElementArrayBuffer();
    for (Case const& c : cases)
        EXPECT_EQ(0, glInteger(c.binding));
}

TEST_F(BufferTest, ConversionsOnlyWhileUnbound)
{
    Buffer buffer(16, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STATIC_DRAW, nullptr);
    // Converting changes the target the wrapper uses, not the GL object. The bind below therefore
    // puts the same name on the pack binding and leaves the unpack binding at 0.
    buffer.convertToPackBuffer();
    EXPECT_TRUE(buffer.isPackBuffer());
    buffer.bind();
    EXPECT_EQ(GLint(buffer.objectID()), glInteger(GL_PIXEL_PACK_BUFFER_BINDING));
    EXPECT_EQ(0, glInteger(GL_PIXEL_UNPACK_BUFFER_BINDING));
    // Even the conversion to the kind the buffer already has is refused while it is bound. A
    // change of target at this point would leave the name on the old binding, where the wrapper no
    // longer looks.
    EXPECT_EQ("Buffer::convertToPackBuffer cannot convert buffer target while bound",
              failureText([&] { buffer.convertToPackBuffer(); }));
    EXPECT_EQ("Buffer::convertToUnpackBuffer cannot convert buffer target while bound",
              failureText([&] { buffer.convertToUnpackBuffer(); }));
    EXPECT_EQ("Buffer::convertToArrayBuffer cannot convert buffer target while bound",
              failureText([&] { buffer.convertToArrayBuffer(); }));
    EXPECT_EQ("Buffer::convertToElementArrayBuffer cannot convert buffer target while bound",
              failureText([&] { buffer.convertToElementArrayBuffer(); }));
    EXPECT_TRUE(buffer.isPackBuffer());
    // Clearing the pack binding is what makes the buffer unbound, and the conversion refused just
    // before now goes through.
    Buffer::bindDefaultPackBuffer();
    buffer.convertToElementArrayBuffer();
    EXPECT_TRUE(buffer.isElementArrayBuffer());
}

TEST_F(BufferTest, DataRoundTrips)
{
    std::uint8_t const initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Buffer buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, initial);
    // GL's transfer and mapping calls act on whichever buffer is bound to the target, so the
    // buffer is bound before any of them.
    buffer.bind();
    std::uint8_t const part[3] = {30, 40, 50};
    // Offset 2 and size 3 replace bytes 2 to 4, that is 3, 4, 5 by 30, 40, 50. The neighbours 2
    // and 6 must survive, which shows an offset or size that is off by one.
    buffer.subData(2, 3, part);
    std::uint8_t read[8] = {};
    buffer.getSubData(0, 8, read);
    std::uint8_t const expected[8] = {1, 2, 30, 40, 50, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(expected, read, 8));

    auto* const mapped = static_cast<std::uint8_t*>(buffer.map(GL_READ_WRITE));
    ASSERT_NE(nullptr, mapped);
    EXPECT_TRUE(buffer.isMapped());
    EXPECT_EQ(30, mapped[2]);
    mapped[7] = 80;
    // The write of 80 is read back through getSubData, which refuses a mapped buffer, so the
    // unmapping has to come first. Offset 7 and size 1 put that last byte into read[0].
    buffer.unmap();
    EXPECT_FALSE(buffer.isMapped());
    buffer.getSubData(7, 1, read);
    EXPECT_EQ(80, read[0]);
}

TEST_F(BufferTest, MappingRefusals)
{
    Buffer buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
    buffer.bind();
    EXPECT_EQ("Buffer must be mapped before umapping it (this will cause a GL error)",
              failureText([&] { buffer.unmap(); }));
    // Mapping has to succeed here, as the refusals that follow depend on a mapped buffer; hence
    // the ASSERT. The second attempt is refused and must leave the first mapping in force.
    ASSERT_NE(nullptr, buffer.map(GL_WRITE_ONLY));
    EXPECT_EQ("Buffer is already mapped (this will cause a GL error)", failureText([&] { buffer.map(GL_WRITE_ONLY); }));
    EXPECT_TRUE(buffer.isMapped());
    std::uint8_t data[4] = {};
    // The mapped test comes first, before the pointer and offset tests.
    EXPECT_EQ("Buffer::subData buffer cannot be mapped", failureText([&] { buffer.subData(-1, 4, nullptr); }));
    EXPECT_EQ("Buffer::getSubData buffer cannot be mapped", failureText([&] { buffer.getSubData(0, 4, data); }));
    buffer.unmap();
    // Both arguments are bad in this call, and the pointer is reported, so it is tested ahead of
    // the offset. The next call passes a valid pointer to reach the offset test.
    EXPECT_EQ("Buffer::subData pointer to data must not be NULL", failureText([&] { buffer.subData(-1, 4, nullptr); }));
    EXPECT_EQ("Buffer::subData offset must not be negative", failureText([&] { buffer.subData(-1, 4, data); }));
    EXPECT_EQ("Buffer::getSubData pointer to data must not be NULL",
              failureText([&] { buffer.getSubData(0, 4, nullptr); }));
    EXPECT_EQ("Buffer::getSubData offset must not be negative", failureText([&] { buffer.getSubData(-2, 4, data); }));
    // Sizes and ends are GL's to judge.
    EXPECT_EQ("<no exception>", failureText([&] { buffer.subData(4, 100, data); }));
}

TEST_F(BufferTest, ARefusedMappingLeavesTheBufferUnmapped)
{
    Buffer buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
    buffer.bind();
    // GL refuses an access that is no access token and hands out no pointer.
    EXPECT_EQ(nullptr, buffer.map(0));
    // The mapped state must follow the pointer GL returned, not the attempt. Had the failed map
    // been recorded, the subData below would be refused as mapped, and so would the second map.
    EXPECT_FALSE(buffer.isMapped());
    std::uint8_t const data[2] = {9, 9};
    EXPECT_EQ("<no exception>", failureText([&] { buffer.subData(0, 2, data); }));
    EXPECT_NE(nullptr, buffer.map(GL_READ_ONLY));
    buffer.unmap();
}

TEST_F(BufferTest, DeletesItsName)
{
    auto const isBuffer = zyr_test::glEntry<PFNGLISBUFFERPROC>("glIsBuffer");
    GLuint name = 0;
    {
        Buffer buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
        name = buffer.objectID();
        // glIsBuffer says true only once a generated name has been bound, so this also shows that
        // the constructor bound it. The name is copied out because it is asked about again after
        // the wrapper is gone.
        EXPECT_EQ(GL_TRUE, isBuffer(name));
    }
    EXPECT_EQ(GL_FALSE, isBuffer(name));
}

// A device whose driver lacks the core buffer entries although it lists
// the buffer extensions: the wrapper refuses to call the missing entry.
class MissingBufferEntries : public zyr_test::GLContextTest {
protected:
    void prepareDevice() override { ZYR::platform::testing::hideFunction(0, "glGenBuffers"); }
};

TEST_F(MissingBufferEntries, NamesTheMissingFunction)
{
    // isSupported goes by the extension list, so it says true although glGenBuffers is missing.
    // The constructor has to check the entry itself before calling through it.
    ASSERT_TRUE(Buffer::isSupported());
    EXPECT_EQ("ExtensionManager::Instance()->table().glGenBuffers != NULL",
              failureText([] { Buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }));
    // failureText gives the message alone, so the exception is caught by hand to look at the file
    // it names.
    try {
        Buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (ZYR::InternalException const& e) {
        EXPECT_STREQ("zyr_ogl/ogl/Buffer", e.file());
    }
}

TEST_F(BufferTest, NothingIsSupportedWithoutACurrentContext)
{
    wglMakeCurrent(nullptr, nullptr);
    // Without a current context the query answers false instead of throwing; the constructor turns
    // that answer into its refusal.
    EXPECT_FALSE(Buffer::isSupported());
    EXPECT_EQ("ExtensionManager::Instance()->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT)",
              failureText([] { Buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }));
}

// The object base alone, before any derived class has made a name.
class BareObject : public ZYR::OGL::Object {
public:
    BareObject() : Object(GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING) {}
    using Object::changeTarget;
};

TEST_F(BufferTest, TheObjectBaseBeforeAName)
{
    BareObject bare;
    EXPECT_FALSE(bare.isInitialized());
    EXPECT_EQ(0u, bare.objectID());
    EXPECT_EQ(unsigned(GL_ARRAY_BUFFER), bare.target());
    // Named 0, it counts as bound while nothing is bound to its target.
    EXPECT_TRUE(bare.isBound());

    Buffer pack(4, Buffer::PIXEL_PACK_BUFFER, Buffer::STATIC_DRAW, nullptr);
    pack.bind();
    // Target and binding query are changed as a pair. With only the target changed, getBoundID
    // would still read the array binding and isBound would compare against the wrong name.
    bare.changeTarget(GL_PIXEL_PACK_BUFFER, GL_PIXEL_PACK_BUFFER_BINDING);
    EXPECT_EQ(unsigned(GL_PIXEL_PACK_BUFFER), bare.target());
    EXPECT_EQ(pack.objectID(), bare.getBoundID());
    EXPECT_FALSE(bare.isBound());
    Buffer::bindDefaultPackBuffer();
}

// A device that lists only some of the two buffer extensions: the pixel
// buffer test comes first.
struct BufferExtensions {
    char const* name;
    char const* extensions;
    char const* text;
};

// GoogleTest finds this function by argument-dependent lookup. Without it a parameter would be
// printed as raw bytes, here pointers that can change from run to run.
void PrintTo(BufferExtensions const& device, std::ostream* out)
{
    *out << device.name;
}

class PartialBufferDevice : public zyr_test::GLContextTest,
                            public ::testing::WithParamInterface<BufferExtensions> {
protected:
    void prepareDevice() override
    {
        // Core GL 2.1 already includes both kinds of buffer, yet the tests expect a refusal: the
        // listed extensions decide, not the version.
        ZYR::platform::testing::setGLString(0, GL_VERSION, "2.1 Mesa");
        ZYR::platform::testing::setGLString(0, GL_EXTENSIONS, GetParam().extensions);
    }
};

TEST_P(PartialBufferDevice, RefusesTheFirstMissingExtension)
{
    EXPECT_FALSE(Buffer::isSupported());
    EXPECT_EQ(GetParam().text, failureText([] { Buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }));
    // A size of 0 is refused as well on a device with both extensions. Getting the extension text
    // here shows that the size is checked later.
    EXPECT_EQ(GetParam().text, failureText([] { Buffer(0, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }));
}

// The lambda turns each name into the end of the test's name, so names must be unique and hold
// only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Buffer, PartialBufferDevice,
    ::testing::Values(
        BufferExtensions{"Neither", "GL_ARB_multitexture",
                         "ExtensionManager::Instance()->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT)"},
        BufferExtensions{"VertexBuffersOnly", "GL_ARB_multitexture GL_ARB_vertex_buffer_object",
                         "ExtensionManager::Instance()->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT)"},
        BufferExtensions{"PixelBuffersOnly", "GL_ARB_multitexture GL_ARB_pixel_buffer_object",
                         "ExtensionManager::Instance()->isSupported(GL_ARB_VERTEX_BUFFER_OBJECT)"}),
    [](::testing::TestParamInfo<BufferExtensions> const& info) { return std::string(info.param.name); });

} // namespace
