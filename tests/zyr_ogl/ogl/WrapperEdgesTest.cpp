// The wrappers where a driver misbehaves, a step fails part way or a caller
// passes what GL cannot take: names of 0, missing contexts, failing unpack
// state, refused usages, sizes beyond 32 bits, null pointers, client storage.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/BufferFormat.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/Framebuffer.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_ogl/ogl/Program.h"
#include "zyr_ogl/ogl/Renderbuffer.h"
#include "zyr_ogl/ogl/Shader.h"
#include "zyr_ogl/ogl/StateObject.h"
#include "zyr_ogl/ogl/Texture1.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/Texture3.h"
#include "zyr_ogl/ogl/TextureUnit.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::Buffer;
using ZYR::OGL::ExtensionManager;
using ZYR::OGL::Framebuffer;
using ZYR::OGL::PixelUnpackParameters;
using ZYR::OGL::Program;
using ZYR::OGL::Renderbuffer;
using ZYR::OGL::Texture;
using ZYR::OGL::Texture2D;
using ZYR::OGL::VertexShader;
using zyr_test::failureText;
using zyr_test::failureUnit;
using zyr_test::glInteger;
namespace seams = ZYR::platform::testing;

using WrapperEdgesTest = zyr_test::GLContextTest;

// Hands out only the name 0, which GL never gives to a new object. The glGen functions for
// buffers, framebuffers and renderbuffers share this signature, so one replacement serves all
// three.
void APIENTRY generateZeros(GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = 0;
}
GLuint APIENTRY createNothing()
{
    return 0;
}
// Differs from createNothing only in its parameter, but the signature has to match that of the
// driver function: under APIENTRY on 32-bit Windows the called function removes the arguments from
// the stack, and a mismatch would leave the stack pointer wrong.
GLuint APIENTRY createNoShader(GLenum)
{
    return 0;
}
// Accepts the call and leaves the shader attached, so a caller that waits for the number of
// attached shaders to fall gets no progress.
void APIENTRY detachNothing(GLuint, GLuint)
{
}

// The driver function answers in place of the real one from now on, for the
// table of the current context's manager too.
void replace(char const* name, void* function, ZYR::OGL::teExtension token)
{
    // The replacement has to be in place before initialize runs, which then finds it when it loads
    // the functions of this token. A context has to be current, because Instance() answers for
    // that one.
    seams::replaceFunction(seams::kAllDevices, name, function);
    ExtensionManager::Instance()->initialize(token);
}

TEST_F(WrapperEdgesTest, GeneratedNamesOfZeroAreRefused)
{
    // function and token belong together: the token names the version or extension that function
    // comes from, such as OPEN_GL_1_5 for glGenBuffers. With another token, the replacement would
    // not be loaded by replace. The text is the condition that fails in the constructor.
    struct Case {
        char const* function;
        void* replacement;
        ZYR::OGL::teExtension token;
        std::function<void()> make;
        char const* text;
    } const cases[] = {
        {"glGenBuffers", reinterpret_cast<void*>(&generateZeros), ZYR::OGL::OPEN_GL_1_5,
         [] { Buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); }, "n_ObjectID != 0"},
        {"glGenFramebuffersEXT", reinterpret_cast<void*>(&generateZeros), ZYR::OGL::GL_EXT_FRAMEBUFFER_OBJECT,
         [] { Framebuffer(); }, "n_ObjectID != 0"},
        {"glGenRenderbuffersEXT", reinterpret_cast<void*>(&generateZeros), ZYR::OGL::GL_EXT_FRAMEBUFFER_OBJECT,
         [] { Renderbuffer(GL_RGBA8, 4, 4); }, "n_ObjectID != 0"},
        {"glCreateShader", reinterpret_cast<void*>(&createNoShader), ZYR::OGL::OPEN_GL_2_0,
         [] { VertexShader(); }, "_hObject != 0"},
        {"glCreateProgram", reinterpret_cast<void*>(&createNothing), ZYR::OGL::OPEN_GL_2_0, [] { Program(); },
         "_hObject != 0"},
    };
    // Made and bound before the loop, because once glGenRenderbuffersEXT is replaced no
    // renderbuffer can be made. Its binding shows afterwards whether a refused constructor went on
    // to bind the name 0.
    Renderbuffer other(GL_RGBA8, 2, 2);
    other.bind();
    // The replacements stay for the rest of the test, so later rows run with the earlier functions
    // replaced as well. No row needs an object that an earlier replacement stops from being made.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.function);
        replace(c.function, c.replacement, c.token);
        EXPECT_EQ(c.text, failureText(c.make));
    }
    // Nothing went to renderbuffer 0, and the binding stayed.
    EXPECT_EQ(GLint(other.objectID()), glInteger(GL_RENDERBUFFER_BINDING));

    // Here a single call is made to fail through the seam, with no replacement function, and the
    // texture constructor reports it with a sentence instead of a condition.
    seams::failNextCalls("glGenTextures", 1, 0);
    EXPECT_EQ("Texture:: contructor failed to allocate new GPU texture resource",
              failureText([] { Texture2D(Texture::RGBA8, 4, 4, false, nullptr); }));
}

