#include "zyr_ogl/extensionator/OpenGLTracer.h"

#include "zyr_core/Exception.h"

namespace ZYR {
namespace OGL {

OpenGLTracer::OpenGLTracer(std::ostream& out, OpenGLInterceptor* next)
    : OpenGLInterceptorDecorator(next), out_(&out)
{
}

OpenGLTracer::~OpenGLTracer()
{
}

void OpenGLTracer::noNextInterceptor()
{
    ZYR_THROW_INTERNAL("Enforce interceptor() != NULL");
}

} // namespace OGL
} // namespace ZYR
