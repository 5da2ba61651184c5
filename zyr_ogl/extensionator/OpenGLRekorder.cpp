/*
 * Writes the GL calls implemented here as C++ replay text to one stream and the data behind their
 * pointers as records to a second, binary one. Each entry fetches the interceptor below, has a
 * helper write the text for its call shape, and forwards the caller's unchanged arguments last.
 * Text and records are tied by binaryOffset_: the offset at which a record starts is printed as
 * the seek position of the block that reads it back. Queries get local storage in the replay
 * instead of a record. A call that cannot be reproduced becomes an OpenGLRekorderUnsupported
 * statement or a commented-out line, and is still forwarded.
 */
#include "zyr_ogl/extensionator/OpenGLRekorder.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/OpenGLRekorderForms.h"

#include "zyr_core/Exception.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstring>

namespace ZYR::OGL {

namespace {

// Failures name this source unit.
constexpr char const* kUnit = "zyr_ogl/extensionator/OpenGLRekorder";

// The largest size the 32-bit size field of a record can hold, 4294967295. The constant is signed
// and 64 bits wide, so sizes are computed and compared in that type before record() gets them
// narrowed.
constexpr std::int64_t kMaxRecord = 0xFFFFFFFFll;

// A block whose local arrays, sized by the call, take more than this many
// bytes gets them from the replay's heap instead: any thread's stack holds
// this much (a recording is one function, whose blocks share their stack
// space), a few megabytes of it may be more than a stack has.
constexpr std::int64_t kStackStorage = 64 * 1024;

// What a shader-source block keeps per string: a pointer, a size and a
// std::vector<char>, as a 64-bit target has them.
constexpr std::int64_t kShaderStringBytes = 8 + 4 + 24;

// The limit itself still counts as stack: 16384 names of 4 bytes take 65536 bytes and stay a local
// array, 16385 take 65540 and move to the heap.
bool onHeap(std::int64_t bytes)
{
    return bytes > kStackStorage;
}

// The declaration of an array of `count` elements (count >= 0) that the
// replayed call writes into: "    <type> <array>[<count>];", with one
// element at least (an array of none is no standard C++; the call still gets
// its count), or on the heap, where the harness leaves the elements
// uninitialised and stops the replay, naming the call, when it has no memory.
void localArray(recordform::Statement& out, char const* type, char const* array, std::int64_t count, bool heap,
                char const* call)
{
    // With type GLuint, array ids, count 20000 and call glGenQueries this writes: auto ids =
    // OpenGLRekorderStorage<GLuint>(20000, "glGenQueries"); The count needs no minimum here, since
    // a block over the stack limit has elements.
    if (heap) {
        recordform::literal(out, "    auto ");
        recordform::rawText(out, array);
        recordform::literal(out, " = OpenGLRekorderStorage<");
        recordform::rawText(out, type);
        recordform::literal(out, ">(");
        recordform::number(out, count);
        recordform::literal(out, ", \"");
        recordform::rawText(out, call);
        recordform::literal(out, "\");\n");
        return;
    }
    recordform::literal(out, "    ");
    recordform::rawText(out, type);
    // A type that ends in a star takes the array name directly, as in char *data[2], while GLuint
    // needs the blank between. The type must not be empty, or the index would wrap below the first
    // character.
    if (type[std::strlen(type) - 1] != '*') {
        recordform::literal(out, " ");
    }
    recordform::rawText(out, array);
    recordform::literal(out, "[");
    recordform::number(out, count > 0 ? count : 1);
    recordform::literal(out, "];\n");
}

// The parameter names whose answer has no fixed length: 16 values cannot
// hold it, so the replay does not repeat the query.
bool answerHasNoFixedLength(unsigned int pname)
{
    // Each of these answers with a list whose length the implementation decides and reports under
    // a name of its own.
    return pname == GL_COMPRESSED_TEXTURE_FORMATS || pname == GL_PROGRAM_BINARY_FORMATS
           || pname == GL_SHADER_BINARY_FORMATS;
}

// The texture parameters that carry four values; every other one carries one.
bool carriesFourValues(unsigned int pname)
{
    // The answer decides how many floats cgmTexParameterfv reads from the caller's array, so
    // listing a one-value parameter here would make the recorder read past the caller's single
    // float.
    return pname == GL_TEXTURE_BORDER_COLOR || pname == GL_TEXTURE_SWIZZLE_RGBA;
}

// Bytes of one pixel for the recorded types and formats, 0 for any other.
unsigned int bytesPerPixel(unsigned int format, unsigned int type)
{
    // The packed types keep four components in 32 bits, so one byte per component gives the right
    // size for the four-component formats: GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV is 4 * 1 = 4
    // bytes. GL_RGB with GL_FLOAT is 3 * 4 = 12 bytes.
    unsigned int component;
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
        component = 1;
        break;
    case GL_FLOAT:
        component = 4;
        break;
    default:
        // Either switch may give 0; textureImage then reads no pixels at all, because it could not
        // tell how many bytes belong to the image.
        return 0;
    }
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_INTENSITY:
        return component;
    case GL_LUMINANCE_ALPHA:
        return 2 * component;
    case GL_RGB:
    case GL_RGB8:
    case GL_BGR:
        return 3 * component;
    case GL_RGBA:
    case GL_RGBA8:
    case GL_BGRA:
        return 4 * component;
    default:
        return 0;
    }
}

// Whether pixels are an offset into a bound pixel-unpack buffer rather than
// an address. Asked of GL only where the device has such buffers, so no GL
// error is left behind; a context the library does not know is asked and its
// error, if any, taken back.
bool unpackBufferBound(HGLRC current)
{
    if (current == nullptr) {
        return false;
    }
    ExtensionManager const* manager = nullptr;
    // An exception from the extension manager must not stop the recording or the application's
    // call, so it is turned into the null that selects the direct query below.
    try {
        manager = ExtensionManager::Instance();
    } catch (...) {
        manager = nullptr;
    }
    GLint binding = 0;
    if (manager != nullptr) {
        // When none of these is supported the binding stays 0 and the pixels count as an address.
        if (manager->isSupported(OPEN_GL_2_1) || manager->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT)
            || manager->isSupported(GL_EXT_PIXEL_BUFFER_OBJECT)) {
            glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &binding);
        }
    } else {
        // A context that does not know this name leaves binding at its initial 0, so the answer is
        // then false.
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &binding);
        glGetError();
    }
    return binding != 0;
}

// The unpack parameters that change which bytes GL reads for an image and
// how: read from GL at the call (the defaults when no context is current),
// so that the replay, whatever its own state, reads the recorded bytes as GL
// read them.
struct UnpackState {
    // These are GL's initial values. They describe how an image is read when there is no context
    // to ask.
    GLint swapBytes = GL_FALSE, lsbFirst = GL_FALSE, rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;
};

UnpackState currentUnpackState(HGLRC current)
{
    UnpackState state;
    if (current != nullptr) {
        // The queries go to GL directly and not through the interceptor chain, so they do not show
        // up in the recording as calls of the application.
        glGetIntegerv(GL_UNPACK_SWAP_BYTES, &state.swapBytes);
        glGetIntegerv(GL_UNPACK_LSB_FIRST, &state.lsbFirst);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &state.rowLength);
        glGetIntegerv(GL_UNPACK_SKIP_ROWS, &state.skipRows);
        glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &state.skipPixels);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &state.alignment);
    }
    return state;
}

