#pragma once

// Helpers of the GL object wrapper tests: a fixture with the library started
// and an offscreen context current, and direct access to GL for checking
// what the wrappers did.

#include "ContextTestSupport.h"

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zyr_test {

// The library is started and an offscreen context on the primary device is
// current for the whole test; a test that must prepare the simulated device
// first (its strings, limits or entry points) does so in prepareDevice().
class GLContextTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        prepareDevice();
        startLibrary();
        context_ = std::make_unique<ZYR::OGL::ContextOffscreen>();
        context_->makeCurrent();
    }
    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        context_.reset();
        LibraryTest::TearDown();
    }
    virtual void prepareDevice() {}

    std::unique_ptr<ZYR::OGL::ContextOffscreen> context_;
};

// GL state as the current context reports it.
inline GLint glInteger(GLenum pname)
{
    GLint value = 0;
    glGetIntegerv(pname, &value);
    return value;
}

inline GLint levelParameter(GLenum target, GLint level, GLenum pname)
{
    GLint value = 0;
    glGetTexLevelParameteriv(target, level, pname, &value);
    return value;
}

// Bytes each unlike its neighbours, for data that must come back unchanged.
inline std::vector<std::uint8_t> bytePattern(std::size_t bytes)
{
    std::vector<std::uint8_t> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<std::uint8_t>(i * 5 + 1);
    return data;
}

// An entry point beyond OpenGL 1.1 of the current context, for the tests'
// own checks.
template <class F>
F glEntry(char const* name)
{
    F const function = reinterpret_cast<F>(reinterpret_cast<void*>(wglGetProcAddress(name)));
    EXPECT_NE(nullptr, reinterpret_cast<void*>(function)) << name;
    return function;
}

} // namespace zyr_test
