#pragma once

#include "zyr_ogl/Export.h"

#include <atomic>
#include <cstdint>

namespace ZYR::OGL {

class Library;
class OpenGLInterceptorDecorator;

// The GL interceptor chain: client code makes its GL calls as
// OpenGLInterceptor::Instance()->cgm<Name>(__FILE__, __LINE__, ...). Decorators
// pushed by the host lie on top; the error checker, which calls the driver,
// is always the bottom.
//
// One entry per GL function, generated from the function database: the 336
// OpenGL 1.1 functions in ASCII order of their names, then the function
// table's functions in its order (slot 336 + k calls table entry k). Every
// entry takes the caller's source file and line first, then the GL
// function's parameters with the types this interface declares for them.
class ZYR_OGL_API OpenGLInterceptor {
public:
#include "zyr_ogl/extensionator/OpenGLInterceptorEntries.inc"

    virtual ~OpenGLInterceptor();

    // The top of the chain; creates the error checker on first use. Every GL
    // call of a host reads it, so the read is inline: one load.
    static OpenGLInterceptor* Instance()
    {
        OpenGLInterceptor* const top = gInterceptor.load(std::memory_order_acquire);
        return top != nullptr ? top : createInstance();
    }
    // Pushes a decorator: its next interceptor becomes the current top.
    void addInterceptor(OpenGLInterceptorDecorator* decorator);
    // Pops the top decorator and hands it back; null when none is pushed.
    OpenGLInterceptorDecorator* popInterceptor();
    // Deletes the error checker; throws while a decorator is still pushed.
    static void destroy();

    OpenGLInterceptor& operator=(OpenGLInterceptor const&) = delete;

protected:
    OpenGLInterceptor() = default;
    OpenGLInterceptor(OpenGLInterceptor const&) = default;

private:
    friend class Library;

    // The first use: makes exactly one checker, however many threads ask at once.
    static OpenGLInterceptor* createInstance();
    // Throws what destroy() would throw, changing nothing: shut-down tests
    // every refusal before it destroys anything.
    static void expectDestroyable();

    static std::atomic<OpenGLInterceptor*> gInterceptor;
};

// Base of the decorators (tracer, recorder, the host's own): holds the next
// interceptor, which it does not own. It implements no entry, so every
// concrete decorator implements all of them.
class ZYR_OGL_API OpenGLInterceptorDecorator : public OpenGLInterceptor {
public:
    explicit OpenGLInterceptorDecorator(OpenGLInterceptor* next = nullptr);
    ~OpenGLInterceptorDecorator() override;

    OpenGLInterceptor* interceptor();
    OpenGLInterceptor const* interceptor() const;
    void setInterceptor(OpenGLInterceptor* next);

private:
    OpenGLInterceptor* pInterceptor_;
};

} // namespace ZYR::OGL
