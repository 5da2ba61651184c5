#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

#include <cstdint>

namespace ZYR::OGL {

// The bottom of the GL interceptor chain and the only interceptor that reaches
// the driver. Every entry calls its GL function (OpenGL 1.1 directly, every
// later one through the function table of the current context's extension
// manager), asks GL once for an error and throws it as an ExceptionOGL with
// the caller's file and line. Between a checked glBegin and its glEnd no
// error is asked for; glEnd reports what arose in between. A glBegin is
// open for the thread that made it only.
//
// A function the current context's device did not load is never called: its
// entry throws InternalException naming it. Two entries whose interface
// parameters cannot be passed to the driver's function are refused the same
// way (glTransformFeedbackVaryings, glGetTransformFeedbackVarying).
class ZYR_OGL_API OpenGLErrorChecker : public OpenGLInterceptor {
public:
    OpenGLErrorChecker();

#include "zyr_ogl/extensionator/OpenGLInterceptorOverrides.h"

    ~OpenGLErrorChecker() override;

private:
    // Whether a glBegin is open: GL then reports no error, and no glGetError
    // may be made. Asked before the call, so that the entry then ends in the
    // call itself.
    bool insideBeginEnd() const;
    // After a call outside glBegin/glEnd: one glGetError, thrown when nonzero.
    void checkError(char const* file, unsigned int line) const;

    // glBegin/glEnd belong to the context current on the calling thread, so
    // the flag is kept per thread: each thread's checks see only its own
    // glBegin. A thread notes the number of the checker whose glBegin it has
    // open (internal::openBeginOf); every checker has its own number, so one
    // made after a destroy() starts with no glBegin open on any thread.
    std::uint64_t const number_;
};

} // namespace ZYR::OGL