TEST_F(WrapperEdgesTest, WrappersOutlivingTheirContextEndQuietly)
{
    auto buffer = std::make_unique<Buffer>(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
    auto framebuffer = std::make_unique<Framebuffer>();
    auto renderbuffer = std::make_unique<Renderbuffer>(GL_RGBA8, 2, 2);
    auto shader = std::make_unique<VertexShader>();
    auto program = std::make_unique<Program>();
    auto texture = std::make_unique<Texture2D>(Texture::RGBA8, 4, 4, false, nullptr);
    wglMakeCurrent(nullptr, nullptr);
    // The destructors run with no context current, where GL has nothing to delete from.
    // Destructors are noexcept unless declared otherwise, so an exception inside one would end the
    // process and not come back as a text.
    EXPECT_EQ("<no exception>", failureText([&] {
                  buffer.reset();
                  framebuffer.reset();
                  renderbuffer.reset();
                  shader.reset();
                  program.reset();
                  texture.reset();
              }));
}

TEST_F(WrapperEdgesTest, AFailingUploadLeavesNoPixelStoreGroupPushed)
{
    Texture2D texture(Texture::RGBA8, 4, 4, false, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    // The depth is taken before the first attempt, and the row length of 7 is set as a mark. A
    // push without its pop would leave the depth higher and could lose the mark.
    GLint const depth = glInteger(GL_CLIENT_ATTRIB_STACK_DEPTH);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    PixelUnpackParameters unpack;
    // The enum overload takes the odd value without complaint. The refusal comes only from
    // subImage, when the parameters are put to use, and so in the middle of an upload.
    unpack.setAlignment(static_cast<PixelUnpackParameters::teAlignment>(9));
    std::vector<std::uint8_t> data(64);
    // Three attempts make a leak add up: one group left behind each time would end at depth + 3.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ("Enum value not recognized", failureText([&] {
                      texture.subImage(0, 0, 0, 4, 4, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, data.data(),
                                       unpack);
                  }));
    }
    EXPECT_EQ(depth, glInteger(GL_CLIENT_ATTRIB_STACK_DEPTH));
    EXPECT_EQ(7, glInteger(GL_UNPACK_ROW_LENGTH));
}

TEST_F(WrapperEdgesTest, ABadUsageChangesNoBinding)
{
    // Serves as a witness: the refused constructor has to translate its usage before it binds a
    // buffer of its own, or this binding would be lost.
    Buffer other(4, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
    other.bind();
    EXPECT_EQ("!\"Buffer type enums are not all properly translated.\"",
              failureText([] { Buffer(8, Buffer::ARRAY_BUFFER, static_cast<Buffer::Usage>(9), nullptr); }));
    EXPECT_EQ(GLint(other.objectID()), glInteger(GL_ARRAY_BUFFER_BINDING));
}

TEST_F(WrapperEdgesTest, ByteSizesBeyondThirtyTwoBits)
{
    // Larger than the device allows: GL refuses the image, the object keeps
    // its sizes.
    Texture2D texture(Texture::RGBA32F, 65536, 65536, false, nullptr);
    // 65536 * 65536 texels of 16 bytes each are 2^16 * 2^16 * 2^4 = 2^36 bytes. Computed in 32
    // bits, the product would come out as 0.
    EXPECT_EQ(std::int64_t(1) << 36, texture.sizeInBytes());
}

// Sizes, levels and counts beyond what GL's signed 32-bit parameters hold are
// refused before any GL call, instead of reaching GL as their low bits (a
// texture 2^32 + 8 wide would be made 8 wide).
TEST_F(WrapperEdgesTest, ValuesBeyondThirtyTwoBitsAreRefusedBeforeAnyGLCall)
{
    using namespace ZYR::OGL;
    std::uint64_t const wide = (std::uint64_t(1) << 32) + 8;
    // 2147483648, one more than the largest value allowed, so it tests the limit itself. wide
    // instead tests a value whose low 32 bits would pass for a good size.
    std::uint64_t const justOver = std::uint64_t(1) << 31;
    unsigned const overLevel = 1u << 31;
    std::vector<std::uint8_t> bytes(64);
    char const* source = "void main() {}";
    // The objects the rows work on are made and bound before the loop, because a row may not call
    // the counted functions and making these objects does.
    Texture2D attachable(Texture::RGBA8, 4, 4, false, nullptr);
    Texture2DArray layers(Texture::RGBA8, 4, 4, 2, false);
    Framebuffer framebuffer;
    framebuffer.bind();
    VertexShader shader;
    Program program;
    PixelUnpackParameters unpack;

    struct Case {
        char const* text;
        std::function<void()> call;
    } const cases[] = {
        {"Range error: width <= 2147483647", [&] { Texture2D(Texture::RGBA8, wide, 8, false, nullptr); }},
        {"Range error: width <= 2147483647",
         [&] { Texture2D(Texture::RGBA8, std::uint64_t(1) << 40, 16, false, nullptr); }},
        {"Range error: height <= 2147483647", [&] { TextureRECT(Texture::RGBA8, 8, justOver, nullptr); }},
        {"Range error: width <= 2147483647", [&] { Texture1D(Texture::RGBA8, wide, false); }},
        {"Range error: height <= 2147483647", [&] { Texture1DArray(Texture::RGBA8, 8, justOver, false); }},
        {"Range error: depth <= 2147483647", [&] { Texture3D(Texture::RGBA8, 4, 4, wide, false); }},
        {"Range error: depth <= 2147483647", [&] { Texture2DArray(Texture::RGBA8, 4, 4, justOver, false); }},
        {"Range error: width <= 2147483647",
         [&] {
             Texture3D(Texture::RGBA8, 0, wide, 1, 1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, bytes.data(),
                       unpack);
         }},
        {"Range error: level <= 2147483647", [&] { framebuffer.attach(&attachable, overLevel, 0); }},
        {"Range error: level <= 2147483647", [&] { framebuffer.attach(&layers, 0, overLevel, 0); }},
        {"Range error: count <= 2147483647", [&] { shader.load(1u << 31, &source, nullptr); }},
        {"Range error: count <= 2147483647", [&] { program.loadVertexShader(~0u, &source, nullptr); }},
        {"Range error: rowLength <= 2147483647", [&] { unpack.setRowLength((std::uint64_t(1) << 32) + 5); }},
        {"Range error: imageHeight <= 2147483647", [&] { unpack.setImageHeight(justOver); }},
        {"Range error: skipPixels <= 2147483647", [&] { unpack.setSkipPixels(justOver); }},
        {"Range error: skipRows <= 2147483647", [&] { unpack.setSkipRows(justOver); }},
        {"Range error: skipImages <= 2147483647", [&] { unpack.setSkipImages(~std::uint64_t(0)); }},
    };
    GLint const boundTexture = glInteger(GL_TEXTURE_BINDING_2D);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        // The counts start again from 0 for each row, so a failure points to the row that reached
        // GL.
        seams::resetCallCounts();
        EXPECT_EQ(c.text, failureText(c.call));
        // glGetIntegerv is in the list because even a query, such as one for the binding to
        // restore later, has to wait until the sizes have been checked.
        for (char const* function : {"glGenTextures", "glGetIntegerv", "glBindTexture", "glTexImage1D", "glTexImage2D",
                                     "glPushClientAttrib", "glPixelStorei"})
            EXPECT_EQ(0u, seams::callCount(function)) << function;
    }
    EXPECT_EQ(boundTexture, glInteger(GL_TEXTURE_BINDING_2D));
    // A texture of valid size shows that the counter works. Without it, the zeros above could also
    // mean that nothing is counted.
    seams::resetCallCounts();
    Texture2D(Texture::RGBA8, 8, 8, false, nullptr);
    EXPECT_EQ(1u, seams::callCount("glGenTextures"));
    // A refused value changes nothing; the largest one GL holds is kept.
    EXPECT_EQ(0u, unpack.rowLength());
    unpack.setRowLength(2147483647);
    EXPECT_EQ(2147483647u, unpack.rowLength());
}

