// The texture enumerations against their GL tokens, the channel counts and
// byte sizes, as tables of cases.

#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/Texture.h"
#include "zyr_ogl/ogl/TextureUnit.h"

#include "ContextTestSupport.h"

#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::Buffer;
using ZYR::OGL::Texture;
using ZYR::OGL::TextureUnit;
using zyr_test::failureText;

// One enumeration: its tokens in value order, both translators as plain
// functions of the value's number, and the refusal text.
struct Translation {
    // Labels the failures of this enumeration, since all of them run through one shared loop.
    char const* name;
    // The index of a token is the number of its enumeration value, so the order matters: a value
    // inserted into the enumeration has to be inserted here at the same place.
    std::vector<unsigned> tokens;
    // Plain int and unsigned hide the enumeration type, which lets translators of different
    // enumerations stand in one vector.
    std::function<unsigned(int)> toGL;
    std::function<int(unsigned)> fromGL;
    char const* refusal;
};

// E is deduced from both function pointers, so a pair of translators that belongs to two different
// enumerations does not compile.
template <class E>
Translation translation(char const* name, std::vector<unsigned> tokens, unsigned (*toGL)(E), E (*fromGL)(unsigned),
                        char const* refusal)
{
    // The cast from int is unchecked on purpose of the test: numbers outside the enumeration must
    // reach the translator to be refused there. The lambdas hold copies of the function pointers
    // and so stay valid after this function returns.
    return {name, std::move(tokens), [toGL](int value) { return toGL(static_cast<E>(value)); },
            [fromGL](unsigned token) { return static_cast<int>(fromGL(token)); }, refusal};
}

std::vector<Translation> translations()
{
    // The tokens are written as numbers, independent of the names the library uses, so a mistaken
    // name there cannot hide here. The exclamation mark and inner quotes are part of the refusal
    // texts. TargetBinding shares its text with Target, and Buffer::Usage shares its text with
    // Buffer::Type.
    return {
        translation("Filter", {0x2600, 0x2601, 0x2700, 0x2701, 0x2702, 0x2703}, &Texture::Filter2GL,
                    &Texture::GL2Filter, "!\"Filter enums are not all properly translated.\""),
        translation("InternalFormat",
                    {0x1906, 0x803B, 0x803C, 0x803D, 0x803E, 0x1909, 0x803F, 0x8040, 0x8041, 0x8042,
                     0x190A, 0x8043, 0x8044, 0x8045, 0x8046, 0x8047, 0x8048, 0x8049, 0x804A, 0x804B,
                     0x804C, 0x804D, 0x2A10, 0x1907, 0x804F, 0x8050, 0x8051, 0x8052, 0x8053, 0x8054,
                     0x1908, 0x8055, 0x8056, 0x8057, 0x8058, 0x8059, 0x805A, 0x805B, 0x8814, 0x8815,
                     0x8816, 0x8817, 0x8818, 0x8819, 0x881A, 0x881B, 0x881C, 0x881D, 0x881E, 0x881F},
                    &Texture::InternalFormat2GL, &Texture::GL2InternalFormat,
                    "!\"InternalFormat enums are not all properly translated.\""),
        translation("Format",
                    {0x1900, 0x1903, 0x1904, 0x1905, 0x1906, 0x1907, 0x80E0, 0x1908, 0x80E1, 0x1909, 0x190A},
                    &Texture::Format2GL, &Texture::GL2Format, "!\"Format enums are not all properly translated.\""),
        translation("Type",
                    {0x1401, 0x1400, 0x1A00, 0x1403, 0x1402, 0x1405, 0x1404, 0x1406, 0x8032, 0x8362, 0x8363,
                     0x8364, 0x8033, 0x8365, 0x8034, 0x8366, 0x8035, 0x8367, 0x8036, 0x8368, 0x140B},
                    &Texture::Type2GL, &Texture::GL2Type, "!\"Type enums are not all properly translated.\""),
        translation("WrapMode", {0x2900, 0x812D, 0x812F, 0x8370, 0x2901}, &Texture::WrapMode2GL,
                    &Texture::GL2WrapMode, "!\"WrapMode enums are not all properly translated.\""),
        translation("PixelStoreMode",
                    {0x0D00, 0x0D01, 0x0D02, 0x806C, 0x0D04, 0x0D03, 0x806B, 0x0D05, 0x0CF0, 0x0CF1, 0x0CF2,
                     0x806E, 0x0CF4, 0x0CF3, 0x806D, 0x0CF5},
                    &Texture::PixelStoreMode2GL, &Texture::GL2PixelStoreMode,
                    "!\"PixelStoreMode enums are not all properly translated.\""),
        translation("Target", {0x0DE0, 0x0DE1, 0x806F, 0x8C18, 0x8C1A, 0x84F5}, &Texture::Target2GL,
                    &Texture::GL2Target, "!\"Target enums are not all properly translated.\""),
        translation("TargetBinding", {0x8068, 0x8069, 0x806A, 0x8C1C, 0x8C1D, 0x84F6}, &Texture::TargetBinding2GL,
                    &Texture::GL2TargetBinding, "!\"Target enums are not all properly translated.\""),
        translation("Environment", {0x0104, 0x0BE2, 0x8570, 0x2101, 0x2100, 0x1E01}, &TextureUnit::Environment2GL,
                    &TextureUnit::GL2Environment, "!\"Environment enums are not all properly translated.\""),
        translation("Buffer::Type", {0x88EC, 0x88EB, 0x8892, 0x8893}, &Buffer::Type2GL, &Buffer::GL2Type,
                    "!\"Buffer type enums are not all properly translated.\""),
        translation("Buffer::Usage", {0x88E0, 0x88E1, 0x88E2, 0x88E4, 0x88E5, 0x88E6, 0x88E8, 0x88E9, 0x88EA},
                    &Buffer::Usage2GL, &Buffer::GL2Usage, "!\"Buffer type enums are not all properly translated.\""),
    };
}

