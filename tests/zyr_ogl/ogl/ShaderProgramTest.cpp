// GLSL shaders and programs on real GL: compilation and link failures with
// the driver's logs, enabling, locations, attachments.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/Program.h"
#include "zyr_ogl/ogl/Shader.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ZYR::OGL::ExtensionManager;
using ZYR::OGL::FragmentShader;
using ZYR::OGL::Program;
using ZYR::OGL::Shader;
using ZYR::OGL::VertexShader;
using zyr_test::failureText;
using zyr_test::glEntry;

using ShaderTest = zyr_test::GLContextTest;

// The attribute name is the one LinkEnableAndLocations binds and looks up. Neither this source nor
// the fragment source declares a uniform, hence the active uniform count of 0 there.
char const* vertexSource = "#version 120\n"
                                 "attribute vec4 position;\n"
                                 "void main() { gl_Position = position; }\n";
char const* fragmentSource = "#version 120\n"
                                   "void main() { gl_FragColor = vec4(1.0); }\n";
// Valid syntax with an undeclared name, so the driver itself rejects it and supplies a log to
// compare with.
char const* brokenSource = "#version 120\n"
                                 "void main() { gl_Position = undeclared; }\n";

// One string with a null length array, which makes GL read the source up to its NUL.
void load(Shader& shader, char const* source)
{
    shader.load(1, &source, nullptr);
}

// The extra byte keeps the buffer non-empty and terminated even when the reported length is 0.
// Returning the char pointer builds the string up to the first NUL, so the terminator that GL
// counts in the length is not part of the result.
std::string shaderLog(Shader& shader)
{
    std::vector<char> log(static_cast<std::size_t>(shader.getInfoLogLength()) + 1, '\0');
    shader.getInfoLog(static_cast<int>(log.size()), log.data());
    return log.data();
}

// Works like shaderLog(), for the log of the last link.
std::string programLog(Program& program)
{
    std::vector<char> log(static_cast<std::size_t>(program.getInfoLogLength()) + 1, '\0');
    program.getInfoLog(static_cast<int>(log.size()), log.data());
    return log.data();
}

// Checked at compile time, copy construction on Shader and copy assignment on Program; the test
// does not build if either becomes possible.
static_assert(!std::is_copy_constructible_v<Shader> && !std::is_copy_assignable_v<Program>,
              "a copy would delete the GL object twice");

// Takes one shader object through three sources in turn, empty, broken and valid, so it also shows
// that load() can be repeated and that a failed compile does not spoil the object.
TEST_F(ShaderTest, CompileReportsTheDriversLog)
{
    ASSERT_TRUE(Shader::isSupported());
    ASSERT_TRUE(Program::isSupported());
    VertexShader shader;
    EXPECT_NE(0u, shader.objectID());
    EXPECT_FALSE(shader.isLoaded());
    // An empty string is accepted by load() but does not count as loaded.
    char const* empty = "";
    shader.load(1, &empty, nullptr);
    EXPECT_FALSE(shader.isLoaded());

    load(shader, brokenSource);
    EXPECT_TRUE(shader.isLoaded());
    // With false the failure is silent and has to be asked for through isCompiled(); with true the
    // same failure throws and carries the log.
    shader.compile(false);
    EXPECT_FALSE(shader.isCompiled());
    // Read before the throwing call, which compiles the same source again and is expected to meet
    // the same log.
    std::string const log = shaderLog(shader);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("Program Compile Error: \n" + log, failureText([&] { shader.compile(true); }));

    load(shader, vertexSource);
    EXPECT_EQ("<no exception>", failureText([&] { shader.compile(true); }));
    EXPECT_TRUE(shader.isCompiled());
}