// The largest width or height GL takes for an image without its border, asked
// once per context (and per thread, so no lock is needed); no limit without a
// current context, where GL reads nothing.
std::int64_t maxTextureSize(HGLRC current)
{
    // The cache holds the answer for one context per thread. A thread that switches between two
    // contexts asks again after each switch.
    thread_local HGLRC asked = nullptr;
    thread_local GLint size = 0;
    if (current == nullptr) {
        // With this limit the size test in textureImage cannot fail: the largest int, 2147483647,
        // is below 4294967295.
        return kMaxRecord;
    }
    if (current != asked) {
        // Cleared first, so that a query that writes nothing leaves 0 and not the limit of the
        // context asked before.
        size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        asked = current;
    }
    return size;
}

// The bytes GL reads for a width x height image under the unpack state, from
// the pixels address to the last byte read; above kMaxRecord (which the
// arithmetic never overflows past) when they do not fit a record.
std::int64_t unpackedSize(UnpackState const& state, int width, int height, unsigned int pixelBytes)
{
    // An empty image makes GL read nothing. Without this exit a height of 0 with no skipped rows
    // would give -1 row strides below, and so a wrong size.
    if (width == 0 || height == 0) {
        return 0;
    }
    // GL refuses negative values and alignments other than 1, 2, 4 and 8.
    std::int64_t const alignment = state.alignment < 1 ? 1 : state.alignment;
    // A row length of 0 means that the rows in memory are as wide as the image. A larger one
    // describes a part cut out of a wider picture.
    std::int64_t const pixelsPerRow = state.rowLength > 0 ? state.rowLength : width;
    std::int64_t const skipRows = state.skipRows > 0 ? state.skipRows : 0;
    std::int64_t const skipPixels = state.skipPixels > 0 ? state.skipPixels : 0;
    // Each factor is below 2^36, the products below 2^63.
    std::int64_t const row = (pixelsPerRow * pixelBytes + alignment - 1) / alignment * alignment;
    // The last row counts only up to its last pixel. The padding after it may lie outside the
    // caller's memory, and GL does not read it either.
    std::int64_t const last = (skipPixels + width) * pixelBytes;
    // The number of full row strides in front of the last row, skipped rows included.
    std::int64_t const rows = skipRows + height - 1;
    // Dividing keeps the test itself from overflowing. When last alone is over the limit the
    // quotient is negative or 0, so any row is larger and the image is refused. With no full row
    // before the last one the sum is just last, and beginRecordBlock checks that.
    if (rows > 0 && row > (kMaxRecord - last) / rows) {
        return kMaxRecord + 1;
    }
    // A 3 x 2 image in GL_RGB bytes with alignment 4 has rows of 9 bytes padded to 12, so 1 * 12 +
    // 9 = 21 bytes are read. A 4 x 2 image in GL_RGBA bytes with row length 8, one skipped row and
    // two skipped pixels has rows of 32 bytes, and 2 * 32 + (2 + 4) * 4 = 88 are read.
    return rows * row + last;
}

} // namespace

// Only the addresses of the streams are kept, so both must outlive the last recorded call. Offsets
// count from 0 at construction, whatever the position of the binary stream, so they match the
// replay's seek positions only when the first record lands at the start of what the replay reads.
OpenGLRekorder::OpenGLRekorder(std::ostream& text, std::ostream& binary, OpenGLInterceptor* next,
                               bool writeSourceComments)
    : OpenGLInterceptorDecorator(next),
      out_(&text),
      binaryOut_(&binary),
      binaryOffset_(0),
      writeSourceComments_(writeSourceComments)
{
}

// Writes no closing text and flushes nothing; finishing the two streams is left to whoever owns
// them.
OpenGLRekorder::~OpenGLRekorder()
{
}

// Never returns: it leaves only through the exception, which carries this unit's name and the line
// of the throw.
void OpenGLRekorder::noNextInterceptor()
{
    throw InternalException(kUnit, __LINE__, "Enforce interceptor() != NULL");
}

// Ends the argument list that the caller's text opened, so it writes the closing parenthesis
// itself. The source comment goes between the semicolon and the newline, which keeps it on the
// line of the call and the next statement off it.
void OpenGLRekorder::closeStatement(recordform::Statement& out, char const* file, unsigned int line)
{
    recordform::literal(out, ");");
    if (writeSourceComments_) {
        recordform::sourceComment(out, file, line);
    }
    recordform::literal(out, "\n");
}

// For statements that have no brace of their own to close: the commented-out queries and the two
// alternative calls inside a shader-source block.
void OpenGLRekorder::endStatement(recordform::Statement& out, char const* file, unsigned int line)
{
    closeStatement(out, file, line);
    out.flush();
}

// Closes the call and then the brace that beginRecordBlock, inlineValues or the helper itself
// opened. Each opened block needs exactly one such end, or the replay text no longer nests.
void OpenGLRekorder::closeBlock(recordform::Statement& out, char const* file, unsigned int line)
{
    closeStatement(out, file, line);
    recordform::literal(out, "}\n");
}

// Writes a whole statement, not a part of one. Callers must therefore decide to refuse before they
// write other text for the call, and write nothing after it.
void OpenGLRekorder::unsupported(recordform::Statement& out, char const* name)
{
    recordform::literal(out, "OpenGLRekorderUnsupported(\"Capturing an OpenGL function (");
    recordform::rawText(out, name);
    recordform::literal(out, ") with pointer parameter requires a specialized implementation!\");\n");
}