// A null pointer that an operation would read or write through is refused
// with the name of the parameter, before it reaches the driver.
TEST_F(WrapperEdgesTest, NullPointersAreRefusedWithTheParametersName)
{
    using namespace ZYR::OGL;
    // The objects are valid, so that the null pointer is what each row gets refused for.
    Texture1D texture1(Texture::RGBA8, 4, false);
    Texture2D texture2(Texture::RGBA8, 4, 4, false, nullptr);
    Texture3D texture3(Texture::RGBA8, 2, 2, 2, false);
    glBindTexture(GL_TEXTURE_2D, texture2.objectID());
    VertexShader shader;
    Program program;
    PixelUnpackParameters const unpack;
    // Typed nulls choose between the overloads for memory and for a Buffer, where a bare nullptr
    // would fit both. getPixelData writes through its pointer and takes void*; subImage only reads
    // and takes void const*.
    void* const noData = nullptr;
    void const* const noSource = nullptr;
    Buffer* const noBuffer = nullptr;
    // Real places for the results of getActiveUniform, so that each of its three rows lacks
    // exactly one pointer.
    int size = 0;
    unsigned type = 0;
    char name[8] = {};
    auto const rgba = Texture::FORMAT_RGBA;
    auto const bytes = Texture::UNSIGNED_BYTE;

    // The pointer is checked ahead of other conditions: the _Unsafe uniform setters refuse null
    // values although no program is enabled, and even for location -1, which GL itself would
    // ignore.
    struct Case {
        char const* text;
        std::function<void()> call;
    } const cases[] = {
        {"Enforce color != NULL", [&] { texture2.setBorderColor(nullptr); }},
        {"Enforce data != NULL", [&] { texture1.getPixelData(noData, 0, GL_RGBA, GL_UNSIGNED_BYTE); }},
        {"Enforce buffer != NULL", [&] { texture1.getPixelData(noBuffer, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE); }},
        {"Enforce data != NULL", [&] { texture1.subImage(0, 0, 4, rgba, bytes, noSource, unpack); }},
        {"Enforce buffer != NULL", [&] { texture1.subImage(0, 0, 4, rgba, bytes, noBuffer, 0, unpack); }},
        {"Enforce data != NULL", [&] { texture2.getPixelData(noData, 0, rgba, bytes, 4); }},
        {"Enforce buffer != NULL", [&] { texture2.getPixelData(noBuffer, 0, 0, rgba, bytes, 4); }},
        {"Enforce data != NULL", [&] { texture2.subImage(0, 0, 0, 4, 4, rgba, bytes, noSource, unpack); }},
        {"Enforce buffer != NULL", [&] { texture2.subImage(0, 0, 0, 4, 4, rgba, bytes, noBuffer, 0, unpack); }},
        {"Enforce data != NULL", [&] { texture3.getPixelData(noData, 0, rgba, bytes, 4); }},
        {"Enforce buffer != NULL", [&] { texture3.getPixelData(noBuffer, 0, 0, rgba, bytes, 4); }},
        {"Enforce data != NULL", [&] { texture3.subImage(0, 0, 0, 0, 2, 2, 2, rgba, bytes, noSource, unpack); }},
        {"Enforce buffer != NULL",
         [&] { texture3.subImage(0, 0, 0, 0, 2, 2, 2, rgba, bytes, noBuffer, 0, unpack); }},
        {"Enforce strings != NULL", [&] { shader.load(1, nullptr, nullptr); }},
        {"Enforce log != NULL", [&] { shader.getInfoLog(100, nullptr); }},
        {"Enforce log != NULL", [&] { program.getInfoLog(100, nullptr); }},
        {"Enforce strings != NULL", [&] { program.loadFragmentShader(1, nullptr, nullptr); }},
        {"Enforce shader != NULL", [&] { program.attach(static_cast<VertexShader*>(nullptr)); }},
        {"Enforce shader != NULL", [&] { program.attach(static_cast<FragmentShader*>(nullptr)); }},
        {"Enforce shader != NULL", [&] { program.detach(static_cast<VertexShader const*>(nullptr)); }},
        {"Enforce shader != NULL", [&] { program.detach(static_cast<FragmentShader const*>(nullptr)); }},
        {"Enforce name != NULL", [&] { program.setAttributeLocation(0, nullptr); }},
        {"Enforce name != NULL", [&] { program.getAttributeLocation(nullptr); }},
        {"Enforce name != NULL", [&] { program.getUniformLocation(nullptr); }},
        {"Enforce name != NULL", [&] { program.setUniform_Unsafe(static_cast<char const*>(nullptr), 1.0f); }},
        {"Enforce size != NULL", [&] { program.getActiveUniform(0, 8, nullptr, &type, name); }},
        {"Enforce type != NULL", [&] { program.getActiveUniform(0, 8, &size, nullptr, name); }},
        {"Enforce name != NULL", [&] { program.getActiveUniform(0, 8, &size, &type, nullptr); }},
        {"Enforce values != NULL", [&] { program.setUniform4_Unsafe(0, 1, static_cast<float*>(nullptr)); }},
        {"Enforce values != NULL", [&] { program.setUniform2_Unsafe(-1, 1, static_cast<int*>(nullptr)); }},
        {"Enforce values != NULL", [&] { program.setUniformMatrix3_Unsafe(0, nullptr, 0); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, failureText(c.call));
    }
    // Refused before a shader was made for them.
    GLsizei attached = -1;
    GLuint names[4] = {};
    // attached starts at -1, so a query that wrote nothing could not be taken for the expected 0.
    zyr_test::glEntry<PFNGLGETATTACHEDSHADERSPROC>("glGetAttachedShaders")(program.objectID(), 4, &attached, names);
    EXPECT_EQ(0, attached);
}

// A wrapper and the GL name it made, whatever its class.
struct Made {
    // A shared_ptr<void> made from a typed one keeps the deleter of the real class, so reset()
    // runs the right destructor although the type is gone.
    std::shared_ptr<void> wrapper;
    // A copy, so GL can still be asked about the name after the wrapper has been destroyed.
    GLuint name;
};

// The arguments are deduced and taken by value. A null pointer therefore has to be passed as
// nullptr, which keeps its own type and still converts to the constructor's pointer parameter; a
// literal 0 would arrive as an int.
template <class Wrapper, class... Args>
Made make(Args... args)
{
    auto wrapper = std::make_shared<Wrapper>(args...);
    return {wrapper, wrapper->objectID()};
}

// One kind of wrapper: how to make one (used once, so that GL counts it as
// an object) and how GL says that a name is one of its objects.
struct WrapperKind {
    char const* name;
    std::function<Made()> make;
    std::function<bool(GLuint)> exists;
};

// F is the pointer type of the GL function. The entry is looked up at each call and not once here,
// because the tests switch contexts between calls. The name is captured as a bare pointer, so it
// has to be a string literal or live as long.
template <class F>
std::function<bool(GLuint)> existsBy(char const* function)
{
    return [function](GLuint name) { return zyr_test::glEntry<F>(function)(name) == GL_TRUE; };
}

std::vector<WrapperKind> wrapperKinds()
{
    return {
        {"Texture2D", [] { return make<Texture2D>(Texture::RGBA8, 4, 4, false, nullptr); },
         [](GLuint name) { return glIsTexture(name) == GL_TRUE; }},
        {"Buffer", [] { return make<Buffer>(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr); },
         existsBy<PFNGLISBUFFERPROC>("glIsBuffer")},
        {"Framebuffer",
         [] {
             // GL does not count a generated framebuffer name as an object until it has been bound
             // once, so glIsFramebufferEXT would answer false without this bind. The unbind keeps
             // it from staying current. The casts hold because make stored exactly a Framebuffer.
             Made made = make<Framebuffer>();
             static_cast<Framebuffer*>(made.wrapper.get())->bind();
             static_cast<Framebuffer*>(made.wrapper.get())->unbind();
             return made;
         },
         existsBy<PFNGLISFRAMEBUFFEREXTPROC>("glIsFramebufferEXT")},
        {"Renderbuffer", [] { return make<Renderbuffer>(GL_RGBA8, 2, 2); },
         existsBy<PFNGLISRENDERBUFFEREXTPROC>("glIsRenderbufferEXT")},
        {"VertexShader", [] { return make<VertexShader>(); }, existsBy<PFNGLISSHADERPROC>("glIsShader")},
        {"Program", [] { return make<Program>(); }, existsBy<PFNGLISPROGRAMPROC>("glIsProgram")},
    };
}

using WrapperNameSpaceTest = zyr_test::LibraryTest;

// A wrapper deletes its object only where its name means that object: while
// its own context, or one sharing with it, is current. Destroyed while an
// unrelated context is current, it leaves the name, rather than deleting
// that context's object of the same name.
TEST_F(WrapperNameSpaceTest, AWrapperDeletesItsObjectOnlyWhereItsNameIsItsOwn)
{
    startLibrary();
    for (WrapperKind const& kind : wrapperKinds()) {
        SCOPED_TRACE(kind.name);
        // New contexts for each kind, so that own and unrelated hand out names from the same
        // starting point. sibling shares the objects of own; unrelated shares with neither.
        ZYR::OGL::ContextOffscreen const own;
        ZYR::OGL::ContextOffscreen const unrelated;
        ZYR::OGL::ContextOffscreen const sibling(&own);
        own.makeCurrent();
        Made mine = kind.make();
        unrelated.makeCurrent();
        Made theirs = kind.make();
        // The test depends on the two names being equal: only then could a delete in the wrong
        // context hit the other object. If they differed, the checks below would prove nothing.
        ASSERT_EQ(mine.name, theirs.name);

        // unrelated is current, so the wrapper of own's object has to go without a delete. Both
        // objects are still there afterwards, each checked in its own context.
        mine.wrapper.reset();
        EXPECT_TRUE(kind.exists(theirs.name));
        own.makeCurrent();
        EXPECT_TRUE(kind.exists(mine.name));

        // The counterpart: made in own and destroyed under sibling. The name means the same object
        // in both, so this time the delete has to happen.
        Made shared = kind.make();
        sibling.makeCurrent();
        shared.wrapper.reset();
        EXPECT_FALSE(kind.exists(shared.name));

        unrelated.makeCurrent();
        // theirs is destroyed where it was made, which shows that a plain delete still works after
        // the refused one.
        theirs.wrapper.reset();
        EXPECT_FALSE(kind.exists(theirs.name));
        // No context stays current when the three are destroyed at the end of this round.
        wglMakeCurrent(nullptr, nullptr);
    }
}

// A step in the life of a host's context, which stays current throughout.
enum class HostStep { Wrap, Unwrap, Make, Destroy };

// Wrapping and unwrapping a host's context leaves its name space as it is: a
// wrapper made in it deletes its object while it is current, whether a
// ContextWrapped adopts it then or not, and whichever group that put it in.
TEST_F(WrapperNameSpaceTest, AHostsContextKeepsItsNamesWhenWrappedAndUnwrapped)
{
    using S = HostStep;
    // Each list of steps holds one Make and, after it, one Destroy. Wrap and Unwrap are placed
    // around them, so that the object is made or destroyed with and without a ContextWrapped, or
    // under a different one.
    struct Case {
        char const* name;
        bool sharesWithLibrary;  // the host made it share the library context's objects
        std::vector<HostStep> steps;
    };
    std::vector<Case> const cases = {
        {"made and destroyed under one wrapper", false, {S::Wrap, S::Make, S::Destroy}},
        {"destroyed after its wrapper", false, {S::Wrap, S::Make, S::Unwrap, S::Destroy}},
        {"made after a wrapper, destroyed under the next", false, {S::Wrap, S::Unwrap, S::Make, S::Wrap, S::Destroy}},
        {"destroyed under the next wrapper", false, {S::Wrap, S::Make, S::Unwrap, S::Wrap, S::Destroy}},
        {"wrapped into a library context's group, destroyed after its wrapper", true,
         {S::Wrap, S::Make, S::Unwrap, S::Destroy}},
    };
    startLibrary();
    for (WrapperKind const& kind : wrapperKinds()) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            ZYR::OGL::ContextOffscreen const library;
            // Made through the platform's WGL, as a host makes its contexts.
            zyr_test::HostContext const host(0, 0, false);
            // Sharing is set up before the host's context is first used, because wglShareLists
            // expects the second context to have no objects of its own yet.
            if (c.sharesWithLibrary) {
                ASSERT_TRUE(wglShareLists(library.renderContext(), host.rc()));
            }
            host.makeCurrent();
            // Declared after host, so a wrapper that is still there at the end of a row is
            // destroyed before the context it adopted.
            std::unique_ptr<ZYR::OGL::ContextWrapped> wrapped;
            Made made{nullptr, 0};
            for (HostStep const step : c.steps) {
                switch (step) {
                case S::Wrap:
                    wrapped = std::make_unique<ZYR::OGL::ContextWrapped>();
                    // Wrapping has to find the real sharing group: library counts as sharing with
                    // the host's context only in the row that called wglShareLists.
                    EXPECT_EQ(c.sharesWithLibrary, library.isSharingWithCurrentContext());
                    break;
                case S::Unwrap:
                    wrapped.reset();
                    break;
                case S::Make:
                    made = kind.make();
                    break;
                case S::Destroy:
                    // Neither wrapping nor unwrapping may change which context is current, as the
                    // host goes on using it.
                    ASSERT_EQ(host.rc(), wglGetCurrentContext());
                    // The object has to be alive just before its wrapper goes, so that the check
                    // after the loop can put its end down to the Destroy step.
                    ASSERT_TRUE(kind.exists(made.name));
                    made.wrapper.reset();
                    break;
                }
            }
            EXPECT_FALSE(kind.exists(made.name));
        }
    }
}

