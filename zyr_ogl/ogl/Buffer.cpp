/*
 * Wraps one GL buffer object: the constructor creates the name and its whole store, and the
 * destructor gives the name up. The kind of buffer is held by the base class as a target token and
 * a binding token, which the constructor and the convert methods replace from the kinds table, so
 * binding, transfers and kind queries follow it. Mapping and transfers reach the object through
 * its target, so bind() has to come first. A mapped flag kept here refuses calls that GL would
 * reject.
 */
#include "zyr_ogl/ogl/Buffer.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/internal/EnumTable.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Buffer";

// The token a buffer is bound with and the token that asks what is bound there. They are handed to
// changeTarget as a pair, so the two cannot drift apart.
struct KindRow {
    unsigned token;
    unsigned binding;
};

// Indexed by Buffer::Type, so the rows must keep the enumeration's order: ARRAY_BUFFER is 2 and
// selects the third row.
constexpr KindRow kinds[] = {
    {GL_PIXEL_UNPACK_BUFFER, GL_PIXEL_UNPACK_BUFFER_BINDING},
    {GL_PIXEL_PACK_BUFFER, GL_PIXEL_PACK_BUFFER_BINDING},
    {GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING},
    {GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING},
};

// Indexed by Buffer::Usage in the same way: STATIC_DRAW is 3 and selects GL_STATIC_DRAW.
constexpr unsigned usages[] = {
    GL_STREAM_DRAW, GL_STREAM_READ, GL_STREAM_COPY,  GL_STATIC_DRAW,  GL_STATIC_READ,
    GL_STATIC_COPY, GL_DYNAMIC_DRAW, GL_DYNAMIC_READ, GL_DYNAMIC_COPY,
};

char const* const untranslated = "!\"Buffer type enums are not all properly translated.\"";

// Name 0 detaches whatever buffer is bound at the target. For the two pixel kinds, pixel transfers
// then take client memory pointers again.
void bindDefault(Buffer::Type type)
{
    ZYR_OGL_TABLE(glBindBuffer)(kinds[type].token, 0);
}

} // namespace

// The object starts as pixel-unpack and takes its requested kind once a name exists. On success
// the caller's earlier binding is put back, so a new buffer is not left bound.
Buffer::Buffer(std::int64_t nSize, Type type, Usage usage, void const* data)
    : Object(GL_PIXEL_UNPACK_BUFFER, GL_PIXEL_UNPACK_BUFFER_BINDING), nSize_(nSize), usage_(usage), isMapped_(false)
{
    if (!ExtensionManager::Instance()->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT))
        throw InternalException(kUnit, __LINE__,
                                "ExtensionManager::Instance()->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT)");
    if (!ExtensionManager::Instance()->isSupported(GL_ARB_VERTEX_BUFFER_OBJECT))
        throw InternalException(kUnit, __LINE__,
                                "ExtensionManager::Instance()->isSupported(GL_ARB_VERTEX_BUFFER_OBJECT)");
    // Zero is refused along with negative sizes, so size() can convert to unsigned without
    // wrapping.
    if (nSize <= 0)
        throw InternalException(kUnit, __LINE__, "Range error: nSize > 0");
    // Translated before a name exists, so a bad usage leaves nothing behind.
    GLenum const usageToken = Usage2GL(usage);

    n_ObjectID = internal::generateName(ZYR_OGL_TABLE(glGenBuffers), kUnit, __LINE__);
    try {
        // A value outside the enumeration keeps the pixel-unpack kind.
        if (type >= PIXEL_UNPACK_BUFFER && type <= ELEMENT_ARRAY_BUFFER)
            changeTarget(kinds[type].token, kinds[type].binding);
        // Read after changeTarget, so what is saved is the binding at the final target, the one
        // bind() is about to replace.
        GLuint const saved = getBoundID();
        bind();
        ZYR_OGL_TABLE(glBufferData)(target(), static_cast<GLsizeiptr>(nSize), data, usageToken);
        ZYR_OGL_TABLE(glBindBuffer)(target(), saved);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        internal::deleteNameQuietly(&FunctionTable::glDeleteBuffers, n_ObjectID);
        throw;
    }
}

Buffer::~Buffer()
{
    // GL names are numbers local to a sharing group. Under a foreign context the same number could
    // denote an unrelated buffer, so the name is then left alone.
    if (isNameSpaceCurrent())
        internal::deleteNameQuietly(&FunctionTable::glDeleteBuffers, n_ObjectID);
}

bool Buffer::isSupported()
{
    return ExtensionManager::Instance()->isSupported(GL_ARB_PIXEL_BUFFER_OBJECT) &&
           ExtensionManager::Instance()->isSupported(GL_ARB_VERTEX_BUFFER_OBJECT);
}

bool Buffer::isUnpackBuffer() const
{
    return target() == GL_PIXEL_UNPACK_BUFFER;
}

bool Buffer::isPackBuffer() const
{
    return target() == GL_PIXEL_PACK_BUFFER;
}

bool Buffer::isArrayBuffer() const
{
    return target() == GL_ARRAY_BUFFER;
}

