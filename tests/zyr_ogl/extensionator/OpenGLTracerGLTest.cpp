// The tracer on the real chain: pushed above the error checker on a current
// context, its calls reach the driver and its lines show them; a call that
// GL refuses is in the trace when the checker's exception arrives.

#include "zyr_ogl/extensionator/OpenGLTracer.h"

#include "../ogl/WrapperTestSupport.h"
#include "zyr_ogl/ExceptionOGL.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLTracer;

std::string pointerText(void const* p)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// The library started, an offscreen context current and a tracer writing to
// out pushed on the chain; popped again before the library's shut-down,
// which needs the checker on top.
class TracedScene : public zyr_test::GLContextTest {
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        OpenGLInterceptor::Instance()->addInterceptor(&tracer_);
        gl = OpenGLInterceptor::Instance();
    }
    void TearDown() override
    {
        OpenGLInterceptor::Instance()->popInterceptor();
        GLContextTest::TearDown();
    }

    std::ostringstream out;
    OpenGLInterceptor* gl = nullptr;

private:
    OpenGLTracer tracer_{out};
};

TEST_F(TracedScene, CallsReachTheDriverAndTheTraceShowsThem)
{
    gl->cgmClearColor("scene", 1, 0.0f, 0.5f, 1.0f, 1.0f);
    gl->cgmClear("scene", 2, GL_COLOR_BUFFER_BIT);
    unsigned int buffer = 0;
    gl->cgmGenBuffers("scene", 3, 1, &buffer);
    ASSERT_NE(0u, buffer);
    gl->cgmBindBuffer("scene", 4, GL_ARRAY_BUFFER, buffer);
    float const data[4] = {1, 2, 3, 4};
    gl->cgmBufferData("scene", 5, GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    unsigned char pixel[4] = {};
    gl->cgmReadPixels("scene", 6, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gl->cgmGetError("scene", 7));

    EXPECT_EQ(0, pixel[0]);
    EXPECT_NEAR(128, pixel[1], 1);
    EXPECT_EQ(255, pixel[2]);
    EXPECT_EQ(255, pixel[3]);
    float read[4] = {};
    gl->cgmGetBufferSubData("scene", 8, GL_ARRAY_BUFFER, 0, sizeof read, read);
    EXPECT_EQ(3.0f, read[2]);

    std::string const b = std::to_string(buffer);
    EXPECT_EQ("scene:1: glClearColor(makeFloat(0) /* 0 */, makeFloat(1056964608) /* 0.5 */, "
              "makeFloat(1065353216) /* 1 */, makeFloat(1065353216) /* 1 */)\n"
              "scene:2: glClear(16384)\n"
              "scene:3: glGenBuffers(1, " + pointerText(&buffer) + ")\n"
              "scene:4: glBindBuffer(GL_ARRAY_BUFFER, " + b + ")\n"
              "scene:5: glBufferData(GL_ARRAY_BUFFER, 16, " + pointerText(data) + ", GL_STATIC_DRAW)\n"
              "scene:6: glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, " + pointerText(pixel) + ")\n"
              "scene:7: glGetError()\n"
              "scene:8: glGetBufferSubData(GL_ARRAY_BUFFER, 0, 16, " + pointerText(read) + ")\n",
              out.str());
}

// When the checker below throws for a call GL refused, the stream already
// holds that call's whole line, and the exception reaches the caller as the
// checker threw it.
TEST_F(TracedScene, TheFailingCallIsTracedBeforeTheCheckersException)
{
    gl->cgmFlush("scene", 10);
    std::string atThrow;
    try {
        gl->cgmEnable("scene", 11, 14);
        ADD_FAILURE() << "glEnable(14) was accepted";
    } catch (ZYR::OGL::ExceptionOGL const& e) {
        atThrow = out.str();
        EXPECT_EQ(unsigned(GL_INVALID_ENUM), e.errorNumber());
        EXPECT_STREQ("scene", e.file());
        EXPECT_EQ(11, e.line());
    }
    EXPECT_EQ("scene:10: glFlush()\nscene:11: glEnable(Unknown Token)\n", atThrow);
}

} // namespace