// A rendering context current on the test's thread: the library's own, or a
// host's made through WGL and adopted by a ContextWrapped. Either makes a
// window and then a rendering context, and frees them the other way round,
// so that with handles reused one takes the other's handles.
class CurrentContext {
public:
    // ContextWrapped adopts the context that is current when it is made, so a host's context has
    // to be there first. For the library's own, no adoption is needed and makeCurrent is enough.
    explicit CurrentContext(bool host)
    {
        if (host) {
            host_ = std::make_unique<zyr_test::HostContext>();
            wrapped_ = std::make_unique<ZYR::OGL::ContextWrapped>();
        } else {
            library_ = std::make_unique<ZYR::OGL::ContextOffscreen>();
            library_->makeCurrent();
        }
    }
    // A host's wrapper goes before its context.
    ~CurrentContext()
    {
        // The context is released in the body, before the members are destroyed, so it is no
        // longer current when host_ or library_ deletes it.
        wrapped_.reset();
        wglMakeCurrent(nullptr, nullptr);
    }
    CurrentContext(CurrentContext const&) = delete;
    CurrentContext& operator=(CurrentContext const&) = delete;

    HGLRC rc() const { return host_ != nullptr ? host_->rc() : library_->renderContext(); }

private:
    // Exactly one of host_ and library_ is set, and wrapped_ only along with host_. rc() relies on
    // this when it falls back to library_ without a test.
    std::unique_ptr<zyr_test::HostContext> host_;
    std::unique_ptr<ZYR::OGL::ContextOffscreen> library_;
    std::unique_ptr<ZYR::OGL::ContextWrapped> wrapped_;
};