TEST(Translators, MapEveryValueBothWaysAndNothingElse)
{
    for (Translation const& t : translations()) {
        SCOPED_TRACE(t.name);
        for (int value = 0; value < static_cast<int>(t.tokens.size()); ++value) {
            // Checking both directions for each entry also shows that no two values share a token.
            EXPECT_EQ(t.tokens[value], t.toGL(value)) << "value " << value;
            EXPECT_EQ(value, t.fromGL(t.tokens[value])) << "token " << t.tokens[value];
        }
        // The size is the first number past the table: Filter has six tokens, 0 to 5, so 6 must be
        // refused. An enumeration that gained a value without a new entry here would translate
        // that number and fail the check.
        int const past = static_cast<int>(t.tokens.size());
        EXPECT_EQ(t.refusal, failureText([&] { t.toGL(past); }));
        EXPECT_EQ(t.refusal, failureText([&] { t.toGL(-1); }));
        // Zero is in none of the tables, so a token that was never set is refused and not taken
        // for the first value.
        EXPECT_EQ(t.refusal, failureText([&] { t.fromGL(0); }));
        // A neighbour of the table's tokens that is none of them.
        EXPECT_EQ(t.refusal, failureText([&] { t.fromGL(0xFFFF); }));
    }
}

TEST(Translators, TokensBesideTheTablesAreRefused)
{
    // 0x88E3 lies in the gap between 0x88E2 and 0x88E4 of the usage table. A translator that only
    // tested the range of the tokens would let it through.
    EXPECT_EQ("!\"Buffer type enums are not all properly translated.\"",
              failureText([] { Buffer::GL2Usage(0x88E3); }));
    // A real texture target that the Target enumeration does not contain, so being a valid GL
    // token is not enough.
    EXPECT_EQ("!\"Target enums are not all properly translated.\"",
              failureText([] { Texture::GL2Target(0x8513 /* GL_TEXTURE_CUBE_MAP */); }));
}

// Channels and bytes per channel of every internal format (0: no whole-byte
// channel size).
struct FormatSize {
    Texture::InternalFormat format;
    // Known for every format, including those whose byte size is refused.
    unsigned channels;
    // Bytes of one channel, not of a texel: RGB32F has 3 channels of 4 bytes, 12 for each texel.
    // Zero selects the refusal branch in the test below.
    unsigned bytes;
};

