// The GL headers come first: an enumerator that clashed with one of their
// macros would not compile.
#include <GL/gl.h>
#include <GL/glext.h>

#include "zyr_ogl/extensionator/internal/ExtensionNames.h"
#include "zyr_ogl/extensionator/testing/ExtensionCases.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <type_traits>

namespace {

using namespace ZYR::OGL;
using internal::nameToEnumGL;
using internal::nameToEnumWGL;
using ZYR::OGL::testing::extensionCases;

// The values are pinned at the edges of the numbering: 6 and 7 where the OPEN_GL names give way to
// the GL ones, 327 and 328 where GL gives way to WGL, 366 for the last name. An enumerator
// inserted or moved shifts those after it and fails here. UNKNOWN_EXTENSION stays at 415, well
// above the last name.
TEST(ExtensionTokens, HaveTheirFixedValues)
{
    static_assert(sizeof(teExtension) == sizeof(int));
    // With an unsigned underlying type, teExtension(-1) in the last test would no longer be a
    // negative value.
    static_assert(std::is_same_v<std::underlying_type_t<teExtension>, int>);
    EXPECT_EQ(0, OPEN_GL_1_2);
    EXPECT_EQ(6, OPEN_GL_3_0);
    EXPECT_EQ(7, GL_3DFX_MULTISAMPLE);
    EXPECT_EQ(41, GL_ARB_MULTITEXTURE);
    EXPECT_EQ(120, GL_EXT_FRAMEBUFFER_OBJECT);
    EXPECT_EQ(327, GL_WIN_SWAP_HINT);
    EXPECT_EQ(328, WGL_3DFX_MULTISAMPLE);
    EXPECT_EQ(351, WGL_EXT_SWAP_CONTROL);
    EXPECT_EQ(366, WGL_OML_SYNC_CONTROL);
    EXPECT_EQ(415, UNKNOWN_EXTENSION);
    // EveryTokenAndItsNameMapBothWays walks this table, so a token missing from its end would
    // otherwise go unchecked there.
    ASSERT_EQ(std::size_t(internal::numberOfExtensions), std::size(extensionCases));
}

// Each row gives the answer of both lookups, and at most one of them is a token.
// WGL_ARB_pixel_format and WGL_ARB_pixel_format_float must give different tokens, so matching a
// mere prefix is not enough.
TEST(ExtensionTokens, LookupsFindTheDocumentedNames)
{
    struct Case {
        char const* name;
        teExtension gl;
        teExtension wgl;
    };
    Case const cases[] = {
        {"GL_ARB_multitexture", GL_ARB_MULTITEXTURE, UNKNOWN_EXTENSION},
        {"GL_EXT_framebuffer_object", GL_EXT_FRAMEBUFFER_OBJECT, UNKNOWN_EXTENSION},
        {"WGL_EXT_swap_control", UNKNOWN_EXTENSION, WGL_EXT_SWAP_CONTROL},
        {"GL_VERSION_2_0", OPEN_GL_2_0, UNKNOWN_EXTENSION},
        {"WGL_ARB_pixel_format", UNKNOWN_EXTENSION, WGL_ARB_PIXEL_FORMAT},
        {"WGL_ARB_pixel_format_float", UNKNOWN_EXTENSION, WGL_ARB_PIXEL_FORMAT_FLOAT},
        {"GL_EXT_Cg_shader", teExtension(102), UNKNOWN_EXTENSION},
        {"GL_EXT_texture3D", teExtension(154), UNKNOWN_EXTENSION},
        {"GL_SGIS_texture4D", teExtension(279), UNKNOWN_EXTENSION},
        {"GL_ARB_framebuffer_sRGB", teExtension(32), UNKNOWN_EXTENSION},
        {"GL_ATIX_point_sprites", teExtension(88), UNKNOWN_EXTENSION},
        {"GL_SGIS_color_range", teExtension(271), UNKNOWN_EXTENSION},
        // Not matches: case, blanks, prefixes, published names not in the list.
        {"gl_arb_multitexture", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"GL_ARB_MULTITEXTURE", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {" GL_ARB_multitexture", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"GL_ARB_multitexture ", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"GL_ARB_multi", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"GL_ARB_compute_shader", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"WGL_ARB_create_context_profile", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
        {"GL_VERSION_3_1", UNKNOWN_EXTENSION, UNKNOWN_EXTENSION},
    };
    // The quotes in the message make the blanks and the empty name visible when a row fails.
    for (Case const& c : cases) {
        EXPECT_EQ(c.gl, nameToEnumGL(c.name)) << '"' << c.name << '"';
        EXPECT_EQ(c.wgl, nameToEnumWGL(c.name)) << '"' << c.name << '"';
    }
    // A null name counts as unknown, just like the empty one.
    EXPECT_EQ(UNKNOWN_EXTENSION, nameToEnumGL(nullptr));
    EXPECT_EQ(UNKNOWN_EXTENSION, nameToEnumWGL(nullptr));
}

// Every token by its enumerator: its value is the position of its name, the
// lookup of its own kind finds it and the other does not, and no altered
// form of the name matches anything.
TEST(ExtensionTokens, EveryTokenAndItsNameMapBothWays)
{
    for (std::size_t i = 0; i < std::size(extensionCases); ++i) {
        auto const& c = extensionCases[i];
        std::string const name = c.name;
        SCOPED_TRACE(name);
        EXPECT_EQ(int(i), int(c.token));
        // This has to stop the test: the next line compares a std::string with the result, which
        // is undefined for a null pointer.
        ASSERT_NE(nullptr, internal::extensionName(c.token));
        EXPECT_EQ(name, internal::extensionName(c.token));
        // WGL tokens follow all GL tokens, so one comparison tells the kind. For
        // WGL_EXT_SWAP_CONTROL, 351, the WGL lookup must return 351 and the GL lookup 415.
        bool const isWGL = c.token >= internal::firstWGLExtension;
        EXPECT_EQ(isWGL ? UNKNOWN_EXTENSION : c.token, nameToEnumGL(c.name));
        EXPECT_EQ(isWGL ? c.token : UNKNOWN_EXTENSION, nameToEnumWGL(c.name));
        // The version tokens fall under "GL_" too: OPEN_GL_2_0 is named GL_VERSION_2_0.
        EXPECT_EQ(name.compare(0, isWGL ? 4 : 3, isWGL ? "WGL_" : "GL_"), 0);

        std::string upper = name, lower = name;
        // The cast matters because toupper is undefined for negative values other than EOF, which
        // a plain char may hold.
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        for (std::string const& altered : {upper, lower, name + " ", " " + name, name + "_",
                                            name.substr(0, name.size() - 1)}) {
            // A name already in upper case, such as GL_VERSION_2_0, equals its upper form and
            // rightly matches, so that form is skipped.
            if (altered == name) {
                continue;
            }
            teExtension const gl = nameToEnumGL(altered.c_str());
            teExtension const wgl = nameToEnumWGL(altered.c_str());
            // A shortened name may be another token's whole name.
            if (gl != UNKNOWN_EXTENSION) {
                // A match is accepted only if the found token's name is the altered text in full.
                EXPECT_EQ(altered, internal::extensionName(gl));
            }
            if (wgl != UNKNOWN_EXTENSION) {
                EXPECT_EQ(altered, internal::extensionName(wgl));
            }
        }
    }
}

TEST(ExtensionTokens, ValuesWithoutATokenHaveNoName)
{
    // These are the values around the gap: below the first token, just past the last name at 366,
    // inside the gap, its last value 414, UNKNOWN_EXTENSION itself, and one beyond it.
    for (int value : {-1, 367, 400, 414, 415, 416}) {
        EXPECT_EQ(nullptr, internal::extensionName(teExtension(value))) << value;
    }
}

} // namespace