// A rendering context that gets the handle of a deleted one is another name
// space all the same, as far as the library saw the first one go or the
// second one come. (A host's context that gets the handle of a host's the
// library never saw deleted is taken for the same one.)
TEST_F(WrapperNameSpaceTest, AReusedRenderingContextHandleIsAnotherNameSpace)
{
    struct Case {
        char const* name;
        bool firstIsHost;
        bool secondIsHost;
    };
    Case const cases[] = {
        {"the library's after the library's", false, false},
        {"the library's after a host's", true, false},
        {"a host's after the library's", false, true},
    };
    // Makes a deleted context's handle come back for the next one, which the test needs in order
    // to have two contexts with the same handle.
    seams::reuseHandles(true);
    startLibrary();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer so that it can be destroyed half way. The texture made in it stays
        // behind as a wrapper whose context is gone.
        auto first = std::make_unique<CurrentContext>(c.firstIsHost);
        HGLRC const handle = first->rc();
        auto texture = std::make_unique<Texture2D>(Texture::RGBA8, 4, 4, false, nullptr);
        first.reset();

        CurrentContext const second(c.secondIsHost);
        // Handle and texture name both have to repeat, or the case is not the one meant. Then
        // neither number tells the old object from the new, and a wrapper that went by them alone
        // would delete theirs.
        ASSERT_EQ(handle, second.rc());
        Texture2D const theirs(Texture::RGBA8, 4, 4, false, nullptr);
        ASSERT_EQ(texture->objectID(), theirs.objectID());
        texture.reset();
        EXPECT_EQ(GL_TRUE, glIsTexture(theirs.objectID()));
    }
}

