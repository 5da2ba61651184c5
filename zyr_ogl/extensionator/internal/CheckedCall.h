#pragma once

// What the error checker's entries share: the table lookup that refuses a
// function that was not loaded, the conversion of pointers to the driver's
// types, and the error test. Only the checker's own sources include this.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"
#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/internal/BeginEnd.h"

#include <GL/gl.h>

#include <cstdint>

#if defined(__GNUC__)
#define ZYR_CHECKER_UNLIKELY(condition) __builtin_expect(static_cast<bool>(condition), 0)
#else
#define ZYR_CHECKER_UNLIKELY(condition) (condition)
#endif

namespace ZYR::OGL {

namespace internal {

// Throw the GL error as ExceptionOGL; a code that GLU has no text for gets a
// text of our own that names it.
[[noreturn]] void throwGLError(char const* file, unsigned int line, GLenum code);
// InternalException naming the function that has no entry point.
[[noreturn]] void throwNotLoaded(char const* file, unsigned int line, char const* name);
// InternalException for an entry the checker cannot call the driver for.
[[noreturn]] void refuseCall(char const* file, unsigned int line, char const* text);

// The current context's entry point of a function beyond OpenGL 1.1, asked
// for anew on every call; whatever the lookup throws reaches the caller
// before any GL call.
template <class Pointer>
inline Pointer tableEntry(Pointer FunctionTable::*member, char const* file, unsigned int line, char const* name)
{
    Pointer const function = currentTable().*member;
    if (function == nullptr)
        throwNotLoaded(file, line, name);
    return function;
}

// The same address as the driver's pointer type, where the interface declares
// another element type or depth with the same memory (half-float arrays, an
// opaque address).
template <class To, class From>
inline To driverPointer(From* pointer)
{
    return static_cast<To>(const_cast<void*>(static_cast<void const*>(pointer)));
}

} // namespace internal

inline bool OpenGLErrorChecker::insideBeginEnd() const
{
    // One test while no context anywhere has a glBegin open.
    return ZYR_CHECKER_UNLIKELY(internal::contextsInsideBegin.load(std::memory_order_relaxed) != 0)
           && internal::currentContextInsideBegin();
}

inline void OpenGLErrorChecker::checkError(char const* file, unsigned int line) const
{
    GLenum const code = ::glGetError();
    if (code != GL_NO_ERROR)
        internal::throwGLError(file, line, code);
}

} // namespace ZYR::OGL
