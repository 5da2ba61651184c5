#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

namespace ZYR::OGL {

OpenGLInterceptor::~OpenGLInterceptor() = default;

OpenGLInterceptorDecorator::OpenGLInterceptorDecorator(OpenGLInterceptor* next)
    : pInterceptor_(next)
{
}

// Neither deletes nor detaches the next interceptor: the chain owns only its
// bottom, the host owns the decorators.
OpenGLInterceptorDecorator::~OpenGLInterceptorDecorator() = default;

OpenGLInterceptor* OpenGLInterceptorDecorator::interceptor()
{
    return pInterceptor_;
}

OpenGLInterceptor const* OpenGLInterceptorDecorator::interceptor() const
{
    return pInterceptor_;
}

void OpenGLInterceptorDecorator::setInterceptor(OpenGLInterceptor* next)
{
    pInterceptor_ = next;
}

} // namespace ZYR::OGL
