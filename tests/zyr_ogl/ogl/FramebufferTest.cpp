// Framebuffers and renderbuffers on real GL: rendering into a texture, the
// attachment points and the refusals.

#include "zyr_ogl/ogl/Framebuffer.h"
#include "zyr_ogl/ogl/Renderbuffer.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/Texture3.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::Framebuffer;
using ZYR::OGL::Renderbuffer;
using ZYR::OGL::Texture;
using ZYR::OGL::Texture2D;
using ZYR::OGL::Texture2DArray;
using zyr_test::failureText;
using zyr_test::glInteger;

using FramebufferTest = zyr_test::GLContextTest;

// What is attached at a point of the bound framebuffer (0: nothing).
GLint attachedName(GLenum attachment)
{
    // Stays 0 if GL refuses the query, which then reads like an empty attachment point. The query
    // looks at whatever is bound to GL_FRAMEBUFFER, so the framebuffer in question has to be bound
    // first.
    GLint name = 0;
    zyr_test::glEntry<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>("glGetFramebufferAttachmentParameteriv")(
        GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return name;
}

TEST_F(FramebufferTest, RendersIntoATextureThatReadsBack)
{
    Texture2D texture(Texture::RGBA8, 16, 8, false, nullptr);
    Framebuffer framebuffer;
    EXPECT_FALSE(framebuffer.isBound());
    framebuffer.bind();
    EXPECT_TRUE(framebuffer.isBound());
    unsigned status = 0;
    // Without an attachment the framebuffer is incomplete. statusOkay() reports that through its
    // result and the status it writes out; it throws only when the object is not bound.
    EXPECT_FALSE(framebuffer.statusOkay(&status));
    EXPECT_NE(unsigned(GL_FRAMEBUFFER_COMPLETE), status);

    framebuffer.attach(&texture, 0, 0);
    EXPECT_TRUE(framebuffer.statusOkay(&status));
    // The numeric value of GL_FRAMEBUFFER_COMPLETE: the pointer receives the plain GL code.
    EXPECT_EQ(0x8CD5u, status);
    EXPECT_TRUE(framebuffer.statusOkay());
    glViewport(0, 0, 16, 8);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Detached before the read, so that the texture is no longer a render target when its texels
    // are fetched. The cleared colour stays in the texture's own storage.
    framebuffer.detach(&texture, 0);
    EXPECT_EQ(0, attachedName(GL_COLOR_ATTACHMENT0));
    framebuffer.unbind();
    EXPECT_EQ(0, glInteger(GL_DRAW_FRAMEBUFFER_BINDING));

    // Bound only now, because attach() refuses a texture that is bound.
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    // 16 * 8 texels of four bytes each make the 512 bytes that the RGBA read fills.
    std::vector<std::uint8_t> read(16 * 8 * 4);
    texture.getPixelData(read.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 4);
    for (std::size_t texel = 0; texel < 16 * 8; ++texel) {
        // Texel n starts at byte n * 4, with red at offset 0 and blue at offset 2. The clear to
        // (0, 0, 1, 1) must therefore read as 0 and 255. The assertion ends the test at the first
        // wrong texel instead of reporting up to 128 of them.
        ASSERT_EQ(0, read[texel * 4]) << texel;
        ASSERT_EQ(255, read[texel * 4 + 2]) << texel;
    }
}

TEST_F(FramebufferTest, AnUnboundFramebufferRefuses)
{
    // Neither the texture nor the framebuffer is bound after construction, so the refusals that
    // follow rest on the framebuffer's binding alone.
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    Renderbuffer renderbuffer(GL_RGBA8, 4, 4);
    Framebuffer framebuffer;
    EXPECT_EQ("Framebuffer object must be bound before calling statusOkay()",
              failureText([&] { framebuffer.statusOkay(); }));
    unsigned status = 0;
    EXPECT_EQ("Framebuffer object must be bound before calling statusOkay()",
              failureText([&] { framebuffer.statusOkay(&status); }));
    EXPECT_EQ("Framebuffer object must be bound before calling unbind()", failureText([&] { framebuffer.unbind(); }));
    EXPECT_EQ("Framebuffer Objects must be bound to attach objects",
              failureText([&] { framebuffer.attach(&texture, 0, 0); }));
    EXPECT_EQ("Framebuffer Objects must be bound to attach objects",
              failureText([&] { framebuffer.attach(&renderbuffer, 0); }));
    EXPECT_EQ("Framebuffer Object must be bound before detaching objects",
              failureText([&] { framebuffer.detach(&texture, 0); }));
    EXPECT_EQ("Framebuffer Object must be bound before detaching objects",
              failureText([&] { framebuffer.detach(&renderbuffer, 0); }));
    // The pointer is tested before the binding: no framebuffer is bound here, yet the message
    // names the pointer. The casts select the overload, since a bare nullptr would fit more than
    // one.
    EXPECT_EQ("Enforce poTex != NULL",
              failureText([&] { framebuffer.attach(static_cast<ZYR::OGL::Texture2*>(nullptr), 0, 0); }));
    EXPECT_EQ("Enforce poTex != NULL",
              failureText([&] { framebuffer.attach(static_cast<Texture2DArray*>(nullptr), 0, 0, 0); }));
    EXPECT_EQ("Enforce poBuffer != NULL",
              failureText([&] { framebuffer.attach(static_cast<Renderbuffer*>(nullptr), 0); }));

    // A bound texture is refused, bound framebuffer or not; detach does not ask.
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    char const* const boundTexture = "Texture cannot be bound during attachment to framebuffer object";
    // The framebuffer is still unbound at this point and the texture message wins, so the
    // texture's binding is tested before the framebuffer's.
    EXPECT_EQ(boundTexture, failureText([&] { framebuffer.attach(&texture, 0, 0); }));
    framebuffer.bind();
    EXPECT_EQ(boundTexture, failureText([&] { framebuffer.attach(&texture, 0, 0); }));
    // failureText() gives this marker when the call throws nothing. The texture was never
    // attached, as both attempts were refused, and detach() accepts that as well.
    EXPECT_EQ("<no exception>", failureText([&] { framebuffer.detach(&texture, 0); }));
}

TEST_F(FramebufferTest, ColourIndicesAreCheckedAgainstTheDevice)
{
    unsigned const maximum = Framebuffer::maxColorAttachments();
    // With a limit of 0 the unsigned index maximum - 1 used below would wrap round, so the test
    // stops here.
    ASSERT_GE(maximum, 1u);
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    Framebuffer framebuffer;
    framebuffer.bind();
    // The second number in the message is the index passed in, not a count of attachments. With a
    // limit of 8, index 8 is refused as "only 8 attachments supported with 8 requested".
    std::string const text = "Invalid color buffer attachment only " + std::to_string(maximum) +
                             " attachments supported with " + std::to_string(maximum) + " requested";
    EXPECT_EQ(text, failureText([&] { framebuffer.attach(&texture, 0, maximum); }));
    framebuffer.attach(&texture, 0, maximum - 1);
    // Valid indices run from 0 to maximum - 1, and the index is added to GL_COLOR_ATTACHMENT0 to
    // get the attachment point.
    EXPECT_EQ(GLint(texture.objectID()), attachedName(GL_COLOR_ATTACHMENT0 + maximum - 1));
}

TEST_F(FramebufferTest, RenderbufferAttachmentPoints)
{
    Framebuffer framebuffer;
    framebuffer.bind();

    // The renderbuffer's format picks the attachment point, so attach() takes no argument for it.
    // A depth format goes to GL_DEPTH_ATTACHMENT, which has room for index 0 only.
    Renderbuffer depth(GL_DEPTH_COMPONENT24, 8, 8);
    char const* const depthIndex = "Color buffer index is not supported with attachment:GL_DEPTH_ATTACHMENT";
    // Index 1 draws this message only on a device with more than one colour attachment; otherwise
    // the limit, which is tested earlier, would refuse it first.
    EXPECT_EQ(depthIndex, failureText([&] { framebuffer.attach(&depth, 1); }));
    EXPECT_EQ(depthIndex, failureText([&] { framebuffer.detach(&depth, 1); }));
    // The device's colour attachment count bounds the index of every point,
    // and is asked first.
    unsigned const maximum = Framebuffer::maxColorAttachments();
    std::string const tooLarge = "Invalid color buffer attachment only " + std::to_string(maximum) +
                                 " attachments supported with " + std::to_string(maximum) + " requested";
    EXPECT_EQ(tooLarge, failureText([&] { framebuffer.attach(&depth, maximum); }));
    EXPECT_EQ(tooLarge, failureText([&] { framebuffer.detach(&depth, maximum); }));
    framebuffer.attach(&depth, 0);
    EXPECT_EQ(GLint(depth.objectID()), attachedName(GL_DEPTH_ATTACHMENT));
    framebuffer.detach(&depth, 0);
    EXPECT_EQ(0, attachedName(GL_DEPTH_ATTACHMENT));

    Renderbuffer stencil(GL_STENCIL_INDEX8, 8, 8);
    framebuffer.attach(&stencil, 0);
    EXPECT_EQ(GLint(stencil.objectID()), attachedName(GL_STENCIL_ATTACHMENT));
    framebuffer.detach(&stencil, 0);

    // A depth-stencil renderbuffer serves both points; detach clears depth only.
    Renderbuffer both(GL_DEPTH_STENCIL, 8, 8);
    framebuffer.attach(&both, 0);
    EXPECT_EQ(GLint(both.objectID()), attachedName(GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(GLint(both.objectID()), attachedName(GL_STENCIL_ATTACHMENT));
    framebuffer.detach(&both, 0);
    EXPECT_EQ(0, attachedName(GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(GLint(both.objectID()), attachedName(GL_STENCIL_ATTACHMENT));

    Renderbuffer colour(GL_RGBA8, 8, 8);
    // With a colour format the index does count, and 1 selects the second colour point.
    framebuffer.attach(&colour, 1);
    EXPECT_EQ(GLint(colour.objectID()), attachedName(GL_COLOR_ATTACHMENT1));
}

TEST_F(FramebufferTest, RenderbufferStorageAndBinding)
{
    int const maximum = Renderbuffer::maxSize();
    ASSERT_GT(maximum, 0);
    Renderbuffer other(GL_RGBA8, 2, 2);
    // Gives the binding a known nonzero value, so that a constructor that failed to put it back
    // would be noticed.
    other.bind();

    Renderbuffer renderbuffer(GL_RGBA8, 32, 16);
    EXPECT_EQ(GLint(other.objectID()), glInteger(GL_RENDERBUFFER_BINDING));
    EXPECT_EQ(unsigned(GL_RGBA8), renderbuffer.format());
    EXPECT_EQ(32, renderbuffer.width());
    EXPECT_EQ(16, renderbuffer.height());
    renderbuffer.bind();
    GLint width = 0;
    // Asks GL for the width of the storage itself, since width() could be right by merely
    // repeating the constructor's argument.
    zyr_test::glEntry<PFNGLGETRENDERBUFFERPARAMETERIVPROC>("glGetRenderbufferParameteriv")(
        GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(32, width);
    renderbuffer.unbind();
    // The first unbind() has already released the object, so a second one is refused. Each
    // unbind() needs a bind() before it.
    EXPECT_EQ("Framebuffer object must be bound before calling unbind()", failureText([&] { renderbuffer.unbind(); }));

    // A refused size changes no binding.
    other.bind();
    // One past the limit is the smallest refused size. The other side is kept at 1, so that the
    // message can be about one dimension only.
    EXPECT_EQ("Can't create renderbuffer of width " + std::to_string(maximum + 1) + ", a max width of " +
                  std::to_string(maximum) + " is supported",
              failureText([&] { Renderbuffer(GL_RGBA8, maximum + 1, 1); }));
    EXPECT_EQ("Can't create renderbuffer of height " + std::to_string(maximum + 1) + ", a max height of " +
                  std::to_string(maximum) + " is supported",
              failureText([&] { Renderbuffer(GL_RGBA8, 1, maximum + 1); }));
    EXPECT_EQ(GLint(other.objectID()), glInteger(GL_RENDERBUFFER_BINDING));

    // The limit itself is accepted; a negative size passes the test and is
    // GL's to refuse.
    EXPECT_EQ("<no exception>", failureText([&] { Renderbuffer(GL_RGBA8, maximum, 1); }));
    // A width of -1 is below the maximum, so the wrapper throws nothing and the error is left
    // waiting in GL.
    EXPECT_EQ("<no exception>", failureText([&] { Renderbuffer(GL_RGBA8, -1, 1); }));
    // Reading the error also clears it, which keeps it out of later GL checks.
    EXPECT_EQ(GLint(GL_INVALID_VALUE), GLint(glGetError()));
    // The binding also survives the accepted maximum size and the size that GL rejects.
    EXPECT_EQ(GLint(other.objectID()), glInteger(GL_RENDERBUFFER_BINDING));
}

TEST_F(FramebufferTest, ArrayLayers)
{
    // Three layers, so the valid layer indices are 0 to 2.
    Texture2DArray layers(Texture::RGBA8, 4, 4, 3, false);
    Framebuffer framebuffer;
    framebuffer.bind();
    // The argument after the texture is the layer: 3 equals the number of layers and is the first
    // value refused.
    EXPECT_EQ("Array Index too large", failureText([&] { framebuffer.attach(&layers, 3, 0, 0); }));
    framebuffer.attach(&layers, 2, 0, 0);
    EXPECT_TRUE(framebuffer.statusOkay());
    // No layer has the number -1, so a query that wrote nothing would fail the comparison with 2.
    GLint layer = -1;
    zyr_test::glEntry<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>("glGetFramebufferAttachmentParameteriv")(
        GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER, &layer);
    EXPECT_EQ(2, layer);
}

TEST_F(FramebufferTest, NotSupportedWithoutACurrentContext)
{
    // Extension support is looked up for the current context, so with none current both classes
    // have to answer no.
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_FALSE(Framebuffer::isSupported());
    EXPECT_FALSE(Renderbuffer::isSupported());
    char const* const text = "ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT)";
    // The constructors test for support and throw the failed condition as text, the same for both
    // classes. Without that test they would go on to GL calls with no context to serve them.
    EXPECT_EQ(text, failureText([] { Framebuffer(); }));
    EXPECT_EQ(text, failureText([] { Renderbuffer(GL_RGBA8, 1, 1); }));
}

} // namespace
