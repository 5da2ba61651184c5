#pragma once

// What the error checker's entries share: the table lookup that refuses a
// function that was not loaded, the conversion of pointers to the driver's
// types, and the error test. Only the checker's own sources include this.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"
#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"

#include <GL/gl.h>

#include <cstdint>

namespace ZYR::OGL {

namespace internal {

// The number of the checker whose glBegin the calling thread has open; 0
// for none (no checker has that number). Asked on every checked call, so
// where the compiler allows it, it is a plain thread variable of the static
// model: one load off the thread pointer, with no call to find it and no
// initialisation test (the library is loaded with the program, or early).
#if defined(__GNUC__) && !defined(_WIN32)
#define ZYR_CHECKER_THREAD_VARIABLE __thread __attribute__((tls_model("initial-exec")))
#else
#define ZYR_CHECKER_THREAD_VARIABLE thread_local
#endif
extern ZYR_CHECKER_THREAD_VARIABLE std::uint64_t openBeginOf;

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
    return internal::openBeginOf == number_;
}

inline void OpenGLErrorChecker::checkError(char const* file, unsigned int line) const
{
    GLenum const code = ::glGetError();
    if (code != GL_NO_ERROR)
        internal::throwGLError(file, line, code);
}

} // namespace ZYR::OGL
