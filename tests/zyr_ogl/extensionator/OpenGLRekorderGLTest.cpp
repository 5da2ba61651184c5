// The recorder on the real chain: pushed above the error checker on a current
// context, a texture upload records exactly the bytes GL reads under the
// unpack state and sets that state in its block, pixels GL would not read
// (in a bound unpack buffer, past the device's largest texture, beyond what a
// record holds) are never read, and a call GL refuses is recorded before the
// checker's exception.

#include "zyr_ogl/extensionator/OpenGLRekorder.h"

#include "../ogl/WrapperTestSupport.h"
#include "zyr_ogl/ExceptionOGL.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLRekorder;

class RecordedScene : public zyr_test::GLContextTest {
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        OpenGLInterceptor::Instance()->addInterceptor(&recorder_);
        gl = OpenGLInterceptor::Instance();
    }
    void TearDown() override
    {
        OpenGLInterceptor::Instance()->popInterceptor();
        GLContextTest::TearDown();
    }

    // The size field of the record that starts at `offset`.
    std::uint32_t recordSize(std::size_t offset) const
    {
        std::uint32_t size = 0;
        binary.str().copy(reinterpret_cast<char*>(&size), 4, offset);
        return size;
    }

    std::ostringstream text, binary;
    OpenGLInterceptor* gl = nullptr;

private:
    OpenGLRekorder recorder_{text, binary, nullptr, true};
};

struct UnpackCase {
    GLint alignment, rowLength, skipPixels, skipRows;
    int width, height;
    GLenum format, type;
    std::uint32_t expected;  // the bytes GL reads from pixels
};