TEST_F(WrapperEdgesTest, DetachingEndsWhenTheDriverDetachesNothing)
{
    char const* source = "#version 120\nvoid main() { gl_Position = vec4(0.0); }\n";
    Program program;
    program.loadVertexShader(1, &source, nullptr);
    // Replaced only after the shader has been attached, so there is one to detach.
    replace("glDetachShader", reinterpret_cast<void*>(&detachNothing), ZYR::OGL::OPEN_GL_2_0);
    // That this call returns is the main result: a loop that ran until no shader was attached
    // would not end here. The count of 1 then confirms that the shader is still attached.
    program.detachAllShaders();
    GLsizei count = 0;
    GLuint names[4] = {};
    zyr_test::glEntry<PFNGLGETATTACHEDSHADERSPROC>("glGetAttachedShaders")(program.objectID(), 4, &count, names);
    EXPECT_EQ(1, count);
}

// The driver's glDeleteShader, with the names it was asked to delete.
PFNGLDELETESHADERPROC driverDeleteShader = nullptr;
// Global, like the pointer above, because a driver function is a plain function and cannot carry
// state. The test clears it before use.
std::vector<GLuint> deletedShaders;

// Passes the call on after noting the name, so the shader is really deleted and GL can be asked
// about it afterwards.
void APIENTRY recordingDeleteShader(GLuint shader)
{
    deletedShaders.push_back(shader);
    driverDeleteShader(shader);
}