// Unsized formats such as RGBA count as one byte per channel. RGB10_A2 has zero although its bits
// fill whole bytes together, because its channels do not do so one by one.
std::vector<FormatSize> const formatSizes = {
    {Texture::ALPHA, 1, 1},
    {Texture::ALPHA4, 1, 0},
    {Texture::ALPHA8, 1, 1},
    {Texture::ALPHA12, 1, 0},
    {Texture::ALPHA16, 1, 2},
    {Texture::LUMINANCE, 1, 1},
    {Texture::LUMINANCE4, 1, 0},
    {Texture::LUMINANCE8, 1, 1},
    {Texture::LUMINANCE12, 1, 0},
    {Texture::LUMINANCE16, 1, 2},
    {Texture::LUMINANCE_ALPHA, 2, 1},
    {Texture::LUMINANCE4_ALPHA4, 2, 0},
    {Texture::LUMINANCE6_ALPHA2, 2, 0},
    {Texture::LUMINANCE8_ALPHA8, 2, 1},
    {Texture::LUMINANCE12_ALPHA4, 2, 0},
    {Texture::LUMINANCE12_ALPHA12, 2, 0},
    {Texture::LUMINANCE16_ALPHA16, 2, 2},
    {Texture::INTENSITY, 1, 1},
    {Texture::INTENSITY4, 1, 0},
    {Texture::INTENSITY8, 1, 1},
    {Texture::INTENSITY12, 1, 0},
    {Texture::INTENSITY16, 1, 2},
    {Texture::R3_G3_B2, 3, 0},
    {Texture::RGB, 3, 1},
    {Texture::RGB4, 3, 0},
    {Texture::RGB5, 3, 0},
    {Texture::RGB8, 3, 1},
    {Texture::RGB10, 3, 0},
    {Texture::RGB12, 3, 0},
    {Texture::RGB16, 3, 2},
    {Texture::RGBA, 4, 1},
    {Texture::RGBA2, 4, 0},
    {Texture::RGBA4, 4, 0},
    {Texture::RGB5_A1, 4, 0},
    {Texture::RGBA8, 4, 1},
    {Texture::RGB10_A2, 4, 0},
    {Texture::RGBA12, 4, 0},
    {Texture::RGBA16, 4, 2},
    {Texture::RGBA32F, 4, 4},
    {Texture::RGB32F, 3, 4},
    {Texture::ALPHA32F, 1, 4},
    {Texture::INTENSITY32F, 1, 4},
    {Texture::LUMINANCE32F, 1, 4},
    {Texture::LUMINANCE_ALPHA32F, 2, 4},
    {Texture::RGBA16F, 4, 2},
    {Texture::RGB16F, 3, 2},
    {Texture::ALPHA16F, 1, 2},
    {Texture::INTENSITY16F, 1, 2},
    {Texture::LUMINANCE16F, 1, 2},
    {Texture::LUMINANCE_ALPHA16F, 2, 2},
};

TEST(TextureSizes, ChannelsAndBytesOfEveryInternalFormat)
{
    // The InternalFormat token list above has the same 50 entries. The count catches a format left
    // out of this table, which the loop alone would pass over in silence.
    ASSERT_EQ(50u, formatSizes.size());
    for (FormatSize const& f : formatSizes) {
        SCOPED_TRACE(TokenName(Texture::InternalFormat2GL(f.format)));
        EXPECT_EQ(f.channels, Texture::Channels(f.format));
        if (f.bytes == 0) {
            // The message ends with the token name of the format, so the expected text is built
            // for each entry instead of being one constant.
            EXPECT_EQ(std::string("Texture::SizeInBytes Unknown color channels for format ") +
                          TokenName(Texture::InternalFormat2GL(f.format)),
                      failureText([&] { Texture::SizeInBytes(f.format, 1, 1, 1); }));
        } else {
            // The sides 3, 5 and 7 are different primes, so a side that is dropped or used twice
            // changes the product. RGBA16F, for example, gives 4 * 2 * 105 = 840.
            EXPECT_EQ(f.channels * f.bytes * 3u * 5u * 7u, Texture::SizeInBytes(f.format, 3, 5, 7));
        }
    }
}

TEST(TextureSizes, NamedCases)
{
    // The channel count is available even though the byte size of the same format is refused on
    // the next line.
    EXPECT_EQ(3u, Texture::Channels(Texture::RGB4));
    EXPECT_EQ("Texture::SizeInBytes Unknown color channels for format GL_RGB4",
              failureText([] { Texture::SizeInBytes(Texture::RGB4, 1, 1, 1); }));
    EXPECT_EQ("Texture::SizeInBytes Unknown color channels for format GL_ALPHA4",
              failureText([] { Texture::SizeInBytes(Texture::ALPHA4, 1, 1, 1); }));
    EXPECT_EQ("Texture::SizeInBytes Unknown color channels for format GL_RGB5",
              failureText([] { Texture::SizeInBytes(Texture::RGB5, 1, 1, 1); }));
    // Worked by hand, apart from the table: 16 texels of 4 bytes are 64, one texel of three floats
    // is 12, and 8 texels of two 2-byte channels are 32.
    EXPECT_EQ(64u, Texture::SizeInBytes(Texture::RGBA8, 4, 4, 1));
    EXPECT_EQ(12u, Texture::SizeInBytes(Texture::RGB32F, 1, 1, 1));
    EXPECT_EQ(32u, Texture::SizeInBytes(Texture::LUMINANCE_ALPHA16F, 2, 2, 2));
    // An empty image has zero bytes and is no error, in contrast to a format without a byte size.
    EXPECT_EQ(0u, Texture::SizeInBytes(Texture::RGBA, 0, 5, 1));
    // 64-bit arithmetic: more than 4 GiB is no overflow.
    EXPECT_EQ(std::uint64_t(16) << 32, Texture::SizeInBytes(Texture::RGBA32F, std::uint64_t(1) << 16, 1 << 16, 1));
}

