#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

#include <cstdint>
#include <ostream>

namespace ZYR::OGL {

namespace recordform {
class Statement;
}

// A decorator on the GL interceptor chain that writes every call as a C++
// statement to a text stream and the call's bulk data (matrices, uniform
// arrays, pixels, name lists, shader text) as size-prefixed records to a
// binary stream, then hands the call on unchanged and returns its result
// unchanged. A replay harness compiles the text and runs it against the
// binary file to repeat the calls.
//
// A record is a 4-byte little-endian size N and N data bytes; records follow
// one another without a gap, and a statement names its record by the offset
// of its size field, counted from the first byte this recorder wrote. A call
// the recorder cannot capture is written as a call of
// OpenGLRekorderUnsupported(), so that the text still compiles.
//
// Whatever the caller passes, the text compiles and the replay reads only
// recorded data: numbers are written in one fixed form whatever the stream's
// settings, and a call whose data cannot be read safely (a negative count, a
// null array, pixels in a bound unpack buffer, a texture image GL refuses
// without reading it) is written as the unsupported marker. A texture block
// sets the unpack state of the call before it, so the replay reads its
// record as GL read the caller's pixels. Order in every entry: records, text,
// then the call. Nothing is flushed or allocated; the streams belong to the
// client.
//
// The chain serves every thread, so calls of several threads pass one
// recorder at once: an entry writes its records and its statement or block
// under the text stream's lock (the WGL recorder writes into the same text
// under the same lock), so statements arrive whole in the order they took
// it, each naming the offsets of its own records. The streams are changed
// between calls.
class ZYR_OGL_API OpenGLRekorder : public OpenGLInterceptorDecorator {
public:
    OpenGLRekorder(std::ostream& text, std::ostream& binary, OpenGLInterceptor* next = nullptr,
                   bool writeSourceComments = false);
    OpenGLRekorder(OpenGLRekorder const&) = delete;
    OpenGLRekorder& operator=(OpenGLRekorder const&) = delete;

    // Touches neither stream nor the next interceptor.
    ~OpenGLRekorder() override;

    std::ostream* outputStream() { return out_; }
    std::ostream const* outputStream() const { return out_; }
    void setOutputStream(std::ostream& text) { out_ = &text; }

    // The offsets keep counting across a change of binary stream.
    std::ostream* binaryOutputStream() { return binaryOut_; }
    std::ostream const* binaryOutputStream() const { return binaryOut_; }
    void setBinaryOutputStream(std::ostream& binary) { binaryOut_ = &binary; }

    // The 1,826 entries, in slot order.
#include "zyr_ogl/extensionator/OpenGLRekorderEntries.inc"

private:
    // A recorder that was never pushed nor given a next interceptor throws
    // InternalException before writing, so no statement stands for a call
    // that was never made.
    OpenGLInterceptor& nextInterceptor()
    {
        OpenGLInterceptor* below = interceptor();
        if (below == nullptr) {
            noNextInterceptor();
        }
        return *below;
    }
    [[noreturn]] static void noNextInterceptor();

    // ");", the source comment and the line feed: the end of a statement.
    void closeStatement(recordform::Statement& out, char const* file, unsigned int line);
    // The same for a plain statement, which it then writes.
    void endStatement(recordform::Statement& out, char const* file, unsigned int line);
    // The end of the statement and the block's closing brace.
    void closeBlock(recordform::Statement& out, char const* file, unsigned int line);
    // The marker of a call that is not captured.
    static void unsupported(recordform::Statement& out, char const* name);

    // Writes one record and returns its offset.
    std::uint64_t record(void const* data, std::uint32_t size);
    // The record of `size` bytes at `data` and the block's opening lines up
    // to the data; false, with the marker written instead, when the size is
    // negative or too large, or the data are missing.
    bool beginRecordBlock(recordform::Statement& out, char const* name, void const* data, std::int64_t size);

    void matrix(char const* file, unsigned int line, char const* name, void const* m, unsigned int bytes,
                char const* argument);
    void uniformArray(char const* file, unsigned int line, char const* name, int location, int count,
                      void const* values, unsigned int bytesPerElement, bool isFloat, int transpose);
    // `type` is the element type the replayed call reads: GLuint names, GLenum buffers.
    void nameList(char const* file, unsigned int line, char const* name, char const* type, int n,
                  unsigned int const* names);
    void uniformLocation(char const* file, unsigned int line, char const* name, unsigned int program,
                         bool handle, char const* uniform);
    void textureImage(char const* file, unsigned int line, char const* name, int const (&arguments)[5],
                      unsigned int target, unsigned int format, unsigned int type, void const* pixels,
                      int level, int border, int width, int height);
    void shaderSource(char const* file, unsigned int line, char const* name, unsigned int shader,
                      bool handle, int count, char const* const* strings, int const* lengths);
    static void inlineValues(recordform::Statement& out, float const* values, int count, bool readable);
    static void inlineValues(recordform::Statement& out, int const* values, int count);
    void multiTexCoord(char const* file, unsigned int line, char const* name, unsigned int target,
                       void const* values, int count, bool isFloat);
    void generatedNames(char const* file, unsigned int line, char const* name, char const* array, int n);
    void texLevelQuery(char const* file, unsigned int line, char const* name, char const* type, unsigned int target,
                       int level, unsigned int pname);
    void attachedObjects(char const* file, unsigned int line, char const* name, char const* array,
                         unsigned int program, bool handle, int maxCount);
    void objectParameter(char const* file, unsigned int line, char const* name, char const* type, unsigned int obj,
                         unsigned int pname);
    void stateQuery(char const* file, unsigned int line, char const* name, char const* type,
                    unsigned int pname, void const* params);

    std::ostream* out_;
    std::ostream* binaryOut_;
    // Counted in 64 bits: a recording may hold more than 4 GiB of records.
    std::uint64_t binaryOffset_;
    bool writeSourceComments_;
};

} // namespace ZYR::OGL