// A record is a 4-byte size in the machine's byte order followed by that many bytes. The result is
// the offset of the size field, not of the data: if a 64-byte matrix is the first record, it
// returns 0 and the next record starts at 68.
std::uint64_t OpenGLRekorder::record(void const* data, std::uint32_t size)
{
    std::uint64_t const offset = binaryOffset_;
    // The size is widened before the 4 is added, so a record near the 32-bit limit cannot wrap the
    // sum.
    binaryOffset_ += 4 + std::uint64_t(size);  // counted whether or not the stream takes the bytes
    binaryOut_->write(reinterpret_cast<char const*>(&size), sizeof size);
    // An empty record is the size field alone; its data pointer may be null and is not handed to
    // the stream.
    if (size != 0) {
        binaryOut_->write(static_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    return offset;
}

// Starts the replay block of a call with one record. On false the refusal is already written and
// the caller must just return; on true the brace is open, the record is in the binary stream, and
// the caller has to write the call and end it with closeBlock.
bool OpenGLRekorder::beginRecordBlock(recordform::Statement& out, char const* name, void const* data, std::int64_t size)
{
    // All refusals come before record(), so a refused call leaves the binary stream and its offset
    // as they were. A null pointer is accepted only with size 0. A size one above the limit is how
    // unpackedSize reports an image that is too large.
    if (size < 0 || size > kMaxRecord || (data == nullptr && size != 0)) {
        unsupported(out, name);
        return false;
    }
    // The narrowing loses nothing, because the size was just tested against the 32-bit limit.
    std::uint64_t const offset = record(data, static_cast<std::uint32_t>(size));
    recordform::literal(out, "{\n    pBinaryInputStream->seekg(");
    recordform::number(out, offset);
    recordform::literal(out, ");\n");
    // The size the replay must find in the record's size field: a damaged
    // record stops the replay before its call.
    recordform::literal(out, "    std::vector<char> data = OpenGLRekorderReadRecord(");
    recordform::unsignedInt(out, static_cast<std::uint32_t>(size));
    recordform::literal(out, ");\n");
    // The block's vector is named data, and the text that callers add refers to the recorded bytes
    // as &data[0]. Renaming it means changing each of those callers.
    return true;
}

// ---------------------------------------------------------------------------
// Blocks that read one record back.

void OpenGLRekorder::uniformArray(char const* file, unsigned int line, char const* name, int location, int count,
                                  void const* values, unsigned int bytesPerElement, bool isFloat, int transpose)
{
    // Shared by the vector and the matrix uniforms. The bytes are recorded alike for floats and
    // ints; only the cast in the replayed call differs.
    recordform::Block out(*out_);
    if (count < 0) {
        unsupported(out, name);
        return;
    }
    // The count is widened before the multiplication: 200000000 elements of 16 bytes are
    // 3200000000 bytes, which fit a record but not an int.
    if (!beginRecordBlock(out, name, values, std::int64_t(count) * bytesPerElement)) {
        return;
    }
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::signedInt(out, location);
    recordform::separator(out);
    recordform::signedInt(out, count);
    // The vector forms pass -1, as their GL functions have no transpose parameter. The matrix
    // forms pass an unsigned char, which is never negative, so their argument is written even when
    // it is 0.
    if (transpose >= 0) {
        recordform::separator(out);
        recordform::boolean(out, static_cast<unsigned char>(transpose));
    }
    if (isFloat) {
        recordform::literal(out, ", reinterpret_cast<const GLfloat *>(&data[0])");
    } else {
        recordform::literal(out, ", reinterpret_cast<const GLint *>(&data[0])");
    }
    closeBlock(out, file, line);
}

// Serves arrays of names and of enums alike, since both have 4-byte elements; type only chooses
// the cast in the text. Three textures give a 12-byte record, and the replayed call gets the
// values exactly as they were recorded.
void OpenGLRekorder::nameList(char const* file, unsigned int line, char const* name, char const* type, int n,
                              unsigned int const* names)
{
    recordform::Block out(*out_);
    if (n < 0) {
        unsupported(out, name);
        return;
    }
    if (!beginRecordBlock(out, name, names, std::int64_t(n) * 4)) {
        return;
    }
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::signedInt(out, n);
    recordform::literal(out, ", reinterpret_cast<const ");
    recordform::rawText(out, type);
    recordform::literal(out, " *>(&data[0])");
    closeBlock(out, file, line);
}

// The replay makes the query again but does not keep its result. The uniform blocks print the
// location numbers that the application passed, not ones looked up by the replay.
void OpenGLRekorder::uniformLocation(char const* file, unsigned int line, char const* name, unsigned int program,
                                     bool handle, char const* uniform)
{
    recordform::Block out(*out_);
    if (uniform == nullptr) {
        unsupported(out, name);
        return;
    }
    // The terminating NUL is recorded too, so the replay can pass &data[0] as a C string: a name
    // of 5 characters makes a record of 6 bytes.
    if (!beginRecordBlock(out, name, uniform, std::int64_t(std::strlen(uniform)) + 1)) {
        return;
    }
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    // The ARB entry points take an object handle where the core ones take an unsigned number, so
    // the argument is written in a form of its own.
    if (handle) {
        recordform::handle(out, program);
    } else {
        recordform::unsignedInt(out, program);
    }
    recordform::literal(out, ", &data[0]");
    closeBlock(out, file, line);
}

// The argument text runs from the opening parenthesis to the data pointer and must leave the
// parenthesis open, because closeBlock writes the closing one.
void OpenGLRekorder::matrix(char const* file, unsigned int line, char const* name, void const* m,
                            unsigned int bytes, char const* argument)
{
    recordform::Block out(*out_);
    // A null matrix makes no record: beginRecordBlock refuses a null pointer that comes with a
    // nonzero size.
    if (beginRecordBlock(out, name, m, m != nullptr ? bytes : -1)) {
        recordform::literal(out, "    ");
        recordform::rawText(out, name);
        recordform::rawText(out, argument);
        closeBlock(out, file, line);
    }
}

// The steps come in the order the other entries follow too. The next interceptor is fetched first,
// so an exception there leaves both streams untouched. The call is recorded before it is
// forwarded, so it is in the recording even when the chain below throws a GL error for it. Here 16
// floats of 4 bytes make the 64.
void OpenGLRekorder::cgmLoadMatrixf(char const* file, unsigned int line, float const* m)
{
    OpenGLInterceptor& below = nextInterceptor();
    matrix(file, line, "glLoadMatrixf", m, 64, "((GLfloat *)&data[0]");
    below.cgmLoadMatrixf(file, line, m);
}

void OpenGLRekorder::cgmMultMatrixd(char const* file, unsigned int line, double const* m)
{
    OpenGLInterceptor& below = nextInterceptor();
    // Sixteen doubles of 8 bytes, twice the size of the float form. The cast in the text has to
    // name the matching type, as the record itself carries none.
    matrix(file, line, "glMultMatrixd", m, 128, "(reinterpret_cast<const GLdouble *>(&data[0])");
    below.cgmMultMatrixd(file, line, m);
}

void OpenGLRekorder::cgmMultMatrixf(char const* file, unsigned int line, float const* m)
{
    OpenGLInterceptor& below = nextInterceptor();
    matrix(file, line, "glMultMatrixf", m, 64, "(reinterpret_cast<const GLfloat *>(&data[0])");
    below.cgmMultMatrixf(file, line, m);
}

// The uniform arrays of the core and of GL_ARB_shader_objects: one record of
// count elements. The four-component forms take sixteen bytes an element.
#define ZYR_UNIFORM_ARRAY(Name, Type, Bytes, IsFloat)                                                   \
    void OpenGLRekorder::cgm##Name(char const* file, unsigned int line, int location, int count,         \
                                   Type const* value)                                                    \
    {                                                                                                    \
        OpenGLInterceptor& below = nextInterceptor();                                                    \
        uniformArray(file, line, "gl" #Name, location, count, value, Bytes, IsFloat, -1);               \
        below.cgm##Name(file, line, location, count, value);                                            \
    }

// The third argument is the size of one element, components times 4, and not of the whole array:
// Uniform3fv with a count of 2 records 2 * 12 = 24 bytes. The name forms both the entry and the
// function written into the text, so the two cannot differ.
ZYR_UNIFORM_ARRAY(Uniform1fv, float, 4, true)
ZYR_UNIFORM_ARRAY(Uniform1iv, int, 4, false)
ZYR_UNIFORM_ARRAY(Uniform2fv, float, 8, true)
ZYR_UNIFORM_ARRAY(Uniform2iv, int, 8, false)
ZYR_UNIFORM_ARRAY(Uniform3fv, float, 12, true)
ZYR_UNIFORM_ARRAY(Uniform3iv, int, 12, false)
ZYR_UNIFORM_ARRAY(Uniform4fv, float, 16, true)
ZYR_UNIFORM_ARRAY(Uniform4iv, int, 16, false)
ZYR_UNIFORM_ARRAY(Uniform1fvARB, float, 4, true)
ZYR_UNIFORM_ARRAY(Uniform1ivARB, int, 4, false)
ZYR_UNIFORM_ARRAY(Uniform2fvARB, float, 8, true)
ZYR_UNIFORM_ARRAY(Uniform2ivARB, int, 8, false)
ZYR_UNIFORM_ARRAY(Uniform3fvARB, float, 12, true)
ZYR_UNIFORM_ARRAY(Uniform3ivARB, int, 12, false)
ZYR_UNIFORM_ARRAY(Uniform4fvARB, float, 16, true)
ZYR_UNIFORM_ARRAY(Uniform4ivARB, int, 16, false)

#undef ZYR_UNIFORM_ARRAY

void OpenGLRekorder::cgmUniformMatrix2fv(char const* file, unsigned int line, int location, int count,
                                         unsigned char transpose, float const* value)
{
    OpenGLInterceptor& below = nextInterceptor();
    // One element is a 2 x 2 matrix of floats, 16 bytes. The values are recorded in the caller's
    // order and the transpose flag is replayed with them, so GL does any transposing in the replay
    // as well.
    uniformArray(file, line, "glUniformMatrix2fv", location, count, value, 16, true, transpose);
    below.cgmUniformMatrix2fv(file, line, location, count, transpose, value);
}

void OpenGLRekorder::cgmUniformMatrix2fvARB(char const* file, unsigned int line, int location, int count,
                                            unsigned char transpose, float const* value)
{
    OpenGLInterceptor& below = nextInterceptor();
    uniformArray(file, line, "glUniformMatrix2fvARB", location, count, value, 16, true, transpose);
    below.cgmUniformMatrix2fvARB(file, line, location, count, transpose, value);
}

void OpenGLRekorder::cgmDeleteTextures(char const* file, unsigned int line, int n, unsigned int const* textures)
{
    OpenGLInterceptor& below = nextInterceptor();
    nameList(file, line, "glDeleteTextures", "GLuint", n, textures);
    below.cgmDeleteTextures(file, line, n, textures);
}

void OpenGLRekorder::cgmDeleteQueries(char const* file, unsigned int line, int n, unsigned int const* ids)
{
    OpenGLInterceptor& below = nextInterceptor();
    nameList(file, line, "glDeleteQueries", "GLuint", n, ids);
    below.cgmDeleteQueries(file, line, n, ids);
}

void OpenGLRekorder::cgmDeleteFramebuffersEXT(char const* file, unsigned int line, int n,
                                              unsigned int const* framebuffers)
{
    OpenGLInterceptor& below = nextInterceptor();
    nameList(file, line, "glDeleteFramebuffersEXT", "GLuint", n, framebuffers);
    below.cgmDeleteFramebuffersEXT(file, line, n, framebuffers);
}

void OpenGLRekorder::cgmDrawBuffersARB(char const* file, unsigned int line, int n, unsigned int const* bufs)
{
    OpenGLInterceptor& below = nextInterceptor();
    // The buffers are enums, not object names, but of the same 4-byte size, so the same helper
    // serves with another type in the cast.
    nameList(file, line, "glDrawBuffersARB", "GLenum", n, bufs);
    below.cgmDrawBuffersARB(file, line, n, bufs);
}

int OpenGLRekorder::cgmGetUniformLocation(char const* file, unsigned int line, unsigned int program, char const* name)
{
    OpenGLInterceptor& below = nextInterceptor();
    uniformLocation(file, line, "glGetUniformLocation", program, false, name);
    // The application gets the location from the chain below; recording does not alter it.
    return below.cgmGetUniformLocation(file, line, program, name);
}

int OpenGLRekorder::cgmGetUniformLocationARB(char const* file, unsigned int line, unsigned int programObj,
                                             char const* name)
{
    OpenGLInterceptor& below = nextInterceptor();
    uniformLocation(file, line, "glGetUniformLocationARB", programObj, true, name);
    return below.cgmGetUniformLocationARB(file, line, programObj, name);
}

// ---------------------------------------------------------------------------
// Texture images: the pixels GL reads, under the unpack state the recording
// also replays.

void OpenGLRekorder::textureImage(char const* file, unsigned int line, char const* name, int const (&arguments)[5],
                                  unsigned int target, unsigned int format, unsigned int type, void const* pixels,
                                  int level, int border, int width, int height)
{
    // The tests below run in an order that matters: first whether pixels is an address at all,
    // then whether there are any, then whether their size can be known. The caller's memory is
    // read only after all of them, in beginRecordBlock.
    recordform::Block out(*out_);
    HGLRC const current = wglGetCurrentContext();  // none: GL's defaults, no limits
    // With an unpack buffer bound, pixels is an offset and must not be dereferenced. The test also
    // has to come before the one for null, since null then means offset 0 in the buffer and not an
    // image without data.
    if (unpackBufferBound(current)) {
        unsupported(out, name);
        return;
    }
    // Writes the arguments from target to type with a separator after the last, so the caller only
    // adds the pixels. The five ints in the middle are what differs between the two functions.
    auto writeArguments = [&]() {
        recordform::tokenOrNumber(out, target);
        for (int value : arguments) {
            recordform::separator(out);
            recordform::signedInt(out, value);
        }
        recordform::separator(out);
        recordform::tokenOrNumber(out, format);
        recordform::separator(out);
        recordform::tokenOrNumber(out, type);
        recordform::separator(out);
    };
    // GL reads nothing for a null pointer, so the call is replayed as a plain statement, with
    // neither a record nor the unpack state.
    if (pixels == nullptr) {
        recordform::rawText(out, name);
        recordform::literal(out, "(");
        writeArguments();
        recordform::pointer(out, pixels);
        recordform::literal(out, ");\n");
        return;
    }
    unsigned int const pixelBytes = bytesPerPixel(format, type);
    // Without a pixel size no record can be made, so the replay reports the two values as plain
    // numbers.
    if (pixelBytes == 0) {
        recordform::literal(out, "OpenGLRekorderUnsupported(\"WARNING!!! Encountered unsupported type and / or format (type=");
        recordform::unsignedInt(out, type);
        recordform::literal(out, ", format=");
        recordform::unsignedInt(out, format);
        recordform::literal(out, ").\");\n");
        return;
    }
    // A call GL refuses without reading the pixels is not read either.
    if (width < 0 || height < 0 || level < 0 || (border != 0 && border != 1)) {
        unsupported(out, name);
        return;
    }
    // The border is added on both sides: a limit of 16384 allows 16386 with a border of 1. The
    // border was tested above to be 0 or 1, and the sum has 64 bits, so it cannot overflow.
    std::int64_t const maxSize = maxTextureSize(current) + 2 * border;
    // A larger image would be refused by GL without a read, so the caller's memory need not be as
    // large as the arguments say.
    if (width > maxSize || height > maxSize) {
        unsupported(out, name);
        return;
    }
    // One snapshot serves both the number of bytes recorded and the glPixelStorei lines of the
    // block. The two must agree, or the replay would interpret the record with another layout than
    // it was sized for.
    UnpackState const state = currentUnpackState(current);
    if (!beginRecordBlock(out, name, pixels, unpackedSize(state, width, height, pixelBytes))) {
        return;
    }
    // The alignment is not part of the test because it is written after both branches, whatever
    // its value.
    if (state.swapBytes == 0 && state.lsbFirst == 0 && state.rowLength == 0 && state.skipRows == 0
        && state.skipPixels == 0) {
        // The common case, rows as wide as the image and nothing skipped, in one piece.
        recordform::literal(out, "    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);\n"
                                 "    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);\n"
                                 "    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);\n"
                                 "    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);\n"
                                 "    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0");
    } else {
        recordform::literal(out, "    glPixelStorei(GL_UNPACK_SWAP_BYTES, ");
        recordform::boolean(out, static_cast<unsigned char>(state.swapBytes != 0));
        recordform::literal(out, ");\n    glPixelStorei(GL_UNPACK_LSB_FIRST, ");
        recordform::boolean(out, static_cast<unsigned char>(state.lsbFirst != 0));
        recordform::literal(out, ");\n    glPixelStorei(GL_UNPACK_ROW_LENGTH, ");
        recordform::signedInt(out, state.rowLength);
        recordform::literal(out, ");\n    glPixelStorei(GL_UNPACK_SKIP_ROWS, ");
        // The skip values are replayed unchanged because the record starts at the pixels address,
        // with the skipped rows and pixels still in front of the image.
        recordform::signedInt(out, state.skipRows);
        recordform::literal(out, ");\n    glPixelStorei(GL_UNPACK_SKIP_PIXELS, ");
        recordform::signedInt(out, state.skipPixels);
    }
    // Both branches stop right behind the value for the skipped pixels; this text closes that call
    // before it starts the next. The block sets every parameter in UnpackState, so it does not
    // depend on what an earlier block left behind.
    recordform::literal(out, ");\n    glPixelStorei(GL_UNPACK_ALIGNMENT, ");
    recordform::signedInt(out, state.alignment);
    recordform::literal(out, ");\n");
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    writeArguments();
    recordform::literal(out, "&data[0]");
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmTexImage2D(char const* file, unsigned int line, unsigned int target, int level,
                                   int internalformat, int width, int height, int border, unsigned int format,
                                   unsigned int type, void const* pixels)
{
    OpenGLInterceptor& below = nextInterceptor();
    // The integers that stand between target and format, in the order of the GL function. The
    // level, border and size are passed a second time by name for the tests.
    int const arguments[5] = {level, internalformat, width, height, border};
    textureImage(file, line, "glTexImage2D", arguments, target, format, type, pixels, level, border, width, height);
    below.cgmTexImage2D(file, line, target, level, internalformat, width, height, border, format, type, pixels);
}

void OpenGLRekorder::cgmTexSubImage2D(char const* file, unsigned int line, unsigned int target, int level,
                                      int xoffset, int yoffset, int width, int height, unsigned int format,
                                      unsigned int type, void const* pixels)
{
    OpenGLInterceptor& below = nextInterceptor();
    // The texture's own size is not asked: a border of 1, the widest GL
    // allows, bounds the sub-image.
    int const arguments[5] = {level, xoffset, yoffset, width, height};
    textureImage(file, line, "glTexSubImage2D", arguments, target, format, type, pixels, level, 1, width, height);
    below.cgmTexSubImage2D(file, line, target, level, xoffset, yoffset, width, height, format, type, pixels);
}

// ---------------------------------------------------------------------------
// Shader source: one record per string, read back in a loop.

void OpenGLRekorder::shaderSource(char const* file, unsigned int line, char const* name, unsigned int shader,
                                  bool handle, int count, char const* const* strings, int const* lengths)
{
    // Writes the strings as consecutive records and a block that reads them back in a loop. The
    // block holds both forms of the call, with and without a length array, and picks one by the
    // recorded pointer.
    recordform::Block out(*out_);
    // A negative length, as no length array, means "up to the NUL"; with a
    // length array the NUL stays out, so the replayed length gives the same
    // string.
    auto sizeOf = [&](int i) {
        // For the string abc this gives 4 without a length array, 3 with a length of -1 and 2 with
        // a length of 2. It reads the string, so it may be called only for entries already known
        // not to be null.
        return lengths != nullptr && lengths[i] >= 0
                   ? std::int64_t(lengths[i])
                   : std::int64_t(std::strlen(strings[i])) + (lengths == nullptr ? 1 : 0);
    };
    // Everything is checked before the first record, so a refused call
    // leaves the binary stream as it was.
    bool refused = count < 0 || (strings == nullptr && count > 0);
    // Counts the size fields too, 4 bytes a string. The loop stops as soon as the sum passes the
    // limit, so it cannot overflow, and each single size then fits the 32 bits it is narrowed to
    // later.
    std::int64_t total = 0;
    for (int i = 0; !refused && i < count; ++i) {
        refused = strings[i] == nullptr;
        if (!refused) {
            total += 4 + sizeOf(i);
            refused = total > kMaxRecord;
        }
    }
    if (refused) {
        unsupported(out, name);
        return;
    }
    // Taken before the loop moves the offset on. The records lie one behind the other, so the
    // replay seeks once and then reads them in order. With a count of 0 there is no record and the
    // replayed loop does not run.
    std::uint64_t const first = binaryOffset_;
    for (int i = 0; i < count; ++i) {
        record(strings[i], static_cast<std::uint32_t>(sizeOf(i)));
    }
    // All arrays of the block share this one decision. At 36 bytes a string, 1820 strings take
    // 65520 bytes and stay on the stack, 1821 take 65556 and go to the heap.
    bool const heap = onHeap(std::int64_t(count) * kShaderStringBytes);
    auto writeCount = [&]() { recordform::signedInt(out, count); };
    // The recorded address of the length array goes into the text only as a condition. The replay
    // never reads through it; it merely tells whether there was such an array.
    auto writeLengths = [&]() { recordform::pointerLiteral(out, lengths); };
    // Stops in front of the last argument, so that the two branches can complete the same call
    // with the lengths or with NULL.
    auto writeCall = [&]() {
        recordform::literal(out, "        ");
        recordform::rawText(out, name);
        recordform::literal(out, "(");
        if (handle) {
            recordform::handle(out, shader);
        } else {
            recordform::unsignedInt(out, shader);
        }
        recordform::separator(out);
        writeCount();
        // A local array turns into a pointer by itself, while the heap storage needs the address
        // of its first element.
        recordform::rawText(out, heap ? ", (const GLchar **)&data[0], " : ", (const GLchar **)data, ");
    };
    recordform::literal(out, "{\n    pBinaryInputStream->seekg(");
    recordform::number(out, first);
    recordform::literal(out, ");\n");
    localArray(out, "char *", "data", count, heap, name);
    recordform::literal(out, "    std::vector<GLint> lengths_data;\n    if (");
    writeLengths();
    recordform::literal(out, ") lengths_data.resize(");
    writeCount();
    // The sizes the replay must find in the records' size fields; the
    // records hold the strings until the call has taken them.
    // A table too large for the stack is static: the text holds it anyway.
    recordform::rawText(out, heap ? ");\n    static unsigned int const sizes[" : ");\n    unsigned int const sizes[");
    // For a count of 0 the table gets one element and an empty initialiser, which C++ accepts and
    // fills with zero.
    recordform::signedInt(out, count > 0 ? count : 1);
    recordform::literal(out, "] = { ");
    for (int i = 0; i < count; ++i) {
        if (i) {
            recordform::separator(out);
        }
        recordform::unsignedInt(out, static_cast<std::uint32_t>(sizeOf(i)));
    }
    recordform::literal(out, " };\n");
    localArray(out, "std::vector<char>", "records", count, heap, name);
    recordform::literal(out, "    for (GLsizei n = 0; n < ");
    writeCount();
    recordform::literal(out,
                        "; n++)\n    {\n        records[n] = OpenGLRekorderReadRecord(sizes[n]);\n        if (");
    // The lengths come from the recorded sizes and not from the caller's array, so a length given
    // as -1 is replayed as the real number of characters.
    writeLengths();
    recordform::literal(out, ") lengths_data[n] = sizes[n];\n        data[n] = &records[n][0];\n    };\n    if (");
    writeLengths();
    recordform::literal(out, ")\n");
    writeCall();
    // No count, no lengths: the vector is empty then.
    recordform::literal(out, "lengths_data.data()");
    endStatement(out, file, line);
    // Each branch is a single statement without braces, so no further statement may be written
    // between the end of the first call and this else.
    recordform::literal(out, "    else\n");
    writeCall();
    recordform::literal(out, "NULL");
    endStatement(out, file, line);
    // The brace is closed by hand, since the call before it is already ended and closeBlock would
    // add a second closing parenthesis.
    recordform::literal(out, "}\n");
}

void OpenGLRekorder::cgmShaderSource(char const* file, unsigned int line, unsigned int shader, int count,
                                     char const** string, int const* length)
{
    OpenGLInterceptor& below = nextInterceptor();
    // The flag after the shader selects how it is written: a plain number here, an object handle
    // in the ARB form.
    shaderSource(file, line, "glShaderSource", shader, false, count, string, length);
    below.cgmShaderSource(file, line, shader, count, string, length);
}

void OpenGLRekorder::cgmShaderSourceARB(char const* file, unsigned int line, unsigned int shaderObj, int count,
                                        char const** string, int const* length)
{
    OpenGLInterceptor& below = nextInterceptor();
    shaderSource(file, line, "glShaderSourceARB", shaderObj, true, count, string, length);
    below.cgmShaderSourceARB(file, line, shaderObj, count, string, length);
}

// ---------------------------------------------------------------------------
// Inline arrays: a few values held in the text itself.

void OpenGLRekorder::inlineValues(recordform::Statement& out, float const* values, int count, bool readable)
{
    // The floats are written as the integers with the same bits, so that no rounding in decimal
    // text can change them: 1.0f becomes 1065353216. The caller's text casts the array back to
    // float. The count must be at least 1, as the array takes its size from the list.
    recordform::literal(out, "{\n    int tmp_i[] = { ");
    for (int i = 0; i < count; ++i) {
        if (i) {
            recordform::separator(out);
        }
        recordform::signedInt(out, recordform::floatBits(values[i]));
    }
    if (!readable) {
        recordform::literal(out, " };\n");
        return;
    }
    // The values follow once more in a form for the reader. The newline must come before any code,
    // or the call would become part of this comment.
    recordform::literal(out, " }; // ");
    for (int i = 0; i < count; ++i) {
        if (i) {
            recordform::separator(out);
        }
        recordform::readable(out, values[i]);
    }
    recordform::literal(out, "\n");
}

void OpenGLRekorder::inlineValues(recordform::Statement& out, int const* values, int count)
{
    // Writes the same list twice, first as the initialiser and then as the trailing comment. The
    // text that starts the second pass also closes the initialiser of the first.
    for (int pass = 0; pass < 2; ++pass) {
        recordform::rawText(out, pass == 0 ? "{\n    int tmp_i[] = { " : " }; // ");
        for (int i = 0; i < count; ++i) {
            if (i) {
                recordform::separator(out);
            }
            recordform::signedInt(out, values[i]);
        }
    }
    recordform::literal(out, "\n");
}

// The flag must match the real element type behind values, since the pointer has lost it and the
// cast below relies on the flag alone. The entries below set both in one table line.
void OpenGLRekorder::multiTexCoord(char const* file, unsigned int line, char const* name, unsigned int target,
                                   void const* values, int count, bool isFloat)
{
    recordform::Block out(*out_);
    if (values == nullptr) {
        unsupported(out, name);
        return;
    }
    // Either form opens the block and defines tmp_i, which the call written next refers to.
    if (isFloat) {
        inlineValues(out, static_cast<float const*>(values), count, true);
    } else {
        inlineValues(out, static_cast<int const*>(values), count);
    }
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::tokenOrNumber(out, target);
    if (isFloat) {
        recordform::literal(out, ", reinterpret_cast<float *>(&tmp_i[0]) ");
    } else {
        recordform::literal(out, ", reinterpret_cast<int *>(&tmp_i[0]) ");
    }
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmTexParameterfv(char const* file, unsigned int line, unsigned int target, unsigned int pname,
                                       float const* params)
{
    // Here, as in the entries below with such a scope, the inner braces end the Block before the
    // call is forwarded, so nothing of this recording is still in progress when the next
    // interceptor runs.
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        if (params == nullptr) {
            unsupported(out, "glTexParameterfv");
        } else {
            // Only as many floats are read as the parameter carries: four for
            // GL_TEXTURE_BORDER_COLOR, one for GL_TEXTURE_WRAP_S. No readable copy is added here.
            inlineValues(out, params, carriesFourValues(pname) ? 4 : 1, false);
            recordform::literal(out, "    glTexParameterfv(");
            recordform::tokenOrNumber(out, target);
            recordform::separator(out);
            recordform::tokenOrNumber(out, pname);
            recordform::literal(out, ", reinterpret_cast<float *>(&tmp_i[0]) ");
            closeBlock(out, file, line);
        }
    }
    below.cgmTexParameterfv(file, line, target, pname, params);
}

void OpenGLRekorder::cgmVertex2fv(char const* file, unsigned int line, float const* v)
{
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        if (v == nullptr) {
            // A null vector is refused in the recording only; the call itself still goes down the
            // chain unchanged.
            unsupported(out, "glVertex2fv");
        } else {
            inlineValues(out, v, 2, true);
            recordform::literal(out, "    glVertex2fv( reinterpret_cast<float *>(&tmp_i[0]) ");
            closeBlock(out, file, line);
        }
    }
    below.cgmVertex2fv(file, line, v);
}

// The float and int vector forms of glMultiTexCoord, core and ARB.
#define ZYR_MULTI_TEX_COORD(Name, Type, Count, IsFloat)                                                 \
    void OpenGLRekorder::cgm##Name(char const* file, unsigned int line, unsigned int target, Type const* v) \
    {                                                                                                    \
        OpenGLInterceptor& below = nextInterceptor();                                                    \
        multiTexCoord(file, line, "gl" #Name, target, v, Count, IsFloat);                               \
        below.cgm##Name(file, line, target, v);                                                          \
    }

// The count is the number of components in the name and the flag follows its type letter, so
// MultiTexCoord3iv reads three ints. A count that is too high would read past the caller's vector.
ZYR_MULTI_TEX_COORD(MultiTexCoord1fv, float, 1, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord1iv, int, 1, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord2fv, float, 2, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord2iv, int, 2, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord3fv, float, 3, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord3iv, int, 3, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord4fv, float, 4, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord4iv, int, 4, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord1fvARB, float, 1, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord1ivARB, int, 1, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord2fvARB, float, 2, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord2ivARB, int, 2, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord3fvARB, float, 3, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord3ivARB, int, 3, false)
ZYR_MULTI_TEX_COORD(MultiTexCoord4fvARB, float, 4, true)
ZYR_MULTI_TEX_COORD(MultiTexCoord4ivARB, int, 4, false)

#undef ZYR_MULTI_TEX_COORD

// ---------------------------------------------------------------------------
// Local-result blocks: the replay repeats the query into storage of its own.

void OpenGLRekorder::generatedNames(char const* file, unsigned int line, char const* name, char const* array, int n)
{
    // No record is made, as the caller's array is output and holds nothing yet when the call is
    // recorded. The names that the replay gets live in the block's own array and end with it.
    recordform::Block out(*out_);
    if (n < 0) {
        unsupported(out, name);
        return;
    }
    recordform::literal(out, "{\n");
    // A count of 0 still declares one element, so that the address of the first one exists, while
    // the call below passes the 0.
    localArray(out, "GLuint", array, n, onHeap(std::int64_t(n) * 4), name);
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::signedInt(out, n);
    recordform::literal(out, ", &");
    recordform::rawText(out, array);
    recordform::literal(out, "[0]");
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmGenTextures(char const* file, unsigned int line, int n, unsigned int* textures)
{
    OpenGLInterceptor& below = nextInterceptor();
    // The array is named like the parameter of the GL function. The name is used for the
    // declaration and for the argument, which is why the helper takes it once.
    generatedNames(file, line, "glGenTextures", "textures", n);
    below.cgmGenTextures(file, line, n, textures);
}

void OpenGLRekorder::cgmGenQueries(char const* file, unsigned int line, int n, unsigned int* ids)
{
    OpenGLInterceptor& below = nextInterceptor();
    generatedNames(file, line, "glGenQueries", "ids", n);
    below.cgmGenQueries(file, line, n, ids);
}

void OpenGLRekorder::cgmGenFramebuffersEXT(char const* file, unsigned int line, int n, unsigned int* framebuffers)
{
    OpenGLInterceptor& below = nextInterceptor();
    generatedNames(file, line, "glGenFramebuffersEXT", "framebuffers", n);
    below.cgmGenFramebuffersEXT(file, line, n, framebuffers);
}

void OpenGLRekorder::stateQuery(char const* file, unsigned int line, char const* name, char const* type,
                                unsigned int pname, void const* params)
{
    recordform::Block out(*out_);
    // Such a query is kept as a commented-out line. The caller's pointer appears only in that
    // line; the repeated query answers into its own array.
    if (answerHasNoFixedLength(pname)) {
        recordform::literal(out, "//");
        recordform::rawText(out, name);
        recordform::literal(out, "(");
        recordform::tokenOrNumber(out, pname);
        recordform::separator(out);
        recordform::pointer(out, params);
        endStatement(out, file, line);
        return;
    }
    recordform::literal(out, "{\n    ");
    recordform::rawText(out, type);
    // Sixteen elements hold a 4 x 4 matrix, such as the answer for GL_MODELVIEW_MATRIX. The
    // smaller answers leave the rest unused.
    recordform::literal(out, " data[4 * 4];\n    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::tokenOrNumber(out, pname);
    recordform::literal(out, ", &data[0]");
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmGetBooleanv(char const* file, unsigned int line, unsigned int pname, unsigned char* data)
{
    OpenGLInterceptor& below = nextInterceptor();
    stateQuery(file, line, "glGetBooleanv", "GLboolean", pname, data);
    below.cgmGetBooleanv(file, line, pname, data);
}

void OpenGLRekorder::cgmGetFloatv(char const* file, unsigned int line, unsigned int pname, float* data)
{
    OpenGLInterceptor& below = nextInterceptor();
    stateQuery(file, line, "glGetFloatv", "GLfloat", pname, data);
    below.cgmGetFloatv(file, line, pname, data);
}

void OpenGLRekorder::cgmGetIntegerv(char const* file, unsigned int line, unsigned int pname, int* data)
{
    OpenGLInterceptor& below = nextInterceptor();
    stateQuery(file, line, "glGetIntegerv", "GLint", pname, data);
    below.cgmGetIntegerv(file, line, pname, data);
}

// The answer is a single value, so a plain variable is enough and its address is passed. The type
// text has to match the suffix of the function, or the generated call would not compile.
void OpenGLRekorder::texLevelQuery(char const* file, unsigned int line, char const* name, char const* type,
                                   unsigned int target, int level, unsigned int pname)
{
    recordform::Block out(*out_);
    recordform::literal(out, "{\n    ");
    recordform::rawText(out, type);
    recordform::literal(out, " data;\n    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::tokenOrNumber(out, target);
    recordform::separator(out);
    recordform::signedInt(out, level);
    recordform::separator(out);
    recordform::tokenOrNumber(out, pname);
    recordform::literal(out, ", &data");
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmGetTexLevelParameterfv(char const* file, unsigned int line, unsigned int target, int level,
                                               unsigned int pname, float* params)
{
    OpenGLInterceptor& below = nextInterceptor();
    texLevelQuery(file, line, "glGetTexLevelParameterfv", "GLfloat", target, level, pname);
    below.cgmGetTexLevelParameterfv(file, line, target, level, pname, params);
}

void OpenGLRekorder::cgmGetTexLevelParameteriv(char const* file, unsigned int line, unsigned int target, int level,
                                               unsigned int pname, int* params)
{
    OpenGLInterceptor& below = nextInterceptor();
    texLevelQuery(file, line, "glGetTexLevelParameteriv", "GLint", target, level, pname);
    below.cgmGetTexLevelParameteriv(file, line, target, level, pname, params);
}

// Asks again for the objects attached to a program, with a local count and a local array in place
// of the caller's. A limit of 0 declares an array of one element but is passed on as 0.
void OpenGLRekorder::attachedObjects(char const* file, unsigned int line, char const* name, char const* array,
                                     unsigned int program, bool handle, int maxCount)
{
    recordform::Block out(*out_);
    if (maxCount < 0) {
        unsupported(out, name);
        return;
    }
    // GL writes one count, whatever maxCount is (0 asks for the count alone).
    recordform::literal(out, "{\n    GLsizei count;\n");
    localArray(out, "GLuint", array, maxCount, onHeap(std::int64_t(maxCount) * 4), name);
    recordform::literal(out, "    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    // The ARB form gets a container handle, the core form a program number; everything else in the
    // block is the same.
    if (handle) {
        recordform::handle(out, program);
    } else {
        recordform::unsignedInt(out, program);
    }
    recordform::separator(out);
    recordform::signedInt(out, maxCount);
    recordform::literal(out, ", &count, &");
    recordform::rawText(out, array);
    recordform::literal(out, "[0]");
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmGetAttachedShaders(char const* file, unsigned int line, unsigned int program, int maxCount,
                                           int* count, unsigned int* shaders)
{
    OpenGLInterceptor& below = nextInterceptor();
    attachedObjects(file, line, "glGetAttachedShaders", "shaders", program, false, maxCount);
    below.cgmGetAttachedShaders(file, line, program, maxCount, count, shaders);
}

// glGetProgramiv and glGetShaderiv: one value, except the work-group size of
// a compute program, which is three.
void OpenGLRekorder::cgmGetProgramiv(char const* file, unsigned int line, unsigned int program, unsigned int pname,
                                     int* params)
{
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        // For this one parameter GL writes three ints, so a single variable would be overrun in
        // the replay. The declaration and the argument must change together: an array is passed by
        // its first element, a single int by its address.
        bool const three = pname == GL_COMPUTE_WORK_GROUP_SIZE;
        recordform::rawText(out, three ? "{\n    int data[3];\n    glGetProgramiv(" : "{\n    int data;\n    glGetProgramiv(");
        recordform::unsignedInt(out, program);
        recordform::separator(out);
        recordform::tokenOrNumber(out, pname);
        recordform::rawText(out, three ? ", &data[0]" : ", &data");
        closeBlock(out, file, line);
    }
    below.cgmGetProgramiv(file, line, program, pname, params);
}

void OpenGLRekorder::cgmGetShaderiv(char const* file, unsigned int line, unsigned int shader, unsigned int pname,
                                    int* params)
{
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        // One value is enough here, so unlike the program query this block has a fixed form.
        recordform::literal(out, "{\n    GLint data;\n    glGetShaderiv(");
        recordform::unsignedInt(out, shader);
        recordform::separator(out);
        recordform::tokenOrNumber(out, pname);
        recordform::literal(out, ", &data");
        closeBlock(out, file, line);
    }
    below.cgmGetShaderiv(file, line, shader, pname, params);
}

void OpenGLRekorder::cgmGetProgramInfoLog(char const* file, unsigned int line, unsigned int program, int bufSize,
                                          int* length, char* infoLog)
{
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        // A negative size could not become the size of the vector below, so it is refused before
        // any text of the block is written.
        if (bufSize < 0) {
            unsupported(out, "glGetProgramInfoLog");
        } else {
            // One char at least: &data[0] of an empty vector is no address.
            recordform::literal(out, "{\n    std::vector<char> data(");
            recordform::signedInt(out, bufSize > 0 ? bufSize : 1);
            recordform::literal(out, ");\n    glGetProgramInfoLog(");
            recordform::unsignedInt(out, program);
            recordform::separator(out);
            recordform::signedInt(out, bufSize);
            // The replay does not use the length of the log, so it passes NULL whatever the caller
            // passed.
            recordform::literal(out, ", NULL, &data[0]");
            closeBlock(out, file, line);
        }
    }
    below.cgmGetProgramInfoLog(file, line, program, bufSize, length, infoLog);
}

void OpenGLRekorder::cgmGetActiveUniformARB(char const* file, unsigned int line, unsigned int programObj,
                                            unsigned int index, int maxLength, int* length, int* size,
                                            unsigned int* type, char* name)
{
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        if (maxLength < 0) {
            unsupported(out, "glGetActiveUniformARB");
        } else {
            // Widened before the 1 is added, so the largest int gives 2147483648 and does not
            // overflow. The extra element also means that a limit of 0 needs no case of its own.
            // The call itself still gets the caller's limit.
            std::int64_t const chars = std::int64_t(maxLength) + 1;
            recordform::literal(out, "{\n");
            localArray(out, "GLcharARB", "data", chars, onHeap(chars), "glGetActiveUniformARB");
            // The other answers go to local variables as well, whether or not the caller passed
            // pointers for them.
            recordform::literal(out, "    GLsizei length;\n    GLint size;\n    GLenum type;\n"
                                     "    glGetActiveUniformARB(");
            recordform::handle(out, programObj);
            recordform::separator(out);
            recordform::unsignedInt(out, index);
            recordform::separator(out);
            recordform::signedInt(out, maxLength);
            recordform::literal(out, ", &length, &size, &type, &data[0]");
            closeBlock(out, file, line);
        }
    }
    below.cgmGetActiveUniformARB(file, line, programObj, index, maxLength, length, size, type, name);
}

void OpenGLRekorder::cgmGetAttachedObjectsARB(char const* file, unsigned int line, unsigned int containerObj,
                                              int maxCount, int* count, unsigned int* obj)
{
    OpenGLInterceptor& below = nextInterceptor();
    attachedObjects(file, line, "glGetAttachedObjectsARB", "obj", containerObj, true, maxCount);
    below.cgmGetAttachedObjectsARB(file, line, containerObj, maxCount, count, obj);
}

void OpenGLRekorder::cgmGetInfoLogARB(char const* file, unsigned int line, unsigned int obj, int maxLength,
                                      int* length, char* infoLog)
{
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        if (maxLength < 0) {
            unsupported(out, "glGetInfoLogARB");
        } else {
            // The same sizing as for the active uniform: one char more than the limit, held in 64
            // bits, and on the heap from 65537 chars on.
            std::int64_t const chars = std::int64_t(maxLength) + 1;
            recordform::literal(out, "{\n");
            localArray(out, "GLcharARB", "data", chars, onHeap(chars), "glGetInfoLogARB");
            recordform::literal(out, "    GLsizei length;\n    glGetInfoLogARB(");
            recordform::handle(out, obj);
            recordform::separator(out);
            recordform::signedInt(out, maxLength);
            // The text repeats whether the caller asked for the length, but with the block's own
            // variable. That variable is declared in both cases and simply stays unused with NULL.
            recordform::rawText(out, length != nullptr ? ", &length, &data[0]" : ", NULL, &data[0]");
            closeBlock(out, file, line);
        }
    }
    below.cgmGetInfoLogARB(file, line, obj, maxLength, length, infoLog);
}

// Like the state queries, the block has room for 16 values, and the parameter is not examined. The
// object is written as a handle, since these functions exist only for ARB objects.
void OpenGLRekorder::objectParameter(char const* file, unsigned int line, char const* name, char const* type,
                                     unsigned int obj, unsigned int pname)
{
    recordform::Block out(*out_);
    recordform::literal(out, "{\n    ");
    recordform::rawText(out, type);
    recordform::literal(out, " data[4 * 4];\n    ");
    recordform::rawText(out, name);
    recordform::literal(out, "(");
    recordform::handle(out, obj);
    recordform::separator(out);
    recordform::tokenOrNumber(out, pname);
    recordform::literal(out, ", &data[0]");
    closeBlock(out, file, line);
}

void OpenGLRekorder::cgmGetObjectParameterfvARB(char const* file, unsigned int line, unsigned int obj,
                                                unsigned int pname, float* params)
{
    OpenGLInterceptor& below = nextInterceptor();
    objectParameter(file, line, "glGetObjectParameterfvARB", "GLfloat", obj, pname);
    below.cgmGetObjectParameterfvARB(file, line, obj, pname, params);
}

void OpenGLRekorder::cgmGetObjectParameterivARB(char const* file, unsigned int line, unsigned int obj,
                                                unsigned int pname, int* params)
{
    OpenGLInterceptor& below = nextInterceptor();
    objectParameter(file, line, "glGetObjectParameterivARB", "GLint", obj, pname);
    below.cgmGetObjectParameterivARB(file, line, obj, pname, params);
}

// A pixel read is written commented out: the replay does not read back.
void OpenGLRekorder::cgmReadPixels(char const* file, unsigned int line, int x, int y, int width, int height,
                                   unsigned int format, unsigned int type, void* pixels)
{
    // The line still shows the arguments to someone reading the recording, the destination address
    // included, but has no effect when the replay is compiled.
    OpenGLInterceptor& below = nextInterceptor();
    {
        recordform::Block out(*out_);
        recordform::literal(out, "//glReadPixels(");
        int const numbers[4] = {x, y, width, height};
        for (int value : numbers) {
            recordform::signedInt(out, value);
            recordform::separator(out);
        }
        recordform::tokenOrNumber(out, format);
        recordform::separator(out);
        recordform::tokenOrNumber(out, type);
        recordform::separator(out);
        recordform::pointer(out, pixels);
        // There is no brace to close, as the call is one line. The newline written here also ends
        // the comment, so the next statement is live code again.
        endStatement(out, file, line);
    }
    below.cgmReadPixels(file, line, x, y, width, height, format, type, pixels);
}

} // namespace ZYR::OGL