TEST_F(ShaderTest, DeletesItsShader)
{
    auto const isShader = glEntry<PFNGLISSHADERPROC>("glIsShader");
    GLuint name = 0;
    {
        // The inner block ends the wrapper's life while the name, copied out of it, stays
        // available for asking GL afterwards. The shader is attached to no program, so GL can drop
        // it at once; an attached one would only be marked for deletion.
        FragmentShader shader;
        name = shader.objectID();
        EXPECT_EQ(GL_TRUE, isShader(name));
        GLint kind = 0;
        glEntry<PFNGLGETSHADERIVPROC>("glGetShaderiv")(name, GL_SHADER_TYPE, &kind);
        EXPECT_EQ(GL_FRAGMENT_SHADER, kind);
    }
    EXPECT_EQ(GL_FALSE, isShader(name));
}

// Builds the same invalid shader type with and without a current context, which shows the order of
// the checks in the constructor: support first, then the translation of the type.
TEST_F(ShaderTest, BadTypesAndMissingSupport)
{
    // The cast gives a value that the constructor cannot translate to a GL shader type. A context
    // is current here, so the support check passes and the type is what fails.
    EXPECT_EQ("!\"Type enums are not all properly translated.\"",
              failureText([] { Shader(static_cast<Shader::ShaderType>(2)); }));
    // From here on no context is current, so the support query answers false and both constructors
    // have to stop before they create a GL object.
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_FALSE(Shader::isSupported());
    // The expected message is the text of the failed condition itself, so rewording that condition
    // in the wrappers changes this string too.
    char const* const text = "ExtensionManager::Instance()->isSupported(OPEN_GL_2_0)";
    EXPECT_EQ(text, failureText([] { Shader(static_cast<Shader::ShaderType>(2)); }));
    EXPECT_EQ(text, failureText([] { Program(); }));
}

TEST_F(ShaderTest, LinkEnableAndLocations)
{
    Program program;
    EXPECT_NE(0u, program.objectID());
    EXPECT_FALSE(program.isLinked());
    // Before a link, enabling and the uniform queries throw. The three uniform queries share one
    // message, although two of them ask for something other than the count.
    EXPECT_EQ("Program must be linked before being enabled", failureText([&] { program.enable(); }));
    EXPECT_EQ("Program must be linked to get active uniform count",
              failureText([&] { program.getActiveUniformCount(); }));
    EXPECT_EQ("Program must be linked to get active uniform count",
              failureText([&] { program.getMaxUniformStringLength(); }));
    EXPECT_EQ("Program must be linked to get active uniform count", failureText([&] {
                  int size = 0;
                  unsigned type = 0;
                  char name[8];
                  program.getActiveUniform(0, 8, &size, &type, name);
              }));

    program.loadVertexShader(1, &vertexSource, nullptr);
    program.loadFragmentShader(1, &fragmentSource, nullptr);
    // GL applies an attribute binding at the next link, so this has to come before link().
    // Location 3 is one that a linker would hardly choose by itself for a single attribute, so
    // reading 3 back shows that the request was honoured.
    program.setAttributeLocation(3, "position");
    program.link(true);
    EXPECT_TRUE(program.isLinked());
    EXPECT_TRUE(program.validate());
    EXPECT_EQ(3, program.getAttributeLocation("position"));
    // Unknown names are no error: both lookups return a value that stands for "not found" instead
    // of throwing.
    EXPECT_EQ(-1, program.getAttributeLocation("missing"));
    EXPECT_EQ(Program::nUnknownLocation, program.getUniformLocation("missing"));
    EXPECT_EQ(0u, program.getActiveUniformCount());

    EXPECT_FALSE(program.isEnabled());
    program.enable();
    EXPECT_TRUE(program.isEnabled());
    // Enabling a second program has to make isEnabled() false on the first, although nobody called
    // disable() on it. The second one has a vertex shader only, which is enough for it to link and
    // be enabled.
    Program other;
    other.loadVertexShader(1, &vertexSource, nullptr);
    other.link(false);
    other.enable();
    EXPECT_FALSE(program.isEnabled());
    program.enable();
    program.disable();
    EXPECT_FALSE(program.isEnabled());
    // disable() leaves program 0 current, not the program that was enabled before.
    EXPECT_EQ(0, zyr_test::glInteger(GL_CURRENT_PROGRAM));
}

