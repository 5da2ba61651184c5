/*
 * Binds the chain operations to one shared template, instantiated with the GL interceptor, its
 * decorator base and the error checker; each operation hands it the same atomic top pointer, and
 * those that can name a failure also pass this unit and the line.
 */
#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/internal/InterceptorChain.h"

// The chain operations of the GL interceptor chain.

namespace ZYR::OGL {

namespace {
constexpr char const* kUnit = "zyr_ogl/extensionator/OpenGLInterceptor";
using Chain = internal::InterceptorChain<OpenGLInterceptor, OpenGLInterceptorDecorator, OpenGLErrorChecker>;
constexpr char const* kDecorated = "Enforce dynamic_cast<OpenGLErrorChecker *>(gInterceptor) != NULL";
} // namespace

// The atomic is constant-initialised, so Instance() reads null, not garbage, even from another
// unit's static initialiser.
std::atomic<OpenGLInterceptor*> OpenGLInterceptor::gInterceptor{nullptr};

OpenGLInterceptor* OpenGLInterceptor::createInstance()
{
    return Chain::create(gInterceptor, kUnit, __LINE__);
}

void OpenGLInterceptor::addInterceptor(OpenGLInterceptorDecorator* decorator)
{
    Chain::add(gInterceptor, decorator, kUnit, __LINE__);
}

OpenGLInterceptorDecorator* OpenGLInterceptor::popInterceptor()
{
    return Chain::pop(gInterceptor);
}

void OpenGLInterceptor::expectDestroyable()
{
    Chain::expectDestroyable(gInterceptor, kUnit, __LINE__, kDecorated);
}

void OpenGLInterceptor::destroy()
{
    Chain::destroy(gInterceptor, kUnit, __LINE__, kDecorated);
}

} // namespace ZYR::OGL
