#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

namespace ZYR::OGL {

// The bottom of the GL interceptor chain and the only interceptor that reaches
// the driver. Every entry calls its GL function (OpenGL 1.1 directly, every
// later one through the function table of the current context's extension
// manager), asks GL once for an error and throws it as an ExceptionOGL with
// the caller's file and line. Between a checked glBegin and its glEnd no
// error is asked for; glEnd reports what arose in between. A glBegin is
// open for the rendering context that was current when it was made, as GL
// keeps it: on whichever thread that context is current, through whichever
// checker, until its glEnd or its deletion.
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
    // Whether the current context has a glBegin open: GL then reports no
    // error, and no glGetError may be made. Asked before the call, so that
    // the entry then ends in the call itself.
    bool insideBeginEnd() const;
    // After a call outside glBegin/glEnd: one glGetError, thrown when nonzero.
    void checkError(char const* file, unsigned int line) const;
};

} // namespace ZYR::OGL
