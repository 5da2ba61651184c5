#include "zyr_ogl/extensionator/TokenName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace {

std::string const unknown = "Unknown Token";

TEST(TokenName, NamesTheEdgeValues)
{
    struct Case {
        GLenum value;
        char const* name;
    };
    Case const cases[] = {
        {0x0000, "GL_POINTS"},
        {0x0001, "GL_CURRENT_BIT"},
        {0x0002, "GL_POINT_BIT"},
        {0x0003, "GL_LINE_STRIP"},
        {0x0004, "GL_LINE_BIT"},
        {0x0008, "GL_POLYGON_BIT"},
        {0x000A, "GL_LINES_ADJACENCY_ARB"},
        {0x0502, "GL_INVALID_OPERATION"},
        {0x0506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {0x0DE1, "GL_TEXTURE_2D"},
        {0x2000, "GL_ENABLE_BIT"},
        {0x140B, "GL_HALF_APPLE"},
        {0x84C0, "GL_TEXTURE0"},
        {0x84DF, "GL_TEXTURE31"},
        {0x84E0, "GL_ACTIVE_TEXTURE"},
        {0x85B5, "GL_VERTEX_ARRAY_BINDING_APPLE"},
        {0x876C, "GL_VERTEX_SOURCE_ATI"},
        {0x889D, "GL_FOG_COORDINATE_ARRAY_BUFFER_BINDING"},
        {0x8CA6, "GL_DRAW_FRAMEBUFFER_BINDING"},
        {0x8CEF, "GL_COLOR_ATTACHMENT15"},
        {0x8D40, "GL_FRAMEBUFFER"},
        {0x904B, "GL_GPU_MEMORY_INFO_EVICTED_MEMORY_NVX"},
        {0x00010000, "GL_EVAL_BIT"},
        {0x000FFFFF, "GL_ALL_ATTRIB_BITS"},
        {0x20000000, "GL_MULTISAMPLE_BIT"},
        {0x80000000, "GL_TEXCOORD4_BIT_PGI"},
        {0xFFFFFFFF, "GL_CLIENT_ALL_ATTRIB_BITS"},
    };
    for (Case const& c : cases) {
        EXPECT_STREQ(c.name, TokenName(c.value)) << std::hex << c.value;
    }
}

TEST(TokenName, ValuesWithoutARowAreUnknown)
{
    // 0x11 combines two bit rows; the others are gaps, registry-only values
    // or values beyond the table.
    GLenum const values[] = {0x0011, 0x00050000, 0x000E, 0x0F00, 0x3006, 0x845F, 0x840D,
                             0x8A0C, 0x8A0E, 0x8B65, 0x8CF0, 0x904C, 0xFFFF, 0x0001A22A,
                             0x0001A1F8, 0x00019262, 0xFFFFFFFE, 0x7FFFFFFF};
    for (GLenum value : values) {
        EXPECT_EQ(unknown, TokenName(value)) << std::hex << value;
    }
}

// Over the whole 16-bit range and every single bit above it: the bisection
// finds each row (2,180 below 0x10000) and nothing else, each value always
// gives the same static text, and no two values share a name.
TEST(TokenName, SweepFindsEveryRowOnceAndKeepsItsPointer)
{
    char const* const unknownText = TokenName(0x0011);
    std::set<std::string> names;
    unsigned low = 0;
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        char const* name = TokenName(value);
        ASSERT_NE(nullptr, name);
        ASSERT_EQ(name, TokenName(value)) << std::hex << value;
        if (name == unknownText) {
            continue;
        }
        ASSERT_EQ(0, std::strncmp(name, "GL_", 3)) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
        ++low;
    }
    EXPECT_EQ(2180u, low);
    EXPECT_EQ(unknownText, TokenName(0x904C));
    EXPECT_EQ(unknownText, TokenName(0xFFFFFFFE));

    unsigned bits = 0;
    for (int bit = 16; bit < 32; ++bit) {
        char const* name = TokenName(GLenum(1) << bit);
        if (name != unknownText) {
            EXPECT_TRUE(names.insert(name).second) << name;
            ++bits;
        }
    }
    EXPECT_EQ(16u, bits); // 0x00010000 to 0x80000000 all name a bit
}

TEST(BoolToString, ZeroIsFalseAnythingElseTrue)
{
    EXPECT_STREQ("GL_FALSE", boolToString(0));
    for (GLboolean value : {GLboolean(1), GLboolean(2), GLboolean(0x80), GLboolean(255)}) {
        EXPECT_STREQ("GL_TRUE", boolToString(value)) << int(value);
    }
    EXPECT_EQ(boolToString(1), boolToString(255));
    EXPECT_EQ(boolToString(0), boolToString(0));
}

} // namespace