bool Buffer::isElementArrayBuffer() const
{
    return target() == GL_ELEMENT_ARRAY_BUFFER;
}

void Buffer::bind()
{
    ZYR_OGL_TABLE(glBindBuffer)(target(), n_ObjectID);
}

void Buffer::bindDefaultUnpackBuffer()
{
    bindDefault(PIXEL_UNPACK_BUFFER);
}

void Buffer::bindDefaultPackBuffer()
{
    bindDefault(PIXEL_PACK_BUFFER);
}

void Buffer::bindDefaultArrayBuffer()
{
    bindDefault(ARRAY_BUFFER);
}

void Buffer::bindDefaultElementArrayBuffer()
{
    bindDefault(ELEMENT_ARRAY_BUFFER);
}

// Changes only the recorded target; the GL name and its contents stay, and the new kind takes
// effect at the next bind(). Converting a bound buffer would leave it attached to the old target
// while later calls address the new one. File and line come from the caller, so the report points
// at the convert method.
void Buffer::convertTo(Type type, char const* refusal, char const* file, int line)
{
    if (isBound())
        throw InternalException(file, line, refusal);
    changeTarget(kinds[type].token, kinds[type].binding);
}

void Buffer::convertToUnpackBuffer()
{
    convertTo(PIXEL_UNPACK_BUFFER, "Buffer::convertToUnpackBuffer cannot convert buffer target while bound", kUnit,
              __LINE__);
}

void Buffer::convertToPackBuffer()
{
    convertTo(PIXEL_PACK_BUFFER, "Buffer::convertToPackBuffer cannot convert buffer target while bound", kUnit,
              __LINE__);
}

void Buffer::convertToArrayBuffer()
{
    convertTo(ARRAY_BUFFER, "Buffer::convertToArrayBuffer cannot convert buffer target while bound", kUnit,
              __LINE__);
}

void Buffer::convertToElementArrayBuffer()
{
    convertTo(ELEMENT_ARRAY_BUFFER, "Buffer::convertToElementArrayBuffer cannot convert buffer target while bound",
              kUnit, __LINE__);
}

// The access token goes to GL untranslated, so callers pass a GL value such as GL_READ_ONLY. The
// result may be null and has to be tested.
void* Buffer::map(unsigned access)
{
    if (isMapped_)
        throw InternalException(kUnit, __LINE__, "Buffer is already mapped (this will cause a GL error)");
    void* const pointer = ZYR_OGL_TABLE(glMapBuffer)(target(), access);
    // A refused mapping leaves the buffer unmapped in GL; marking it mapped
    // would make every later transfer and unmap fail.
    isMapped_ = pointer != nullptr;
    return pointer;
}

void Buffer::unmap()
{
    if (!isMapped_)
        throw InternalException(kUnit, __LINE__,
                                "Buffer must be mapped before umapping it (this will cause a GL error)");
    if (ZYR_OGL_TABLE(glUnmapBuffer)(target()) == GL_FALSE)
        throw InternalException(kUnit, __LINE__, "Cannot unmap buffer");
    isMapped_ = false;
}

// Overwrites part of the existing store without reallocating it. Whether offset plus size fits the
// store is left for GL to judge.
void Buffer::subData(std::int64_t offset, std::int64_t size, void const* data)
{
    if (isMapped_)
        throw InternalException(kUnit, __LINE__, "Buffer::subData buffer cannot be mapped");
    if (data == nullptr)
        throw InternalException(kUnit, __LINE__, "Buffer::subData pointer to data must not be NULL");
    if (offset < 0)
        throw InternalException(kUnit, __LINE__, "Buffer::subData offset must not be negative");
    ZYR_OGL_TABLE(glBufferSubData)(target(), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}

// data must have room for size bytes.
void Buffer::getSubData(std::int64_t offset, std::int64_t size, void* data)
{
    if (isMapped_)
        throw InternalException(kUnit, __LINE__, "Buffer::getSubData buffer cannot be mapped");
    if (data == nullptr)
        throw InternalException(kUnit, __LINE__, "Buffer::getSubData pointer to data must not be NULL");
    if (offset < 0)
        throw InternalException(kUnit, __LINE__, "Buffer::getSubData offset must not be negative");
    ZYR_OGL_TABLE(glGetBufferSubData)(target(), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}

// The four translations share one failure text, so the line number tells which of them refused.
unsigned Buffer::Type2GL(Type type)
{
    return internal::toGL(kinds, type, untranslated, kUnit, __LINE__);
}

Buffer::Type Buffer::GL2Type(unsigned target)
{
    return internal::fromGL<Type>(kinds, target, untranslated, kUnit, __LINE__);
}

unsigned Buffer::Usage2GL(Usage usage)
{
    return internal::toGL(usages, usage, untranslated, kUnit, __LINE__);
}

Buffer::Usage Buffer::GL2Usage(unsigned token)
{
    return internal::fromGL<Usage>(usages, token, untranslated, kUnit, __LINE__);
}

} // namespace ZYR::OGL