TEST_F(ShaderTest, LinkReportsTheDriversLog)
{
    Program program;
    // A shader that does not compile is attached; the error shows at link.
    program.loadVertexShader(1, &brokenSource, nullptr);
    // loadVertexShader() did not throw for the broken source, and link(false) does not either;
    // only isLinked() tells that something went wrong.
    EXPECT_EQ("<no exception>", failureText([&] { program.link(false); }));
    EXPECT_FALSE(program.isLinked());
    std::string const log = programLog(program);
    // A log of more than one character is required because link(true) uses another message when
    // there is no real log, as FailuresWithoutALog shows.
    ASSERT_GT(log.size(), 1u);
    EXPECT_EQ("Program Link Error: \n" + log, failureText([&] { program.link(true); }));

    // An empty source never counts as loaded, so it is refused before it can be attached; each
    // kind of shader has its own message.
    char const* empty = "";
    EXPECT_EQ("Vertex shader must be loaded before attaching",
              failureText([&] { program.loadVertexShader(1, &empty, nullptr); }));
    EXPECT_EQ("Fragment shader must be loaded before attaching",
              failureText([&] { program.loadFragmentShader(1, &empty, nullptr); }));
}

// A snapshot of what GL itself lists as attached, independent of any bookkeeping in the wrappers.
// The 128 places are more than the 71 shaders attached at most in these tests.
struct AttachedShaders {
    GLsizei count = 0;
    GLuint names[128] = {};
};

AttachedShaders attached(Program const& program)
{
    AttachedShaders shaders;
    glEntry<PFNGLGETATTACHEDSHADERSPROC>("glGetAttachedShaders")(program.objectID(), 128, &shaders.count,
                                                                 shaders.names);
    return shaders;
}

TEST_F(ShaderTest, DetachingShaders)
{
    Program program;
    program.loadVertexShader(1, &vertexSource, nullptr);
    program.loadFragmentShader(1, &fragmentSource, nullptr);
    // The names are kept now because they are needed after the detaching, when GL no longer lists
    // them.
    AttachedShaders const before = attached(program);
    // An ASSERT, since both entries of the names array are used further down.
    ASSERT_EQ(2, before.count);

    // Only fragment shaders left: the vertex pass finds nothing to detach.
    program.detachAllFragmentShaders();
    EXPECT_EQ(1, attached(program).count);
    // Repeating the call is harmless: there is no fragment shader left to find, and the vertex
    // shader has to stay attached.
    program.detachAllFragmentShaders();
    EXPECT_EQ(1, attached(program).count);
    program.detachAllShaders();
    EXPECT_EQ(0, attached(program).count);
    // The wrappers asked for deletion already, so GL deletes them now.
    auto const isShader = glEntry<PFNGLISSHADERPROC>("glIsShader");
    EXPECT_EQ(GL_FALSE, isShader(before.names[0]));
    EXPECT_EQ(GL_FALSE, isShader(before.names[1]));

    // More than one batch of attached shaders.
    for (int i = 0; i < 70; ++i)
        program.loadFragmentShader(1, &fragmentSource, nullptr);
    // 70 fragment shaders and this vertex shader make the 71 expected below; detachAllShaders()
    // has to go on until both kinds are gone.
    program.loadVertexShader(1, &vertexSource, nullptr);
    ASSERT_EQ(71, attached(program).count);
    program.detachAllShaders();
    EXPECT_EQ(0, attached(program).count);

    // These two shaders belong to the test, not to the program, so their object IDs are known and
    // the survivor can be identified by name and not just by count.
    VertexShader vertex;
    load(vertex, vertexSource);
    FragmentShader fragment;
    load(fragment, fragmentSource);
    program.attach(&vertex);
    program.attach(&fragment);
    program.detachAllVertexShaders();
    AttachedShaders const left = attached(program);
    ASSERT_EQ(1, left.count);
    // Detaching the vertex shaders must leave precisely this fragment shader; a count of 1 alone
    // would also fit the wrong one.
    EXPECT_EQ(fragment.objectID(), left.names[0]);
    program.detach(&fragment);
    EXPECT_EQ(0, attached(program).count);
}

