#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/internal/CheckedCall.h"
#include "zyr_ogl/ExceptionOGL.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <GL/glu.h>

#include <atomic>
#include <cstdio>

namespace ZYR::OGL {

namespace internal {

ZYR_CHECKER_THREAD_VARIABLE std::uint64_t openBeginOf = 0;

void throwGLError(char const* file, unsigned int line, GLenum code)
{
    GLubyte const* text = ::gluErrorString(code);
    if (text != nullptr)
        throw ExceptionOGL(file, line, reinterpret_cast<char const*>(text), code);
    char own[40];
    std::snprintf(own, sizeof own, "Unknown GL error 0x%04X", code);
    throw ExceptionOGL(file, line, own, code);
}

void throwNotLoaded(char const* file, unsigned int line, char const* name)
{
    String const text = String(name) + " has no entry point for the calling thread's current context";
    throw InternalException(file, static_cast<int>(line), text.c_str());
}

void refuseCall(char const* file, unsigned int line, char const* text)
{
    throw InternalException(file, static_cast<int>(line), text);
}

} // namespace internal

namespace {
// The numbers checkers are made with; 0 stands for none.
std::atomic<std::uint64_t> checkersMade{0};
} // namespace

OpenGLErrorChecker::OpenGLErrorChecker() : number_(checkersMade.fetch_add(1) + 1) {}

OpenGLErrorChecker::~OpenGLErrorChecker() {}

void OpenGLErrorChecker::cgmBegin(char const* file, unsigned int line, unsigned int mode)
{
    // The flag is set before glBegin; an unbalanced glBegin leaves it set.
    if (insideBeginEnd())
        throw ExceptionOGL(file, line, "Unbalanced glBegin()!", 0);
    internal::openBeginOf = number_;
    ::glBegin(mode);
}

void OpenGLErrorChecker::cgmEnd(char const* file, unsigned int line)
{
    if (!insideBeginEnd())
        throw ExceptionOGL(file, line, "Unbalanced glEnd()!", 0);
    internal::openBeginOf = 0;
    ::glEnd();
    // Reports what arose since the glBegin, with the glEnd's file and line.
    GLenum const code = ::glGetError();
    if (code != GL_NO_ERROR)
        internal::throwGLError(file, line, code);
}

unsigned int OpenGLErrorChecker::cgmGetError(char const* file, unsigned int line)
{
    // The first pending error is the result; a second one is thrown.
    GLenum const first = ::glGetError();
    if (insideBeginEnd())
        return first;
    GLenum const second = ::glGetError();
    if (second != GL_NO_ERROR)
        internal::throwGLError(file, line, second);
    return first;
}

} // namespace ZYR::OGL
