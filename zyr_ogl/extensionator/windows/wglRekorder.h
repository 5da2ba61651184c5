#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"

#include <iosfwd>

namespace ZYR::OGL {

// A decorator on the WGL chain that writes the calls which create, share,
// delete and switch rendering contexts and swap buffers as C++ statements, in
// the form of the GL recorder's text, so that a replay harness can rebuild the
// windows and contexts the recorded GL calls ran in. Then it hands the call on
// unchanged and returns its result unchanged.
//
// Handles are written as their cast, "0x" and sixteen upper-case hex digits;
// numbers always in plain decimal and every piece unformatted, so the client's
// base, width or locale on the text stream changes nothing in the code. A
// statement is complete before the call goes on, written under the text
// stream's lock, as the GL recorder writes its own into the same text, so
// that statements of several threads arrive whole. A context creation's
// group (its statement or block and the line naming the handle the call
// returned) is written the same way once the call has come back or thrown:
// no other thread's line stands inside it, and no lock is held while the
// call runs below; a stream set to throw throws there, after the call. A
// recorder without a next interceptor throws InternalException before it
// writes anything. The nine functions it cannot write (fonts, layer planes
// and palettes, multiple swaps) throw InternalException without writing or
// forwarding.
//
// The binary stream is taken so that a recording hands both recorders the
// same pair of streams; no WGL call has data to record, so it is not kept.
class ZYR_OGL_API wglRekorder : public wglInterceptorDecorator {
public:
    // No streams: the entries write nothing and only forward.
    wglRekorder();
    // Writes the text's first line, which tells the replay the application's
    // device context at the start of recording.
    wglRekorder(std::ostream& text, std::ostream& binary, HDC hdc, wglInterceptor* next, bool writeSourceComments);
    wglRekorder(wglRekorder const&) = delete;
    wglRekorder& operator=(wglRekorder const&) = delete;

    // Neither flushes nor releases the streams, nor unlinks the recorder.
    ~wglRekorder() override;

    // wglGetProcAddress writes its marker and answers with the platform's own
    // wglGetProcAddress: that call never reaches the interceptor below.
#include "zyr_ogl/extensionator/windows/wglInterceptorOverrides.inc"

private:
    // The interceptor below; throws when there is none, before any text.
    wglInterceptor& nextInterceptor();
    // The statement's end: the source comment when asked for, then "\n".
    // (Out: the stream, or a Statement gathering a creation's group.)
    template <class Out>
    void endStatement(Out& out, char const* file, unsigned int line) const;

    std::ostream* out_;
    bool writeSourceComments_;
};

} // namespace ZYR::OGL