// GL only marks an attached shader for deletion and keeps it until it is detached. The wrapper may
// therefore be destroyed before the link, and the program still links with the compiled shader.
TEST_F(ShaderTest, DestroyingAnAttachedShaderKeepsTheAttachment)
{
    Program program;
    {
        VertexShader shader;
        load(shader, vertexSource);
        shader.compile(true);
        program.attach(&shader);
    }
    EXPECT_EQ(1, attached(program).count);
    program.link(true);
    EXPECT_TRUE(program.isLinked());
}

// Driver answers that llvmpipe does not give on its own: a successful link
// whose log says the program falls back to software, and logs of length 0.
struct FakeLog {
    // The driver's own functions, to which the replacements pass on every query except the one for
    // the log length.
    static PFNGLGETPROGRAMIVPROC realProgramiv;
    static PFNGLGETSHADERIVPROC realShaderiv;
    // Text and length are set separately so that a test can make them disagree, for example a text
    // together with a length of 0 or below.
    static char const* text;
    static GLint length;

    // Only the log length is invented. Link status and all other answers still come from the
    // driver, so a program that fails here has really failed. APIENTRY is needed because the
    // address is called as a GL function.
    static void APIENTRY programiv(GLuint program, GLenum pname, GLint* value)
    {
        if (pname == GL_INFO_LOG_LENGTH)
            *value = length;
        else
            realProgramiv(program, pname, value);
    }
    static void APIENTRY shaderiv(GLuint shader, GLenum pname, GLint* value)
    {
        if (pname == GL_INFO_LOG_LENGTH)
            *value = length;
        else
            realShaderiv(shader, pname, value);
    }
    // Follows the rules of glGetProgramInfoLog: at most maxLength - 1 characters and a NUL are
    // stored, and the NUL is not counted in the written length. With room for 8 bytes, "Warning:
    // ..." becomes "Warning" and written is 7.
    static void APIENTRY programLog(GLuint, GLsizei maxLength, GLsizei* written, GLchar* log)
    {
        std::string const t(text);
        std::size_t const n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(maxLength) - 1);
        t.copy(log, n);
        log[n] = '\0';
        *written = static_cast<GLsizei>(n);
    }
};
PFNGLGETPROGRAMIVPROC FakeLog::realProgramiv = nullptr;
PFNGLGETSHADERIVPROC FakeLog::realShaderiv = nullptr;
char const* FakeLog::text = "";
// These statics outlive a single test, so each test sets the length before its first compile or
// link.
GLint FakeLog::length = 0;

class FakeLogTest : public zyr_test::GLContextTest {
protected:
    // The order counts: the base class goes first, then the driver's functions are fetched, and
    // only then are they replaced. Fetched later, they could turn out to be the replacements,
    // which would then call themselves without end.
    void SetUp() override
    {
        GLContextTest::SetUp();
        namespace seams = ZYR::platform::testing;
        FakeLog::realProgramiv = glEntry<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
        FakeLog::realShaderiv = glEntry<PFNGLGETSHADERIVPROC>("glGetShaderiv");
        seams::replaceFunction(seams::kAllDevices, "glGetProgramiv", reinterpret_cast<void*>(&FakeLog::programiv));
        seams::replaceFunction(seams::kAllDevices, "glGetShaderiv", reinterpret_cast<void*>(&FakeLog::shaderiv));
        // The program log is replaced, the shader log is not: in these tests a compile log is
        // still the driver's text, and only its length is made up.
        seams::replaceFunction(seams::kAllDevices, "glGetProgramInfoLog",
                               reinterpret_cast<void*>(&FakeLog::programLog));
        // The manager loads the replacements into its table.
        ASSERT_TRUE(ExtensionManager::Instance()->initialize(ZYR::OGL::OPEN_GL_2_0));
    }
};

