#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/internal/CheckedCall.h"
#include "zyr_ogl/ExceptionOGL.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace ZYR::OGL {

namespace internal {

std::atomic<std::size_t> contextsInsideBegin{0};
// From 1, so that a thread's first question never matches its empty answer.
std::atomic<std::uint64_t> beginEndChanges{1};
ZYR_CHECKER_THREAD_VARIABLE BeginEndAnswer lastBeginEndAnswer = {nullptr, 0, false};

namespace {

// The contexts with a glBegin open, under the lock. Freed when empty, so
// that nothing stays allocated once every glBegin is closed.
std::mutex beginEndLock;
std::vector<HGLRC, ZYRAllocator<HGLRC>> openContexts;

// Call with the lock held.
void changed(HGLRC context, bool open)
{
    std::uint64_t const changes = beginEndChanges.fetch_add(1, std::memory_order_release) + 1;
    if (context == wglGetCurrentContext())
        lastBeginEndAnswer = BeginEndAnswer{context, changes, open};
}

} // namespace

bool lookUpBeginEnd(HGLRC current)
{
    std::lock_guard<std::mutex> const lock(beginEndLock);
    bool const open = std::find(openContexts.begin(), openContexts.end(), current) != openContexts.end();
    lastBeginEndAnswer = BeginEndAnswer{current, beginEndChanges.load(std::memory_order_relaxed), open};
    return open;
}

void noteBegin()
{
    HGLRC const current = wglGetCurrentContext();
    std::lock_guard<std::mutex> const lock(beginEndLock);
    // Out of memory: nothing noted, and the caller makes no glBegin.
    openContexts.push_back(current);
    contextsInsideBegin.fetch_add(1, std::memory_order_relaxed);
    changed(current, true);
}

namespace {

// Call with the lock held.
void close(HGLRC context)
{
    auto const at = std::find(openContexts.begin(), openContexts.end(), context);
    if (at == openContexts.end())
        return;
    openContexts.erase(at);
    if (openContexts.empty())
        std::vector<HGLRC, ZYRAllocator<HGLRC>>().swap(openContexts);
    contextsInsideBegin.fetch_sub(1, std::memory_order_relaxed);
    changed(context, false);
}

} // namespace

void noteEnd()
{
    HGLRC const current = wglGetCurrentContext();
    std::lock_guard<std::mutex> const lock(beginEndLock);
    close(current);
}

void forgetBeginEnd(HGLRC context)
{
    // A glBegin of this context was counted before the context could be
    // deleted or its handle given out again, and the platform orders those
    // calls after it, so 0 here means none is open.
    if (contextsInsideBegin.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard<std::mutex> const lock(beginEndLock);
    close(context);
}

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

OpenGLErrorChecker::OpenGLErrorChecker() {}

OpenGLErrorChecker::~OpenGLErrorChecker() {}

void OpenGLErrorChecker::cgmBegin(char const* file, unsigned int line, unsigned int mode)
{
    // Noted before glBegin; an unbalanced glBegin leaves it noted.
    if (insideBeginEnd())
        throw ExceptionOGL(file, line, "Unbalanced glBegin()!", 0);
    internal::noteBegin();
    ::glBegin(mode);
}

void OpenGLErrorChecker::cgmEnd(char const* file, unsigned int line)
{
    if (!insideBeginEnd())
        throw ExceptionOGL(file, line, "Unbalanced glEnd()!", 0);
    internal::noteEnd();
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