TEST(TextureSizes, ValuesOutsideTheEnumerationsAreRefused)
{
    char const* const text = "InternalFormat enums are not all properly sized.";
    // The internal formats are numbered 0 to 49, so 50 is the first number outside them.
    EXPECT_EQ(text, failureText([] { Texture::Channels(static_cast<Texture::InternalFormat>(50)); }));
    EXPECT_EQ(text, failureText([] { Texture::SizeInBytes(static_cast<Texture::InternalFormat>(50), 1, 1, 1); }));
    // Format has 11 values, 0 to 10, so 11 is the first one outside. This overload refuses with
    // the same text, although it names InternalFormat.
    EXPECT_EQ(text, failureText([] { Texture::Channels(static_cast<Texture::Format>(11)); }));
}

TEST(TextureSizes, ChannelsOfEveryFormat)
{
    // Indexed by the number of the Format value, in the same order as the Format token list above.
    // A change of that order has to be made in both places.
    unsigned const channels[] = {1, 1, 1, 1, 1, 3, 3, 4, 4, 1, 2};
    for (int format = 0; format < 11; ++format)
        EXPECT_EQ(channels[format], Texture::Channels(static_cast<Texture::Format>(format))) << format;
}

TEST(TextureTargets, FixedTargetsNeedNoContext)
{
    // A plain TEST without a fixture, so nothing here has made a context current. These three
    // targets must be answered without asking for a version or an extension.
    EXPECT_TRUE(Texture::IsTargetSupported(0x0DE0));
    EXPECT_TRUE(Texture::IsTargetSupported(0x0DE1));
    EXPECT_TRUE(Texture::IsTargetSupported(0x806F));
    // An unknown target yields false here, while GL2Target throws for the same token.
    EXPECT_FALSE(Texture::IsTargetSupported(0x8513 /* GL_TEXTURE_CUBE_MAP */));
}

using AutoMipmapTest = zyr_test::LibraryTest;

// Automatic mipmap generation counts as supported from 1.4 on but no longer at 3.0. Outside that
// span the SGIS extension decides, which is why 1.3 and 3.0 each appear with and without it.
TEST_F(AutoMipmapTest, ByVersionAndExtension)
{
    namespace seams = ZYR::platform::testing;
    struct Case {
        char const* version;
        char const* extensions;
        bool expected;
    } const cases[] = {
        {"1.3 Mesa", "GL_ARB_multitexture", false},
        {"1.3 Mesa", "GL_ARB_multitexture GL_SGIS_generate_mipmap", true},
        {"1.4 Mesa", "GL_ARB_multitexture", true},
        {"2.1 Mesa", "GL_ARB_multitexture", true},
        {"3.0 Mesa", "GL_ARB_multitexture", false},
        {"3.0 Mesa", "GL_ARB_multitexture GL_SGIS_generate_mipmap", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " / " + c.extensions);
        // The reset comes before the strings so that nothing of the previous case remains, and the
        // strings come before the library and the context start, so both see the device of this
        // case.
        seams::reset();
        seams::setGLString(0, 0x1F02 /* GL_VERSION */, c.version);
        seams::setGLString(0, 0x1F03 /* GL_EXTENSIONS */, c.extensions);
        startLibrary();
        {
            // The scope ends the life of the context before the library is terminated below.
            ZYR::OGL::ContextOffscreen const context;
            context.makeCurrent();
            EXPECT_EQ(c.expected, Texture::supportsAutoMIPGeneration());
            // Releases the context from the thread while it still exists, so that it is not
            // current when its destructor runs.
            wglMakeCurrent(nullptr, nullptr);
        }
        // Each case ends the library it started, so the next round begins anew with its own
        // version and extensions.
        ZYR::OGL::Library::terminate();
    }
}

} // namespace