TEST_F(FakeLogTest, ASoftwareFallBackIsALinkError)
{
    FakeLog::text = "Warning: the program will run in software.";
    // GL counts the terminating NUL in the length: the text has 42 characters, so 43 is reported.
    FakeLog::length = static_cast<GLint>(std::string(FakeLog::text).size() + 1);
    Program program;
    program.loadVertexShader(1, &vertexSource, nullptr);
    EXPECT_EQ("Program Link Error(Falling to Software): \nWarning: the program will run in software.",
              failureText([&] { program.link(true); }));
    // The exception is thrown after a link that succeeded, so the program remains linked and a
    // caller who catches it can still enable the program.
    EXPECT_TRUE(program.isLinked());
    EXPECT_EQ("<no exception>", failureText([&] { program.enable(); }));

    // Another warning after a successful link passes silently, so it is the wording of the log
    // that decides, not its mere presence.
    FakeLog::text = "Warning: unused attribute.";
    FakeLog::length = static_cast<GLint>(std::string(FakeLog::text).size() + 1);
    EXPECT_EQ("<no exception>", failureText([&] { program.link(true); }));
}

TEST_F(FakeLogTest, FailuresWithoutALog)
{
    // The compile and the link below fail for real; with a length of 0 there is just no log to
    // add, and a general message takes its place.
    FakeLog::length = 0;
    VertexShader shader;
    load(shader, brokenSource);
    EXPECT_EQ("Unknown Compile Error.", failureText([&] { shader.compile(true); }));

    Program program;
    program.loadVertexShader(1, &brokenSource, nullptr);
    EXPECT_EQ("Unknown Program Link Error\n", failureText([&] { program.link(true); }));
    // A length of 1 means a log that holds nothing but its NUL. The link treats that like no log
    // at all, unlike the compile below, which prints its heading with nothing after it.
    FakeLog::length = 1;
    FakeLog::text = "";
    EXPECT_EQ("Unknown Program Link Error\n", failureText([&] { program.link(true); }));
    // A compile log of one character (its NUL) is still reported.
    EXPECT_EQ("Program Compile Error: \n", failureText([&] { shader.compile(true); }));
}

// A negative length is no log: nothing is allocated for it or read.
TEST_F(FakeLogTest, NegativeLogLengthsReadNoLog)
{
    // Any attempt to fetch the program log would bring this text into the message and fail the
    // comparison.
    FakeLog::text = "must not be read";
    // The values cover the edges of a wrong length: -1 becomes 0 when one is added for a NUL, and
    // the smallest GLint would turn into an enormous size if it were converted to an unsigned
    // type.
    for (GLint const length : {-1, -2, std::numeric_limits<GLint>::min()}) {
        FakeLog::length = length;
        VertexShader shader;
        load(shader, brokenSource);
        EXPECT_EQ("Unknown Compile Error.", failureText([&] { shader.compile(true); })) << length;

        Program broken;
        broken.loadVertexShader(1, &brokenSource, nullptr);
        EXPECT_EQ("Unknown Program Link Error\n", failureText([&] { broken.link(true); })) << length;
        // A successful link needs the check as well, because link(true) also looks at the log
        // then, searching for the software warning.
        Program linked;
        linked.loadVertexShader(1, &vertexSource, nullptr);
        EXPECT_EQ("<no exception>", failureText([&] { linked.link(true); })) << length;
        EXPECT_TRUE(linked.isLinked());
    }
}

} // namespace
