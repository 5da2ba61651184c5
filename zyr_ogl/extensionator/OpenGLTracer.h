#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

#include <iostream>

namespace ZYR::OGL {

// A decorator on the GL interceptor chain that writes one line per call,
// "<file>:<line>: gl<Name>(<arguments>)", to a stream the client owns, then
// hands the call on unchanged and returns its result unchanged.
//
// Every line is written as the stream's own insertions of its pieces would
// write it under the stream's current settings (in its default state without
// them, and faster: OpenGLTracerForms.h); the tracer never flushes the
// stream, never changes its settings and allocates nothing. A control
// character in a traced text or in the file name is written '?', so that one
// call is one line. The whole line is written before the call goes on, so
// when an interceptor below throws, the failing call's line is already in
// the stream. Nothing is caught.
//
// The chain serves every thread, so calls of several threads pass one tracer
// at once: each line is written under its stream's lock and arrives whole,
// the lines in the order they took it. setOutputStream is made between
// calls, as the stream must outlive the lines written to it.
class ZYR_OGL_API OpenGLTracer : public OpenGLInterceptorDecorator {
public:
    explicit OpenGLTracer(std::ostream& out = std::cout, OpenGLInterceptor* next = nullptr);
    OpenGLTracer(OpenGLTracer const&) = delete;
    OpenGLTracer& operator=(OpenGLTracer const&) = delete;

    // Neither flushes nor releases the stream, nor unlinks the tracer.
    ~OpenGLTracer() override;

    std::ostream* outputStream() { return out_; }
    std::ostream const* outputStream() const { return out_; }

    // The next line goes to `out`; the previous stream is left as it is.
    void setOutputStream(std::ostream& out) { out_ = &out; }

    // The 1,826 entries, in slot order.
#include "zyr_ogl/extensionator/OpenGLTracerEntries.inc"

private:
    // The interceptor a traced call goes on to. A tracer that was never
    // pushed nor given one throws InternalException rather than call through
    // null; it checks before writing, so no line stands for a call that was
    // never made.
    OpenGLInterceptor& nextInterceptor()
    {
        OpenGLInterceptor* below = interceptor();
        if (below == nullptr) {
            noNextInterceptor();
        }
        return *below;
    }

    [[noreturn]] static void noNextInterceptor();

    std::ostream* out_;
};

} // namespace ZYR::OGL