TEST_F(WrapperEdgesTest, ARefusedShaderLoadDeletesTheShaderItMade)
{
    // The real function has to be fetched before the replacement goes in. Fetched afterwards, the
    // pointer would lead back to recordingDeleteShader, which would call itself without end.
    driverDeleteShader = zyr_test::glEntry<PFNGLDELETESHADERPROC>("glDeleteShader");
    deletedShaders.clear();
    Program program;
    replace("glDeleteShader", reinterpret_cast<void*>(&recordingDeleteShader), ZYR::OGL::OPEN_GL_2_0);
    char const* empty = "";
    // The shader is made inside loadFragmentShader and the caller never gets its name, so the call
    // has to delete it itself before the exception leaves. The recorded name is the only way to
    // ask GL about it.
    EXPECT_EQ("Fragment shader must be loaded before attaching",
              failureText([&] { program.loadFragmentShader(1, &empty, nullptr); }));
    // Never attached, so GL deleted it at once.
    ASSERT_EQ(1u, deletedShaders.size());
    EXPECT_EQ(GL_FALSE, zyr_test::glEntry<PFNGLISSHADERPROC>("glIsShader")(deletedShaders[0]));
}

// A driver that hands out a mapping of its own and then reports the store
// lost at the unmap; both calls are counted.
unsigned mapCalls = 0;
unsigned unmapCalls = 0;
std::uint8_t fakeStore[8];

// Returns the same known address each time, so the test can tell that map hands the driver's
// pointer on unchanged.
void* APIENTRY countedMap(GLenum, GLenum)
{
    ++mapCalls;
    return fakeStore;
}
// In GL, a false answer from glUnmapBuffer says that the contents of the store were lost while it
// was mapped.
GLboolean APIENTRY lostStoreUnmap(GLenum)
{
    ++unmapCalls;
    return GL_FALSE;
}

TEST_F(WrapperEdgesTest, MappingRefusalsCallNoDriverAndALostStoreStaysMapped)
{
    // Made and bound before the two functions are replaced. The counters are globals and are set
    // back for this test.
    Buffer buffer(8, Buffer::ARRAY_BUFFER, Buffer::STATIC_DRAW, nullptr);
    buffer.bind();
    mapCalls = 0;
    unmapCalls = 0;
    replace("glMapBuffer", reinterpret_cast<void*>(&countedMap), ZYR::OGL::OPEN_GL_1_5);
    replace("glUnmapBuffer", reinterpret_cast<void*>(&lostStoreUnmap), ZYR::OGL::OPEN_GL_1_5);

    // The buffer refuses from its own record of being mapped, so the driver's unmap is not
    // reached. The second map below is refused in the same way, and mapCalls stays at 1.
    EXPECT_EQ("Buffer must be mapped before umapping it (this will cause a GL error)",
              failureText([&] { buffer.unmap(); }));
    EXPECT_EQ(0u, unmapCalls);
    EXPECT_EQ(static_cast<void*>(fakeStore), buffer.map(GL_WRITE_ONLY));
    EXPECT_EQ("Buffer is already mapped (this will cause a GL error)", failureText([&] { buffer.map(GL_WRITE_ONLY); }));
    EXPECT_EQ(1u, mapCalls);

    // A false unmap is reported, and the buffer counts as mapped still.
    EXPECT_EQ("Cannot unmap buffer", failureText([&] { buffer.unmap(); }));
    EXPECT_EQ(1u, unmapCalls);
    EXPECT_TRUE(buffer.isMapped());
    std::uint8_t data[2] = {};
    // Because the failed unmap left the buffer mapped, subData is still refused.
    EXPECT_EQ("Buffer::subData buffer cannot be mapped", failureText([&] { buffer.subData(0, 2, data); }));
    // A further unmap is allowed and does reach the driver, which brings the count to 2, where the
    // refused first one had left it at 0.
    EXPECT_EQ("Cannot unmap buffer", failureText([&] { buffer.unmap(); }));
    EXPECT_EQ(2u, unmapCalls);
}

// GL_TEXTURE_STORAGE_HINT_APPLE calls, by target.
std::vector<GLenum> hintTargets;

// Notes the target of the storage hint and does not pass the hint on. Other parameters still reach
// GL, by way of glTexParameterf; the values are small enough for a float to hold exactly.
void APIENTRY recordingTexParameteri(GLenum target, GLenum pname, GLint param)
{
    if (pname == GL_TEXTURE_STORAGE_HINT_APPLE)
        hintTargets.push_back(target);
    else
        glTexParameterf(target, pname, static_cast<GLfloat>(param));
}

// A device that offers client storage.
class ClientStorageDevice : public zyr_test::GLContextTest {
protected:
    // The extension string set here names client storage, which the storage tests depend on, along
    // with the two other extensions it lists.
    void prepareDevice() override
    {
        seams::setGLString(0, GL_EXTENSIONS, "GL_APPLE_client_storage GL_ARB_multitexture GL_ARB_texture_rectangle");
    }
};

