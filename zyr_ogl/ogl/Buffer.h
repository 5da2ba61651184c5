#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Object.h"

#include <cstdint>

namespace ZYR::OGL {

// One GL buffer object serving as pixel-unpack, pixel-pack, vertex-array or
// element-array buffer. The whole store is allocated at construction; the
// kind may change while the buffer is not bound.
//
// map, unmap, subData and getSubData act on whatever buffer is bound to
// this buffer's target: bind it first.
class ZYR_OGL_API Buffer : public Object {
public:
    enum Type : int {
        PIXEL_UNPACK_BUFFER,
        PIXEL_PACK_BUFFER,
        ARRAY_BUFFER,
        ELEMENT_ARRAY_BUFFER,
    };

    enum Usage : int {
        STREAM_DRAW,
        STREAM_READ,
        STREAM_COPY,
        STATIC_DRAW,
        STATIC_READ,
        STATIC_COPY,
        DYNAMIC_DRAW,
        DYNAMIC_READ,
        DYNAMIC_COPY,
    };

    // data may be null (the store is then undefined).
    Buffer(std::int64_t nSize, Type type, Usage usage, void const* data);
    // Deletes the GL name where the current context's device can; a mapped
    // buffer is not unmapped first.
    ~Buffer() override;

    static bool isSupported();

    std::uint64_t size() const { return static_cast<std::uint64_t>(nSize_); }
    Usage usagePolicy() const { return usage_; }
    bool isMapped() const { return isMapped_; }
    bool isUnpackBuffer() const;
    bool isPackBuffer() const;
    bool isArrayBuffer() const;
    bool isElementArrayBuffer() const;
    void verifyCurrentBufferObject() const {}

    void bind();
    static void bindDefaultUnpackBuffer();
    static void bindDefaultPackBuffer();
    static void bindDefaultArrayBuffer();
    static void bindDefaultElementArrayBuffer();

    // Refused while the buffer is bound at its present target.
    void convertToUnpackBuffer();
    void convertToPackBuffer();
    void convertToArrayBuffer();
    void convertToElementArrayBuffer();

    // The buffer counts as mapped only when GL handed out a pointer.
    void* map(unsigned access);
    void unmap();
    void subData(std::int64_t offset, std::int64_t size, void const* data);
    void getSubData(std::int64_t offset, std::int64_t size, void* data);

    static unsigned Type2GL(Type type);
    static Type GL2Type(unsigned target);
    static unsigned Usage2GL(Usage usage);
    static Usage GL2Usage(unsigned token);

private:
    void convertTo(Type type, char const* refusal, char const* file, int line);

    std::int64_t nSize_;
    Usage usage_;
    bool isMapped_;
};

} // namespace ZYR::OGL
