#include "zyr_ogl/extensionator/OpenGLTracer.h"

#include "zyr_core/Exception.h"

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/extensionator/OpenGLTracer";
} // namespace

OpenGLTracer::OpenGLTracer(std::ostream& out, OpenGLInterceptor* next)
    : OpenGLInterceptorDecorator(next), out_(&out)
{
}

OpenGLTracer::~OpenGLTracer()
{
}

void OpenGLTracer::noNextInterceptor()
{
    throw InternalException(kUnit, __LINE__, "Enforce interceptor() != NULL");
}

} // namespace ZYR::OGL