TEST_F(ClientStorageDevice, TheStorageHintReachesTheTexturesOwnTarget)
{
    // A plain GL texture left bound as a witness: making a texture with client storage has to bind
    // its own and then put this one back.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    seams::replaceFunction(seams::kAllDevices, "glTexParameteri", reinterpret_cast<void*>(&recordingTexParameteri));
    // 4 * 4 texels of 4 bytes each, 64 bytes. The texture is given this memory as its storage, so
    // the vector has to outlive it; declared first, it is destroyed last.
    std::vector<std::uint8_t> storage = zyr_test::bytePattern(4 * 4 * 4);

    Texture2D texture(Texture::RGBA8, 4, 4, false, storage.data());
    EXPECT_EQ(storage.data(), texture.clientStorage());
    // Handed back writable, as it was handed in.
    void* const handedBack = texture.clientStorage();
    EXPECT_EQ(static_cast<void*>(storage.data()), handedBack);
    // The constructor sends the hint twice, both times for the target of the texture itself.
    EXPECT_EQ((std::vector<GLenum>{GL_TEXTURE_2D, GL_TEXTURE_2D}), hintTargets);
    EXPECT_EQ(GLint(other), glInteger(GL_TEXTURE_BINDING_2D));

    // The image came from the client's memory (BGRA bytes, as allocated).
    glBindTexture(GL_TEXTURE_2D, texture.objectID());
    // Starts out as zeros, so a match with the pattern can only come from the texture.
    std::vector<std::uint8_t> read(storage.size());
    texture.getPixelData(read.data(), 0, Texture::FORMAT_BGRA, Texture::UNSIGNED_BYTE, 4);
    EXPECT_EQ(storage, read);
    // This name was generated by hand and no wrapper owns it, so it is deleted by hand.
    glDeleteTextures(1, &other);
}

TEST_F(WrapperEdgesTest, FailuresNameTheWrappersSourceUnit)
{
    using namespace ZYR::OGL;
    // unit is the source path without its extension, as failureUnit reports it for the exception
    // that fail throws. A row needs only some failure raised in that unit; the message is not
    // compared.
    struct Case {
        char const* unit;
        std::function<void()> fail;
    };
    std::vector<std::uint8_t> bytes(64);
    Case const cases[] = {
        {"zyr_ogl/ogl/Texture", [] { Texture::Filter2GL(static_cast<Texture::Filter>(6)); }},
        {"zyr_ogl/ogl/Texture", [] { Texture::SizeInBytes(Texture::RGB4, 1, 1, 1); }},
        {"zyr_ogl/ogl/Texture2",
         [] { Texture2D(Texture::RGBA8, 4, 4, false, nullptr).setWrap(Texture::CLAMP, Texture::CLAMP); }},
        {"zyr_ogl/ogl/Texture2",
         [&] {
             // Offset and level are valid and the width is 0, so the empty region is what gets
             // refused.
             Texture2D(Texture::RGBA8, 4, 4, false, nullptr)
                 .subImage(0, 0, 0, 0, 1, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, bytes.data(),
                           PixelUnpackParameters());
         }},
        {"zyr_ogl/ogl/Texture2",
         [] { Texture2D(Texture::RGBA8, 4, 4, false, nullptr).pixelDataSize(0, Texture::FORMAT_RGB, Texture::INT); }},
        {"zyr_ogl/ogl/Texture1",
         [&] {
             // The same with a width of 0 in one dimension.
             Texture1D(Texture::RGBA8, 4, false)
                 .subImage(0, 0, 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, bytes.data(),
                           PixelUnpackParameters());
         }},
        {"zyr_ogl/ogl/Texture3",
         [&] {
             Texture3D(Texture::RGBA8, 2, 2, 2, false)
                 .getPixelData(bytes.data(), 0, Texture::FORMAT_COLOR_INDEX, Texture::UNSIGNED_BYTE, 1);
         }},
        {"zyr_ogl/ogl/TextureUnit", [] { TextureUnit::Environment2GL(static_cast<TextureUnit::Environment>(6)); }},
        {"zyr_ogl/ogl/TextureUnit", [] { TextureUnit::Unit(0)->bind(static_cast<Texture2D const*>(nullptr)); }},
        {"zyr_ogl/ogl/PixelUnpackParameters", [] { PixelUnpackParameters().setAlignment(3u); }},
        {"zyr_ogl/ogl/Shader", [] { Shader(static_cast<Shader::ShaderType>(5)); }},
        {"zyr_ogl/ogl/Program", [] { Program().enable(); }},
        {"zyr_ogl/ogl/Program", [] { Program().setUniform(0, 1.0f); }},
        {"zyr_ogl/ogl/Buffer", [] { Buffer(0, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STATIC_DRAW, nullptr); }},
        {"zyr_ogl/ogl/Buffer", [] { Buffer(4, Buffer::PIXEL_UNPACK_BUFFER, Buffer::STATIC_DRAW, nullptr).unmap(); }},
        {"zyr_ogl/ogl/Framebuffer", [] { Framebuffer().unbind(); }},
        {"zyr_ogl/ogl/Framebuffer",
         [] {
             // Bound first, so that the null renderbuffer is the cause. Without the bind, a
             // refusal for the missing binding would name the same unit and hide the difference.
             Framebuffer framebuffer;
             framebuffer.bind();
             framebuffer.attach(static_cast<Renderbuffer*>(nullptr), 0);
         }},
        {"zyr_ogl/ogl/Renderbuffer", [] { Renderbuffer(GL_RGBA8, Renderbuffer::maxSize() + 1, 1); }},
        {"zyr_ogl/ogl/BufferFormat", [] { BufferFormat(static_cast<BufferFormat::tePredefined>(-1)); }},
        {"zyr_ogl/ogl/StateObject", [] { StateObject_2_0().currentTextureCoords(1u << 20); }},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.unit, failureUnit(c.fail));
}

} // namespace