// Each record holds exactly the bytes from pixels to the last byte GL reads;
// the client's buffer is exactly that long, so a longer read would show
// under the sanitizers.
TEST_F(RecordedScene, ATextureRecordHoldsTheBytesGLReadsUnderTheUnpackState)
{
    UnpackCase const cases[] = {
        {4, 0, 0, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, 12 + 9},
        {1, 0, 0, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, 18},
        {8, 0, 0, 0, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, 16 + 16 + 12},
        {1, 5, 2, 1, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, 20 + 20 + 8 + 12},
        {4, 0, 0, 0, 2, 2, GL_LUMINANCE_ALPHA, GL_FLOAT, 32},
        {2, 3, 1, 0, 1, 2, GL_ALPHA, GL_UNSIGNED_BYTE, 4 + 1 + 1},
        {4, 0, 0, 0, 0, 5, GL_RGBA, GL_UNSIGNED_BYTE, 0},
    };
    unsigned texture = 0;
    gl->cgmGenTextures("scene", 1, 1, &texture);
    gl->cgmBindTexture("scene", 2, GL_TEXTURE_2D, texture);
    for (UnpackCase const& c : cases) {
        gl->cgmPixelStorei("scene", 3, GL_UNPACK_ALIGNMENT, c.alignment);
        gl->cgmPixelStorei("scene", 4, GL_UNPACK_ROW_LENGTH, c.rowLength);
        gl->cgmPixelStorei("scene", 5, GL_UNPACK_SKIP_PIXELS, c.skipPixels);
        gl->cgmPixelStorei("scene", 6, GL_UNPACK_SKIP_ROWS, c.skipRows);
        std::vector<unsigned char> pixels(c.expected == 0 ? 1 : c.expected);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<unsigned char>(i * 7);
        }
        std::size_t const before = binary.str().size();
        gl->cgmTexImage2D("scene", 7, GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, c.format, c.type,
                          pixels.data());
        ASSERT_EQ(before + 4 + c.expected, binary.str().size()) << c.alignment << " " << c.width;
        EXPECT_EQ(c.expected, recordSize(before));
        EXPECT_EQ(std::string(pixels.begin(), pixels.begin() + c.expected), binary.str().substr(before + 4));
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// The block sets the unpack state GL read the pixels under, whoever set it
// (here GL directly, outside the chain, as the library's wrappers do), so the
// replay reads the record as GL read the caller's memory.
TEST_F(RecordedScene, ATextureBlockSetsTheUnpackStateOfTheCall)
{
    unsigned texture = 0;
    gl->cgmGenTextures("scene", 1, 1, &texture);
    gl->cgmBindTexture("scene", 2, GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> pixels(4 * (5 + 5 + 2 + 3));
    text.str("");
    gl->cgmTexImage2D("scene", 4, GL_TEXTURE_2D, 0, GL_RGBA8, 3, 2, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8,
                      pixels.data());
    gl->cgmTexSubImage2D("scene", 3, GL_TEXTURE_2D, 0, 0, 0, 0, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, pixels.data());
    std::string const state = "    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);\n"
                              "    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);\n"
                              "    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);\n"
                              "    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);\n"
                              "    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2);\n"
                              "    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);\n";
    auto const read = [](std::size_t size) {
        return "    std::vector<char> data = OpenGLRekorderReadRecord(" + std::to_string(size) + ");\n";
    };
    std::string const t = text.str();
    EXPECT_NE(std::string::npos, t.find(read(0) + state + "    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GL_RGBA, "
                                        "GL_UNSIGNED_INT_8_8_8_8, &data[0]);\t\t// scene, line 3\n}\n"))
        << t;
    EXPECT_NE(std::string::npos, t.find(read(pixels.size()) + state + "    glTexImage2D(GL_TEXTURE_2D, 0, 32856, 3, 2, 0, GL_RGBA, "
                                        "GL_UNSIGNED_INT_8_8_8_8, &data[0]);\t\t// scene, line 4\n}\n"))
        << t;
    EXPECT_EQ(4u + pixels.size() + 4 + 0, binary.str().size());
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// Under an unpack state or with a size GL would not read the pixels under
// (an image past the device's largest, a size that no record holds), nothing
// is read: the marker, no record, and the call goes on. The recorder stands
// above an interceptor that calls no GL, so the driver never reads past the
// caller's small buffer either.
struct UnreadCase {
    GLint rowLength, skipRows, skipPixels;
    int width, height, border;  // a border of -1: glTexSubImage2D
};

class UnreadPixels : public zyr_test::GLContextTest {
};

TEST_F(UnreadPixels, GiveTheMarkerAndNoRecord)
{
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    UnreadCase const cases[] = {
        {0x7FFFFFFF, 0x7FFFFFFF, 0, 2, 2, 0},   // rows of 8 GiB, skipped 2^31 times
        {0, 0x7FFFFFFF, 0x7FFFFFFF, 2, 2, -1},
        {0x40000000, 4, 0, 1, 2, 0},            // a second row 4 GiB on
        {0, 0, 0x7FFFFFFF, 1, 1, 0},            // skipped pixels past 4 GiB
        {0, 0, 0, maximum + 1, 1, 0},           // wider than the device's largest
        {0, 0, 0, 1, maximum + 3, 1},           // higher, even with a border
        {0, 0, 0, maximum + 3, 1, -1},          // a sub-image wider than any texture
    };
    unsigned char const pixels[16] = {};
    for (UnreadCase const& c : cases) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, c.rowLength);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, c.skipRows);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, c.skipPixels);
        std::ostringstream text, binary;
        ZYR::OGL::testing::RecordingInterceptor below;
        OpenGLRekorder recorder(text, binary, &below, true);
        std::string name;
        if (c.border < 0) {
            name = "glTexSubImage2D";
            recorder.cgmTexSubImage2D("scene", 1, GL_TEXTURE_2D, 0, 0, 0, c.width, c.height, GL_RGBA,
                                      GL_FLOAT, pixels);
        } else {
            name = "glTexImage2D";
            recorder.cgmTexImage2D("scene", 1, GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, c.border, GL_RGBA,
                                   GL_FLOAT, pixels);
        }
        EXPECT_EQ("OpenGLRekorderUnsupported(\"Capturing an OpenGL function (" + name
                      + ") with pointer parameter requires a specialized implementation!\");\n",
                  text.str())
            << c.rowLength << " " << c.skipRows << " " << c.skipPixels << " " << c.width << " " << c.height;
        EXPECT_EQ("", binary.str());
        EXPECT_EQ(1u, below.calls().size());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// While a pixel-unpack buffer is bound, pixels is an offset into it: the
// call is written as the marker, nothing is recorded, GL still gets it.
TEST_F(RecordedScene, PixelsInABoundUnpackBufferAreNotReadAsAnAddress)
{
    unsigned buffer = 0;
    gl->cgmGenBuffers("scene", 1, 1, &buffer);
    gl->cgmBindBuffer("scene", 2, GL_PIXEL_UNPACK_BUFFER, buffer);
    gl->cgmBufferData("scene", 3, GL_PIXEL_UNPACK_BUFFER, 64, nullptr, GL_STREAM_DRAW);
    unsigned texture = 0;
    gl->cgmGenTextures("scene", 4, 1, &texture);
    gl->cgmBindTexture("scene", 5, GL_TEXTURE_2D, texture);
    text.str("");
    gl->cgmTexImage2D("scene", 6, GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      reinterpret_cast<void const*>(std::uintptr_t(16)));
    gl->cgmTexSubImage2D("scene", 7, GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ("OpenGLRekorderUnsupported(\"Capturing an OpenGL function (glTexImage2D) with pointer parameter "
              "requires a specialized implementation!\");\n"
              "OpenGLRekorderUnsupported(\"Capturing an OpenGL function (glTexSubImage2D) with pointer parameter "
              "requires a specialized implementation!\");\n",
              text.str());
    EXPECT_EQ("", binary.str());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(2, width);
    gl->cgmBindBuffer("scene", 8, GL_PIXEL_UNPACK_BUFFER, 0);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(RecordedScene, TheFailingCallIsRecordedBeforeTheCheckersException)
{
    float const matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl->cgmBegin("scene", 10, GL_TRIANGLES);
    try {
        gl->cgmLoadMatrixf("scene", 11, matrix);  // refused inside glBegin/glEnd, reported at glEnd
        gl->cgmEnd("scene", 12);
        ADD_FAILURE() << "glLoadMatrixf inside glBegin/glEnd was accepted";
    } catch (ZYR::OGL::ExceptionOGL const& e) {
        EXPECT_EQ(unsigned(GL_INVALID_OPERATION), e.errorNumber());
        EXPECT_EQ(12, e.line());
    }
    std::string const t = text.str();
    EXPECT_EQ(0u, t.find("glBegin(GL_LINE_BIT);\t\t// scene, line 10\n{\n    pBinaryInputStream->seekg(0);\n"));
    EXPECT_NE(std::string::npos, t.find("    glLoadMatrixf((GLfloat *)&data[0]);\t\t// scene, line 11\n}\n"
                                        "glEnd();\t\t// scene, line 12\n"));
    EXPECT_EQ(68u, binary.str().size());
}

} // namespace
